/*
 * Forwards each static call to the PhysicsWorld that is current at that moment, with the arguments
 * as given. World looks the world up afresh on every call and logs an error when there is none;
 * the method then returns its empty answer: false, 0 or an empty list. No state is kept here, so a
 * call made before a world runs has no later effect.
 */
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"

#include <string>

namespace Engine {
namespace {

// Gives null when no world is current, and each caller must check for that. The method name goes
// into the log line, so overloads that share a name cannot be told apart there. The pointer is
// used within the call and not stored, as another world may be current by the next one.
PhysicsWorld* World(const char* method) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log::Error(std::string("Physics.") + method + ": no PhysicsWorld is running");
    }
    return world;
}

} // namespace

// False means either that nothing was hit or that there is no world; the log is the one place that
// tells the two apart.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("Raycast");
    return world ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : false;
}

// Without a world hit is left as the caller passed it, so it may be read after a true result only.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("Raycast");
    return world ? world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers) : false;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("RaycastAll");
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

// The list is emptied without a world too. A caller that reuses it would otherwise take the hits
// of its last query for new ones.
int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("RaycastAll");
    if (!world) {
        hits.clear();
        return 0;
    }
    return world->RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
}

// As with Raycast, hit keeps its old contents when there is no world.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("SphereCast");
    return world ? world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers) : false;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("SphereCastAll");
    return world ? world->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers)
                 : std::vector<RaycastHit>{};
}

// Clears the reused list without a world, for the same reason as the RaycastAll that fills one.
int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, std::vector<RaycastHit>& hits,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("SphereCastAll");
    if (!world) {
        hits.clear();
        return 0;
    }
    return world->SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers);
}

// Without a world the caller's results are not touched, unlike the lists above, which are cleared.
// The returned 0 says that no entry is valid, so read only as many entries as the count gives.
int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("SphereCastNonAlloc");
    return world ? world->SphereCastNonAlloc(origin, radius, direction, results, maxDistance, layerMask, triggers) : 0;
}

// Here hit comes before the orientation; in BoxCastAll, which has no hit, the orientation directly
// follows the direction. Keep the two orders apart when changing either call.
bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("BoxCast");
    return world ? world->BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask, triggers)
                 : false;
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("BoxCastAll");
    return world ? world->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers)
                 : std::vector<RaycastHit>{};
}

// Both end points go on in world space and in the caller's order; the world works out the
// capsule's centre, axis and length from them.
bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("CapsuleCast");
    return world ? world->CapsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask, triggers) : false;
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("CapsuleCastAll");
    return world ? world->CapsuleCastAll(point1, point2, radius, direction, maxDistance, layerMask, triggers)
                 : std::vector<RaycastHit>{};
}

// The list holds plain pointers to colliders that others own, and is empty without a world.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("OverlapSphere");
    return world ? world->OverlapSphere(position, radius, layerMask, triggers) : std::vector<Collider*>{};
}

// Returns the size as std::size_t, where the cast overloads that fill a list return int. The list
// is cleared here without a world, since the world's own clearing is then not reached.
std::size_t Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("OverlapSphere");
    if (!world) {
        results.clear();
        return 0;
    }
    return world->OverlapSphere(position, radius, results, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("OverlapBox");
    return world ? world->OverlapBox(center, halfExtents, orientation, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("OverlapCapsule");
    return world ? world->OverlapCapsule(point0, point1, radius, layerMask, triggers) : std::vector<Collider*>{};
}

// Without a world the answer is false, the same as for free space, so code that looks for room to
// place something sees every spot as free.
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("CheckSphere");
    return world ? world->CheckSphere(position, radius, layerMask, triggers) : false;
}

// The orientation comes before the layer mask, as in OverlapBox, so a caller who wants another
// mask must give an orientation as well.
bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("CheckBox");
    return world ? world->CheckBox(center, halfExtents, orientation, layerMask, triggers) : false;
}

bool Physics::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = World("CheckCapsule");
    return world ? world->CheckCapsule(point0, point1, radius, layerMask, triggers) : false;
}

// Without a world the request is logged and dropped, not remembered for the next world; the caller
// has to make it again once one is current.
void Physics::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore) {
    PhysicsWorld* world = World("IgnoreCollision");
    if (world) {
        world->IgnoreCollision(collider1, collider2, ignore);
    }
}

// Takes two layer numbers, not masks, and hands them on as given. As with IgnoreCollision, nothing
// is stored when no world is current.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld* world = World("IgnoreLayerCollision");
    if (world) {
        world->IgnoreLayerCollision(layer1, layer2, ignore);
    }
}

} // namespace Engine
