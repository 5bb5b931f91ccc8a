/*
 * Offers the world's queries as static functions, so that game code can ask about the scene
 * without being handed a world. The casts move a shape along a direction, the overlap calls list
 * the colliders a resting shape touches, and the check calls answer yes or no. Distances default
 * to infinity, trigger handling to the world's setting, and layers to a default that differs
 * between the groups.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Engine {

// Collider is named below in pointers and references only, so this declaration is enough.
class Collider;

// The queries and settings of the current PhysicsWorld, for code that does not hold one (see PhysicsWorld
// for what each does). Without a current world a call logs an error and finds nothing.
class Physics {
public:
    // Both constants are taken from PhysicsWorld, so a default mask means the same through either
    // class. Casts and checks default to DefaultRaycastLayers, overlap calls to AllLayers.
    static constexpr int DefaultRaycastLayers = PhysicsWorld::DefaultRaycastLayers;
    static constexpr int AllLayers = PhysicsWorld::AllLayers;
    // The third argument is a distance. An int or LayerMask passed there converts silently to
    // float, so a mask of 16 would become a ray 16 units long; give the distance first, then the
    // mask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The world writes hit only when it returns true. This overload is chosen by the RaycastHit in
    // third place.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Hits come nearest first, at most one for each collider.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The hits of RaycastAll into the caller's list, whose room is kept for its next query; returns how many.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A collider the sphere already overlaps at its start is passed over, and the nearest one met
    // on the way is reported instead.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Unlike SphereCast, colliders overlapped at the start are listed too, with distance 0, a zero
    // point and a normal opposite to the direction. Check for distance 0 before using the point.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Mathf::Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The hits of SphereCastAll into the caller's list, whose room is kept for its next query; returns how many.
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance = Mathf::Infinity,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills results from the front, nearest first, and drops what does not fit. The size of the
    // span is the limit, and entries past the returned count keep their old values.
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // halfExtents are measured from the centre: a box of 2 by 4 by 6 is passed as (1, 2, 3). A
    // negative one makes the cast find nothing.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                        const Quaternion& orientation = Quaternion::identity, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                              const Vector3& direction,
                                              const Quaternion& orientation = Quaternion::identity,
                                              float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // point1 and point2 are the centres of the capsule's round ends, not its tips. Points 2 apart
    // with radius 0.5 make a capsule 3 long.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders are listed in the order of their ids in the world, not by distance, so the first
    // is not the nearest.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Into the caller's list, emptied first (also without a world); gives the count. For queries made every
    // frame: they allocate nothing once the list has grown.
    static std::size_t OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity,
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The points are the centres of the round ends, as in CapsuleCast; two equal points make a
    // sphere.
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The default mask is not that of OverlapSphere, so with defaults the two can disagree about
    // the same sphere. Pass the same mask to both where they must agree.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& point0, const Vector3& point1, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Called with two arguments this passes true, so the flag has to be written out to pass false.
    static void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
};

} // namespace Engine
