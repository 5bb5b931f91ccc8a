#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
}

namespace VT {
class CanvasController;
}

namespace VT::Shell {

// Lets the menu canvas take pointer input only once the menu has loaded, including when it starts after.
class CanvasRaycastController : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLoadedChanged(CanvasController* sender, bool oldValue, bool newValue);

    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<CanvasController> _canvas;
};

} // namespace VT::Shell
