#pragma once

// The quick chat's part of the match HUD: the chat panel with its quote wheel, the balloons, the ping button
// with its tap layer, one ping marker and one edge indicator per player colour (handed to the relay), and the
// emoji drag panel.

namespace Engine {
class GameObject;
}

namespace VT::Chat {

inline constexpr const char* ChatName = "Chat";
inline constexpr const char* WheelName = "ChatWheel";
inline constexpr const char* PingTapLayerName = "PingTapLayer";
inline constexpr const char* EmojiPanelName = "EmojiPanel";
// Player colour indices a match can give out.
inline constexpr int PingColors = 6;

// Under the HUD's root (whose rectangle is the canvas the ping indicators move on).
void BuildChat(Engine::GameObject& hudRoot);

} // namespace VT::Chat
