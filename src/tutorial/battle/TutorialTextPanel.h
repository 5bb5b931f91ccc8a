#pragma once

// A plain text panel of the tutorial battles whose text and width the scene sets.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace Engine {
class RectTransform;
class Text;
} // namespace Engine

namespace VT::Tutorial {

class TutorialTextPanel : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialTextPanel);

public:
    // May be unset: the panel then only sizes.
    Engine::Ref<Engine::Text> _panelText;

    void SetText(std::string text);
    // The height stays as it is.
    void SetWidth(float width);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

} // namespace VT::Tutorial
