/*
 * Runs one card slot, from the arrival of a new card to its fill and press animation. SetAbility
 * replaces _ability at once, but the picture and card id change only in Show, so during a fade the
 * slot still shows the old card. The Arrival coroutine waits for _cooldownTimer, which FixedUpdate
 * runs down, then for the mover's flight. IsMoving is set for that whole time and makes
 * SetFillAmount and Update do nothing. Mana events reach the button once BindMana has found the
 * local player.
 */
#include "match/hud/controls/AbilityButton.h"

#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/hud/controls/AbilityImage.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ComingAbilityMover.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

namespace {
constexpr float PressedScale = 0.8F;
// Scale lost per second while pressed: going from 1 to 0.8 takes about 0.13 seconds.
constexpr float PressSpeed = 1.5F;
constexpr float FadeScale = 1.5F;
} // namespace

void AbilityButton::Start() {
    _abilityJoystick = GetComponent<AbilityJoystick>();
    StartCoroutine(BindMana());
}

// Undoes exactly the two subscriptions made in BindMana. If the binding never happened, _mana is
// empty and the cast gives null.
void AbilityButton::OnDestroy() {
    if (auto* mana = dynamic_cast<ManaBehaviour*>(_mana.Get())) {
        mana->OnManaChange.Unsubscribe({this, &AbilityButton::OnManaChange});
        mana->OnManaCostModificationChanged.Unsubscribe({this, &AbilityButton::RefreshCost});
    }
}

void AbilityButton::OnDisable() {
    StopAllCoroutines();
}

// The button can start before the local player or its mana exists, so this looks again each frame.
// The object found is kept in _mana, so that OnDestroy unsubscribes from that same one.
Engine::Task<> AbilityButton::BindMana() {
    while (!VT::Player::My() || !VT::Player::My()->ManaBehaviour) {
        co_await Engine::NextFrame();
    }
    if (auto* mana = dynamic_cast<ManaBehaviour*>(VT::Player::My()->ManaBehaviour.Get())) {
        _mana = mana;
        mana->OnManaChange.Subscribe({this, &AbilityButton::OnManaChange});
        mana->OnManaCostModificationChanged.Subscribe({this, &AbilityButton::RefreshCost});
    }
}

void AbilityButton::OnManaChange(std::int32_t oldMana, std::int32_t newMana, bool) {
    if (!_ability) {
        return;
    }
    const std::int32_t cost = _ability->ManaCost();
    // Plays only when the mana crosses the cost: with a cost of 4, going from 3 to 4 sounds, and 4
    // to 5 does not. A blocked joystick stays silent.
    if (newMana >= cost && oldMana < cost && _abilityJoystick && !_abilityJoystick->Block()) {
        ControlsNotices::PlaySound("CardReady");
    }
    RefreshCost();
}

void AbilityButton::RefreshCost() {
    if (_ability) {
        _shownCost = _ability->ManaCost();
    }
}

void AbilityButton::Show(AbilityModel& ability) {
    _shownSprite = _sprite;
    if (AbilityImage* icon = _abilityImage.Get()) {
        icon->SetImage(_sprite);
        icon->CanvasGroup()->setAlpha(1);
        // The fade's tween grows the icon without touching _iconScale, so Update would see nothing
        // to correct; with no mover the size has to be restored here.
        if (!_comingAbilityMover) {
            icon->transform().setLocalScale(Engine::Vector3::one);
        }
    }
    _shownCardId = ability.DataId.Get();
    _shownCost = ability.ManaCost();
    _fading = false;
    if (ComingAbilityMover* mover = _comingAbilityMover.Get()) {
        mover->PrepareTween();
    }
}

void AbilityButton::ForceSetButton(AbilityModel& ability) {
    _ability = &ability;
    const auto record = RecordsRegistryData::GetCardBattleMetaDataById(ability.BattleIconId());
    _sprite = record ? record->ButtonSprite : nullptr;
    Show(ability);
    if (_abilityImage) {
        _abilityImage->Fill(0);
    }
    IsIconScale = false;
    // Has to follow Show, which has just called PrepareTween on the mover: a forced card ends its
    // arrival instead of flying in.
    if (ComingAbilityMover* mover = _comingAbilityMover.Get()) {
        mover->Complete();
    }
}

