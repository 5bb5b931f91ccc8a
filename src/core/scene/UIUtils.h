#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class CanvasGroup;
class Image;
} // namespace Engine

namespace Utils::UI {

class UIUtils {
public:
    // Gives the image the aspect of its sprite's texture while covering at least the rect it had; nothing
    // without a sprite or a texture of some size.
    static void FitSprite(Engine::Image& image);
};

// Shows or hides its canvas group by its alpha and tells listeners.
class ToggleAlpha : public Engine::MonoBehaviour {
public:
    Engine::UIEvent<> Showed;
    Engine::UIEvent<> Hidden;

    // Set with the scene.
    void SetCanvasGroup(Engine::CanvasGroup* group) { _canvasGroup = group; }
    // Alpha 1 and Showed for true, alpha 0 and Hidden for false.
    void Toggle(bool value);

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

} // namespace Utils::UI
