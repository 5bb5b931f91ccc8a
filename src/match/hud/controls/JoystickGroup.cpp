/*
 * Turns releases of the card joysticks into casts, and blocks or frees those joysticks as the
 * avatar's state changes. A coroutine begun in Start waits for the local avatar and its hand, then
 * subscribes the handlers that OnDestroy later takes off. A cast goes from TryCast through
 * CheckCanCast and GetTargetPosition to the joystick's own CastAbility, and its outcome is told
 * through events. Death, taunts and modifier changes arrive as events too, and end in joysticks
 * being blocked, unblocked or broken off. JoystickErrors listens to the group's refusal events and
 * shows notices for them, holding the mana notice to a minimum interval.
 */
#include "match/hud/controls/JoystickGroup.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/TauntEvents.h"
#include "match/spells/AbilityModel.h"

namespace VT::Hud {

Engine::PerWorld<Engine::Ref<JoystickGroup>> JoystickGroup::_instance =
    ResetUtility::Register<JoystickGroup, Engine::Ref<JoystickGroup>>("Instance");

VT_DESCRIBE(JoystickGroup) {
    t.Field<&JoystickGroup::_instance>("Instance").Private();
}

using Engine::Vector3;
using Hand = Gameplay::Model::AbilitiesBehaviour;
using Gameplay::Model::AbilitiesOf;
using Behavior = DataContainers::WeaponCardServerData::BehaviorList;

namespace {
using Gameplay::Model::ModifiersOf;
// Null both for a missing player and for one whose mana component is of another type, so callers
// treat the two alike and skip the mana check.
ManaBehaviour* ManaOf(const VT::Player* player) {
    return player ? dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get()) : nullptr;
}
} // namespace

