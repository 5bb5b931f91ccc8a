#pragma once

// Engine::World, the object that holds one peer's scenes, objects, time, frame loop and statics. The state
// behind its objects is in engine/core/detail/ObjectWorld.h.

#include "engine/perworld/PerWorld.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/PlayerLoop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Detail {
class World;
} // namespace Engine::Detail

namespace Engine {

// One peer's world: a match server, a client, a local host (server and client sharing one copy of each
// object), or the whole game on a device. It owns its scenes and objects, its Time (from its clock), its
// frame loop, task scheduler and main-thread queue, and its copy of every PerWorld static: physics,
// navigation, the random generator (started from the world's seed), singletons and the soft-reset
// registry's statics.
//
// Calls without a world argument (Instantiate, FindObjectOfType, SceneManager, Time, Random, Physics ...)
// act on the thread's current world: the one whose frame runs, or the one entered with a Scope; an
// operation on an object acts on the object's world. Work posted to a world's main-thread queue runs in
// that world's frame. A world runs on one thread at a time; different worlds may run on different threads
// at once. Making a world does not make it current (Runtime does).
//
// Destroying a world destroys its objects (OnDisable, OnDestroy) and then its statics, inside the world,
// and forgets its registered scenes, templates and scene-event handlers.
class World {
public:
    // Orders of the behaviour systems within their phases (FixedUpdate, Update, LateUpdate), and of the
    // invoke pass that follows Update; other layers place their systems around these.
    static constexpr int BehaviourOrder = 0;
    static constexpr int InvokeOrder = 1000;

    explicit World(std::shared_ptr<IClock> clock = std::make_shared<RealClock>(), std::string name = {}, int seed = 0);
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The thread's current world; null outside every world.
    static World* Current();

    // Makes the world current on this thread until the scope ends, then restores the one before: for
    // set-up code and tests acting in a world between its frames. Scopes nest.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* _previous;
        std::uint32_t _previousId;
        PlayerLoop* _loop;
        TaskScheduler* _tasks;
        Detail::WorldStorage* _storage;
    };

    // Enters the world for its life unless it is current already, or is null: for what keeps the world it
    // belongs to (an object, a network peer) and may be called from outside it.
    class ScopeIfOther {
    public:
        explicit ScopeIfOther(World* world) {
            if (world && Current() != world) {
                _scope.emplace(*world);
            }
        }

    private:
        std::optional<Scope> _scope;
    };

    // Runs the call inside the world and gives its result.
    template <class F> decltype(auto) Run(F&& call) {
        Scope scope(*this);
        return std::forward<F>(call)();
    }

    // Unique in the process, never 0.
    std::uint32_t Id() const { return _id; }
    // For log lines and tests ("server", "client 1"); may be empty.
    const std::string& Name() const { return _name; }

    PlayerLoop& Loop() { return _loop; }
    TaskScheduler& Tasks() { return _tasks; }
    // Null unless the clock is a ManualClock.
    ManualClock* Manual() const { return _loop.Manual(); }
    const std::shared_ptr<MainThreadQueue>& MainThread() const { return _loop.MainThread(); }

    // Each frame runs inside the world.
    void RunFrame() { _loop.RunFrame(); }
    void RunFrames(int count, double dt) { _loop.RunFrames(count, dt); }
    // Frames of dt until the predicate (evaluated inside the world) holds or maxFrames ran. ManualClock only.
    bool RunUntil(const std::function<bool()>& predicate, double dt, int maxFrames);

    Detail::World& Objects() { return *_objects; }
    // Room for the answers to each new object's component look-ups, made with it. The default keeps a frame's
    // look-ups from allocating (a server's fights); a world of many objects asked a few types or none (a
    // client's menu) sets 0, and answers get room as they come.
    void SetComponentLookupRoom(std::size_t answers);
    Detail::WorldStorage& Statics() { return _storage; }

private:
    friend class Scope;

    std::uint32_t _id;
    std::string _name;
    PlayerLoop* _outerLoop;
    TaskScheduler* _outerTasks;
    Detail::WorldStorage _storage;
    PlayerLoop _loop;
    TaskScheduler _tasks;
    std::unique_ptr<Detail::World> _objects;
    std::vector<PlayerLoop::SystemId> _systems;
};

} // namespace Engine
