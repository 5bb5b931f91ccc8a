/*
 * Drag handlers place the scroll position straight from the pointer, while the per-frame step
 * carries it on once the pointer lets go, by automatic scroll, rubber-band return, inertia or
 * snap. Both publish movement through UpdatePosition. ScrollTo is the common entry to automatic
 * scrolls, for callers as well as for the frame step's own snaps and returns. It fills the
 * auto-scroll state, which later frames play until arrival, when the selected item is reported. A
 * drag takes precedence: the next frame step drops a running automatic scroll.
 */
#include "menu/shell/widgets/CustomScrollPositionController.h"

#include "core/util/CommonExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace VT {

using Engine::Mathf;
using Engine::PointerButton;
using Engine::PointerEventData;
using Engine::Vector2;

namespace {
bool IsZero(float value) {
    return CommonExtensions::Approximately(value, 0.0F);
}
float SignOf(float value) {
    return value >= 0.0F ? 1.0F : -1.0F;
}
} // namespace

CustomScrollPositionController::CustomScrollPositionController() {
    setDecelerationRate(0.03F);
    setMovementType(MovementType::Elastic);
    setInertia(true);
}

void CustomScrollPositionController::AddOnPositionChanged(Engine::Delegate<void(float)> listener) {
    OnPositionChanged.Subscribe(std::move(listener));
}
void CustomScrollPositionController::RemoveOnPositionChanged(const Engine::Delegate<void(float)>& listener) {
    OnPositionChanged.Unsubscribe(listener);
}
void CustomScrollPositionController::AddOnItemSelected(Engine::Delegate<void(int)> listener) {
    OnItemSelected.Subscribe(std::move(listener));
}
void CustomScrollPositionController::RemoveOnItemSelected(const Engine::Delegate<void(int)>& listener) {
    OnItemSelected.Unsubscribe(listener);
}

// The position returns to 0 but the current index stays. Listeners hear of the reset here only for
// a single item.
void CustomScrollPositionController::SetItemCount(int itemCount) {
    _dataCount = itemCount;
    _currentScrollPosition = 0.0F;
    if (itemCount == 1) {
        UpdatePosition(0.0F);
    }
}

void CustomScrollPositionController::ScrollTo(int itemIndex, float duration) {
    ScrollTo(itemIndex, duration, false, false);
}

void CustomScrollPositionController::ScrollTo(int index, float duration, bool silent, bool lerp) {
    // Raised before _currentIndex changes, so that listeners get both the old and the new index. A
    // silent scroll skips this event but still raises OnAutoScrollBegin.
    if (!silent && index != _currentIndex) {
        OnScrollTo.Invoke(_currentIndex, index);
    }
    OnAutoScrollBegin.Invoke(index);
    _currentIndex = index;
    // Leftover inertia would otherwise resume once the scroll has arrived.
    _velocity = 0.0F;
    _dragStartScrollPosition = _currentScrollPosition;
    _autoScroll.Enable = true;
    _autoScroll.Duration = duration;
    _autoScroll.StartTime = Engine::Time::unscaledTime();
    _autoScroll.Lerp = lerp;
    _autoScroll.EndScrollPosition =
        movementType() == MovementType::Unrestricted ? CalculateClosestPosition(index) : static_cast<float>(index);
}

// The drag flag has to be cleared too, since FrameStep switches the automatic scroll off while a
// drag is on.
void CustomScrollPositionController::EnableAutoScroll() {
    _autoScroll.Enable = true;
    _dragging = false;
}

// Stores the position as given, without clamping, so callers limit it first. The single-slot
// callback runs before the event's listeners.
void CustomScrollPositionController::UpdatePosition(float position) {
    _currentScrollPosition = position;
    if (_onUpdatePosition) {
        _onUpdatePosition(position);
    }
    OnPositionChanged.Invoke(_currentScrollPosition);
}

void CustomScrollPositionController::OnEnable() {
    UpdatePosition(_currentScrollPosition);
}

void CustomScrollPositionController::Start() {
    // The search starts at the parent because this component is itself a scroll rect and could
    // otherwise find itself.
    if (Engine::Transform* parent = transform().parent()) {
        _parentScrollRect = parent->GetComponentInParent<Engine::ScrollRect>();
    }
}

// Maps an overshoot to a damped stretch with the same sign that approaches viewSize but never
// reaches it. With viewSize 1, an overshoot of 1 gives 1 - 1 / 1.55, about 0.35.
float CustomScrollPositionController::RubberDelta(float overStretching, float viewSize) {
    return (1.0F - 1.0F / (std::fabs(overStretching) * 0.55F / viewSize + 1.0F)) * viewSize * SignOf(overStretching);
}

// Wraps a position into the range from 0 up to, but not including, length. With 5 items, -1
// becomes 4, -0.5 becomes 4.5 and 7 becomes 2.
float CustomScrollPositionController::GetLoopPosition(float position, int length) {
    const auto n = static_cast<float>(length);
    if (position < 0.0F) {
        return (n - 1.0F) + std::fmod(position + 1.0F, n);
    }
    if (position > n - 1.0F) {
        return std::fmod(position, n);
    }
    return position;
}

