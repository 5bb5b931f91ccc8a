/*
 * Draws one player's health, shield and immunity fills and the trail that shows recent damage.
 * Setting the player also sets its damage agent, and the two setters move the event subscriptions
 * along. UpdateBars does the per-frame work: it eases the health fill, compares health and shield
 * with the values of the previous call, and starts the trail coroutine when something was lost.
 * The trail and the immunity fade each keep a task handle, so a new run replaces the one in
 * progress.
 */
#include "match/hud/bars/HUDBars.h"

#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/hud/bars/HPBarPlayersPanel.h"
#include "match/hud/bars/SecondaryMana.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace VT::Hud {

using Gameplay::Model::DamageAbsorptionBehaviour;
using Gameplay::Model::DamageAgent;

namespace {
// Returns the target itself once it is within one step, so the value neither overshoots nor
// oscillates: from 1.0 toward 0.65 by 0.1 it goes 0.9, 0.8, 0.7, 0.65.
float MoveTowards(float current, float target, float step) {
    if (std::abs(target - current) <= step) {
        return target;
    }
    return current + (target > current ? step : -step);
}
} // namespace

DamageAbsorptionBehaviour* HUDBars::Absorption() const {
    return _player ? _player->GetComponent<DamageAbsorptionBehaviour>() : nullptr;
}

void HUDBars::Player(VT::Player* player) {
    // The old component is reached through _player, so this has to happen before the assignment
    // below.
    if (DamageAbsorptionBehaviour* old = Absorption()) {
        old->DamageAbsorbAmountChangedOnClient.Unsubscribe({this, &HUDBars::SetBarMarks});
    }
    _player = player;
    PlayerDamageAgent(player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr);
    if (DamageAbsorptionBehaviour* absorption = Absorption()) {
        absorption->DamageAbsorbAmountChangedOnClient.Subscribe({this, &HUDBars::SetBarMarks});
    }
}

// Null detaches the bar from its agent; UpdateBars and OnHealthChanged then return early.
void HUDBars::PlayerDamageAgent(DamageAgent* agent) {
    if (_playerDamageAgent) {
        _playerDamageAgent->FullHealthChanged.Unsubscribe({this, &HUDBars::SetUpBarMarks});
    }
    _playerDamageAgent = agent;
    if (!agent) {
        return;
    }
    // Takes over the new agent's health as the baseline, so switching to a player with less health
    // does not count as damage in UpdateBars.
    _previousHealth = agent->RemainHealth;
    SetUpBarMarks(agent->FullHealth);
    SetUpSecondaryBars();
    agent->FullHealthChanged.Subscribe({this, &HUDBars::SetUpBarMarks});
}

// Called when an agent is set and again from BindTrail, because the local avatar may not exist yet
// at the first call.
void HUDBars::SetUpSecondaryBars() {
    // The small mana bar of the bar's player, once there is a local avatar or the client spectates.
    if (_secondaryManaBar && _playerDamageAgent && (VT::Player::My() || PlayerController::Spectator())) {
        _secondaryManaBar->SetUp(_player.Get());
    }
}

void HUDBars::SetUpBarMarks(std::int32_t totalHealth) {
    RebuildBarMarks(_marksContainer, _barMarkTransform.Get(), _barMarkTransform ? _barMarkTransform->parent() : nullptr,
                    totalHealth);
    ApplyHealthNumbersSetting();
}

void HUDBars::ApplyHealthNumbersSetting() {
    if (!_healthText) {
        return;
    }
    GlobalSettings* settings = GlobalSettings::Instance();
    _healthText->setEnabled(!settings || settings->ControlSettings().IsHealthNumbersEnabled());
}

void HUDBars::ToggleText(bool /*oldValue*/, bool newValue) {
    if (_healthText) {
        _healthText->setEnabled(newValue);
    }
}

std::vector<float> HUDBars::MarkPositions() const {
    return BarMarkPositions(_marksContainer.Get());
}

// The marks cover health plus absorption, the same way the fills share one total.
void HUDBars::SetBarMarks(std::int32_t absorbAmount) {
    if (_playerDamageAgent) {
        SetUpBarMarks(absorbAmount + _playerDamageAgent->FullHealth);
    }
}

void HUDBars::UpdateBars() {
    if (!_player || !_playerDamageAgent || !_barFillImage) {
        return;
    }
    const DamageAbsorptionBehaviour* absorption = Absorption();
    const std::int32_t r = _playerDamageAgent->RemainHealth;
    const std::int32_t a = absorption ? absorption->DamageAbsorbAmount.Get() : 0;
    const std::int32_t m = absorption ? absorption->MaxDamageAbsorbAmount.Get() : 0;
    const std::int32_t f = _playerDamageAgent->FullHealth;
    // The flag outlives this call. The eased fill may need several calls to arrive, and the
    // unshielded branch below clears the flag when it starts the trail.
    if (r < _previousHealth) {
        _gotDamage = true;
    }
    _previousHealth = r;
    const std::int32_t total = std::max(f + m, r + a);
    const float h = total > 0 ? static_cast<float>(r) / static_cast<float>(total) : 0.0F;
    // The step is a share of the bar per call, not per second, so a full bar takes about ten calls
    // to empty.
    const float c = MoveTowards(_barFillImage->fillAmount(), std::clamp(h, 0.0F, 1.0F), MaxEaseStep);
    float s = 0;
    bool shielded = false;
    if (m >= 1) {
        s = total > 0 ? static_cast<float>(r + a) / static_cast<float>(total) : 0.0F;
        // s holds health and absorption together, so losing either lowers it: with a total of
        // 1500, going from 1000 + 500 to 1000 + 200 takes it from 1.0 to 0.8.
        _shieldGotDamage = s < _previousShield;
        _previousShield = s;
        if (s > 0) {
            shielded = true;
            // When a shield appears, the trail jumps to the combined level at once. _castShield
            // keeps this from repeating on later calls, which would overwrite the running trail
            // animation.
            if (!_castShield && _damageBarFillImage) {
                _damageBarFillImage->setFillAmount(std::clamp(s, 0.0F, 1.0F));
                _castShield = true;
            }
            if (_shieldGotDamage) {
                // With health damage pending the trail glides to the new combined level; if
                // absorption alone was lost, it is set straight to the health fill.
                if (_gotDamage) {
                    RestartDamageTrail(s);
                } else if (_damageBarFillImage) {
                    _damageBarFillImage->setFillAmount(c);
                }
            }
            _shieldGotDamage = false;
        }
    }
    if (!shielded) {
        // fillAmount() still holds the previous call's value here, so equality with c means the
        // easing has arrived. A drop to 0.65 from a full bar thus moves the fill for four calls,
        // and the trail starts on the next one.
        if (_gotDamage && std::abs(_barFillImage->fillAmount() - c) < 1e-5F) {
            _gotDamage = false;
            RestartDamageTrail(h);
        }
        // Lets the next shield set the trail's level again.
        _castShield = false;
    }
    _barFillImage->setFillAmount(c);
    if (_shieldFillImage) {
        _shieldFillImage->setFillAmount(std::clamp(s, 0.0F, 1.0F));
    }
    if (_immunityFillImage) {
        _immunityFillImage->setFillAmount(c);
    }
}

