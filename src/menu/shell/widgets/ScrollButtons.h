#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tween/Ease.h"

#include <memory>

namespace Engine {
class CanvasGroup;
class GameObject;
class ScrollRect;
class Tweener;
} // namespace Engine

namespace VT {

class IScrollButtonsView {
public:
    virtual ~IScrollButtonsView() = default;
    Engine::Event<void()> OnTopButtonClicked;
    Engine::Event<void()> OnBottomButtonClicked;
    Engine::Event<void()> OnStopButtonClicked;
    // The vertical normalised position: 1 at the top, 0 at the bottom.
    Engine::Event<void(float)> OnScrolled;

    virtual void ShowTopButton() = 0;
    virtual void HideTopButton() = 0;
    virtual void BlockTopButton() = 0;
    virtual void UnblockTopButton() = 0;
    virtual void ShowBottomButton() = 0;
    virtual void HideBottomButton() = 0;
    virtual void BlockBottomButton() = 0;
    virtual void UnblockBottomButton() = 0;
    virtual void BlockStopButton() = 0;
    virtual void UnblockStopButton() = 0;
};

class IScroller {
public:
    virtual ~IScroller() = default;
    Engine::Event<void()> OnScrollCompleted;
    virtual void ScrollToTop() = 0;
    virtual void ScrollToBottom() = 0;
    virtual void StopScrolling() = 0;
};

// The to-top, to-bottom and stop buttons over a scroll area: the two fade in and out, the stop button
// shows while a flight runs.
class ScrollButtonsView : public Engine::MonoBehaviour, public IScrollButtonsView {
public:
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Ref<Engine::CanvasGroup> _topButtonCanvas;
    Engine::Ref<Engine::CanvasGroup> _bottomButtonCanvas;
    Engine::Ref<Engine::GameObject> _stopButton;
    float _fadeDuration = 0.2F;

    // The buttons' click handlers.
    void TopButtonClicked() { OnTopButtonClicked.Invoke(); }
    void BottomButtonClicked() { OnBottomButtonClicked.Invoke(); }
    void StopButtonClicked() { OnStopButtonClicked.Invoke(); }

    void ShowTopButton() override { Fade(_topButtonCanvas, true); }
    void HideTopButton() override { Fade(_topButtonCanvas, false); }
    void BlockTopButton() override { SetInteractable(_topButtonCanvas, false); }
    void UnblockTopButton() override { SetInteractable(_topButtonCanvas, true); }
    void ShowBottomButton() override { Fade(_bottomButtonCanvas, true); }
    void HideBottomButton() override { Fade(_bottomButtonCanvas, false); }
    void BlockBottomButton() override { SetInteractable(_bottomButtonCanvas, false); }
    void UnblockBottomButton() override { SetInteractable(_bottomButtonCanvas, true); }
    void BlockStopButton() override;
    void UnblockStopButton() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Fade(const Engine::Ref<Engine::CanvasGroup>& group, bool show);
    static void SetInteractable(const Engine::Ref<Engine::CanvasGroup>& group, bool value);
};

// Flies a scroll area to its top or bottom at a speed of one whole list per full duration.
class InfinityFastScroller : public Engine::MonoBehaviour, public IScroller {
public:
    float _fullScrollDuration = 0.5F;
    Engine::Ease _ease = Engine::Ease::InOutSine;

    void ScrollToTop() override;
    void ScrollToBottom() override;
    void StopScrolling() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fly(float target, float duration);
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    std::shared_ptr<Engine::Tweener> _currentTweener;
};

// Shows the to-top and to-bottom buttons while the list scrolls away from its ends, hides them after a
// quiet spell, and runs the flights they ask for.
class ScrollButtonsPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(ScrollButtonsPresenter);

public:
    IScrollButtonsView* _scrollButtonsView = nullptr;
    IScroller* _scroller = nullptr;
    float _autoHideDelay = 3.0F;

    void Construct(IScrollButtonsView& view, IScroller& scroller) {
        _scrollButtonsView = &view;
        _scroller = &scroller;
    }

    bool topButtonVisible() const { return _isTopButtonVisible; }
    bool bottomButtonVisible() const { return _isBottomButtonVisible; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnScrolled(float position);
    void SetTop(bool visible);
    void SetBottom(bool visible);

    bool _isTopButtonVisible = false;
    bool _isBottomButtonVisible = false;
    bool _autoHide = false;
    float _lastAutoHideCheck = 0.0F;
};

// Binds the buttons' view to the one on the object being injected and the scroller to the first among its
// children, asleep ones included.
class ScrollButtonsInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT
