#include "engine/core/detail/ObjectWorld.h"

#include "engine/core/RefList.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Engine::Detail {
namespace {

// Bounds on work that callbacks can keep feeding (an OnDestroy that destroys a new object, a Start that
// creates a behaviour that creates another ...): the rest waits for the next frame instead of hanging it.
constexpr int MaxRounds = 100;
constexpr double TimeEpsilon = 1e-9;

// Unique in the process, so that a scene of one world is never taken for a scene of another.
int NewSceneHandle() {
    static std::atomic<int> last{0};
    return ++last;
}

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Enters the world that owns the objects an operation changes, when another is current, so that the
// callbacks it runs act on their own world.
class EnterOwner : Engine::World::ScopeIfOther {
public:
    explicit EnterOwner(const World& world) : ScopeIfOther(world.Owner()) {}
};

// Stacks handles to what a list holds now on a kept stack, as a snapshot that callbacks may not disturb: they may
// add, remove or destroy meanwhile, and stack snapshots of their own above it. Returns the snapshot's end.
template <class T, class List> std::size_t Stack(std::vector<Ref<T>>& stack, const List& items) {
    for (const auto& item : items) {
        stack.emplace_back(item.get());
    }
    return stack.size();
}

// Calls each of the snapshot's objects still there; by index, as the stack may move meanwhile.
template <class T, class F>
void WalkStacked(const std::vector<Ref<T>>& stack, std::size_t from, std::size_t to, F&& call) {
    for (std::size_t i = from; i < to; ++i) {
        if (T* live = stack[i].Get()) {
            call(*live);
        }
    }
}

} // namespace

std::string TypeName(const Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return result;
}

void LogHandlerFailure(const char* what) {
    Log::Write(LogLevel::Exception, std::string("event handler failed: ") + what);
}

// Zero before any object is made, whatever the order of static construction, and never destroyed.
constinit std::atomic<SlotChunk*> g_slotChunks[MaxSlotChunks] = {};

void DereferencedDeadObject() {
    throw std::logic_error("Engine.Ref: dereferenced a destroyed or empty object handle");
}

// ---- slots ----

SlotTable& SlotTable::Get() {
    // Never destroyed: objects may outlive static destruction order, and handles must stay checkable.
    static SlotTable* table = new SlotTable();
    return *table;
}

void SlotTable::Acquire(Object& object) {
    std::lock_guard lock(_mutex);
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_size == ChunkSize * MaxChunks) {
            Log::Write(LogLevel::Exception, "Engine: every object slot is taken");
            std::terminate();
        }
        index = _size++;
        // The free list never holds more than every slot made: given its room as slots are made (with an object,
        // which allocates anyway), a release allocates nothing.
        if (_free.capacity() < _size) {
            _free.reserve(std::max<std::size_t>(_size, 2 * _free.capacity()));
        }
        std::atomic<SlotChunk*>& chunk = g_slotChunks[index >> ChunkBits];
        if (!chunk.load(std::memory_order_relaxed)) {
            chunk.store(new SlotChunk, std::memory_order_release);
        }
    }
    SlotChunk& chunk = *g_slotChunks[index >> ChunkBits].load(std::memory_order_relaxed);
    const std::uint32_t at = index & (ChunkSize - 1);
    object._slot = index;
    object._generation = chunk.Generations[at].load(std::memory_order_relaxed);
    object._instanceId = ++_lastInstanceId;
    chunk.Targets[at].store(&object, std::memory_order_release);
}

void SlotTable::Release(Object& object) {
    std::lock_guard lock(_mutex);
    if (!IsLive(object._slot, object._generation)) {
        return;
    }
    SlotChunk& chunk = *g_slotChunks[object._slot >> ChunkBits].load(std::memory_order_relaxed);
    const std::uint32_t at = object._slot & (ChunkSize - 1);
    if (chunk.Targets[at].load(std::memory_order_relaxed) != &object) {
        return;
    }
    chunk.Targets[at].store(nullptr, std::memory_order_release);
    chunk.Generations[at].fetch_add(1, std::memory_order_release);
    _free.push_back(object._slot);
    _released.fetch_add(1, std::memory_order_relaxed);
}

// ---- worlds ----

World::World(Engine::World* owner) : _owner(owner) {
    // Room for a match's pending invokes, so that one started in the fight, or held over a pass, allocates
    // nothing of the lists' own.
    constexpr std::size_t InvokesRoom = 64;
    _invokes.reserve(InvokesRoom);
    _heldInvokes.reserve(InvokesRoom);
    // Room for a fight's bursts of destruction (a volley's projectiles and their effects going in one frame), so
    // that a burst larger than any before it allocates nothing of the queue's, the graveyard's or the walks' own.
    constexpr std::size_t DestroyRoom = 256;
    for (auto* list : {&_destroyQueue, &_spareDestroyQueue}) {
        list->reserve(DestroyRoom);
    }
    for (auto* list : {&_deadObjects, &_spareDeadObjects}) {
        list->reserve(DestroyRoom);
    }
    for (auto* list : {&_deadComponents, &_spareDeadComponents}) {
        list->reserve(DestroyRoom);
    }
    _destroyTree.reserve(DestroyRoom);
    _destroyComponents.reserve(DestroyRoom);
    EnsureInitialScene();
}

TaskScheduler* World::Scheduler() const {
    return _owner ? &_owner->Tasks() : TaskScheduler::Current();
}

// ---- lifecycle ----

// Out of line and cold, so that Guard stays small enough to inline into the frame passes.
[[gnu::noinline, gnu::cold]] static void LogCallbackFailure(const Component& component, const char* method,
                                                            const char* what) {
    Log::Write(LogLevel::Exception, TypeName(component) + "." + method + " of " + Quote(component.gameObject().name()) +
                                        (what ? std::string(" failed: ") + what : " failed with an unknown exception"));
}

template <class F> void World::Guard(const Component& component, const char* method, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogCallbackFailure(component, method, e.what());
    } catch (...) {
        LogCallbackFailure(component, method, nullptr);
    }
}

void World::MarkPending(GameObject& gameObject) {
    if (!gameObject._pendingActivation) {
        gameObject._pendingActivation = true;
        _pendingActivation.emplace_back(&gameObject);
    }
}

void World::EndBuild() {
    if (--_buildDepth > 0) {
        return;
    }
    // Wake what the build made, parents before children, in the order the objects were touched.
    for (int round = 0; round < MaxRounds && !_pendingActivation.empty(); ++round) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(_pendingActivation);
        for (const Ref<GameObject>& entry : batch) {
            GameObject* gameObject = entry.Get();
            if (!gameObject || !gameObject->_pendingActivation) {
                continue;
            }
            GameObject* top = gameObject;
            while (top->_parent && top->_parent->_pendingActivation) {
                top = top->_parent;
            }
            Refresh(*top);
        }
    }
}

