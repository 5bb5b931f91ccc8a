#pragma once

// What the link's tether and the grapple's hook share: their object (a kinematic body, a trigger box and the
// caster's authority), the arena's low walls they pass over, their moves and the caster's collider they
// ignore.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities::TetherParts {

// The parts of a tether's template, before its model.
void BuildObject(Engine::GameObject& root);
std::vector<Engine::Collider*> LowWalls();
void Move(Engine::Transform& transform, Engine::Rigidbody* body, Engine::Vector3 position);
// The trigger collides again with the collider it ignored and ignores the owner's collider instead, which it
// remembers.
void IgnoreOwner(Engine::Collider* trigger, Engine::Ref<Engine::Collider>& ignored, VT::Player* owner);

} // namespace VT::Gameplay::Abilities::TetherParts
