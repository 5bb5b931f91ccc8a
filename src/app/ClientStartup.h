#pragma once

#include "app/Application.h"
#include "app/DedicatedServer.h"

#include <string>
#include <vector>

namespace VT {

// What the client build sets up before its first scene, in one place the client's executable and the
// end-to-end tests share: the registry factories of every library, the profile layer's hooks and the
// templates of the objects the start-up instantiates. `addTransport` gives the application object its match
// transport (the match layer supplies it), and `battleContent`, when given, the battle scenes the client loads
// when its match server names them. Call once per process, before the first scene.
// `addMatchmaking`, when given, is the client's search component on the application object.
void InstallClientStartup(Application::TransportComponents addTransport,
                          DedicatedServer::BattleContent battleContent = {},
                          Application::MatchmakingComponent addMatchmaking = {});

// The first scene: the stage machine (from its template), the consent gate's invoker, the storage check and
// the bootloader, which asks for Ready.
void CreateClientFirstScene();

// The arguments the client reads from its command line: "-stress", "-n", "-m" and "-k", each with the value
// that follows it when that is not itself an option; everything else is dropped.
std::vector<std::string> ClientCommandLine(const std::vector<std::string>& args);

// The headless client's run: the settings come from the environment (VT_BACKEND_HOST, VT_CONTENT_HOST,
// VT_GEO_LOCATION_URL, VT_CONNECTIVITY_CHECK_URL, the root store file VT_ROOT_STORE, the data folder
// VT_DATA_DIR); the frame loop runs until the application quits. With VT_CLIENT_EXIT_AT_MAIN_MENU=1 it
// prints each start-up step as it starts and ends: 0 once the main menu is reached, 1 naming the step when
// a step fails or the start-up is still there after VT_CLIENT_DEADLINE_SECONDS (60 by default).
int RunClient(const std::vector<std::string>& args, Application::TransportComponents addTransport,
              DedicatedServer::BattleContent battleContent = {}, Application::MatchmakingComponent addMatchmaking = {});

} // namespace VT