void World::Refresh(GameObject& gameObject) {
    EnterOwner entered(*this);
    if (_buildDepth > 0) {
        MarkPending(gameObject);
        return;
    }
    gameObject._pendingActivation = false;
    if (gameObject._destroying) {
        return;
    }
    Ref<GameObject> self(gameObject);
    // This call's snapshots sit at the top of the kept stacks, from these marks on; the calls it makes
    // (callbacks, children) stack theirs above and take them off again, so walk by index.
    const std::size_t components = _refreshComponents.size();
    const std::size_t children = _refreshChildren.size();
    struct Unstack {
        World& world;
        std::size_t components, children;
        ~Unstack() {
            world._refreshComponents.resize(components);
            world._refreshChildren.resize(children);
        }
    } unstack{*this, components, children};
    const std::size_t componentsEnd = Stack(_refreshComponents, gameObject._components);
    WalkStacked(_refreshComponents, components, componentsEnd, [&](Component& live) { RefreshComponent(live); });
    if (!self) {
        return;
    }
    if (!gameObject.activeInHierarchy()) {
        WalkStacked(_refreshComponents, components, componentsEnd, [&](Component& live) { StopTasks(live); });
    }
    const std::size_t childrenEnd = Stack(_refreshChildren, gameObject._children);
    WalkStacked(_refreshChildren, children, childrenEnd, [&](GameObject& live) { Refresh(live); });
}

void World::RefreshComponent(Component& component) {
    if (component._destroying) {
        return;
    }
    Ref<Component> self(component);
    GameObject& gameObject = *component._gameObject;
    if (gameObject.activeInHierarchy()) {
        if (!component._awoken) {
            component._awoken = true;
            Guard(component, "Awake", [&] { component.Awake(); });
            if (!self || component._destroying) {
                return;
            }
        }
        if (gameObject.activeInHierarchy() && component.WantsEnabled() && !component._enabledCalled) {
            component._enabledCalled = true;
            ListForPasses(component);
            Guard(component, "OnEnable", [&] { component.OnEnable(); });
            if (!self || component._destroying) {
                return;
            }
            if (component._behaviour && component._enabledCalled) {
                if (auto& behaviour = static_cast<MonoBehaviour&>(component); !behaviour._started) {
                    QueueStart(behaviour);
                }
            }
        }
    }
    if (component._enabledCalled && (!gameObject.activeInHierarchy() || !component.WantsEnabled())) {
        Disable(component);
    }
}

void World::Disable(Component& component) {
    component._enabledCalled = false;
    ListForPasses(component);
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::StopTasks(const Component& component) {
    if (!component._behaviour) {
        return;
    }
    if (TaskScheduler* scheduler = Scheduler()) {
        scheduler->StopOwner(static_cast<TaskOwner>(component.GetInstanceID()));
    }
}

void World::QueueStart(MonoBehaviour& behaviour) {
    if (!behaviour._startQueued) {
        behaviour._startQueued = true;
        _startQueue.emplace_back(&behaviour);
    }
}

void World::RunStarts() {
    for (int round = 0; round < MaxRounds && !_startQueue.empty(); ++round) {
        // The two lists trade rooms, so that a behaviour first enabled in the middle of a match (a pooled
        // projectile's parts at its launch) is queued without allocating.
        std::vector<Ref<MonoBehaviour>> batch = std::move(_startBatch);
        batch.swap(_startQueue);
        for (const Ref<MonoBehaviour>& entry : batch) {
            MonoBehaviour* behaviour = entry.Get();
            if (!behaviour) {
                continue;
            }
            behaviour->_startQueued = false;
            // Disabled since it was queued: OnEnable queues it again.
            if (behaviour->_started || !behaviour->_enabledCalled || behaviour->_destroying) {
                continue;
            }
            behaviour->_started = true;
            ListForPasses(*behaviour);
            Guard(*behaviour, "Start", [&] { behaviour->Start(); });
        }
        batch.clear();
        _startBatch = std::move(batch);
    }
}

// ---- objects ----

GameObject& World::CreateGameObject(std::string name) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& gameObject = *owned;
    gameObject._world = this;
    gameObject._transform->_world = this;
    // Its look-ups' room now, while making it allocates anyway, rather than at its first look-up in a frame.
    ComponentLookups& lookups = _lookups[gameObject._slot];
    lookups.Restart(gameObject._generation);
    if (lookups.Answers.capacity() < _lookupRoom) {
        lookups.Answers.reserve(_lookupRoom);
    }
    SceneRecord& scene = TargetScene();
    gameObject._sceneHandle = scene.Handle;
    scene.Roots.push_back(std::move(owned));
    return gameObject;
}

bool World::Attach(GameObject& gameObject, std::unique_ptr<Component> component) {
    EnterOwner entered(*this);
    if (!component) {
        return false;
    }
    if (gameObject._destroying || !IsLive(gameObject)) {
        Log::Error("AddComponent: " + Quote(gameObject.name()) + " is being destroyed; " + TypeName(*component) +
                   " was not added");
        return false;
    }
    Component* raw = component.get();
    raw->_gameObject = &gameObject;
    raw->_transform = gameObject._transform;
    raw->_world = this;
    if (auto* transform = dynamic_cast<Transform*>(raw)) {
        Transform* old = gameObject._transform;
        if (typeid(*transform) == typeid(Transform) || typeid(*transform) == typeid(*old)) {
            Log::Error("AddComponent: " + Quote(gameObject.name()) + " already has a " + TypeName(*old));
            return false;
        }
        // A specialised transform (an interface rectangle) takes the place of the plain one.
        transform->_localPosition = old->_localPosition;
        transform->_localRotation = old->_localRotation;
        transform->_localScale = old->_localScale;
        transform->Changed();
        gameObject._components.insert(gameObject._components.begin(), std::move(component));
        gameObject._transform = transform;
        for (const auto& each : gameObject._components) {
            each->_transform = transform;
        }
        transform->_parent = old->_parent;
        for (const auto& child : gameObject._children) {
            child->_transform->_parent = transform;
        }
        DestroyComponent(*old, true);
    } else {
        gameObject._components.push_back(std::move(component));
    }
    Of(gameObject).ForgetLookups(gameObject);
    Ref<Component> self(raw);
    if (auto* behaviour = dynamic_cast<MonoBehaviour*>(raw)) {
        raw->_behaviour = true;
        behaviour->_passOrder = ++_lastPassOrder;
        _behaviours.emplace_back(behaviour);
    }
    if (_buildDepth > 0) {
        MarkPending(gameObject);
    } else {
        RefreshComponent(*raw);
    }
    return static_cast<bool>(self);
}

void World::SetActive(GameObject& gameObject, bool value) {
    EnterOwner entered(*this);
    if (gameObject._activeSelf == value) {
        return;
    }
    gameObject._activeSelf = value;
    Refresh(gameObject);
}

