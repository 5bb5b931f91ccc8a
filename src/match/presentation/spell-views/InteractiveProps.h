#pragma once

// Props that react when spells touch them: a prop attacker's collider entering a prop's trigger, a spell's
// area trigger calling the prop, and the two lingering spells (the gravity well, the sun ray) that keep
// touching the props in their radius while they last, on the peers that show the match.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/PresentationStandIns.h"

#include <cstdint>
#include <vector>

namespace VT::Gameplay::Model {
class GravityProjectileModel;
class SunRayProjectile;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::View {

// Marks a collider whose entry into a prop's trigger attacks the prop.
class InteractProps : public Engine::MonoBehaviour {};

class PropsAttacked : public APropsAttacked, public Engine::ITriggerCallbacks {
public:
    struct CountEvent {
        std::int32_t ID = 0;
        Engine::Event<void()> Event;
    };

    Engine::Event<void()> OnAttacked;
    std::vector<CountEvent> _countEvents;

    std::int32_t AttackedCounter() const { return _attackedCounter; }
    // The reaction alone: the entry count and its events are left as they are.
    void TriggerAttack() override { OnAttacked.Invoke(); }
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::int32_t _attackedCounter = 0;
};

// The props with a reaction within the radius of the point, in the order the physics engine finds them.
std::vector<Engine::Ref<PropsAttacked>> CollectTargets(const Engine::Vector3& position, float radius);

class GravityInteractProps : public InteractProps {
public:
    float _seekInterval = 1;
    std::vector<Engine::Ref<PropsAttacked>> _targets;

    void SeekBushes();
    void StopSeek();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    Engine::Task<> Seek();

    Engine::Ref<Model::GravityProjectileModel> _model;
    bool _subscribed = false;
};

class SunRayInteractProps : public InteractProps {
public:
    float _seekInterval = 1;
    std::vector<Engine::Ref<PropsAttacked>> _targets;

    void SeekBushes(Abilities::CastData data);
    void StopSeek(Abilities::DestroyData data);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Seek();

    Engine::Ref<Model::SunRayProjectile> _model;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::View
