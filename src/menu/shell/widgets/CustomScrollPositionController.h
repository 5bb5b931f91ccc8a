#pragma once

#include "engine/math/Vector2.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/ScrollRect.h"
#include "menu/shell/widgets/IScrollPositionController.h"

#include <functional>

namespace VT {

// Turns drags into one scroll position measured in items (item i sits at position i) and animates it:
// inertia after release, a rubber band past the ends, a snap to the nearest item and automatic scrolls to
// an item. It moves no content: listeners lay their cells out from the position. It is a scroll rect so
// that a nested scroll view finds it as its parent; it reuses the scroll rect's movement type, inertia and
// deceleration, and replaces its enable step, drag handlers and frame step.
class CustomScrollPositionController : public Engine::ScrollRect, public IScrollPositionController {
public:
    enum class Axis : int { Vertical = 0, Horizontal = 1 };
    struct Snap {
        bool Enable = true;
        float VelocityThreshold = 0.5F;
        float Duration = 0.3F;
    };
    struct AutoScrollState {
        bool Enable = false;
        float Duration = 0.0F;
        float StartTime = 0.0F;
        float EndScrollPosition = 0.0F;
        bool Lerp = false;
    };

    CustomScrollPositionController();

    Axis directionOfRecognize = Axis::Vertical;
    float scrollSensitivity = 1.0F;
    Snap snap;
    float threshold = 0.1F;

    // Multicast events.
    Engine::Event<void(float)> OnPositionChanged;
    Engine::Event<void(int)> OnItemSelected;
    Engine::Event<void(int)> OnAutoScrollBegin;
    Engine::Event<void(int)> OnAutoScrollEnd;
    Engine::Event<void(int, int)> OnScrollTo;

    void AddOnPositionChanged(Engine::Delegate<void(float)> listener) override;
    void RemoveOnPositionChanged(const Engine::Delegate<void(float)>& listener) override;
    void AddOnItemSelected(Engine::Delegate<void(int)> listener) override;
    void RemoveOnItemSelected(const Engine::Delegate<void(int)>& listener) override;
    void SetItemCount(int itemCount) override;
    void ScrollTo(int itemIndex, float duration) override;
    void ScrollTo(int index, float duration, bool silent, bool lerp);
    // Resumes the last automatic scroll.
    void EnableAutoScroll();

    // Single-slot callbacks, each replaced by its setter.
    void OnUpdatePosition(std::function<void(float)> callback) { _onUpdatePosition = std::move(callback); }
    void SetOnItemSelected(std::function<void(int)> callback) { _onItemSelected = std::move(callback); }
    void OnAutoScrollCompleted(std::function<void()> callback) { _onAutoScrollCompleted = std::move(callback); }

    void UpdatePosition(float position);

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    float currentScrollPosition() const { return _currentScrollPosition; }
    int currentIndex() const { return _currentIndex; }
    int dataCount() const { return _dataCount; }
    float velocity() const { return _velocity; }
    bool dragging() const { return _dragging; }
    const AutoScrollState& autoScrollState() const { return _autoScroll; }

    static float RubberDelta(float overStretching, float viewSize);
    static float GetLoopPosition(float position, int length);
    static float EaseInOutCubic(float start, float end, float value);
    float CalculateClosestPosition(int index) const;

protected:
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    float CalculateOffset(float position) const;
    float GetViewportSize() const;
    bool LocalPointer(const Engine::PointerEventData& eventData, Engine::Vector2& local) const;
    void FrameStep(float dt, float scaledDt);

    int _dataCount = 0;
    float _currentScrollPosition = 0.0F;
    float _prevScrollPosition = 0.0F;
    int _currentIndex = 0;
    bool _dragging = false;
    bool _routeToParent = false;
    Engine::Ref<Engine::ScrollRect> _parentScrollRect;
    Engine::Vector2 _pointerStartLocalPosition;
    float _dragStartScrollPosition = 0.0F;
    float _velocity = 0.0F;
    float _smoothVelocity = 0.0F;
    AutoScrollState _autoScroll;

    std::function<void(float)> _onUpdatePosition;
    std::function<void(int)> _onItemSelected;
    std::function<void()> _onAutoScrollCompleted;
};

} // namespace VT
