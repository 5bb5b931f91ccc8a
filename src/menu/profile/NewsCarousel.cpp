/*
 * Keeps one focused page index and turns it into a normalized scroll position that LateUpdate
 * glides towards. Swipes, SetPage and the timer change the index through FocusPageIndex, which
 * announces the change to the indicator and restarts the timer. Init has to run before the glide
 * starts. The indicator should be awake and have its markers by then, because it highlights only
 * on an announcement and only a marker that already exists.
 */
#include "menu/profile/NewsCarousel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VT::MainMenu {

// ---- FixedNewsController ----

void FixedNewsController::Init(int pagesCount) {
    _pagesCount = std::max(0, pagesCount);
    // With fewer than two pages there is no distance between pages to divide by.
    _delta = _pagesCount > 1 ? 1.0F / static_cast<float>(_pagesCount - 1) : 0.0F;
    _focusPivot = _startNormalizedPosition;
    if (ScrollRectEx* scroll = _scrollRectEx.Get()) {
        scroll->dragThreashold = _threshold;
        scroll->setHorizontalNormalizedPosition(_startNormalizedPosition);
    }
    // Set directly first, so FocusPageIndex sees a change only if the start page has to be
    // clamped: with 2 pages, a start index of 2 becomes 1.
    _focusIndex = _startFocusIndex;
    FocusPageIndex(_focusIndex);
    // Announced explicitly, because FocusPageIndex stays silent when the start index needed no
    // clamping.
    OnIndexChanged.Invoke(_focusIndex);
    RestartAutoScroll();
    _initialized = true;
}

void FixedNewsController::FocusPageIndex(int value) {
    // No page to clamp to: the focus stays on the first place.
    value = _pagesCount > 0 ? std::clamp(value, 0, _pagesCount - 1) : 0;
    if (value != _focusIndex) {
        // Raised before _focusIndex is updated, so listeners must take the new page from the
        // argument, not from FocusPageIndex().
        OnIndexChanged.Invoke(value);
        RestartAutoScroll();
    }
    _focusIndex = value;
    // With 5 pages _delta is 0.25, so page 3 rests at 0.75.
    _focusPivot = _delta * static_cast<float>(value);
}

void FixedNewsController::SetPage(int index) {
    if (index == _focusIndex) {
        return;
    }
    // Worked out before the focus moves. With 5 pages, going from 4 to 0 gives side 1 and a jump
    // to 0.25, from where the view glides left to 0; going from 1 to 2 gives -1 and starts at
    // 0.25.
    const int side = _focusIndex - index >= 0 ? 1 : -1;
    FocusPageIndex(index);
    if (Engine::ScrollRect* scroll = _scrollRectEx.Get()) {
        scroll->setHorizontalNormalizedPosition(_delta * static_cast<float>(side + _focusIndex));
    }
}

void FixedNewsController::RestartAutoScroll() {
    // Stopping the previous wait first keeps a single timer running, so a manual page turn gets
    // the full waiting time.
    StopCoroutine(_autoScroll);
    // One page never moves.
    if (_pagesCount > 1 && gameObject().activeInHierarchy()) {
        _autoScroll = StartCoroutine(AutoScroll());
    }
}

// Advances once and ends; the page change made by SetPage starts the next wait. After the last
// page it wraps to 0.
Engine::Task<> FixedNewsController::AutoScroll() {
    co_await Engine::WaitForSeconds(_autoScrollWaitTime);
    SetPage(_focusIndex + 1 < _pagesCount ? _focusIndex + 1 : 0);
}

void FixedNewsController::OnBeginDrag(Engine::PointerEventData& eventData) {
    _firstX = eventData.position.x;
}

void FixedNewsController::OnEndDrag(Engine::PointerEventData& eventData) {
    const int width = Engine::Screen::width();
    // On a screen 1000 wide, a drag of 150 to the right gives 0.15, above the default 0.1, and
    // turns back one page. At either end the clamp holds the page, without wrapping.
    const float swipe = width > 0 ? (eventData.position.x - _firstX) / static_cast<float>(width) : 0.0F;
    if (swipe > _magicFloat) {
        FocusPageIndex(_focusIndex - 1);
    } else if (swipe < -_magicFloat) {
        FocusPageIndex(_focusIndex + 1);
    } else {
        FocusPageIndex(_focusIndex);
    }
}

void FixedNewsController::LateUpdate() {
    Engine::ScrollRect* scroll = _scrollRectEx.Get();
    // During a drag the finger owns the position; gliding then would pull against it.
    if (!_initialized || !scroll || scroll->isDragging()) {
        return;
    }
    const float position = scroll->horizontalNormalizedPosition();
    // Close enough counts as arrived, which ends the position writes. _velocity carries the
    // glide's speed from one frame to the next.
    if (std::abs(position - _focusPivot) >= 0.0005F) {
        scroll->setHorizontalNormalizedPosition(Engine::Mathf::SmoothDamp(
            position, _focusPivot, _velocity, _smoothTime, Engine::Mathf::Infinity, Engine::Time::deltaTime()));
    }
}

// ---- FixedNewsIndicator ----

void FixedNewsIndicator::Awake() {
    if (FixedNewsController* controller = _fixedNewsController.Get()) {
        controller->OnIndexChanged.Subscribe({this, &FixedNewsIndicator::IndexChanged});
    }
}

void FixedNewsIndicator::OnDestroy() {
    if (FixedNewsController* controller = _fixedNewsController.Get()) {
        controller->OnIndexChanged.Unsubscribe({this, &FixedNewsIndicator::IndexChanged});
    }
}

void FixedNewsIndicator::ChangeItemsCount(int count) {
    Engine::GameObject* holder = _markerHolder.Get();
    count = std::max(0, count);
    // Markers are added and removed at the end, so the remaining ones keep their page index.
    // Without a holder or a factory the row can shrink but not grow.
    while (holder && _markerTemplate && static_cast<int>(_markerList.size()) < count) {
        _markerList.emplace_back(&_markerTemplate(*holder));
    }
    while (static_cast<int>(_markerList.size()) > count) {
        if (Marker* last = _markerList.back().Get()) {
            Engine::Object::Destroy(&last->gameObject());
        }
        _markerList.pop_back();
    }
}

void FixedNewsIndicator::IndexChanged(int index) {
    for (const auto& marker : _markerList) {
        if (Marker* live = marker.Get()) {
            live->Selected(false);
        }
    }
    const std::size_t focused = static_cast<std::size_t>(std::abs(index));
    // An index beyond the row leaves every live marker unhighlighted.
    if (Marker* marker = focused < _markerList.size() ? _markerList[focused].Get() : nullptr) {
        marker->Selected(true);
    }
}

int FixedNewsIndicator::Highlighted() const {
    for (std::size_t i = 0; i < _markerList.size(); ++i) {
        if (const Marker* marker = _markerList[i].Get(); marker && marker->Selected()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Marker ----

void Marker::Selected(bool value) {
    if (Engine::Image* highlight = _highlightImage.Get()) {
        highlight->gameObject().SetActive(value);
    }
}

bool Marker::Selected() const {
    const Engine::Image* highlight = _highlightImage.Get();
    // The highlight object's own active flag is the only record of the state, so it still answers
    // correctly while a parent is hidden.
    return highlight && highlight->gameObject().activeSelf();
}

} // namespace VT::MainMenu
