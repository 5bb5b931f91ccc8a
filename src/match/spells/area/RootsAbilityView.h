#pragma once

// The roots on every client: the ring on the ground and the roots model, coloured for whose roots they are,
// fade in over the activation delay where the roots appear, stay for the duration and fade out; each hit
// plays the spell's impact sound where it lands.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Material;
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class RootsAbility;

class RootsAbilityView : public Engine::MonoBehaviour {
public:
    static constexpr const char* DisPower = "_DisPower";
    // Overlapping roots of up to this many spells sit at different heights.
    static constexpr int AntiZFightLevels = 6;

    // Set by the template.
    Engine::Ref<Engine::SpriteRenderer> _ring;
    Engine::Ref<Engine::Transform> _roots;
    Engine::Ref<Engine::ParticleSystem> _particles;
    Engine::Color _ringColorEnemy = Engine::Color::red;
    Engine::Color _ringColorTeam = Engine::Color::green;
    Engine::Color _ringColorDeathmatch = Engine::Color::yellow;
    Engine::Color _blueColor = Engine::Color::blue;
    Engine::AnimationCurve _ringAppearCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve _ringDisappearCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve _rootsAppearCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve _rootsDisappearCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _hideShaderValue = 0.7F;
    float _showShaderValue = 0.4F;
    float _deactivationDelay = 1.0F;

    Engine::Color GetColor(std::uint32_t ownerId) const;
    // The roots' "_DisPower" now (that of the first material; the hidden value without one).
    float RootsShown() const;

    void OnShow(Engine::Vector3 targetPosition);
    void OnAttack(Engine::Vector3 position);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> Show(Engine::Vector3 targetPosition);
    Engine::Task<> Fade(float duration, float alphaFrom, float alphaTo, const Engine::AnimationCurve& ringCurve,
                        float rootsFrom, float rootsTo, const Engine::AnimationCurve& rootsCurve);
    void SetRingAlpha(float alpha);
    void SetRoots(float value);

    Engine::Ref<RootsAbility> _rootsAbility;
    std::vector<std::shared_ptr<Engine::Material>> _materials;
    float _activationDelay = 0;
    float _duration = 0;
    Engine::TaskHandle _show;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
