#pragma once

// Blasts on loose scene props: every collider tagged "Prop" with a body is pushed along the ground, with a
// force of the blast's force over 310. Arena creatures and spells share it.

#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
}

namespace VT::DataContainers {
class WeaponCardServerData;
}

namespace VT::Gameplay::Abilities {

class PropsPusher {
public:
    static constexpr const char* PropTag = "Prop";
    // A blast's force over this is the force a prop's body gets.
    static constexpr float ForceDivider = 310.0F;

    // Every prop within the radius, pushed along the ground away from the position.
    static void PushPropsFrom(const Engine::Vector3& position, float radius, float force);
    // The card's blast: its radius, and its physics module's explosion force (none without one).
    static void PushPropsFrom(const Engine::Vector3& position, const DataContainers::WeaponCardServerData& card);
    static void PushIfProp(Engine::Collider& collider, const Engine::Vector3& from, float force);
    static void PushIfProp(Engine::Collider& collider, const Engine::Vector3& force);
    // Adds direction × force / 310 to the collider's body as a force; nothing without a body.
    static void PushCollider(Engine::Collider& collider, const Engine::Vector3& direction, float force);
    // Makes this world's room for the pushes, for a unit that will push, as it wakes rather than at its first push.
    static void KeepRoom();
};

} // namespace VT::Gameplay::Abilities
