#include "app/ClientStartup.h"
#include "match/scene/MatchScene.h"
#include "platform/client/ClientPlatform.h"
#if VT_DEVTOOLS
#include "devtools/match/DeveloperMatch.h"
#include "devtools/menu/DeveloperMenu.h"
#endif

#include <functional>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    VT::DedicatedServer::BattleContent content = VT::MatchScene::BuildBattleScene;
    VT::Application::TransportComponents application = VT::MatchScene::AddApplicationComponents;
    std::function<VT::ClientLayers()> layers = VT::Platform::AssembleClientLayers;
#if VT_DEVTOOLS
    content = VT::DevTools::DeveloperMatch::Wrap(std::move(content));
    application = VT::DevTools::DeveloperMatch::WrapApplication(std::move(application));
    layers = [] { return VT::DevTools::DeveloperMenu::Wrap(VT::Platform::AssembleClientLayers()); };
#endif
    return VT::RunClient(std::vector<std::string>(argv + 1, argv + argc), application, content, layers);
}
