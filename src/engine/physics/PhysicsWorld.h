#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/PlayerLoop.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Collider;

namespace Detail {
class PhysicsWorldImpl;
}

// The collision world of a World, over a real physics library. Make one beside the World (after it, so
// that it ends first) with the world's loop; it becomes that world's current one (Physics and colliders of
// the world use it; other worlds have their own), colliders and bodies enabled from then on join it, and
// it steps in every fixed step of the frame loop, after the behaviours' FixedUpdate and before the tasks
// waiting for the fixed step resume. A step syncs the world from the Transforms, applies the bodies'
// requests, advances by the fixed delta, writes the dynamic bodies back to their Transforms and then
// delivers the step's trigger and contact reports. The same inputs and steps give the same results.
//
// Queries see the Transforms as they are when asked. Masks are layer masks (bit n: layer n). All-hits
// results are ordered by distance, then by the collider's instance id; overlaps by instance id. Casts
// reach at most MaxQueryDistance. Rays and single-hit casts ignore colliders that contain their start;
// all-hits sphere, box and capsule casts report those with distance 0, the zero point and the normal
// opposite to the cast. Inputs that are not finite, negative radii and sizes find nothing.
class PhysicsWorld {
public:
    static constexpr int StepOrder = 100;
    static constexpr int DefaultRaycastLayers = ~(1 << 2); // everything but "Ignore Raycast"
    static constexpr int AllLayers = ~0;
    static constexpr float MaxQueryDistance = 100000.0F;

    explicit PhysicsWorld(PlayerLoop& loop);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world's: the one made last for it and not yet ended; null when there is none.
    static PhysicsWorld* Current();

    Vector3 gravity() const;
    void setGravity(const Vector3& value);
    // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool value);

    // The layer collision matrix: whether colliders on two layers touch (by default all do). Layers
    // outside 0..31 are refused (logged).
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Two colliders that never touch or overlap, whatever their layers; kept until undone or either is
    // destroyed.
    void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
    bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2) const;

    // Whether the world steps by itself in every fixed step (default true). While off, only Simulate
    // advances it.
    bool autoSimulation() const;
    void setAutoSimulation(bool value);

    // One step of the given length, as the fixed-step system runs it (tests and benchmarks call it too).
    void Simulate(float step);

    // Changes whenever a query seeing only the mask's layers might answer otherwise: a caller that asks the same
    // again while it holds may keep the answer. Colliders on a body's layers give a new stamp at every ask.
    std::uint64_t QueryStamp(int layerMask);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                 int layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                 int layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The hits of RaycastAll into the caller's list, whose room is kept for its next query; returns how many.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The hits of SphereCastAll into the caller's list, whose room is kept for its next query; returns how many.
    int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, std::vector<RaycastHit>& hits,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hits of SphereCastAll, as many as fit; returns how many were written.
    int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, std::span<RaycastHit> results,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A box of the half extents (a zero extent makes it flat) turned by the orientation, swept along the
    // direction.
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                 const Quaternion& orientation = Quaternion::identity, float maxDistance = Mathf::Infinity,
                 int layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                       const Quaternion& orientation = Quaternion::identity,
                                       float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A capsule between the centres of its two end spheres.
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                           const Vector3& direction, float maxDistance = Mathf::Infinity,
                                           int layerMask = DefaultRaycastLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the shape.
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into the caller's list, emptied first: a query made every frame allocates nothing once the list
    // has grown. Gives the count.
    std::size_t OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                              int layerMask = AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation = Quaternion::identity, int layerMask = AllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                          int layerMask = AllLayers,
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                  const Quaternion& orientation = Quaternion::identity, int layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    Detail::PhysicsWorldImpl& Impl() { return *_impl; }

private:
    std::unique_ptr<Detail::PhysicsWorldImpl> _impl;
    PlayerLoop& _loop;
    PlayerLoop::SystemId _system = 0;
    PhysicsWorld* _previous = nullptr;
};

} // namespace Engine
