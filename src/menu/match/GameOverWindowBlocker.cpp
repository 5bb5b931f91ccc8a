/*
 * Switches a panel's canvas group off while a GameOverWindow instance exists and back on once it
 * is gone.
 */
#include "menu/match/GameOverWindowBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "match/results/gameover/GameOverWindow.h"

namespace VT::MainMenu {

void GameOverWindowBlocker::Awake() {
    _canvasGroup = gameObject().GetComponent<Engine::CanvasGroup>();
    // With no group or no game-over window, the panel's input stays as it is.
    if (!_canvasGroup || !GameOverWindow::Instance()) {
        return;
    }
    _canvasGroup->setInteractable(false);
    StartCoroutine(WaitForGameOver());
}

Engine::Task<> GameOverWindowBlocker::WaitForGameOver() {
    Engine::WaitUntil gone([] { return GameOverWindow::Instance() == nullptr; });
    co_await gone;
    // The group can be destroyed during the wait, so it is looked up again.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(true);
    }
}

GameOverWindowBlocker& AddGameOverWindowBlocker(Engine::GameObject& panel) {
    // Awake looks the group up, so it must exist before the blocker is added.
    if (!panel.GetComponent<Engine::CanvasGroup>()) {
        panel.AddComponent<Engine::CanvasGroup>();
    }
    return *panel.AddComponent<GameOverWindowBlocker>();
}

} // namespace VT::MainMenu
