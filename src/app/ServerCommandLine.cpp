/*
 * Turns the dedicated server's arguments into a checked command line or an error text.
 * ParseServerCommandLine looks at the first argument and hands the whole list to ParseLocal or
 * ParseGameLift, which start reading at index 1. Both stop at the first problem through Fail, so a
 * result holds either a command line or an error. The game mode number and the scene path are
 * derived afterwards from a parsed local command line. The last three functions search a raw
 * argument list and don't depend on that parsing.
 */
#include "app/ServerCommandLine.h"

#include "app/GameplayScene.h"
#include "data/records/GameModeRecords.h"
#include "engine/text/Ascii.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace VT {
namespace {

// The whole text must be one decimal integer: from_chars stops at the first character it can't
// use, so comparing its end with the end of the text refuses "80a". It skips no leading spaces and
// takes no plus sign, and a value too large for int comes back as an error code.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParsePort(std::string_view text) {
    auto port = ParseInt(text);
    if (!port || *port < 1 || *port > 65535) {
        return std::nullopt;
    }
    return port;
}

struct ModeMaps {
    std::string_view Mode;
    std::vector<std::string_view> Maps;
};

// The modes and maps a dedicated server can be started with (also printed by the usage text).
const std::vector<ModeMaps>& KnownModes() {
    static const std::vector<ModeMaps> modes = {
        {"FFA", {"mystic_forrest_ready", "hex_castle_ready"}},
        {"TEAM", {"hex_castle_3x3_ready"}},
    };
    return modes;
}

ServerCommandLineResult Fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

// A repeated option overwrites the earlier value, so the last one wins. Mode and map are checked
// after the loop because the options may come in any order and a map is valid only for its own
// mode.
ServerCommandLineResult ParseLocal(const std::vector<std::string>& args) {
    ServerCommandLine cl;
    cl.Mode = ServerMode::Local;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--game-mode" || a == "-g" || a == "--game-map" || a == "-m" || a == "--unet-port" || a == "-p") {
            if (!hasValue) {
                return Fail("option " + a + " needs a value");
            }
            // Advancing i consumes the value, whatever it looks like: in "local -g -m x" the mode
            // becomes "-m" and "x" is then refused as an unknown option.
            const std::string& v = args[++i];
            if (a == "--game-mode" || a == "-g") {
                cl.GameMode = v;
            } else if (a == "--game-map" || a == "-m") {
                cl.GameMap = v;
            } else {
                auto port = ParsePort(v);
                if (!port) {
                    return Fail("invalid port '" + v + "': expected an integer from 1 to 65535");
                }
                cl.Port = *port;
            }
        } else {
            return Fail("unknown option '" + a + "' for local");
        }
    }
    if (cl.GameMode.empty()) {
        return Fail("local needs --game-mode");
    }
    if (cl.GameMap.empty()) {
        return Fail("local needs --game-map");
    }
    const auto& modes = KnownModes();
    auto mode = std::find_if(modes.begin(), modes.end(),
                             [&](const ModeMaps& m) { return Engine::EqualsIgnoreCase(m.Mode, cl.GameMode); });
    if (mode == modes.end()) {
        return Fail("unknown game mode '" + cl.GameMode + "'");
    }
    // The mode was matched without regard to case, but the map must match exactly: "ffa" with
    // "hex_castle_ready" passes, "FFA" with "Hex_Castle_Ready" does not.
    if (std::find(mode->Maps.begin(), mode->Maps.end(), cl.GameMap) == mode->Maps.end()) {
        return Fail("unknown map '" + cl.GameMap + "' for mode " + std::string(mode->Mode));
    }
    return {cl, {}};
}

ServerCommandLineResult ParseGameLift(const std::vector<std::string>& args) {
    ServerCommandLine cl;
    cl.Mode = ServerMode::GameLift;
    bool haveRange = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--unet-port-random-range" && a != "-r") {
            return Fail("unknown option '" + a + "' for gamelift");
        }
        if (i + 1 >= args.size()) {
            return Fail("option " + a + " needs a value");
        }
        const std::string& v = args[++i];
        // Splits at the first dash: "7000-7100" gives 7000 and 7100. Without a dash both ends stay
        // empty, and "-1-5" has nothing before its first dash, so the check below refuses both.
        // Equal ends pass as a range of one port.
        auto dash = v.find('-');
        std::optional<int> lo, hi;
        if (dash != std::string::npos) {
            lo = ParsePort(std::string_view(v).substr(0, dash));
            hi = ParsePort(std::string_view(v).substr(dash + 1));
        }
        if (!lo || !hi || *lo > *hi) {
            return Fail("invalid port range '" + v + "': expected (int)-(int) with ports from 1 to 65535");
        }
        cl.PortRangeMin = *lo;
        cl.PortRangeMax = *hi;
        haveRange = true;
    }
    if (!haveRange) {
        return Fail("gamelift needs --unet-port-random-range");
    }
    return {cl, {}};
}

} // namespace

