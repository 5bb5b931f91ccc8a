#pragma once

#include <functional>

namespace Engine {
class GameObject;
}

namespace VT::MainMenu {

// What the layers above give the play area.
struct PlayScreenHooks {
    // The menu music's search loop volume (0 or 1).
    std::function<void(float volume)> SearchMatchLoopVolume;
};

// Builds the main menu's play area under the menu's canvas and wires it as the play screen's installers
// would: the matchmaking facade with its latency checks and search feedback, the game-mode pop-up, the play
// button with its four behaviours, and the start-match model. Returns the area's root ("PlayArea").
Engine::GameObject& AddPlayScreen(Engine::GameObject& menuCanvas, const PlayScreenHooks& hooks = {});

} // namespace VT::MainMenu