void World::SetEnabled(Behaviour& behaviour, bool value) {
    EnterOwner entered(*this);
    if (behaviour._enabled == value) {
        return;
    }
    behaviour._enabled = value;
    if (behaviour._destroying) {
        return;
    }
    if (_buildDepth > 0) {
        MarkPending(*behaviour._gameObject);
    } else {
        RefreshComponent(behaviour);
    }
}

ChildList* World::Siblings(const GameObject& gameObject) const {
    if (gameObject._parent) {
        return &gameObject._parent->_children;
    }
    SceneRecord* scene = FindScene(gameObject._sceneHandle);
    return scene ? &scene->Roots : nullptr;
}

const GameObject& World::RootOf(const GameObject& gameObject) const {
    const GameObject* root = &gameObject;
    while (root->_parent) {
        root = root->_parent;
    }
    return *root;
}

std::unique_ptr<GameObject> World::Detach(GameObject& gameObject) {
    std::unique_ptr<GameObject> owned;
    if (auto* siblings = Siblings(gameObject)) {
        owned = siblings->Remove(gameObject);
    }
    // Not found: its scene went away while it was being destroyed, and the graveyard already holds it.
    if (gameObject._parent) {
        gameObject._parent = nullptr;
        gameObject._transform->_parent = nullptr;
        gameObject._transform->Changed(); // no longer under the chain its cached world pose came from
    }
    return owned;
}

bool World::Reparent(GameObject& child, GameObject* parent) {
    if (child._destroying || (parent && parent->_destroying)) {
        Log::Error("SetParent: " + Quote(child.name()) + " cannot be moved: an object involved is being destroyed");
        return false;
    }
    if (parent && parent->_world != child._world) {
        Log::Error("SetParent: " + Quote(child.name()) + " cannot be moved into another world");
        return false;
    }
    for (const GameObject* p = parent; p; p = p->_parent) {
        if (p == &child) {
            Log::Error("SetParent: " + Quote(child.name()) + " cannot become a child of itself or of its descendants");
            return false;
        }
    }
    if (child._parent == parent) {
        return true;
    }
    SceneRecord* scene = FindScene(RootOf(child)._sceneHandle);
    if (!scene) {
        scene = &TargetScene();
    }
    std::unique_ptr<GameObject> owned = Detach(child);
    if (!owned) {
        return false;
    }
    if (parent) {
        child._parent = parent;
        child._transform->_parent = parent->_transform;
        parent->_children.push_back(std::move(owned));
    } else {
        // Back to the roots of the scene it was in.
        child._sceneHandle = scene->Handle;
        scene->Roots.push_back(std::move(owned));
    }
    child._transform->Changed(); // its world placement now follows another chain
    return true;
}

int World::SiblingIndex(const GameObject& gameObject) const {
    const auto* siblings = Siblings(gameObject);
    return siblings ? siblings->IndexOf(gameObject) : -1;
}

void World::SetSiblingIndex(GameObject& gameObject, int index) {
    auto* siblings = Siblings(gameObject);
    int from = SiblingIndex(gameObject);
    if (!siblings || from < 0) {
        return;
    }
    int to = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (from != to) {
        siblings->Move(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
}

// ---- destruction ----

void World::Destroy(Object* object) {
    if (!object || !IsLive(*object) || object->_destroyQueued || object->_destroying) {
        return;
    }
    object->_destroyQueued = true;
    _destroyQueue.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    EnterOwner entered(*this);
    if (!object || !IsLive(*object) || object->_destroying) {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponent(*component, false);
    } else {
        Log::Error("Destroy: only game objects and components can be destroyed, not " + TypeName(*object));
    }
}

void World::CollectTree(GameObject& gameObject, std::vector<GameObject*>& into) {
    into.push_back(&gameObject);
    for (auto& child : gameObject._children) {
        CollectTree(*child, into);
    }
}

void World::DestroyGameObject(GameObject& gameObject) {
    // The tree and each node's components are walked from the kept buffers, one above the other as destructions
    // nest (a callback may destroy another object at once), and indexed afresh as they may move meanwhile.
    const std::size_t treeFrom = _destroyTree.size();
    CollectTree(gameObject, _destroyTree);
    const std::size_t treeTo = _destroyTree.size();
    const auto eachNode = [&](auto&& call) {
        for (std::size_t i = treeFrom; i < treeTo; ++i) {
            call(*_destroyTree[i]);
        }
    };
    // A snapshot of handles: callbacks may add, remove or destroy components meanwhile.
    const auto eachComponent = [this](GameObject& node, auto&& call) {
        const std::size_t from = _destroyComponents.size();
        WalkStacked(_destroyComponents, from, Stack(_destroyComponents, node._components), call);
        _destroyComponents.erase(_destroyComponents.begin() + static_cast<std::ptrdiff_t>(from),
                                 _destroyComponents.end());
    };
    // Marked first: nothing can be added to, moved into or woken in a tree being destroyed. Memory stays
    // put until the end of the frame, so the raw pointers stay valid through the callbacks.
    eachNode([](GameObject& node) {
        node._destroying = true;
        node._pendingActivation = false;
    });
    eachNode([&](GameObject& node) {
        eachComponent(node, [&](Component& component) {
            if (component._enabledCalled) {
                Disable(component);
            }
            StopTasks(component);
        });
    });
    eachNode([&](GameObject& node) {
        eachComponent(node, [&](Component& component) {
            if (component._awoken && !component._destroyCalled) {
                component._destroyCalled = true;
                Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
            }
        });
    });
    eachNode([&](GameObject& node) {
        for (auto& component : node._components) {
            component->_destroying = true;
            ListForPasses(*component);
            SlotTable::Get().Release(*component);
        }
        Of(node).DropLookups(node);
        SlotTable::Get().Release(node);
    });
    _destroyTree.resize(treeFrom);
    if (std::unique_ptr<GameObject> owned = Detach(gameObject)) {
        _deadObjects.push_back(std::move(owned));
    }
}

void World::DestroyComponent(Component& component, bool allowTransform) {
    GameObject& gameObject = *component._gameObject;
    if (!allowTransform && &component == gameObject._transform) {
        Log::Error("Destroy: the Transform of " + Quote(gameObject.name()) +
                   " cannot be destroyed on its own; destroy the game object instead");
        return;
    }
    component._destroying = true;
    ListForPasses(component);
    if (component._enabledCalled) {
        Disable(component);
    }
    StopTasks(component);
    if (component._awoken && !component._destroyCalled) {
        component._destroyCalled = true;
        Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    SlotTable::Get().Release(component);
    Of(gameObject).ForgetLookups(gameObject);
    auto& components = gameObject._components;
    auto it = std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != components.end()) {
        _deadComponents.push_back(std::move(*it));
        components.erase(it);
    }
}

void World::ReleaseTree(GameObject& gameObject) {
    gameObject._destroying = true;
    for (auto& component : gameObject._components) {
        component->_destroying = true;
        ListForPasses(*component);
        SlotTable::Get().Release(*component);
    }
    Of(gameObject).DropLookups(gameObject);
    for (auto& child : gameObject._children) {
        ReleaseTree(*child);
    }
    SlotTable::Get().Release(gameObject);
}

void World::DontDestroyOnLoad(Object* object) {
    if (!object || !IsLive(*object)) {
        return;
    }
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (!gameObject) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            gameObject = component->_gameObject;
        }
    }
    if (!gameObject || gameObject->_destroying) {
        return;
    }
    if (gameObject->_parent) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    SceneRecord& persistent = PersistentScene();
    if (gameObject->_sceneHandle == persistent.Handle) {
        return;
    }
    if (std::unique_ptr<GameObject> owned = Detach(*gameObject)) {
        gameObject->_sceneHandle = persistent.Handle;
        persistent.Roots.push_back(std::move(owned));
    }
}

