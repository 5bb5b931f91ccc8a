/*
 * Shows the state around the card joysticks: the next card's picture, the reload countdown, the
 * rage glow, the extra slot's timer and whether the panel takes touches. WaitForPlayer binds it to
 * the local avatar in timed steps, after which events from the hand, the crystals and the
 * modifiers drive the changes. The cooldown timer is shared: GetWaitTime lengthens it, Update runs
 * it down and shows it, and a change of the next card waits for it. Update also sets touchability
 * each frame once _touchableWhileAlive is on.
 */
#include "match/hud/controls/JoystickGroupView.h"

#include "app/settings/GlobalSettings.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

using Hand = Gameplay::Model::AbilitiesBehaviour;
using Gameplay::Abilities::AbilityModel;
using Gameplay::Model::AbilitiesOf;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

namespace {
using Gameplay::Model::ModifiersOf;
} // namespace

// Queues one more reload and returns how long the caller must wait for its turn. With CooldownTime
// 3 and an empty timer, three calls in a row return 0, 3 and 6 and leave the timer at 9.
float JoystickGroupView::GetWaitTime() {
    const float wait = _cooldownTimer;
    _cooldownTimer += CooldownTime;
    return wait;
}

int JoystickGroupView::CountdownSeconds() const {
    if (CooldownTime <= 0) {
        return 0;
    }
    // Counts down the current reload, not the whole queue. With CooldownTime 3 and 7.2 seconds
    // queued, the remainder is 1.2, and adding 1 and rounding down shows 2. The zero check above
    // keeps fmod from a zero divisor.
    return static_cast<int>(std::floor(std::fmod(_cooldownTimer, CooldownTime) + 1));
}

void JoystickGroupView::Start() {
    _joystickGroup = GetComponent<JoystickGroup>();
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnSpellInterrupted.Subscribe({this, &JoystickGroupView::OnChannelingSpellInterrupted});
    }
    // The panel takes no touches until WaitForPlayer switches on _touchableWhileAlive.
    SetTouchable(false);
    if (GlobalSettings* settings = GlobalSettings::Instance(); settings && _panel) {
        _panel->setAlpha(settings->ControlSettings().StickAlpha() ? StickAlphaPanel : 1.0F);
    }
    StartCoroutine(WaitForPlayer());
    // The balance record's reload time, when there is one, replaces the value the field had.
    if (const auto balance = RecordsRegistryData::PlayerServerData()) {
        CooldownTime = balance->TimeToReload;
    }
}

void JoystickGroupView::OnDestroy() {
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnSpellInterrupted.Unsubscribe({this, &JoystickGroupView::OnChannelingSpellInterrupted});
    }
    UnsubscribePlayer();
}

void JoystickGroupView::UnsubscribePlayer() {
    if (VT::Player* player = _player.Get()) {
        if (auto* crystals = player->GetComponent<ObjectiveCrystals>()) {
            crystals->OnExtraAbilityShow.Unsubscribe({this, &JoystickGroupView::OnGotExtraAbility});
        }
        if (Hand* hand = AbilitiesOf(player)) {
            hand->EventOnAbilitiesChanged.Unsubscribe({this, &JoystickGroupView::OnAbilitiesChanged});
        }
        // Rage listeners are added late in WaitForPlayer, after a timed wait, so the flag tells
        // whether there are any to remove.
        if (auto* modifiers = ModifiersOf(player); modifiers && _rageSubscribed) {
            modifiers->Status.OnActivate.RemoveListener<Exp::IRageFFA>({this, &JoystickGroupView::OnRageActivate});
            modifiers->Status.OnDeactivate.RemoveListener<Exp::IRageFFA>({this, &JoystickGroupView::OnRageDeactivate});
        }
    }
    _rageSubscribed = false;
    if (_nextAbility) {
        _nextAbility->OnBattleIconIdChanged.Unsubscribe({this, &JoystickGroupView::UpdateBattleIcon});
    }
    _player = nullptr;
}

