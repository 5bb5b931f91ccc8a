/*
 * Runs a joystick slot on the ability list of the player's ObjectiveCrystals component instead of
 * the hand. OnInit subscribes to the crystals and passes their list to the inherited
 * OnAbilityChange, which starts the SetAbilityButton defined here. Pressing, aiming and releasing
 * are inherited, while the cast goes through SuperAbilityAttack.
 */
#include "match/hud/controls/AbilityJoystickExtra.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

namespace VT::Hud {

using Hand = Gameplay::Model::AbilitiesBehaviour;

void AbilityJoystickExtra::OnInit(VT::Player& player, int) {
    // Init can run again, so the old crystals are released before the reference to them is
    // replaced.
    UnsubscribeCrystals();
    _crystals = player.GetComponent<ObjectiveCrystals>();
    ObjectiveCrystals* crystals = _crystals.Get();
    if (!crystals) {
        gameObject().SetActive(false);
        return;
    }
    crystals->OnExtraAbilityHide.Subscribe({this, &AbilityJoystickExtra::OnExtraAbilityHide});
    crystals->OnExtraAbilityNext.Subscribe({this, &AbilityJoystick::OnAbilityChange});
    // GetIndex() is 0 here, so the first id is taken: a list of 7 and 9 shows 7. This has to
    // happen before any hiding, because a hidden joystick takes no card.
    OnAbilityChange(crystals->Abilities.Items(), 0);
    if (!crystals->Active()) {
        // The first card shows on the button before the slot hides; with no pool there is none to wait for.
        if (crystals->Abilities.Empty() || !StartCoroutine(HideOnceBound()).IsRunning()) {
            gameObject().SetActive(false);
        }
    }
}

Engine::Task<> AbilityJoystickExtra::HideOnceBound() {
    // The button is compared too, since SetAbilityButton fills Ability before it hands the card to
    // the button.
    while (!Ability || !Ability->Data() || !Button() || Button()->Ability() != Ability.Get()) {
        co_await Engine::NextFrame();
    }
    // Asked again because an offer may have started during the wait.
    if (_crystals && !_crystals->Active()) {
        gameObject().SetActive(false);
    }
}

// Has no early return for a repeated id, so the same spell offered again refreshes the button. The
// sprite comes from the card's own id, and no icon handler is subscribed.
Engine::Task<> AbilityJoystickExtra::SetAbilityButton(std::uint32_t netId) {
    Ability = SyncListExtensions::FromNetId<AbilityModel>(netId);
    while (!Ability || !Ability->Data()) {
        co_await Engine::NextFrame();
        Ability = SyncListExtensions::FromNetId<AbilityModel>(netId);
    }
    if (AbilityButton* button = Button()) {
        const auto record = RecordsRegistryData::GetCardBattleMetaDataById(Ability->Data()->Id);
        button->SetAbility(*Ability, record ? record->ButtonSprite : nullptr, false);
    }
}

bool AbilityJoystickExtra::CastAbility(Engine::Vector3 target) {
    const VT::Player* player = VT::Player::My();
    auto* hand = player ? dynamic_cast<Hand*>(player->AbilitiesBehaviour.Get()) : nullptr;
    return hand && hand->SuperAbilityAttack(target, !IsAbilityAimed());
}

// The offered spell is not in the hand: there is no hand slot to remember.
void AbilityJoystickExtra::OnAttack(int) {}

// Hiding the slot is the offer's end, not a dropped aim: OnExtraAbilityHide cancels what must be cancelled.
void AbilityJoystickExtra::OnDisable() {}

void AbilityJoystickExtra::OnExtraAbilityHide() {
    // SkipCast clears the group's active joystick, so it runs only when this slot holds it.
    // Otherwise the end of an offer would cancel a press on another card.
    if (const JoystickGroup* group = _joystickGroup.Get(); group && group->ActiveJoystick() == this) {
        SkipCast(true);
    }
    gameObject().SetActive(false);
}

void AbilityJoystickExtra::UnsubscribeCrystals() {
    if (ObjectiveCrystals* crystals = _crystals.Get()) {
        crystals->OnExtraAbilityHide.Unsubscribe({this, &AbilityJoystickExtra::OnExtraAbilityHide});
        crystals->OnExtraAbilityNext.Unsubscribe({this, &AbilityJoystick::OnAbilityChange});
    }
    _crystals = nullptr;
}

void AbilityJoystickExtra::OnDestroy() {
    // The base cleanup does not touch the crystals, so they are released here first.
    UnsubscribeCrystals();
    AbilityJoystick::OnDestroy();
}

} // namespace VT::Hud
