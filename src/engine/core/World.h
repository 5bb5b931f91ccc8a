#pragma once

// Internal to engine/core: the state behind the object, scene and template APIs. Game code uses those APIs.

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

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

// The demangled name of an object's dynamic type, for log lines.
std::string TypeName(const Object& object);

// Calls the invoke target by its registered name; false when the type or method is not registered.
bool InvokeByName(MonoBehaviour& behaviour, std::string_view method);

// The application events behaviours receive (Application).
enum class ApplicationEvent : std::uint8_t { Focus, Pause, Quit };

// Process-wide: handles (slots) must stay checkable after any Runtime is gone, so the slot table and the
// scene graph live here, and a Runtime wires them to its frame loop and clears them when it ends.
class World {
public:
    static World& Get();

    // Slots.
    void Acquire(Object& object);
    void Release(Object& object);
    bool IsLive(std::uint32_t slot, std::uint32_t generation) const {
        return slot < _slots.size() && _slots[slot].Generation == generation && _slots[slot].Target != nullptr;
    }
    bool IsLive(const Object& object) const { return IsLive(object._slot, object._generation); }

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
    GameObject* Instantiate(std::string_view path, Transform* parent, bool worldSpace);
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldSpace);

    // Destroys everything (with callbacks) and forgets every registration; the next Runtime starts clean.
    void Shutdown();

private:
    struct Slot {
        Object* Target = nullptr;
        std::uint32_t Generation = 0;
    };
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
    };

    World();

    template <class F> void Guard(const Component& component, const char* method, F&& call);
    void RefreshComponent(Component& component);
    void Disable(Component& component);
    void MarkPending(GameObject& gameObject);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    void QueueStart(MonoBehaviour& behaviour);
    void RunStarts();
    void StopTasks(const Component& component);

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

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    InstanceId _lastInstanceId = 0;

    std::vector<std::unique_ptr<SceneRecord>> _scenes;
    int _activeScene = 0;
    int _loadingScene = 0;
    int _lastSceneHandle = 0;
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
    std::vector<InvokeEntry> _invokes;
    std::uint64_t _lastInvokeSequence = 0;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;

    std::map<std::string, ObjectTemplates::Builder, std::less<>> _templates;
};

} // namespace Engine::Detail