std::shared_ptr<Engine::Tweener> JoystickGroupView::HideAsTween(float duration) {
    if (!_panel) {
        return nullptr;
    }
    // Must be cleared along with the raycasts, or the next Update would turn touches back on for a
    // living player during the fade. Without a panel there is no tween and null is returned.
    _touchableWhileAlive = false;
    _panel->setInteractable(false);
    _panel->setBlocksRaycasts(false);
    return Engine::Tweens::FadeTo(*_panel, 0, duration);
}

void JoystickGroupView::OnAbilitiesChanged(std::vector<std::uint32_t>, std::uint32_t next) {
    // Zero stands for no card: it is logged and dropped, and the picture stays as it was.
    if (next == 0) {
        KLogger::LogException(std::invalid_argument("[JoystickGroupView] - Next Ability Id is zero! Skip"));
        return;
    }
    StartCoroutine(ShowNextAfterQueue(next));
}

// The next card changes once the cards queued before it have taken their slots.
Engine::Task<> JoystickGroupView::ShowNextAfterQueue(std::uint32_t next) {
    // The wait is read once, when the change arrives: with 6 seconds queued the picture changes
    // after 6 seconds, even if more reloads are queued meanwhile.
    if (_cooldownTimer > 0) {
        co_await Engine::WaitForSeconds(_cooldownTimer);
    }
    SetNextAbilityImage(next);
}

void JoystickGroupView::SetNextAbilityImage() {
    const Hand* hand = AbilitiesOf(VT::Player::My());
    if (hand && !hand->Abilities.Empty() && hand->ClientNextAbilityId.Get() != 0) {
        SetNextAbilityImage(hand->ClientNextAbilityId.Get());
    }
}

void JoystickGroupView::SetNextAbilityImage(std::uint32_t id) {
    // The previous card is let go first, otherwise a later icon change of that card would
    // overwrite the new card's picture.
    if (_nextAbility) {
        _nextAbility->OnBattleIconIdChanged.Unsubscribe({this, &JoystickGroupView::UpdateBattleIcon});
    }
    _nextAbility = SyncListExtensions::FromNetId<AbilityModel>(id);
    if (AbilityModel* next = _nextAbility.Get()) {
        next->OnBattleIconIdChanged.Subscribe({this, &JoystickGroupView::UpdateBattleIcon});
        // The event reports only later changes, so the current icon is applied by hand. An id that
        // resolves to no ability leaves the old picture in place.
        UpdateBattleIcon(next->BattleIconId());
    }
}

void JoystickGroupView::UpdateBattleIcon(std::string iconId) {
    if (!_nextImage) {
        return;
    }
    const auto record = RecordsRegistryData::GetCardBattleMetaDataById(iconId);
    // An icon id without a record clears the sprite, so the picture of another card does not
    // linger.
    _nextImage->setSprite(record ? record->ButtonSprite : nullptr);
}

void JoystickGroupView::SetRage(float alpha) {
    for (const auto& group : _rageCanvasGroups) {
        if (group) {
            group->setAlpha(alpha);
        }
    }
}

void JoystickGroupView::OnRageActivate() {
    SetRage(1);
}

void JoystickGroupView::OnRageDeactivate() {
    SetRage(0);
}

void JoystickGroupView::OnGotExtraAbility(float time) {
    // A new grant restarts the countdown. Two running at once would both write the fill amount and
    // each play the ending sound.
    if (_extraCountdown.IsRunning()) {
        StopCoroutine(_extraCountdown);
    }
    ControlsNotices::PlaySound("interface_button_app");
    const JoystickGroup* group = _joystickGroup.Get();
    if (AbilityJoystick* extra = group ? group->ExtraAbilityJoystick() : nullptr) {
        extra->transform().setLocalScale(Engine::Vector3::one);
    }
    _extraCountdown = StartCoroutine(ExtraCountdown(time));
}

Engine::Task<> JoystickGroupView::ExtraCountdown(float time) {
    bool warned = false;
    // The fill is the remaining time over ExtraFillPeriod, not over the granted time, so a grant
    // of half that period starts half full. The loop ends once the time drops below zero, so no
    // negative fill is set.
    float t = time;
    while (t >= 0) {
        const JoystickGroup* group = _joystickGroup.Get();
        AbilityJoystick* extra = group ? group->ExtraAbilityJoystick() : nullptr;
        if (extra && extra->Button()) {
            extra->Button()->SetFillAmount(t / ExtraFillPeriod);
        }
        co_await Engine::NextFrame();
        t -= Engine::Time::deltaTime();
        // The ending sound plays once per countdown, and only if the extra slot is still showing.
        if (!warned && t <= ExtraEndingWarning && extra && extra->gameObject().activeSelf()) {
            warned = true;
            ControlsNotices::PlaySound("interface_button_disapp");
        }
    }
}

