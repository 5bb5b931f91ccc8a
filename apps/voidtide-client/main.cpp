#include "app/ClientStartup.h"
#include "match/scene/MatchScene.h"
#include "platform/client/ClientPlatform.h"
#if VT_DEVTOOLS
#include "devtools/match/DeveloperMatch.h"
#endif

#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    VT::DedicatedServer::BattleContent content = VT::MatchScene::BuildBattleScene;
#if VT_DEVTOOLS
    content = VT::DevTools::DeveloperMatch::Wrap(std::move(content));
#endif
    return VT::RunClient(std::vector<std::string>(argv + 1, argv + argc), VT::MatchScene::AddApplicationComponents,
                         content, VT::Platform::AssembleClientLayers);
}
