#include "engine/core/detail/ObjectWorld.h"

#include "engine/math/Random.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

thread_local World* t_current = nullptr;

// The worlds alive, by id: a scope restores the world it interrupted only while that world lives.
struct LiveWorlds {
    std::mutex Mutex;
    std::vector<std::uint32_t> Ids;
    std::uint32_t LastId = 0;
};

LiveWorlds& Live() {
    static LiveWorlds* live = new LiveWorlds();
    return *live;
}

std::uint32_t AddLive() {
    LiveWorlds& live = Live();
    std::lock_guard lock(live.Mutex);
    live.Ids.push_back(++live.LastId);
    return live.LastId;
}

void RemoveLive(std::uint32_t id) {
    LiveWorlds& live = Live();
    std::lock_guard lock(live.Mutex);
    std::erase(live.Ids, id);
}

bool IsLive(std::uint32_t id) {
    LiveWorlds& live = Live();
    std::lock_guard lock(live.Mutex);
    return std::find(live.Ids.begin(), live.Ids.end(), id) != live.Ids.end();
}

} // namespace

World::World(std::shared_ptr<IClock> clock, std::string name, int seed)
    : _id(AddLive()), _name(std::move(name)), _outerLoop(PlayerLoop::Current()), _outerTasks(TaskScheduler::Current()),
      _loop(std::move(clock)), _tasks(_loop), _objects(std::make_unique<Detail::World>(this)) {
    // The loop and the scheduler made themselves current; a world is current only when entered.
    PlayerLoop::Exchange(_outerLoop);
    TaskScheduler::Exchange(_outerTasks);
    _loop.SetWorldStorage(&_storage);
    _loop.SetFrameScope([this](const std::function<void()>& frame) {
        Scope scope(*this);
        frame();
    });
    Detail::World& objects = *_objects;
    auto add = [this](PlayerLoopPhase phase, std::function<void()> system, int order) {
        _systems.push_back(_loop.AddSystem(phase, std::move(system), order));
    };
    // Scene loads asked for between frames happen before anything else of the next frame.
    add(
        PlayerLoopPhase::Input, [&objects] { objects.RunFrameStartLoads(); }, INT_MIN);
    add(
        PlayerLoopPhase::FixedUpdate, [&objects] { objects.RunFixedUpdate(); }, BehaviourOrder);
    add(
        PlayerLoopPhase::Update, [&objects] { objects.RunUpdate(); }, BehaviourOrder);
    add(
        PlayerLoopPhase::Update, [&objects] { objects.RunInvokes(); }, InvokeOrder);
    add(
        PlayerLoopPhase::LateUpdate, [&objects] { objects.RunLateUpdate(); }, BehaviourOrder);
    add(
        PlayerLoopPhase::EndOfFrame, [&objects] { objects.RunEndOfFrame(); }, 0);
    // Memory of destroyed objects goes last, after every other end-of-frame system has run.
    add(
        PlayerLoopPhase::EndOfFrame, [&objects] { objects.FlushGraveyard(); }, INT_MAX);
    Scope scope(*this);
    Random::InitState(seed);
}

void World::SetComponentLookupRoom(std::size_t answers) {
    _objects->SetLookupRoom(answers);
}

World::~World() {
    {
        Scope scope(*this);
        // Objects first, while the scheduler can still stop their tasks and the statics they use live.
        _objects->Shutdown();
        _tasks.StopAll();
        _storage.Clear();
        _objects->FlushGraveyard();
        for (PlayerLoop::SystemId id : _systems) {
            _loop.RemoveSystem(id);
        }
    }
    RemoveLive(_id);
}

World* World::Current() {
    return t_current;
}

bool World::RunUntil(const std::function<bool()>& predicate, double dt, int maxFrames) {
    Scope scope(*this);
    return _loop.RunUntil(predicate, dt, maxFrames);
}

World::Scope::Scope(World& world)
    : _previous(t_current), _previousId(t_current ? t_current->_id : 0), _loop(PlayerLoop::Exchange(&world._loop)),
      _tasks(TaskScheduler::Exchange(&world._tasks)), _storage(Detail::WorldStorage::Exchange(&world._storage)) {
    t_current = &world;
}

World::Scope::~Scope() {
    if (_previous && !IsLive(_previousId)) {
        // The world this scope interrupted ended inside it: nothing of it may become current again.
        t_current = nullptr;
        PlayerLoop::Exchange(nullptr);
        TaskScheduler::Exchange(nullptr);
        Detail::WorldStorage::Exchange(nullptr);
        return;
    }
    t_current = _previous;
    PlayerLoop::Exchange(_loop);
    TaskScheduler::Exchange(_tasks);
    Detail::WorldStorage::Exchange(_storage);
}

namespace Detail {

struct EnteredWorld {
    explicit EnteredWorld(Engine::World& world) : Scope(world) {}
    Engine::World::Scope Scope;
};

void LeaveWorld::operator()(EnteredWorld* entered) const {
    delete entered;
}

std::unique_ptr<EnteredWorld, LeaveWorld> EnterWorldOf(const Object& object) {
    Engine::World* owner = World::Of(object).Owner();
    if (!owner || Engine::World::Current() == owner) {
        return nullptr;
    }
    return std::unique_ptr<EnteredWorld, LeaveWorld>(new EnteredWorld(*owner));
}

World& World::Get() {
    if (Engine::World* current = Engine::World::Current()) {
        return current->Objects();
    }
    // Never destroyed: objects may outlive static destruction order.
    static World* outside = new World(nullptr);
    return *outside;
}

} // namespace Detail
} // namespace Engine
