#pragma once

#include "engine/core/detail/ChildList.h"

// The state behind the object, scene and template APIs of one Engine::World (Engine::Detail::World), and the
// process's slot table behind Ref: internal to engine/core, which game code reaches through those APIs.

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/TaskScheduler.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class MethodInfo;
class TypeInfo;
} // namespace Engine

namespace Engine::Detail {

// The slot table behind Ref: one for the process, so that a handle stays checkable after its object's world
// is gone and from any thread. Slots live in chunks that are never moved or freed; a slot's target and
// generation are atomics, so a check needs no lock, and only taking and giving back a slot locks.
class SlotTable {
public:
    static SlotTable& Get();

    void Acquire(Object& object);
    void Release(Object& object);
    static bool IsLive(std::uint32_t slot, std::uint32_t generation) { return Detail::IsLive(slot, generation); }
    // How many objects gave back their slots so far, in every world: a handle can turn null only when it grows.
    std::uint64_t Released() const { return _released.load(std::memory_order_relaxed); }

private:
    static constexpr std::uint32_t ChunkBits = SlotChunkBits;
    static constexpr std::uint32_t ChunkSize = SlotChunkSize;
    static constexpr std::uint32_t MaxChunks = MaxSlotChunks;

    SlotTable() = default;

    std::mutex _mutex;
    std::uint32_t _size = 0;
    std::vector<std::uint32_t> _free;
    std::atomic<std::uint64_t> _released{0};
    InstanceId _lastInstanceId = 0;
};

// Where a new instance is placed before it wakes: world position and rotation.
struct Pose {
    Vector3 Position;
    Quaternion Rotation;
};

// The demangled name of an object's dynamic type, for log lines.
std::string TypeName(const Object& object);

// The registered method an invoke calls, found by its name at the first call and kept with the invoke: the
// behaviour's type never changes.
struct InvokeTarget {
    const TypeInfo* Type = nullptr; // the behaviour's dynamic type
    const MethodInfo* Method = nullptr;
};

// Calls the invoke target by its registered name, found into `target` when that is still empty; false when
// the type or method is not registered.
bool InvokeByName(MonoBehaviour& behaviour, std::string_view method, InvokeTarget& target);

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

    // Stamps of placement and layer changes (Transform::changeStamp): one counter per world, as a world
    // runs on one thread at a time.
    std::uint64_t NextChangeStamp() { return ++_changeStamp; }
    std::uint64_t ChangeStamp() const { return _changeStamp; }
    // A change stamp taken for a layer change, which is also the newest of them (Detail::LayersStamp).
    std::uint64_t NextLayerStamp() { return _layerStamp = NextChangeStamp(); }
    std::uint64_t LayerStamp() const { return _layerStamp; }
    // The owner's scheduler; without an owner, the thread's current one (tests of a scheduler alone).
    TaskScheduler* Scheduler() const;

    // The answers' room for GetComponent made with each object from now on (ComponentLookups): the default
    // keeps a frame's look-ups from allocating; 0 makes room only as answers come.
    static constexpr std::size_t HeldLookups = 16;
    void SetLookupRoom(std::size_t answers) { _lookupRoom = answers; }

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
    static bool VisitComponents(const GameObject& gameObject, ComponentMatcher matcher, ComponentVisitor visit,
                                void* context);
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

