#pragma once

// The match HUD of a peer with a player at the device, built from its data (resources "Match/MatchHud"):
// the root that the avatars wait for, the state waiters and fades, the lobby and start countdown, the info
// panel, the letterbox, the counters and timers, the event feed, the quick-chat panel, the balloons, the
// ping button and the ping markers, the duel screen, the team panels and the death camera.

#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT::MatchFlow {

inline constexpr std::string_view HudData = "Match/MatchHud";

// Builds the HUD in the current world from the data's text (an empty object when it is no JSON object,
// logged); returns its root.
Engine::GameObject& BuildMatchHud(std::string_view text);
// Builds it from the HUD's data.
Engine::GameObject& BuildMatchHud();

// Hands the HUD's health-pack pointer the arena's packs, which are built after the HUD.
void PointAtHealthPacks(Engine::GameObject& hud, const std::vector<Engine::Transform*>& packs);

// The observer mode of a client that only watches: its panels, canvases and the control of the point the
// watcher's camera follows (the dummy). Switches the HUD's keyboard watcher panel off when it starts.
Engine::GameObject& BuildObserverMode(Engine::GameObject* hud, Engine::Transform* dummy);

// The match's quick-chat and ping relay, a scene object of this scene id on every role; it must exist
// before the avatars. Installs it as the world's relay of the avatars' quotes and pings and of the bots'.
Engine::GameObject& BuildTauntsManager(unsigned sceneId);

} // namespace VT::MatchFlow
