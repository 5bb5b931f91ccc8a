// Arbitrary bytes as the dedicated server's command line (arguments split at NUL bytes) and as a LAN
// broadcast message. An accepted command line has a known mode and map, a port from 1 to 65535 and a
// battle scene; an accepted broadcast names a battle map and a joinable mode. Nothing may crash, leak,
// overflow or read out of bounds.

#include "FuzzSupport.h"

#include "app/HostBroadcast.h"
#include "app/GameplayScene.h"
#include "app/ServerCommandLine.h"
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using VT::Fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(text.substr(start, end - start));
    }
    args.push_back(text.substr(start));
    const VT::ServerCommandLineResult parsed = VT::ParseServerCommandLine(args);
    Check(parsed.CommandLine.has_value() != !parsed.Error.empty());
    if (parsed.CommandLine && parsed.CommandLine->Mode == VT::ServerMode::Local) {
        const VT::ServerCommandLine& local = *parsed.CommandLine;
        Check(local.Port >= 1 && local.Port <= 65535);
        const int mode = VT::ServerGameMode(local);
        Check(mode == 0 || mode == 1);
        Check(VT::GameplaySceneHelper::IsGameplayScenePath(VT::ServerScenePath(local)));
    }

    if (const auto host = VT::ParseHostBroadcast(text)) {
        Check(VT::GameplaySceneHelper::IsGameplayScenePath(host->Scene));
        Check(host->Mode >= 0 && host->Mode <= 10 && host->Mode != 2);
    }
    return 0;
}
