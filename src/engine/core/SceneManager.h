#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Scenes are C++ builder functions registered under a name (and, for the build list, an index). Loading
// runs the builder with lifecycle calls held back, then wakes the new objects (Awake, OnEnable) in
// hierarchy order, so every object of the scene exists before the first Awake; Start follows before the
// first Update. A Single load first destroys the objects of every other scene (OnDisable, OnDestroy)
// except those kept with DontDestroyOnLoad, then makes the new scene active: activeSceneChanged (old,
// new) is raised, then sceneLoaded.
//
// Before any load there is one empty initial scene (name "", build index -1).
class SceneManager {
public:
    using Builder = std::function<void(const Scene& scene)>;

    // A registration replaces an earlier one with the same name or the same build index (>= 0). An empty
    // name, a build index below -1 or an empty builder is refused (logged). The path defaults to the name.
    static bool RegisterScene(std::string name, int buildIndex, Builder builder, std::string path = {});

    // A scene is named by its name or its path. Loads on the frame loop, like the common engine: requested between
    // frames, the scene is loaded at the start of the next frame; requested during a frame (up to its end-of-frame
    // destruction), at the end of that frame; later, at the start of the next. So code that asks for a load, then
    // records objects for the load's handlers, runs to its end first. False (logged) for a scene that is not
    // registered.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads on a later frame than the request (at the start of that frame). Null (logged) when the
    // scene is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    // Destroys the scene's objects at once and removes it. When it was active, the first loaded scene
    // left becomes active (activeSceneChanged). The last loaded scene, the DontDestroyOnLoad scene and a
    // scene that is not loaded are refused (logged, false).
    static bool UnloadScene(const Scene& scene);
    static bool UnloadScene(std::string_view name);

    static Scene GetActiveScene();
    // New objects go to the active scene. Refused (false) for a scene that is not loaded and for the
    // DontDestroyOnLoad scene; raises activeSceneChanged when the active scene changes.
    static bool SetActiveScene(const Scene& scene);

    // Loaded scenes, in load order, without the DontDestroyOnLoad scene.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // The first loaded scene of that name or build index; invalid when none.
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);

    static CallbackList<Scene, Scene>& activeSceneChanged();
    static CallbackList<Scene, LoadSceneMode>& sceneLoaded();
    // A scene has been unloaded and its objects destroyed: by UnloadScene (before activeSceneChanged when
    // it was active) and, for each scene a Single load replaces, once the new scene is built (before
    // activeSceneChanged). Not raised when the Runtime ends.
    static CallbackList<Scene>& sceneUnloaded();
};

} // namespace Engine
