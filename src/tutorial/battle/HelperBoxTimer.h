#pragma once

// The countdown ring inside the tutorial battles' message box: whole seconds counting down in real time, the ring
// emptying with them, and the tap prompt once the time is up.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace VT::Tutorial {

class HelperBoxTimer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(HelperBoxTimer);

public:
    Engine::Ref<Engine::Text> _tapText;
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<Engine::Text> _timerText;
    std::uint32_t _time = 0;
    Engine::UIEvent<> OnEndTimer;

    // Shows the ring and, when its object is in the scene's active part, counts down from the start.
    void Activate();
    // Only hides the ring: a countdown under way goes on.
    void Deactivate();

    bool Counting() const { return _countdown.IsRunning(); }

protected:
    void Awake() override;

private:
    Engine::Task<> Countdown();
    void End();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::TaskHandle _countdown;
};

} // namespace VT::Tutorial
