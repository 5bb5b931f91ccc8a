#pragma once

// Blasts and spell effects on loose scene props: pushing props tagged "Prop" and shaking bushes.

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
};

class BushesTrigger {
public:
    // Every bush reaction within the radius (trigger volumes included, every layer) plays.
    static void TriggerFrom(const Engine::Vector3& position, float radius);
};

} // namespace VT::Gameplay::Abilities
