#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
class ScrollRect;
}

// A button that tells a tap, a firm (pressure) press and a long press apart; drags that start on it
// still scroll the list around it. The engine button's own click is never raised.
class Button3DTouch : public Engine::Button,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    static constexpr float _3DTOUCH_WAIT_TIME = 0.2F;
    static constexpr float _3DTOUCH_MAX_PRESSURE_VALUE = 0.85F;
    static constexpr float _3DTOUCH_DISTANCE = 10.0F;
    static constexpr float _LONGTAP_WAIT_TIME = 1.8F;
    static constexpr float _LONGTAP_DISTANCE = 10.0F;
    static constexpr float _DEFAULT_CLICK_DISTANCE = 5.0F;

    Engine::UIEvent<> OnClick;
    Engine::UIEvent<> On3DClick;
    Engine::UIEvent<> OnLongTap;
    Engine::UIEvent<> OnPointerUpEvent;

    float clickDistance() const { return _clickDistance; }
    bool isLongTap() const { return _isLongTap; }
    bool is3dClick() const { return _is3dClick; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // The frame step; run by the button's frame driver.
    void Tick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool OneTouchNear(float distance) const;
    void StopRoutines();

    float _clickDistance = _DEFAULT_CLICK_DISTANCE;
    bool _isLongTap = false;
    bool _is3dClick = false;
    bool _pressed = false;
    float _pressure = 0.0F;
    float _maxPressure = 0.0F;
    Engine::Vector3 _dragStartPoint;
    Engine::Ref<Engine::ScrollRect> _parentScrollRect;
    bool _started = false;
    // The two waits, as deadlines on the game clock.
    bool _pressureRoutine = false;
    float _pressureDeadline = 0.0F;
    bool _longTapRoutine = false;
    float _longTapDeadline = 0.0F;
};

// Runs a 3D-touch button's frame step: the engine's button has no frame callbacks of its own.
class Button3DTouchDriver : public Engine::MonoBehaviour {
public:
    Engine::Ref<Button3DTouch> _button;

protected:
    void Update() override;
};
