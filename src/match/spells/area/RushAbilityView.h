#pragma once

// The dash on every client: the dash effects ride on the caster and its animator runs the dash while the dash
// lasts, the trail starts afresh at each end, and the impact sound plays at the caster when the dash hits.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <string>

namespace Engine {
class ParticleSystem;
class TrailRenderer;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class RushAbility;

class RushAbilityView : public Engine::MonoBehaviour {
public:
    static constexpr const char* DashFlag = "IsDash";

    // Set by the template.
    std::string ImpactSound;
    Engine::Ref<Engine::ParticleSystem> _effects;
    Engine::Ref<Engine::TrailRenderer> _trail;

    void OnImpact(HitData hit);
    void OnActivate();
    void OnDeactivate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    void SetDash(bool value) const;
    void ResetTrail() const;

    Engine::Ref<RushAbility> _rushAbility;
    Engine::Ref<Engine::Transform> _ownerTransform;
};

} // namespace VT::Gameplay::Abilities
