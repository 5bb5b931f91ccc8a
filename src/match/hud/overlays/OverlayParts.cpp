/*
 * Passes a value on to a HUD piece and quietly skips a null one, so overlays can run with pieces
 * left unset.
 */
#include "match/hud/overlays/OverlayParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace VT::Hud {

void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) {
        group->setAlpha(alpha);
    }
}

void SetEnabled(Engine::Graphic* graphic, bool enabled) {
    if (graphic) {
        graphic->setEnabled(enabled);
    }
}

void SetColor(Engine::Graphic* graphic, const Engine::Color& color) {
    if (graphic) {
        graphic->setColor(color);
    }
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Red, green and blue stay at 1, so the tint changes the alpha and leaves the picture's own
// colours.
Engine::Color White(float alpha) {
    return {1, 1, 1, alpha};
}

} // namespace VT::Hud