    // A behaviour's call to a frame pass reached the base's empty body (MonoBehaviour::Inherited).
    void InheritedCall() { _inheritedCall = true; }
    // A behaviour held its passes or let them go (MonoBehaviour::HoldUpdates).
    void PassesChanged(MonoBehaviour& behaviour) { ListForPasses(behaviour); }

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
    bool ExtendTemplate(std::string_view path, ObjectTemplates::Builder step);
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
        ChildList Roots;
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
        // Interned in _invokeNames (its text ends in a NUL): the heap's sifts move an entry without moving a string.
        std::string_view Method;
        InvokeTarget Target;
        double Due = 0;
        double Rate = -1; // < 0: once
        std::uint64_t Sequence = 0;
        bool Cancelled = false; // left in the queue until it comes up or the queue is rebuilt
    };

    // The behaviours one frame pass calls: those started, enabled on an active object, and not found to
    // inherit the pass, in the order they were added. Kept as their state changes, so that a pass touches
    // only the behaviours it calls; Changes counts the insertions and removals, which a pass running
    // through the list looks for after each call. A behaviour found to inherit the pass is dropped in place (a
    // null entry behind the pass's place, counted in Dropped) and the list closed up once at the pass's end: a
    // first frame finds thousands, and erasing each moved the rest of the list.
    struct PassEntry {
        std::uint64_t Order = 0; // MonoBehaviour::_passOrder
        MonoBehaviour* Behaviour = nullptr;
    };
    struct PassList {
        std::vector<PassEntry> Entries;
        std::uint64_t Changes = 0;
        std::size_t Dropped = 0;
    };

    template <class F> void Guard(const Component& component, const char* method, F&& call);
    template <void (MonoBehaviour::*Method)()> void RunPass(PassList& list, std::uint8_t pass, const char* method);
    // Puts the behaviour into the passes' lists or takes it out, as its state now says; call after each
    // change of what a pass tests.
    void ListForPasses(MonoBehaviour& behaviour);
    void ListForPasses(Component& component) {
        if (component._behaviour) {
            ListForPasses(static_cast<MonoBehaviour&>(component));
        }
    }
    static void List(PassList& list, MonoBehaviour& behaviour);
    static void Unlist(PassList& list, MonoBehaviour& behaviour);
    static void Drop(PassList& list, MonoBehaviour& behaviour);
    static void CompactDropped(PassList& list);
    void RefreshComponent(Component& component);
    void Disable(Component& component);
    void MarkPending(GameObject& gameObject);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    void QueueStart(MonoBehaviour& behaviour);
    void RunStarts();
    void StopTasks(const Component& component);
    // The invoke heap's order: true when a is due after b. A function object, so that the heap's sifts inline it.
    struct DueLater {
        bool operator()(const InvokeEntry& a, const InvokeEntry& b) const {
            return a.Due != b.Due ? a.Due > b.Due : a.Sequence > b.Sequence;
        }
    };
    void PushInvoke(InvokeEntry entry);
    void CompactInvokes();

    // GetComponent's answers for one object, by the type asked for, until its components change: a frame
    // asks the same objects the same few questions, and each type test of a plain search is a dynamic_cast.
    // Kept for its slot after the object is gone, room and all. With room made with each object (the default),
    // asking an object something new allocates nothing unless it is asked more types than fit: HeldLookups
    // covers a spell's object, whose last questions may come first when it flies into a bush late in a fight;
    // an object asked past it (a fighter is asked some forty types) gets room for four times as many at once, or
    // for as many as any object of the world took, instead of growing step by step. A world set to make no
    // room (a client, whose menu is thousands of UI objects asked a few types or none) gives answers room as
    // they come.
    struct ComponentLookups {
        using Answer = std::pair<ComponentMatcher, Component*>;
        std::uint32_t Generation = 0; // of the object in its slot; another object in that slot starts afresh
        std::vector<Answer> Answers;

        void Clear() { Answers.clear(); }
        // Empty, for the object of that generation in the slot.
        void Restart(std::uint32_t generation) {
            Generation = generation;
            Clear();
        }
    };
    // Call whenever the object's component list or a component's liveness changes.
    void ForgetLookups(GameObject& gameObject);
    void DropLookups(GameObject& gameObject);

public:
    // See Detail::ComponentsStamp.
    static std::uint64_t ComponentsStamp(const GameObject& gameObject);

private:
    void DestroyGameObject(GameObject& gameObject);
    // The object and everything under it, depth first, each before its children.
    static void CollectTree(GameObject& gameObject, std::vector<GameObject*>& into);
    void DestroyComponent(Component& component, bool allowTransform);
    void ReleaseTree(GameObject& gameObject);
    std::unique_ptr<GameObject> Detach(GameObject& gameObject);
    ChildList* Siblings(const GameObject& gameObject) const;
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
    std::uint64_t _changeStamp = 0;
    std::uint64_t _layerStamp = 0;      // the change stamp of the newest layer change
    std::uint64_t _componentsStamp = 0; // the last ComponentLookups::Stamp given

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
    std::uint64_t _sweptReleases = 0;            // SlotTable::Released when the dead were last swept out
    // Per frame pass, the behaviours it calls (PassList). Held by address, which a pass reads without a slot
    // look-up: a behaviour leaves the lists as it is disabled or destroyed, and its memory stays until the
    // graveyard is flushed, after the passes.
    PassList _fixedUpdaters;
    PassList _updaters;
    PassList _lateUpdaters;
    std::uint64_t _lastPassOrder = 0;
    bool _inheritedCall = false; // set by the call a pass makes when it reached the base's body
    std::vector<Ref<MonoBehaviour>> _startQueue;
    std::vector<Ref<MonoBehaviour>> _startBatch; // the room of the queue's last batch, kept for the next
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<Ref<Object>> _spareDestroyQueue; // the room of the batch the end of the frame destroyed last
    // The invoked methods' names, each kept once for the world's life (a program names a few methods); declared
    // before the entries that view them, so it outlives them.
    std::set<std::string, std::less<>> _invokeNames;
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
    // Refresh's snapshots of what it walks, one above the other as calls nest; kept, so that activating
    // and reparenting allocate nothing once they have been this deep.
    std::vector<Ref<Component>> _refreshComponents;
    std::vector<Ref<GameObject>> _refreshChildren;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    // The graveyard's lists as the last flush emptied them, and DestroyGameObject's tree and snapshots: kept, so
    // that destroying allocates nothing once it has been this deep.
    std::vector<std::unique_ptr<GameObject>> _spareDeadObjects;
    std::vector<std::unique_ptr<Component>> _spareDeadComponents;
    std::vector<GameObject*> _destroyTree;
    std::vector<Ref<Component>> _destroyComponents;

    std::map<std::string, ObjectTemplates::Builder, std::less<>> _templates;
    std::unordered_map<std::uint32_t, ComponentLookups> _lookups; // by the object's slot
    std::size_t _lookupRoom = HeldLookups;                        // made with each object; 0: as answers come
    std::size_t _mostLookups = 4 * HeldLookups;                   // the room an object's first growth takes
};

} // namespace Engine::Detail
