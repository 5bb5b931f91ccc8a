#pragma once

#include "app/ClientStartup.h"

namespace Engine {
class GameObject;
}

namespace VT::DevTools {

// A developer client's menu: the weak-device windows' receiver on the first scene's bootloader and the
// on-screen loggers, and the developer controls' holder on the main menu's canvas, shown by its cheat enabler only
// while the profile's "cheats" flag is on.
class DeveloperMenu {
public:
    static constexpr const char* ControlsName = "DeveloperControls";
    static constexpr const char* HintTestWindowTemplate = "Prefabs/UI/Developer/HintTestWindow";

    // The client's layers with the developer parts added after the first scene's and the menu shell's.
    static ClientLayers Wrap(ClientLayers layers);
    static Engine::GameObject& AddToMenuCanvas(Engine::GameObject& menuCanvas);
};

} // namespace VT::DevTools