void JoystickGroup::Awake() {
    // The first group to wake keeps the instance; a later one destroys its whole game object.
    if (Instance() && Instance() != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

void JoystickGroup::Start() {
    StartCoroutine(WaitPlayerConnection());
}

void JoystickGroup::OnDestroy() {
    Unsubscribe();
    // A duplicate turned away in Awake also comes through here, and must not clear the instance
    // that belongs to the first group.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

AbilityJoystick* JoystickGroup::ExtraAbilityJoystick() const {
    // The extra slot is index 3, so the list needs at least four entries: with three, the size
    // test 3 <= 3 gives null instead of reading past the end.
    if (AbilityJoysticks.size() <= static_cast<std::size_t>(EXTRA_ABILITY_INDEX)) {
        return nullptr;
    }
    return AbilityJoysticks[EXTRA_ABILITY_INDEX].Get();
}

// While one joystick is active the others ignore input. Passing null matches no entry, so it
// clears BlockInput on every joystick that has an inner one. The active joystick's own flag is
// left as it was.
void JoystickGroup::ActiveJoystick(AbilityJoystick* joystick) {
    _activeJoystick = joystick;
    for (const auto& other : AbilityJoysticks) {
        if (other && other.Get() != joystick && other->Joystick()) {
            other->Joystick()->BlockInput = joystick != nullptr;
        }
    }
}

std::optional<Vector3> JoystickGroup::AimPoint() const {
    // TargetPosition is handed out only while the arrow is aiming, so a caller can't take a
    // leftover position for a live aim.
    if (!_playerArrowContoller || !_playerArrowContoller->IsAiming()) {
        return std::nullopt;
    }
    return _playerArrowContoller->TargetPosition;
}

bool JoystickGroup::AnyChanneling() const {
    for (const auto& joystick : AbilityJoysticks) {
        if (joystick && joystick->Channeling()) {
            return true;
        }
    }
    return false;
}

// Binds the group to the local avatar in stages, each waiting a frame at a time: the player, its
// net id, a hand with cards, then each card's data. The subscriptions come after these, and
// Unsubscribe must mirror them.
Engine::Task<> JoystickGroup::WaitPlayerConnection() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    while (VT::Player::My() && VT::Player::My()->AsNetId() == 0) {
        co_await Engine::NextFrame();
    }
    while (!AbilitiesOf(VT::Player::My()) || AbilitiesOf(VT::Player::My())->Abilities.Count() == 0) {
        co_await Engine::NextFrame();
    }
    // Each slot waits for its spell and its card, one check a frame.
    for (std::size_t slot = 0;; ++slot) {
        Hand* hand = AbilitiesOf(VT::Player::My());
        if (!hand) {
            co_await Engine::NextFrame();
            continue;
        }
        if (slot >= hand->Abilities.Count()) {
            break;
        }
        const auto* spell = SyncListExtensions::FromNetId<AbilityModel>(hand->Abilities[slot]);
        if (!spell || !spell->Data()) {
            // Stepping back cancels the loop's increment, so the same slot is checked again next
            // frame. For slot 0 the unsigned index wraps to its maximum and the increment brings
            // it back to 0.
            --slot;
            co_await Engine::NextFrame();
        }
    }
    // Until this is set CheckCanCast refuses, so no cast can start before the hand's cards have
    // loaded.
    _player = VT::Player::My();
    TauntEvents::OnTauntBegin().Subscribe({this, &JoystickGroup::OnTauntBegin});
    TauntEvents::OnTauntBeginEnded().Subscribe({this, &JoystickGroup::OnTauntEnd});
    // The hand may come up after the avatar is known: wait for it rather than give up binding.
    Hand* hand = AbilitiesOf(_player.Get());
    while (!hand) {
        co_await Engine::NextFrame();
        // The avatar may go away during the wait, so it is checked again after each frame, before
        // its hand is asked for.
        if (!_player) {
            co_return;
        }
        hand = AbilitiesOf(_player.Get());
    }
    if (_player->DamageAgent) {
        _player->DamageAgent->OnDied.Subscribe({this, &JoystickGroup::OnDied});
    }
    _playerArrowContoller = _player->GetComponentInChildren<PlayerArrowContoller>(true);
    hand->EventOnAbilityCastEnd.Subscribe({this, &JoystickGroup::OnAbilityCastEnd});
    if (AbilityJoysticks.size() <= static_cast<std::size_t>(EXTRA_ABILITY_INDEX)) {
        KLogger::LogWarning("[JoystickGroup] " + std::to_string(AbilityJoysticks.size()) +
                            " ability joysticks: the extra ability slot is not available");
    }
    for (std::size_t i = 0; i < AbilityJoysticks.size(); ++i) {
        if (AbilityJoystick* joystick = AbilityJoysticks[i].Get()) {
            // The list position becomes the joystick's index. TryCast and SetArrowEnabled read an
            // index as a position in this same list, so entries must not be reordered once bound.
            joystick->Init(*_player, static_cast<int>(i));
            joystick->OnAbilityAimingSet.Subscribe({this, &JoystickGroup::SetArrowEnabled});
        }
    }
    if (auto* crystals = _player->GetComponent<ObjectiveCrystals>()) {
        crystals->OnExtraAbilityShow.Subscribe({this, &JoystickGroup::OnGotExtraAbility});
    }
    if (auto* modifiers = ModifiersOf(_player.Get())) {
        modifiers->OnBreakCast.Subscribe({this, &JoystickGroup::OnBreakCast});
        modifiers->OnCastControlLost.Subscribe({this, &JoystickGroup::OnCastControlLost});
        modifiers->OnCastControlAvailable.Subscribe({this, &JoystickGroup::OnCastControlAvailble});
    }
}

void JoystickGroup::Unsubscribe() {
    // These subscriptions belong to the joysticks and not to the avatar, so they are taken off
    // before the player check can return early.
    for (const auto& joystick : AbilityJoysticks) {
        if (joystick) {
            joystick->OnAbilityAimingSet.Unsubscribe({this, &JoystickGroup::SetArrowEnabled});
        }
    }
    if (!_player) {
        return;
    }
    TauntEvents::OnTauntBegin().Unsubscribe({this, &JoystickGroup::OnTauntBegin});
    TauntEvents::OnTauntBeginEnded().Unsubscribe({this, &JoystickGroup::OnTauntEnd});
    if (_player->DamageAgent) {
        _player->DamageAgent->OnDied.Unsubscribe({this, &JoystickGroup::OnDied});
    }
    if (Hand* hand = AbilitiesOf(_player.Get())) {
        hand->EventOnAbilityCastEnd.Unsubscribe({this, &JoystickGroup::OnAbilityCastEnd});
    }
    if (auto* crystals = _player->GetComponent<ObjectiveCrystals>()) {
        crystals->OnExtraAbilityShow.Unsubscribe({this, &JoystickGroup::OnGotExtraAbility});
    }
    if (auto* modifiers = ModifiersOf(_player.Get())) {
        modifiers->OnBreakCast.Unsubscribe({this, &JoystickGroup::OnBreakCast});
        modifiers->OnCastControlLost.Unsubscribe({this, &JoystickGroup::OnCastControlLost});
        modifiers->OnCastControlAvailable.Unsubscribe({this, &JoystickGroup::OnCastControlAvailble});
    }
}

// Death blocks the joysticks in the same way as a loss of cast control, and reports an interrupt
// for one that is channeling.
void JoystickGroup::OnDied(const Gameplay::Model::DeathData&) {
    OnCastControlLost();
}

// Returns true when the release was used up, either by a cast or by ending a channel. An index
// outside the list, an empty slot or an unbound player gives false.
bool JoystickGroup::TryCast(int usedJoystickIndex) {
    if (usedJoystickIndex < 0 || static_cast<std::size_t>(usedJoystickIndex) >= AbilityJoysticks.size()) {
        return false;
    }
    AbilityJoystick* joystick = AbilityJoysticks[static_cast<std::size_t>(usedJoystickIndex)].Get();
    if (!joystick) {
        return false;
    }
    // Channeling is tested before anything else, since a second use of the same joystick means
    // stop. The hand's cast state and the cancel area play no part in it.
    if (joystick->Channeling()) {
        // The running spell is looked up through PreviousAbility, not Ability. The interrupt event
        // is raised even when the lookup finds nothing.
        if (auto* spell = SyncListExtensions::FromNetId<AbilityModel>(joystick->PreviousAbility)) {
            spell->Interrupt();
        }
        OnSpellInterrupted.Invoke();
        return true;
    }
    if (!_player) {
        return false;
    }
    const bool overCancel = CastCancelButton && CastCancelButton->PointerOverCancelArea();
    if (overCancel) {
        OnSpellInterrupted.Invoke();
    }
    const Hand* hand = AbilitiesOf(_player.Get());
    const auto* melee = _player->GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    // A cast needs a hand that may attack and is not already casting, and no melee attack under
    // way. The cancel area holds back a cast only when the joystick was aimed.
    if (!hand || !hand->CanAttack.Get() || hand->IsCasting.Get() || (melee && melee->Attacking()) ||
        (joystick->IsAbilityAimed() && overCancel)) {
        return false;
    }
    return CastAbility(*joystick);
}

// The order of events matters to listeners: OnStartChanneling and OnCastAbility come before the
// joystick tries the cast, so neither proves that it succeeded. OnAttack follows success and
// OnCantCastAbility a refusal by the joystick itself. When CheckCanCast refuses, none of the four
// is raised.
bool JoystickGroup::CastAbility(AbilityJoystick& joystick) {
    if (!CheckCanCast(joystick)) {
        return false;
    }
    const AbilityModel* spell = joystick.Ability.Get();
    if (spell && spell->Data() &&
        spell->Data()->TheButtonBehaviour() == DataContainers::WeaponCardServerData::ButtonBehaviour::Channeling) {
        OnStartChanneling.Invoke(joystick.JoystickIndex);
    }
    OnCastAbility.Invoke(joystick.JoystickIndex);
    if (joystick.CastAbility(GetTargetPosition(joystick))) {
        OnAttack.Invoke(joystick.JoystickIndex);
        return true;
    }
    OnCantCastAbility.Invoke();
    return false;
}

Vector3 JoystickGroup::GetTargetPosition(AbilityJoystick& joystick) const {
    const Vector3 position = _player ? _player->transform().position() : Vector3::zero;
    // An aimed cast takes x and z from the arrow but keeps the avatar's height: an aim at (4, 2,
    // 9) from an avatar at height 0 gives (4, 0, 9).
    if (joystick.IsAbilityAimed() && _playerArrowContoller) {
        const Vector3 aimed = _playerArrowContoller->TargetPosition;
        return {aimed.x, position.y, aimed.z};
    }
    const AbilityModel* spell = joystick.Ability.Get();
    if (!spell || !spell->Data() || !_player) {
        return position;
    }
    const auto& card = *spell->Data();
    // Without an aim the target lies straight ahead, at the distance held in the offset's x. An
    // avatar at (10, 0, 5) facing along +z with an offset of 4 gets (10, 0, 9).
    Vector3 target = position + _player->transform().forward() * card.DefaultTargetPositionOffset().x;
    // An area spell's target is clamped by the level using the card's radius; other behaviours
    // keep the point as computed.
    if (card.Behavior() == Behavior::AoE) {
        if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
            target = level->Clamp(target, card.Radius());
        }
    }
    return target;
}

// An avatar without modifiers counts as able to cast.
bool JoystickGroup::CanCast() const {
    const auto* modifiers = ModifiersOf(_player.Get());
    return !modifiers || modifiers->CanCast();
}

// The checks run in order and the first that fails decides the answer, so at most one reason is
// reported. A block shows its notice here, while low mana and stun only raise events that
// JoystickErrors turns into notices.
bool JoystickGroup::CheckCanCast(AbilityJoystick& joystick) {
    if (!_player) {
        return false;
    }
    if (joystick.Block()) {
        ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTCAST"));
        return false;
    }
    // An attack state that is not under control refuses the cast silently, with neither notice nor
    // event.
    if (const auto* attackState = _player->GetComponent<Gameplay::Model::AttackStateModel>();
        attackState && !attackState->IsAttackingControlled()) {
        return false;
    }
    // The card's base cost: the client does not know the server's cost modifiers for sure.
    const AbilityModel* spell = joystick.Ability.Get();
    const ManaBehaviour* mana = ManaOf(_player.Get());
    // Mana equal to the cost is enough: 4 against a cost of 4 passes, 3 raises OnNoMana. With no
    // card data or no mana component the test is skipped.
    if (spell && spell->Data() && mana && mana->CurrentMana() < spell->Data()->ManaCost()) {
        OnNoMana.Invoke();
        return false;
    }
    if (CanCast()) {
        return true;
    }
    OnPlayerCastsInStun.Invoke();
    return false;
}

void JoystickGroup::SetArrowEnabled(int abilityIndex, bool active, bool isCanceled) {
    if (abilityIndex < 0 || static_cast<std::size_t>(abilityIndex) >= AbilityJoysticks.size()) {
        return;
    }
    AbilityJoystick* joystick = AbilityJoysticks[static_cast<std::size_t>(abilityIndex)].Get();
    if (CastCancelButton) {
        CastCancelButton->Active(active);
    }
    OnArrowEnabledChanged.Invoke(active, joystick ? joystick->Ability.Get() : nullptr, isCanceled);
    // A channeling joystick gets no cancel button, since TryCast ends a channel without looking at
    // the cancel area.
    if (active && joystick && joystick->Channeling() && CastCancelButton) {
        CastCancelButton->Active(false);
    }
}

// Raises the interrupt event once for each joystick that is channeling, and blocks every joystick
// whether it was in use or not.
void JoystickGroup::OnCastControlLost() {
    for (const auto& joystick : AbilityJoysticks) {
        if (!joystick) {
            continue;
        }
        if (joystick->Channeling()) {
            OnSpellInterrupted.Invoke();
        }
        joystick->BlockJoystick();
    }
}

void JoystickGroup::OnCastControlAvailble() {
    const auto* attackState = _player ? _player->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
    // One cause of the block may end while another lasts. If a taunt ends during a stun, CanCast
    // is still false and the joysticks stay blocked until a later call finds both clear.
    if ((attackState && attackState->IsBlockedByTaunt()) || !CanCast()) {
        return;
    }
    for (const auto& joystick : AbilityJoysticks) {
        if (joystick) {
            joystick->UnblockJoystick();
        }
    }
}

// A taunt of the bound avatar takes its casts away until its opening has played.
void JoystickGroup::OnTauntBegin(VT::Player* player) {
    // The taunt events carry the player they concern, so taunts of other avatars are dropped here.
    if (player && player == _player.Get()) {
        OnCastControlLost();
    }
}

void JoystickGroup::OnTauntEnd(VT::Player* player) {
    if (player && player == _player.Get()) {
        OnCastControlAvailble();
    }
}

// Breaks off what is in progress without blocking the joysticks, unlike OnCastControlLost: the
// drag is ended and the pending cast skipped, so a new one can be started.
void JoystickGroup::OnBreakCast() {
    for (const auto& joystick : AbilityJoysticks) {
        if (!joystick) {
            continue;
        }
        if (joystick->Channeling()) {
            OnSpellInterrupted.Invoke();
        }
        if (joystick->Joystick()) {
            joystick->Joystick()->IsDragging(false);
        }
        joystick->SkipCast(true);
    }
}

void JoystickGroup::OnAbilityCastEnd(std::int32_t) {
    // The end of a cast does not lift a block while modifiers still forbid casting.
    if (!CanCast()) {
        return;
    }
    for (const auto& joystick : AbilityJoysticks) {
        if (joystick) {
            joystick->UnblockJoystick();
        }
    }
}

void JoystickGroup::OnGotExtraAbility(float) {
    if (AbilityJoystick* extra = ExtraAbilityJoystick(); extra && !extra->gameObject().activeSelf()) {
        extra->gameObject().SetActive(true);
    }
}

void JoystickGroup::InitIPadCastCancelButton() {
    if (!IPadCastCancelButton) {
        return;
    }
    // The old button is hidden before the reference moves to the iPad one. After the swap the same
    // call would hide the new button. TryCast and SetArrowEnabled then use the replacement through
    // the same field.
    if (CastCancelButton) {
        CastCancelButton->gameObject().SetActive(false);
    }
    IPadCastCancelButton->gameObject().SetActive(true);
    CastCancelButton = IPadCastCancelButton.Get();
}

// Notices.

void JoystickErrors::Start() {
    // A group assigned beforehand is kept; otherwise the one on the same object is used.
    if (!_joystickGroup) {
        _joystickGroup = GetComponent<JoystickGroup>();
    }
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnNoMana.Subscribe({this, &JoystickErrors::ShowNoMana});
        group->OnCantCastAbility.Subscribe({this, &JoystickErrors::OnCantCastAbility});
        group->OnPlayerCastsInStun.Subscribe({this, &JoystickErrors::OnPlayerCastsInStun});
    }
}

