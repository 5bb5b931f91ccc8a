/*
 * Passes text and width on to the panel's UI objects, doing nothing where one is absent.
 */
#include "tutorial/battle/TutorialTextPanel.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace VT::Tutorial {

VT_DESCRIBE(TutorialTextPanel) {}

void TutorialTextPanel::Awake() {
    // Stays empty when the object's transform is not a RectTransform; SetWidth then has no effect,
    // as before Awake.
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
}

void TutorialTextPanel::SetText(std::string text) {
    if (_panelText) {
        _panelText->setText(std::move(text));
    }
}

void TutorialTextPanel::SetWidth(float width) {
    if (_rectTransform) {
        _rectTransform->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    }
}

} // namespace VT::Tutorial
