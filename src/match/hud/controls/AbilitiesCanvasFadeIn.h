#pragma once

// Keeps the card controls transparent while the client's loading screen is up, and shows them once it has gone.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace Engine {
class CanvasGroup;
class GameObject;
} // namespace Engine

namespace VT::Hud {

class AbilitiesCanvasFadeIn : public Engine::MonoBehaviour {
protected:
    void Start() override;

private:
    Engine::Task<> ShowAfter(Engine::Ref<Engine::GameObject> screen);
    void Show();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

} // namespace VT::Hud
