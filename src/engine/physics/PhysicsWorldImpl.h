#pragma once

// Internal to engine/physics: the world's records of colliders and bodies over the physics library, shared
// by the files that step the world and that answer its queries. Nothing outside engine/physics includes it.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentsStamp.h"
#include "engine/memory/RecycledBlocks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine::Detail {

// Solid contacts within this distance count as touching; trigger overlaps need a real overlap.
constexpr float ContactOffset = 0.01F;
// Rounding of box edges the library keeps inside a box; thin boxes get less.
constexpr float BoxMargin = 0.04F;
constexpr float HullMargin = 0.01F;
constexpr float MinExtent = 0.0005F;
constexpr int ColliderObject = 1;
constexpr int BodyObject = 2;

inline btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 Vt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion Vt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct PhysicsPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;

    bool Same(const PhysicsPose& other) const {
        return position.Equals(other.position) && rotation.Equals(other.rotation);
    }
    btTransform Bt() const { return btTransform(Detail::Bt(rotation), Detail::Bt(position)); }
};

inline PhysicsPose ReadPose(const Transform& transform) {
    return {transform.position(), transform.rotation()};
}

// The pose of `child` in the frame of `parent`.
inline PhysicsPose Relative(const PhysicsPose& parent, const PhysicsPose& child) {
    const Quaternion inverse = Quaternion::Inverse(parent.rotation);
    return {inverse * (child.position - parent.position), inverse * child.rotation};
}

// The inverse of Relative: the child's placement in the world from its placement in the parent's frame.
inline PhysicsPose Compose(const PhysicsPose& parent, const PhysicsPose& local) {
    return {parent.position + parent.rotation * local.position, parent.rotation * local.rotation};
}

inline bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

inline bool SameSize(const WorldShape& a, const WorldShape& b) {
    return a.type == b.type && a.radius == b.radius && a.halfExtents.Equals(b.halfExtents) &&
           a.halfSegment == b.halfSegment && a.scale.Equals(b.scale) && a.mesh == b.mesh && a.convex == b.convex;
}