void World::FlushGraveyard() {
    // Whatever is in the graveyard left the passes' lists as it was marked as being destroyed.
    // Components first: a dead component may belong to a game object that dies in the same flush.
    // Each list is taken whole before its dead are freed, and its room comes back as the spare for the next
    // flush: freeing may send more into the graveyard, and a flush allocates nothing.
    std::vector<std::unique_ptr<Component>> components =
        std::exchange(_deadComponents, std::move(_spareDeadComponents));
    components.clear();
    _spareDeadComponents = std::move(components);
    std::vector<std::unique_ptr<GameObject>> objects = std::exchange(_deadObjects, std::move(_spareDeadObjects));
    objects.clear();
    _spareDeadObjects = std::move(objects);
}

// ---- searches ----

Component* World::FindComponent(const GameObject& gameObject, ComponentMatcher matcher) {
    World& world = Of(gameObject);
    ComponentLookups& lookups = world._lookups[gameObject._slot];
    if (lookups.Generation != gameObject._generation) {
        lookups.Restart(gameObject._generation);
    }
    for (const auto& [asked, answer] : lookups.Answers) {
        if (asked == matcher) {
            return answer;
        }
    }
    Component* found = nullptr;
    for (const auto& component : gameObject._components) {
        if (IsLive(*component) && matcher(component.get())) {
            found = component.get();
            break;
        }
    }
    if (world._lookupRoom != 0 && lookups.Answers.size() == lookups.Answers.capacity()) {
        lookups.Answers.reserve(std::max(world._mostLookups, 2 * lookups.Answers.capacity()));
        world._mostLookups = std::max(world._mostLookups, lookups.Answers.capacity());
    }
    lookups.Answers.emplace_back(matcher, found);
    return found;
}

void World::ForgetLookups(GameObject& gameObject) {
    gameObject._componentsStamp = ++_componentsStamp;
    _lookups[gameObject._slot].Restart(gameObject._generation);
}

std::uint64_t World::ComponentsStamp(const GameObject& gameObject) {
    return gameObject._componentsStamp;
}

void World::DropLookups(GameObject& gameObject) {
    gameObject._componentsStamp = 0;
    // Emptied rather than erased: the slot goes to another object soon, which then finds the entry and its
    // answers' storage in place instead of allocating them anew.
    if (auto it = _lookups.find(gameObject._slot); it != _lookups.end()) {
        it->second.Clear();
    }
}

void World::FindComponents(const GameObject& gameObject, ComponentMatcher matcher, std::vector<Component*>& out) {
    for (const auto& component : gameObject._components) {
        if (IsLive(*component) && matcher(component.get())) {
            out.push_back(component.get());
        }
    }
}

bool World::VisitComponents(const GameObject& gameObject, ComponentMatcher matcher, ComponentVisitor visit,
                            void* context) {
    std::size_t i = 0;
    if (matcher != nullptr) {
        // The object's cached first answer tells at once whether there is anything to visit, and where to start:
        // the searches made every frame mostly ask objects that have no such component.
        const Component* first = FindComponent(gameObject, matcher);
        if (first == nullptr) {
            return true;
        }
        while (i < gameObject._components.size() && gameObject._components[i].get() != first) {
            ++i;
        }
    }
    // By index: a visit may add a component, which can move the list.
    for (; i < gameObject._components.size(); ++i) {
        Component* component = gameObject._components[i].get();
        if (IsLive(*component) && (matcher == nullptr || matcher(component)) && !visit(component, context)) {
            return false;
        }
    }
    return true;
}

