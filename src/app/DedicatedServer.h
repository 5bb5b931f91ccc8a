#pragma once

#include "app/Application.h"
#include "app/ServerCommandLine.h"
#include "engine/net/NetworkManager.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// The headless match server of "voidtide local": the application object as the match server on the port,
// with the map's battle scene as its online scene and the mode as its game mode. The match itself runs in
// the battle scene.
class DedicatedServer {
public:
    static constexpr int FrameRate = 60;
    // A connection that is not ready this many milliseconds after it was accepted is closed; one address
    // (other than this machine's) holds at most this many connections.
    static constexpr std::uint32_t ReadyTimeout = 10000;
    static constexpr std::size_t MaxConnectionsPerAddress = 4;
    // One address (other than this machine's) opens at most this many connections within the window (ms):
    // enough for a household's players to join and come back a few times, not for a reconnect loop.
    static constexpr std::size_t ConnectsPerAddress = 8;
    static constexpr std::uint32_t ConnectWindow = 10000;
    // Connection requests one address (other than this machine's) sends at most within the window (ms): an honest
    // client resends its request a few times a second at most, a flood of them is dropped unread.
    static constexpr std::size_t ConnectRequestsPerAddress = 32;
    static constexpr std::uint32_t ConnectRequestWindow = 1000;
    // The socket's receive buffer at least (bytes): a burst of datagrams waits there for the next frame.
    static constexpr std::uint32_t ReceiveBufferSize = 4 * 1024 * 1024;

    // What a battle scene holds besides its indicator (the match layer supplies it), given the scene's path.
    using BattleContent = std::function<void(std::string_view scenePath)>;

    // The scenes and templates the server loads: one scene per battle map (named after the last part of its
    // path), "Empty" as the build's first scene, and the application object.
    static void RegisterContent(const Application::TransportComponents& addTransport, BattleContent battleContent = {});
    // One scene per battle map, named after the last part of its path, each with its indicator and the
    // content given; a client loads the same scenes when its match server names them.
    static void RegisterBattleScenes(const BattleContent& battleContent);
    // Makes the application object and starts the match server; false when it does not listen (logged).
    // The transport is UDP unless one is given.
    static bool Start(const ServerCommandLine& commandLine, Engine::NetworkManager::TransportFactory transport = {});
};

// The dedicated server's process: parses the arguments after the program name, prints the usage for help
// (exit 0) and for bad input (on stderr, exit 2), refuses gamelift (exit 1) and runs a local server until
// SIGINT or SIGTERM (exit 0; 1 when it could not start).
int RunServerCommandLine(const std::vector<std::string>& args, const Application::TransportComponents& addTransport,
                         DedicatedServer::BattleContent battleContent = {});

} // namespace VT
