/*
 * Drives two screen effects: a flash when the local player is hit and an overlay while time stands
 * still. A hit arrives through the damage agent's event, is turned into a target alpha and runs
 * through three tweens, where completing one starts the next. The stored tween pointers link the
 * hits: a new one reads how far the running rise has come, then kills the old chain. For the
 * overlay, a checker compares the time scale on each update and flips the vignette's enabled flag,
 * whose hooks do the showing and the sounds.
 */
#include "match/hud/overlays/ScreenVignettes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/overlays/OverlayParts.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <array>
#include <utility>

namespace VT::Hud {

using Gameplay::Model::DamageAgent;

namespace {
// A stored pointer can outlive its tween's run (_fadeToHalf is not cleared on completion), hence
// the active test before the kill.
void KillIfValid(const Engine::TweenPtr& tween) {
    if (tween && tween->IsActive()) {
        tween->Kill(false);
    }
}
} // namespace

void DamageVignette::Start() {
    StartCoroutine(WaitPlayer());
}

// Looks again each frame until there is a local player. Hits before the subscription cause no
// flash.
Engine::Task<> DamageVignette::WaitPlayer() {
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    _damageAgent = dynamic_cast<DamageAgent*>(Player::My()->DamageAgent.Get());
    if (_damageAgent) {
        _damageAgent->OnDamageReceived.Subscribe({this, &DamageVignette::OnAttacked});
    }
}

void DamageVignette::OnDestroy() {
    // Still unset if the object goes before a local player was found.
    if (_damageAgent) {
        _damageAgent->OnDamageReceived.Unsubscribe({this, &DamageVignette::OnAttacked});
    }
    KillIfValid(_mainTweener);
    KillIfValid(_fadeToHalf);
    KillIfValid(_fadeToZero);
}

void DamageVignette::OnAttacked(const Gameplay::Model::AttackData& data) {
    StartAnimations(data.DamageDealt);
}

std::int32_t DamageVignette::RemainHealth() const {
    return _damageAgent ? _damageAgent->RemainHealth.Get() : 0;
}

float DamageVignette::OpacityForShare(float share) {
    // Limits must stay ascending, as the first row that holds the share wins. A hit of 40 with
    // 1000 health left is a share of 0.04, which passes the 0.03 row and takes 0.42 from the 0.05
    // row; a share above 0.15 gives full opacity.
    static constexpr std::array<std::pair<float, float>, 7> Rows{{{0.01F, 0.15F},
                                                                  {0.02F, 0.28F},
                                                                  {0.03F, 0.35F},
                                                                  {0.05F, 0.42F},
                                                                  {0.07F, 0.58F},
                                                                  {0.10F, 0.70F},
                                                                  {0.15F, 0.85F}}};
    for (const auto& [most, alpha] : Rows) {
        if (share <= most) {
            return alpha;
        }
    }
    return 1.0F;
}

// With a rise at 0.25, a previous hit of 100 and a new one of 40, the unseen 75 is added and 115
// returned. Close to either end of the rise, and at the 0 that stands for no rise, the damage
// stays as it is. The cast drops fractions.
std::int32_t DamageVignette::GrownDamage(float elapsed, std::int32_t previousDamage, std::int32_t damage) {
    if (elapsed > 0.01F && elapsed < 0.99F) {
        damage += static_cast<std::int32_t>((1.0F - elapsed) * static_cast<float>(previousDamage));
    }
    return damage;
}

float DamageVignette::GetTargetOpacity(float elapsed, std::int32_t previousDamage, std::int32_t damage) const {
    damage = GrownDamage(elapsed, previousDamage, damage);
    const std::int32_t health = RemainHealth();
    // Avoids a division by zero. RemainHealth also gives 0 when there is no agent, so Test flashes
    // at full strength then.
    if (health == 0) {
        return 1.0F;
    }
    return OpacityForShare(static_cast<float>(damage) / static_cast<float>(health));
}

// Returns null without an image, so callers check before they attach callbacks.
Engine::TweenPtr DamageVignette::Fade(float alpha, float seconds) {
    if (!_vignetteImage) {
        return nullptr;
    }
    auto tween = Engine::Tweens::FadeTo(*_vignetteImage, alpha, seconds);
    tween->SetEase(Engine::Ease::Linear);
    return tween;
}

void DamageVignette::StartAnimations(std::int32_t damage) {
    // A hit without damage leaves a running flash alone.
    if (damage == 0) {
        return;
    }
    // Must be read before the kills below, which end the rise it measures.
    const float elapsed =
        _mainTweener && _mainTweener->IsActive() ? _mainTweener->Elapsed(true) / _mainTweener->Duration(true) : 0.0F;
    const float target = GetTargetOpacity(elapsed, _previousDamage, damage);
    // Keeps the plain damage and not the grown sum, so a third quick hit carries over only from
    // the second.
    _previousDamage = damage;
    KillIfValid(_mainTweener);
    KillIfValid(_fadeToHalf);
    KillIfValid(_fadeToZero);
    _mainTweener = nullptr;
    _fadeToHalf = nullptr;
    _mainTweener = Fade(target, RiseTime);
    if (!_mainTweener) {
        return;
    }
    Engine::Ref<DamageVignette> self = this;
    // Serves only as an identity to compare with: a late callback of an old rise must not clear
    // the pointer to a newer one.
    const Engine::Tween* made = _mainTweener.get();
    const auto forget = [self, made] {
        if (self && self->_mainTweener.get() == made) {
            self->_mainTweener = nullptr;
        }
    };
    _mainTweener->OnComplete([self, forget] {
        // Forgetting the rise first makes a hit during the later fades count as elapsed 0, with
        // nothing carried over.
        forget();
        if (self) {
            self->FadeToHalf();
        }
    });
    _mainTweener->OnKill(forget);
}

void DamageVignette::FadeToHalf() {
    _fadeToHalf = Fade(RestAlpha, RestTime);
    if (!_fadeToHalf) {
        return;
    }
    Engine::Ref<DamageVignette> self = this;
    _fadeToHalf->OnComplete([self] {
        if (self) {
            self->FadeToZero();
        }
    });
}

void DamageVignette::FadeToZero() {
    _fadeToZero = Fade(0, FadeTime);
    if (!_fadeToZero) {
        return;
    }
    Engine::Ref<DamageVignette> self = this;
    const Engine::Tween* made = _fadeToZero.get();
    _fadeToZero->OnComplete([self, made] {
        if (self && self->_fadeToZero.get() == made) {
            self->_fadeToZero = nullptr;
        }
    });
}

// --- Pause

void PauseVignette::Awake() {
    // Starts switched off; PauseChecker enables it when time stops.
    setEnabled(false);
}

void PauseVignette::OnEnable() {
    ControlsNotices::PlaySound(PauseOnSound);
    SetEnabled(_baseVignette.Get(), true);
    SetEnabled(_manaVignette.Get(), true);
}

void PauseVignette::OnDisable() {
    ControlsNotices::PlaySound(PauseOffSound);
    SetEnabled(_baseVignette.Get(), false);
    SetEnabled(_manaVignette.Get(), false);
}

void PauseVignette::Update() {
    // Scaled time would stand still during the pause and freeze the pulse. PingPong runs 0 to 1
    // and back in two seconds; with the default curve a timer of 1.5 gives 0.5 and so a scale of
    // 1.1.
    _timer += Engine::Time::unscaledDeltaTime();
    if (_manaVignette) {
        const float scale = _animationCurve.Evaluate(Engine::Mathf::PingPong(_timer, 1));
        _manaVignette->transform().setLocalScale({scale, scale, scale});
    }
}

void PauseChecker::Awake() {
    _vignette = GetComponent<PauseVignette>();
}

void PauseChecker::Update() {
    if (!_vignette) {
        return;
    }
    const bool paused = Engine::Mathf::Approximately(Engine::Time::timeScale(), 0.0F);
    // Switching only on a difference keeps the sounds to one per change of state.
    if (_vignette->enabled() != paused) {
        _vignette->setEnabled(paused);
    }
}

} // namespace VT::Hud
