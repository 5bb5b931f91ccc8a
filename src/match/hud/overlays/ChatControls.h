#pragma once

// The quick chat's touch inputs: the chat stick drives the chat panel and its quote wheel, and the ping
// button and its tap layer get pointer relays that feed the button. The chat, the wheel and the button are
// the match HUD's; the stick and the relays are the overlays'.

#include "match/hud/controls/CastCancelButton.h"

namespace Engine {
class GameObject;
}

namespace VT::Hud {

inline constexpr const char* ChatStickName = "QuickChatStick";
inline constexpr const char* ChatCancelName = "ChatCancelArea";

// The cancel area used with the chat stick: it reacts only to a finger that began on a stick.
class ChatCancelButton : public BaseCancelButton {
public:
    void PointerEnter(Engine::PointerEventData& eventData) override;
};

// Links the overlays' chat stick to the world's chat panel and wheel, and puts the pointer relays on the ping
// button and its tap layer; what is missing is left out.
void LinkChatControls(Engine::GameObject& overlays);

} // namespace VT::Hud
