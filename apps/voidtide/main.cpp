#include "analytics/telemetry/ServerTelemetry.h"
#include "app/DedicatedServer.h"
#include "app/SoftResetWiring.h"
#include "match/scene/MatchScene.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    VT::InstallSoftResetRegistry();
    return VT::RunServerCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                    VT::MatchScene::AddApplicationComponents, VT::MatchTelemetry::BuildBattleScene);
}
