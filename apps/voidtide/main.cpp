/*
 * Runs the server on the command line's arguments, handing it the battle scene's builder, which
 * builds with VT_DEVTOOLS wrap first.
 */
#include "analytics/telemetry/ServerTelemetry.h"
#include "app/DedicatedServer.h"
#include "app/SoftResetWiring.h"
#include "match/scene/MatchScene.h"
#if VT_DEVTOOLS
#include "devtools/match/DeveloperMatch.h"
#endif

#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    VT::InstallSoftResetRegistry();
    VT::DedicatedServer::BattleContent content = VT::MatchTelemetry::BuildBattleScene;
#if VT_DEVTOOLS
    content = VT::DevTools::DeveloperMatch::Wrap(std::move(content));
#endif
    // The program's own name is skipped, so an argc of 3 passes two arguments; the run's result
    // becomes the exit code.
    return VT::RunServerCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                    VT::MatchScene::AddApplicationComponents, content);
}
