#pragma once

// Keeps a menu panel from taking input while the match's game-over windows are still up over the menu.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace Engine {
class CanvasGroup;
}

namespace VT::MainMenu {

class GameOverWindowBlocker : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

protected:
    void Awake() override;

private:
    Engine::Task<> WaitForGameOver();
};

// On the panel, with the canvas group it blocks (the panel's own, else a new one).
GameOverWindowBlocker& AddGameOverWindowBlocker(Engine::GameObject& panel);

} // namespace VT::MainMenu
