#pragma once

#include "app/Application.h"
#include "app/DedicatedServer.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class Cheats;
}

namespace VT::DevTools {

// The battle scene of a developer build: the program's own content, then the avatar with its cheats, the cheat
// panel where someone plays at the device, and the server's developer-command switch from the environment
// (VT_DEV_ALLOW_COMMANDS=1), beside the developer match settings of a dedicated server. A build without the
// developer tools has none of them.
class DeveloperMatch {
public:
    static constexpr const char* AllowCommandsSetting = "VT_DEV_ALLOW_COMMANDS";
    static constexpr const char* BotCardTemplate = "Prefabs/Cheats/BotCardButton";

    // Whether the environment asks for remote developer commands: exactly "1".
    static bool AllowCommandsRequested();
    // The content with the developer parts added after it.
    static DedicatedServer::BattleContent Wrap(DedicatedServer::BattleContent base);
    // A client's application object with the developer options' helper and on-device panel added after the
    // base's parts.
    static Application::TransportComponents WrapApplication(Application::TransportComponents base);
    static void AddApplicationParts(Engine::GameObject& root);
    // In the current world, after its scene's content: the avatar's template with the cheats, and the switch.
    static void AddToScene();
    // On a device: the match cheat panel with its frame-rate meter and labels, over the scene's HUD.
    static Cheats& BuildCheatsPanel();
    // The panel's autopilot, hidden, under the parent.
    static Engine::GameObject& BuildAutoPilot(Engine::Transform& parent);
    // The bots' card picker over the HUD, hidden, and the bot tools under the parent.
    static void BuildBotTools(Engine::Transform& parent);
    // The HUD editor over the HUD, hidden, and the display aids under the parent.
    static void BuildHudTools(Engine::Transform& parent);
    static constexpr int NicknameSlots = 3;
};

} // namespace VT::DevTools
