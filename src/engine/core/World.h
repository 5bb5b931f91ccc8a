#pragma once

// Engine::World, the object that holds one peer's scenes, objects, time, frame loop and statics; and, in
// Engine::Detail, the state behind the object, scene and template APIs (internal to engine/core: game code
// uses those APIs).

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/PlayerLoop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace Engine::Detail {

// The slot table behind Ref: one for the process, so that a handle stays checkable after its object's world
// is gone and from any thread. Slots live in chunks that are never moved or freed; a slot's target and
// generation are atomics, so a check needs no lock, and only taking and giving back a slot locks.
class SlotTable {
public:
    static SlotTable& Get();

    void Acquire(Object& object);
    void Release(Object& object);
    bool IsLive(std::uint32_t slot, std::uint32_t generation) const {
        const std::uint32_t chunk = slot >> ChunkBits;
        if (chunk >= MaxChunks) {
            return false;
        }
        const Slot* slots = _chunks[chunk].load(std::memory_order_acquire);
        if (!slots) {
            return false;
        }
        const Slot& entry = slots[slot & (ChunkSize - 1)];
        return entry.Generation.load(std::memory_order_acquire) == generation &&
               entry.Target.load(std::memory_order_acquire) != nullptr;
    }

private:
    static constexpr std::uint32_t ChunkBits = 12;
    static constexpr std::uint32_t ChunkSize = 1U << ChunkBits;
    static constexpr std::uint32_t MaxChunks = 1U << 16;
    struct Slot {
        std::atomic<Object*> Target{nullptr};
        std::atomic<std::uint32_t> Generation{0};
    };

    SlotTable() = default;

    std::mutex _mutex;
    std::atomic<Slot*> _chunks[MaxChunks] = {};
    std::uint32_t _size = 0;
    std::vector<std::uint32_t> _free;
    InstanceId _lastInstanceId = 0;
};

// Where a new instance is placed before it wakes: world position and rotation.
struct Pose {
    Vector3 Position;
    Quaternion Rotation;
};

// The demangled name of an object's dynamic type, for log lines.
std::string TypeName(const Object& object);

// Calls the invoke target by its registered name; false when the type or method is not registered.
bool InvokeByName(MonoBehaviour& behaviour, std::string_view method);

// The application events behaviours receive (Application).
enum class ApplicationEvent : std::uint8_t { Focus, Pause, Quit };

// The scenes, objects, behaviours, invokes, scene registrations and templates of one Engine::World. Code
// outside every world (set-up before the first world, tools) gets the process's own, which no frame loop
// runs.
class World {
public:
    // The owner's; null for the process's own.
    explicit World(Engine::World* owner);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // That of the thread's current world, or the process's own when no world is current.
    static World& Get();
    // That of the world the object was made in.
    static World& Of(const Object& object) { return *object._world; }

    static bool IsLive(std::uint32_t slot, std::uint32_t generation) {
        return SlotTable::Get().IsLive(slot, generation);
    }
    static bool IsLive(const Object& object) { return IsLive(object._slot, object._generation); }

    Engine::World* Owner() const { return _owner; }
    // The owner's scheduler; without an owner, the thread's current one (tests of a scheduler alone).
    TaskScheduler* Scheduler() const;

    // Objects.
    GameObject& CreateGameObject(std::string name);
    bool Attach(GameObject& gameObject, std::unique_ptr<Component> component);
    void SetActive(GameObject& gameObject, bool value);
    void SetEnabled(Behaviour& behaviour, bool value);
    bool Reparent(GameObject& child, GameObject* parent);
    void SetSiblingIndex(GameObject& gameObject, int index);
    int SiblingIndex(const GameObject& gameObject) const;
    // Runs the lifecycle calls the object's (and its children's) state asks for; held back during builds.
    void Refresh(GameObject& gameObject);

    void Destroy(Object* object);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);

    // Searches.
    static Component* FindComponent(const GameObject& gameObject, ComponentMatcher matcher);
    static void FindComponents(const GameObject& gameObject, ComponentMatcher matcher, std::vector<Component*>& out);
    static Component* FindComponentInChildren(const GameObject& gameObject, ComponentMatcher matcher,
                                              bool includeInactive);
    static void FindComponentsInChildren(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive,
                                         std::vector<Component*>& out);
    static Component* FindComponentInParent(const GameObject& gameObject, ComponentMatcher matcher,
                                            bool includeInactive);
    std::vector<Object*> FindObjects(ObjectMatcher matcher, bool includeInactive, bool firstOnly) const;

    // Behaviours.
    TaskHandle StartCoroutine(MonoBehaviour& behaviour, Task<> task);
    void AddInvoke(MonoBehaviour& behaviour, std::string_view method, float time, float repeatRate);
    void CancelInvoke(const MonoBehaviour& behaviour, std::string_view method, bool all);
    bool IsInvoking(const MonoBehaviour& behaviour, std::string_view method, bool any) const;

    // Frame passes, in frame order.
    void RunFrameStartLoads() { ProcessLoads(); }
    void RunFixedUpdate();
    void RunUpdate();
    void RunInvokes();
    void RunLateUpdate();
    void RunEndOfFrame();
    void FlushGraveyard();
    // To every behaviour on an active object, enabled or not, in the order added; `value` is the focus or
    // pause state (unused for Quit). Behaviours added by a handler get the next event.
    void SendApplicationEvent(ApplicationEvent event, bool value);

    // Scenes.
    bool RegisterScene(std::string name, int buildIndex, SceneManager::Builder builder, std::string path);
    std::shared_ptr<AsyncOperation> RequestLoad(std::string_view name, int buildIndex, bool byIndex, LoadSceneMode mode,
                                                bool async);
    bool UnloadScene(int handle, std::string_view label);
    Scene ActiveScene() const;
    bool SetActiveScene(const Scene& scene);
    std::vector<Scene> LoadedScenes() const;
    Scene SceneOf(const GameObject& gameObject) const;
    bool IsSceneLoaded(int handle) const;
    std::vector<GameObject*> SceneRoots(int handle) const;
    CallbackList<Scene, Scene>& ActiveSceneChanged() { return _activeSceneChanged; }
    CallbackList<Scene, LoadSceneMode>& SceneLoaded() { return _sceneLoaded; }
    CallbackList<Scene>& SceneUnloaded() { return _sceneUnloaded; }

    // Templates.
    bool RegisterTemplate(std::string path, ObjectTemplates::Builder builder);
    bool UnregisterTemplate(std::string_view path);
    bool HasTemplate(std::string_view path) const;
    // With a pose, the root is placed there after the builder ran and before anything wakes.
    GameObject* Instantiate(std::string_view path, Transform* parent, bool worldSpace, const Pose* pose = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldSpace, const Pose* pose = nullptr);

    // Destroys everything (with callbacks) and forgets every registration; the next Runtime starts clean.
    void Shutdown();

private:
    struct SceneRecord {
        int Handle = 0;
        std::string Name;
        std::string Path;
        int BuildIndex = -1;
        bool Loaded = false;
        bool Unloading = false;
        bool Persistent = false; // the DontDestroyOnLoad scene
        std::vector<std::unique_ptr<GameObject>> Roots;
    };
    struct SceneDefinition {
        std::string Name;
        int BuildIndex = -1;
        std::string Path;
        SceneManager::Builder Build;
    };
    struct PendingLoad {
        SceneDefinition Definition;
        LoadSceneMode Mode = LoadSceneMode::Single;
        bool Async = false;
        std::int64_t RequestFrame = 0;
        std::shared_ptr<AsyncOperation> Operation;
    };
    struct InvokeEntry {
        Ref<MonoBehaviour> Owner;
        std::string Method;
        double Due = 0;
        double Rate = -1; // < 0: once
        std::uint64_t Sequence = 0;
        bool Cancelled = false; // left in the queue until it comes up or the queue is rebuilt
    };

    template <class F> void Guard(const Component& component, const char* method, F&& call);
    void RefreshComponent(Component& component);
    void Disable(Component& component);
    void MarkPending(GameObject& gameObject);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    void QueueStart(MonoBehaviour& behaviour);
    void RunStarts();
    void StopTasks(const Component& component);
    // The invoke heap's order: true when a is due after b.
    static bool DueLater(const InvokeEntry& a, const InvokeEntry& b);
    void PushInvoke(InvokeEntry entry);
    void CompactInvokes();

    void DestroyGameObject(GameObject& gameObject);
    void DestroyComponent(Component& component, bool allowTransform);
    void ReleaseTree(GameObject& gameObject);
    std::unique_ptr<GameObject> Detach(GameObject& gameObject);
    std::vector<std::unique_ptr<GameObject>>* Siblings(const GameObject& gameObject) const;
    const GameObject& RootOf(const GameObject& gameObject) const;

    SceneRecord* FindScene(int handle) const;
    SceneRecord& TargetScene();
    SceneRecord& PersistentScene();
    void EnsureInitialScene();
    Scene ValueOf(const SceneRecord& record) const;
    int LoadedSceneCount() const;
    void ProcessLoads();
    void PerformLoad(PendingLoad& load);
    void DestroySceneObjects(SceneRecord& record);
    void RemoveScene(int handle);

    Engine::World* _owner = nullptr;

    std::vector<std::unique_ptr<SceneRecord>> _scenes;
    int _activeScene = 0;
    int _loadingScene = 0;
    std::vector<SceneDefinition> _definitions;
    std::vector<PendingLoad> _pendingLoads;
    CallbackList<Scene, Scene> _activeSceneChanged;
    CallbackList<Scene, LoadSceneMode> _sceneLoaded;
    CallbackList<Scene> _sceneUnloaded;

    int _buildDepth = 0;
    std::vector<Ref<GameObject>> _pendingActivation;
    std::vector<Ref<MonoBehaviour>> _behaviours; // in the order they were added
    std::vector<Ref<MonoBehaviour>> _startQueue;
    std::vector<Ref<Object>> _destroyQueue;
    // A min-heap by due time, then sequence: the order invokes are called in.
    std::vector<InvokeEntry> _invokes;
    std::size_t _cancelledInvokes = 0; // of those in _invokes
    // While the invoke pass runs: the entry being called, and those called or held back, which go back
    // into the queue when the pass ends. Member buffers, so that a pass allocates nothing.
    InvokeEntry _currentInvoke;
    bool _invoking = false;
    std::vector<InvokeEntry> _heldInvokes;
    bool _runningInvokes = false;
    std::uint64_t _lastInvokeSequence = 0;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;

    std::map<std::string, ObjectTemplates::Builder, std::less<>> _templates;
};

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
