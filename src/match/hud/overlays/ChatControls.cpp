/*
 * Connects the overlays' chat stick and the ping button to the match's chat objects. Stick events
 * are forwarded to the chat panel and its wheel, while relay components pass pointer events to the
 * ping button. The panel and the button are looked up once, at link time, so they must exist
 * before LinkChatControls runs. The handlers hold Refs and test them on every event, so a target
 * destroyed later is skipped. A second call would add a second set of areas and relays.
 */
#include "match/hud/overlays/ChatControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/ChatWheelController.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/hud/overlays/DragJoysticks.h"
#include "match/hud/overlays/SmallWidgets.h"

namespace VT::Hud {

void ChatCancelButton::PointerEnter(Engine::PointerEventData& eventData) {
    // The pressed object decides, and the dragged one is used only when there is none. A finger
    // that pressed a different control is therefore ignored, even if it is dragging a stick.
    const Engine::GameObject* pressed = eventData.pointerPress.Get();
    if (!pressed) {
        pressed = eventData.pointerDrag.Get();
    }
    if (pressed && pressed->GetComponent<Joystick>()) {
        BaseCancelButton::PointerEnter(eventData);
    }
}

namespace {

void LinkStick(Engine::GameObject& overlays) {
    Engine::Transform* found = overlays.transform().Find(ChatStickName);
    Joystick* stick = found ? found->gameObject().GetComponent<Joystick>() : nullptr;
    if (!stick) {
        return;
    }
    Engine::GameObject& area = Engine::CreateUIObject(ChatCancelName, &found->gameObject().transform());
    auto* cancel = area.AddComponent<ChatCancelButton>();
    Engine::GameObject& image = Engine::CreateUIObject("Image", &area.transform());
    image.AddComponent<Engine::Image>();
    image.SetActive(false);
    cancel->_image = &image;
    // The shown area covers its parent: a finger entering it enters the cancel area.
    image.AddComponent<EventTransmitter>()->_target = cancel;

    Engine::Ref<ChatPanel> panel = ChatPanel::Instance();
    // Without a panel the stick keeps its cancel area but drives nothing.
    if (!panel) {
        return;
    }
    // The end-drag comes before the stick returns to rest, so the wheel still holds the last selection.
    stick->BeginDrag.Subscribe([panel] {
        if (panel) {
            panel->OnBeginDrag();
        }
    });
    stick->EndDrag.Subscribe([panel] {
        if (panel) {
            panel->OnEndDrag();
        }
    });
    // The wheel is read once here, so a wheel assigned to the panel later would not receive
    // positions.
    Engine::Ref<ChatWheelController> wheel = panel->_chatWheelController;
    stick->OnPositionChange.Subscribe([wheel](Engine::Vector2 position) {
        if (wheel) {
            wheel->OnPositionChange(position);
        }
    });
}

// The button takes its events only once it is switched on in a team match.
template <void (PingArrowButton::*Handler)(Engine::PointerEventData&)>
void Relay(Engine::Event<void(Engine::PointerEventData&)>& event, Engine::Ref<PingArrowButton> button) {
    // Switched is tested on each event rather than at link time, so the button can be switched on
    // after linking.
    event.Subscribe([button](Engine::PointerEventData& eventData) {
        if (button && button->Switched()) {
            (button.Get()->*Handler)(eventData);
        }
    });
}

void LinkPingButton() {
    Engine::Ref<PingArrowButton> button = PingArrowButton::Instance();
    if (!button) {
        return;
    }
    auto* relay = button->gameObject().AddComponent<OnDragEvent>();
    Relay<&PingArrowButton::OnPointerDown>(relay->OnPointerDownAction, button);
    Relay<&PingArrowButton::OnBeginDrag>(relay->OnBeginDragAction, button);
    Relay<&PingArrowButton::OnDrag>(relay->OnDragAction, button);
    Relay<&PingArrowButton::OnPointerUp>(relay->OnPointerUpAction, button);
    if (button->_inputField) {
        auto* layer = button->_inputField->AddComponent<OnDragEvent>();
        Relay<&PingArrowButton::OnInputFieldPointerUp>(layer->OnPointerUpAction, button);
    }
}

} // namespace

void LinkChatControls(Engine::GameObject& overlays) {
    LinkStick(overlays);
    LinkPingButton();
}

} // namespace VT::Hud
