#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/memory/RecycledBlocks.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {
namespace Detail {
namespace {

// The world's current one (the one made last and not yet ended), kept in the world that owns the loop.
PerWorld<PhysicsWorld*> g_current;

PhysicsWorld*& CurrentOf(PlayerLoop& loop) {
    WorldStorage* storage = loop.WorldStorage();
    return storage ? g_current.In(*storage) : g_current.Get();
}

template <class F> void Guarded(const char* method, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Physics: ") + method + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string("Physics: ") + method + " threw an unknown exception");
    }
}

// The library's own blocks (the contact algorithms' caches and manifold lists, broadphase nodes and proxies) come and
// go with every pair of bodies that meet and every body that joins: kept for reuse, a step allocates nothing once the
// match has seen its mix. Set as the library loads, before it allocates anything: a block must go back to the
// allocator it came from.
[[maybe_unused]] const bool g_bulletBlocksKept = [] {
    btAlignedAllocSetCustom(&RecycledBlocks::Allocate, &RecycledBlocks::Release);
    return true;
}();

// Room kept for the touching pairs of a step, and for the points of one pair's manifold (the library keeps at most
// four), so that the report lists seldom grow.
constexpr std::size_t KeptTouches = 128;
constexpr std::size_t ManifoldPoints = 4;

} // namespace

PhysicsWorldImpl::PhysicsWorldImpl() {
    // Every convex pair's algorithm takes its depth solver from here when the pair first meets.
    static_cast<btConvexConvexAlgorithm::CreateFunc*>(
        _configuration.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE))
        ->m_pdSolver = &_depthSolver;
    _scratchHandlers.Reserve(Handlers::Least);
    _calling.reserve(Handlers::Least);
    _layerCollision.fill(0xFFFFFFFFU);
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
    _world.setGravity(btVector3(0, 0, 0)); // each body gets its own (useGravity)
    // Colliders without a body rest (as the library sees it) and get their boxes updated when they move.
    _world.setForceUpdateAllAabbs(false);
    // Penetration (a body placed into a wall) is resolved by position alone, and mostly within the step:
    // a body pressed into a wall stays at its face instead of sinking in or bouncing off. A few millimetres
    // of overlap are left alone, so that resting contacts stay contacts.
    btContactSolverInfo& solver = _world.getSolverInfo();
    solver.m_splitImpulse = 1;
    solver.m_splitImpulsePenetrationThreshold = 0.0F;
    solver.m_erp2 = 0.8F;
    solver.m_linearSlop = 0.005F;
    // The reports' lists, made with room for a fight's touches at once (a ten-player fight keeps some 80 pairs
    // touching), so that a busier step than any before takes kept room instead of growing a list.
    for (std::vector<Touch>* touches : {&_touching, &_current, &_entered, &_stayed, &_exited}) {
        touches->reserve(KeptTouches);
    }
    _spareReports.resize(KeptTouches / 2);
    for (std::vector<ContactPoint>& points : _spareReports) {
        points.reserve(ManifoldPoints);
    }
    _receivers.resize(2 * KeptTouches);
    _collision.contacts.reserve(ManifoldPoints);
    // The queries' lists, with room for a crowded query (a blast over the arena's props), which would otherwise
    // grow them a step at a time through the fight.
    constexpr std::size_t KeptQueryResults = 256;
    _aabbFound.reserve(KeptQueryResults);
    _walk.reserve(64); // the broadphase walk's stack, as deep as the library's own; a deeper tree grows it once
    _candidates.reserve(KeptQueryResults);
    _found.reserve(KeptQueryResults);
    _overlapped.reserve(KeptQueryResults);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    DetachAll();
}

void PhysicsWorldImpl::DetachAll() {
    while (!_colliders.empty()) {
        RemoveCollider(*_colliders.back());
    }
    while (!_bodies.empty()) {
        RemoveBody(*_bodies.back());
    }
    _touching.clear();
}

// ----- Membership -----

void PhysicsWorldImpl::AddCollider(Collider& collider) {
    std::unique_ptr<ColliderRecord> record;
    if (_spareColliders.empty()) {
        record = std::make_unique<ColliderRecord>();
    } else {
        record = std::move(_spareColliders.back());
        _spareColliders.pop_back();
    }
    record->world = this;
    record->collider = &collider;
    record->id = collider.GetInstanceID();
    record->serial = ++_lastSerial;
    FitHandlers(record->handlers, collider.gameObject());
    collider._record = record.get();
    _colliders.push_back(std::move(record));
    _structureDirty = true;
}

void PhysicsWorldImpl::RemoveCollider(ColliderRecord& record) {
    Unplace(record);
    if (record.collider) {
        record.collider->_record = nullptr;
    }
    auto it = std::find_if(_colliders.begin(), _colliders.end(), [&](const auto& r) { return r.get() == &record; });
    if (it != _colliders.end()) {
        std::unique_ptr<ColliderRecord> gone = std::move(*it);
        _colliders.erase(it);
        Recycle(std::move(gone));
    }
}

bool PhysicsWorldImpl::HasCollider(std::uint64_t serial) const {
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), serial,
                               [](const auto& record, std::uint64_t value) { return record->serial < value; });
    return it != _colliders.end() && (*it)->serial == serial;
}

void PhysicsWorldImpl::Recycle(std::unique_ptr<ColliderRecord> record) {
    constexpr std::size_t MaxSpareColliders = 256;
    if (_spareColliders.size() >= MaxSpareColliders) {
        return;
    }
    Handlers handlers = std::move(record->handlers);
    // In the order the record's own destruction would drop them: the mesh shapes before the data they read.
    record->object.reset();
    record->meshBase.reset();
    record->meshData.reset();
    record->meshKeep.reset();
    record->shape.reset();
    *record = ColliderRecord{};
    handlers.Reset();
    record->handlers = std::move(handlers);
    // Every record was given list room at its join, so the next collider to join may take any: the last.
    _spareColliders.push_back(std::move(record));
}

void PhysicsWorldImpl::AddBody(Rigidbody& body) {
    auto record = std::make_unique<BodyRecord>();
    record->world = this;
    record->body = &body;
    record->serial = ++_lastSerial;
    record->written = ReadPose(body.transform());
    FitHandlers(record->handlers, body.gameObject());
    btRigidBody::btRigidBodyConstructionInfo info(body._isKinematic ? 0.0F : body._mass, nullptr, &record->compound);
    record->rb = std::make_unique<btRigidBody>(info);
    record->rb->setUserPointer(record.get());
    record->rb->setUserIndex(BodyObject);
    record->rb->setFlags(record->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    record->rb->setWorldTransform(record->written.Bt());
    record->rb->setInterpolationWorldTransform(record->written.Bt());
    record->rb->setLinearVelocity(Bt(body._velocity));
    record->rb->setAngularVelocity(Bt(body._angularVelocity));
    record->kinematic = body._isKinematic;
    body._record = record.get();
    ApplySettings(*record);
    _bodies.push_back(std::move(record)); // joins the library's world with its first solid collider
    _structureDirty = true;
}

void PhysicsWorldImpl::RemoveBody(BodyRecord& record) {
    for (ColliderRecord* solid : std::vector<ColliderRecord*>(record.solids)) {
        Unplace(*solid);
    }
    for (auto& collider : _colliders) {
        if (collider->body == &record) {
            Unplace(*collider);
            collider->body = nullptr;
        }
    }
    if (record.body) {
        record.body->_velocity = Vt(record.rb->getLinearVelocity());
        record.body->_angularVelocity = Vt(record.rb->getAngularVelocity());
        record.body->_record = nullptr;
    }
    if (record.rb->getBroadphaseHandle()) {
        _world.removeRigidBody(record.rb.get());
    }
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [&](const auto& r) { return r.get() == &record; });
    if (it != _bodies.end()) {
        _bodies.erase(it);
    }
    _structureDirty = true;
}

