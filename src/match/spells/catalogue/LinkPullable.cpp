/*
 * Moves a pulled body in physics steps and blocks a player's own movement meanwhile. OnStartPull
 * opens a pull by recording the spell and speed, FixedUpdatePull advances it, and OnEndPull closes
 * it; the recorded spell decides who may close it. A body without a player takes the same path but
 * skips the movement lock and the modifier. GetSafeTargetPosition uses none of this state and
 * works out where a pull should end.
 */
#include "match/spells/catalogue/LinkPullable.h"

#include "core/physics/ColliderUtils.h"
#include "core/scene/TransformExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaTags.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/arena/SyncTransform.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"

namespace VT::Gameplay::Abilities {

using Engine::Vector3;

void LinkPullable::Awake() {
    _player = gameObject().GetComponent<VT::Player>();
    Engine::GameObject& bodyObject = _player ? _player->gameObject() : gameObject();
    _rigidBody = bodyObject.GetComponent<Engine::Rigidbody>();
    _syncTransform = bodyObject.GetComponent<VT::SyncTransform>();
}

void LinkPullable::OnStartPull(std::uint32_t ownerId, float speed, AbilityModel* ability) {
    // Overwriting the spell is what makes a takeover work: if spell A pulls and B starts, A's
    // later OnEndPull no longer matches and leaves B's lock, speed and modifier in place.
    _currentAbility = ability;
    _pullSpeed = speed;
    if (VT::Player* player = _player.Get()) {
        auto* movement = player->GetComponent<VT::Movement>();
        if (movement) {
            movement->CallRpcSetVelocity(Vector3::zero);
            movement->LinkSpeed = speed;
        }
        if (auto* state = player->GetComponent<VT::MovementStateModel>()) {
            state->IsBlockedByLink = true;
        }
        // Only a pull by a unit that is not friendly adds the modifier; the velocity reset and the
        // movement lock apply to friendly pulls too.
        if (!Gameplay::Model::DamageAgent::IsFriendly(ownerId, player->AsNetId()) && player->ModifiersBehaviour) {
            player->ModifiersBehaviour->AddModifierOnServer(PullModifierId, 1, ownerId, PullModifierSourceId);
        }
    }
    if (Engine::Rigidbody* body = _rigidBody.Get()) {
        body->setVelocity(Vector3::zero);
    }
}

void LinkPullable::OnEndPull(AbilityModel* ability) {
    if (_currentAbility.Get() != ability) {
        return;
    }
    _currentAbility = nullptr;
    if (Engine::Rigidbody* body = _rigidBody.Get()) {
        body->setVelocity(Vector3::zero);
    }
    _pullSpeed = 0;
    if (VT::Player* player = _player.Get()) {
        if (auto* movement = player->GetComponent<VT::Movement>()) {
            movement->CallRpcSetVelocity(Vector3::zero);
            movement->LinkSpeed = 0.0F;
        }
        if (auto* state = player->GetComponent<VT::MovementStateModel>()) {
            state->IsBlockedByLink = false;
        }
        // Whether or not the start put it on.
        if (player->ModifiersBehaviour) {
            player->ModifiersBehaviour->RemoveModifierOnServer(PullModifierId);
        }
    }
}

void LinkPullable::FixedUpdatePull(Vector3 targetPos) {
    Engine::Rigidbody* body = _rigidBody.Get();
    const Vector3 p = body ? body->position() : transform().position();
    const Vector3 d = targetPos - p;
    float step = _pullSpeed * Engine::Time::fixedDeltaTime();
    const float length = d.magnitude();
    // A body already on the target has no direction to cast along, and d / length would divide by
    // zero.
    if (length > 0) {
        for (const Engine::RaycastHit& hit : Engine::Physics::RaycastAll(p, d / length, length, WALL_MASK)) {
            Engine::GameObject* object = hit.gameObject();
            // The mask selects by layer alone, so wall-layer objects with an exempt tag are passed
            // over here and the search goes on.
            if (object && IsWall(*object)) {
                // Keeps the body's centre one player radius short of the wall: with a step of 0.2
                // and a wall 0.7 away, the step shrinks to 0.1.
                step = std::min(step, hit.distance - PLAYER_RADIUS);
                break;
            }
        }
    }
    const Vector3 next = Vector3::MoveTowards(p, targetPos, step);
    // A purely vertical pull leaves no horizontal heading, so the body then keeps its rotation.
    const Vector3 facing = VectorExtensions::Flat(d).normalized();
    const Engine::Quaternion rotation =
        facing == Vector3::zero ? transform().rotation() : Engine::Quaternion::LookRotation(facing, Vector3::up);
    if (body) {
        body->setPosition(next);
        body->setRotation(rotation);
    } else {
        transform().setPosition(next);
        transform().setRotation(rotation);
    }
    if (VT::SyncTransform* sync = _syncTransform.Get()) {
        sync->CallRpcFlush(body ? body->position() : transform().position());
    }
}

Vector3 LinkPullable::GetSafeTargetPosition(Vector3 pullablePosition, Vector3 pullSource) {
    const Vector3 dir = VectorExtensions::Flat(pullablePosition - pullSource).normalized();
    const Vector3 origin = pullSource + dir * CRASH_DISTANCE;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(origin, PLAYER_RADIUS, Vector3::down, hit, 10.0F, WALL_MASK) || !hit.collider()) {
        return origin;
    }
    const Vector3 a = ColliderUtils::GetNearestBoundaryToPoint(*hit.collider(), origin, PLAYER_RADIUS, pullSource);
    const float reach = (a - pullSource).magnitude();
    if (reach >= CRASH_DISTANCE) {
        return a;
    }
    // The boundary point lies closer to the source than 1.5, so the shortfall is added sideways.
    // With reach 0.9, k is 0.6; for dir (0, 0, 1) the two candidates lie 0.6 to either side of a
    // along x.
    const float k = CRASH_DISTANCE - reach;
    const Vector3 f = a + Vector3::Cross(dir, Vector3::up) * k;
    const Vector3 g = a + Vector3::Cross(Vector3::up, dir) * k;
    const Vector3 c = hit.transform() ? hit.transform()->position() : a;
    // Takes the candidate farther from the wall's position; on a tie, as when the hit has no
    // transform, f is taken.
    return (f - c).magnitude() < (g - c).magnitude() ? g : f;
}

bool LinkPullable::IsWall(const Engine::GameObject& object) {
    return object.layer() == WALL_LAYER && !object.CompareTag(IgnoreProjectilesTag) && !object.CompareTag(MapLimitTag);
}

} // namespace VT::Gameplay::Abilities
