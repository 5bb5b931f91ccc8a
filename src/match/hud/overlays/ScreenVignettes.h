#pragma once

// The damage flash and the pause overlay of the local player's HUD.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>

namespace Engine {
class Graphic;
class Image;
} // namespace Engine

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Hud {

// A red flash whose strength follows each hit's share of the health left: a rise of 0.1 s to the table's
// alpha, a drop to 0.1 over 0.2 s, then a fade-out over 1 s. A hit during a rise adds what the rise had not
// shown yet of the previous hit.
class DamageVignette : public Engine::MonoBehaviour {
public:
    static constexpr float RiseTime = 0.1F;
    static constexpr float RestAlpha = 0.1F;
    static constexpr float RestTime = 0.2F;
    static constexpr float FadeTime = 1.0F;

    Engine::Ref<Engine::Graphic> _vignetteImage;
    std::int32_t _fictitiousDamageAmount = 100;

    void OnAttacked(const Gameplay::Model::AttackData& data);
    void StartAnimations(std::int32_t damage);
    void Test() { StartAnimations(_fictitiousDamageAmount); }
    // The alpha a hit rises to, e being how far the running rise has come (0 when none runs).
    float GetTargetOpacity(float elapsed, std::int32_t previousDamage, std::int32_t damage) const;
    // The table's alpha for a hit's share of the health left.
    static float OpacityForShare(float share);
    // The hit's damage with what a running rise (elapsed 0..1) had not shown yet of the previous hit.
    static std::int32_t GrownDamage(float elapsed, std::int32_t previousDamage, std::int32_t damage);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitPlayer();
    void FadeToHalf();
    void FadeToZero();
    Engine::TweenPtr Fade(float alpha, float seconds);
    std::int32_t RemainHealth() const;

    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
    std::int32_t _previousDamage = 0;
    Engine::TweenPtr _mainTweener;
    Engine::TweenPtr _fadeToHalf;
    Engine::TweenPtr _fadeToZero;
};

// The pulsing overlay while the game clock stands still; it pulses on real time.
class PauseVignette : public Engine::MonoBehaviour {
public:
    static constexpr const char* PauseOnSound = "OnTutorialPauseOn";
    static constexpr const char* PauseOffSound = "OnTutorialPauseOff";

    Engine::Ref<Engine::Graphic> _baseVignette;
    Engine::Ref<Engine::Graphic> _manaVignette;
    Engine::AnimationCurve _animationCurve = Engine::AnimationCurve::Linear(0, 1, 1, 1.2F);
    float _timer = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// Switches the pause overlay of its object on exactly while the game time scale is about 0.
class PauseChecker : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<PauseVignette> _vignette;
};

// A marker of the pause overlay's object, for the scene's own use; it has no behaviour.
class Pauser : public Engine::MonoBehaviour {};

} // namespace VT::Hud
