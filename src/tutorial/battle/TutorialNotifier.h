#pragma once

// A short animated notice for the controls' hint texts: it fades in, holds and fades out while the text pulses
// once; a notice still on screen refuses the next.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT::Hud {
class JoystickGroup;
}

namespace VT::Tutorial {

class TutorialNotifier : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialNotifier);

public:
    static constexpr const char* TestText =
        "Нажмите на <color=#FF7171FF>иконку заклинания <color=white>чтобы использовать его";
    static constexpr float StartScale = 0.8F;

    Engine::Ref<Hud::JoystickGroup> _joystickGroup;
    Engine::Ref<Engine::Text> _text;
    float _showTime = 0.5F;
    float _duration = 2;
    float _hideTime = 0.5F;
    float _textSize1 = 1.1F;
    float _textSize2 = 0.95F;
    float _textSize3 = 1;
    float _textTime1 = 0.2F;
    float _textTime2 = 0.1F;
    float _textTime3 = 0.1F;

    void ShowNotify(std::string text);
    void Test() { ShowNotify(TestText); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

} // namespace VT::Tutorial