inline std::uint64_t PairKey(InstanceId a, InstanceId b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// A transform with its placement stamp, as last seen: while they stand, so does everything derived from the
// transform's world placement, and comparing them reads no placement.
class SeenPlacement {
public:
    bool Same(const Transform& transform) const {
        return _transform == &transform && transform.placementStamp() == _stamp;
    }
    void Capture(const Transform& transform) {
        _transform = &transform;
        _stamp = transform.placementStamp();
    }
    void Forget() {
        _transform = nullptr;
        _stamp = 0;
    }

private:
    const Transform* _transform = nullptr; // compared, never followed
    std::uint64_t _stamp = 0;
};

// The report handlers on an object, kept while its components stay the same, so that finding them costs
// no type tests in the steady state.
struct Handlers {
    struct Entry {
        Ref<Component> component;
        ITriggerCallbacks* trigger;
        ICollisionCallbacks* collision;
    };
    std::vector<Component*> seen;
    std::vector<Entry> entries;
    std::vector<Ref<Component>> alive; // every component seen, to tell a new one at an old address
    std::vector<Component*> now;       // Refresh's, kept so that a steady refresh allocates nothing
    const GameObject* of = nullptr;    // compared, never followed
    std::uint64_t stamp = 0;           // its Detail::ComponentsStamp when the lists were made
    bool fitted = false;               // Fit has sized the lists for the object
    std::uint64_t fittedStamp = 0;     // its Detail::ComponentsStamp then

    static constexpr std::size_t Least = 8;

    // Forgets the object; the lists keep their room.
    void Reset() {
        seen.clear();
        entries.clear();
        alive.clear();
        now.clear();
        of = nullptr;
        stamp = 0;
        fitted = false;
        fittedStamp = 0;
    }

    // Room for the object's components in every list, taken when its collider or body joins and again whenever
    // its components changed since (a unit is built on after its collider joins), so that its first touch in the
    // fight finds the room in place. Lists that have more room keep it.
    void Fit(const GameObject& object) {
        const std::uint64_t objectStamp = Detail::ComponentsStamp(object);
        if (fitted && objectStamp == fittedStamp) {
            return;
        }
        fitted = true;
        fittedStamp = objectStamp;
        now.clear();
        now.reserve(Least);
        Detail::FindComponents(object, &Detail::IsComponentOf<Component>, now);
        const std::size_t room = std::max(now.size(), Least);
        now.clear();
        Reserve(room);
    }

    // Room for that many components in every list.
    void Reserve(std::size_t room) {
        now.reserve(room);
        seen.reserve(room);
        entries.reserve(room);
        alive.reserve(room);
    }
    std::size_t Room() const { return now.capacity(); }

    void Refresh(const GameObject& object) {
        // The stamps are unique in a world, so an object at a reused address does not match; 0 is never
        // trusted, as every object starts with it.
        if (&object == of && Detail::ComponentsStamp(object) == stamp && stamp != 0) {
            return;
        }
        of = &object;
        stamp = Detail::ComponentsStamp(object);
        now.clear();
        Detail::FindComponents(object, &Detail::IsComponentOf<Component>, now);
        if (now == seen && std::all_of(alive.begin(), alive.end(), [](const Ref<Component>& c) { return bool(c); })) {
            return;
        }
        seen.swap(now);
        entries.clear();
        alive.clear();
        alive.reserve(seen.size());
        for (Component* component : seen) {
            alive.emplace_back(component);
            auto* trigger = dynamic_cast<ITriggerCallbacks*>(component);
            auto* collision = dynamic_cast<ICollisionCallbacks*>(component);
            if (trigger || collision) {
                entries.push_back({component, trigger, collision});
            }
        }
    }
};

// An object as the last passes of one kind (the solver's, the triggers') saw it: a pair whose two objects stood
// where they were, both times, gives the same touch again, so its manifold from the pass before stands without
// a new test.
struct PassSight {
    std::uint64_t pass = 0; // the pass of its kind that saw it last; 0: none
    btTransform transform = btTransform::getIdentity();
    std::uint64_t placements = 0; // the body's child placements (BodyRecord::placements) then
    bool active = false;
    bool still = false;     // seen by the pass before that one too, in the same place
    bool wasActive = false; // its activity in the pass before
};

enum class ReportPhase : std::uint8_t { Enter, Stay, Exit };

// One object's report of a touch: the object the handlers are on, and the touch as seen from its collider.
struct ReportReceiver {
    Ref<GameObject> target;
    bool bodySide = false; // the target is the body's object, not the collider's
    Ref<Collider> self;
    Ref<Collider> other;
    Ref<Rigidbody> otherBody;
    bool trigger = false;
    ReportPhase phase = ReportPhase::Enter;
    // The touch's points, read only when a handler is called: the touch lists stand until the reports end.
    const std::vector<ContactPoint>* points = nullptr;
    bool flipped = false; // self is the touch's second collider: the points are turned to be seen from it
};

struct BodyRecord;

// What every sync reads of each record comes first, in one cache line of it: most records stand still, and a
// sync only looks at them.
struct ColliderRecord {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionObject> object; // own object when not part of a body; dropped before the shapes
    SeenPlacement placement;                   // the transform as of `built`
    BodyRecord* body = nullptr;
    int layer = 0;
    bool solid = false;   // part of the body's compound
    bool trigger = false; // as placed
    bool hasShape = false;
    bool warnedConcave = false;
    bool warnedPose = false;
    bool boxFresh = false; // its box was set for its pose since the step's solve pass
    PhysicsWorldImpl* world = nullptr;
    InstanceId id = 0;
    std::uint64_t serial = 0;        // order of joining the world; a new stay gets a new serial
    std::uint32_t excludeLayers = 0; // the collider's, as of the last sync
    WorldShape built;                // the shape as last synced (world placement and size)
    PhysicsPose local;               // placement in the body's frame (solid) or in the world (own object)
    // Dropped in the reverse order: the mesh shapes before the data they read.
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const PhysicsMesh> meshKeep;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> meshBase;
    Handlers handlers;               // of the collider's object
    std::array<PassSight, 2> sights; // of its own object, at the solver's and the triggers' passes

    ColliderRecord() = default;
    ColliderRecord(const ColliderRecord&) = delete;
    ColliderRecord& operator=(const ColliderRecord&) = delete;
    ColliderRecord& operator=(ColliderRecord&&) = default;
    ~ColliderRecord() { object.reset(); }
};

// What the sync and the step's passes over every body read first, in one cache line of it: most bodies stand
// idle (pooled objects), and a pass only looks at them.
struct BodyRecord {
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rb;     // dropped before the compound it holds
    std::vector<ColliderRecord*> solids; // in joining order; child i of the compound
    SeenPlacement placement;             // the transform as of `written`
    bool settingsDirty = true;
    bool kinematic = false;
    bool moved = false;     // a kinematic move ran in the last step
    bool wroteBack = false; // `placement` was captured by that write-back, not by a sync since
    bool warnedPose = false;
    // The step length of the free integration (IntegrateFree) that left the body bit for bit as it found it; 0
    // once anything wrote the body since. Another of that length would do so again: the pooled bodies that
    // wait outside the library's world are passed over without being read.
    btScalar stillFor = 0.0F;
    // The last write-back found the body where it had written it, and nothing wrote or placed the body since:
    // while it also stands still and its placement stamp stands, the next finds the same.
    bool settled = false;
    // Anything but IntegrateFree wrote the library's body (its pose, velocities, settings or activation).
    void Stir() {
        stillFor = 0.0F;
        settled = false;
    }
    PhysicsWorldImpl* world = nullptr;
    std::uint64_t serial = 0;
    btCompoundShape compound{true};
    PhysicsPose written;             // the Transform's pose as last read or written
    btTransform wroteFrom;           // the library's pose the step last wrote back
    Handlers handlers;               // of the body's object
    std::uint64_t placements = 0;    // counts the changes of its solids' places in its frame (the compound's children)
    std::array<PassSight, 2> sights; // at the solver's and the triggers' passes
    // IntegrateFree's angular velocity of a kinematic body from its last move, with the rotations and step it came
    // from: a body that travels without turning makes the same turn step after step.
    struct FreeTurn {
        btMatrix3x3 from;
        btMatrix3x3 to;
        btScalar dt = 0.0F;
        btVector3 angular;
        bool known = false;
    } freeTurn;

    BodyRecord() = default;
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(const BodyRecord&) = delete;
    ~BodyRecord() { rb.reset(); }
};

class PhysicsWorldImpl {
public:
    enum class Pass : std::uint8_t { Solve, Triggers };

    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* configuration, PhysicsWorldImpl& owner)
            : btCollisionDispatcher(configuration), world(owner) {
            setNearCallback(&PhysicsWorldImpl::NearCallback);
        }
        PhysicsWorldImpl& world;
    };

    struct Filter final : btOverlapFilterCallback {
        explicit Filter(PhysicsWorldImpl& owner) : world(owner) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            return world.Allowed(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                 static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        }
        PhysicsWorldImpl& world;
    };

    // The depth of two convex shapes whose cores overlap. A trigger pair's report only asks whether the shapes
    // overlap, never how deep or where: in the trigger pass the overlap is settled by the distance of the cores
    // against the margins (a separation search alone), without the costly search of the penetration's depth.
    // Solid pairs, and queries, get the full depth.
    struct DepthSolver final : btConvexPenetrationDepthSolver {
        explicit DepthSolver(const PhysicsWorldImpl& owner) : world(owner) {}
        bool calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* a, const btConvexShape* b,
                          const btTransform& transformA, const btTransform& transformB, btVector3& axis, btVector3& onA,
                          btVector3& onB, btIDebugDraw* draw) override;
        const PhysicsWorldImpl& world;
        btGjkEpaPenetrationDepthSolver full;
    };

    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // Component hooks.
    void AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord& record);
    void AddBody(Rigidbody& body);
    void RemoveBody(BodyRecord& record);
    void ForgetCollider(InstanceId id);
    void DetachAll();
    static ColliderRecord* RecordOf(const Collider& collider) { return collider._record; }
    static BodyRecord* RecordOf(const Rigidbody& body) { return body._record; }
    static void MarkChanged(Collider& collider) {
        if (ColliderRecord* record = collider._record) {
            record->world->_structureDirty = true;
            record->placement.Forget();
        }
    }
    static void MarkChanged(Rigidbody& body) {
        if (BodyRecord* record = body._record) {
            record->settingsDirty = true;
            record->world->_settingsDirty = true;
        }
    }
    void Wake(BodyRecord& record);
    void Teleport(BodyRecord& record, const Vector3& position, const Quaternion& rotation);

    // Settings.
    Vector3 gravity = {0.0F, -9.81F, 0.0F};
    bool queriesHitTriggers = true;
    bool autoSimulation = true;
    void SetGravity(const Vector3& value);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return ((_layerCollision[a] >> b) & 1U) != 0; }
    // Either collider leaves out the other's layer (Collider::excludeLayers).
    static bool Excluded(const ColliderRecord& a, const ColliderRecord& b) {
        return ((a.excludeLayers >> b.layer) & 1U) != 0 || ((b.excludeLayers >> a.layer) & 1U) != 0;
    }
    static bool TriggerPairExcluded(const btCollisionObject* a, const btCollisionObject* b);
    // Every shape of one object meets every shape of the other through a test that adds at most one point.
    static bool SinglePointPair(const btCollisionObject* a, const btCollisionObject* b);
    void SetIgnore(Collider& a, Collider& b, bool ignore);
    bool Ignored(InstanceId a, InstanceId b) const { return !_ignored.empty() && _ignored.count(PairKey(a, b)) != 0; }

    // Stepping.
    void Sync();
    void Step(float dt);

    // Queries.
    enum class Cast : std::uint8_t { Ray, Sphere, Box, Capsule };
    struct QueryShape {
        Cast kind = Cast::Ray;
        Vector3 center;
        Quaternion rotation = Quaternion::identity;
        float radius = 0.0F;
        Vector3 halfExtents;
        float halfSegment = 0.0F; // capsule, along the rotation's up
    };
    struct Found {
        RaycastHit hit;
        InstanceId id;
    };
    // Single: the nearest hit, past the colliders the shape starts in. Otherwise every hit, nearest first,
    // those it starts in at distance 0. The list is the world's own, valid until the next cast: queries made every
    // frame allocate nothing once it has grown.
    const std::vector<Found>& CastShape(const QueryShape& shape, const Vector3& direction, float maxDistance, int mask,
                                        QueryTriggerInteraction triggers, bool single);
    // Into `result`, emptied first.
    void Overlap(const QueryShape& shape, int mask, QueryTriggerInteraction triggers, bool any,
                 std::vector<Collider*>& result);
    // Changes whenever a query that sees only those layers might answer otherwise, whatever its shape (synced
    // first): the newest change of a collider of its own on them. A body's colliders move in the step unseen
    // here: while one is on those layers, every ask gives a new stamp.
    std::uint64_t QueryStamp(int mask);
    // What a query sees changed on every layer.
    void QueriesChanged() {
        for (std::size_t layer = 0; layer < _layerChanges.size(); ++layer) {
            Changed(static_cast<int>(layer));
        }
    }
    // Whether anything overlaps the shape; asks with a list of the world's own.
    bool Overlapped(const QueryShape& shape, int mask, QueryTriggerInteraction triggers) {
        Overlap(shape, mask, triggers, true, _overlapped);
        return !_overlapped.empty();
    }

