#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/ScrollRect.h"

namespace VT {

// The scroll rect of the menu's lists: publishes its drag events, hands drags across its direction to the
// nearest parent scroll rect, follows a drag only past a threshold, stays still while two fingers touch
// the screen or swiping is off, and ends a drag when the application's focus changes.
class ScrollRectEx : public Engine::ScrollRect {
public:
    // Pixels the pointer must move from the drag start before the list follows.
    float dragThreashold = 0.0F;

    Engine::Event<void(Engine::PointerEventData&)> BeginDrag;
    Engine::Event<void(Engine::PointerEventData&)> BeginDragAnyDirection;
    Engine::Event<void(Engine::PointerEventData&)> Drag;
    Engine::Event<void(Engine::PointerEventData&)> EndDrag;

    bool IsUpdateCalls = true;
    // Called once a frame after the list's own late update while IsUpdateCalls (the floating card views that
    // follow their placeholders in the list).
    Engine::Event<void()> UpdateCalls;

    bool CanSwipe() const { return _canSwipe; }
    void setCanSwipe(bool value) { _canSwipe = value; }
    bool Blocker() const { return _blocker; }
    void setBlocker(bool value) { _blocker = value; }
    void setTouchCount(int value) { _blocker = value == 2; }
    bool dragging() const { return _dragging; }
    bool routeToParent() const { return _routeToParent; }

    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    bool Refused() const { return _blocker || !_canSwipe || !isActiveAndEnabled(); }

    Engine::Ref<Engine::ScrollRect> _parentScrollRect;
    bool _routeToParent = false;
    bool _dragging = false;
    bool _canSwipe = true;
    bool _blocker = false;
    Engine::Vector2 _startPos;
};

} // namespace VT
