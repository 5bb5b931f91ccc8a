#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Utils::UI {

// The input module with a question the views ask: what the pointer is over now.
class StandaloneInputModuleEx : public Engine::StandaloneInputModule {
public:
    // The object hit under the pointer's last event; null when that pointer has no event (it is not down)
    // or hit nothing.
    Engine::GameObject* GetPressedSceneObject(int pointerId) const;
    // The primary mouse button's pointer (-1).
    Engine::GameObject* GetPressedSceneObject() const { return GetPressedSceneObject(-1); }
};

} // namespace Utils::UI
