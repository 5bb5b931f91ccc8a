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

// The system's transfer library brings in a second TLS library, for protocols the client never speaks, whose
// constructor builds that library's whole state (its tables, its random source) at load. This is that library's
// own hook for skipping that, looked up in the program first (the link exports it); the library still sets
// itself up if anything ever asks it to.
extern "C" [[gnu::used]] int _gnutls_global_init_skip() {
    return 1;
}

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
