#include "app/ServerCommandLine.h"
#include "app/SoftResetWiring.h"
#include "engine/log/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    VT::InstallSoftResetRegistry();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = VT::ParseServerCommandLine(args);
    if (!parsed.CommandLine) {
        std::fprintf(stderr, "voidtide: %s\n\n", parsed.Error.c_str());
        std::fputs(VT::ServerUsageText().c_str(), stderr);
        return 2;
    }
    switch (parsed.CommandLine->Mode) {
    case VT::ServerMode::Help:
        std::fputs(VT::ServerUsageText().c_str(), stdout);
        return 0;
    case VT::ServerMode::Local:
        Engine::Log::Error("local: matches are not available in this build yet (mode " + parsed.CommandLine->GameMode +
                           ", map " + parsed.CommandLine->GameMap + ", port " +
                           std::to_string(parsed.CommandLine->Port) + ")");
        return 1;
    case VT::ServerMode::GameLift:
        Engine::Log::Error("gamelift: the hosting service is not available in this build yet");
        return 1;
    }
    return 1;
}