void JoystickErrors::OnDestroy() {
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnNoMana.Unsubscribe({this, &JoystickErrors::ShowNoMana});
        group->OnCantCastAbility.Unsubscribe({this, &JoystickErrors::OnCantCastAbility});
        group->OnPlayerCastsInStun.Unsubscribe({this, &JoystickErrors::OnPlayerCastsInStun});
    }
}

void JoystickErrors::Update() {
    if (_noManaNotifyTimer > 0) {
        _noManaNotifyTimer -= Engine::Time::deltaTime();
    }
}

// Explains why a card can't be used, without trying to cast it. Only the first matching reason is
// shown: modifiers, then a blocked joystick, then mana.
void JoystickErrors::ShowErrorsIfExists(AbilityJoystick& joystick, const Gameplay::Abilities::AbilityModel* card) {
    const VT::Player* player = VT::Player::My();
    if (!player || !card || !card->Data()) {
        return;
    }
    const auto* modifiers = ModifiersOf(player);
    if (modifiers && !modifiers->CanCast()) {
        ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTCAST"));
    } else if (joystick.Block()) {
        const JoystickGroup* group = _joystickGroup.Get();
        // A block while any joystick channels reads as not ready, and any other block as unable to
        // cast.
        ControlsNotices::ShowErrorMessage(group && group->AnyChanneling()
                                              ? Localization::GetText("HUD_NOTIFY_TXT_NOTREADY")
                                              : Localization::GetText("HUD_NOTIFY_TXT_CANTCAST"));
    } else if (const ManaBehaviour* mana = ManaOf(player);
               !joystick.Used() && mana && mana->CurrentMana() < card->Data()->ManaCost()) {
        ShowNoMana();
    }
}

void JoystickErrors::ShowNoMana() {
    // Repeats within NoManaPeriod are dropped, sound included. With 0.2 seconds, calls at 0 and
    // 0.1 give one notice, and a call at 0.3 gives a second.
    if (_noManaNotifyTimer > 0) {
        return;
    }
    _noManaNotifyTimer = NoManaPeriod;
    ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_NOMANA"));
    ControlsNotices::PlaySound("NoMana");
}

void JoystickErrors::OnCantCastAbility() {
    ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTCAST"));
}

void JoystickErrors::OnPlayerCastsInStun() {
    ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_HPBAR_TXT_STUN"));
}

} // namespace VT::Hud