private:
    friend struct Filter;

    struct Candidate {
        ColliderRecord* record;
        btCollisionObject* object; // the object in the world (the body's for a solid)
        btTransform transform;     // the collider's shape placement
    };
    struct Touch {
        std::uint64_t first = 0; // serials, first < second
        std::uint64_t second = 0;
        Ref<Collider> a; // the collider with the lower serial
        Ref<Collider> b;
        bool trigger = false;
        bool awake = false;
        std::vector<ContactPoint> points; // normals as seen from a
    };

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // The object's sight as of this pass of the kind, taken at its first pair in the pass.
    const PassSight& SightOf(const btCollisionObject* object, bool trigger);
    bool Allowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool CollidersAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
    ColliderRecord* Resolve(const btCollisionObject* object, int index) const;

    // Whether a collider of that serial is in the world (_colliders is in serial order).
    bool HasCollider(std::uint64_t serial) const;
    void Recycle(std::unique_ptr<ColliderRecord> record);
    void ResolveAttachments();
    // Handlers::Fit, with the room of the largest object's components in every record's handlers, in Deliver's
    // scratch handlers, which serve any object whose record left before its report (a pooled projectile put away
    // by the touch before), and in its list of handlers to call: reports and joins again then allocate nothing.
    void FitHandlers(Handlers& handlers, const GameObject& object);
    void Place(ColliderRecord& record);
    void Unplace(ColliderRecord& record);
    bool BuildShape(ColliderRecord& record, const WorldShape& shape);
    // Of a body whose settings changed or that was placed since the last sync. False when the body is left to
    // catch up at the next sync.
    bool SyncBody(BodyRecord& record);
    std::uint64_t WorldChangeStamp() const;
    // True when it moved the object and set its box.
    bool SyncObject(ColliderRecord& record);
    void RebuildCompound(BodyRecord& record);
    void ApplySettings(BodyRecord& record);
    void Refilter(ColliderRecord& record);
    void RefilterObject(btCollisionObject* object);
    // The change of angular velocity that the angular momentum gives the body.
    static Vector3 InverseInertia(const BodyRecord& record, const Vector3& angularMomentum);
    void PrepareBodies(float dt);
    void IntegrateFree(float dt);
    // Of the step of that length.
    void WriteBack(float dt);
    void DetectTriggerPairs(); // the collision pass after the bodies moved
    void Report();
    void Deliver(const std::vector<Touch>& entered, const std::vector<Touch>& stayed, const std::vector<Touch>& exited);

    // The colliders whose boxes meet the box and that the query sees. The list is the world's, kept so that a
    // query allocates nothing in the steady state: good until the next call.
    std::vector<Candidate>& Candidates(const btVector3& min, const btVector3& max, int mask,
                                       QueryTriggerInteraction triggers);
    // Into _aabbFound: the objects of the broadphase's tree whose boxes meet the box.
    void CollectInBox(const btDbvt& tree, const btDbvtVolume& box);
    // Empties the touches' lists, their point lists going to _spareReports for the touches to come.
    void Recycle(std::vector<Touch>& touches);
    bool SeesTriggers(QueryTriggerInteraction triggers) const {
        return triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
    bool Overlaps(btCollisionObject& query, const Candidate& candidate);
    // A collider of its own on the layer joined, left, moved, reshaped or took or left the layer.
    void Changed(int layer) { _layerChanges[static_cast<std::size_t>(layer) & 31U] = ++_queryChanges; }

    // The solver's list of a step's bodies, with room made for every object of the world before a step: it grows
    // in the step where objects were added, not at the first contact that gathers more bodies than any before.
    class Solver : public btSequentialImpulseConstraintSolver {
    public:
        void MakeRoomForBodies(int count) {
            if (m_tmpSolverBodyPool.capacity() < count) {
                m_tmpSolverBodyPool.reserve(count);
            }
        }
    };

    DepthSolver _depthSolver{*this}; // outlives the pair algorithms that point at it
    btDefaultCollisionConfiguration _configuration;
    Dispatcher _dispatcher{&_configuration, *this};
    btDbvtBroadphase _broadphase;
    Solver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    Filter _filter{*this};
    btCollisionObject _scratch;         // stands in for a body's child in pair tests
    std::vector<Found> _found;          // CastShape's hits
    std::vector<Collider*> _overlapped; // the checks', kept so that a check allocates nothing

    std::vector<std::unique_ptr<ColliderRecord>> _colliders; // joining order
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    // Records of colliders that left, kept with their lists' room for the colliders that join next (pooled
    // projectiles leave and join all match long).
    std::vector<std::unique_ptr<ColliderRecord>> _spareColliders;
    std::size_t _handlersRoom = Handlers::Least; // FitHandlers' room, of the largest object yet
    Handlers _scratchHandlers;                   // Deliver's, for a receiver that has no record of its own
    // Pairs are ignored and allowed again each time a pooled projectile changes hands: the set's nodes come from
    // kept blocks.
    std::unordered_set<std::uint64_t, std::hash<std::uint64_t>, std::equal_to<>, RecycledAllocator<std::uint64_t>>
        _ignored;
    std::array<std::uint32_t, 32> _layerCollision{};
    std::uint64_t _lastSerial = 0;
    bool _structureDirty = false;
    // A sync with nothing changed since the last one has nothing to do: the queries of one frame sync once.
    bool _settingsDirty = true;      // some body's settings changed
    std::uint64_t _syncedStamp = 0;  // the world's change stamp as of the last sync
    std::uint64_t _syncedLayers = 0; // Detail::LayersStamp as of the last sync's look at the layers
    bool _synced = false;            // _syncedStamp is one
    // QueryStamp's: each layer's newest change, from one count; and the layers of the bodies' colliders, known
    // until a body's collider joins, leaves or changes its layer.
    std::array<std::uint64_t, 32> _layerChanges{};
    std::uint64_t _queryChanges = 0;
    std::uint32_t _solidLayers = 0;
    bool _solidLayersKnown = false;
    Pass _pass = Pass::Solve;
    std::array<std::uint64_t, 2> _passes{}; // counts the solver's and the triggers' passes
    bool _stepping = false;
    std::vector<Touch> _touching; // as of the last step, sorted by (first, second)
    // Report's and Deliver's, kept between steps so that their buffers serve the next one.
    std::vector<Touch> _current;
    std::vector<Touch> _entered;
    std::vector<Touch> _stayed;
    std::vector<Touch> _exited;
    std::vector<ReportReceiver> _receivers;
    std::vector<Handlers::Entry> _calling;
    std::vector<std::vector<ContactPoint>> _spareReports; // emptied point lists, with their room
    Collision _collision;                                 // the report handed to the collision handlers
    // Candidates' lists.
    std::vector<btCollisionObject*> _aabbFound;
    std::vector<const btDbvtNode*> _walk; // CollectInBox's nodes still to visit
    std::vector<Candidate> _candidates;
};

} // namespace Engine::Detail
