/*
 * Turns free horizontal scrolling into paging and keeps the arrows in step with the page shown.
 * The end of a drag only records where the finger went; Update waits for the speed to drop, then
 * tweens the holder to a page position. Update also derives the current index from the scroll
 * place whenever no drag is on, and a changed index raises the event that the arrows listen to.
 * Awake must have found the ScrollRectEx on the same object, or no drag is heard and Update does
 * nothing.
 */
#include "menu/shell/widgets/MagneticScroll.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <cmath>
#include <cstdlib>

namespace VT {

void MagneticScroll::setCurrentIndex(int value) {
    // Update sets the index on every frame without a drag, so this check is what limits the event
    // to real changes.
    if (value == _currentIndex) {
        return;
    }
    _currentIndex = value;
    OnIndexChanged.Invoke(value);
}

void MagneticScroll::Awake() {
    _scrollRectEx = GetComponent<ScrollRectEx>();
    if (!_scrollRectEx) {
        return;
    }
    Engine::Ref<MagneticScroll> self = this;
    _scrollRectEx->BeginDrag += [self](Engine::PointerEventData&) {
        if (self && self->_itemsHolder) {
            // A new drag stops a running snap; otherwise the tween would go on moving the holder
            // against the finger.
            Engine::Tweens::Kill(self->_itemsHolder.Get());
        }
    };
    _scrollRectEx->EndDrag += [self](Engine::PointerEventData& eventData) {
        if (self) {
            self->OnEndDrag(eventData);
        }
    };
}

void MagneticScroll::Start() {
    setCurrentIndex(0);
}

float MagneticScroll::HolderX() const {
    return _itemsHolder ? _itemsHolder->anchoredPosition().x : 0.0F;
}

// Gives 0 or a negative index, with the threshold making a page count as reached early. With
// spacing 100 and threshold 20, direction 1 at x -85 gives ceil(-1.05), so -1, while x -70 gives
// ceil(-0.9), so 0. Direction -1 at x -15 gives floor(0.05), so 0, while x -30 gives floor(-0.1),
// so -1. Other directions give 0.
int MagneticScroll::GetIndex(float positionX, int direction) const {
    if (direction == 1) {
        return -std::abs(static_cast<int>(std::ceil((positionX - _scrollThreshold) / _itemSpacing)));
    }
    if (direction == -1) {
        return -std::abs(static_cast<int>(std::floor((positionX + _scrollThreshold) / _itemSpacing)));
    }
    return 0;
}

// The index of the last page, which is the lowest number since indices run downwards. A holder 500
// wide in a view of 100, with spacing 100 and threshold 20, gives ceil(3.8) = 4, so -4.
int MagneticScroll::GetMaxIndex() const {
    const float holder = _itemsHolder ? _itemsHolder->rect().width : 0.0F;
    const float view = _scrollRectEx ? _scrollRectEx->viewport()->rect().width : 0.0F;
    return GetIndex(holder - view, 1);
}

int MagneticScroll::GetMinIndex() const {
    const float holder = _itemsHolder ? _itemsHolder->rect().width : 0.0F;
    const float view = _scrollRectEx ? _scrollRectEx->viewport()->rect().width : 0.0F;
    return GetIndex(holder - view, -1);
}

// Rounds to the nearest page before stepping, so a call in mid-movement still lands on a page.
// With spacing 100, x -130 rounds to page position -100 and the target is -200; MoveToLeft would
// go to 0.
void MagneticScroll::MoveToRight() {
    const auto k = std::round(HolderX() / _itemSpacing);
    Scrolling(_itemSpacing * k - _itemSpacing);
}

void MagneticScroll::MoveToLeft() {
    const auto k = std::round(HolderX() / _itemSpacing);
    Scrolling(_itemSpacing * k + _itemSpacing);
}

void MagneticScroll::ScrollingHorizontalNormalizedPosition(float target, std::function<void()> onResult) {
    ScrollingHorizontalNormalizedPosition(target, _scrollingSpeed, std::move(onResult));
}

void MagneticScroll::ScrollingHorizontalNormalizedPosition(float target, float duration,
                                                           std::function<void()> onResult) {
    // Without a scroll rect no tween is made and onResult is not run.
    if (!_scrollRectEx) {
        return;
    }
    Engine::Ref<ScrollRectEx> list = _scrollRectEx;
    auto tween = Engine::Tweens::To([list] { return list ? list->horizontalNormalizedPosition() : 0.0F; },
                                    [list](float value) {
                                        if (list) {
                                            list->setHorizontalNormalizedPosition(value);
                                        }
                                    },
                                    target, duration);
    if (onResult) {
        tween->OnComplete(std::move(onResult));
    }
}

// Waits for the inertia to slow down before snapping; a new end of drag replaces the wait.
void MagneticScroll::OnEndDrag(Engine::PointerEventData& eventData) {
    _waiting = true;
    // The snap happens frames later, so both finger positions are copied now; TrySnap needs them
    // for the swipe's direction.
    _pressX = eventData.pressPosition.x;
    _releaseX = eventData.position.x;
}

void MagneticScroll::Update() {
    if (!_scrollRectEx) {
        return;
    }
    if (_waiting && std::fabs(_scrollRectEx->velocity().x) <= _minVelocity) {
        // Cleared before the snap so that one drag snaps once. The remaining horizontal speed is
        // zeroed because inertia would otherwise move the content along with the tween.
        _waiting = false;
        Engine::Vector2 velocity = _scrollRectEx->velocity();
        velocity.x = 0.0F;
        _scrollRectEx->setVelocity(velocity);
        TrySnap();
    }
    if (_scrollRectEx->dragging()) {
        return;
    }
    const float normalized = _scrollRectEx->horizontalNormalizedPosition();
    if (normalized <= 0.0F) {
        setCurrentIndex(0);
    } else if (normalized >= 1.0F) {
        setCurrentIndex(GetMaxIndex());
    } else {
        // At rest the speed is 0 and direction -1 is used. A holder resting on a page reads the
        // same either way: x -100 with spacing 100 and threshold 20 gives -1 for both directions.
        setCurrentIndex(GetIndex(HolderX(), _scrollRectEx->velocity().x > 0.0F ? 1 : -1));
    }
}

// At either end the scroll rect's own elasticity holds the content.
void MagneticScroll::TrySnap() {
    const float normalized = _scrollRectEx->horizontalNormalizedPosition();
    if (normalized <= 0.0F || normalized >= 1.0F) {
        return;
    }
    // A finger that moved left heads for the next page, direction 1. A release at the press
    // position counts as -1.
    const int direction = _releaseX < _pressX ? 1 : -1;
    Scrolling(_itemSpacing * static_cast<float>(GetIndex(HolderX(), direction)));
}

void MagneticScroll::Scrolling(float x) {
    if (!_itemsHolder) {
        return;
    }
    Engine::RectTransform* holder = _itemsHolder.Get();
    // Two tweens must not drive the holder at once, so an earlier snap or arrow move ends here.
    Engine::Tweens::Kill(holder);
    Engine::Ref<Engine::RectTransform> ref = holder;
    auto tween = Engine::Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0F; },
                                    [ref](float value) {
                                        if (ref) {
                                            ref->setAnchoredPosition({value, ref->anchoredPosition().y});
                                        }
                                    },
                                    x, _scrollingSpeed);
    // The target is what lets Kill find this tween, both above and when a drag begins.
    tween->SetTarget(holder);
    tween->SetEase(Engine::Ease::OutQuad);
    tween->OnComplete([ref, x] {
        if (ref) {
            ref->setAnchoredPosition({x, ref->anchoredPosition().y});
        }
    });
}

