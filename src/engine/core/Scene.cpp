/*
 * Static front of the scene system: each call goes to the current world, which holds the loaded
 * scenes, the active one and the event lists. A Scene carries a handle that is looked up again at
 * each question, so its answers follow the world's state. Loads by name or index, at once or
 * async, all meet in one request; lookups search the loaded scenes and give a default Scene when
 * nothing fits.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/detail/ObjectWorld.h"

namespace Engine {

bool Scene::isLoaded() const {
    return Detail::World::Get().IsSceneLoaded(_handle);
}

// Builds the whole list of roots just to count it; a loop over the roots should fetch the list
// once instead.
int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return Detail::World::Get().SceneRoots(_handle);
}

bool SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder, std::string path) {
    return Detail::World::Get().RegisterScene(std::move(name), buildIndex, std::move(builder), std::move(path));
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // By name, the index is a filler -1 and the first flag is false; by index, the name is empty
    // and the flag true. The last flag is what sets async loads apart. A null operation means the
    // request was refused.
    return Detail::World::Get().RequestLoad(name, -1, false, mode, false) != nullptr;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Detail::World::Get().RequestLoad({}, buildIndex, true, mode, false) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Detail::World::Get().RequestLoad(name, -1, false, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Detail::World::Get().RequestLoad({}, buildIndex, true, mode, true);
}

bool SceneManager::UnloadScene(const Scene& scene) {
    return Detail::World::Get().UnloadScene(scene.handle(), scene.name());
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene scene = GetSceneByName(name);
    // Passes the name asked for rather than the scene's own, since a name that is not loaded
    // leaves a default Scene here.
    return Detail::World::Get().UnloadScene(scene.handle(), name);
}

Scene SceneManager::GetActiveScene() {
    return Detail::World::Get().ActiveScene();
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    return Detail::World::Get().SetActiveScene(scene);
}

int SceneManager::sceneCount() {
    return static_cast<int>(Detail::World::Get().LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    std::vector<Scene> scenes = Detail::World::Get().LoadedScenes();
    // The sign is tested before the cast, which would turn -1 into a huge position.
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<std::size_t>(index)] : Scene{};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const Scene& scene : Detail::World::Get().LoadedScenes()) {
        // With several loaded scenes of one name, the first in the world's order wins.
        if (scene.name() == name) {
            return scene;
        }
    }
    return {};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (const Scene& scene : Detail::World::Get().LoadedScenes()) {
        // A negative index matches nothing, even a scene that itself carries a negative one.
        if (buildIndex >= 0 && scene.buildIndex() == buildIndex) {
            return scene;
        }
    }
    return {};
}

// This and the two below return the current world's own list by reference, so handlers must be
// added and removed under the same world.
CallbackList<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Detail::World::Get().ActiveSceneChanged();
}

CallbackList<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Detail::World::Get().SceneLoaded();
}

CallbackList<Scene>& SceneManager::sceneUnloaded() {
    return Detail::World::Get().SceneUnloaded();
}

} // namespace Engine