// The event's value is ignored; health and absorption are read from their components, so the text
// and the fills agree.
void HUDBars::OnHealthChanged(std::int32_t) {
    if (!_playerDamageAgent) {
        return;
    }
    UpdateBars();
    if (_healthText) {
        const DamageAbsorptionBehaviour* absorption = Absorption();
        _healthText->setText(
            std::to_string(_playerDamageAgent->RemainHealth + (absorption ? absorption->DamageAbsorbAmount.Get() : 0)));
    }
}

// Stopping the old trail keeps two coroutines from writing the same image. Another hit therefore
// starts the delay over, and the trail continues from where it stands.
void HUDBars::RestartDamageTrail(float target) {
    if (_damageTrail.IsRunning()) {
        StopCoroutine(_damageTrail);
    }
    _damageTrail = StartCoroutine(DamageTrail(target));
}

Engine::Task<> HUDBars::DamageTrail(float target) {
    co_await Engine::WaitForSeconds(DAMAGE_ANIMATION_START_DELAY);
    if (!_damageBarFillImage) {
        co_return;
    }
    // Read after the delay, so the animation begins at the level the image has now, even if
    // UpdateBars changed it meanwhile.
    const float from = _damageBarFillImage->fillAmount();
    for (float elapsed = 0; elapsed < DAMAGE_ANIMATION_DURATION;) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // Capping t at 1 makes the last frame land on the target however long that frame was. From
        // 1.0 to 0.6, half the duration gives 0.8.
        const float t = std::min(1.0F, elapsed / DAMAGE_ANIMATION_DURATION);
        _damageBarFillImage->setFillAmount(from + (target - from) * t);
    }
}

Engine::Task<> HUDBars::FadeImmunity(float target) {
    if (!_immunityOverlay) {
        co_return;
    }
    // Starting at the current alpha lets an end that interrupts a start, or the reverse, turn
    // around without a jump.
    const float from = _immunityOverlay->alpha();
    for (float elapsed = 0; elapsed < ImmunityFade;) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        _immunityOverlay->setAlpha(from + (target - from) * std::min(1.0F, elapsed / ImmunityFade));
    }
}

void HUDBars::StartImmunityHandler() {
    if (_immunityFade.IsRunning()) {
        StopCoroutine(_immunityFade);
    }
    _immunityFade = StartCoroutine(FadeImmunity(1));
}

void HUDBars::EndImmunityHandler() {
    if (_immunityFade.IsRunning()) {
        StopCoroutine(_immunityFade);
    }
    _immunityFade = StartCoroutine(FadeImmunity(0));
}

void HUDBars::SetImmunityMaskAlpha(float alpha) {
    if (_immunityMaskOverlay) {
        _immunityMaskOverlay->setAlpha(alpha);
    }
}

void HUDBars::Start() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->ControlSettings().HealthNumbersEnabledChanged.Subscribe({this, &HUDBars::ToggleText});
    }
    StartCoroutine(BindTrail());
}

// Waits for both the bar's player and the local avatar, then gives the trail its first level,
// which is the plain health share without absorption.
Engine::Task<> HUDBars::BindTrail() {
    while (!_player || !VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    SetUpSecondaryBars();
    if (_playerDamageAgent && _damageBarFillImage && _playerDamageAgent->FullHealth > 0) {
        _damageBarFillImage->setFillAmount(static_cast<float>(_playerDamageAgent->RemainHealth) /
                                           static_cast<float>(_playerDamageAgent->FullHealth));
    }
}

void HUDBars::Update() {
    // The mask loses one unit of alpha per second, so SetImmunityMaskAlpha(0.5) is gone after half
    // a second without a further call.
    if (_immunityMaskOverlay && _immunityMaskOverlay->alpha() > 0) {
        _immunityMaskOverlay->setAlpha(std::max(0.0F, _immunityMaskOverlay->alpha() - Engine::Time::deltaTime()));
    }
    UpdateBars();
}

void HUDBars::OnDestroy() {
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->ControlSettings().HealthNumbersEnabledChanged.Unsubscribe({this, &HUDBars::ToggleText});
    }
    // Goes through the setter to drop the full-health and absorb subscriptions along with the
    // references.
    Player(nullptr);
}

} // namespace VT::Hud
