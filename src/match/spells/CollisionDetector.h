/*
 * Turns physics trigger callbacks into events that other code can subscribe to. The first class
 * sends its three callbacks through Relay, which applies the layer mask; the second invokes its
 * events directly, with no filter and no event for staying contacts.
 */
#pragma once

// Relays of a trigger volume's contacts: CollisionDetector for colliders on the layers of its mask,
// OnTriggerEnterEvent for every collider entering or leaving.

#include "engine/core/MonoBehaviour.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"

namespace VT::Gameplay::Abilities::Model {

class CollisionDetector : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    // Editor-set.
    Engine::LayerMask _collisionMask;
    // Each handler receives the address of the callback's reference, so the pointer is not null.
    Engine::Event<void(Engine::Collider* other)> OnEnter;
    Engine::Event<void(Engine::Collider* other)> OnStay;
    Engine::Event<void(Engine::Collider* other)> OnExit;

    void OnTriggerEnter(Engine::Collider& other) override { Relay(OnEnter, other); }
    void OnTriggerStay(Engine::Collider& other) override { Relay(OnStay, other); }
    void OnTriggerExit(Engine::Collider& other) override { Relay(OnExit, other); }

private:
    // Does nothing when the event has no subscribers or the collider's layer is outside 0 to 31.
    void Relay(const Engine::Event<void(Engine::Collider*)>& event, Engine::Collider& other) const;
};

} // namespace VT::Gameplay::Abilities::Model

namespace VT::Gameplay::Model {

class OnTriggerEnterEvent : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    Engine::Event<void(Engine::Collider* other)> OnTriggerEnterAction;
    Engine::Event<void(Engine::Collider* other)> OnTriggerExitAction;

    void OnTriggerEnter(Engine::Collider& other) override { OnTriggerEnterAction.Invoke(&other); }
    void OnTriggerExit(Engine::Collider& other) override { OnTriggerExitAction.Invoke(&other); }
};

} // namespace VT::Gameplay::Model