void PhysicsWorldImpl::ForgetCollider(InstanceId id) {
    for (auto it = _ignored.begin(); it != _ignored.end();) {
        const auto low = static_cast<InstanceId>(static_cast<std::uint32_t>(*it));
        const auto high = static_cast<InstanceId>(static_cast<std::uint32_t>(*it >> 32));
        it = (low == id || high == id) ? _ignored.erase(it) : std::next(it);
    }
}

// ----- Settings -----

void PhysicsWorldImpl::SetGravity(const Vector3& value) {
    gravity = value;
    for (auto& body : _bodies) {
        body->settingsDirty = true;
    }
    _settingsDirty = true;
}

void PhysicsWorldImpl::SetLayerCollision(int a, int b, bool collide) {
    const std::uint32_t bitA = 1U << static_cast<unsigned>(a);
    const std::uint32_t bitB = 1U << static_cast<unsigned>(b);
    if (collide) {
        _layerCollision[static_cast<std::size_t>(a)] |= bitB;
        _layerCollision[static_cast<std::size_t>(b)] |= bitA;
    } else {
        _layerCollision[static_cast<std::size_t>(a)] &= ~bitB;
        _layerCollision[static_cast<std::size_t>(b)] &= ~bitA;
    }
    for (auto& record : _colliders) {
        Refilter(*record);
    }
}

void PhysicsWorldImpl::SetIgnore(Collider& a, Collider& b, bool ignore) {
    const std::uint64_t key = PairKey(a.GetInstanceID(), b.GetInstanceID());
    const bool changed = ignore ? _ignored.insert(key).second : _ignored.erase(key) != 0;
    if (!changed) {
        return;
    }
    if (ColliderRecord* record = a._record; record && record->world == this) {
        Refilter(*record);
    }
    if (ColliderRecord* record = b._record; record && record->world == this && record->body) {
        Wake(*record->body);
    }
}

void PhysicsWorldImpl::Wake(BodyRecord& record) {
    record.Stir();
    const Rigidbody& body = *record.body;
    if (body._isKinematic || body._sleepThreshold <= 0.0F) {
        record.rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        record.rb->activate(true);
    }
}

void PhysicsWorldImpl::Teleport(BodyRecord& record, const Vector3& position, const Quaternion& rotation) {
    const PhysicsPose pose{position, rotation};
    record.Stir();
    const btTransform placed = pose.Bt(); // made once: both poses take the same
    record.rb->setWorldTransform(placed);
    record.rb->setInterpolationWorldTransform(placed);
    record.written = pose;
    record.wroteBack = false;
    Wake(record);
    if (record.rb->getBroadphaseHandle()) {
        _world.updateSingleAabb(record.rb.get());
    }
}

// ----- Filtering -----

bool PhysicsWorldImpl::CollidersAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
    return LayersCollide(a.layer, b.layer) && !Ignored(a.id, b.id);
}

bool PhysicsWorldImpl::Allowed(const btCollisionObject* objectA, const btCollisionObject* objectB) const {
    const bool aIsBody = objectA->getUserIndex() == BodyObject;
    const bool bIsBody = objectB->getUserIndex() == BodyObject;
    const auto* bodyA = aIsBody ? static_cast<const BodyRecord*>(objectA->getUserPointer())
                                : static_cast<const ColliderRecord*>(objectA->getUserPointer())->body;
    const auto* bodyB = bIsBody ? static_cast<const BodyRecord*>(objectB->getUserPointer())
                                : static_cast<const ColliderRecord*>(objectB->getUserPointer())->body;
    if (bodyA && bodyA == bodyB) {
        return false;
    }
    const auto* colliderA = aIsBody ? nullptr : static_cast<const ColliderRecord*>(objectA->getUserPointer());
    const auto* colliderB = bIsBody ? nullptr : static_cast<const ColliderRecord*>(objectB->getUserPointer());
    const bool trigger = (colliderA && colliderA->trigger) || (colliderB && colliderB->trigger);
    if (trigger) {
        if (!bodyA && !bodyB) {
            return false;
        }
    } else if (!(bodyA && !bodyA->kinematic) && !(bodyB && !bodyB->kinematic)) {
        return false;
    }
    // A body stands for its solid colliders: the pair is kept when any of them may touch the other side.
    static const std::vector<ColliderRecord*> none;
    auto sideOf = [](const ColliderRecord* single, const BodyRecord* body,
                     const ColliderRecord*& one) -> const std::vector<ColliderRecord*>& {
        one = single;
        return single ? none : body->solids;
    };
    const ColliderRecord* oneA = nullptr;
    const ColliderRecord* oneB = nullptr;
    const auto& manyA = sideOf(colliderA, bodyA, oneA);
    const auto& manyB = sideOf(colliderB, bodyB, oneB);
    auto anyWith = [&](const ColliderRecord& a) {
        if (oneB) {
            return CollidersAllowed(a, *oneB);
        }
        return std::any_of(manyB.begin(), manyB.end(),
                           [&](const ColliderRecord* b) { return CollidersAllowed(a, *b); });
    };
    if (oneA) {
        return anyWith(*oneA);
    }
    return std::any_of(manyA.begin(), manyA.end(), [&](const ColliderRecord* a) { return anyWith(*a); });
}

void PhysicsWorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                    const btDispatcherInfo& info) {
    PhysicsWorldImpl& world = static_cast<Dispatcher&>(dispatcher).world;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    // Solid pairs are found before the solver runs; trigger pairs after the bodies moved.
    if (trigger != (world._pass == Pass::Triggers)) {
        return;
    }
    // Taken before the filter, so that every pair's objects are seen at every pass.
    const PassSight& sightA = world.SightOf(a, trigger);
    const PassSight& sightB = world.SightOf(b, trigger);
    if (!world.Allowed(a, b)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    // A pair with an algorithm was allowed at the pass of its kind before, and tested then unless both objects
    // were at rest: when neither moved since, a new test would find what its manifold holds. A solid pair's
    // test adds at most one point a manifold (the library's single-point convex and sphere tests; boxes and
    // meshes, which add more, are left to it), found again where it stands; what the solver wrote there since
    // is the impulses such a test keeps and the friction directions the solver works out again before use.
    if (pair.m_algorithm && sightA.still && sightB.still && (sightA.wasActive || sightB.wasActive) &&
        (trigger || SinglePointPair(a, b))) {
        return;
    }
    // A trigger pair left out by a layer exclusion reports nothing, so it is not tested again; yet it keeps its
    // algorithm and manifold from its first test for as long as it would have them: the dispatcher's manifold
    // order, which the solver reads, stays as it would be.
    if (trigger && pair.m_algorithm && TriggerPairExcluded(a, b)) {
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool PhysicsWorldImpl::DepthSolver::calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* a,
                                                 const btConvexShape* b, const btTransform& transformA,
                                                 const btTransform& transformB, btVector3& axis, btVector3& onA,
                                                 btVector3& onB, btIDebugDraw* draw) {
    if (world._pass != Pass::Triggers) {
        return full.calcPenDepth(simplex, a, b, transformA, transformB, axis, onA, onB, draw);
    }
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = transformB.getOrigin() - transformA.getOrigin();
    if (btGjkEpaSolver2::Distance(a, transformA, b, transformB, guess, result)) {
        // The cores apart: the shapes overlap where the margins bridge the gap.
        onA = result.witnesses[0];
        onB = result.witnesses[1];
        axis = result.normal;
        if (result.distance >= a->getMargin() + b->getMargin()) {
            return false;
        }
    } else if (result.status != btGjkEpaSolver2::sResults::Penetrating) {
        return false;
    } else {
        // Two points a hair apart between the shapes' origins, and the axis through them (the pair detector
        // takes no touch without an axis): it reads a touch of hardly any depth.
        const btVector3 mid = (transformA.getOrigin() + transformB.getOrigin()) * 0.5F;
        const btVector3 along = guess.fuzzyZero() ? btVector3(0, 1, 0) : guess.normalized();
        onA = mid + along * ContactOffset * 0.5F;
        onB = mid;
        axis = -along;
    }
    return true;
}

const PassSight& PhysicsWorldImpl::SightOf(const btCollisionObject* object, bool trigger) {
    PassSight* sight = nullptr;
    std::uint64_t placements = 0;
    if (object->getUserIndex() == BodyObject) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        sight = &body->sights[trigger ? 1 : 0];
        placements = body->placements;
    } else {
        sight = &static_cast<ColliderRecord*>(object->getUserPointer())->sights[trigger ? 1 : 0];
    }
    const std::uint64_t pass = _passes[trigger ? 1 : 0];
    if (sight->pass != pass) {
        const btTransform& transform = object->getWorldTransform();
        sight->still = sight->pass + 1 == pass && sight->placements == placements && sight->transform == transform;
        sight->wasActive = sight->active;
        sight->pass = pass;
        sight->transform = transform;
        sight->placements = placements;
        sight->active = object->isActive();
    }
    return *sight;
}

bool PhysicsWorldImpl::TriggerPairExcluded(const btCollisionObject* a, const btCollisionObject* b) {
    // A body stands for its solid colliders: the pair is left out when each of them is.
    const auto each = [](const btCollisionObject* object, auto&& excluded) {
        if (object->getUserIndex() != BodyObject) {
            return excluded(*static_cast<const ColliderRecord*>(object->getUserPointer()));
        }
        const auto& solids = static_cast<const BodyRecord*>(object->getUserPointer())->solids;
        return !solids.empty() &&
               std::all_of(solids.begin(), solids.end(), [&](const ColliderRecord* solid) { return excluded(*solid); });
    };
    return each(
        a, [&](const ColliderRecord& x) { return each(b, [&](const ColliderRecord& y) { return Excluded(x, y); }); });
}

bool PhysicsWorldImpl::SinglePointPair(const btCollisionObject* a, const btCollisionObject* b) {
    // Convex shapes meet in the library's closest-point tests (or its sphere and capsule shortcuts), one point
    // each; two boxes meet in its box clipper and a mesh in its triangles, several points each.
    const auto single = [](const btCollisionShape& x, const btCollisionShape& y) {
        return x.isConvex() && y.isConvex() &&
               !(x.getShapeType() == BOX_SHAPE_PROXYTYPE && y.getShapeType() == BOX_SHAPE_PROXYTYPE);
    };
    const auto each = [](const btCollisionObject* object, auto&& test) {
        if (object->getUserIndex() != BodyObject) {
            return test(*object->getCollisionShape());
        }
        const auto& solids = static_cast<const BodyRecord*>(object->getUserPointer())->solids;
        return std::all_of(solids.begin(), solids.end(),
                           [&](const ColliderRecord* solid) { return test(*solid->shape); });
    };
    return each(
        a, [&](const btCollisionShape& x) { return each(b, [&](const btCollisionShape& y) { return single(x, y); }); });
}

ColliderRecord* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int index) const {
    if (object->getUserIndex() == BodyObject) {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        if (index >= 0 && static_cast<std::size_t>(index) < body->solids.size()) {
            return body->solids[static_cast<std::size_t>(index)];
        }
        return body->solids.size() == 1 ? body->solids.front() : nullptr;
    }
    return static_cast<ColliderRecord*>(object->getUserPointer());
}

void PhysicsWorldImpl::RefilterObject(btCollisionObject* object) {
    if (!object || !object->getBroadphaseHandle()) {
        return;
    }
    if (btRigidBody* rb = btRigidBody::upcast(object)) {
        static_cast<BodyRecord*>(rb->getUserPointer())->Stir();
        _world.removeRigidBody(rb);
        _world.addRigidBody(rb, 1, -1);
    } else {
        _world.removeCollisionObject(object);
        _world.addCollisionObject(object, 1, -1);
    }
}

void PhysicsWorldImpl::Refilter(ColliderRecord& record) {
    if (record.body) {
        Wake(*record.body); // a sleeping body would not notice the pairs it gained or lost
    }
    if (record.solid && record.body) {
        RefilterObject(record.body->rb.get());
    } else {
        RefilterObject(record.object.get());
    }
}

// ----- Placement -----

bool PhysicsWorldImpl::BuildShape(ColliderRecord& record, const WorldShape& shape) {
    std::unique_ptr<btCollisionShape> made;
    switch (shape.type) {
    case ColliderType::Sphere:
        made = std::make_unique<btSphereShape>(std::max(shape.radius, MinExtent));
        break;
    case ColliderType::Box: {
        const Vector3 he = Vector3::Max(shape.halfExtents, Vector3::one * MinExtent);
        auto box = std::make_unique<btBoxShape>(Bt(he));
        box->setMargin(std::min(BoxMargin, 0.5F * std::min({he.x, he.y, he.z})));
        made = std::move(box);
        break;
    }
    case ColliderType::Capsule: {
        const float radius = std::max(shape.radius, MinExtent);
        const float height = 2.0F * shape.halfSegment;
        const int direction = record.collider->_direction;
        if (direction == 0) {
            made = std::make_unique<btCapsuleShapeX>(radius, height);
        } else if (direction == 2) {
            made = std::make_unique<btCapsuleShapeZ>(radius, height);
        } else {
            made = std::make_unique<btCapsuleShape>(radius, height);
        }
        break;
    }
    case ColliderType::Mesh: {
        const PhysicsMesh* mesh = shape.mesh;
        if (!mesh || mesh->triangles.empty()) {
            break;
        }
        if (shape.convex) {
            auto hull = std::make_unique<btConvexHullShape>(reinterpret_cast<const btScalar*>(mesh->vertices.data()),
                                                            static_cast<int>(mesh->vertices.size()),
                                                            static_cast<int>(sizeof(Vector3)));
            hull->setLocalScaling(Bt(shape.scale));
            hull->setMargin(HullMargin);
            made = std::move(hull);
            break;
        }
        if (record.meshKeep.get() != mesh || !record.meshBase) {
            // The library reads the triangles in place: the record keeps the mesh alive.
            record.meshKeep = record.collider->_mesh;
            record.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->triangles.size() / 3), const_cast<int*>(mesh->triangles.data()),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
                const_cast<btScalar*>(reinterpret_cast<const btScalar*>(mesh->vertices.data())),
                static_cast<int>(sizeof(Vector3)));
            record.meshBase = std::make_unique<btBvhTriangleMeshShape>(record.meshData.get(), true);
        }
        made = std::make_unique<btScaledBvhTriangleMeshShape>(record.meshBase.get(), Bt(shape.scale));
        break;
    }
    }
    record.shape = std::move(made);
    if (!record.shape || shape.type != ColliderType::Mesh || shape.convex) {
        record.meshBase.reset();
        record.meshData.reset();
        record.meshKeep.reset();
    }
    record.built = shape;
    record.hasShape = record.shape != nullptr;
    return record.hasShape;
}

void PhysicsWorldImpl::Unplace(ColliderRecord& record) {
    if (record.object || record.solid) {
        Changed(record.layer);
        _solidLayersKnown = _solidLayersKnown && !record.solid;
    }
    if (record.solid && record.body) {
        auto& solids = record.body->solids;
        solids.erase(std::remove(solids.begin(), solids.end(), &record), solids.end());
        RebuildCompound(*record.body);
    }
    if (record.object) {
        _world.removeCollisionObject(record.object.get());
        record.object.reset();
    }
    record.solid = false;
}

