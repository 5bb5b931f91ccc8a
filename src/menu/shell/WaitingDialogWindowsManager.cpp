/*
 * Feeds queued dialogs to the screen through one coroutine. AddWindow appends an entry and starts
 * Run unless _running says it is already at work. Run waits for the menu, then takes the front
 * entry, opens it, waits until it reads closed or its component is gone, and erases it. A scene
 * change empties the queue and stops the coroutine, so the next AddWindow starts afresh.
 */
#include "menu/shell/WaitingDialogWindowsManager.h"

#include "app/CanvasController.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/shell/GameplayWindowsManager.h"

#include <utility>

namespace VT::Shell {

void WaitingDialogWindowsManager::Awake() {
    if (!_instance->Get()) {
        _instance = this;
    } else {
        KLogger::LogErrorFormat("{0} singleton duplication in {1}", "WaitingDialogWindowsManager", name());
    }
    _windows.clear();
    _sceneChanged = Engine::SceneManager::activeSceneChanged().Add(
        [self = Engine::Ref<WaitingDialogWindowsManager>(this)](const Engine::Scene&, const Engine::Scene&) {
            if (WaitingDialogWindowsManager* queue = self.Get()) {
                queue->OnSceneChanged();
            }
        });
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void WaitingDialogWindowsManager::OnDestroy() {
    // A duplicate leaves the registered queue in place.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChanged);
}

void WaitingDialogWindowsManager::AddWindow(IWaitingDialogWindow& window) {
    auto* component = dynamic_cast<Engine::Component*>(&window);
    _windows.push_back({Engine::Ref<Engine::Component>(component), &window});
    if (!_running) {
        _routine = StartCoroutine(Run());
    }
}

Engine::Task<> WaitingDialogWindowsManager::Run() {
    _running = true;
    if (CanvasController* canvas = CanvasController::Instance(); canvas && !canvas->IsMainMenuLoaded()) {
        Engine::WaitUntil loaded([] {
            const CanvasController* current = CanvasController::Instance();
            return !current || current->IsMainMenuLoaded();
        });
        co_await loaded;
    }
    if (GameplayWindowsManager::Instance()) {
        co_await GameplayWindowsManager::WaitGameplayWindows();
    }
    while (!_windows.empty()) {
        // A copy, not a reference: AddWindow may grow the vector during the wait and move its
        // entries.
        _window = _windows.front();
        if (IWaitingDialogWindow* window = _window.Live()) {
            // Set before the wait below, which would otherwise end on its first check.
            window->Opened(true);
            window->ShowWindow();
            Engine::WaitUntil closed([this] {
                const IWaitingDialogWindow* shown = _window.Live();
                return !shown || !shown->Opened();
            });
            co_await closed;
        }
        // The first entry is the one shown: arrival order, nothing inserted before it.
        if (!_windows.empty()) {
            _windows.erase(_windows.begin());
        }
        _window = {};
    }
    _running = false;
}

void WaitingDialogWindowsManager::OnSceneChanged() {
    _windows.clear();
    if (_running) {
        StopCoroutine(_routine);
    }
    // A stopped Run never reaches its own last lines, so its state is reset here; with _running
    // left true, AddWindow would start no new coroutine.
    _window = {};
    _running = false;
}

} // namespace VT::Shell
