/*
 * Holds the state that one stick's touch callbacks and its listeners share: two anchors, the
 * pressed and dragging flags, and the flags that gate a drag. DragDisable and the unavailable
 * state stop a new drag from starting, while BlockInput also freezes one under way. The anchor
 * setters both store and announce a value, so followers can subscribe instead of polling.
 */
#pragma once

// The touch surface under every on-screen stick: it turns the pointer and drag callbacks of its rectangle into
// the base (handle) and knob (joystick) anchors in the rectangle's normalised coordinates, writes the knob's
// offset from the base into named virtual axes, and raises events the sticks' logic and views follow.

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"

#include <memory>
#include <string>

namespace Engine {
class VirtualAxis;
}

namespace VT::Hud {

class JoystickModel : public Engine::MonoBehaviour,
                      public Engine::IBeginDragHandler,
                      public Engine::IEndDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerDownHandler {
public:
    enum class Axes : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    Axes _movementAxes = Axes::Both;
    // When true, the base stays put and the knob starts clamped around it; otherwise the base
    // moves to the touch. It is read when a drag begins, so a change in mid-drag counts from the
    // next one.
    bool _isHandleStatic = true;
    std::string _horizontalAxisName = "Horizontal";
    std::string _verticalAxisName = "Vertical";
    // The knob's greatest distance from the base in normalised units, and also the divisor that
    // maps that full distance to an axis value of 1.
    float _movementRangeFactor = 1;
    Engine::Vector2 _defaultAnchor{0.5F, 0.5F};
    bool _showAlways = true;

    Engine::Event<void(Engine::Vector2)> OnHandleAnchorChanged;
    Engine::Event<void(Engine::Vector2)> OnJoystickAnchorChanged;
    Engine::Event<void()> OnDragEvent;
    // Raised before the checks, so it comes even for a drag that is then refused.
    Engine::Event<void()> BeforeBeginDragEvent;
    Engine::Event<void()> OnBeginDragEvent;
    Engine::Event<void()> OnEndDragEvent;
    Engine::Event<void()> OnDropDragging;
    Engine::Event<void()> OnPointerDownEvent;
    Engine::Event<void()> OnPointerUpEvent;
    // Raised on each accepted set, even when the value is unchanged.
    Engine::Event<void(bool)> UnavailableChanged;
    Engine::Event<void()> OnButtonDisabled;

    // No drag may begin (the ability joystick sets it every frame).
    bool DragDisable = false;
    // Another joystick is active: drags are ignored.
    bool BlockInput = false;

    Engine::Vector2 HandleAnchor() const { return _handleAnchor; }
    void HandleAnchor(Engine::Vector2 value);
    Engine::Vector2 JoystickAnchor() const { return _joystickAnchor; }
    void JoystickAnchor(Engine::Vector2 value);
    void MovementAxes(Axes value);
    bool Unavailable() const { return _unavailable; }
    void Unavailable(bool value);
    bool IsDisable() const { return _isDisable; }
    // Sets the unavailable state along with the disabled one, so false clears both.
    void IsDisable(bool value);
    bool IsDragging() const { return _isDragging; }
    // Changes the flag alone: no event is raised and the anchors stay where they are.
    void IsDragging(bool value) { _isDragging = value; }
    bool IsPointerDown() const { return _isPointerDown; }
    bool IsHandleStatic() const { return _isHandleStatic; }
    void SetHandleStatic(bool value) { _isHandleStatic = value; }
    bool ShowAlways() const { return _showAlways; }
    const std::string& HorizontalAxisName() const { return _horizontalAxisName; }
    const std::string& VerticalAxisName() const { return _verticalAxisName; }

    void DropDragging();

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // dragStart picks the value for a direction without an axis: the middle, 0.5, at the start and
    // 0 during the drag.
    Engine::Vector2 LocalPoint(const Engine::PointerEventData& eventData, bool dragStart) const;
    Engine::Vector2 ClampAroundBase(Engine::Vector2 point) const;
    void WriteAxes(float horizontal, float vertical);
    void EndInterrupted();
    static std::shared_ptr<Engine::VirtualAxis> Obtain(const std::string& name);

    // Null for a direction that MovementAxes leaves out; writes to it are skipped.
    std::shared_ptr<Engine::VirtualAxis> _horizontalVirtualAxis;
    std::shared_ptr<Engine::VirtualAxis> _verticalVirtualAxis;
    Engine::Vector2 _handleAnchor{0.5F, 0.5F};
    Engine::Vector2 _joystickAnchor{0.5F, 0.5F};
    bool _isDragging = false;
    // Lets a release be reported once per press, whether it comes from the finger or from an
    // interruption.
    bool _isPointerDown = false;
    bool _unavailable = false;
    bool _isDisable = false;
};

} // namespace VT::Hud
