#include "app/ClientStartup.h"
#include "match/scene/MatchScene.h"
#include "platform/client/ClientPlatform.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return VT::RunClient(std::vector<std::string>(argv + 1, argv + argc), VT::MatchScene::AddApplicationComponents,
                         VT::MatchScene::BuildBattleScene, VT::Platform::AssembleClientLayers);
}
