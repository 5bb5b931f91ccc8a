/*
 * Answers path, nearest-point and ray queries on Detour meshes, one mesh per agent type, and walks
 * the registered agents along their planned paths once per Update. Queries from the static front
 * end go to the current world and on to its implementation, which first places points on a mesh
 * and then runs the library's search. Agents only record wishes such as a destination; the next
 * update plans the path, moves the agent over the surface and writes its transform. Polygon
 * references and kept answers belong to one loaded mesh, so adding or removing a mesh forgets kept
 * placements and places the agents anew.
 */
#include "engine/navigation/NavigationWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshDataImpl.h"
#include "engine/perworld/PerWorld.h"
#include "engine/time/Time.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
namespace Detail {
namespace {

// The world's current one (the one made last and not yet ended), kept in the world that owns the loop.
PerWorld<NavigationWorld*> g_current;

// Returns a reference to the slot, so the constructor and destructor can both read the current
// world and replace it. A loop without storage of its own falls back to the slot of the running
// context.
NavigationWorld*& CurrentOf(PlayerLoop& loop) {
    WorldStorage* storage = loop.WorldStorage();
    return storage ? g_current.In(*storage) : g_current.Get();
}

// Capacities of the stack buffers and of the search's node pool. A corridor of more than 512
// polygons is cut to its first 512, which CalculatePath then reports as a partial path.
constexpr int MaxPolygons = 512;
constexpr int MaxCorners = 256;
constexpr int MaxSearchNodes = 4096;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct FreeQuery {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// The closest points on polygons to the one point asked about last. A bot's step asks twice about its position:
// whether it is within reach of the mesh, then where it lies with its agent's extents; the larger box holds the
// smaller one's polygons, so their closest points are found once. They depend on the mesh, the polygon and the
// point only.
struct ClosestPoints {
    struct Point {
        dtPolyRef polygon = 0;
        float position[3] = {0, 0, 0};
        bool over = false;
    };

    const dtNavMeshQuery* query = nullptr;
    float center[3] = {0, 0, 0};
    std::size_t count = 0;
    std::array<Point, 32> points{};

    void Forget() {
        query = nullptr;
        count = 0;
    }
};

// Detour's nearest-polygon search over the polygons it finds in the box, with the closest points kept: the same
// polygons in the same order, the same distance and the same strict comparison give the same answer.
class NearestPolygon final : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, const float* center, ClosestPoints& kept)
        : _query(query), _center(center), _kept(kept) {
        // The kept points stay only if both the query and the exact bits of the centre match.
        // Comparing bits means 0.0 and -0.0 count as different points, which costs a recomputation
        // but never gives another point's answer.
        if (_kept.query != &query || std::memcmp(_kept.center, center, sizeof _kept.center) != 0) {
            _kept.query = &query;
            std::copy(center, center + 3, _kept.center);
            _kept.count = 0;
        }
    }

    // The library may hand over the polygons of one search in several batches, so the best
    // candidate so far lives in the members and carries over from call to call.
    void process(const dtMeshTile* tile, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        // No distance is below none: once a polygon is met at none, no later one can be strictly nearer.
        for (int i = 0; i < count && _nearestDistanceSqr != 0.0F; ++i) {
            // The reference may point at the spare slot, which the next call overwrites, so it
            // must not be held beyond this pass of the loop.
            const ClosestPoints::Point& closest = ClosestOn(refs[i]);
            const float dy = _center[1] - closest.position[1];
            float distanceSqr = 0.0F;
            if (closest.over) {
                // Over the polygon and within climbing height of it counts as on it.
                const float above = (dy < 0.0F ? -dy : dy) - tile->header->walkableClimb;
                // With a climb of 0.4, a point 0.3 above or below the polygon scores 0, while one
                // 1.0 above scores 0.6 * 0.6 = 0.36.
                distanceSqr = above > 0.0F ? above * above : 0.0F;
            } else {
                // Summed as the library sums it; both are built without fused multiply-adds.
                const float dx = _center[0] - closest.position[0];
                const float dz = _center[2] - closest.position[2];
                distanceSqr = dx * dx + dy * dy + dz * dz;
            }
            // Strictly less: of two polygons equally near, the one met first wins, so the answer
            // depends on the order in which the library reports them.
            if (distanceSqr < _nearestDistanceSqr) {
                std::copy(closest.position, closest.position + 3, _nearest);
                _nearestDistanceSqr = distanceSqr;
                _nearestRef = refs[i];
            }
        }
    }

