#pragma once

// The screen area shown while a card is aimed: a drag that ends on it cancels the cast. The card controls'
// area arms only for gestures that began on a card button or on the ping button.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

namespace VT::Hud {

// A receiver of pointer enter and exit, also from a transmitter elsewhere.
class EventReceiver : public Engine::MonoBehaviour,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler {
public:
    void OnPointerEnter(Engine::PointerEventData& eventData) override { PointerEnter(eventData); }
    void OnPointerExit(Engine::PointerEventData& eventData) override { PointerExit(eventData); }
    virtual void PointerEnter(Engine::PointerEventData& eventData) = 0;
    virtual void PointerExit(Engine::PointerEventData& eventData) = 0;

protected:
    EventReceiver() = default;
};

class EventTransmitter : public Engine::MonoBehaviour,
                         public Engine::IPointerEnterHandler,
                         public Engine::IPointerExitHandler {
public:
    Engine::Ref<EventReceiver> _target;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
};

class BaseCancelButton : public EventReceiver {
public:
    Engine::Event<void(bool over)> OnPointerOverCancelArea;
    // The visible area: its object's active state is the area's.
    Engine::Ref<Engine::GameObject> _image;
    Engine::Ref<Engine::GameObject> _cheatsCanvas;

    bool Active() const;
    void Active(bool value);
    bool PointerOverCancelArea() const { return _isCancelArea; }
    void PointerOverCancelArea(bool value);

    void PointerEnter(Engine::PointerEventData& eventData) override;
    void PointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override { Active(false); }
    void OnDestroy() override { OnPointerOverCancelArea.Clear(); }

private:
    bool _isCancelArea = false;
};

class CastCancelButton : public BaseCancelButton {
public:
    static constexpr const char* PingButtonName = "PingButton";
    // Where the ping button's drag dot parks while over the area.
    Engine::Ref<Engine::RectTransform> PingCancelPoint;

    void PointerEnter(Engine::PointerEventData& eventData) override;
};

} // namespace VT::Hud
