/*
 * Sets up and handles the physical side of a tether: a kinematic body with a trigger box, the
 * walls it has to know about, its moves and the one collider it ignores. Nothing is stored here,
 * so the caller keeps the ignored collider between calls to IgnoreOwner.
 */
#include "match/spells/catalogue/TetherParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"

namespace VT::Gameplay::Abilities::TetherParts {

namespace {
// An avatar's width, an arm's length.
constexpr Engine::Vector3 TetherBox{0.6F, 1.0F, 1.0F};
} // namespace

void BuildObject(Engine::GameObject& root) {
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->setUseGravity(false);
    body->setIsKinematic(true);
    auto* box = root.AddComponent<Engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(TetherBox);
    // Idle in its pool the tether touches nothing: its launch turns the box on and its end off again.
    box->setEnabled(false);
    root.AddComponent<AuthorityOverUserId>();
}

// Empty while there is no level; the pointers stay owned by the arena.
std::vector<Engine::Collider*> LowWalls() {
    std::vector<Engine::Collider*> walls;
    if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
        for (const auto& wall : level->LowWalls()) {
            walls.push_back(wall.Get());
        }
    }
    return walls;
}

// Sets the body along with the transform so that the two agree at once; without a body the
// transform moves alone.
void Move(Engine::Transform& transform, Engine::Rigidbody* body, Engine::Vector3 position) {
    transform.setPosition(position);
    if (body) {
        body->setPosition(position);
    }
}

void IgnoreOwner(Engine::Collider* trigger, Engine::Ref<Engine::Collider>& ignored, VT::Player* owner) {
    // The old pair is restored before the new one is made, or a tether passed to another caster
    // would go on missing the first. A null owner does this half alone and leaves ignored empty.
    if (Engine::Collider* previous = ignored.Get(); previous && trigger) {
        Engine::Physics::IgnoreCollision(*trigger, *previous, false);
    }
    ignored = owner ? owner->GetComponent<Engine::Collider>() : nullptr;
    if (Engine::Collider* own = ignored.Get(); own && trigger) {
        Engine::Physics::IgnoreCollision(*trigger, *own, true);
    }
}

} // namespace VT::Gameplay::Abilities::TetherParts