// The modes, maps and default port are written out by hand here, not built from KnownModes or
// DefaultPort, so a change there must be repeated in this text.
const std::vector<std::string>& ServerUsageLines() {
    static const std::vector<std::string> lines = {
        "Usage: <local|gamelift|help> [parameters]",
        "",
        "local <--game-mode | -g (string)> <--game-map | -m (string)> [--unet-port | -p (int)]",
        "",
        "  Immediately starts the server and run game session with the specified mode and map.",
        "",
        "  Modes:",
        "    FFA - Deathmatch",
        "    TEAM - 3 vs 3",
        "  Maps:",
        "    FFA: mystic_forrest_ready, hex_castle_ready",
        "    TEAM: hex_castle_3x3_ready",
        "",
        "  If port not specified, 7777 will be used.",
        "",
        "gamelift <--unet-port-random-range | -r (int)-(int)>",
        "",
        "  Works only in Gamelift environment. Server starts when activation request received.",
        "  Map, mode and expected players will be provided by FlexMatch.",
        "",
        "[help] [--help | -h]",
        "",
        "  Prints this help",
    };
    return lines;
}

std::string ServerUsageText() {
    std::string text;
    for (const auto& line : ServerUsageLines()) {
        text += line;
        text += '\n';
    }
    return text;
}

ServerCommandLineResult ParseServerCommandLine(const std::vector<std::string>& args) {
    // No arguments count as a request for help, since a default ServerCommandLine has the Help
    // mode.
    if (args.empty()) {
        return {ServerCommandLine{}, {}};
    }
    const std::string& mode = args[0];
    if (mode == "help" || mode == "--help" || mode == "-h") {
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] != "--help" && args[i] != "-h") {
                return Fail("unknown option '" + args[i] + "' for help");
            }
        }
        return {ServerCommandLine{}, {}};
    }
    if (mode == "local") {
        return ParseLocal(args);
    }
    if (mode == "gamelift") {
        return ParseGameLift(args);
    }
    return Fail("unknown mode '" + mode + "'");
}

// Any mode but TEAM gives Deathmatch, including the empty mode of a help or gamelift command line.
int ServerGameMode(const ServerCommandLine& commandLine) {
    return Engine::EqualsIgnoreCase(commandLine.GameMode, "TEAM") ? GameModeType::Team : GameModeType::Deathmatch;
}

std::string ServerScenePath(const ServerCommandLine& commandLine) {
    // The maps are named like their scenes, in lower case.
    return GameplaySceneHelper::ToString(
        GameplaySceneHelper::ToType("VT/Common/Scenes/AssembledLevels/" + commandLine.GameMap));
}

std::optional<std::string> GetCommandLineArgument(const std::vector<std::string>& args, std::string_view name) {
    // Comparing i + 1 with the size avoids subtracting from an unsigned zero on an empty list, and
    // it leaves out a name in last place, which has no follower.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (Engine::EqualsIgnoreCase(args[i], name)) {
            return args[i + 1];
        }
    }
    return std::nullopt;
}

bool HasCommandLineArgument(const std::vector<std::string>& args, std::string_view name) {
    return std::any_of(args.begin(), args.end(),
                       [&](const std::string& a) { return Engine::EqualsIgnoreCase(a, name); });
}

void ParseAndSet(const std::vector<std::string>& args, std::string_view name, float defaultValue, float& result) {
    result = defaultValue;
    auto value = GetCommandLineArgument(args, name);
    // An empty value must leave here with the default: strtof would consume nothing, end would
    // equal the end of the text, and 0 would be stored.
    if (!value || value->empty()) {
        return;
    }
    char* end = nullptr;
    float parsed = std::strtof(value->c_str(), &end);
    if (end == value->c_str() + value->size()) {
        result = parsed;
    }
}

} // namespace VT