Component* World::FindComponentInChildren(const GameObject& gameObject, ComponentMatcher matcher,
                                          bool includeInactive) {
    if (!includeInactive && !gameObject.activeInHierarchy()) {
        return nullptr;
    }
    if (Component* found = FindComponent(gameObject, matcher)) {
        return found;
    }
    for (const auto& child : gameObject._children) {
        if (Component* found = FindComponentInChildren(*child, matcher, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

void World::FindComponentsInChildren(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive,
                                     std::vector<Component*>& out) {
    if (!includeInactive && !gameObject.activeInHierarchy()) {
        return;
    }
    FindComponents(gameObject, matcher, out);
    for (const auto& child : gameObject._children) {
        FindComponentsInChildren(*child, matcher, includeInactive, out);
    }
}

Component* World::FindComponentInParent(const GameObject& gameObject, ComponentMatcher matcher, bool includeInactive) {
    for (const GameObject* node = &gameObject; node; node = node->_parent) {
        if (includeInactive || node->activeInHierarchy()) {
            if (Component* found = FindComponent(*node, matcher)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::vector<Object*> World::FindObjects(ObjectMatcher matcher, bool includeInactive, bool firstOnly) const {
    std::vector<Object*> result;
    std::function<bool(GameObject&)> visit = [&](GameObject& node) {
        if (node._destroying || (!includeInactive && !node.activeInHierarchy())) {
            return false;
        }
        if (matcher(&node)) {
            result.push_back(&node);
            if (firstOnly) {
                return true;
            }
        }
        for (const auto& component : node._components) {
            if (IsLive(*component) && matcher(component.get())) {
                result.push_back(component.get());
                if (firstOnly) {
                    return true;
                }
            }
        }
        for (const auto& child : node._children) {
            if (visit(*child)) {
                return true;
            }
        }
        return false;
    };
    // The persistent scene last, after the scenes in load order.
    for (bool persistent : {false, true}) {
        for (const auto& scene : _scenes) {
            if (scene->Persistent != persistent) {
                continue;
            }
            for (const auto& root : scene->Roots) {
                if (visit(*root)) {
                    return result;
                }
            }
        }
    }
    return result;
}

// ---- behaviours ----

TaskHandle World::StartCoroutine(MonoBehaviour& behaviour, Task<> task) {
    if (behaviour._destroying || !behaviour._gameObject->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object " + Quote(behaviour.name()) +
                   " is inactive!");
        return {};
    }
    TaskScheduler* scheduler = Scheduler();
    if (!scheduler) {
        Log::Error("StartCoroutine: no task scheduler is running; " + TypeName(behaviour) + " on " +
                   Quote(behaviour.name()) + " cannot start a coroutine");
        return {};
    }
    return scheduler->Start(std::move(task), static_cast<TaskOwner>(behaviour.GetInstanceID()));
}

void World::PushInvoke(InvokeEntry entry) {
    _invokes.push_back(std::move(entry));
    std::push_heap(_invokes.begin(), _invokes.end(), DueLater{});
}

void World::CompactInvokes() {
    std::erase_if(_invokes, [](const InvokeEntry& e) { return e.Cancelled || !e.Owner; });
    std::make_heap(_invokes.begin(), _invokes.end(), DueLater{});
    _cancelledInvokes = 0;
}

void World::AddInvoke(MonoBehaviour& behaviour, std::string_view method, float time, float repeatRate) {
    if (method.empty() || !std::isfinite(time) || (repeatRate >= 0 && !std::isfinite(repeatRate))) {
        Log::Error("Invoke: a method name and finite times are needed (" + TypeName(behaviour) + " on " +
                   Quote(behaviour.name()) + ")");
        return;
    }
    InvokeEntry entry;
    entry.Owner = &behaviour;
    auto name = _invokeNames.find(method);
    if (name == _invokeNames.end()) {
        name = _invokeNames.emplace(method).first;
    }
    entry.Method = *name;
    entry.Due = Time::timeAsDouble() + std::max(0.0F, time);
    entry.Rate = repeatRate;
    entry.Sequence = ++_lastInvokeSequence;
    PushInvoke(std::move(entry));
}

void World::CancelInvoke(const MonoBehaviour& behaviour, std::string_view method, bool all) {
    const auto matches = [&](const InvokeEntry& e) {
        return !e.Cancelled && e.Owner.Get() == &behaviour && (all || e.Method == method);
    };
    // Cancelled entries are skipped when they come up; a queue mostly of them is rebuilt.
    for (InvokeEntry& entry : _invokes) {
        if (matches(entry)) {
            entry.Cancelled = true;
            ++_cancelledInvokes;
        }
    }
    for (InvokeEntry& entry : _heldInvokes) {
        entry.Cancelled = entry.Cancelled || matches(entry);
    }
    if (_invoking && matches(_currentInvoke)) {
        _currentInvoke.Cancelled = true;
    }
    if (!_runningInvokes && _cancelledInvokes * 2 > _invokes.size()) {
        CompactInvokes();
    }
}

bool World::IsInvoking(const MonoBehaviour& behaviour, std::string_view method, bool any) const {
    const auto matches = [&](const InvokeEntry& e) {
        return !e.Cancelled && e.Owner.Get() == &behaviour && (any || e.Method == method);
    };
    return std::any_of(_invokes.begin(), _invokes.end(), matches) ||
           std::any_of(_heldInvokes.begin(), _heldInvokes.end(), matches) || (_invoking && matches(_currentInvoke));
}

void World::RunInvokes() {
    if (_runningInvokes) {
        return;
    }
    _runningInvokes = true;
    const double now = Time::timeAsDouble();
    // Invokes added during the pass wait for the next one, even when already due; so do those called.
    const std::uint64_t lastSequence = _lastInvokeSequence;
    while (!_invokes.empty() && _invokes.front().Due <= now + TimeEpsilon) {
        std::pop_heap(_invokes.begin(), _invokes.end(), DueLater{});
        InvokeEntry& top = _invokes.back();
        if (top.Cancelled) {
            --_cancelledInvokes;
            _invokes.pop_back();
            continue;
        }
        if (!top.Owner) {
            _invokes.pop_back();
            continue;
        }
        if (top.Sequence > lastSequence) {
            _heldInvokes.push_back(std::move(top));
            _invokes.pop_back();
            continue;
        }
        _currentInvoke = std::move(top);
        _invokes.pop_back();
        _invoking = true;
        MonoBehaviour& owner = *_currentInvoke.Owner.Get();
        const std::string_view method = _currentInvoke.Method;
        bool called = true; // stays true when the method throws: it was found and called
        Guard(owner, method.data(), [&] { called = InvokeByName(owner, method, _currentInvoke.Target); });
        _invoking = false;
        if (!called) {
            Log::Error("Trying to Invoke method: " + TypeName(owner) + "." + std::string(method) +
                       " couldn't be called.");
            continue;
        }
        if (_currentInvoke.Cancelled || !_currentInvoke.Owner) {
            continue;
        }
        if (_currentInvoke.Rate > 0) {
            _currentInvoke.Due += _currentInvoke.Rate;
            _heldInvokes.push_back(std::move(_currentInvoke));
        }
    }
    for (InvokeEntry& entry : _heldInvokes) {
        if (!entry.Cancelled && entry.Owner) {
            PushInvoke(std::move(entry));
        }
    }
    _heldInvokes.clear();
    _runningInvokes = false;
    if (_cancelledInvokes * 2 > _invokes.size()) {
        CompactInvokes();
    }
}

// ---- frame passes ----

void World::ListForPasses(MonoBehaviour& behaviour) {
    const bool runs = behaviour._started && behaviour._enabledCalled && !behaviour._destroying;
    for (const auto& [list, pass] :
         {std::pair{&_fixedUpdaters, MonoBehaviour::FixedUpdatePass}, std::pair{&_updaters, MonoBehaviour::UpdatePass},
          std::pair{&_lateUpdaters, MonoBehaviour::LateUpdatePass}}) {
        const bool wanted = runs && ((behaviour._inheritedPasses | behaviour._heldPasses) & pass) == 0;
        const bool listed = (behaviour._listedPasses & pass) != 0;
        if (wanted && !listed) {
            List(*list, behaviour);
            behaviour._listedPasses |= pass;
        } else if (!wanted && listed) {
            Unlist(*list, behaviour);
            behaviour._listedPasses &= static_cast<std::uint8_t>(~pass);
        }
    }
}

void World::List(PassList& list, MonoBehaviour& behaviour) {
    auto& entries = list.Entries;
    // Mostly the newest, which goes last.
    auto at = entries.empty() || entries.back().Order < behaviour._passOrder
                  ? entries.end()
                  : std::lower_bound(entries.begin(), entries.end(), behaviour._passOrder,
                                     [](const PassEntry& e, std::uint64_t order) { return e.Order < order; });
    entries.insert(at, PassEntry{behaviour._passOrder, &behaviour});
    ++list.Changes;
}

void World::Unlist(PassList& list, MonoBehaviour& behaviour) {
    auto& entries = list.Entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), behaviour._passOrder,
                               [](const PassEntry& e, std::uint64_t order) { return e.Order < order; });
    if (at != entries.end() && at->Behaviour == &behaviour) {
        entries.erase(at);
        ++list.Changes;
    }
}

void World::Drop(PassList& list, MonoBehaviour& behaviour) {
    auto& entries = list.Entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), behaviour._passOrder,
                               [](const PassEntry& e, std::uint64_t order) { return e.Order < order; });
    if (at != entries.end() && at->Behaviour == &behaviour) {
        at->Behaviour = nullptr;
        ++list.Dropped;
    }
}

void World::CompactDropped(PassList& list) {
    if (list.Dropped == 0) {
        return;
    }
    auto& entries = list.Entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const PassEntry& e) { return !e.Behaviour; }),
                  entries.end());
    list.Dropped = 0;
    ++list.Changes;
}