    dtPolyRef nearestRef() const { return _nearestRef; }
    const float* nearestPoint() const { return _nearest; }

private:
    const ClosestPoints::Point& ClosestOn(dtPolyRef polygon) {
        for (std::size_t i = 0; i < _kept.count; ++i) {
            if (_kept.points[i].polygon == polygon) {
                return _kept.points[i];
            }
        }
        // Once all 32 slots are taken, further polygons are worked out in the spare slot: still
        // correct, but computed again at the next ask.
        ClosestPoints::Point& point = _kept.count < _kept.points.size() ? _kept.points[_kept.count++] : _spare;
        point.polygon = polygon;
        point.over = false;
        // The library sets the flag when the centre lies over the polygon seen from above; process
        // then scores by height alone instead of by full distance.
        _query.closestPointOnPoly(polygon, _center, point.position, &point.over);
        return point;
    }

    const dtNavMeshQuery& _query;
    const float* _center;
    ClosestPoints& _kept;
    ClosestPoints::Point _spare;
    float _nearest[3] = {0, 0, 0};
    float _nearestDistanceSqr = FLT_MAX;
    dtPolyRef _nearestRef = 0;
};

} // namespace

// Owns the loaded meshes, the list of attached agents and the small caches that speed up placing
// points. The caches are changed by queries without any lock, so queries on one world must not run
// at the same time.
class NavigationWorldImpl {
public:
    // The query works on the mesh inside the data, so both live together. Members are destroyed in
    // reverse order, which frees the query before this share of the data is let go; keep the data
    // declared first.
    struct Loaded {
        std::shared_ptr<const NavMeshData> data;
        std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    };
    // A point placed on a mesh.
    struct Located {
        // Points into the map of loaded meshes and holds until that entry is erased.
        const Loaded* mesh = nullptr;
        dtPolyRef polygon = 0;
        Vector3 point;
    };

    // Clears each living agent's pointer to this world, so an agent that outlives it does not call
    // into freed memory from its own destructor.
    ~NavigationWorldImpl() { DetachAll(); }

    // Each refusal returns before anything is changed, so a failed add leaves the loaded meshes,
    // the caches and the agents as they were. A second mesh for a type is refused rather than
    // swapped in: remove the old one first.
    bool Add(std::shared_ptr<const NavMeshData> data) {
        if (!data) {
            Log::Error("NavigationWorld: no navigation mesh to add");
            return false;
        }
        const int type = data->settings().agentTypeID;
        if (_meshes.count(type) != 0) {
            Log::Error("NavigationWorld: agent type " + std::to_string(type) + " has a navigation mesh already");
            return false;
        }
        Loaded loaded;
        loaded.query.reset(dtAllocNavMeshQuery());
        if (!loaded.query || dtStatusFailed(loaded.query->init(data->Impl().mesh.get(), MaxSearchNodes))) {
            Log::Error("NavigationWorld: could not query the navigation mesh");
            return false;
        }
        // Moved only now, because the type and the query's setup above still read from it.
        loaded.data = std::move(data);
        _meshes.emplace(type, std::move(loaded));
        ForgetLocated();
        _closest.Forget(); // a new query may take a removed one's address
        // Lets the error be logged again if this type's mesh is later removed and then asked for.
        _missingReported.erase(type);
        RelocateAgents();
        return true;
    }

    // Removing a type that has no mesh does nothing. Otherwise agents of that type end up off the
    // mesh and lose their path, while agents of other types are placed again where they stand.
    void Remove(int type) {
        if (_meshes.erase(type) != 0) {
            ForgetLocated();
            RelocateAgents();
        }
    }

    void RemoveAll() {
        _meshes.clear();
        ForgetLocated();
        RelocateAgents();
    }

    bool Has(int type) const { return _meshes.count(type) != 0; }

    const Loaded* Mesh(int type) {
        auto it = _meshes.find(type);
        if (it == _meshes.end()) {
            // The insert succeeds only the first time a type is missing, so repeated queries log
            // one error instead of one per call.
            if (_missingReported.insert(type).second) {
                Log::Error("NavigationWorld: no navigation mesh for agent type " + std::to_string(type));
            }
            return nullptr;
        }
        return &it->second;
    }

