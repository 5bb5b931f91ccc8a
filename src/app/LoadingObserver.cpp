/*
 * Keeps a list of loaded scene names in step with the engine and raises an event only when that
 * list changes. The public calls go through EnsureSetUp, which on first use, or after a reset has
 * emptied the optional, subscribes to the scene manager and takes in the scenes present. From then
 * on SceneLoaded and SceneUnloaded edit the list first and raise the event second, so a handler
 * already sees the new set. One-time handlers wait in s_onceHandlers until the next load event
 * calls them.
 */
#include "app/LoadingObserver.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/CallbackList.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <memory>

namespace VT {

namespace {
// The engine subscriptions of the current set-up; a new set-up drops the earlier ones.
Engine::CallbackList<Engine::Scene, Engine::LoadSceneMode>::Id s_loadedHandler = 0;
Engine::CallbackList<Engine::Scene>::Id s_unloadedHandler = 0;

// A handler subscribed for one scene load: it leaves the event, and this list, when it is called.
struct OnceHandler {
    Engine::Delegate<void(std::string)> Handler;
    void Call(std::string sceneName);
};
// Held through pointers because each subscription names its object's address, which must not
// change when the vector grows.
std::vector<std::unique_ptr<OnceHandler>> s_onceHandlers;
} // namespace

LoadingObserver::SceneEvent LoadingObserver::_onSceneLoad =
    ResetUtility::Register<LoadingObserver, SceneEvent>("OnSceneLoad");
LoadingObserver::SceneEvent LoadingObserver::_onSceneUnload =
    ResetUtility::Register<LoadingObserver, SceneEvent>("OnSceneUnload");
// No value means not set up yet; an empty vector means set up with no scene loaded.
std::optional<std::vector<std::string>> LoadingObserver::_activeScenes =
    ResetUtility::Register<LoadingObserver, std::optional<std::vector<std::string>>>("_activeScenes");

VT_DESCRIBE(LoadingObserver) {
    t.Field<&LoadingObserver::_onSceneLoad>("OnSceneLoad").Private();
    t.Field<&LoadingObserver::_onSceneUnload>("OnSceneUnload").Private();
    VT_FIELD(_activeScenes).Private();
}

void LoadingObserver::EnsureSetUp() {
    if (_activeScenes) {
        return;
    }
    // Without these removals each new set-up would leave one more pair of engine handlers
    // subscribed.
    Engine::SceneManager::sceneLoaded().Remove(s_loadedHandler);
    Engine::SceneManager::sceneUnloaded().Remove(s_unloadedHandler);
    s_loadedHandler = Engine::SceneManager::sceneLoaded().Add(
        [](const Engine::Scene& scene, Engine::LoadSceneMode) { SceneLoaded(scene.name()); });
    s_unloadedHandler =
        Engine::SceneManager::sceneUnloaded().Add([](const Engine::Scene& scene) { SceneUnloaded(scene.name()); });
    s_onceHandlers.clear(); // a reset emptied the event they were waiting on
    _activeScenes.emplace();
    // Scenes already present join without an event, so a late subscriber finds them through
    // ActiveScenes.
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
        _activeScenes->push_back(Engine::SceneManager::GetSceneAt(i).name());
    }
}

LoadingObserver::SceneEvent& LoadingObserver::OnSceneLoad() {
    EnsureSetUp();
    return _onSceneLoad;
}

LoadingObserver::SceneEvent& LoadingObserver::OnSceneUnload() {
    EnsureSetUp();
    return _onSceneUnload;
}

bool LoadingObserver::IsLoaded(std::string_view sceneName) {
    EnsureSetUp();
    return std::find(_activeScenes->begin(), _activeScenes->end(), sceneName) != _activeScenes->end();
}

void OnceHandler::Call(std::string sceneName) {
    LoadingObserver::OnSceneLoad().Unsubscribe({this, &OnceHandler::Call});
    // The erase below destroys the member, so the handler moves to a local first; sceneName is a
    // by-value parameter and outlives the object too.
    const auto handler = std::move(Handler);
    std::erase_if(s_onceHandlers, [this](const auto& once) { return once.get() == this; }); // ends this object
    handler(std::move(sceneName));
}

void LoadingObserver::RegisterOnLoadOnce(Engine::Delegate<void(std::string sceneName)> handler) {
    if (!handler) {
        return;
    }
    // Must come before the handler is stored, since a set-up clears s_onceHandlers.
    EnsureSetUp();
    auto& once = *s_onceHandlers.emplace_back(std::make_unique<OnceHandler>(OnceHandler{std::move(handler)}));
    _onSceneLoad.Subscribe({&once, &OnceHandler::Call});
}

const std::vector<std::string>& LoadingObserver::ActiveScenes() {
    EnsureSetUp();
    return *_activeScenes;
}

void LoadingObserver::SceneLoaded(const std::string& sceneName) {
    // If this call does the set-up, the new scene may already be taken in by it, and then no event
    // follows.
    EnsureSetUp();
    if (IsLoaded(sceneName)) {
        return;
    }
    _activeScenes->push_back(sceneName);
    _onSceneLoad.Invoke(sceneName);
}

void LoadingObserver::SceneUnloaded(const std::string& sceneName) {
    EnsureSetUp();
    auto found = std::find(_activeScenes->begin(), _activeScenes->end(), sceneName);
    if (found == _activeScenes->end()) {
        return;
    }
    // Drops one entry and keeps the order of the rest. sceneName is read again afterwards, so it
    // must not refer to an element of the list.
    _activeScenes->erase(found);
    _onSceneUnload.Invoke(sceneName);
}

void LoadingObserverDebug::Awake() {
    LoadingObserver::OnSceneLoad().Subscribe({this, &LoadingObserverDebug::OnLoad});
    LoadingObserver::OnSceneUnload().Subscribe({this, &LoadingObserverDebug::OnUnload});
}

void LoadingObserverDebug::OnDestroy() {
    LoadingObserver::OnSceneLoad().Unsubscribe({this, &LoadingObserverDebug::OnLoad});
    LoadingObserver::OnSceneUnload().Unsubscribe({this, &LoadingObserverDebug::OnUnload});
}

void LoadingObserverDebug::OnLoad(std::string sceneName) {
    Write(sceneName, " loaded");
}

void LoadingObserverDebug::OnUnload(std::string sceneName) {
    Write(sceneName, " unloaded");
}

// With A loaded, loading B writes "GAME_LOG: Scene B loaded", then "Active Scenes:", then A and B
// on lines of their own.
void LoadingObserverDebug::Write(const std::string& sceneName, std::string_view change) {
    _text = "GAME_LOG: Scene " + sceneName + std::string(change) + "\nActive Scenes:\n";
    for (const std::string& name : LoadingObserver::ActiveScenes()) {
        _text += name + "\n";
    }
}

} // namespace VT
