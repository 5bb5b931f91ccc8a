/*
 * Builds the quick chat's objects under the HUD root in code and wires them into the components
 * that run them. BuildChat goes through the parts in order: the chat panel with its wheel and
 * baloons, the sounds, the ping button, the ping markers and the emoji panel. The sounds come
 * after the panel because two of their paths are read from it. Ping arrows and their edge
 * indicators are also handed to TauntsManager when one exists. Parts that should not show at first
 * start transparent, inactive or with their image disabled.
 */
#include "match/flow/chat/ChatHud.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/MessagesController.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/ChatWheelController.h"
#include "match/flow/chat/PingArrow.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/flow/chat/PingArrowIndicator.h"
#include "match/flow/chat/PlayerBaloonsController.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/flow/chat/TauntsPanel.h"

#include <string>

namespace VT::Chat {

namespace {

// The cast is not checked at run time, so the object must really have a RectTransform, as those
// from CreateUIObject do here.
Engine::RectTransform& Rect(Engine::GameObject& object) {
    return static_cast<Engine::RectTransform&>(object.transform());
}

Engine::GameObject& Placed(Engine::GameObject& parent, const std::string& name, Engine::Vector2 at,
                           Engine::Vector2 size) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent.transform());
    Rect(object).setAnchoredPosition(at);
    Rect(object).setSizeDelta(size);
    return object;
}

// Anchors on opposite corners with a zero size delta make the rectangle exactly as large as its
// parent, and it follows when the parent is resized.
Engine::GameObject& Stretched(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent.transform());
    Engine::RectTransform& rect = Rect(object);
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    return object;
}

// Adds a new group on every call, so it is meant to be called once per object.
Engine::CanvasGroup& Group(Engine::GameObject& object, float alpha) {
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(alpha);
    return *group;
}

Engine::Image* Picture(Engine::GameObject& parent, const std::string& name, Engine::Vector2 size, bool active = true) {
    Engine::GameObject& object = Placed(parent, name, {0, 0}, size);
    object.SetActive(active);
    return object.AddComponent<Engine::Image>();
}

// Slot offsets round the wheel's centre, clockwise from the top.
constexpr Engine::Vector2 SlotPlaces[] = {{0, 200}, {175, 100}, {175, -100}, {0, -200}, {-175, -100}, {-175, 100}};

void BuildPanel(Engine::GameObject& root) {
    Engine::GameObject& chat = Placed(root, ChatName, {-700, 0}, {600, 600});
    Group(chat, 1);
    auto* panel = chat.AddComponent<ChatPanel>();
    Engine::GameObject& wheelObject = Stretched(chat, WheelName);
    // The wheel has its own group at alpha 0 inside the chat's group at alpha 1, so it can be
    // faded without touching the rest of the chat.
    panel->_canvasGroups.emplace_back(&Group(wheelObject, 0));
    auto* wheel = wheelObject.AddComponent<ChatWheelController>();
    panel->_chatWheelController = wheel;
    wheel->_stick = &Rect(Placed(wheelObject, "Stick", {0, 0}, {80, 80}));
    Engine::GameObject& highlight = Placed(wheelObject, "Highlight", {0, 0}, {400, 400});
    highlight.AddComponent<Engine::Image>();
    wheel->_lighLight = &Group(highlight, 0);
    // The count must match the entries of SlotPlaces. They lie about 200 from the centre in steps
    // of 60 degrees: slot 1 is at 200 * sin 60 = 173, rounded to 175, and 200 * cos 60 = 100.
    for (int slot = 0; slot < 6; ++slot) {
        Engine::GameObject& object = Placed(wheelObject, "Quote" + std::to_string(slot), SlotPlaces[slot], {160, 90});
        auto* quote = object.AddComponent<ChatQuote>();
        quote->_text = Placed(object, "Text", {0, -30}, {160, 30}).AddComponent<Engine::Text>();
        quote->_icon = Picture(object, "Icon", {60, 60});
        // Appended in slot order, so index 0 is the top quote and index 3 the bottom one.
        wheel->_chatQuotes.emplace_back(quote);
    }
    auto* baloons = chat.AddComponent<PlayerBaloonsController>();
    // Hangs under the root rather than the chat, so baloons can be placed over the whole HUD and
    // not just relative to the 600 by 600 chat box.
    baloons->_baloonParent = &Rect(Stretched(root, "Baloons"));
    // Each call builds a fresh baloon under the given parent. The function captures nothing, so it
    // can still be called long after BuildPanel has returned.
    baloons->_baloonTemplate = [](Engine::Transform& parent) -> PlayerBaloon& {
        Engine::GameObject& object = Engine::CreateUIObject("Baloon", &parent);
        Rect(object).setSizeDelta({90, 90});
        auto* baloon = object.AddComponent<PlayerBaloon>();
        // Created transparent: nothing shows until a quote.
        baloon->_canvasGroup = &Group(object, 0);
        baloon->_emoji = Picture(object, "Emoji", {70, 70});
        return *baloon;
    };
}