void MagneticScrollArrows::Start() {
    if (_magneticScroll) {
        Engine::Ref<MagneticScrollArrows> self = this;
        _magneticScroll->OnIndexChanged += [self](int index) {
            if (self) {
                self->OnIndexChanged(index);
            }
        };
        // The index starts at 0 and setting it to 0 again raises no event, so the first arrow
        // state is drawn directly.
        OnIndexChanged(_magneticScroll->CurrentIndex());
    }
}

void MagneticScrollArrows::OnIndexChanged(int newIndex) {
    Engine::RectTransform* content = _scrollRectEx ? _scrollRectEx->content() : nullptr;
    // Three children or fewer, or no content at all, hide both arrows whatever the index.
    const bool fewPages = !content || content->childCount() <= 3;
    auto show = [](const Engine::Ref<Engine::GameObject>& arrow, bool visible) {
        if (arrow) {
            arrow->SetActive(visible);
        }
    };
    if (fewPages) {
        show(_leftArrow, false);
        show(_rightArrow, false);
        return;
    }
    show(_leftArrow, true);
    show(_rightArrow, true);
    // Index 0 is the first page and the maximum index, the most negative one, is the last. Both
    // arrows were switched on above, so only the one at an end is hidden and a middle page keeps
    // both.
    if (newIndex >= 0) {
        show(_leftArrow, false);
    } else if (newIndex <= _magneticScroll->GetMaxIndex()) {
        show(_rightArrow, false);
    }
}

Engine::GameObject& AddPageArrow(Engine::GameObject& parent, const std::string& name, float x, MagneticScroll& scroll,
                                 void (MagneticScroll::*move)()) {
    Engine::GameObject& arrow = Engine::CreateUIChild(parent, name);
    Engine::RectOf(arrow).setAnchoredPosition({x, 0.0F});
    arrow.AddComponent<Engine::Image>();
    // The handler holds a Ref and the method pointer, so a click after the scroll is gone does
    // nothing.
    arrow.AddComponent<Engine::Button>()->onClick().AddListener([scroll = Engine::Ref<MagneticScroll>(&scroll), move] {
        if (MagneticScroll* live = scroll.Get()) {
            (live->*move)();
        }
    });
    arrow.SetActive(false);
    return arrow;
}

} // namespace VT
