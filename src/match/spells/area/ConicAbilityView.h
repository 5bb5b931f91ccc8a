#pragma once

// The cone on every client: the cast sound and effect where the cast starts, a sound at every unit struck,
// and, where the peer is not the server, a box trigger swept through the wedge that pushes the props it meets.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <memory>
#include <string>

namespace Engine {
class BoxCollider;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class ConicDataModule;
class PhysicsDataModule;
class WeaponCardServerData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class ConicAbilityModel;

class ConicAbilityView : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    // The sweep's box: this high and deep, as wide as the wedge where it is.
    static constexpr float SweepHeight = 5.0F;
    static constexpr float SweepDepth = 1.0F;

    // Set by the template.
    std::string _castSound;
    std::string _impactSound;
    Engine::Ref<Engine::ParticleSystem> _castParticle;
    bool _pushProps = false;

    // The props sweep is running.
    bool IsSweeping() const { return _pushPropsRoutine.IsRunning(); }

    void OnCast(CastData data);
    void OnImpact(HitData hit);
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    Engine::Task<> AttackProps();
    Engine::Task<> ColliderChange(float fromSize, float toSize, float fromDistance, float toDistance, float speed);
    void SetCollider(float size, float distance);

    std::shared_ptr<const DataContainers::WeaponCardServerData> _data;
    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<Engine::Transform> _sourceTransform;
    Engine::TaskHandle _pushPropsRoutine;
    Engine::Ref<ConicAbilityModel> _conicAbilityModel;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    const DataContainers::ConicDataModule* _conicData = nullptr;
    bool _subscribed = false;
    bool _stallReported = false;
};

} // namespace VT::Gameplay::Abilities
