#pragma once

// The full-screen tap-to-continue gate of the tutorial battles: armed with a countdown, a tap after it fires the
// gate's trigger on the trigger hub and closes the gate; a tap before it is swallowed.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT::Tutorial {

class TutorialTapChecker : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
    VT_REFLECTABLE(TutorialTapChecker);

public:
    static constexpr float DefaultDelay = 3;
    // The countdown ring pops in and out; the prompt fades in, then settles a little below full.
    static constexpr float RingScaleTime = 0.1F;
    static constexpr float PromptFadeTime = 1;
    static constexpr float PromptRestAlpha = 0.9F;

    static TutorialTapChecker* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::CanvasGroup> _tapToContinueGroup;
    Engine::Ref<Engine::Text> _timerText;
    // The ring that holds the countdown label.
    Engine::Ref<Engine::Transform> _timerTransform;
    Engine::Ref<Engine::Image> _progressImage;
    // The tap prompt's label.
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> graphic;
    Engine::UIEvent<> _onStartTimer;
    std::string key;

    void Activate(float delay);
    void Activate(std::string trigger);
    void Activate(std::string trigger, float delay);
    void OnPointerDown(Engine::PointerEventData& eventData) override;

    bool IsWaitingTap() const { return _isWaitingTap; }
    float Delay() const { return _delay; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StartWaiting();
    void ScaleRing(float scale);

    bool _isWaitingTap = false;
    float _delay = 0;
    int _time = 0;

    static Engine::PerWorld<Engine::Ref<TutorialTapChecker>> _instance;
};

} // namespace VT::Tutorial