void BuildPingButton(Engine::GameObject& root) {
    Engine::GameObject& object = Placed(root, PingArrowButton::ObjectName, {-700, -300}, {120, 120});
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<PingArrowButton>();
    button->_button = &Rect(object);
    // Outside team matches it keeps this look and takes no touches.
    Engine::CanvasGroup& group = Group(object, 0);
    group.setInteractable(false);
    group.setBlocksRaycasts(false);
    button->_canvasGroup = &group;
    button->_canvas = &Rect(root);
    button->_fill = Picture(object, "Fill", {120, 120});
    button->_fill->setFillAmount(0.0F);
    button->_dragCircuit = Picture(object, "DragCircuit", {160, 160}, false);
    button->_dragCircuit2 = Picture(object, "DragCircuit2", {200, 200}, false);
    // The dot is a child of the root, unlike the circles and the line, so the button's transparent
    // group does not hide it; it has to start inactive instead.
    button->_dragDot = Picture(root, "PingDragDot", {40, 40}, false);
    // With a width of 0 the line has no length until it is resized.
    button->_dragLine = Picture(object, "PingDragLine", {0, 12}, false);
    Engine::GameObject& tapLayer = Stretched(root, PingTapLayerName);
    // The image is invisible but gives the layer a surface that covers the whole HUD, which is why
    // the layer is switched off right after.
    tapLayer.AddComponent<Engine::Image>()->setColor({1, 1, 1, 0});
    tapLayer.SetActive(false);
    button->_inputField = &tapLayer;
    // Created without a parent, so the preview does not follow the HUD's layout.
    Engine::GameObject& preview = Engine::GameObject::Create("PingPreview");
    preview.SetActive(false);
    button->_pingPreview = &preview;
}

void BuildMarkers(Engine::GameObject& root) {
    // May be null. The markers are built all the same, but then nothing is registered, so both
    // uses below need the check.
    TauntsManager* relay = TauntsManager::Instance();
    if (relay) {
        // The feed is built before the chat.
        relay->_messageController = root.GetComponentInChildren<MessagesController>(true);
    }
    Engine::GameObject& indicators = Stretched(root, "PingIndicators");
    for (int color = 0; color < PingColors; ++color) {
        // The arrow is created outside the HUD, whereas its indicator is a child of the canvas.
        auto* arrow = Engine::GameObject::Create("PingArrow" + std::to_string(color)).AddComponent<PingArrow>();
        Engine::GameObject& edge = Placed(indicators, "PingIndicator" + std::to_string(color), {0, 0}, {80, 80});
        // Placed from the canvas's lower-left corner.
        Rect(edge).setAnchorMin({0, 0});
        Rect(edge).setAnchorMax({0, 0});
        edge.AddComponent<Engine::Image>();
        Group(edge, 0);
        auto* indicator = edge.AddComponent<PingArrowIndicator>();
        indicator->_canvasTransform = &Rect(root);
        if (relay) {
            // Arrow and indicator are appended in the same pass, so an index means the same colour
            // in both lists. It equals the colour number only if the lists were empty before, so a
            // second build for the same relay would break that.
            relay->_pingArrows.emplace_back(arrow);
            relay->_pingArrowsIndicators.emplace_back(indicator);
        }
    }
}

void BuildEmojiPanel(Engine::GameObject& root) {
    Engine::GameObject& object = Placed(root, EmojiPanelName, {700, -300}, {120, 120});
    object.AddComponent<Engine::Image>();
    auto* emojis = object.AddComponent<TauntsPanel>();
    Engine::GameObject& panel = Placed(object, "Panel", {0, 0}, {400, 400});
    panel.SetActive(false);
    emojis->_panel = &panel;
    emojis->_handlePosition = &Rect(Placed(panel, "Handle", {0, 0}, {10, 10}));
    emojis->_joystick = &Rect(Placed(panel, "Knob", {0, 0}, {50, 50}));
    for (int i = 0; i < 6; ++i) {
        // Reuses the wheel's layout at 0.6 scale: slot 0 moves from 200 to 120 above the centre.
        // With half of the 80 wide highlight it reaches 160, inside the panel's half size of 200.
        Engine::GameObject& icon = Placed(panel, "Emoji" + std::to_string(i), SlotPlaces[i] * 0.6F, {70, 70});
        icon.AddComponent<Engine::Image>();
        Engine::Image* highlight = Picture(icon, "Highlight", {80, 80});
        // Only the image is disabled and its object stays active, so enabling the image is enough
        // to show it.
        highlight->setEnabled(false);
        // Pairs each icon with its own highlight, in the order of SlotPlaces.
        emojis->_emojiRT.push_back({&Rect(icon), highlight});
    }
}

// The quick chat's sounds, so that playing them finds their events.
void RegisterSounds(const ChatPanel& panel) {
    // Two paths are fields of the panel and the others constants, so a changed path on the panel
    // must be set before this runs to be registered.
    for (const std::string& path : {std::string(ChatWheelController::SlotSound), panel._chatwheelOpenSound.EventPath,
                                    panel._chatwheelSelectionSound.EventPath, std::string(PingArrow::ShowSound),
                                    std::string(PlayerBaloonsController::ShowSound)}) {
        Engine::AudioSystem::RegisterEvent({.path = path, .length = 0.5F});
    }
    // Held while the drag lasts; the release passes its cue.
    Engine::AudioSystem::RegisterEvent({.path = PingArrowButton::PingSound,
                                        .length = 1.0F,
                                        .sustainPoint = 0.2F,
                                        .parameters = {{"length", 0.0F}, {"out_or_ping", 0.0F}}});
}

} // namespace

// Expects the message feed under hudRoot already, and is meant to run once per HUD, because each
// call adds a complete new set of objects.
void BuildChat(Engine::GameObject& hudRoot) {
    BuildPanel(hudRoot);
    // Without a panel instance only the sound registration is skipped; the remaining parts are
    // still built.
    if (const ChatPanel* panel = ChatPanel::Instance()) {
        RegisterSounds(*panel);
    }
    BuildPingButton(hudRoot);
    BuildMarkers(hudRoot);
    BuildEmojiPanel(hudRoot);
}

} // namespace VT::Chat
