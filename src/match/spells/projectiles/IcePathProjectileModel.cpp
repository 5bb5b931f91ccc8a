/*
 * Lays a growing trigger volume behind a moving wave and strikes what touches either of them.
 * Initialize detaches the path from the projectile, OnShoot places it and Update stretches it
 * while the wave moves. On the server the trigger relay feeds HandleContact, and OnAttack lets
 * each unit through once by means of a hit list. Units in astral form wait in a second list that
 * Update goes through each frame. StopWave ends the movement, but its waits keep the path working
 * for a while longer.
 */
#include "match/spells/projectiles/IcePathProjectileModel.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/CollisionDetector.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::DamageAgent;

namespace {
// Subscribing and unsubscribing both find the relay through this lookup, so the two must see the
// same trigger node. Gives null when the node is not set.
Gameplay::Model::OnTriggerEnterEvent* RelayUnder(Engine::Transform* trigger) {
    return trigger ? trigger->gameObject().GetComponentInChildren<Gameplay::Model::OnTriggerEnterEvent>() : nullptr;
}

bool InAstralForm(const DamageAgent& agent) {
    Gameplay::Model::IDamageStatus* status = agent.Status();
    return status && status->IsAstral();
}
} // namespace

VT_NETWORK_DESCRIBE(IcePathProjectileModel, ProjectileModel) {}

void IcePathProjectileModel::Initialize() {
    if (isServer()) {
        if (auto* relay = RelayUnder(_icePathTrigger.Get())) {
            relay->OnTriggerEnterAction.Subscribe({this, &IcePathProjectileModel::OnPathTriggered});
            relay->OnTriggerExitAction.Subscribe({this, &IcePathProjectileModel::OnPathTriggerExit});
            _relaySubscribed = true;
        }
    }
    _stayInPathAgents.clear();
    if (Engine::Transform* path = _icePathParent.Get()) {
        // Without a parent the path no longer moves with the wave. In return it is not destroyed
        // along with the projectile, so OnDestroy has to do that.
        path->SetParent(nullptr);
    }
}

void IcePathProjectileModel::OnDestroy() {
    if (_relaySubscribed) {
        if (auto* relay = RelayUnder(_icePathTrigger.Get())) {
            relay->OnTriggerEnterAction.Unsubscribe({this, &IcePathProjectileModel::OnPathTriggered});
            relay->OnTriggerExitAction.Unsubscribe({this, &IcePathProjectileModel::OnPathTriggerExit});
        }
    }
    // The detached path is this projectile's: it goes with it.
    if (Engine::Transform* path = _icePathParent.Get(); path && path->parent() == nullptr) {
        Engine::Object::Destroy(&path->gameObject());
    }
    ProjectileModel::OnDestroy();
}

// Puts the path back to its starting length of 1 and empties the hit list, without which units
// struck by the last cast would be immune to this one. The effect starts at zero width, while the
// trigger starts at full unit size.
void IcePathProjectileModel::Reset() {
    if (Engine::Transform* trigger = _icePathTrigger.Get()) {
        trigger->setLocalScale({1, 1, 1});
    }
    if (Engine::Transform* particles = _particleTransform.Get()) {
        particles->setLocalScale({0, 1, 1});
    }
    _hitList.clear();
    _pathSize = 1.0F;
    if (Engine::GameObject* wave = _projectile.Get()) {
        wave->SetActive(true);
    }
}

void IcePathProjectileModel::OnShoot(Vector3 position, Vector3 direction) {
    if (Engine::Transform* path = _icePathParent.Get()) {
        path->setPosition(transform().position());
        // A zero direction has no heading to look along, so the path then keeps its former
        // rotation.
        if (direction.sqrMagnitude() > 0) {
            path->setRotation(Engine::Quaternion::LookRotation(direction));
        }
    }
    ProjectileModel::OnShoot(position, direction);
    _isMoving = true;
}