void PhysicsWorldImpl::Place(ColliderRecord& record) {
    if (!record.hasShape) {
        record.solid = false;
        return;
    }
    Changed(record.layer);
    if (record.solid) {
        _solidLayersKnown = false;
        auto& solids = record.body->solids;
        solids.push_back(&record);
        std::sort(solids.begin(), solids.end(),
                  [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
        record.local = Relative(record.body->written, {record.built.center, record.built.rotation});
        RebuildCompound(*record.body);
        return;
    }
    record.local = {record.built.center, record.built.rotation};
    record.object = std::make_unique<btCollisionObject>();
    record.object->setCollisionShape(record.shape.get());
    record.object->setWorldTransform(record.local.Bt());
    record.object->setUserPointer(&record);
    record.object->setUserIndex(ColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (record.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    record.object->setCollisionFlags(flags);
    // At rest unless it rides a body: resting pairs are not tested again until one of them moves.
    record.object->forceActivationState(record.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    _world.addCollisionObject(record.object.get(), 1, -1);
}

void PhysicsWorldImpl::RebuildCompound(BodyRecord& record) {
    while (record.compound.getNumChildShapes() > 0) {
        record.compound.removeChildShapeByIndex(record.compound.getNumChildShapes() - 1);
    }
    for (ColliderRecord* solid : record.solids) {
        record.compound.addChildShape(solid->local.Bt(), solid->shape.get());
    }
    record.compound.recalculateLocalAabb();
    ++record.placements;
    record.settingsDirty = true; // the inertia follows the shape
    _settingsDirty = true;
    // A body with nothing solid cannot touch anything: it moves outside the library's world (IntegrateFree).
    record.Stir();
    btRigidBody* rb = record.rb.get();
    if (btBroadphaseProxy* proxy = rb->getBroadphaseHandle()) {
        if (record.solids.empty()) {
            _world.removeRigidBody(rb);
        } else {
            _world.getPairCache()->cleanProxyFromPairs(proxy, &_dispatcher);
            _world.updateSingleAabb(rb);
        }
    } else if (!record.solids.empty()) {
        _world.addRigidBody(rb, 1, -1);
    }
}

void PhysicsWorldImpl::ApplySettings(BodyRecord& record) {
    record.Stir();
    const Rigidbody& body = *record.body;
    btRigidBody& rb = *record.rb;
    const bool inWorld = rb.getBroadphaseHandle() != nullptr;
    const bool kinematicChanged = record.kinematic != body._isKinematic;
    if (inWorld && kinematicChanged) {
        _world.removeRigidBody(&rb);
    }
    record.kinematic = body._isKinematic;
    if (record.kinematic) {
        rb.setMassProps(0.0F, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (record.compound.getNumChildShapes() > 0) {
            record.compound.calculateLocalInertia(body._mass, inertia);
        }
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(body._mass, inertia);
    }
    rb.updateInertiaTensor();
    const RigidbodyConstraints c = body._constraints;
    rb.setLinearFactor(btVector3(Has(c, RigidbodyConstraints::FreezePositionX) ? 0.0F : 1.0F,
                                 Has(c, RigidbodyConstraints::FreezePositionY) ? 0.0F : 1.0F,
                                 Has(c, RigidbodyConstraints::FreezePositionZ) ? 0.0F : 1.0F));
    rb.setAngularFactor(btVector3(Has(c, RigidbodyConstraints::FreezeRotationX) ? 0.0F : 1.0F,
                                  Has(c, RigidbodyConstraints::FreezeRotationY) ? 0.0F : 1.0F,
                                  Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0F : 1.0F));
    rb.setDamping(0.0F, 0.0F); // drag is applied by the step itself
    const float sleepSpeed = std::sqrt(2.0F * body._sleepThreshold);
    rb.setSleepingThresholds(sleepSpeed, sleepSpeed);
    if (record.kinematic || body._sleepThreshold <= 0.0F) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setGravity(body._useGravity && !record.kinematic ? Bt(gravity) : btVector3(0, 0, 0));
    if (inWorld && kinematicChanged) {
        _world.addRigidBody(&rb, 1, -1);
    }
    record.settingsDirty = false;
}

void PhysicsWorldImpl::FitHandlers(Handlers& handlers, const GameObject& object) {
    handlers.Fit(object);
    if (handlers.Room() <= _handlersRoom) {
        handlers.Reserve(_handlersRoom);
        return;
    }
    // The largest object yet: every record takes its room now, while its join allocates anyway, so that a spare
    // record taken for any object that comes back (a pooled one switched on again) has the room in place.
    _handlersRoom = handlers.Room();
    for (auto& record : _colliders) {
        record->handlers.Reserve(_handlersRoom);
    }
    for (auto& record : _spareColliders) {
        record->handlers.Reserve(_handlersRoom);
    }
    for (auto& record : _bodies) {
        record->handlers.Reserve(_handlersRoom);
    }
    _scratchHandlers.Reserve(_handlersRoom);
    _calling.reserve(_handlersRoom);
}

void PhysicsWorldImpl::ResolveAttachments() {
    _structureDirty = false;
    for (auto& owned : _bodies) {
        FitHandlers(owned->handlers, owned->body->gameObject());
    }
    for (auto& owned : _colliders) {
        ColliderRecord& record = *owned;
        Collider& collider = *record.collider;
        FitHandlers(record.handlers, collider.gameObject());
        Rigidbody* rigidbody = collider.GetComponentInParent<Rigidbody>();
        BodyRecord* body = rigidbody ? rigidbody->_record : nullptr;
        if (body && body->world != this) {
            body = nullptr;
        }
        const bool trigger = collider._isTrigger;
        const bool concave = collider._type == ColliderType::Mesh && !collider._convex;
        if (body && !trigger && concave && !record.warnedConcave) {
            record.warnedConcave = true;
            Log::Error("Physics: the non-convex mesh collider of '" + collider.name() +
                       "' cannot be part of a body; it stays a static collider");
        }
        const bool solid = body && !trigger && !concave;
        const WorldShape shape = collider.MakeWorldShape();
        const bool placed = record.object || record.solid;
        if (placed && SameSize(record.built, shape) && body == record.body && solid == record.solid &&
            trigger == record.trigger) {
            record.excludeLayers =
                static_cast<std::uint32_t>(collider._excludeLayers); // read at each pass: the pairs stand
            continue;
        }
        Unplace(record);
        record.body = body;
        record.solid = solid;
        record.trigger = trigger;
        record.layer = collider.gameObject().layer();
        record.excludeLayers = static_cast<std::uint32_t>(collider._excludeLayers);
        BuildShape(record, shape);
        Place(record);
    }
}

// ----- Sync -----

bool PhysicsWorldImpl::SyncBody(BodyRecord& record) {
    // Sync comes here for a body whose settings changed or that was placed since: only in the first case may
    // it still stand where it was.
    const bool settingsChanged = record.settingsDirty;
    if (settingsChanged) {
        ApplySettings(record);
    }
    const Transform& transform = record.body->transform();
    if (settingsChanged && record.placement.Same(transform) &&
        std::all_of(record.solids.begin(), record.solids.end(),
                    [](const ColliderRecord* solid) { return solid->placement.Same(solid->collider->transform()); })) {
        return true;
    }
    const PhysicsPose pose = ReadPose(transform);
    if (!IsFinite(pose.position) || !IsFinite(pose.rotation)) {
        if (!record.warnedPose) {
            record.warnedPose = true;
            Log::Error("Physics: the body of '" + record.body->name() +
                       "' has a pose that is not finite; it is not moved");
        }
        return true; // tried again when something moves
    }
    if (!pose.Same(record.written)) {
        Teleport(record, pose.position, pose.rotation);
    }
    std::vector<std::optional<WorldShape>> resized;
    bool moved = false;
    for (std::size_t i = 0; i < record.solids.size(); ++i) {
        ColliderRecord& solid = *record.solids[i];
        const WorldShape shape = solid.collider->MakeWorldShape();
        if (!SameSize(solid.built, shape)) {
            resized.resize(record.solids.size());
            resized[i] = shape;
            continue;
        }
        solid.built = shape;
        const PhysicsPose local = Relative(pose, {shape.center, shape.rotation});
        if (!local.Same(solid.local)) {
            solid.local = local;
            record.compound.updateChildTransform(static_cast<int>(i), local.Bt(), false);
            ++record.placements;
            moved = true;
        }
    }
    if (!resized.empty()) {
        // Emptied first, so the compound never holds a shape that is being replaced.
        while (record.compound.getNumChildShapes() > 0) {
            record.compound.removeChildShapeByIndex(record.compound.getNumChildShapes() - 1);
        }
        std::vector<ColliderRecord*> keep;
        for (std::size_t i = 0; i < record.solids.size(); ++i) {
            ColliderRecord& solid = *record.solids[i];
            if (resized[i]) {
                if (!BuildShape(solid, *resized[i])) {
                    solid.solid = false; // lost its shape (an emptied mesh): no longer part of the body
                    _solidLayersKnown = false;
                    continue;
                }
                solid.local = Relative(pose, {solid.built.center, solid.built.rotation});
            }
            keep.push_back(&solid);
        }
        record.solids = std::move(keep);
        RebuildCompound(record);
        ApplySettings(record);
        return false; // caught up with at the next sync
    }
    record.placement.Capture(transform);
    record.wroteBack = false;
    record.settled = false;
    for (ColliderRecord* solid : record.solids) {
        solid->placement.Capture(solid->collider->transform());
    }
    if (moved) {
        record.compound.recalculateLocalAabb();
        if (record.rb->getBroadphaseHandle()) {
            _world.updateSingleAabb(record.rb.get());
        }
    }
    return true;
}

bool PhysicsWorldImpl::SyncObject(ColliderRecord& record) {
    Collider& collider = *record.collider;
    if (record.placement.Same(collider.transform())) {
        return false;
    }
    Changed(record.layer);
    const WorldShape shape = collider.MakeWorldShape();
    if (!IsFinite(shape.center) || !IsFinite(shape.rotation)) {
        if (!record.warnedPose) {
            record.warnedPose = true;
            Log::Error("Physics: the collider of '" + collider.name() +
                       "' has a pose that is not finite; it is not moved");
        }
        return false;
    }
    if (!SameSize(record.built, shape)) {
        // Out of the world while its shape is replaced; back in (refiltered) with the new one.
        Unplace(record);
        BuildShape(record, shape);
        Place(record);
        return false;
    }
    record.built = shape;
    record.placement.Capture(collider.transform());
    const PhysicsPose pose{shape.center, shape.rotation};
    if (!pose.Same(record.local)) {
        record.local = pose;
        record.object->setWorldTransform(pose.Bt());
        _world.updateSingleAabb(record.object.get());
        return true;
    }
    return false;
}

std::uint64_t PhysicsWorldImpl::WorldChangeStamp() const {
    if (!_colliders.empty()) {
        return _colliders.front()->collider->transform().worldChangeStamp();
    }
    return _bodies.empty() ? 0 : _bodies.front()->body->transform().worldChangeStamp();
}

void PhysicsWorldImpl::Sync() {
    if (_synced && !_structureDirty && !_settingsDirty && WorldChangeStamp() == _syncedStamp) {
        return;
    }
    _synced = false;
    _settingsDirty = false;
    // Every record's layer is read when records joined or were rebuilt, or a layer changed, since the last
    // sync; otherwise each holds its object's layer still.
    const bool readLayers =
        _structureDirty || _colliders.empty() || Detail::LayersStamp(*_colliders.front()->collider) != _syncedLayers;
    if (_structureDirty) {
        ResolveAttachments();
    }
    bool caughtUp = true;
    for (auto& owned : _bodies) {
        BodyRecord& body = *owned;
        // Most bodies stand as they were: told so here, without SyncBody's frame.
        if (!body.settingsDirty && body.placement.Same(body.body->transform()) &&
            std::all_of(body.solids.begin(), body.solids.end(), [](const ColliderRecord* solid) {
                return solid->placement.Same(solid->collider->transform());
            })) {
            continue;
        }
        caughtUp = SyncBody(body) && caughtUp;
    }
    for (auto& owned : _colliders) {
        ColliderRecord& record = *owned;
        if (readLayers) {
            if (const int layer = record.collider->gameObject().layer(); layer != record.layer) {
                Changed(record.layer);
                Changed(layer);
                _solidLayersKnown = false;
                record.layer = layer;
                Refilter(record);
            }
        }
        if (record.object) {
            if (!record.placement.Same(
                    record.collider->transform())) { // most stand: told so without SyncObject's frame
                SyncObject(record);
            }
        } else if (!record.solid && !SameSize(record.built, record.collider->MakeWorldShape())) {
            _structureDirty = true; // a collider without a shape may have gained one
        }
    }
    if (_structureDirty) {
        ResolveAttachments();
    }
    if (!_colliders.empty()) {
        _syncedLayers = Detail::LayersStamp(*_colliders.front()->collider);
    }
    // Read after the pass, which moves no transform: a body left to catch up keeps the next sync whole.
    _syncedStamp = WorldChangeStamp();
    _synced = caughtUp && !_structureDirty && !_settingsDirty;
}

// ----- Stepping -----

Vector3 PhysicsWorldImpl::InverseInertia(const BodyRecord& record, const Vector3& angularMomentum) {
    if (angularMomentum.Equals(Vector3::zero)) {
        return Vector3::zero;
    }
    // The inverse inertia in world axes, from the current pose: R * I⁻¹ * Rᵀ. A body with no solid shape
    // has unit inertia.
    const btRigidBody& rb = *record.rb;
    const btVector3 local =
        record.compound.getNumChildShapes() > 0 ? rb.getInvInertiaDiagLocal() : btVector3(1.0F, 1.0F, 1.0F);
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    return Vt(basis.scaled(local) * basis.transpose() * Bt(angularMomentum));
}

void PhysicsWorldImpl::PrepareBodies(float dt) {
    for (auto& owned : _bodies) {
        BodyRecord& record = *owned;
        Rigidbody& body = *record.body;
        // Nothing asked of a kinematic body, or of one at rest that nothing wrote since (IntegrateFree): it
        // stays where it is, its velocities as they are.
        if (!body._requested && (record.kinematic || record.stillFor == dt)) {
            record.moved = false;
            continue;
        }
        btRigidBody& rb = *record.rb;
        const bool move = body._movePosition || body._moveRotation;
        const auto none = [](const Vector3& v) { return v.x == 0.0F && v.y == 0.0F && v.z == 0.0F; };
        const bool nothingAsked =
            !body._requested || (!move && none(body._force) && none(body._acceleration) && none(body._impulse) &&
                                 none(body._velocityChange) && none(body._torque) && none(body._angularAcceleration) &&
                                 none(body._angularImpulse) && none(body._angularVelocityChange));
        if (nothingAsked &&
            (record.kinematic || (rb.getLinearVelocity().isZero() && rb.getAngularVelocity().isZero()))) {
            body._requested = false;
            record.moved = false; // nothing asked of a body at rest: its velocities stay zero
            continue;
        }
        record.Stir();
        PhysicsPose target = record.written;
        if (body._movePosition) {
            target.position = *body._movePosition;
        }
        if (body._moveRotation) {
            target.rotation = *body._moveRotation;
        }
        record.moved = false;
        if (record.kinematic) {
            // The library takes the velocity of the move from the last pose to this one.
            if (move) {
                rb.setWorldTransform(target.Bt());
                record.moved = true;
            }
        } else {
            if (move) {
                const btTransform placed = target.Bt();
                rb.setWorldTransform(placed);
                rb.setInterpolationWorldTransform(placed);
                record.moved = true;
            }
            const float inverseMass = 1.0F / body._mass;
            const Vector3 change = (body._force * inverseMass + body._acceleration) * dt + body._impulse * inverseMass +
                                   body._velocityChange;
            const Vector3 turn = InverseInertia(record, body._torque * dt + body._angularImpulse) +
                                 body._angularAcceleration * dt + body._angularVelocityChange;
            Vector3 v = Vt(rb.getLinearVelocity()) + change;
            Vector3 w = Vt(rb.getAngularVelocity()) + turn;
            v *= 1.0F / (1.0F + dt * body._drag);
            w *= 1.0F / (1.0F + dt * body._angularDrag);
            const RigidbodyConstraints c = body._constraints;
            if (Has(c, RigidbodyConstraints::FreezePositionX)) {
                v.x = 0.0F;
            }
            if (Has(c, RigidbodyConstraints::FreezePositionY)) {
                v.y = 0.0F;
            }
            if (Has(c, RigidbodyConstraints::FreezePositionZ)) {
                v.z = 0.0F;
            }
            if (Has(c, RigidbodyConstraints::FreezeRotationX)) {
                w.x = 0.0F;
            }
            if (Has(c, RigidbodyConstraints::FreezeRotationY)) {
                w.y = 0.0F;
            }
            if (Has(c, RigidbodyConstraints::FreezeRotationZ)) {
                w.z = 0.0F;
            }
            if (w.sqrMagnitude() > body._maxAngularVelocity * body._maxAngularVelocity) {
                w = w.normalized() * body._maxAngularVelocity;
            }
            rb.setLinearVelocity(Bt(v));
            rb.setAngularVelocity(Bt(w));
            if (move || !change.Equals(Vector3::zero) || !turn.Equals(Vector3::zero)) {
                Wake(record);
            }
        }
        body._force = body._acceleration = body._impulse = body._velocityChange = Vector3::zero;
        body._torque = body._angularAcceleration = body._angularImpulse = body._angularVelocityChange = Vector3::zero;
        body._movePosition.reset();
        body._moveRotation.reset();
        body._requested = false;
    }
}

void PhysicsWorldImpl::IntegrateFree(float dt) {
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (auto& owned : _bodies) {
        BodyRecord& record = *owned;
        if (record.stillFor == dt) {
            continue;
        }
        record.stillFor = 0.0F; // until this integration shows it still
        btRigidBody& rb = *record.rb;
        if (rb.getBroadphaseHandle() || rb.getActivationState() == ISLAND_SLEEPING) {
            continue;
        }
        const btVector3 pull = record.kinematic ? btVector3(0, 0, 0) : rb.getGravity() * rb.getLinearFactor();
        if (!record.kinematic && pull.isZero() && rb.getLinearVelocity().isZero() && rb.getAngularVelocity().isZero()) {
            record.stillFor = dt;
            continue; // at rest with nothing pulling: the pose stands as it is
        }
        btTransform next = rb.getWorldTransform();
        if (record.kinematic) {
            // The library's velocity of the move (btTransformUtil::calculateVelocity), its turn taken again only
            // when the rotations differ from the last ones: compared bit for bit, equal bits give the same turn.
            const btTransform& from = rb.getInterpolationWorldTransform();
            const btVector3 linear = (next.getOrigin() - from.getOrigin()) / dt;
            BodyRecord::FreeTurn& turn = record.freeTurn;
            const bool turnKept =
                turn.known && turn.dt == dt && same(turn.from, from.getBasis()) && same(turn.to, next.getBasis());
            if (!turnKept) {
                btVector3 axis;
                btScalar angle = 0.0F;
                btTransformUtil::calculateDiffAxisAngle(from, next, axis, angle);
                turn.angular = axis * angle / dt;
                turn.from = from.getBasis();
                turn.to = next.getBasis();
                turn.dt = dt;
                turn.known = true;
            }
            // A body standing where it stood: this integration writes what the body holds already.
            const bool still = turnKept && same(next, from) && same(linear, rb.getLinearVelocity()) &&
                               same(turn.angular, rb.getAngularVelocity());
            rb.setLinearVelocity(linear);
            rb.setAngularVelocity(turn.angular);
            if (still) {
                record.stillFor = dt;
                continue;
            }
        } else {
            // As the library integrates its bodies: the velocity first, then the pose with the new velocity.
            rb.setLinearVelocity(rb.getLinearVelocity() + pull * dt);
            btTransformUtil::integrateTransform(rb.getWorldTransform(), rb.getLinearVelocity(), rb.getAngularVelocity(),
                                                dt, next);
        }
        rb.setWorldTransform(next);
        rb.setInterpolationWorldTransform(next);
    }
}

void PhysicsWorldImpl::WriteBack(float dt) {
    for (auto& owned : _bodies) {
        BodyRecord& record = *owned;
        // Settled, standing still and placed as then: it would be found settled again, without reading the
        // library's body or the pose written.
        if (record.settled && record.stillFor == dt && record.placement.Same(record.body->transform())) {
            continue;
        }
        const bool dynamicMoving = !record.kinematic && record.rb->isActive();
        if (!dynamicMoving && !record.moved) {
            continue;
        }
        const btTransform& t = record.rb->getWorldTransform();
        Transform& transform = record.body->transform();
        // Nothing but the step moved the body since the sync before it: what it writes is what the library
        // holds, and its solids ride along where their places in its frame say, so the next sync need not
        // read the body again.
        const bool caughtUp = record.placement.Same(transform) &&
                              std::all_of(record.solids.begin(), record.solids.end(), [](const ColliderRecord* solid) {
                                  return solid->placement.Same(solid->collider->transform());
                              });
        if (caughtUp && record.wroteBack && t.getOrigin() == record.wroteFrom.getOrigin() &&
            t.getBasis() == record.wroteFrom.getBasis()) {
            record.settled = true;
            continue; // an awake body the step left where it was: its transform holds that pose already
        }
        record.settled = false;
        transform.setPosition(Vt(t.getOrigin()));
        transform.setRotation(Vt(t.getRotation()));
        record.written = ReadPose(transform);
        record.wroteFrom = t;
        record.wroteBack = caughtUp;
        if (caughtUp) {
            record.placement.Capture(transform);
            for (ColliderRecord* solid : record.solids) {
                const PhysicsPose world = Compose(record.written, solid->local);
                solid->built.center = world.position;
                solid->built.rotation = world.rotation;
                solid->placement.Capture(solid->collider->transform());
            }
        }
    }
}

void PhysicsWorldImpl::Step(float dt) {
    if (_stepping) {
        Log::Error("Physics: a step cannot run inside another step's reports");
        return;
    }
    if (!(dt > 0.0F) || !std::isfinite(dt)) {
        Log::Error("Physics: the step length must be positive and finite; got " + std::to_string(dt));
        return;
    }
    _stepping = true;
    Sync();
    PrepareBodies(dt);
    // One more than the objects: the solver adds a fixed body of its own.
    _solver.MakeRoomForBodies(_world.getNumCollisionObjects() + 1);
    _pass = Pass::Solve;
    ++_passes[0];
    _world.stepSimulation(dt, 0, dt);
    IntegrateFree(dt);
    WriteBack(dt);
    // Only what rides a body moved during the step.
    for (auto& record : _colliders) {
        if (record->object && record->body) {
            record->boxFresh = SyncObject(*record);
        }
    }
    _pass = Pass::Triggers;
    ++_passes[1];
    DetectTriggerPairs();
    _pass = Pass::Solve;
    Report();
    _stepping = false;
}

void PhysicsWorldImpl::DetectTriggerPairs() {
    // The library's collision pass, less the box update of an object whose box was just set for its pose: a
    // second update with the same box changes neither the broadphase's tree nor its pairs. One that stood
    // still is updated as the library would, which keeps it among the broadphase's moving proxies.
    btCollisionObjectArray& objects = _world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        bool fresh = false;
        if (object->getUserIndex() == ColliderObject) {
            auto* record = static_cast<ColliderRecord*>(object->getUserPointer());
            fresh = std::exchange(record->boxFresh, false);
        }
        if (object->isActive() && !fresh) {
            _world.updateSingleAabb(object);
        }
    }
    _world.computeOverlappingPairs();
    _dispatcher.dispatchAllCollisionPairs(_world.getPairCache(), _world.getDispatchInfo(), &_dispatcher);
}

// ----- Reports -----

void PhysicsWorldImpl::Recycle(std::vector<Touch>& touches) {
    for (Touch& touch : touches) {
        if (touch.points.capacity() > 0) {
            touch.points.clear();
            _spareReports.push_back(std::move(touch.points));
        }
    }
    touches.clear();
}

void PhysicsWorldImpl::Report() {
    std::vector<Touch>& current = _current;
    Recycle(current);
    Recycle(_entered);
    Recycle(_stayed);
    Recycle(_exited);
    const int manifolds = _dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        const std::size_t firstOfManifold = current.size();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderRecord* a = Resolve(objectA, point.m_index0);
            ColliderRecord* b = Resolve(objectB, point.m_index1);
            if (!a || !b || a == b) {
                continue;
            }
            const bool trigger = a->trigger || b->trigger;
            if (trigger && Excluded(*a, *b)) {
                continue;
            }
            if (point.getDistance() > (trigger ? 0.0F : ContactOffset)) {
                continue;
            }
            Vector3 normal = Vt(point.m_normalWorldOnB); // from b towards a
            if (a->serial > b->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            auto it = std::find_if(current.begin() + static_cast<std::ptrdiff_t>(firstOfManifold), current.end(),
                                   [&](const Touch& t) { return t.first == a->serial && t.second == b->serial; });
            if (it == current.end()) {
                Touch touch;
                touch.first = a->serial;
                touch.second = b->serial;
                touch.a = a->collider;
                touch.b = b->collider;
                touch.trigger = trigger;
                touch.awake = (a->body && a->body->rb->isActive()) || (b->body && b->body->rb->isActive());
                if (!trigger && !_spareReports.empty()) {
                    touch.points = std::move(_spareReports.back());
                    _spareReports.pop_back();
                } else if (!trigger) {
                    touch.points.reserve(ManifoldPoints);
                }
                current.push_back(std::move(touch));
                it = current.end() - 1;
            }
            if (!trigger) {
                const Vector3 position = (Vt(point.getPositionWorldOnA()) + Vt(point.getPositionWorldOnB())) * 0.5F;
                it->points.push_back({position, normal, point.getDistance(), a->collider, b->collider});
            }
        }
    }
    std::sort(current.begin(), current.end(), [](const Touch& x, const Touch& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    // A pair may show up in more than one manifold (a body's children): merge them.
    for (std::size_t i = 1; i < current.size();) {
        if (current[i].first == current[i - 1].first && current[i].second == current[i - 1].second) {
            auto& points = current[i - 1].points;
            points.insert(points.end(), current[i].points.begin(), current[i].points.end());
            if (current[i].points.capacity() > 0) {
                current[i].points.clear();
                _spareReports.push_back(std::move(current[i].points));
            }
            current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    // The points go with the report: the touches kept for the next step keep none.
    const auto takePoints = [](Touch& touch) {
        return Touch{touch.first, touch.second, touch.a, touch.b, touch.trigger, touch.awake, std::move(touch.points)};
    };
    std::vector<Touch>& entered = _entered;
    std::vector<Touch>& stayed = _stayed;
    std::vector<Touch>& exited = _exited;
    std::size_t p = 0;
    std::size_t c = 0;
    auto before = [](const Touch& x, const Touch& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    };
    while (p < _touching.size() || c < current.size()) {
        if (c == current.size() || (p < _touching.size() && before(_touching[p], current[c]))) {
            const Touch& gone = _touching[p++];
            // Pairs whose collider left the world end without a report.
            if (HasCollider(gone.first) && HasCollider(gone.second)) {
                exited.push_back(gone);
            }
        } else if (p == _touching.size() || before(current[c], _touching[p])) {
            entered.push_back(takePoints(current[c++]));
        } else {
            if (current[c].awake) {
                stayed.push_back(takePoints(current[c]));
            }
            ++p;
            ++c;
        }
    }
    _touching.swap(current);
    for (Touch& touch : _touching) {
        if (touch.points.capacity() > 0) {
            touch.points.clear();
            _spareReports.push_back(std::move(touch.points));
        }
    }
    Deliver(entered, stayed, exited);
}

namespace {

using Phase = ReportPhase;
using Receiver = ReportReceiver;

// Given a copy of the handlers: one of them may destroy the object (and the record holding the list). The
// collision report is the world's, filled afresh for each call, so that its contact list keeps its room.
// The receiver's target, self and other were found alive just before.
void Call(const Receiver& receiver, Collider* other, const std::vector<Handlers::Entry>& handlers,
          Collision& collision) {
    collision.collider = nullptr;
    collision.rigidbody = nullptr;
    collision.gameObject = nullptr;
    collision.contacts.clear();
    if (!receiver.trigger) {
        collision.collider = other;
        collision.rigidbody = receiver.otherBody.Get();
        collision.gameObject = &other->gameObject();
        collision.contacts.reserve(receiver.points->size());
        for (const ContactPoint& point : *receiver.points) {
            collision.contacts.push_back(receiver.flipped ? ContactPoint{point.point, -point.normal, point.separation,
                                                                         point.otherCollider, point.thisCollider}
                                                          : point);
        }
    }
    for (const Handlers::Entry& entry : handlers) {
        if (!entry.component || !receiver.other || !receiver.self) {
            continue;
        }
        if (receiver.trigger) {
            ITriggerCallbacks* callbacks = entry.trigger;
            if (!callbacks) {
                continue;
            }
            switch (receiver.phase) {
            case Phase::Enter:
                Guarded("OnTriggerEnter", [&] { callbacks->OnTriggerEnter(*other); });
                break;
            case Phase::Stay:
                Guarded("OnTriggerStay", [&] { callbacks->OnTriggerStay(*other); });
                break;
            case Phase::Exit:
                Guarded("OnTriggerExit", [&] { callbacks->OnTriggerExit(*other); });
                break;
            }
        } else {
            ICollisionCallbacks* callbacks = entry.collision;
            if (!callbacks) {
                continue;
            }
            switch (receiver.phase) {
            case Phase::Enter:
                Guarded("OnCollisionEnter", [&] { callbacks->OnCollisionEnter(collision); });
                break;
            case Phase::Stay:
                Guarded("OnCollisionStay", [&] { callbacks->OnCollisionStay(collision); });
                break;
            case Phase::Exit:
                Guarded("OnCollisionExit", [&] { callbacks->OnCollisionExit(collision); });
                break;
            }
        }
    }
}

} // namespace

void PhysicsWorldImpl::Deliver(const std::vector<Touch>& entered, const std::vector<Touch>& stayed,
                               const std::vector<Touch>& exited) {
    // The receivers of the last step are filled again in place, so that the list keeps its room.
    std::vector<Receiver>& receivers = _receivers;
    std::size_t used = 0;
    auto take = [&]() -> std::size_t {
        if (used == receivers.size()) {
            receivers.emplace_back();
        }
        return used++;
    };
    auto add = [&](const Touch& touch, Phase phase) {
        Collider* a = touch.a.Get();
        Collider* b = touch.b.Get();
        if (!a || !b) {
            return;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            const std::size_t index = take();
            Receiver& receiver = receivers[index];
            receiver.self = self;
            receiver.other = other;
            receiver.trigger = touch.trigger;
            receiver.phase = phase;
            receiver.otherBody = {};
            ColliderRecord* otherRecord = other->_record;
            if (otherRecord && otherRecord->body) {
                receiver.otherBody = otherRecord->body->body;
            }
            receiver.points = &touch.points;
            receiver.flipped = side != 0;
            receiver.target = &self->gameObject();
            receiver.bodySide = false;
            ColliderRecord* selfRecord = self->_record;
            if (selfRecord && selfRecord->body && &selfRecord->body->body->gameObject() != &self->gameObject()) {
                Receiver& bodySide = receivers[take()]; // may move the receivers: the first is found again
                const Receiver& first = receivers[index];
                bodySide.self = first.self;
                bodySide.other = first.other;
                bodySide.otherBody = first.otherBody;
                bodySide.trigger = first.trigger;
                bodySide.phase = first.phase;
                bodySide.points = first.points;
                bodySide.flipped = first.flipped;
                bodySide.target = &selfRecord->body->body->gameObject();
                bodySide.bodySide = true;
            }
        }
    };
    // One pass in pair order: each pair's report for this step, whatever its kind.
    std::size_t e = 0;
    std::size_t s = 0;
    std::size_t x = 0;
    auto before = [](const Touch* a, const Touch* b) {
        if (!b) {
            return true;
        }
        return a->first != b->first ? a->first < b->first : a->second < b->second;
    };
    while (e < entered.size() || s < stayed.size() || x < exited.size()) {
        const Touch* next = nullptr;
        Phase phase = Phase::Enter;
        if (e < entered.size() && before(&entered[e], next)) {
            next = &entered[e];
            phase = Phase::Enter;
        }
        if (s < stayed.size() && before(&stayed[s], next)) {
            next = &stayed[s];
            phase = Phase::Stay;
        }
        if (x < exited.size() && before(&exited[x], next)) {
            next = &exited[x];
            phase = Phase::Exit;
        }
        add(*next, phase);
        (phase == Phase::Enter ? e : (phase == Phase::Stay ? s : x))++;
    }
    for (std::size_t i = 0; i < used; ++i) {
        const Receiver& receiver = receivers[i];
        GameObject* target = receiver.target.Get();
        Collider* self = receiver.self.Get();
        Collider* other = receiver.other.Get();
        if (!target || !self || !other) {
            continue;
        }
        ColliderRecord* record = self->_record;
        Handlers* handlers = &_scratchHandlers;
        if (record && !receiver.bodySide) {
            handlers = &record->handlers;
        } else if (record && record->body && &record->body->body->gameObject() == target) {
            handlers = &record->body->handlers;
        }
        handlers->Refresh(*target);
        // The handlers of the report's kind, in their order; a receiver without any has nothing to call.
        _calling.clear();
        for (const Handlers::Entry& entry : handlers->entries) {
            if (receiver.trigger ? entry.trigger != nullptr : entry.collision != nullptr) {
                _calling.push_back(entry);
            }
        }
        if (!_calling.empty()) {
            Call(receiver, other, _calling, _collision);
        }
    }
}

// ----- Hooks -----

void ColliderEnabled(Collider& collider) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log::Error("Physics: no PhysicsWorld is running; the collider of '" + collider.name() +
                   "' takes no part in physics");
        return;
    }
    if (!PhysicsWorldImpl::RecordOf(collider)) {
        world->Impl().AddCollider(collider);
    }
}

void ColliderDisabled(Collider& collider) {
    if (ColliderRecord* record = PhysicsWorldImpl::RecordOf(collider)) {
        record->world->RemoveCollider(*record);
    }
}

void ColliderDestroyed(Collider& collider) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->Impl().ForgetCollider(collider.GetInstanceID());
    }
}

void ColliderChanged(Collider& collider) {
    PhysicsWorldImpl::MarkChanged(collider);
}

void BodyEnabled(Rigidbody& body) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        // A kinematic body only follows its transform, so outside any world (a menu's figure) it loses nothing.
        if (!body.isKinematic()) {
            Log::Error("Physics: no PhysicsWorld is running; the body of '" + body.name() + "' is not simulated");
        }
        return;
    }
    if (!PhysicsWorldImpl::RecordOf(body)) {
        world->Impl().AddBody(body);
    }
}

void BodyDisabled(Rigidbody& body) {
    if (BodyRecord* record = PhysicsWorldImpl::RecordOf(body)) {
        record->world->RemoveBody(*record);
    }
}

void BodyChanged(Rigidbody& body) {
    PhysicsWorldImpl::MarkChanged(body);
}

bool BodyVelocity(const Rigidbody& body, bool angular, Vector3& value) {
    BodyRecord* record = PhysicsWorldImpl::RecordOf(body);
    if (!record) {
        return false;
    }
    value = Vt(angular ? record->rb->getAngularVelocity() : record->rb->getLinearVelocity());
    return true;
}

bool SetBodyVelocity(Rigidbody& body, bool angular, const Vector3& value) {
    BodyRecord* record = PhysicsWorldImpl::RecordOf(body);
    if (!record) {
        return false;
    }
    // The body's own flag, not the record's: a body turned dynamic this frame takes the speed it is given now,
    // since turning it dynamic keeps the velocity it holds.
    if (body.isKinematic()) {
        return true;
    }
    record->Stir();
    if (angular) {
        record->rb->setAngularVelocity(Bt(value));
    } else {
        record->rb->setLinearVelocity(Bt(value));
    }
    record->world->Wake(*record);
    return true;
}

bool BodyPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) {
    BodyRecord* record = PhysicsWorldImpl::RecordOf(body);
    if (!record) {
        return false;
    }
    const btTransform& t = record->rb->getWorldTransform();
    position = Vt(t.getOrigin());
    rotation = Vt(t.getRotation());
    return true;
}

bool TeleportBody(Rigidbody& body, const Vector3& position, const Quaternion& rotation) {
    BodyRecord* record = PhysicsWorldImpl::RecordOf(body);
    if (!record) {
        return false;
    }
    record->world->Teleport(*record, position, rotation);
    return true;
}

bool BodySleeping(const Rigidbody& body, bool& sleeping) {
    BodyRecord* record = PhysicsWorldImpl::RecordOf(body);
    if (!record) {
        return false;
    }
    sleeping = record->rb->getActivationState() == ISLAND_SLEEPING;
    return true;
}

bool SetBodySleeping(Rigidbody& body, bool sleeping) {
    BodyRecord* record = PhysicsWorldImpl::RecordOf(body);
    if (!record) {
        return false;
    }
    if (sleeping) {
        record->Stir();
        record->rb->setLinearVelocity(btVector3(0, 0, 0));
        record->rb->setAngularVelocity(btVector3(0, 0, 0));
        record->rb->forceActivationState(ISLAND_SLEEPING);
    } else {
        record->world->Wake(*record);
    }
    return true;
}

} // namespace Detail

