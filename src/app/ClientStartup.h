#pragma once

#include "app/Application.h"
#include "app/DedicatedServer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

// What the layers above the start-up add to the client. Each hook may be empty: that part is then not made.
struct ClientLayers {
    // The platform's parts (music, notifications, screen scaling): called with each persistent template's
    // path and its new root object.
    std::function<void(std::string_view templatePath, Engine::GameObject& root)> AddToTemplate;
    // What the layers above put in the first scene, each time it is made.
    std::function<void()> AddToFirstScene;
    // The menu's dialog system on the dialog layer's persistent object.
    std::function<void(Engine::GameObject& dialogLayer)> AddDialogLayer;
    // The menu's shell (window stack, back key, toasts, event system) on the main menu's canvas.
    std::function<void(Engine::GameObject& menuCanvas)> AddMenuShell;
    // The client's search (the menu's matchmaking state machine) on the application object, in place of the
    // plain holder a dedicated server keeps.
    Application::MatchmakingComponent AddMatchmaking;
    // The application's lookup of its match server's host name.
    Application::HostLookup LookUpHost;
    // A developer's run that goes on from the main menu (VT_CLIENT_PLAY_MATCH=1), made after the first scene
    // with its deadline in seconds; the function it returns gives the process's exit code once the loop ends.
    std::function<std::function<int()>(double deadlineSeconds)> StartMatchRun;
    // The same for a new player's run through the tutorial (VT_CLIENT_PLAY_TUTORIAL=1), whose start-up ends in
    // the first tutorial battle rather than the main menu.
    std::function<std::function<int()>(double deadlineSeconds)> StartTutorialRun;
    // Opens the diagnostics log file the run copies the engine's log into (VT_LOG_FILE).
    std::function<void(const std::string& path)> OpenLogFile;
    // Whether a social account's switch or create dialog is pending: the technical windows then show no
    // reconnection indicator.
    std::function<bool()> IsSyncConflictInProgress;
};

// The client's file settings, applied before its first scene: VT_LOG_FILE, the log file `openLogFile` opens,
// and VT_ROOT_STORE, a root store file whose certificates a RootCertificatesLoader puts in place of the
// built-in roots of every backend connection. False, with the reason on stderr, when the root store file cannot
// be read; the roots are then unchanged.
bool ApplyClientFileSettings(const std::function<void(const std::string& path)>& openLogFile);

// What the client build sets up before its first scene, in one place the client's executable and the
// end-to-end tests share: the soft reset's reach into the data layer, the registry factories of every library,
// the profile layer's hooks and the
// templates of the objects the start-up instantiates. `addTransport` gives the application object its match
// transport (the match layer supplies it), and `battleContent`, when given, the battle scenes the client loads
// when its match server names them; `layers` what the layers above add. Call once per process, before the first
// scene.
void InstallClientStartup(Application::TransportComponents addTransport,
                          DedicatedServer::BattleContent battleContent = {}, ClientLayers layers = {});

// The loading screens of the stage machine's transitions ("InitialLoadingView"), kept across scenes, with the logo
// captions of the first transitions.
void CreateLoadingScreens();

// The name of the build's first scene, which CreateClientFirstScene fills.
inline constexpr std::string_view ClientFirstScene = "Startup";

// The first scene: the stage machine (from its template), the consent gate's invoker, the storage check and
// the bootloader, which asks for Ready.
void CreateClientFirstScene();

// The arguments the client reads from its command line: "-stress", "-n", "-m" and "-k", each with the value
// that follows it when that is not itself an option; everything else is dropped.
std::vector<std::string> ClientCommandLine(const std::vector<std::string>& args);

// The headless client's run: the settings come from the environment (VT_BACKEND_HOST, VT_CONTENT_HOST,
// VT_GEO_LOCATION_URL, VT_CONNECTIVITY_CHECK_URL, the data folder VT_DATA_DIR, and the file settings of
// ApplyClientFileSettings); the frame loop runs until the application quits. With VT_CLIENT_EXIT_AT_MAIN_MENU=1 it
// prints each start-up step as it starts and ends: 0 once the main menu is reached, 1 naming the step when
// a step fails or the start-up is still there after VT_CLIENT_DEADLINE_SECONDS (60 by default); with
// VT_CLIENT_MAIN_MENU_SECONDS it stays that many seconds in the main menu before it ends with 0. With
// VT_CLIENT_PLAY_MATCH=1 (and the layers' StartMatchRun) the start-up is reported the same way but the run goes
// on from the main menu; its exit code is the start-up's when that failed, else the match run's, whose deadline
// is VT_CLIENT_MATCH_DEADLINE_SECONDS (240 by default). VT_CLIENT_PLAY_TUTORIAL=1 (and the layers'
// StartTutorialRun) does the same with the tutorial run, whose start-up may end in the local battle too, and whose
// deadline is VT_CLIENT_TUTORIAL_DEADLINE_SECONDS (300 by default). `assembleLayers` makes the layers above once the client's
// world exists: what they register (object templates, hooks) is that world's, and made before it, would be lost.
int RunClient(const std::vector<std::string>& args, Application::TransportComponents addTransport,
              DedicatedServer::BattleContent battleContent = {},
              const std::function<ClientLayers()>& assembleLayers = {});

} // namespace VT
