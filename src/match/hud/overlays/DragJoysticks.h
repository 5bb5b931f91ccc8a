#pragma once

// Touch controls that turn a drag into a position or an offset: a generic drag stick, the look of the
// movement stick, and the free camera's drag surface. Stick positions are anchors (0..1 of the control's
// rectangle, (0.5, 0.5) the centre).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace VT::Hud {

class JoystickModel;

class Joystick : public Engine::MonoBehaviour,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler {
public:
    Engine::Event<void(Engine::Vector2)> OnPositionChange;
    Engine::Event<void()> BeginDrag;
    Engine::Event<void()> EndDrag;
    Engine::Ref<Engine::RectTransform> _joystick;
    Engine::Ref<Engine::RectTransform> _handle;
    Engine::Ref<Engine::RectTransform> _arrow;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _rangeFactor = 1;
    Engine::Vector2 _defaultAnchor{0.5F, 0.5F};
    float _defaultTransparency = 0;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    virtual void SetTransparency(float alpha);

    Engine::Vector2 position() const { return _position; }
    virtual Engine::Vector2 handleAnchor() const { return _handleAnchor; }
    virtual Engine::Vector2 joystickAnchor() const { return _joystickAnchor; }
    bool IsDragging() const { return _isDragging; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    virtual void handleAnchor(Engine::Vector2 value);
    virtual void joystickAnchor(Engine::Vector2 value);
    virtual void CalcAnchors(const Engine::PointerEventData& eventData);
    void position(Engine::Vector2 value);

private:
    void Release();

    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Vector2 _handleAnchor{0.5F, 0.5F};
    Engine::Vector2 _joystickAnchor{0.5F, 0.5F};
    bool _isDragging = false;
    bool _isPointerDown = false;
    Engine::Vector2 _defaultJoystickPosition;
    Engine::Vector2 _position;
};

// The drawn movement stick: base, knob (pulled towards the middle) and direction arrow, after the movement
// joystick's model.
class MovementJoystickView : public Engine::MonoBehaviour {
public:
    static constexpr float StickAlphaOpacity = 0.5F;

    Engine::Ref<Engine::RectTransform> _movementJoystickTransform;
    Engine::Ref<Engine::RectTransform> _movementHandle;
    Engine::Ref<Engine::RectTransform> _movementArrow;
    Engine::Ref<Engine::CanvasGroup> _stickGroup;
    Engine::Ref<Engine::CanvasGroup> _arrowGroup;
    bool _showOnStart = true;
    Engine::Ref<JoystickModel> _joystickModel;
    float _defaultTransparency = 0.5F;
    float _stickFreedom = 0.8F;
    Engine::Vector2 _middlePoint{0.5F, 0.5F};

    void SetTransparency(float alpha);
    Engine::Vector2 ArrowOrigin() const { return _defaultMovementJoystickPosition; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnHandleAnchorChanged(Engine::Vector2 anchor);
    void OnJoystickAnchorChanged(Engine::Vector2 anchor);
    void OnDrag();
    void OnDropDragging();
    void OnPointerDown();
    void OnPointerUp();
    void OnBeginDrag();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Vector2 _defaultMovementJoystickPosition;
    bool _subscribed = false;
};

// Pans the match camera while a finger drags: half a screen of drag is a full offset on that axis.
class FreeCameraJoystick : public Engine::MonoBehaviour,
                           public Engine::IBeginDragHandler,
                           public Engine::IDragHandler,
                           public Engine::IEndDragHandler {
public:
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void SetOffset(Engine::Vector2 offset);
    Engine::Vector2 LastOffset() const { return _lastOffset; }

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Vector2 _startPosition;
    Engine::Vector2 _clamps{2048, 768};
    Engine::Vector2 _lastOffset;
};

// The angle, in degrees less 90, of the direction from one anchor to another: an arrow drawn pointing up
// turned by it points along that direction.
float ArrowTurn(Engine::Vector2 from, Engine::Vector2 to);

} // namespace VT::Hud