// ----- PhysicsWorld -----

PhysicsWorld::PhysicsWorld(PlayerLoop& loop) : _impl(std::make_unique<Detail::PhysicsWorldImpl>()), _loop(loop) {
    PhysicsWorld*& current = Detail::CurrentOf(_loop);
    _previous = current;
    current = this;
    _system = _loop.AddSystem(
        PlayerLoopPhase::FixedUpdate,
        [this] {
            if (_impl->autoSimulation) {
                _impl->Step(Time::fixedDeltaTime());
            }
        },
        StepOrder);
}

PhysicsWorld::~PhysicsWorld() {
    _loop.RemoveSystem(_system);
    _impl->DetachAll();
    if (PhysicsWorld*& current = Detail::CurrentOf(_loop); current == this) {
        current = _previous;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return Detail::g_current.Get();
}

Vector3 PhysicsWorld::gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::setGravity(const Vector3& value) {
    if (!Detail::IsFinite(value)) {
        Log::Error("Physics: the gravity must be finite");
        return;
    }
    _impl->SetGravity(value);
}

bool PhysicsWorld::autoSimulation() const {
    return _impl->autoSimulation;
}

void PhysicsWorld::setAutoSimulation(bool value) {
    _impl->autoSimulation = value;
}

bool PhysicsWorld::queriesHitTriggers() const {
    return _impl->queriesHitTriggers;
}

void PhysicsWorld::setQueriesHitTriggers(bool value) {
    if (value != _impl->queriesHitTriggers) {
        _impl->QueriesChanged();
    }
    _impl->queriesHitTriggers = value;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Physics: IgnoreLayerCollision needs layers 0 to 31; got " + std::to_string(layer1) + " and " +
                   std::to_string(layer2));
        return;
    }
    _impl->SetLayerCollision(layer1, layer2, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        return false;
    }
    return !_impl->LayersCollide(layer1, layer2);
}

void PhysicsWorld::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore) {
    _impl->SetIgnore(collider1, collider2, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& collider1, const Collider& collider2) const {
    return _impl->Ignored(collider1.GetInstanceID(), collider2.GetInstanceID());
}

void PhysicsWorld::Simulate(float step) {
    _impl->Step(step);
}

} // namespace Engine
