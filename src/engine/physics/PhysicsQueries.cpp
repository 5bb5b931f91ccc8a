/*
 * Answers the world's ray, sweep and overlap queries with Bullet. A public call packs its
 * arguments into a query shape; CastShape or Overlap checks it, calls Sync, gathers candidates by
 * bounding box from the broadphase trees, then tests them one by one. Cast hits come back sorted
 * by distance, overlaps by collider id. The found, candidate and walk lists are members reused by
 * each query, so a result must be copied out before the next query and two queries must not run at
 * once on one world.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/math/Bounds.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
namespace Detail {

// ----- Queries -----

std::vector<PhysicsWorldImpl::Candidate>& PhysicsWorldImpl::Candidates(const btVector3& min, const btVector3& max,
                                                                       int mask, QueryTriggerInteraction triggers) {
    // Returns the member _candidates, which the next call overwrites and which a caller may sort
    // in place. An entry means only that boxes met, so the exact test is still to be done. A body
    // is found by its box as a whole, and all its wanted solids are then offered, even those far
    // from the query.
    _aabbFound.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    // The broadphase's box test: its moving tree, then its resting one.
    for (const btDbvt& tree : _broadphase.m_sets) {
        CollectInBox(tree, box);
    }
    const bool seeTriggers = SeesTriggers(triggers);
    const auto wanted = [&](const ColliderRecord& record) {
        // The shift is done unsigned so that layer 31, the sign bit of an int mask, is tested like
        // any other. Mask 17 lets layers 0 and 4 through.
        return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(record.layer)) & 1U) != 0 &&
               (seeTriggers || !record.trigger);
    };
    std::vector<Candidate>& result = _candidates;
    result.clear();
    for (btCollisionObject* object : _aabbFound) {
        // The user index tells what the user pointer holds: a BodyRecord with its list of solids,
        // or a single ColliderRecord. Casting without this check would read one type as the other.
        if (object->getUserIndex() == BodyObject) {
            auto* body = static_cast<BodyRecord*>(object->getUserPointer());
            // Solid i and child i of the compound are the same collider, so the two lists must
            // stay in the same order. A child's transform is relative to the body, hence the
            // product below.
            for (std::size_t i = 0; i < body->solids.size(); ++i) {
                ColliderRecord* solid = body->solids[i];
                if (wanted(*solid)) {
                    result.push_back(
                        {solid, object,
                         object->getWorldTransform() * body->compound.getChildTransform(static_cast<int>(i))});
                }
            }
        } else {
            auto* record = static_cast<ColliderRecord*>(object->getUserPointer());
            if (wanted(*record)) {
                result.push_back({record, object, object->getWorldTransform()});
            }
        }
    }
    return result;
}

void PhysicsWorldImpl::CollectInBox(const btDbvt& tree, const btDbvtVolume& box) {
    // The library's walk of a tree (btDbvt::collideTV), in its order: the second child's leaves before the
    // first's. A child is tested before it is stacked, and a leaf taken without the library's two virtual calls.
    if (!tree.m_root || !Intersect(tree.m_root->volume, box)) {
        return;
    }
    // The stack holds only nodes whose volume is known to meet the box, so a popped node needs no
    // second test.
    std::vector<const btDbvtNode*>& stack = _walk;
    stack.clear();
    stack.push_back(tree.m_root);
    do {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        while (node->isinternal()) {
            const btDbvtNode* first = node->childs[0];
            const btDbvtNode* second = node->childs[1];
            const bool takeFirst = Intersect(first->volume, box);
            // With neither child in the box this branch ends; with one, the walk goes down into
            // it. With both, the first is stacked for later and the second followed now, which
            // keeps the order of results.
            if (!Intersect(second->volume, box)) {
                if (!takeFirst) {
                    node = nullptr;
                    break;
                }
                node = first;
                continue;
            }
            if (takeFirst) {
                stack.push_back(first);
            }
            node = second;
        }
        // Null means the branch ended above; otherwise the node is a leaf, whose data is the proxy
        // of one collision object.
        if (node) {
            _aabbFound.push_back(
                static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject));
        }
    } while (!stack.empty());
}

// Gives a number that a caller can compare with an earlier one for the same mask: an equal stamp
// says that no change has been recorded for those layers. Sync comes first so that pending changes
// are counted.
std::uint64_t PhysicsWorldImpl::QueryStamp(int mask) {
    Sync();
    // The set of layers used by bodies' solids is built once and kept until the flag is cleared,
    // so code that changes a body's solids or their layers must clear it.
    if (!_solidLayersKnown) {
        _solidLayers = 0;
        for (const auto& body : _bodies) {
            for (const ColliderRecord* solid : body->solids) {
                _solidLayers |= 1U << (static_cast<unsigned>(solid->layer) & 31U);
            }
        }
        _solidLayersKnown = true;
    }
    auto layers = static_cast<std::uint32_t>(mask);
    // A mask that includes a layer of a body's solid gets a new number on every call, so results
    // for such layers never look unchanged.
    if ((layers & _solidLayers) != 0) {
        return ++_queryChanges;
    }
    std::uint64_t newest = 0;
    // layers & (layers - 1) clears the lowest set bit, so only the set layers are visited: 18
    // gives layer 1, then 16 gives layer 4, then 0 ends the loop. An empty mask returns 0.
    for (; layers != 0; layers &= layers - 1) {
        newest = std::max(newest, _layerChanges[static_cast<std::size_t>(std::countr_zero(layers))]);
    }
    return newest;
}

// Whether the query object touches this one candidate. It uses the shared _scratch object, so
// calls must not be nested.
bool PhysicsWorldImpl::Overlaps(btCollisionObject& query, const Candidate& candidate) {
    struct Deepest final : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet can also report points of shapes that are near but still apart, with a
            // positive distance. Those do not count; exact touching, at 0, does.
            if (point.getDistance() <= 0.0F) {
                touching = true;
            }
            return 0;
        }
    } result;
    btCollisionObject* other = candidate.object;
    // A body's collision object carries all its solids in one compound, so testing it could report
    // a touch by a neighbouring solid. The scratch object is given just this collider's shape and
    // world transform.
    if (candidate.record->solid) {
        _scratch.setCollisionShape(candidate.record->shape.get());
        _scratch.setWorldTransform(candidate.transform);
        other = &_scratch;
    }
    _world.contactPairTest(&query, other, result);
    return result.touching;
}

namespace {

// The query's convex shape, built in place: the casts and overlaps made every frame allocate none.
class CastShapeStore {
public:
    // The pointer leads into this store, so the store must outlive every use of the shape, and
    // making the same kind again replaces it. Sizes are raised to MinExtent, so a zero radius or
    // flat box still gives a shape. A ray has none and gets null.
    btConvexShape* Make(const PhysicsWorldImpl::QueryShape& shape) {
        switch (shape.kind) {
        case PhysicsWorldImpl::Cast::Sphere:
            return &_sphere.emplace(std::max(shape.radius, MinExtent));
        case PhysicsWorldImpl::Cast::Box: {
            const Vector3 he = Vector3::Max(shape.halfExtents, Vector3::one * MinExtent);
            btBoxShape& box = _box.emplace(Bt(he));
            // The margin is at most half the smallest half extent: a box whose thinnest half
            // extent is 0.1 gets no more than 0.05. A margin larger than the box is thin would
            // distort it.
            box.setMargin(std::min(BoxMargin, 0.5F * std::min({he.x, he.y, he.z})));
            return &box;
        }
        case PhysicsWorldImpl::Cast::Capsule:
            // Bullet's capsule lies along y and takes the distance between the centres of its
            // round ends, not its full length. A halfSegment of 2 with radius 0.5 gives height 4
            // and a capsule 5 long.
            return &_capsule.emplace(std::max(shape.radius, MinExtent), 2.0F * shape.halfSegment);
        case PhysicsWorldImpl::Cast::Ray:
            break;
        }
        return nullptr;
    }

private:
    std::optional<btSphereShape> _sphere;
    std::optional<btBoxShape> _box;
    std::optional<btCapsuleShape> _capsule;
};

// Boxes that only share a face meet as well, so touching shapes still reach the exact test.
bool BoxesMeet(const Vector3& minA, const Vector3& maxA, const Vector3& minB, const Vector3& maxB) {
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y && minA.z <= maxB.z &&
           minB.z <= maxA.z;
}

// Whether the segment from `start` along `delta` passes through the box.
bool SegmentMeetsBox(const Vector3& start, const Vector3& delta, const Vector3& lo, const Vector3& hi) {
    // enter and leave bound the part of the segment, from 0 at its start to 1 at its end, that
    // lies within the axes seen so far. Say x runs from 0 by 10 past a box from 4 to 6, giving 0.4
    // to 0.6. If y runs from 0 by 5 past 4 to 5, it gives 0.8 to 1; enter 0.8 then exceeds leave
    // 0.6, and the segment misses.
    float enter = 0.0F;
    float leave = 1.0F;
    const float s[3] = {start.x, start.y, start.z};
    const float d[3] = {delta.x, delta.y, delta.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // The segment does not move along this axis, so dividing would give infinity or NaN. It
        // must lie between the two faces from the start, which also makes a zero-length segment a
        // test of its start point.
        if (std::fabs(d[i]) < 1e-12F) {
            if (s[i] < l[i] || s[i] > h[i]) {
                return false;
            }
            continue;
        }
        float t1 = (l[i] - s[i]) / d[i];
        float t2 = (h[i] - s[i]) / d[i];
        // Moving in the negative direction meets the high face first, so the two are put in order.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

// The world box around the query shape at its start.
void ShapeBox(const PhysicsWorldImpl::QueryShape& shape, Vector3& min, Vector3& max) {
    Vector3 extents;
    switch (shape.kind) {
    case PhysicsWorldImpl::Cast::Ray:
        break;
    case PhysicsWorldImpl::Cast::Sphere:
        extents = Vector3::one * shape.radius;
        break;
    case PhysicsWorldImpl::Cast::Box: {
        const Quaternion& r = shape.rotation;
        auto abs = [](const Vector3& v) { return Vector3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
        // Each turned axis adds its absolute share to the world box. Half extents (2, 1, 1) turned
        // 90 degrees about z become (1, 2, 1). The rotation must be of unit length or the box
        // would be scaled.
        extents = abs(r * Vector3::right) * shape.halfExtents.x + abs(r * Vector3::up) * shape.halfExtents.y +
                  abs(r * Vector3::forward) * shape.halfExtents.z;
        break;
    }
    case PhysicsWorldImpl::Cast::Capsule: {
        const Vector3 axis = shape.rotation * Vector3::up;
        // The centre segment's reach along each axis plus the radius: upright, with halfSegment 2
        // and radius 0.5, this gives (0.5, 2.5, 0.5).
        extents = Vector3{std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)} * shape.halfSegment +
                  Vector3::one * shape.radius;
        break;
    }
    }
    min = shape.center - extents;
    max = shape.center + extents;
}

} // namespace

// Moves the shape along the direction and returns at most one hit per collider, nearest first, or
// only the nearest when single is set. The list is the member _found, so copy from it before the
// next cast. Bad input and a zero direction give an empty list. Rays skip colliders that are
// convex meshes they start in; sweeps handle a starting overlap according to single.
const std::vector<PhysicsWorldImpl::Found>& PhysicsWorldImpl::CastShape(const QueryShape& shape,
                                                                        const Vector3& direction, float maxDistance,
                                                                        int mask, QueryTriggerInteraction triggers,
                                                                        bool single) {
    std::vector<Found>& found = _found;
    found.clear();
    // An infinite maxDistance is allowed and cut to the limit below, but NaN must be stopped here
    // because it would pass through the clamp. Negative sizes are refused, zero sizes are not.
    if (!IsFinite(shape.center) || !IsFinite(direction) || !IsFinite(shape.rotation) || std::isnan(maxDistance) ||
        !std::isfinite(shape.radius) || !IsFinite(shape.halfExtents) || shape.radius < 0.0F ||
        shape.halfExtents.x < 0.0F || shape.halfExtents.y < 0.0F || shape.halfExtents.z < 0.0F) {
        return found;
    }
    const Vector3 dir = direction.normalized();
    if (dir.Equals(Vector3::zero)) {
        return found;
    }
    // A negative distance becomes 0, which leaves a sweep with nothing but its starting overlaps.
    const float length = std::clamp(maxDistance, 0.0F, PhysicsWorld::MaxQueryDistance);
    Sync();
    Vector3 min;
    Vector3 max;
    ShapeBox(shape, min, max);
    // Despite its name this is the movement, not the end position, which is shape.center + end.
    // The search box covers start and end: a sphere of radius 1 at the origin moved 10 along x
    // needs (-1, -1, -1) to (11, 1, 1).
    const Vector3 end = dir * length;
    const std::vector<Candidate>& candidates =
        Candidates(Bt(Vector3::Min(min, min + end)), Bt(Vector3::Max(max, max + end)), mask, triggers);
    if (candidates.empty()) {
        return found;
    }
    auto push = [&](const Candidate& candidate, const Vector3& point, const Vector3& normal, float distance) {
        found.push_back({RaycastHit(point, normal, distance, candidate.record->collider), candidate.record->id});
    };
    if (shape.kind == Cast::Ray) {
        const btTransform from(btQuaternion::getIdentity(), Bt(shape.center));
        const btTransform to(btQuaternion::getIdentity(), Bt(shape.center + end));
        for (const Candidate& candidate : candidates) {
            const WorldShape& world = candidate.record->built;
            // Shapes other than meshes are solved directly by RayShape from the record's built
            // world shape; meshes go through Bullet's ray test.
            if (world.type != ColliderType::Mesh) {
                float distance = 0.0F;
                Vector3 normal;
                if (RayShape(world, shape.center, dir, length, distance, normal)) {
                    push(candidate, shape.center + dir * distance, normal, distance);
                }
                continue;
            }
            // The point of a hull closest to a point within it is that point itself, so equality
            // shows where the ray starts.
            if (world.convex && ShapeClosestPoint(world, shape.center).Equals(shape.center)) {
                continue; // starts inside the hull
            }
            btCollisionWorld::ClosestRayResultCallback result(from.getOrigin(), to.getOrigin());
            // Triangles seen from behind are ignored, so a ray that starts behind a mesh's surface
            // passes out through it.
            result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
            btCollisionWorld::rayTestSingle(from, to, candidate.object, candidate.record->shape.get(),
                                            candidate.transform, result);
            if (result.hasHit()) {
                // Bullet gives the hit as a fraction of the ray, so 0.25 on a ray of 20 is a
                // distance of 5.
                push(candidate, Vt(result.m_hitPointWorld), Vt(result.m_hitNormalWorld).normalized(),
                     result.m_closestHitFraction * length);
            }
        }
    } else {
        CastShapeStore store;
        btConvexShape* cast = store.Make(shape);
        const btTransform from(Bt(shape.rotation), Bt(shape.center));
        const btTransform to(Bt(shape.rotation), Bt(shape.center + end));
        // This object serves the test for overlaps at the start; the sweep itself takes the bare
        // shape and the two transforms.
        btCollisionObject query;
        query.setCollisionShape(cast);
        query.setWorldTransform(from);
        // The shape's reach around its centre line, to drop candidates whose boxes the sweep never nears.
        const Vector3 reach = (max - min) * 0.5F;
        for (const Candidate& candidate : candidates) {
            btVector3 boxMin;
            btVector3 boxMax;
            candidate.record->shape->getAabb(candidate.transform, boxMin, boxMax);
            // Growing the candidate's box by the shape's half size lets the sweep be tested as a
            // line from its centre. For a sphere of radius 1, a box from 4 to 6 becomes 3 to 7.
            const Vector3 lo = Vt(boxMin) - reach;
            const Vector3 hi = Vt(boxMax) + reach;
            if (!SegmentMeetsBox(shape.center, end, lo, hi)) {
                continue;
            }
            // The cheap box test runs first, so the contact test is made only for colliders near
            // the start.
            if (BoxesMeet(Vt(boxMin), Vt(boxMax), min, max) && Overlaps(query, candidate)) {
                if (!single) {
                    // An overlap at the start has no point or direction of impact, so fixed values
                    // mark it: a zero point, the reversed direction and distance 0. A single cast
                    // leaves such a collider out entirely, so that it does not hide the first one
                    // met on the way.
                    push(candidate, Vector3::zero, -dir, 0.0F);
                }
                continue;
            }
            if (length <= 0.0F) {
                continue;
            }
            btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(cast, from, to, candidate.object, candidate.record->shape.get(),
                                                candidate.transform, result, 0.0F);
            if (result.hasHit()) {
                push(candidate, Vt(result.m_hitPointWorld), Vt(result.m_hitNormalWorld).normalized(),
                     result.m_closestHitFraction * length);
            }
        }
    }
    // Equal distances are ordered by id, so the result does not depend on the order of the tree
    // walk. Distances 2, 1, 1 with ids 3, 9, 4 come out as ids 4, 9, 3.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.id < b.id;
    });
    // Cut only after sorting, since candidates are not visited in order of distance.
    if (single && found.size() > 1) {
        found.resize(1);
    }
    return found;
}

// Collects the colliders touching the resting shape; with any set it stops at the first. The
// caller's list is cleared before the input is checked, so bad input leaves it empty rather than
// holding old results.
void PhysicsWorldImpl::Overlap(const QueryShape& shape, int mask, QueryTriggerInteraction triggers, bool any,
                               std::vector<Collider*>& result) {
    result.clear();
    if (!IsFinite(shape.center) || !IsFinite(shape.rotation) || !std::isfinite(shape.radius) ||
        !IsFinite(shape.halfExtents) || shape.radius < 0.0F || shape.halfExtents.x < 0.0F ||
        shape.halfExtents.y < 0.0F || shape.halfExtents.z < 0.0F) {
        return;
    }
    Sync();
    Vector3 min;
    Vector3 max;
    ShapeBox(shape, min, max);
    std::vector<Candidate>& candidates = Candidates(Bt(min), Bt(max), mask, triggers);
    if (candidates.empty()) {
        return; // most checks meet nothing: the query's shape is not made
    }
    // Sorting by id before the tests gives the results a fixed order and decides which collider is
    // found first when any is set. It reorders the shared candidate list itself.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.record->id < b.record->id; });
    CastShapeStore store;
    btCollisionObject query;
    query.setCollisionShape(store.Make(shape));
    query.setWorldTransform(btTransform(Bt(shape.rotation), Bt(shape.center)));
    for (const Candidate& candidate : candidates) {
        if (Overlaps(query, candidate)) {
            result.push_back(candidate.record->collider);
            if (any) {
                break;
            }
        }
    }
}

} // namespace Detail

namespace {

using Impl = Detail::PhysicsWorldImpl;

Impl::QueryShape RayQuery(const Vector3& origin) {
    Impl::QueryShape shape;
    shape.center = origin;
    return shape;
}

Impl::QueryShape SphereQuery(const Vector3& center, float radius) {
    Impl::QueryShape shape;
    shape.kind = Impl::Cast::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

// The orientation is normalized here because the bounding box and Bullet's transform both take it
// as a pure rotation, while a caller may pass one of another length.
Impl::QueryShape BoxQuery(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation) {
    Impl::QueryShape shape;
    shape.kind = Impl::Cast::Box;
    shape.center = center;
    shape.halfExtents = halfExtents;
    shape.rotation = orientation.normalized();
    return shape;
}

// Turns two end centres into the centre, half length and rotation that the y-aligned capsule shape
// needs. Points (0, 0, 0) and (6, 0, 0) give centre (3, 0, 0), halfSegment 3 and a turn from up to
// x.
Impl::QueryShape CapsuleQuery(const Vector3& point1, const Vector3& point2, float radius) {
    Impl::QueryShape shape;
    shape.kind = Impl::Cast::Capsule;
    shape.center = (point1 + point2) * 0.5F;
    shape.radius = radius;
    const Vector3 axis = point2 - point1;
    shape.halfSegment = axis.magnitude() * 0.5F;
    // Equal points leave no axis to turn to, so the rotation stays identity and the capsule is a
    // sphere.
    shape.rotation = shape.halfSegment > 0.0F ? Quaternion::FromToRotation(Vector3::up, axis) : Quaternion::identity;
    return shape;
}

// Copies the hits out of the world's shared list and leaves the ids behind. Clearing keeps the
// vector's capacity, so a list reused by the caller stops allocating once it is large enough.
void Fill(const std::vector<Impl::Found>& found, std::vector<RaycastHit>& hits) {
    hits.clear();
    hits.reserve(found.size());
    for (const Impl::Found& f : found) {
        hits.push_back(f.hit);
    }
}

std::vector<RaycastHit> Hits(const std::vector<Impl::Found>& found) {
    std::vector<RaycastHit> hits;
    Fill(found, hits);
    return hits;
}

// Leaves hit untouched when nothing was found. The front entry is the nearest because CastShape
// has sorted the list.
bool First(const std::vector<Impl::Found>& found, RaycastHit& hit) {
    if (found.empty()) {
        return false;
    }
    hit = found.front().hit;
    return true;
}

} // namespace

std::uint64_t PhysicsWorld::QueryStamp(int layerMask) {
    return _impl->QueryStamp(layerMask);
}

// Passing single as true keeps the same rules as the overload that returns a hit, so both agree on
// whether something is there.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    return !_impl->CastShape(RayQuery(origin), direction, maxDistance, layerMask, triggers, true).empty();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    return First(_impl->CastShape(RayQuery(origin), direction, maxDistance, layerMask, triggers, true), hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    return Hits(_impl->CastShape(RayQuery(origin), direction, maxDistance, layerMask, triggers, false));
}

// The list is replaced, not added to, and the returned count is its new size.
int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Fill(_impl->CastShape(RayQuery(origin), direction, maxDistance, layerMask, triggers, false), hits);
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return First(_impl->CastShape(SphereQuery(origin, radius), direction, maxDistance, layerMask, triggers, true), hit);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    return Hits(_impl->CastShape(SphereQuery(origin, radius), direction, maxDistance, layerMask, triggers, false));
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    Fill(_impl->CastShape(SphereQuery(origin, radius), direction, maxDistance, layerMask, triggers, false), hits);
    return static_cast<int>(hits.size());
}

int PhysicsWorld::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                     std::span<RaycastHit> results, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers) {
    const std::vector<Impl::Found>& found =
        _impl->CastShape(SphereQuery(origin, radius), direction, maxDistance, layerMask, triggers, false);
    // The list is sorted, so a small span keeps the nearest hits: 5 found with room for 3 stores
    // the first 3 and returns 3. The caller cannot tell from a full span whether more were found.
    const std::size_t count = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        results[i] = found[i].hit;
    }
    return static_cast<int>(count);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                           const Quaternion& orientation, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    // First copies the hit within this same expression, before another query can overwrite the
    // shared list.
    return First(
        _impl->CastShape(BoxQuery(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers, true),
        hit);
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                                 const Vector3& direction, const Quaternion& orientation,
                                                 float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // With single false, boxes that overlap something at the start report it at distance 0 ahead
    // of the hits along the way.
    return Hits(_impl->CastShape(BoxQuery(center, halfExtents, orientation), direction, maxDistance, layerMask,
                                 triggers, false));
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return First(
        _impl->CastShape(CapsuleQuery(point1, point2, radius), direction, maxDistance, layerMask, triggers, true), hit);
}

std::vector<RaycastHit> PhysicsWorld::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                     const Vector3& direction, float maxDistance, int layerMask,
                                                     QueryTriggerInteraction triggers) {
    // CapsuleQuery does the conversion for casts, overlaps and checks alike, so the two points
    // mean the same in all of them.
    return Hits(
        _impl->CastShape(CapsuleQuery(point1, point2, radius), direction, maxDistance, layerMask, triggers, false));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    // The false asks for every touching collider, not just the first.
    _impl->Overlap(SphereQuery(position, radius), layerMask, triggers, false, result);
    return result;
}

std::size_t PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                                        int layerMask, QueryTriggerInteraction triggers) {
    // Writes straight into the caller's list, which Overlap empties first, so no temporary list is
    // made.
    _impl->Overlap(SphereQuery(position, radius), layerMask, triggers, false, results);
    return results.size();
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    _impl->Overlap(BoxQuery(center, halfExtents, orientation), layerMask, triggers, false, result);
    return result;
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                    int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    _impl->Overlap(CapsuleQuery(point0, point1, radius), layerMask, triggers, false, result);
    return result;
}

// Builds its shape with the same helper as OverlapSphere, so position and radius are read alike;
// the box and capsule checks likewise share theirs.
bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return _impl->Overlapped(SphereQuery(position, radius), layerMask, triggers);
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                            int layerMask, QueryTriggerInteraction triggers) {
    return _impl->Overlapped(BoxQuery(center, halfExtents, orientation), layerMask, triggers);
}

bool PhysicsWorld::CheckCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                                QueryTriggerInteraction triggers) {
    return _impl->Overlapped(CapsuleQuery(point0, point1, radius), layerMask, triggers);
}

} // namespace Engine
