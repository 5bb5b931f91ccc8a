/*
 * Measures visits to a swipe page, one meter in seconds and the other in touches. Both find the
 * page through SwipePageLink and listen to its open event: opening records a baseline, closing
 * stores the difference.
 */
#include "menu/shell/SwipePageMeters.h"

#include "app/CanvasController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "menu/shell/WindowAnalytics.h"

namespace VT::Shell {

bool SwipePageLink::Take(const Engine::GameObject& object) {
    _page = object.GetComponent<ISwipeMenuPage>();
    // The component handle tells whether the page still exists, which the bare interface pointer
    // cannot. With no page the cast yields null and Take returns false.
    _component = dynamic_cast<Engine::Component*>(_page);
    return Get() != nullptr;
}

// ---- SwipePageTimer ----

void SwipePageTimer::Awake() {
    StartCoroutine(SubscribeOnceMenuLoaded());
}

Engine::Task<> SwipePageTimer::SubscribeOnceMenuLoaded() {
    Engine::WaitUntil canvas([] { return CanvasController::Instance() != nullptr; });
    co_await canvas;
    Engine::WaitUntil loaded([] {
        // The controller is fetched again on each poll, as it may have gone since the first wait
        // ended.
        const CanvasController* controller = CanvasController::Instance();
        return controller && controller->IsMainMenuLoaded();
    });
    co_await loaded;
    if (!_swipePage.Take(gameObject())) {
        co_return;
    }
    _swipePage.Get()->OnPageOpened().Subscribe({this, &SwipePageTimer::PageOpened});
    _subscribed = true;
    // A page opened during the wait has already raised its event, so the opening is replayed by
    // hand.
    if (_swipePage.Get()->Opened()) {
        PageOpened(true);
    }
}

void SwipePageTimer::OnDestroy() {
    if (ISwipeMenuPage* page = _swipePage.Get(); page && _subscribed) {
        page->OnPageOpened().Unsubscribe({this, &SwipePageTimer::PageOpened});
    }
    _subscribed = false;
}

void SwipePageTimer::PageOpened(bool opened) {
    if (opened) {
        _seconds = 0.0F;
        _openTime = Engine::Time::time();
    } else {
        // Opened at 12 s and closed at 20 s gives 8.
        _seconds = Engine::Time::time() - _openTime;
    }
}

// ---- SwipePageTouchCounter ----

void SwipePageTouchCounter::Awake() {
    if (_swipePage.Take(gameObject())) {
        _swipePage.Get()->OnPageOpened().Subscribe({this, &SwipePageTouchCounter::PageOpened});
    }
}

void SwipePageTouchCounter::OnDestroy() {
    if (ISwipeMenuPage* page = _swipePage.Get()) {
        page->OnPageOpened().Unsubscribe({this, &SwipePageTouchCounter::PageOpened});
    }
}

int SwipePageTouchCounter::TouchTotal() {
    const GlobalTouchCounter* counter = GlobalTouchCounter::Instance();
    return counter ? counter->TouchSumm() : 0;
}

void SwipePageTouchCounter::PageOpened(bool opened) {
    if (opened) {
        _openTouchCount = TouchTotal();
    } else {
        // A total of 40 on opening and 47 on closing gives 7. Until the page closes, the previous
        // visit's count stays readable.
        _touchCount = TouchTotal() - _openTouchCount;
    }
}

} // namespace VT::Shell