// A behaviour takes a switch made during the pass at its turn, as it is then: switched on before its turn
// comes it runs, switched off it does not; one added during the pass waits for the next. Whatever a call
// changes in the list, the pass goes on from the place after the behaviour it called. One found to inherit
// the base's empty body leaves the pass's list for good.
template <void (MonoBehaviour::*Method)()> void World::RunPass(PassList& list, std::uint8_t pass, const char* method) {
    // Those an outer run of this pass dropped lie only behind its place, where this one starts: closed up first,
    // the list holds none ahead of any run (the outer one finds its place again by the change).
    CompactDropped(list);
    const std::uint64_t lastOrder = _lastPassOrder;
    const auto& entries = list.Entries;
    // Every insertion and removal counts a change (a drop leaves the size), so while there is none the list's
    // room and size are the ones read here: a call costs no reload of them. Every behaviour listed now comes at
    // or before lastOrder; those added during the pass come after it, at the list's end, and wait for the next.
    const auto byOrder = [](std::uint64_t order, const PassEntry& e) { return order < e.Order; };
    const PassEntry* at = entries.data();
    const PassEntry* end = at + entries.size();
    // Only a call changes the list's count of changes (a drop does not): the one read after a call holds to the next.
    std::uint64_t changes = list.Changes;
    // Put back at the end, not around each call: a call may run a pass of its own (a frame of the world stepped
    // inside it), which leaves the mark as it found it, so before each call here it reads false.
    const bool outer = std::exchange(_inheritedCall, false);
    while (at != end) {
        const PassEntry entry = *at;
        MonoBehaviour* behaviour = entry.Behaviour;
        Guard(*behaviour, method, [&] { (behaviour->*Method)(); });
        // The call may have destroyed it, but its memory stays until the end of the frame.
        // Only the base's empty body marks a call, and it changes nothing, so the behaviour is still listed.
        if (_inheritedCall) {
            _inheritedCall = false;
            Drop(list, *behaviour);
            behaviour->_listedPasses &= static_cast<std::uint8_t>(~pass);
        }
        if (list.Changes == changes) {
            ++at;
        } else {
            changes = list.Changes;
            end = std::to_address(std::upper_bound(entries.begin(), entries.end(), lastOrder, byOrder));
            at = std::to_address(std::upper_bound(entries.begin(), entries.end(), entry.Order, byOrder));
        }
    }
    _inheritedCall = outer;
    CompactDropped(list);
}

void World::RunFixedUpdate() {
    RunStarts();
    RunPass<&MonoBehaviour::FixedUpdate>(_fixedUpdaters, MonoBehaviour::FixedUpdatePass, "FixedUpdate");
}

void World::RunUpdate() {
    RunStarts();
    RunPass<&MonoBehaviour::Update>(_updaters, MonoBehaviour::UpdatePass, "Update");
}

void World::RunLateUpdate() {
    RunPass<&MonoBehaviour::LateUpdate>(_lateUpdaters, MonoBehaviour::LateUpdatePass, "LateUpdate");
}

void World::RunEndOfFrame() {
    ProcessLoads();
    for (int round = 0; round < MaxRounds && !_destroyQueue.empty(); ++round) {
        // Taken whole, the queue going on in the spare's room: what the destructions destroy waits for the
        // next round.
        std::vector<Ref<Object>> batch = std::exchange(_destroyQueue, std::move(_spareDestroyQueue));
        for (const Ref<Object>& entry : batch) {
            DestroyImmediate(entry.Get());
        }
        batch.clear();
        _spareDestroyQueue = std::move(batch);
    }
    // Only a released slot turns a handle null: while none was, every behaviour listed is still there.
    if (const std::uint64_t released = SlotTable::Get().Released(); released != _sweptReleases) {
        _sweptReleases = released;
        PruneDestroyed(_behaviours);
    }
}

void World::SendApplicationEvent(ApplicationEvent event, bool value) {
    for (std::size_t i = 0, n = _behaviours.size(); i < n; ++i) {
        MonoBehaviour* behaviour = _behaviours[i].Get();
        if (!behaviour || behaviour->_destroying || !behaviour->_awoken ||
            !behaviour->_gameObject->activeInHierarchy()) {
            continue;
        }
        switch (event) {
        case ApplicationEvent::Focus:
            Guard(*behaviour, "OnApplicationFocus", [&] { behaviour->OnApplicationFocus(value); });
            break;
        case ApplicationEvent::Pause:
            Guard(*behaviour, "OnApplicationPause", [&] { behaviour->OnApplicationPause(value); });
            break;
        case ApplicationEvent::Quit:
            Guard(*behaviour, "OnApplicationQuit", [&] { behaviour->OnApplicationQuit(); });
            break;
        }
    }
}

// ---- scenes ----

World::SceneRecord* World::FindScene(int handle) const {
    for (const auto& scene : _scenes) {
        if (scene->Handle == handle) {
            return scene.get();
        }
    }
    return nullptr;
}

void World::EnsureInitialScene() {
    for (const auto& scene : _scenes) {
        if (!scene->Persistent && scene->Loaded && !scene->Unloading) {
            return;
        }
    }
    auto scene = std::make_unique<SceneRecord>();
    scene->Handle = NewSceneHandle();
    scene->Loaded = true;
    _activeScene = scene->Handle;
    _scenes.push_back(std::move(scene));
}

World::SceneRecord& World::TargetScene() {
    if (SceneRecord* loading = FindScene(_loadingScene)) {
        return *loading;
    }
    SceneRecord* active = FindScene(_activeScene);
    if (active && !active->Unloading) {
        return *active;
    }
    for (const auto& scene : _scenes) {
        if (!scene->Persistent && scene->Loaded && !scene->Unloading) {
            return *scene;
        }
    }
    EnsureInitialScene();
    return *FindScene(_activeScene);
}

World::SceneRecord& World::PersistentScene() {
    for (const auto& scene : _scenes) {
        if (scene->Persistent) {
            return *scene;
        }
    }
    auto scene = std::make_unique<SceneRecord>();
    scene->Handle = NewSceneHandle();
    scene->Name = "DontDestroyOnLoad";
    scene->Loaded = true;
    scene->Persistent = true;
    _scenes.push_back(std::move(scene));
    return *_scenes.back();
}

Scene World::ValueOf(const SceneRecord& record) const {
    Scene scene;
    scene._handle = record.Handle;
    scene._name = record.Name;
    scene._path = record.Path;
    scene._buildIndex = record.BuildIndex;
    return scene;
}

