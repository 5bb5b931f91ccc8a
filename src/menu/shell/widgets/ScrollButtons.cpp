/*
 * Runs the jump buttons of a scroll area. The view turns clicks and scroll positions into events;
 * the presenter subscribes to them in Start, decides which buttons show, and starts or stops
 * flights on the scroller. A flight swaps the two jump buttons for the stop button, and the
 * scroller's completion event swaps them back, whether the flight ran out or was stopped. The
 * installer supplies the view and the scroller, which the presenter must have before its Start.
 */
#include "menu/shell/widgets/ScrollButtons.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace VT {

void ScrollButtonsView::Start() {
    if (_scrollRect) {
        Engine::Ref<ScrollButtonsView> self = this;
        _scrollRect->onValueChanged().AddListener([self](Engine::Vector2 position) {
            if (self) {
                self->OnScrolled.Invoke(position.y);
            }
        });
    }
}

void ScrollButtonsView::OnDestroy() {
    // A fade is ended through the canvas group it runs on, so none goes on after the view is gone.
    for (const auto* group : {&_topButtonCanvas, &_bottomButtonCanvas}) {
        if (*group) {
            Engine::Tweens::Kill(group->Get());
        }
    }
}

void ScrollButtonsView::BlockStopButton() {
    if (_stopButton) {
        _stopButton->SetActive(false);
    }
}

void ScrollButtonsView::UnblockStopButton() {
    if (_stopButton) {
        _stopButton->SetActive(true);
    }
}

// Each call replays the fade from its start.
void ScrollButtonsView::Fade(const Engine::Ref<Engine::CanvasGroup>& group, bool show) {
    if (!group) {
        return;
    }
    // A fade still running is ended first, so that two do not write the alpha at once. A show that
    // interrupts a hide therefore drops to 0 and rises from there.
    Engine::Tweens::Kill(group.Get());
    group->setAlpha(show ? 0.0F : 1.0F);
    Engine::Tweens::FadeTo(*group, show ? 1.0F : 0.0F, _fadeDuration);
}

void ScrollButtonsView::SetInteractable(const Engine::Ref<Engine::CanvasGroup>& group, bool value) {
    if (group) {
        group->setInteractable(value);
    }
}

void InfinityFastScroller::Awake() {
    _scrollRect = GetComponent<Engine::ScrollRect>();
}

void InfinityFastScroller::OnDestroy() {
    if (_currentTweener) {
        _currentTweener->Kill();
    }
}

void InfinityFastScroller::ScrollToTop() {
    if (_scrollRect) {
        const float p = _scrollRect->verticalNormalizedPosition();
        // The time shrinks with the distance left: from position 0.25 the way up is 0.75 of the
        // list, so 0.75 * 0.5 = 0.375 seconds at the default duration, and the way down takes
        // 0.125.
        Fly(1.0F, (1.0F - p) * _fullScrollDuration);
    }
}

void InfinityFastScroller::ScrollToBottom() {
    if (_scrollRect) {
        const float p = _scrollRect->verticalNormalizedPosition();
        Fly(0.0F, p * _fullScrollDuration);
    }
}

void InfinityFastScroller::Fly(float target, float duration) {
    Engine::Ref<Engine::ScrollRect> list = _scrollRect;
    // The tween may outlive the list, so both the getter and the setter test the reference at each
    // call.
    _currentTweener = Engine::Tweens::To([list] { return list ? list->verticalNormalizedPosition() : 0.0F; },
                                         [list](float value) {
                                             if (list) {
                                                 list->setVerticalNormalizedPosition(value);
                                             }
                                         },
                                         target, duration);
    _currentTweener->SetEase(_ease);
    Engine::Ref<InfinityFastScroller> self = this;
    _currentTweener->OnComplete([self] {
        if (self) {
            self->OnScrollCompleted.Invoke();
        }
    });
}

void InfinityFastScroller::StopScrolling() {
    // Without a flight to stop, no completion is announced.
    if (!_currentTweener) {
        return;
    }
    _currentTweener->Kill();
    // Dropping the tween makes a second stop return at the check above.
    _currentTweener.reset();
    // A stopped flight is announced like a finished one, because the presenter gives the jump
    // buttons back only on this event.
    OnScrollCompleted.Invoke();
}

void ScrollButtonsPresenter::Start() {
    // If either part is missing nothing is subscribed, and the buttons stay without effect.
    if (!_scrollButtonsView || !_scroller) {
        return;
    }
    Engine::Ref<ScrollButtonsPresenter> self = this;
    IScrollButtonsView* view = _scrollButtonsView;
    IScroller* scroller = _scroller;
    auto flight = [self, view, scroller](bool toTop) {
        if (!self) {
            return;
        }
        // The buttons are switched before the flight starts, so its completion finds them blocked
        // and can undo exactly this.
        view->BlockTopButton();
        view->BlockBottomButton();
        view->UnblockStopButton();
        toTop ? scroller->ScrollToTop() : scroller->ScrollToBottom();
    };
    view->OnTopButtonClicked += [flight] { flight(true); };
    view->OnBottomButtonClicked += [flight] { flight(false); };
    view->OnStopButtonClicked += [self, scroller] {
        if (self) {
            scroller->StopScrolling();
        }
    };
    view->OnScrolled += [self](float position) {
        if (self) {
            self->OnScrolled(position);
        }
    };
    scroller->OnScrollCompleted += [self, view] {
        if (self) {
            view->BlockStopButton();
            view->UnblockTopButton();
            view->UnblockBottomButton();
        }
    };
}

void ScrollButtonsPresenter::OnScrolled(float v) {
    // Within 0.025 of an end, or beyond it, the list counts as being at that end: 0.98 shows only
    // the bottom button, 0.5 shows both, and 0.02 shows only the top one.
    if (v > 1.0F || std::fabs(v - 1.0F) <= 0.025F) {
        SetTop(false);
        SetBottom(true);
    } else {
        SetTop(true);
        SetBottom(!(v < 0.0F || std::fabs(v) <= 0.025F));
    }
    // Each scroll report restarts the quiet spell: with the default delay, a last report at second
    // 10 hides the buttons at second 13.
    _lastAutoHideCheck = Engine::Time::time();
    _autoHide = true;
}

void ScrollButtonsPresenter::Update() {
    if (_autoHide && Engine::Time::time() >= _lastAutoHideCheck + _autoHideDelay) {
        // Clearing the flag makes the hiding happen once per spell; the next scroll report sets it
        // again.
        _autoHide = false;
        SetTop(false);
        SetBottom(false);
    }
}

void ScrollButtonsPresenter::SetTop(bool visible) {
    // An unchanged state must not reach the view: scroll reports come in quick succession, and
    // each call would replay the fade from its start.
    if (visible == _isTopButtonVisible || !_scrollButtonsView) {
        return;
    }
    _isTopButtonVisible = visible;
    visible ? _scrollButtonsView->ShowTopButton() : _scrollButtonsView->HideTopButton();
}

void ScrollButtonsPresenter::SetBottom(bool visible) {
    if (visible == _isBottomButtonVisible || !_scrollButtonsView) {
        return;
    }
    _isBottomButtonVisible = visible;
    visible ? _scrollButtonsView->ShowBottomButton() : _scrollButtonsView->HideBottomButton();
}

void ScrollButtonsInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IScrollButtonsView>().FromComponentOnAsker();
    c.Bind<IScroller>().FromComponentInChildren();
}

} // namespace VT
