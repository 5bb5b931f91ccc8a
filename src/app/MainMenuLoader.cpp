#include "app/MainMenuLoader.h"

#include "app/CanvasController.h"
#include "app/DynamicUpdateController.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/WaitUntil.h"

namespace VT {

Engine::PerWorld<bool> MainMenuLoader::_isConnectionLosed{false};

void MainMenuLoader::Start() {
    StartCoroutine(Load());
}

void MainMenuLoader::OnDestroy() {
    _isConnectionLosed = false;
}

Engine::Task<> MainMenuLoader::Load() {
    if (DynamicUpdateController* updates = DynamicUpdateController::Instance()) {
        updates->IsFixed = false;
    }
    Engine::WaitUntil canvasMade([] { return CanvasController::Instance() != nullptr; });
    co_await canvasMade;
    CanvasController::Instance()->IsMainMenuLoaded(true);
    // A menu built in the loader scene itself (the headless client's) keeps it: it is the only scene.
    if (Engine::SceneManager::GetSceneByName(LoaderScene).isLoaded() && Engine::SceneManager::sceneCount() > 1) {
        Engine::SceneManager::UnloadScene(LoaderScene);
    }
}

} // namespace VT