    // The filter of the mask, made once: a filter sets every area's cost, and every query asks for one (the bots
    // move, look and sample each physics step with a mask or two). Held only within one query.
    static const dtQueryFilter& Filter(int areaMask) {
        struct Made {
            int mask = 0;
            bool made = false;
            dtQueryFilter filter;
        };
        // One filter per thread, so threads do not overwrite each other's. The reference returned
        // changes its content as soon as the same thread asks for another mask.
        thread_local Made last;
        // The flag is needed besides the mask: a first ask for mask 0 would match the initial 0
        // and get the library's default filter, which lets all polygons through.
        if (!last.made || last.mask != areaMask) {
            last.filter = dtQueryFilter();
            // Polygon flags hold area bits, and a polygon passes when it shares a bit with the
            // mask. Mask 5 (binary 101) admits areas 0 and 2; mask -1 becomes 0xFFFF and admits
            // all 16.
            last.filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFU));
            last.filter.setExcludeFlags(0);
            last.mask = areaMask;
            last.made = true;
        }
        return last.filter;
    }

    // The polygon under (or nearest to) the point within the half extents.
    bool Locate(const Loaded& mesh, const Vector3& point, const Vector3& halfExtents, const dtQueryFilter& filter,
                Located& located) {
        const float center[3] = {point.x, point.y, point.z};
        const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        NearestPolygon nearest(*mesh.query, center, _closest);
        // The search succeeds even when the box holds no polygon that passes the filter; a
        // reference of 0 is what tells that case. The output is left untouched on false.
        if (dtStatusFailed(mesh.query->queryPolygons(center, extents, &filter, &nearest)) ||
            nearest.nearestRef() == 0) {
            return false;
        }
        const float* found = nearest.nearestPoint();
        located.mesh = &mesh;
        located.polygon = nearest.nearestRef();
        located.point = {found[0], found[1], found[2]};
        return true;
    }

    // Half extents that grow with the agent: for a radius of 0.5 and a height of 2, the search
    // reaches 1 metre sideways and 2 metres up and down.
    static Vector3 AgentExtents(const Loaded& mesh) {
        const NavMeshBuildSettings& s = mesh.data->settings();
        return {2.0F * s.agentRadius, s.agentHeight, 2.0F * s.agentRadius};
    }

    // A bot's step places its position on the mesh more than once (a new plan from there: the agent's warp and
    // the path's start, then its move's ray), and the bots' steps come one after another, so the last few answers
    // are kept for the same point and filter.
    bool Locate(const Vector3& point, const NavMeshQueryFilter& filter, Located& located) {
        const Loaded* mesh = Mesh(filter.agentTypeID);
        if (!mesh || !Finite(point)) {
            return false;
        }
        const LastLocated* last = nullptr;
        // Most asks are of a point not kept: their x alone tells them from every kept one.
        const auto x = std::bit_cast<std::uint32_t>(point.x);
        for (std::size_t i = 0; i < _locatedCount; ++i) {
            const LastLocated& kept = _located[i];
            // The x bits are only a quick sieve. The mesh, the mask and the whole point must match
            // too, because each of them can change the answer.
            if (_locatedX[i] == x && kept.mesh == mesh && kept.areaMask == filter.areaMask &&
                kept.point.SameBits(point)) {
                last = &kept;
                break;
            }
        }
        if (!last) {
            // A ring of 16 slots: the 17th new point overwrites slot 0, the 18th slot 1. The x
            // goes in at the same index as its entry, which the lookup above relies on.
            _locatedX[_locatedNext] = x;
            LastLocated& made = _located[_locatedNext];
            _locatedNext = (_locatedNext + 1) % _located.size();
            _locatedCount = std::min(_locatedCount + 1, _located.size());
            made.mesh = mesh;
            made.areaMask = filter.areaMask;
            made.point = point;
            made.located = Located{};
            // A miss is kept as well as a hit, so asking again about a point off the mesh does not
            // repeat the search.
            made.found = Locate(*mesh, point, AgentExtents(*mesh), Filter(filter.areaMask), made.located);
            last = &made;
        }
        if (last->found) {
            located = last->located;
        }
        return last->found;
    }

    bool CalculatePath(const Vector3& source, const Vector3& target, const NavMeshQueryFilter& filter,
                       NavMeshPath& path) {
        // Cleared before anything can fail, so a false return never leaves the corners of an
        // earlier path behind.
        path.ClearCorners();
        Located start;
        Located end;
        // Both ends use the same filter and so the same mesh, which is why the start's query can
        // also take the end's polygon.
        if (!Locate(source, filter, start) || !Locate(target, filter, end)) {
            return false;
        }
        const dtQueryFilter& areas = Filter(filter.areaMask);
        dtNavMeshQuery& query = *start.mesh->query;
        // The answer buffers are read only as far as the library fills them, so they are not cleared first.
        std::array<dtPolyRef, MaxPolygons> polygons;
        int polygonCount = 0;
        const float from[3] = {start.point.x, start.point.y, start.point.z};
        float to[3] = {end.point.x, end.point.y, end.point.z};
        const dtStatus status =
            query.findPath(start.polygon, end.polygon, from, to, &areas, polygons.data(), &polygonCount, MaxPolygons);
        if (dtStatusFailed(status) || polygonCount == 0) {
            return false;
        }
        // The status bit alone is not enough: a corridor cut short by the buffer comes back as a
        // success, and only its last polygon, differing from the target's, shows that it does not
        // arrive.
        const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polygons[polygonCount - 1] != end.polygon;
        if (partial) {
            // The reachable point nearest the target.
            float closest[3];
            if (dtStatusSucceed(query.closestPointOnPoly(polygons[polygonCount - 1], to, closest, nullptr))) {
                // Moves the end onto the last polygon reached, so the straight path finishes there
                // and not at the unreachable target.
                std::copy(closest, closest + 3, to);
            }
        }
        std::array<float, 3 * MaxCorners> corners;
        int cornerCount = 0;
        // Pulls the corridor of polygons tight into corner points. The first corner is the start
        // itself, and a start and target that coincide give a single corner.
        if (dtStatusFailed(query.findStraightPath(from, to, polygons.data(), polygonCount, corners.data(), nullptr,
                                                  nullptr, &cornerCount, MaxCorners)) ||
            cornerCount == 0) {
            return false;
        }
        // Room for the longest path at once: an agent replans all match long, and a path that grows corner by corner
        // would allocate whenever a plan is longer than any before.
        path._corners.reserve(MaxCorners);
        for (int i = 0; i < cornerCount; ++i) {
            path._corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
        }
        path._status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        return true;
    }

    // Finds the nearest point of the mesh within a sphere around the source. The hit is reset
    // first, so on false it holds defaults; a negative or non-finite distance is refused.
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, const NavMeshQueryFilter& filter) {
        hit = NavMeshHit{};
        const Loaded* mesh = Mesh(filter.agentTypeID);
        if (!mesh || !Finite(source) || !std::isfinite(maxDistance) || maxDistance < 0.0F) {
            return false;
        }
        Located located;
        if (!Locate(*mesh, source, Vector3::one * maxDistance, Filter(filter.areaMask), located)) {
            return false;
        }
        const float distance = Vector3::Distance(source, located.point);
        // The search covers a box, which reaches further than the sphere at its corners: with a
        // maximum of 1, a point offset by 0.9 in both x and z is in the box but about 1.27 away.
        if (distance > maxDistance) {
            return false;
        }
        hit.position = located.point;
        hit.distance = distance;
        hit.mask = AreaMask(*mesh, located.polygon);
        hit.hit = true;
        return true;
    }

    // True means the way is blocked. A source that cannot be placed on the mesh, or a target that
    // is not finite, also counts as blocked, with the hit at the source itself.
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, const NavMeshQueryFilter& filter) {
        hit = NavMeshHit{};
        Located start;
        if (!Finite(target) || !Locate(source, filter, start)) {
            hit.position = source;
            hit.hit = true;
            return true;
        }
        const dtQueryFilter& areas = Filter(filter.areaMask);
        const float from[3] = {start.point.x, start.point.y, start.point.z};
        const float to[3] = {target.x, target.y, target.z};
        float t = 0.0F;
        float normal[3] = {0, 0, 0};
        std::array<dtPolyRef, MaxPolygons> visited; // read only as far as the ray fills it
        int visitedCount = 0;
        if (dtStatusFailed(start.mesh->query->raycast(start.polygon, from, to, &areas, &t, normal, visited.data(),
                                                      &visitedCount, MaxPolygons))) {
            hit.position = source;
            hit.hit = true;
            return true;
        }
        const bool blocked = t <= 1.0F; // FLT_MAX when the ray reached the target
        // The fraction runs along the line from the placed start: from x = 0 to x = 10, a t of
        // 0.25 ends at 2.5. A ray that gets through ends at the target exactly as given, without
        // being fitted to the mesh's height.
        const Vector3 end = blocked ? start.point + (target - start.point) * t : target;
        hit.position = end;
        hit.normal = {normal[0], normal[1], normal[2]};
        // Measured from the point on the mesh, not from the source passed in, which may lie
        // somewhat above or beside it.
        hit.distance = Vector3::Distance(start.point, end);
        hit.mask = visitedCount > 0 ? AreaMask(*start.mesh, visited[static_cast<std::size_t>(visitedCount - 1)]) : 0;
        hit.hit = blocked;
        return blocked;
    }

    // Returns the polygon's flags as an area mask, the same bits the filter tests, or 0 for a
    // reference the mesh does not know.
    static int AreaMask(const Loaded& mesh, dtPolyRef polygon) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh.data->Impl().mesh->getTileAndPolyByRef(polygon, &tile, &poly))) {
            return 0;
        }
        return static_cast<int>(poly->flags);
    }

    // ----- Agents -----

    void Add(NavMeshAgent& agent) {
        // An agent with no mesh near it is still listed, so it is placed when a suitable mesh is
        // added later.
        agent._world = this;
        _agents.emplace_back(&agent);
        Place(agent, agent.transform().position());
    }

    void Remove(NavMeshAgent& agent) {
        agent._world = nullptr;
        agent._onMesh = false;
        agent._pathPending = false;
        agent._hasPath = false;
        agent._velocity = Vector3::zero;
        agent._currentSpeed = 0.0F;
        // Also drops handles whose agent no longer exists. UpdateAgents and DetachAll walk a copy
        // of the list, so this is allowed while they run.
        _agents.erase(std::remove_if(_agents.begin(), _agents.end(),
                                     [&](const Ref<NavMeshAgent>& a) { return !a || a.Get() == &agent; }),
                      _agents.end());
    }

    void DetachAll() {
        // Iterates over a copy because Remove erases from the list itself.
        for (const Ref<NavMeshAgent>& agent : std::vector<Ref<NavMeshAgent>>(_agents)) {
            if (NavMeshAgent* a = agent.Get()) {
                Remove(*a);
            }
        }
        _agents.clear();
    }

    NavMeshQueryFilter FilterOf(const NavMeshAgent& agent) const { return {agent._agentTypeID, agent._areaMask}; }

    // Puts the agent on the mesh point nearest the position; off the mesh when there is none near.
    bool Place(NavMeshAgent& agent, const Vector3& position) {
        Located located;
        const NavMeshQueryFilter filter = FilterOf(agent);
        agent._onMesh = Locate(position, filter, located);
        if (!agent._onMesh) {
            agent._polygon = 0;
            agent._position = position;
            // Recording the position as written keeps UpdateAgent from taking it for an outside
            // move and searching again each frame while the transform stays there.
            agent._written = position;
            return false;
        }
        agent._polygon = located.polygon;
        agent._position = located.point;
        Write(agent);
        return true;
    }

    static void Write(NavMeshAgent& agent) {
        if (agent._updatePosition) {
            agent.transform().setPosition(agent._position);
            // Read back from the transform rather than copied from the agent: rounding inside the
            // transform would otherwise look like an outside move in the next update.
            agent._written = agent.transform().position();
        }
    }

    // A polygon reference means nothing on another mesh, so each agent is placed again from its
    // last position. One that finds a place keeps its path, one that does not loses it.
    void RelocateAgents() {
        for (const Ref<NavMeshAgent>& handle : _agents) {
            if (NavMeshAgent* agent = handle.Get()) {
                Place(*agent, agent->_position);
                if (!agent->_onMesh) {
                    agent->_hasPath = false;
                }
            }
        }
    }

    void Plan(NavMeshAgent& agent) {
        // Cleared whether or not planning succeeds, so an unreachable destination is not planned
        // again every frame.
        agent._pathPending = false;
        // Corner 0 is the agent's own position, so the first corner to walk to is 1.
        agent._corner = 1;
        agent._hasPath = CalculatePath(agent._position, agent._destination, FilterOf(agent), agent._path) &&
                         agent._path.corners().size() >= 1;
    }

    void UpdateAgents(float dt) {
        // A copy, as an agent's step may add or remove agents; it takes the room the last frame's left (a nested
        // run finds it taken and makes its own), so a frame allocates nothing.
        std::vector<Ref<NavMeshAgent>> agents = std::move(_updateRoom);
        agents.assign(_agents.begin(), _agents.end());
        for (const Ref<NavMeshAgent>& handle : agents) {
            NavMeshAgent* agent = handle.Get();
            // An earlier agent's step may have destroyed, detached or disabled this one since the
            // copy was made, so each is checked just before its turn.
            if (agent && agent->_world == this && agent->isActiveAndEnabled()) {
                UpdateAgent(*agent, dt);
            }
        }
        // Lets go of the handles but keeps the capacity for the next frame.
        agents.clear();
        _updateRoom = std::move(agents);
    }

    void UpdateAgent(NavMeshAgent& agent, float dt) {
        if (agent._updatePosition) {
            const Vector3 current = agent.transform().position();
            // The transform differs from what was last written, so something else moved the
            // object. A walking agent needs a new plan, since its old corners start from another
            // place.
            if (!current.Equals(agent._written)) {
                Place(agent, current); // moved from outside: carry on from there
                if (agent._hasPath) {
                    agent._pathPending = true;
                }
            }
        }
        if (!agent._onMesh) {
            agent._velocity = Vector3::zero;
            return;
        }
        // Planning waits until here, so several destinations set between two updates cost one
        // search, for the last of them.
        if (agent._pathPending) {
            Plan(agent);
        }
        // Taken after any re-placement above, so being moved from outside does not show up as
        // velocity.
        const Vector3 before = agent._position;
        // A stopped agent keeps its path and picks it up again from standstill.
        if (!agent._hasPath || agent._isStopped || dt <= 0.0F) {
            agent._currentSpeed = 0.0F;
            agent._velocity = Vector3::zero;
            return;
        }
        const float remaining = agent.remainingDistance();
        const float left = remaining - agent._stoppingDistance;
        // Inside the stopping distance the agent stands but keeps its path, and walks on if that
        // distance is lowered. Only when the path itself is used up is it dropped.
        if (left <= 1e-4F) {
            agent._currentSpeed = 0.0F;
            agent._velocity = Vector3::zero;
            if (remaining <= 1e-4F) {
                agent._hasPath = false; // arrived
            }
            return;
        }
        float wanted = agent._speed;
        if (agent._autoBraking) {
            // The highest speed from which the agent can still brake to rest in the distance left,
            // v = sqrt(2 * a * s): with an acceleration of 8 and 1 metre left, 4 metres per
            // second.
            wanted = std::min(wanted, std::sqrt(2.0F * agent._acceleration * left));
        }
        agent._currentSpeed = Mathf::MoveTowards(agent._currentSpeed, wanted, agent._acceleration * dt);
        // Capped so that a long frame cannot carry the agent past its stopping point.
        float travel = std::min(agent._currentSpeed * dt, left);
        const dtQueryFilter& areas = Filter(agent._areaMask);
        const Loaded* mesh = Mesh(agent._agentTypeID);
        const std::vector<Vector3>& corners = agent._path.corners();
        // One step may pass several corners: with 0.5 to travel and the next corner 0.2 away, the
        // agent goes to that corner and spends the other 0.3 towards the one after it.
        while (travel > 0.0F && agent._corner < corners.size() && mesh) {
            const Vector3 toCorner = corners[agent._corner] - agent._position;
            const float length = toCorner.magnitude();
            // A corner at distance 0 counts as reached, which also keeps the division by the
            // length below from dividing by zero.
            const bool reaches = length <= travel;
            const Vector3 goal = reaches ? corners[agent._corner] : agent._position + toCorner * (travel / length);
            MoveOnSurface(*mesh, areas, agent, goal);
            travel = reaches ? travel - length : 0.0F;
            if (reaches) {
                ++agent._corner;
            }
        }
        // Comes from the distance really covered, height included, so it can be less than the
        // wanted speed where the mesh's edge holds the agent back. The time step is above 0 here
        // because of the early return.
        agent._velocity = (agent._position - before) / dt;
        if (agent._updateRotation) {
            Vector3 flat = agent._velocity;
            flat.y = 0.0F;
            // Height is dropped so the agent stays upright on slopes, and a nearly zero velocity
            // gives no direction to look in, so the rotation is then left alone.
            if (flat.sqrMagnitude() > 1e-8F) {
                agent.transform().setRotation(Quaternion::RotateTowards(
                    agent.transform().rotation(), Quaternion::LookRotation(flat), agent._angularSpeed * dt));
            }
        }
        Write(agent);
    }

    // Moves towards the goal without leaving the mesh, sliding along its border where it is met,
    // and keeps the agent's polygon in step with its position, as the next call must start from
    // the polygon the agent is on.
    static void MoveOnSurface(const Loaded& mesh, const dtQueryFilter& areas, NavMeshAgent& agent,
                              const Vector3& goal) {
        const float from[3] = {agent._position.x, agent._position.y, agent._position.z};
        const float to[3] = {goal.x, goal.y, goal.z};
        float result[3] = {goal.x, goal.y, goal.z};
        std::array<dtPolyRef, 16> visited{};
        int visitedCount = 0;
        if (dtStatusFailed(mesh.query->moveAlongSurface(agent._polygon, from, to, &areas, result, visited.data(),
                                                        &visitedCount, static_cast<int>(visited.size())))) {
            agent._position = goal;
            return;
        }
        if (visitedCount > 0) {
            agent._polygon = visited[static_cast<std::size_t>(visitedCount - 1)];
        }
        float height = result[1];
        // The slide does not fit its result to the surface's height, so the height is fetched
        // separately; if that fails, the slide's own value stays.
        if (dtStatusSucceed(mesh.query->getPolyHeight(agent._polygon, result, &height))) {
            result[1] = height;
        }
        agent._position = {result[0], result[1], result[2]};
    }

