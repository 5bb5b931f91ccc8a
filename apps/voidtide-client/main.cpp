#include "app/ClientStartup.h"
#include "app/SoftResetWiring.h"
#include "match/scene/MatchScene.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/MenuServices.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    VT::InstallSoftResetRegistry();
    VT::InstallMenuServices();
    return VT::RunClient(std::vector<std::string>(argv + 1, argv + argc), VT::MatchScene::AddApplicationComponents,
                         VT::MatchScene::BuildBattleScene, VT::Model::Matchmaking::AddComponent);
}
