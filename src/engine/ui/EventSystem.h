#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <vector>

namespace Engine {

class BaseRaycaster;
class Camera;
struct Touch;

// What a raycast hit: the topmost results come first after EventSystem::RaycastAll sorts them.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0F;
    Vector2 screenPosition;
    Vector3 worldPosition;
    int sortingOrder = 0;
    // Draw order within the canvas; larger is on top.
    int depth = 0;
    int index = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

enum class PointerButton : int { Left = 0, Right = 1, Middle = 2 };

// One pointer (a finger) as the event handlers see it.
class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    // Screen pixels.
    Vector2 position;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    PointerButton button = PointerButton::Left;
    float pressure = 1.0F;
    // Unscaled time of the last press, and how many presses followed each other quickly.
    float clickTime = 0.0F;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;
    // The object that received the press (its down handler, or the click handler above the hit).
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The camera of the canvas that took the press (null for overlay canvases).
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0F; }
};

// Handler interfaces: components implement them to receive the events. Handlers must be components.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
// Sent every frame to the selected object.
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

namespace Detail {
// The components of the object that handle events (enabled behaviours and plain components), in order.
std::vector<Component*> EventComponents(const GameObject& gameObject);
} // namespace Detail

// Sending an event to handlers.
class ExecuteEvents {
public:
    // Calls the handler on every component of the object that implements H and is active and enabled; true
    // when at least one did. A throwing handler is logged and the rest still run.
    template <class H> static bool Execute(GameObject* target, const std::function<void(H&)>& call) {
        if (!target) {
            return false;
        }
        bool handled = false;
        for (Component* component : Detail::EventComponents(*target)) {
            if (auto* handler = dynamic_cast<H*>(component)) {
                handled = true;
                Guard([&] { call(*handler); });
            }
        }
        return handled;
    }
    // The object itself or the first ancestor with a handler for H; null when none.
    template <class H> static GameObject* GetEventHandler(GameObject* target) {
        for (GameObject* current = target; current; current = Parent(*current)) {
            if (CanHandleEvent<H>(*current)) {
                return current;
            }
        }
        return nullptr;
    }
    // Executes on the first object from target up that handles H; returns it (null when none).
    template <class H> static GameObject* ExecuteHierarchy(GameObject* target, const std::function<void(H&)>& call) {
        GameObject* handler = GetEventHandler<H>(target);
        if (handler) {
            Execute<H>(handler, call);
        }
        return handler;
    }
    template <class H> static bool CanHandleEvent(const GameObject& target) {
        for (Component* component : Detail::EventComponents(target)) {
            if (dynamic_cast<H*>(component)) {
                return true;
            }
        }
        return false;
    }

private:
    static GameObject* Parent(const GameObject& gameObject);
    static void Guard(const std::function<void()>& call);
};

// A source of raycast results for the event system (the canvases' graphic raycasters).
class BaseRaycaster : public Behaviour {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera pointer positions are converted with; null for screen-space overlays.
    virtual Camera* eventCamera() const = 0;
    // Overlay canvases sort above camera canvases by their sorting order.
    virtual int sortOrderPriority() const { return 0; }
    virtual bool isOverlay() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Routes the touches of Input to the interface: each frame (in the Input phase) it raycasts every touch over
// the canvases and sends enter/exit, down/up/click, potential-drag, begin/drag/end-drag and selection
// events to the handlers under it. One event system is current at a time (the last enabled).
class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    // Pixels a touch must move from its press before a drag begins.
    int pixelDragThreshold() const { return _pixelDragThreshold; }
    void setPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels; }
    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    // Sends deselect to the old and select to the new object; null clears the selection.
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return _selecting; }

    // Every raycaster's hits at the pointer, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer with this finger id is over an interface object.
    bool IsPointerOverGameObject(int pointerId) const;
    // The last event of the pointer with this id while it is down; null otherwise.
    const PointerEventData* LastPointerEventData(int pointerId) const;

    // One pass of pointer processing; the frame loop runs it after input sampling.
    void Process();
    // Looks for its input modules again. The touch module is built into this system and the raycasters
    // are found at every raycast, so there is nothing to renew: pointers in progress go on undisturbed.
    void UpdateModules() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool active = false;
    };
    void ProcessTouch(Pointer& pointer, const Touch& touch);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void DeselectIfChanged(GameObject* currentOver);

    int _pixelDragThreshold = 10;
    Ref<GameObject> _selected;
    bool _selecting = false;
    std::vector<std::pair<int, Pointer>> _pointers;
};

// The input module of an event system, for code that asks about its pointers: the event system on the same
// object does the processing (its touch module is built in), and this reads what it keeps.
class StandaloneInputModule : public Behaviour {
protected:
    // The pointer's last event; null when the pointer never had one or there is no event system.
    const PointerEventData* GetLastPointerEventData(int pointerId) const;
};

} // namespace Engine