private:
    // The last points placed with an agent's extents, the oldest replaced first; forgotten whenever a mesh comes
    // or goes.
    struct LastLocated {
        bool found = false;
        const Loaded* mesh = nullptr;
        int areaMask = 0;
        Vector3 point;
        Located located;
    };

    void ForgetLocated() {
        // The entries are not cleared, only put out of reach: lookups stop at the count, so their
        // old mesh pointers are never compared.
        _locatedCount = 0;
        _locatedNext = 0;
    }

    // A map keeps its entries at fixed addresses while others come and go. The kept placements
    // point at them, so a container that moves its elements would not do here.
    std::map<int, Loaded> _meshes;
    std::array<LastLocated, 16> _located{};
    std::array<std::uint32_t, 16> _locatedX{}; // the bits of each kept point's x
    std::size_t _locatedCount = 0;
    std::size_t _locatedNext = 0;
    ClosestPoints _closest;
    std::set<int> _missingReported;
    std::vector<Ref<NavMeshAgent>> _agents;
    std::vector<Ref<NavMeshAgent>> _updateRoom; // UpdateAgents' copy of _agents, kept between frames
};

} // namespace Detail

// ----- NavigationWorld -----

NavigationWorld::NavigationWorld(PlayerLoop& loop)
    : _impl(std::make_unique<Detail::NavigationWorldImpl>()), _loop(loop) {
    NavigationWorld*& current = Detail::CurrentOf(_loop);
    // Worlds can nest: made after A, B becomes current and remembers A, and ending B makes A
    // current again.
    _previous = current;
    current = this;
    _system = _loop.AddSystem(
        PlayerLoopPhase::Update, [this] { _impl->UpdateAgents(Time::deltaTime()); }, UpdateOrder);
}