int World::LoadedSceneCount() const {
    return static_cast<int>(std::count_if(_scenes.begin(), _scenes.end(),
                                          [](const auto& s) { return !s->Persistent && s->Loaded && !s->Unloading; }));
}

Scene World::ActiveScene() const {
    SceneRecord* active = FindScene(_activeScene);
    return active ? ValueOf(*active) : Scene{};
}

bool World::SetActiveScene(const Scene& scene) {
    SceneRecord* record = FindScene(scene.handle());
    if (!record || !record->Loaded || record->Unloading || record->Persistent) {
        Log::Error("SetActiveScene: scene " + Quote(scene.name()) + " is not loaded or cannot be made active");
        return false;
    }
    if (record->Handle == _activeScene) {
        return true;
    }
    Scene previous = ActiveScene();
    _activeScene = record->Handle;
    _activeSceneChanged.Invoke(previous, ValueOf(*record));
    return true;
}

std::vector<Scene> World::LoadedScenes() const {
    std::vector<Scene> result;
    for (const auto& scene : _scenes) {
        if (!scene->Persistent && scene->Loaded && !scene->Unloading) {
            result.push_back(ValueOf(*scene));
        }
    }
    return result;
}

Scene World::SceneOf(const GameObject& gameObject) const {
    SceneRecord* record = FindScene(RootOf(gameObject)._sceneHandle);
    return record ? ValueOf(*record) : Scene{};
}

bool World::IsSceneLoaded(int handle) const {
    SceneRecord* record = FindScene(handle);
    return record && record->Loaded && !record->Unloading;
}

std::vector<GameObject*> World::SceneRoots(int handle) const {
    std::vector<GameObject*> result;
    if (SceneRecord* record = FindScene(handle)) {
        for (const auto& root : record->Roots) {
            if (!root->_destroying) {
                result.push_back(root.get());
            }
        }
    }
    return result;
}

bool World::RegisterScene(std::string name, int buildIndex, SceneManager::Builder builder, std::string path) {
    if (name.empty() || buildIndex < -1 || !builder) {
        Log::Error("RegisterScene: a scene needs a name, a build index of -1 or more and a builder (" + Quote(name) +
                   ", " + std::to_string(buildIndex) + ")");
        return false;
    }
    std::erase_if(_definitions, [&](const SceneDefinition& d) {
        return d.Name == name || (buildIndex >= 0 && d.BuildIndex == buildIndex);
    });
    SceneDefinition definition;
    definition.Path = path.empty() ? name : std::move(path);
    definition.Name = std::move(name);
    definition.BuildIndex = buildIndex;
    definition.Build = std::move(builder);
    _definitions.push_back(std::move(definition));
    return true;
}

std::shared_ptr<AsyncOperation> World::RequestLoad(std::string_view name, int buildIndex, bool byIndex,
                                                   LoadSceneMode mode, bool async) {
    auto it = std::find_if(_definitions.begin(), _definitions.end(), [&](const SceneDefinition& d) {
        return byIndex ? (buildIndex >= 0 && d.BuildIndex == buildIndex) : d.Name == name || d.Path == name;
    });
    if (it == _definitions.end()) {
        if (byIndex) {
            Log::Error("Scene with build index " + std::to_string(buildIndex) +
                       " couldn't be loaded because it has not been registered");
        } else {
            Log::Error("Scene " + Quote(name) + " couldn't be loaded because it has not been registered");
        }
        return nullptr;
    }
    PendingLoad load;
    load.Definition = *it;
    load.Mode = mode;
    load.Async = async;
    load.RequestFrame = Time::frameCount();
    load.Operation = std::make_shared<AsyncOperation>();
    std::shared_ptr<AsyncOperation> operation = load.Operation;
    _pendingLoads.push_back(std::move(load));
    return operation;
}

void World::ProcessLoads() {
    if (_pendingLoads.empty()) {
        return;
    }
    const std::int64_t frame = Time::frameCount();
    std::vector<PendingLoad> batch;
    batch.swap(_pendingLoads);
    std::vector<PendingLoad> later;
    for (PendingLoad& load : batch) {
        // An asynchronous load always completes on a later frame than the one that asked for it.
        if (load.Async && frame <= load.RequestFrame) {
            later.push_back(std::move(load));
            continue;
        }
        PerformLoad(load);
    }
    // Loads requested by the loads just made wait for the next load point, behind the deferred ones.
    later.insert(later.end(), std::make_move_iterator(_pendingLoads.begin()),
                 std::make_move_iterator(_pendingLoads.end()));
    _pendingLoads = std::move(later);
}

void World::PerformLoad(PendingLoad& load) {
    const Scene previousActive = ActiveScene();
    auto owned = std::make_unique<SceneRecord>();
    SceneRecord& record = *owned;
    record.Handle = NewSceneHandle();
    record.Name = load.Definition.Name;
    record.Path = load.Definition.Path;
    record.BuildIndex = load.Definition.BuildIndex;
    _scenes.push_back(std::move(owned));
    const int previousLoading = _loadingScene;
    _loadingScene = record.Handle;

    std::vector<Scene> unloaded;
    if (load.Mode == LoadSceneMode::Single) {
        std::vector<int> others;
        for (const auto& scene : _scenes) {
            if (!scene->Persistent && scene->Handle != record.Handle) {
                others.push_back(scene->Handle);
            }
        }
        for (int handle : others) {
            if (SceneRecord* scene = FindScene(handle)) {
                scene->Loaded = false;
                scene->Unloading = true;
                DestroySceneObjects(*scene);
            }
        }
        for (int handle : others) {
            if (SceneRecord* scene = FindScene(handle)) {
                unloaded.push_back(ValueOf(*scene));
            }
            RemoveScene(handle);
        }
        _activeScene = record.Handle;
    }

    record.Loaded = true;
    const Scene scene = ValueOf(record);
    BeginBuild();
    try {
        load.Definition.Build(scene);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception,
                   "LoadScene: the builder of scene " + Quote(scene.name()) + " failed: " + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, "LoadScene: the builder of scene " + Quote(scene.name()) + " failed");
    }
    EndBuild();
    _loadingScene = previousLoading;

    for (const Scene& gone : unloaded) {
        _sceneUnloaded.Invoke(gone);
    }
    if (load.Mode == LoadSceneMode::Single) {
        _activeSceneChanged.Invoke(previousActive, scene);
    }
    _sceneLoaded.Invoke(scene, load.Mode);
    if (load.Operation) {
        load.Operation->Complete();
    }
}

