/*
 * Brings a requested rectangle into view by moving the scroll content a little each frame. Served
 * components raise events that either start a focus, which ends in a coroutine, or cancel it. The
 * scrolling flag ties the two ends together: a scroll that runs out reports true, a cancelled one
 * reports false.
 */
#include "menu/cards/collection/Focus.h"

#include "engine/math/Vector3.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <optional>

namespace VT::MainMenu {

void FocusingToCardController::Serve(IFocusable& focusable) {
    _focusableArray.push_back(&focusable);
    focusable.OnFocusingStart() += {this, &FocusingToCardController::FocusingStartHandler};
    focusable.OnFocusingStop() += {this, &FocusingToCardController::StopFocusing};
    focusable.OnFocusBeginDrag() += {this, &FocusingToCardController::StopFocusing};
}

// The array holds plain pointers, so the served components must still be alive when this runs.
void FocusingToCardController::OnDestroy() {
    for (IFocusable* focusable : _focusableArray) {
        focusable->OnFocusingStart() -= {this, &FocusingToCardController::FocusingStartHandler};
        focusable->OnFocusingStop() -= {this, &FocusingToCardController::StopFocusing};
        focusable->OnFocusBeginDrag() -= {this, &FocusingToCardController::StopFocusing};
    }
    _focusableArray.clear();
}

void FocusingToCardController::FocusingStartHandler(Engine::RectTransform* target) {
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->StopMovement();
    }
    Focusing(target);
}

void FocusingToCardController::Focusing(Engine::RectTransform* target) {
    Engine::RectTransform* scroll = _scrollRectTransform.Get();
    Engine::RectTransform* content = _scrollRectContentTransform.Get();
    if (!target || !scroll || !content) {
        return;
    }
    const float height = scroll->rect().height;
    _bottomBound = _deltaFromBottomBound - height;
    // Measured in the viewport's own space, where lower means smaller. With a height of 600 and a
    // bottom delta of 50 the bottom bound is -550, so a target at -560 needs scrolling.
    const float y = scroll->InverseTransformPoint(target->position()).y;
    if (y - _bottomBound > -0.05F && _topBound - y > -0.05F) {
        OnFocusCompleted.Invoke(true);
        return;
    }
    const float b = std::abs(target->localPosition().y);
    const Engine::Vector2 current = content->anchoredPosition();
    Engine::Vector2 destination = current;
    if (y < _bottomBound) {
        destination.y = current.y + b + target->rect().height / 2 - height + _scrollingBottomOffset;
    } else {
        destination.y = current.y - (std::abs(_topBound) - b + _scrollingTopOffset);
    }
    // Ends a scroll already under way, so that two coroutines never write the content position;
    // its listeners hear false before the new one starts.
    StopFocusing();
    _scroll = StartCoroutine(Scroll(destination));
}

Engine::Task<> FocusingToCardController::Scroll(Engine::Vector2 destination) {
    _scrolling = true;
    Engine::RectTransform* content = _scrollRectContentTransform.Get();
    // Where the last step put the content, to tell when the list holds it at its end.
    std::optional<Engine::Vector2> placed;
    bool held = false;
    while (content && (content->anchoredPosition() - destination).magnitude() > 1) {
        co_await Engine::WaitForEndOfFrame();
        const Engine::Vector2 now = content->anchoredPosition();
        // Something else moved the content since the last step, and not closer to the goal. Placed
        // at 480 for a goal of 500 and found at 450, it is 50 away instead of 20, so the loop ends
        // and the final snap is skipped.
        if (placed && (now - *placed).magnitude() > 0.01F &&
            (now - destination).magnitude() >= (*placed - destination).magnitude()) {
            // The list went back to its end: the target is as far in view as it can come.
            held = true;
            break;
        }
        const Engine::Vector2 next =
            Engine::Vector2::Lerp(now, destination, Engine::Time::deltaTime() * _scrollingSpeed);
        content->setAnchoredPosition(next);
        placed = next;
    }
    if (content && !held) {
        content->setAnchoredPosition(destination);
    }
    _scrolling = false;
    OnFocusCompleted.Invoke(true);
}

void FocusingToCardController::StopFocusing() {
    if (_scroll.IsRunning()) {
        StopCoroutine(_scroll);
    }
    if (_scrolling) {
        // Cleared before the event, so a handler that calls back in here doesn't report the same
        // cancellation twice.
        _scrolling = false;
        OnFocusCompleted.Invoke(false);
    }
}

} // namespace VT::MainMenu