NavigationWorld::~NavigationWorld() {
    // The system calls into the implementation through this object, so it is taken off the loop
    // before anything is torn down.
    _loop.RemoveSystem(_system);
    _impl->DetachAll();
    if (NavigationWorld*& current = Detail::CurrentOf(_loop); current == this) {
        current = _previous;
    }
}

NavigationWorld* NavigationWorld::Current() {
    return Detail::g_current.Get();
}

bool NavigationWorld::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    return _impl->Add(std::move(data));
}

void NavigationWorld::RemoveNavMeshData(int agentTypeID) {
    _impl->Remove(agentTypeID);
}

void NavigationWorld::RemoveAllNavMeshData() {
    _impl->RemoveAll();
}

bool NavigationWorld::HasNavMeshData(int agentTypeID) const {
    return _impl->Has(agentTypeID);
}

bool NavigationWorld::CalculatePath(const Vector3& source, const Vector3& target, const NavMeshQueryFilter& filter,
                                    NavMeshPath& path) {
    return _impl->CalculatePath(source, target, filter, path);
}

bool NavigationWorld::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                     const NavMeshQueryFilter& filter) {
    return _impl->SamplePosition(source, hit, maxDistance, filter);
}

bool NavigationWorld::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit,
                              const NavMeshQueryFilter& filter) {
    return _impl->Raycast(source, target, hit, filter);
}

// ----- NavMesh -----

namespace {

NavigationWorld* World(const char* method) {
    NavigationWorld* world = NavigationWorld::Current();
    if (!world) {
        Log::Error(std::string("NavMesh.") + method + ": no NavigationWorld is running");
    }
    return world;
}

} // namespace

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    // The overloads with a bare mask ask for agent type 0, the default type of the build settings.
    return CalculatePath(source, target, NavMeshQueryFilter{0, areaMask}, path);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, const NavMeshQueryFilter& filter,
                            NavMeshPath& path) {
    NavigationWorld* world = World("CalculatePath");
    if (!world) {
        path.ClearCorners();
        return false;
    }
    return world->CalculatePath(source, target, filter, path);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return SamplePosition(source, hit, maxDistance, NavMeshQueryFilter{0, areaMask});
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                             const NavMeshQueryFilter& filter) {
    NavigationWorld* world = World("SamplePosition");
    if (!world) {
        hit = NavMeshHit{};
        return false;
    }
    return world->SamplePosition(source, hit, maxDistance, filter);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    return Raycast(source, target, hit, NavMeshQueryFilter{0, areaMask});
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, const NavMeshQueryFilter& filter) {
    NavigationWorld* world = World("Raycast");
    if (!world) {
        hit = NavMeshHit{};
        return false;
    }
    return world->Raycast(source, target, hit, filter);
}

