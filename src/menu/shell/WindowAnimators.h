/*
 * Declares the window animators, the dark overlay and the component switch, with the scene
 * references and timings that drive them. Both animators implement IWindowAnimator, so a caller
 * can show or hide a window without knowing which kind it holds. The references are public fields
 * that must be set before a show for the matching parts to animate, while the dispatcher is looked
 * up in Awake, so earlier reports go nowhere. Both animators stop their tweens in OnDestroy,
 * because the tweened objects may not outlive them.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/IWindowAnimator.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Behaviour;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Transform;
} // namespace Engine

namespace VT::Shell {

class StateEventDispatcher;

// The pop-up animation settings many windows share.
struct WindowAnimatorParams {
    float ScaleDuration = 0.0F;
    // x is the scale at the start, applied to all three axes, and y the scale at the end. The
    // default grows a window from nothing to its normal size.
    Engine::Vector2 ScaleRange{0.0F, 1.0F};
    // Used as the ease of the scale tween; the default straight line from (0, 0) to (1, 1) gives a
    // constant speed.
    Engine::AnimationCurve ScaleCurve = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    float FadeDuration = 0.0F;
    Engine::Vector2 FadeRange{0.0F, 1.0F};
};

// The same name is sent on entry and on exit; a separate call on the dispatcher tells the two
// apart.
inline constexpr std::string_view ShowWindowState = "ShowWindow";
inline constexpr std::string_view HideWindowState = "HideWindow";

// Scales a small window up from `ScaleRange.x`.
class PopupWindowAnimator : public Engine::MonoBehaviour, public IWindowAnimator {
public:
    Engine::Ref<Engine::Transform> _window;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    // Const and shared, so several windows can point at one set of settings. ShowWindow
    // dereferences it unchecked: the default object makes that valid, and assigning null would
    // break it.
    std::shared_ptr<const WindowAnimatorParams> _params = std::make_shared<WindowAnimatorParams>();

    void ShowWindow() override;
    void ShowWindowImmediately() override;
    void HideWindow() override;

protected:
    void Awake() override;
    void OnDestroy() override { StopTweens(); }

private:
    void StopTweens();
    void Report(std::string_view state, bool enter);

    Engine::Ref<StateEventDispatcher> _eventDispatcher;
};

// Fades a full-screen window in and slides its titles and side panels into place.
class FullScreenWindowAnimator : public Engine::MonoBehaviour, public IWindowAnimator {
public:
    Engine::Ref<Engine::CanvasGroup> _window;
    // Only fades in place, which is why it has no node beside it, unlike the other titles and the
    // panels.
    Engine::Ref<Engine::CanvasGroup> _title0;
    Engine::Ref<Engine::CanvasGroup> _title1;
    Engine::Ref<Engine::RectTransform> _title1Node;
    Engine::Ref<Engine::CanvasGroup> _title2;
    Engine::Ref<Engine::RectTransform> _title2Node;
    Engine::Ref<Engine::CanvasGroup> _rightPanel;
    Engine::Ref<Engine::RectTransform> _rightPanelNode;
    Engine::Ref<Engine::CanvasGroup> _leftPanel;
    Engine::Ref<Engine::RectTransform> _leftPanelNode;

    // These events belong to the class, not to one window, and carry no arguments, so a handler is
    // not told which window opened or closed.
    static Engine::Event<void()>& OnFullScreenWindowOpened() { return *_onOpened; }
    static Engine::Event<void()>& OnFullScreenWindowClosed() { return *_onClosed; }

    void ShowWindow() override;
    void ShowWindowImmediately() override;
    void HideWindow() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopTweens();
    void Report(std::string_view state, bool enter);
    bool HasTitles() const;

    Engine::Ref<StateEventDispatcher> _eventDispatcher;
    // Empty until the first ShowWindow, hence the null checks before it is killed.
    std::shared_ptr<Engine::Sequence> _sequence;
    static inline Engine::PerWorld<Engine::Event<void()>> _onOpened;
    static inline Engine::PerWorld<Engine::Event<void()>> _onClosed;
};

// One full-screen image over everything, to fade to black and back around scene changes.
class BlackOverlay : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::Image> _overlay;
    float _fadeDuration = 0.0F;
    // Wait before the overlay starts to darken in ShowLoadingTransition; the way back has no
    // delay.
    float _fadeDelay = 0.0F;
    // Also the colour that ShowLoadingTransition compares against to decide whether the overlay is
    // already dark.
    Engine::Color _fadeColor{0.0F, 0.0F, 0.0F, 1.0F};
    // The same black with alpha 0, so with the defaults a fade changes only the opacity.
    Engine::Color _appearColor{0.0F, 0.0F, 0.0F, 0.0F};

    // Null when no overlay is registered, for instance after the registered one was destroyed, so
    // callers must check it.
    static BlackOverlay* Instance() { return _instance->Get(); }

    bool Enabled() const;
    void Enabled(bool value);
    float Alpha() const;
    void Fade(bool value);
    // Fades to black (skipped when already black), calls between, fades back; each callback may be empty.
    void ShowLoadingTransition(std::function<void()> onBeforeFading, std::function<void()> onBetweenFading,
                               std::function<void()> onAfterFading);
    void EnabledHandler(void* sender, bool oldValue, bool newValue);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Transition(std::shared_ptr<Engine::Sequence> sequence);

    // Shared with the coroutine that awaits it; held here so that OnDestroy can kill it.
    std::shared_ptr<Engine::Sequence> _showingSequence;
    static inline Engine::PerWorld<Engine::Ref<BlackOverlay>> _instance;
};

// Switches a set of a window's components on or off from editor-bound events.
class WindowEnabler : public Engine::MonoBehaviour {
public:
    // Entries may go dead while the window lives; both methods skip them.
    std::vector<Engine::Ref<Engine::Behaviour>> _componentLists;
    Engine::UIEvent<> _onEnableEvents;
    Engine::UIEvent<> _onDisableEvents;

    void EnableWindow();
    void DisableWindow();
};

} // namespace VT::Shell
