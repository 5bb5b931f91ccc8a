#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"

#include <memory>
#include <string>

namespace Engine {
class RectTransform;
class VirtualAxis;
} // namespace Engine

namespace VT {

namespace DataContainers {
class PodiumGestureData;
}

// Turns a two-finger pinch over its area into zoom steps: while a drag is under way and exactly two
// fingers touch, the change of distance between them accumulates and is emitted, times the zoom speed,
// each time it reaches the threshold. Spreading gives positive deltas, pinching negative ones.
class ZoomGestureHandler : public Engine::MonoBehaviour, public Engine::IBeginDragHandler, public Engine::IEndDragHandler {
public:
    std::shared_ptr<DataContainers::PodiumGestureData> GestureData;
    Engine::Event<void(float)> OnDeltaChanged;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    bool _dragging = false;
    // Survives between drags.
    float _tolerance = 0.0F;
};

// An on-screen analogue stick that writes its deflection into named virtual axes. Base and knob are
// rectangles whose anchors move inside the component's own rectangle (normalised anchor space).
class MovementJoystick : public Engine::MonoBehaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IDragHandler,
                         public Engine::IPointerUpHandler {
public:
    enum class Axes : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    Engine::Ref<Engine::RectTransform> _movementJoystick;
    Engine::Ref<Engine::RectTransform> _movementHandle;
    // The base stays put (true) or jumps under the finger at each press.
    bool IsHandleStatic = true;
    std::string _horizontalAxisName = "Horizontal";
    std::string _verticalAxisName = "Vertical";
    // The largest knob distance from the base, and the distance that maps to axis value 1.
    float _movementRangeFactor = 1.0F;
    Engine::Vector2 _defaultAnchor{0.5F, 0.5F};

    Axes MovementAxes() const { return _movementAxes; }
    // Takes each wanted axis from the registry (made and registered when missing) and unregisters each
    // unwanted one it holds.
    void SetMovementAxes(Axes axes);
    Engine::Vector2 MovementHandleAnchor() const { return _movementHandleAnchor; }
    void SetMovementHandleAnchor(Engine::Vector2 anchor);
    Engine::Vector2 MovementJoystickAnchor() const { return _movementJoystickAnchor; }
    // Moves the knob and writes the held axes.
    void SetMovementJoystickAnchor(Engine::Vector2 anchor);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    bool HoldsHorizontal() const { return _horizontalRegistered && _horizontalVirtualAxis; }
    bool HoldsVertical() const { return _verticalRegistered && _verticalVirtualAxis; }
    // The pointer in the rectangle's normalised space; an axis not held gives `unheld`.
    Engine::Vector2 Normalised(const Engine::PointerEventData& eventData, float unheld) const;
    Engine::Vector2 Clamped(Engine::Vector2 point) const;

    Axes _movementAxes = Axes::Both;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    std::shared_ptr<Engine::VirtualAxis> _horizontalVirtualAxis;
    std::shared_ptr<Engine::VirtualAxis> _verticalVirtualAxis;
    bool _horizontalRegistered = false;
    bool _verticalRegistered = false;
    Engine::Vector2 _movementHandleAnchor{0.5F, 0.5F};
    Engine::Vector2 _movementJoystickAnchor{0.5F, 0.5F};
    bool _isDragging = false;
};

} // namespace VT