// ----- NavMeshAgent -----

NavMeshAgent::~NavMeshAgent() {
    // The pointer is null if the agent was never attached, was disabled before, or its world has
    // already ended.
    if (_world) {
        _world->Remove(*this);
    }
}

namespace {

// A refused value is logged and the old one stays. UpdateAgent relies on this: a negative
// acceleration would put a negative number under its braking root.
bool Settable(const NavMeshAgent& agent, const char* what, float value) {
    if (std::isfinite(value) && value >= 0.0F) {
        return true;
    }
    Log::Error("NavMeshAgent of '" + agent.name() + "': " + what + " must be finite and not negative");
    return false;
}

} // namespace

void NavMeshAgent::setSpeed(float value) {
    if (Settable(*this, "the speed", value)) {
        _speed = value;
    }
}

void NavMeshAgent::setAngularSpeed(float value) {
    if (Settable(*this, "the angular speed", value)) {
        _angularSpeed = value;
    }
}

void NavMeshAgent::setAcceleration(float value) {
    if (Settable(*this, "the acceleration", value)) {
        _acceleration = value;
    }
}

void NavMeshAgent::setStoppingDistance(float value) {
    if (Settable(*this, "the stopping distance", value)) {
        _stoppingDistance = value;
    }
}

void NavMeshAgent::setAreaMask(int value) {
    _areaMask = value;
    // Takes effect at the next update, which plans the path again with the new mask. Without a
    // path there is nothing to redo.
    if (_hasPath) {
        _pathPending = true;
    }
}

