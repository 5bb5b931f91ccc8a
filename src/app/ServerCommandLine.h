#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// The dedicated server's command line: "voidtide <local|gamelift|help> [parameters]".
enum class ServerMode { Help, Local, GameLift };

struct ServerCommandLine {
    static constexpr int DefaultPort = 7777;

    ServerMode Mode = ServerMode::Help;
    std::string GameMode; // "FFA" or "TEAM", as given
    std::string GameMap;
    int Port = DefaultPort;
    int PortRangeMin = 0; // gamelift: the random port range, both ends included
    int PortRangeMax = 0;
};

struct ServerCommandLineResult {
    std::optional<ServerCommandLine> CommandLine; // empty on error
    std::string Error;                            // why it was refused
};

// The usage text, one line per element.
const std::vector<std::string>& ServerUsageLines();
std::string ServerUsageText();

// Parses the arguments after the program name. Bad input yields an error text and no command line.
ServerCommandLineResult ParseServerCommandLine(const std::vector<std::string>& args);

// The game mode number (GameModeType) of a local command line's mode: Deathmatch for FFA, Team for TEAM.
int ServerGameMode(const ServerCommandLine& commandLine);
// The scene path of a local command line's map.
std::string ServerScenePath(const ServerCommandLine& commandLine);

// Generic helpers over a raw argument list; names compare case-insensitively.
// The argument that follows the first argument equal to name that has a follower, else empty.
std::optional<std::string> GetCommandLineArgument(const std::vector<std::string>& args, std::string_view name);
bool HasCommandLineArgument(const std::vector<std::string>& args, std::string_view name);
// Parses the value after name as a float into result; stores defaultValue when absent or not a number.
void ParseAndSet(const std::vector<std::string>& args, std::string_view name, float defaultValue, float& result);

} // namespace VT