float CustomScrollPositionController::EaseInOutCubic(float start, float end, float value) {
    float v = value * 2.0F;
    const float c = end - start;
    // The first half accelerates and the second mirrors it: from 0 to 1, value 0.25 gives 0.0625
    // and 0.75 gives 0.9375.
    if (v < 1.0F) {
        return c * 0.5F * v * v * v + start;
    }
    v -= 2.0F;
    return c * 0.5F * (v * v * v + 2.0F) + start;
}

float CustomScrollPositionController::CalculateClosestPosition(int index) const {
    const auto n = static_cast<float>(_dataCount);
    float d =
        GetLoopPosition(static_cast<float>(index), _dataCount) - GetLoopPosition(_currentScrollPosition, _dataCount);
    // More than half the ring away, the other way round is shorter. With 10 items at position 9,
    // index 0 gives d = -9, which becomes +1, so the result is 10 and not 0.
    if (std::fabs(d) > n * 0.5F) {
        d = SignOf(-d) * (n - std::fabs(d));
    }
    return _currentScrollPosition + d;
}

// The signed correction that brings a position back to the nearest end, 0 when it is in range.
// With 5 items, 4.3 gives -0.3.
float CustomScrollPositionController::CalculateOffset(float position) const {
    if (movementType() == MovementType::Unrestricted) {
        return 0.0F;
    }
    const auto last = static_cast<float>(_dataCount - 1);
    if (position < 0.0F) {
        return -position;
    }
    if (position > last) {
        return last - position;
    }
    return 0.0F;
}

float CustomScrollPositionController::GetViewportSize() const {
    const Engine::Rect rect = viewport()->rect();
    return directionOfRecognize == Axis::Horizontal ? rect.width : rect.height;
}

bool CustomScrollPositionController::LocalPointer(const PointerEventData& eventData, Vector2& local) const {
    return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), eventData.position,
                                                                            eventData.pressEventCamera(), local);
}

void CustomScrollPositionController::OnBeginDrag(PointerEventData& eventData) {
    // Decided once per drag, so that begin, drag and end all reach the same receiver. Equal deltas
    // stay here, as does a mostly horizontal drag when no parent scroll rect exists.
    _routeToParent = std::fabs(eventData.delta.x) > std::fabs(eventData.delta.y);
    if (_routeToParent && _parentScrollRect) {
        _parentScrollRect->OnBeginDrag(eventData);
        return;
    }
    if (!isActiveAndEnabled() || eventData.button != PointerButton::Left) {
        return;
    }
    _pointerStartLocalPosition = Vector2::zero;
    if (!LocalPointer(eventData, _pointerStartLocalPosition)) {
        _pointerStartLocalPosition = Vector2::zero;
    }
    _dragging = true;
    _dragStartScrollPosition = _currentScrollPosition;
}

void CustomScrollPositionController::OnDrag(PointerEventData& eventData) {
    if (_routeToParent && _parentScrollRect) {
        _parentScrollRect->OnDrag(eventData);
        return;
    }
    if (!isActiveAndEnabled() || eventData.button != PointerButton::Left || !_dragging) {
        return;
    }
    Vector2 local;
    if (!LocalPointer(eventData, local)) {
        return;
    }
    const Vector2 d = local - _pointerStartLocalPosition;
    const float a = directionOfRecognize == Axis::Horizontal ? -d.x : d.y;
    // Measured from the drag's start rather than added up per event, so errors don't accumulate.
    // With sensitivity 2 and a viewport of 400, moving 100 advances half an item.
    float p = _dragStartScrollPosition + scrollSensitivity * a / GetViewportSize();
    if (movementType() != MovementType::Unrestricted) {
        const float o = CalculateOffset(p);
        // This puts p exactly on the end. Elastic movement then gives back a damped part of the
        // overshoot: p = -1 with sensitivity 1 becomes 0, then about -0.35.
        p += o;
        if (movementType() == MovementType::Elastic && !IsZero(o)) {
            p -= RubberDelta(o, scrollSensitivity);
        }
    }
    UpdatePosition(p);
}

void CustomScrollPositionController::OnEndDrag(PointerEventData& eventData) {
    if (_routeToParent && _parentScrollRect) {
        _parentScrollRect->OnEndDrag(eventData);
        return;
    }
    if (isActiveAndEnabled() && eventData.button == PointerButton::Left) {
        // The velocity gathered by FrameStep during the drag is left in place and becomes the
        // inertia.
        _dragging = false;
    }
}

void CustomScrollPositionController::LateUpdate() {
    FrameStep(Engine::Time::unscaledDeltaTime(), Engine::Time::deltaTime());
}