void AbilityButton::SetAbility(AbilityModel& ability, std::shared_ptr<Engine::Sprite> sprite, bool canSwap) {
    _ability = &ability;
    // The first card appears at once, with the sprite looked up from its record; the sprite passed
    // in is not used.
    if (_firstSetButton) {
        ForceSetButton(ability);
        _firstSetButton = false;
        return;
    }
    IsIconScale = false;
    if (_abilityImage) {
        _abilityImage->Fill(0);
    }
    const auto* hand =
        VT::Player::My()
            ? dynamic_cast<const Gameplay::Model::AbilitiesBehaviour*>(VT::Player::My()->AbilitiesBehaviour.Get())
            : nullptr;
    // The new card is already in _ability and the fill is 0, but the shown picture and id stay and
    // no arrival starts.
    if (hand && hand->DontSwapAbilities.Get() && canSwap) {
        return;
    }
    _sprite = std::move(sprite);
    IsMoving = true;
    if (DisableActivateDelay) {
        _cooldownTimer = 0;
        Show(ability);
        StartCoroutine(Arrival(false));
        return;
    }
    _cooldownTimer = _groupView ? _groupView->GetWaitTime() : 0.0F;
    // A wait of exactly 0.5 does not fade. In that case the new card shows now; after a longer
    // wait's fade, Arrival shows it.
    const bool fade = _cooldownTimer > FadeThreshold;
    if (!fade) {
        Show(ability);
    }
    StartCoroutine(Arrival(fade));
}

Engine::Task<> AbilityButton::Arrival(bool fadeFirst) {
    if (fadeFirst) {
        _fading = true;
        if (AbilityImage* icon = _abilityImage.Get()) {
            Engine::Tweens::ScaleTo(icon->transform(), FadeScale, FadeDuration);
            Engine::Tweens::FadeTo(*icon->CanvasGroup(), 0, FadeDuration);
        }
        // The countdown goes on during the fade: of a 1.7 second wait, about 1.2 seconds are left
        // afterwards.
        co_await Engine::WaitForSeconds(FadeDuration);
        if (AbilityImage* icon = _abilityImage.Get()) {
            // Both tweens must end before Show sets the alpha back to 1, or a running one could
            // overwrite it.
            Engine::Tweens::Kill(&icon->transform(), true);
            Engine::Tweens::Kill(icon->CanvasGroup(), true);
        }
        // Reads _ability afresh, so a card replaced during the fade is shown in its latest form.
        if (_ability) {
            Show(*_ability);
        }
    }
    while (_cooldownTimer > 0) {
        co_await Engine::NextFrame();
    }
    if (ComingAbilityMover* mover = _comingAbilityMover.Get()) {
        if (Engine::TweenPtr flight = mover->StartTweening()) {
            co_await flight->WaitForCompletion();
        }
    }
    IsMoving = false;
}

void AbilityButton::SetFillAmount(float value) {
    if (IsMoving) {
        return;
    }
    if (AbilityImage* icon = _abilityImage.Get()) {
        icon->Fill(value);
        // Anything below a full 1 counts as locked, even 0.99.
        icon->Locked(value < 1);
    }
}

void AbilityButton::SetLockedTransparecy(bool value) {
    if (_abilityImage) {
        _abilityImage->Transparent(value);
    }
}

float AbilityButton::Fill() const {
    return _abilityImage ? _abilityImage->Fill() : 0.0F;
}

bool AbilityButton::Locked() const {
    return _abilityImage && _abilityImage->Locked();
}

void AbilityButton::SetIconScale(float value) {
    _iconScale = value;
    if (_abilityImage) {
        _abilityImage->transform().setLocalScale({value, value, 1});
    }
}

void AbilityButton::FixedUpdate() {
    // The test is strict, so a timer at exactly 0 gets one more pass, which writes "0.0" and takes
    // it below zero; after that the text stays as it is.
    if (_cooldownTimer < 0) {
        return;
    }
    _cooldownTimer -= Engine::Time::fixedDeltaTime();
    const float shown = std::max(_cooldownTimer, 0.0F);
    const int seconds = static_cast<int>(shown);
    // Cuts off instead of rounding: 1.75 gives 1 second and 7 tenths, so "1.7".
    const int tenths = static_cast<int>((shown - static_cast<float>(seconds)) / 0.1F);
    _cooldownText = std::to_string(seconds) + "." + std::to_string(tenths);
}

void AbilityButton::Update() {
    if (IsMoving) {
        return;
    }
    if (IsIconScale) {
        SetIconScale(std::max(PressedScale, _iconScale - PressSpeed * Engine::Time::deltaTime()));
        // Skip takes effect only once the icon has shrunk fully, so even a short tap shows the
        // whole press. The next Update then puts the scale back to 1.
        if (_iconScale <= PressedScale && Skip) {
            IsIconScale = false;
            Skip = false;
        }
    } else if (std::abs(_iconScale - 1) > 1e-4F) {
        SetIconScale(1);
    }
}

} // namespace VT::Hud