void JoystickGroupView::OnChannelingSpellInterrupted() {
    ControlsNotices::PlaySound("SpellInterrupted");
}

void JoystickGroupView::SetTouchable(bool value) {
    if (_panel) {
        _panel->setBlocksRaycasts(value);
    }
}

bool JoystickGroupView::Touchable() const {
    return _panel && _panel->blocksRaycasts();
}

// Binds the view to the local avatar. The hand and crystals are subscribed at once, so their
// events are heard during the waits for the session, the appearance and the timed steps that
// follow.
Engine::Task<> JoystickGroupView::WaitForPlayer() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    _player = VT::Player::My();
    if (Hand* hand = AbilitiesOf(_player.Get())) {
        hand->EventOnAbilitiesChanged.Subscribe({this, &JoystickGroupView::OnAbilitiesChanged});
    }
    if (auto* crystals = _player->GetComponent<ObjectiveCrystals>()) {
        crystals->OnExtraAbilityShow.Subscribe({this, &JoystickGroupView::OnGotExtraAbility});
    }
    while (!GameSession::Instance() || GameSession::Instance()->State.Get() == GameSessionState::Created) {
        co_await Engine::NextFrame();
    }
    while (VT::Player::My() && !VT::Player::My()->IsAppearanceKnown()) {
        co_await Engine::NextFrame();
    }
    // A player who is not connecting for the first time gets the next card and touches right away,
    // ahead of the timed steps below.
    if (VT::Player* player = VT::Player::My(); player && !player->IsFirstConnection()) {
        SetNextAbilityImage();
        _touchableWhileAlive = true;
    }
    co_await Engine::WaitForSeconds(FirstWait);
    // The local avatar may have gone or been replaced during the wait, in which case this binding
    // stops before adding rage listeners to the wrong one.
    if (!VT::Player::My() || VT::Player::My() != _player.Get()) {
        co_return;
    }
    if (auto* modifiers = ModifiersOf(_player.Get())) {
        modifiers->Status.OnActivate.AddListener<Exp::IRageFFA>({this, &JoystickGroupView::OnRageActivate});
        modifiers->Status.OnDeactivate.AddListener<Exp::IRageFFA>({this, &JoystickGroupView::OnRageDeactivate});
        _rageSubscribed = true;
    }
    co_await Engine::WaitForSeconds(SecondWait);
    _touchableWhileAlive = true;
    // The picture is set only once the hand knows its next card. A hand that disappears also ends
    // the wait, and SetNextAbilityImage then does nothing.
    while (AbilitiesOf(VT::Player::My()) && AbilitiesOf(VT::Player::My())->ClientNextAbilityId.Get() == 0) {
        co_await Engine::NextFrame();
    }
    SetNextAbilityImage();
}

void JoystickGroupView::Update() {
    if (_cooldownTimer > 0) {
        // Stopping at zero keeps a long frame from leaving a negative timer, which GetWaitTime
        // would hand out as a negative wait.
        _cooldownTimer = std::max(0.0F, _cooldownTimer - Engine::Time::deltaTime());
        if (_cooldownTimeText && _cooldownTimer > 0) {
            _cooldownTimeText->setText(std::to_string(CountdownSeconds()) + Localization::GetText("TIME_SECOND"));
        }
    }
    if (_cooldownTimeText) {
        // At zero the text is hidden and not rewritten, so the last number is never seen standing
        // still.
        _cooldownTimeText->setEnabled(_cooldownTimer > 0);
    }
    if (_touchableWhileAlive) {
        const VT::Player* player = VT::Player::My();
        // Set anew each frame, so death turns touches off and a return to life turns them on
        // without any event. No local player counts as not alive.
        SetTouchable(player && player->IsAlive());
    }
}

} // namespace VT::Hud