void NavMeshAgent::setAgentTypeID(int value) {
    if (_agentTypeID == value) {
        return;
    }
    _agentTypeID = value;
    if (_world) {
        // Another type means another mesh, so the polygon held is no longer valid and the agent
        // must be placed at once; the path follows at the next update.
        _world->Place(*this, _position);
        if (_hasPath) {
            _pathPending = true;
        }
    }
}

// Only records the target; true does not mean that it can be reached. The path is planned in the
// next update, and until then the remaining distance is infinite.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!_world || !_onMesh || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Error("NavMeshAgent of '" + name() + "': SetDestination needs an enabled agent on the navigation mesh" +
                   " and a finite target");
        return false;
    }
    _destination = target;
    _pathPending = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    _pathPending = false;
    _hasPath = false;
    _path.ClearCorners();
    _currentSpeed = 0.0F;
    _velocity = Vector3::zero;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!_world) {
        return false;
    }
    // The old path starts from the old place, so it is dropped first. The agent then waits for a
    // new destination.
    ResetPath();
    return _world->Place(*this, position);
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    if (!_world || !_onMesh) {
        path.ClearCorners();
        return false;
    }
    // Plans from the agent's position with its own type and mask into the caller's path; the path
    // the agent is walking is not touched.
    return _world->CalculatePath(_position, target, _world->FilterOf(*this), path);
}

float NavMeshAgent::remainingDistance() const {
    if (_pathPending) {
        // Not 0, so code that waits for a small remaining distance does not take an agent that has
        // yet to plan for one that has arrived.
        return Mathf::Infinity;
    }
    if (!_hasPath) {
        return 0.0F;
    }
    const std::vector<Vector3>& corners = _path.corners();
    if (_corner >= corners.size()) {
        return 0.0F;
    }
    // Adds the way to the next corner and the legs after it: at the origin with corners (3, 0, 0)
    // and (3, 0, 4) ahead, 3 + 4 = 7.
    float distance = Vector3::Distance(_position, corners[_corner]);
    for (std::size_t i = _corner + 1; i < corners.size(); ++i) {
        distance += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return distance;
}

// Attaches to the world that is current at this moment. With none running the agent stays
// unattached, and a world made later does not pick it up until it is enabled again.
void NavMeshAgent::OnEnable() {
    NavigationWorld* world = NavigationWorld::Current();
    if (!world) {
        Log::Error("NavMeshAgent of '" + name() + "': no NavigationWorld is running");
        return;
    }
    world->Impl().Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (_world) {
        _world->Remove(*this);
    }
}

} // namespace Engine
