/*
 * Lets avatars collect items by touch and scatters the collected number again when their owner
 * dies. The touched item raises the count on the avatar's manager and is then destroyed through
 * the server; the manager listens for the death on the server only and turns the replicated count
 * back into spawned items.
 */
#include "match/arena/PickableObjective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {

VT_NETWORK_DESCRIBE(PickableObjective, Engine::NetworkBehaviour) {}

void PickableObjective::OnTriggerEnter(Engine::Collider& other) {
    if (!isServer() || _used) {
        return;
    }
    // The collider may sit on a child of the avatar, so the search goes up through its parents.
    // Touching something without a manager leaves the item available.
    auto* manager = other.gameObject().GetComponentInParent<PickableObjectivesManager>();
    if (!manager) {
        return;
    }
    // Set before the item is destroyed, so a second trigger on the same item cannot count it
    // twice.
    _used = true;
    manager->PickablesCount(manager->PickablesCount() + 1);
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Destroy(gameObject());
    }
}

VT_NETWORK_DESCRIBE(PickableObjectivesManager, Engine::NetworkBehaviour) {
    t.SyncVar("_pickablesCount", &PickableObjectivesManager::_pickablesCount);
}

void PickableObjectivesManager::Start() {
    if (!isServer()) {
        return;
    }
    // Only the server fills _agent, so on a client OnDestroy finds it null and has nothing to
    // unsubscribe.
    _agent = GetComponent<Gameplay::Model::DamageAgent>();
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnDieEvent.Subscribe({this, &PickableObjectivesManager::OnDie});
    }
}

void PickableObjectivesManager::OnDestroy() {
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnDieEvent.Unsubscribe({this, &PickableObjectivesManager::OnDie});
    }
}

void PickableObjectivesManager::OnDie() {
    Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    const Engine::Vector3 body = transform().position();
    for (std::int32_t i = 0; i < _pickablesCount.Get(); ++i) {
        // Each item lands in a 4 by 4 square centred on the body, at the body's height.
        const float x = Engine::Random::Range(-2.0F, 2.0F);
        const float z = Engine::Random::Range(-2.0F, 2.0F);
        Engine::GameObject* item =
            Engine::Object::Instantiate(ItemTemplate, body + Engine::Vector3{x, 0, z}, Engine::Quaternion::identity);
        if (item && server) {
            server->Spawn(*item);
        }
    }
    // Cleared only after the loop, which reads the count on every pass; a further death then drops
    // nothing.
    _pickablesCount = 0;
}

} // namespace VT
