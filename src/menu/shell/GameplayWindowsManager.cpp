/*
 * Tracks the match windows open over the menu, fed by the static opened and closed events of
 * RegisteringWindowGameplay from Awake until OnDestroy. Both handlers end in
 * OnWindowsCountChanged, which GameplayWindowControllerAccess passes on to its own subscribers.
 * The end-of-match wait stands apart: it polls the three EndOfMatchWindows slots and does not read
 * the list.
 */
#include "menu/shell/GameplayWindowsManager.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"

#include <algorithm>
#include <array>

namespace VT::Shell {

void GameplayWindowsManager::Awake() {
    // Takes the instance over on wake, as the tracker of the newest menu.
    _instance = this;
    RegisteringWindowGameplay::OnWindowOpened().Subscribe({this, &GameplayWindowsManager::Opened});
    RegisteringWindowGameplay::OnWindowClosed().Subscribe({this, &GameplayWindowsManager::Closed});
}

void GameplayWindowsManager::OnDestroy() {
    RegisteringWindowGameplay::OnWindowOpened().Unsubscribe({this, &GameplayWindowsManager::Opened});
    RegisteringWindowGameplay::OnWindowClosed().Unsubscribe({this, &GameplayWindowsManager::Closed});
    // Another tracker that took over stays the instance.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void GameplayWindowsManager::Opened(Engine::GameObject* window, bool, bool) {
    _openedWindows.emplace_back(window);
    OnWindowsCountChanged.Invoke();
}

void GameplayWindowsManager::Closed(Engine::GameObject* window, bool, bool) {
    // Erases one entry at most, so a window reported opened twice stays listed until its second
    // close.
    if (auto found = std::find(_openedWindows.begin(), _openedWindows.end(), Engine::Ref<Engine::GameObject>(window));
        found != _openedWindows.end()) {
        _openedWindows.erase(found);
    }
    // Invoked even when the window was not listed, so subscribers should ask IsHaveOpenedWindow
    // instead of counting calls.
    OnWindowsCountChanged.Invoke();
}

Engine::Task<> GameplayWindowsManager::WaitGameplayWindows() {
    const std::array<Engine::PerWorld<Engine::Ref<Engine::GameObject>>*, 3> windows{
        &EndOfMatchWindows::GameOverWindow, &EndOfMatchWindows::GameOverResultWindow,
        &EndOfMatchWindows::GameOverNewRewardsWindow};
    // A slot is tested only at its turn: a results window that appears while the first is still up
    // is waited for, one that appears after its turn is not.
    for (auto* window : windows) {
        if (!(*window)->Get()) {
            continue;
        }
        Engine::WaitUntil gone([window] { return (*window)->Get() == nullptr; });
        co_await gone;
    }
}

bool GameplayWindowControllerAccess::HasOpenedWindow() const {
    const GameplayWindowsManager* tracker = GameplayWindowsManager::Instance();
    return tracker && tracker->IsHaveOpenedWindow();
}

void GameplayWindowControllerAccess::Start() {
    // Kept so that OnDestroy unsubscribes from this same tracker, even if another has become the
    // instance by then.
    _tracker = GameplayWindowsManager::Instance();
    if (GameplayWindowsManager* tracker = _tracker.Get()) {
        tracker->OnWindowsCountChanged.Subscribe({this, &GameplayWindowControllerAccess::Relay});
    }
}

void GameplayWindowControllerAccess::OnDestroy() {
    if (GameplayWindowsManager* tracker = _tracker.Get()) {
        tracker->OnWindowsCountChanged.Unsubscribe({this, &GameplayWindowControllerAccess::Relay});
    }
}

} // namespace VT::Shell