// The path starts at 1 and grows by the wave's speed: at speed 10 and a range of 20 it is full
// after about 1.9 s. The length is tested before it is increased, so the last step can overshoot
// by one frame's growth. Without a card the range is 0 and nothing grows.
void IcePathProjectileModel::Update() {
    const auto card = Data();
    const float maxDistance = card ? card->MaxDistance() : 0.0F;
    if (_isMoving && PhysicsData() && _pathSize < maxDistance) {
        _pathSize += Engine::Time::deltaTime() * PhysicsData()->Acceleration();
        if (Engine::Transform* trigger = _icePathTrigger.Get()) {
            trigger->setLocalScale({1, 1, _pathSize});
        }
        if (Engine::Transform* particles = _particleTransform.Get()) {
            // The effect is scaled by the share of the range covered, 0.5 at length 10 of 20. The
            // division cannot meet a zero, as the range here is greater than a path length of at
            // least 1.
            particles->setLocalScale({_pathSize / maxDistance, 1, 1});
        }
    }
    // Outside the growth check, because units can still be waiting on the path after the wave has
    // stopped.
    if (isServer()) {
        WalkStayingAgents();
    }
}

void IcePathProjectileModel::WalkStayingAgents() {
    // Collected first and handled in a second loop, since erasing from the waiting list while
    // walking it would invalidate the loop's iterators.
    std::vector<Engine::Ref<DamageAgent>> left;
    for (const auto& entry : _stayInPathAgents) {
        DamageAgent* agent = entry.Get();
        if (agent && InAstralForm(*agent)) {
            break;
        }
        left.push_back(entry);
    }
    for (const auto& entry : left) {
        std::erase(_stayInPathAgents, entry);
        if (DamageAgent* agent = entry.Get()) {
            if (auto* collider = agent->GetComponent<Engine::Collider>()) {
                // Treated as a fresh touch of the path; a unit already in the hit list is turned
                // away in OnAttack.
                HandleContact(*collider);
            }
        }
    }
}

void IcePathProjectileModel::OnPathTriggered(Engine::Collider* other) {
    if (!enabled() || !other) {
        return;
    }
    HandleContact(*other);
    DamageAgent* agent = other->gameObject().GetComponentInParent<DamageAgent>();
    // Only enemy avatars in astral form are kept for a later try. The search keeps an avatar with
    // several colliders from being listed twice.
    if (agent && !DamageAgent::IsFriendly(OwnerId(), agent->OwnerId()) && agent->IsPlayer() && InAstralForm(*agent) &&
        std::find(_stayInPathAgents.begin(), _stayInPathAgents.end(), agent) == _stayInPathAgents.end()) {
        _stayInPathAgents.emplace_back(agent);
    }
}

void IcePathProjectileModel::OnPathTriggerExit(Engine::Collider* other) {
    if (!enabled() || !other) {
        return;
    }
    if (DamageAgent* agent = other->gameObject().GetComponentInParent<DamageAgent>()) {
        // A unit that leaves the path before its astral form ends is forgotten, so it is not
        // struck from afar.
        std::erase(_stayInPathAgents, Engine::Ref<DamageAgent>(agent));
    }
}

// Wave and path share this list, so a unit hit by the wave is not hit again by the path behind it.
// Push and destroy are passed on as false whatever the caller asked, which lets the wave run on
// through its targets.
void IcePathProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool, bool) {
    if (std::find(_hitList.begin(), _hitList.end(), &attacked) != _hitList.end()) {
        return;
    }
    _hitList.emplace_back(&attacked);
    ProjectileModel::OnAttack(attacked, damage, false, false);
}

// Ignored once the wave stands still, so the range limit does not act again while the path
// lingers.
void IcePathProjectileModel::OnReachedMaxDistance() {
    if (_isMoving) {
        ProjectileModel::OnReachedMaxDistance();
    }
}

std::optional<Engine::Task<>> IcePathProjectileModel::BeforeDestroy() {
    return StopWave();
}

Engine::Task<> IcePathProjectileModel::StopWave() {
    if (!_isMoving) {
        co_await Engine::WaitForNextFrame();
    }
    if (Engine::Rigidbody* body = Body()) {
        body->setVelocity(Vector3::zero);
    }
    // Stops the growth in Update and makes OnReachedMaxDistance do nothing from here on.
    _isMoving = false;
    if (Engine::GameObject* wave = _projectile.Get()) {
        // Hides the wave alone. The path's trigger stays active through the waits below, 4 + 1 = 5
        // seconds, and goes on reporting newcomers.
        wave->SetActive(false);
    }
    OnWaveDestroyed.Invoke();
    co_await Engine::WaitForSeconds(PathStay);
    OnPlayDestroySound.Invoke();
    co_await Engine::WaitForSeconds(PathFade);
}

} // namespace VT::Gameplay::Abilities
