#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// The names of the loaded scenes, kept from the engine's scene notifications, with an event for each scene
// that joins or leaves the set. Set up on first use (and again on the first use after a soft reset, which
// empties it): the scenes loaded at that moment form the set. Main thread only.
class LoadingObserver {
    VT_REFLECTABLE(LoadingObserver);

public:
    using SceneEvent = Engine::Event<void(std::string sceneName)>;

    // Raised for a loaded scene that was not in the set, and for an unloaded one that was.
    static SceneEvent& OnSceneLoad();
    static SceneEvent& OnSceneUnload();

    static bool IsLoaded(std::string_view sceneName);
    // The handler is called once, with the name of the next scene that joins the set.
    static void RegisterOnLoadOnce(Engine::Delegate<void(std::string sceneName)> handler);
    // In the order they joined.
    static const std::vector<std::string>& ActiveScenes();

private:
    static void EnsureSetUp();
    static void SceneLoaded(const std::string& sceneName);
    static void SceneUnloaded(const std::string& sceneName);

    static SceneEvent _onSceneLoad;
    static SceneEvent _onSceneUnload;
    static std::optional<std::vector<std::string>> _activeScenes;
};

// Keeps a text of the last scene change and the scenes loaded then. Nothing is printed.
class LoadingObserverDebug : public Engine::MonoBehaviour {
public:
    const std::string& Text() const { return _text; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoad(std::string sceneName);
    void OnUnload(std::string sceneName);
    void Write(const std::string& sceneName, std::string_view change);

    std::string _text;
};

} // namespace VT