void CustomScrollPositionController::FrameStep(float dt, float scaledDt) {
    const float o = CalculateOffset(_currentScrollPosition);
    if (_autoScroll.Enable && _dragging) {
        _autoScroll.Enable = false;
    }
    if (_autoScroll.Enable) {
        if (_autoScroll.Lerp) {
            // Progress reaches 1 after twice the duration. The blend starts from the current
            // position, not the starting one, so it closes in faster than the easing curve alone.
            // Epsilon prevents a division by zero.
            const float t = Mathf::Clamp01((Engine::Time::unscaledTime() - _autoScroll.StartTime) /
                                           std::max(2.0F * _autoScroll.Duration, Mathf::Epsilon));
            UpdatePosition(
                Mathf::Lerp(_currentScrollPosition, _autoScroll.EndScrollPosition, EaseInOutCubic(0.0F, 1.0F, t)));
        } else {
            // A critically damped spring on the scaled clock: it stands still at time scale 0.
            const float target = _autoScroll.EndScrollPosition;
            const float s = std::max(0.0001F, _autoScroll.Duration);
            const float w = 2.0F / s;
            const float x = w * scaledDt;
            // Approximates exp(-x). With duration 0.3 and a step of 0.02, x is 0.133 and e about
            // 0.875; from rest at 0 towards 1, the first step reaches about 0.008.
            const float e = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
            const float c = _currentScrollPosition - target;
            const float m = (_smoothVelocity + w * c) * scaledDt;
            _smoothVelocity = (_smoothVelocity - w * m) * e;
            float result = target + (c + m) * e;
            // True when the step has passed the target: land on it and drop the speed, so that the
            // spring doesn't swing back.
            if ((target - _currentScrollPosition > 0.0F) == (result > target)) {
                result = target;
                _smoothVelocity = 0.0F;
            }
            UpdatePosition(result);
        }
    } else if (!_dragging) {
        float p = _currentScrollPosition;
        const float d = p - CalculateClosestPosition(_currentIndex);
        // At rest but away from the current item: glide back to it, at twice the snap duration.
        if (IsZero(_velocity) && std::fabs(d) >= threshold) {
            ScrollTo(_currentIndex, 2.0F * snap.Duration);
        }
        if (IsZero(o) && IsZero(_velocity)) {
            return;
        }
        if (movementType() == MovementType::Elastic && std::fabs(o) > 0.0005F) {
            // p + o is the end that was overrun. ScrollTo also zeroes the velocity, so the
            // position isn't moved again below.
            ScrollTo(static_cast<int>(Mathf::Round(p + o)), 0.1F);
        } else if (inertia()) {
            // The rate is the share of speed left after one second, so raising it to dt makes the
            // decay independent of frame rate.
            float v = _velocity * std::pow(decelerationRate(), dt);
            if (std::fabs(v) < 0.001F) {
                v = 0.0F;
            }
            _velocity = v;
            const float next = p + v * dt;
            if (snap.Enable && std::fabs(v) < snap.VelocityThreshold) {
                int target = _currentIndex;
                // Having drifted past the threshold, go on to the next item in that direction
                // instead of back. At index 2 with next at 2.16, the target is 3. In unrestricted
                // movement it may lie outside the item range, which ScrollTo's closest-position
                // step wraps.
                if (d > threshold) {
                    target = static_cast<int>(std::ceil(next));
                } else if (d < -threshold) {
                    target = static_cast<int>(std::floor(next));
                }
                ScrollTo(target, snap.Duration);
            }
            p = next;
        } else {
            _velocity = 0.0F;
        }
        if (!IsZero(_velocity)) {
            if (movementType() == MovementType::Clamped) {
                p += CalculateOffset(p);
            }
            UpdatePosition(p);
        }
    }
    if (_autoScroll.Enable && std::fabs(_currentScrollPosition - _autoScroll.EndScrollPosition) <= 0.0005F) {
        // Cleared before the callbacks run, so a scroll started by one of them stays enabled.
        _autoScroll.Enable = false;
        _currentScrollPosition = _autoScroll.EndScrollPosition;
        if (_onAutoScrollCompleted) {
            _onAutoScrollCompleted();
        }
        // An unrestricted scroll may end outside the item range, so the reported index is wrapped:
        // ending at 10 with 10 items reports 0.
        const int k = static_cast<int>(Mathf::Round(GetLoopPosition(_autoScroll.EndScrollPosition, _dataCount)));
        OnAutoScrollEnd.Invoke(k);
        if (_onItemSelected) {
            _onItemSelected(k);
        }
        OnItemSelected.Invoke(k);
    }
    // A frame with no unscaled time gives no velocity estimate: the velocity stays as it was.
    if (!_autoScroll.Enable && _dragging && inertia() && dt > 0.0F) {
        // Smooths the estimate: a step of 0.02 takes in a fifth of the new speed. Holding the
        // pointer still before release drains the velocity, so the list isn't flung.
        _velocity =
            Mathf::Lerp(_velocity, (_currentScrollPosition - _prevScrollPosition) / dt, Mathf::Clamp01(10.0F * dt));
    }
    _prevScrollPosition = _currentScrollPosition;
}

} // namespace VT
