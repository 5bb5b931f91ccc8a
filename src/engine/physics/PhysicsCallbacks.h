#pragma once

namespace Engine {

class Collider;
struct Collision;

// Components implement these to hear of the physics step's contacts. A report goes to every component of
// the collider's object that implements the interface, and to those of its body's object when the body
// sits on another object; disabled behaviours receive them too, so they can switch themselves on. The
// reports of a step are delivered after it, in the order the two colliders joined the world; an exception
// escaping a handler is logged and the rest are still delivered.
//
// Overlaps and contacts end without an exit report when either collider is disabled, deactivated or
// destroyed; switching a collider off and on again reports its overlaps afresh. Stay reports pause while
// every body of the pair sleeps.
class ITriggerCallbacks {
public:
    virtual ~ITriggerCallbacks() = default;

    // A trigger and another collider (trigger or not) started to overlap, stay overlapping (once per step
    // after the first), or moved apart. At least one of the two must be attached to a Rigidbody.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

class ICollisionCallbacks {
public:
    virtual ~ICollisionCallbacks() = default;

    // Two solid colliders started to touch, stay touching (once per step after the first), or separated.
    // At least one of the two is attached to a dynamic (non-kinematic) body.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace Engine