void World::DestroySceneObjects(SceneRecord& record) {
    // By handle and a copy of the name: callbacks may change the scene list under the record.
    const int handle = record.Handle;
    const std::string name = record.Name;
    auto remaining = [this, handle] {
        std::vector<Ref<GameObject>> roots;
        if (SceneRecord* scene = FindScene(handle)) {
            for (const auto& root : scene->Roots) {
                if (!root->_destroying) { // those are being destroyed by a caller further up
                    roots.emplace_back(root.get());
                }
            }
        }
        return roots;
    };
    for (int round = 0; round < MaxRounds; ++round) {
        std::vector<Ref<GameObject>> roots = remaining();
        if (roots.empty()) {
            return;
        }
        for (const Ref<GameObject>& root : roots) {
            DestroyImmediate(root.Get());
        }
    }
    if (!remaining().empty()) {
        Log::Error("Scene " + Quote(name) + ": objects kept being created while it was unloaded; " +
                   "the rest are released without OnDestroy");
    }
}

void World::RemoveScene(int handle) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s->Handle == handle; });
    if (it == _scenes.end()) {
        return;
    }
    // Whatever is left is either released here or being destroyed further up the stack; either way the
    // graveyard keeps its memory until the end of the frame.
    for (auto& root : (*it)->Roots) {
        if (!root->_destroying) {
            ReleaseTree(*root);
        }
        root->_sceneHandle = 0;
        _deadObjects.push_back(std::move(root));
    }
    _scenes.erase(it);
}

bool World::UnloadScene(int handle, std::string_view label) {
    SceneRecord* record = FindScene(handle);
    if (!record || !record->Loaded || record->Unloading) {
        Log::Error("UnloadScene: scene " + Quote(label) + " is not loaded");
        return false;
    }
    if (record->Persistent || handle == _loadingScene) {
        Log::Error("UnloadScene: scene " + Quote(label) + " cannot be unloaded");
        return false;
    }
    if (LoadedSceneCount() <= 1) {
        Log::Error("UnloadScene: unloading the last loaded scene " + Quote(label) + " is not supported");
        return false;
    }
    const Scene unloaded = ValueOf(*record);
    const bool wasActive = handle == _activeScene;
    record->Loaded = false;
    record->Unloading = true;
    DestroySceneObjects(*record);
    RemoveScene(handle);
    _sceneUnloaded.Invoke(unloaded);
    if (wasActive) {
        for (const auto& scene : _scenes) {
            if (!scene->Persistent && scene->Loaded && !scene->Unloading) {
                _activeScene = scene->Handle;
                break;
            }
        }
        _activeSceneChanged.Invoke(unloaded, ActiveScene());
    }
    return true;
}

// ---- templates ----

bool World::RegisterTemplate(std::string path, ObjectTemplates::Builder builder) {
    if (path.empty() || !builder) {
        Log::Error("ObjectTemplates: a template needs a path and a builder (" + Quote(path) + ")");
        return false;
    }
    _templates.insert_or_assign(std::move(path), std::move(builder));
    return true;
}

bool World::UnregisterTemplate(std::string_view path) {
    auto it = _templates.find(path);
    if (it == _templates.end()) {
        return false;
    }
    _templates.erase(it);
    return true;
}

bool World::HasTemplate(std::string_view path) const {
    return _templates.find(path) != _templates.end();
}

bool World::ExtendTemplate(std::string_view path, ObjectTemplates::Builder step) {
    auto it = _templates.find(path);
    if (it == _templates.end() || !step) {
        Log::Error("ObjectTemplates: a step extends a registered template (" + Quote(path) + ")");
        return false;
    }
    it->second = [builder = std::move(it->second), step = std::move(step)](GameObject& root) {
        builder(root);
        step(root);
    };
    return true;
}

GameObject* World::Instantiate(std::string_view path, Transform* parent, bool worldSpace, const Pose* pose) {
    EnterOwner entered(*this);
    auto it = _templates.find(path);
    if (it == _templates.end()) {
        Log::Error("Instantiate: no object template is registered at " + Quote(path));
        return nullptr;
    }
    // A copy: the builder may (un)register templates.
    ObjectTemplates::Builder builder = it->second;
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    BeginBuild();
    GameObject& root = CreateGameObject(std::string(name));
    Ref<GameObject> instance(root);
    root._templatePath = std::string(path);
    if (parent) {
        root.transform().SetParent(parent, worldSpace);
    }
    bool built = true;
    try {
        builder(root);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, "Instantiate: the builder of template " + Quote(path) + " failed: " + e.what());
        built = false;
    } catch (...) {
        Log::Write(LogLevel::Exception, "Instantiate: the builder of template " + Quote(path) + " failed");
        built = false;
    }
    if (!built) {
        // No half-made instances: nothing of it has woken yet, so it goes without callbacks.
        DestroyImmediate(instance.Get());
    } else if (instance) {
        instance->setName(instance->name() + "(Clone)");
        if (pose) {
            instance->transform().setPosition(pose->Position);
            instance->transform().setRotation(pose->Rotation);
        }
    }
    EndBuild();
    return instance.Get();
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldSpace, const Pose* pose) {
    if (!IsLive(original)) {
        Log::Error("Instantiate: the original was destroyed");
        return nullptr;
    }
    if (original._templatePath.empty()) {
        Log::Error("Instantiate: " + Quote(original.name()) +
                   " cannot be cloned: it was not made from an object template");
        return nullptr;
    }
    std::string name = original.name() + "(Clone)";
    GameObject* clone = Instantiate(original._templatePath, parent, worldSpace, pose);
    if (clone) {
        clone->setName(std::move(name));
    }
    return clone;
}

// ---- shutdown ----

void World::Shutdown() {
    _pendingLoads.clear();
    _destroyQueue.clear();
    _buildDepth = 0;
    _loadingScene = 0;
    for (int round = 0; round < MaxRounds; ++round) {
        std::vector<int> handles;
        for (const auto& scene : _scenes) {
            scene->Loaded = false;
            scene->Unloading = true;
            if (!scene->Roots.empty()) {
                handles.push_back(scene->Handle);
            }
        }
        if (handles.empty()) {
            break;
        }
        for (int handle : handles) {
            if (SceneRecord* scene = FindScene(handle)) {
                DestroySceneObjects(*scene);
            }
        }
    }
    while (!_scenes.empty()) {
        RemoveScene(_scenes.front()->Handle);
    }
    _pendingActivation.clear();
    _behaviours.clear();
    for (PassList* list : {&_fixedUpdaters, &_updaters, &_lateUpdaters}) {
        list->Entries.clear();
        list->Dropped = 0;
        ++list->Changes;
    }
    _startQueue.clear();
    _destroyQueue.clear();
    _invokes.clear();
    _cancelledInvokes = 0;
    _heldInvokes.clear();
    _currentInvoke.Cancelled = true;
    _pendingLoads.clear();
    FlushGraveyard();
    _definitions.clear();
    _templates.clear();
    _activeSceneChanged.Clear();
    _sceneLoaded.Clear();
    _sceneUnloaded.Clear();
    _activeScene = 0;
    EnsureInitialScene();
}

} // namespace Engine::Detail
