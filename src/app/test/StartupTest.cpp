#include "analytics/hub/Analytics.h"
#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/ApplicationStageTransitionBase.h"
#include "app/Aviarist.h"
#include "app/BattleLoadingView.h"
#include "app/BuildInfoView.h"
#include "app/BundleLoader.h"
#include "app/ClientStartup.h"
#include "app/ConnectionListeners.h"
#include "app/DedicatedServer.h"
#include "app/DialogWindowSystem.h"
#include "app/DynamicUpdateController.h"
#include "app/EventSystemResetter.h"
#include "app/GameplayIndicator.h"
#include "app/InitializationToReady.h"
#include "app/LoadingObserver.h"
#include "app/LoadingShineController.h"
#include "app/LoadingView.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "app/PptosVersionObserver.h"
#include "app/ServerCommandLine.h"
#include "app/SessionStores.h"
#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "app/StartupReport.h"
#include "app/StatusModels.h"
#include "app/Telemetry.h"
#include "app/TelemetryService.h"
#include "app/UniversalPPToS.h"
#include "app/test/AppFixture.h"
#include "app/test/ComponentCensus.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/BeaconSocketProcessor.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/Subscriptions.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "backend/push/WebSocketReconnect.h"
#include "core/commands/WaitAndInstantiateTemplateIntoSelf.h"
#include "core/scene/ImageSequenceRecorder.h"
#include "core/util/TextFormat.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/records/DamageReason.h"
#include "data/records/GameModeType.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "match/flow/spectator/ObserverControl.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/flow/spectator/SpectatorGameOver.h"
#include "match/flow/spectator/SpectatorStatistics.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/presentation/avatar/Rig.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsAnimation.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/ScoresManager.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/CustomizationWindowModel.h"
#include "menu/customization/EmoteCardsPanel.h"
#include "menu/customization/EmoteCardsPanelModel.h"
#include "menu/customization/InfoWindow.h"
#include "menu/customization/SkinCardViews.h"
#include "menu/customization/SkinCardsContainerModel.h"
#include "menu/customization/SkinCardsCreatorPresenter.h"
#include "menu/customization/SkinTints.h"
#include "menu/customization/podium/Mannekens.h"
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumViewers.h"
#include "menu/friends/FriendsWindow.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/league/play/GameModePopup.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/match/MatchReportProcessor.h"
#include "menu/match/SpectateWindow.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/GameReviewsWindow.h"
#include "menu/profile/NewsCarousel.h"
#include "menu/profile/WelcomeScreenPresenter.h"
#include "menu/profile/window/RemoveProfileWindow.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/ClanService.h"
#include "menu/services/GiftOperations.h"
#include "menu/services/InboxService.h"
#include "menu/services/SquadService.h"
#include "menu/shell/BanNotificationSystem.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/shell/play/PlayViews.h"
#include "menu/shell/widgets/ScreenRatioController.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/squads/SquadInvitations.h"
#include "menu/squads/SquadPanel.h"
#include "menu/squads/SquadsWindow.h"
#include "menu/squads/chat/ChatView.h"
#include "menu/squads/clans/AllClansTabView.h"
#include "menu/squads/clans/ClanCreationTab.h"
#include "menu/squads/clans/ClanEditWindow.h"
#include "menu/squads/clans/ClanMessageWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/RegionSelectionWindow.h"
#include "platform/client/ClientPlatform.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/login/LoginRequest.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ProfileUpgrade.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/service/PlayerService.h"
#include "profile/services/TrophyRoadSeams.h"
#include "profile/services/TrophyRoadService.h"
#include "sdk/push/PushMessaging.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/CollectorRoutes.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/SquadRoutes.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"
#include "testing/match/scene/SceneMatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace VT {
namespace {

constexpr const char* PlayerId = "player-1";
// The squad mate of the two-client case, a client in a process of its own.
constexpr const char* Mate = "player-2";
// What the two-client case tells the mate's process: the backend's address, the root store that trusts it and
// the device the backend knows as the mate's.
constexpr const char* MateBackendVariable = "VT_MATE_BACKEND";
constexpr const char* MateCaStoreVariable = "VT_MATE_CA_STORE";
constexpr const char* MateDeviceVariable = "VT_MATE_DEVICE";
// What the squad's match server is told: its UDP port and the squad the matchmaker placed there.
constexpr const char* MatchPortVariable = "VT_MATCH_PORT";
constexpr const char* MatchSquadVariable = "VT_MATCH_SQUAD";

// This test program in a process of its own running one disabled case, its output in a file. Killed (by its
// id) if still running when it goes.
class TestProcess {
public:
    TestProcess(const std::string& testCase, const std::vector<std::string>& environment,
                const std::filesystem::path& output)
        : _output(output) {
        std::vector<std::string> arguments = {"/proc/self/exe", "--gtest_filter=" + testCase,
                                              "--gtest_also_run_disabled_tests"};
        std::vector<std::string> variables(environment);
        for (char** variable = environ; *variable != nullptr; ++variable) {
            variables.emplace_back(*variable);
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TestProcess() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    bool Started() const { return _pid > 0; }
    // The exit status once the process has ended (-1 when a signal ended it); looked up without waiting.
    std::optional<int> Status() {
        int status = 0;
        if (_pid > 0 && !_status && ::waitpid(_pid, &status, WNOHANG) == _pid) {
            _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return _status;
    }
    std::string Output() const { return Engine::Testing::ReadFile(_output).value_or(""); }

private:
    std::filesystem::path _output;
    pid_t _pid = -1;
    std::optional<int> _status;
};

// The squad mate of a two-client case on this case's backend: its stored profile (`members`: more members of
// the document, each with a leading comma), its account known by its own device and, once started, its own case
// in a process of its own aimed at this backend, its output in "mate.log" of `dataDir`.
class SquadMate {
public:
    SquadMate(TestBackend& backend, const std::string& members = "")
        : Profile(backend, Mate), Account(backend, Profile), _backend(backend),
          _device("mate-device-" + std::to_string(::getpid())) {
        Profile.SetDocument(R"({"UserId": "player-2", "Nickname": "Mate", "Tutorial_Big_State": 3)" + members + "}", 3);
        Account.AddKnownToken("Device", _device);
    }
    // `variables`: more of its environment, "NAME=value".
    bool Start(const std::string& testCase, const std::filesystem::path& dataDir,
               const std::vector<std::string>& variables = {}) {
        const std::filesystem::path caStore = dataDir / "mate-CAStore";
        if (!_backend.WriteCaStore(caStore.string())) {
            return false;
        }
        std::vector<std::string> environment = {std::string(MateBackendVariable) + "=" + _backend.Host(),
                                                std::string(MateCaStoreVariable) + "=" + caStore.string(),
                                                std::string(MateDeviceVariable) + "=" + _device};
        environment.insert(environment.end(), variables.begin(), variables.end());
        _process = std::make_unique<TestProcess>(testCase, environment, dataDir / "mate.log");
        return _process->Started();
    }
    bool Runs() { return _process && !_process->Status().has_value(); }
    std::optional<int> Status() { return _process ? _process->Status() : std::nullopt; }
    std::string Output() const { return _process ? _process->Output() : std::string(); }

    ProfileRoutes Profile;
    AccountRoutes Account;

private:
    TestBackend& _backend;
    std::string _device;
    std::unique_ptr<TestProcess> _process;
};

// The client as its executable starts it, against the test backend serving every start-up route: a
// manual clock, a fresh data directory and built-in data holding only the default profile.
// What a client's search hands its battle when it completes: the match, where it runs and the player's session.
std::string CompletedMatch(Matchmaking& matchmaking) {
    return matchmaking.MatchId + " " + matchmaking.Address + ":" + std::to_string(matchmaking.Port) + " " +
           matchmaking.PlayerSessionId;
}

struct StartupTest : Testing::AppFixture {
    Engine::Testing::TempDir resources;
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::unique_ptr<EnvironmentRoutes> environment;
    std::unique_ptr<StartupRoutes> startup;
    std::unique_ptr<OfferRoutes> events;
    std::unique_ptr<PlayerSockets> sockets;
    std::unique_ptr<InboxRoutes> inbox;
    std::unique_ptr<ChatRoutes> chats;
    std::unique_ptr<ClanRoutes> clans;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        ServeTheStartUp();
        WriteResources();
        // The mate of the two-client case joins the other client's backend.
        if (const char* other = std::getenv(MateBackendVariable)) {
            const std::string store = Engine::Testing::ReadFile(std::getenv(MateCaStoreVariable)).value_or("");
            AimTheClientAt(other, std::vector<std::uint8_t>(store.begin(), store.end()));
        } else {
            AimTheClientAt(backend.Host(), backend.CaStore());
        }
    }
    void ServeTheStartUp() {
        profiles = std::make_unique<ProfileRoutes>(backend, PlayerId);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        environment = std::make_unique<EnvironmentRoutes>(backend);
        startup = std::make_unique<StartupRoutes>(backend);
        events = std::make_unique<OfferRoutes>(backend);
        sockets = std::make_unique<PlayerSockets>(backend);
        inbox = std::make_unique<InboxRoutes>(backend, *sockets);
        chats = std::make_unique<ChatRoutes>(backend, *sockets);
        chats->SetSenders([this](const std::string& userId) {
            return userId == PlayerId && profiles ? ChatRoutes::FromProfile(*profiles) : ChatRoutes::Sender{};
        });
        clans = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        clans->GateLettersIn(*inbox);
    }
    void WriteResources() {
        resources.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        resources.Write("DataContainers/Client/DefaultPlayerClientData.json",
                        R"({"$type": "VT.DataContainers.DefaultPlayerProfile, VT.DataContainer",)"
                        R"( "_profile": {"Nickname": "Newcomer", "Monet": 250}})");
        // The gold a friend's gift carries.
        resources.Write("DataContainers/Server/Currencies/Gold.json",
                        R"({"$type": "VT.DataContainers.CurrencyServerData, VT.DataContainer", "Id": "Gold", )"
                        R"("PriceType": 1})");
        Engine::Resources::SetRoot(resources.Path().string());
    }
    // The client as its executable assembles it, trusting the backend at `host` ("127.0.0.1:<port>").
    void AimTheClientAt(const std::string& host, std::span<const std::uint8_t> caStore) {
        DefaultRootStore()->LoadFromFile(caStore);
        const std::string url = "https://" + host;
        setenv("VT_CONTENT_HOST", host.c_str(), 1);
        setenv("VT_GEO_LOCATION_URL", (url + std::string(StartupRoutes::GeoPath)).c_str(), 1);
        setenv("VT_CONNECTIVITY_CHECK_URL", (url + "/generate_204").c_str(), 1);
        DefaultEndpoint::SetEndpoint(host);
        InitializationToReady::IsFirstTime = true;
        InstallClientStartup(MatchScene::AddApplicationComponents, MatchScene::BuildBattleScene,
                             Platform::AssembleClientLayers());
    }
    void TearDown() override {
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), nullptr);
        }
        unsetenv("VT_CONTENT_HOST");
        unsetenv("VT_GEO_LOCATION_URL");
        unsetenv("VT_CONNECTIVITY_CHECK_URL");
        Engine::Resources::SetRoot({});
        Engine::Resources::UnloadAll();
    }

    // A returning player: this device is known and the stored profile has left the tutorial's first stage.
    // `members`: more members of the stored document, each with a leading comma.
    void Returning(int bigState = 3, const std::string& members = "") {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": )" +
                                  std::to_string(bigState) + members + "}",
                              3);
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
    }
    // Each step start, with the game time it started at.
    struct Started {
        std::string Step;
        double Time;
    };
    std::vector<Started> trace;

    void Start(bool consented = true) {
        if (consented) {
            Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
        }
        CreateClientFirstScene();
        Transition().OnStepStarted += [this](std::string_view step, int) {
            trace.push_back({std::string(step), Engine::Time::timeAsDouble()});
        };
    }
    // The steps in the order they started, a resumed step once more at its resumption.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const Started& started : trace) {
            steps.push_back(started.Step);
        }
        return steps;
    }
    // The run after `failed` resumed there: the nineteen steps, that one twice in a row.
    static std::vector<std::string> ResumedAt(std::string_view failed, int attempts = 2) {
        std::vector<std::string> steps;
        for (std::string_view step : InitializationToReady::StepNames) {
            for (int i = 0; i < (step == failed ? attempts : 1); ++i) {
                steps.emplace_back(step);
            }
        }
        return steps;
    }
    // Game time at which the step started, by attempt.
    std::vector<double> StartTimes(std::string_view step) const {
        std::vector<double> times;
        for (const Started& started : trace) {
            if (started.Step == step) {
                times.push_back(started.Time);
            }
        }
        return times;
    }

    InitializationToReady& Transition() {
        return *ApplicationStageControllerSingleton::Instance()->InitializationToReady();
    }
    ApplicationStageController& Stages() { return *ApplicationStageController::Current(); }
    std::string Step() { return Transition().CurrentStepId(); }
    void GameSeconds(double seconds) {
        const double end = Engine::Time::timeAsDouble() + seconds;
        ASSERT_TRUE(Until([&] { return Engine::Time::timeAsDouble() >= end; }));
    }

    // The matchmaking states the client passes, a completed one as its match. Shared with the subscriber, which
    // the application object may still call while the test goes.
    static std::shared_ptr<std::vector<std::string>> RecordStates(Matchmaking& matchmaking) {
        auto seen = std::make_shared<std::vector<std::string>>();
        matchmaking.StateObservation().Subscribe(
            {[seen](Matchmaking* sender, MatchmakingState, MatchmakingState state) {
                seen->push_back(state == MatchmakingState::Complete ? CompletedMatch(*sender)
                                                                    : std::to_string(static_cast<int>(state)));
            }});
        return seen;
    }

    // Until done() holds while the other client's process works: the clock is paced to real time, so that this
    // client's game time does not race ahead while the other one is busy.
    bool UntilTheOther(const std::function<bool()>& done) {
        return Until(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return done();
            },
            120);
    }

    // Frames until done() holds, bounded in real time. The clock stands still while a request or the
    // socket's opening is on the wire, so the backend answers within a frame of game time however slow the
    // machine is. done() is asked after every frame, those of no time too: a case that acts at a step must
    // not find the start-up gone past it because other answers were still on the wire.
    // `inFlightAllowed` requests may stay on the wire while the clock runs (one held back by the backend).
    bool Until(const std::function<bool()>& done, double seconds = 60, std::size_t inFlightAllowed = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // Frames of no time hand the answers over without running the clock.
            while (IoPending(inFlightAllowed)) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                runtime.RunFrames(1, 0.0);
                Testing::AwaitPosted(runtime);
                if (done()) {
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frames(1);
        }
        return true;
    }
    static bool IoPending(std::size_t inFlightAllowed) {
        RequestManager* requests = ServiceManager::GetRequestManager();
        if (requests && requests->Settings().Client && requests->Settings().Client->InFlight() > inFlightAllowed) {
            return true;
        }
        WebSocketHandler* handler = WebSocketHandler::Instance();
        return handler && handler->Client() && handler->Client()->State().Value() == WebSocketClientState::Connecting;
    }
    // The open login-failed window, or null.
    static DialogWindow* LoginFailedWindow() {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        for (DialogWindow* dialog : dialogs ? dialogs->Dialogs() : std::vector<DialogWindow*>{}) {
            if (dialog->Type == DialogWindowSystem::LOGIN_FAILED && dialog->Opened()) {
                return dialog;
            }
        }
        return nullptr;
    }
    bool RouteChosen() { return Transition().RequestedRoute().has_value() && !Stages().IsTransitioning(); }
    // Starts the client and runs it until the main menu has loaded.
    void ToTheLoadedMenu() {
        Start();
        ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
        ASSERT_TRUE(Until([&] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    }
    // A squad mate's case, started by its two-client case: the mate's client on its own device to the loaded menu.
    void ToTheMatesLoadedMenu() {
        const char* device = std::getenv(MateDeviceVariable);
        ASSERT_NE(device, nullptr) << "the two-client case starts this one";
        Engine::PlayerPrefs::SetString(std::string(Sdk::DeviceIdentifier::PrefsKey), device);
        ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
        ASSERT_EQ(Profile::Instance()->CurrentProfile()->UserId, Mate);
    }
    // The open push socket that the session opened, once the client has opened it.
    std::optional<std::uint64_t> OpenSocketOf(const std::string& session) const {
        for (const SocketConnection& connection : backend.SocketConnections()) {
            if (connection.Open && !session.empty() && connection.Token == session) {
                return connection.Id;
            }
        }
        return std::nullopt;
    }
    // Gives the routes that push to the player the socket its client opened with the session it signed in
    // with (the matchmaker's too, for squad pushes).
    void BindSockets(const std::string& player, const AccountRoutes& account, MatchmakerRoutes* matchmaker = nullptr) {
        std::optional<std::uint64_t> connection;
        // A mate's socket opens at the pace of its own process: the clock here keeps to real time meanwhile, or a
        // ping of the backend's wall clock missed closes this client's socket and the bound one is gone.
        ASSERT_TRUE(Until(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return (connection = OpenSocketOf(account.Session())).has_value();
            },
            30))
            << player << " has no open push socket";
        sockets->Bind(player, account.Session());
        if (matchmaker) {
            matchmaker->BindPlayer(player, *connection);
        }
    }
    std::size_t Count(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const BackendRequest& request : backend.Requests()) {
            count += request.Method == method && request.Path == path;
        }
        return count;
    }
    // The returning player's client on its loaded menu, the customization window opened from the hub and the
    // named card of the named grid's Info pressed: the item information window it opened.
    void OpenItemInfo(std::string_view grid, const std::string& card,
                      MainMenuClasses::Customization::Presenter::InfoWindowPresenter*& info) {
        namespace Customization = MainMenuClasses::Customization;
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        // The telemetry probes the game data's regions every few seconds; a real backend has nodes in them.
        environment->SetNodes({{"127.0.0.1", "eu-central-1"}});
        ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
        log.Clear();
        auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
        auto* window = Engine::Object::FindObjectOfType<Customization::Presenter::CustomizationWindowPresenter>(true);
        info = Engine::Object::FindObjectOfType<Customization::Presenter::InfoWindowPresenter>(true);
        ASSERT_TRUE(hub && window && info);
        hub->CustomizationButtonPress();
        GameSeconds(1);
        Customization::Presenter::SkinCardsContainerPresenter* cards = nullptr;
        for (auto* each :
             window->GetComponentsInChildren<Customization::Presenter::SkinCardsContainerPresenter>(true)) {
            cards = each->name() == grid ? each : cards;
        }
        ASSERT_NE(cards, nullptr) << grid;
        cards->SelectCard(card);
        cards->_cardButtons.Get()->_infoButton.Get()->onClick().Invoke();
        GameSeconds(1);
    }
};

TEST_F(StartupTest, AReturningPlayerWithoutARunningMatchGoesToTheMainMenu) {
    Returning();
    // The season running now, which the start-up records in the profile through the trophy road.
    const std::time_t now = std::time(nullptr);
    events->SetEvents(R"([{"id": "1", "enabled": true, "start": ")" + std::to_string(now - 86400) + R"(", "end": ")" +
                      std::to_string(now + 86400) +
                      R"(", "content": {"type": "GameEvent", "payload": {"seasonId": "02", "nextSeasonId": "02"}}}])");
    Start();
    // The demo's report, as the client's executable makes it.
    StartupReport& report = StartupReport::Create();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Stages().Stage(), ApplicationStage::MainMenu);
    ASSERT_TRUE(Until([&] { return report.Finished(); }));
    EXPECT_EQ(report.ExitCode, 0);
    EXPECT_EQ(report.Outcome(), "start-up: main menu reached");
    EXPECT_TRUE(Engine::Application::IsQuitRequested()) << "the demo ends at the main menu";
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
    EXPECT_FALSE(InitializationToReady::IsFirstTime);
    // Each start-up call once (the probes read the build list on their own as well).
    EXPECT_EQ(Count("GET", StartupRoutes::GeoPath), 1u);
    for (const char* kind : {"networking", "localization", "game"}) {
        EXPECT_EQ(Count("GET", StartupRoutes::ConfigPath(kind)), 1u) << kind;
    }
    EXPECT_EQ(Count("GET", StartupRoutes::FoundMatchPath), 1u);
    EXPECT_EQ(backend.OpenSocketCount(), 1u);
    // The main menu's loading ends by marking the application loaded.
    EXPECT_TRUE(Until([&] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    ASSERT_TRUE(Profile::Instance()->CurrentProfile());
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->UserId, PlayerId);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("profile_id"), PlayerId);
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->CurrentSeasonId, "02");
    // The start-up's first three requests leave together for three hosts (the connectivity check, the content
    // host, the backend; all on loopback here), each setting up a TLS session; every later connection resumes one.
    const TestBackend::TlsHandshakeCount tls = backend.TlsHandshakes();
    EXPECT_LE(tls.All - tls.Resumed, 3u) << tls.All << " TLS handshakes, " << tls.Resumed << " resumed";
    // The late model objects brought the developer's screen recorder and its compressor, idle, into the menu.
    ASSERT_NE(ImageSequenceRecorder::Instance(), nullptr);
    EXPECT_FALSE(ImageSequenceRecorder::Instance()->IsRecording);
    EXPECT_NE(ImageSequenceCompressor::Instance(), nullptr);
}

// The whole road's run goes on from the main menu: its start-up report ends there without quitting.
TEST_F(StartupTest, AReportThatGoesOnFromTheMainMenuEndsThereWithoutQuitting) {
    Returning();
    Start();
    StartupReport& report = StartupReport::Create(StartupReport::DefaultDeadline, false);
    ASSERT_TRUE(Until([&] { return report.Finished(); })) << "stopped in " << Step();
    EXPECT_EQ(Stages().Stage(), ApplicationStage::MainMenu);
    EXPECT_EQ(report.ExitCode, 0);
    EXPECT_EQ(report.Outcome(), "start-up: main menu reached");
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
}

// The demo's stay in the main menu: the report quits once it has been there that long, not before.
TEST_F(StartupTest, AReportWithAStayQuitsOnlyAfterItsTimeInTheMainMenu) {
    Returning();
    Start();
    StartupReport& report = StartupReport::Create();
    report.MainMenuSeconds = 60;
    ASSERT_TRUE(Until([&] { return report.Finished(); })) << "stopped in " << Step();
    EXPECT_EQ(report.ExitCode, 0);
    EXPECT_EQ(report.Outcome(), "start-up: main menu reached");
    GameSeconds(59);
    EXPECT_FALSE(Engine::Application::IsQuitRequested()) << "still staying";
    GameSeconds(1.5);
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    EXPECT_EQ(report.ExitCode, 0);
}

// The menu of a returning player, as the client's start-up builds it.
struct MenuPlacementTest : StartupTest {
    void ToTheMenu() {
        Returning();
        ToTheLoadedMenu();
    }
    template <class T> static T& Only() {
        std::vector<T*> found = Engine::Object::FindObjectsOfType<T>(true);
        EXPECT_EQ(found.size(), 1u);
        if (found.empty()) {
            throw std::runtime_error("no such component in the menu");
        }
        return *found.front();
    }
};

// The mode popup is on the presenter registry's stack while it is open, as a pop-up, and leaves it when closed.
TEST_F(MenuPlacementTest, TheModePopupOpensAndClosesOnThePresenterRegistry) {
    ToTheMenu();
    auto& registry = Only<Shell::WindowRegisterManagerPresenter>();
    auto seen = std::make_shared<std::vector<std::string>>();
    registry.OnWindowOpened() += [seen](Engine::GameObject* window, bool popup) {
        seen->push_back("opened " + window->name() + (popup ? " pop-up" : ""));
    };
    registry.OnWindowClosed() += [seen](Engine::GameObject* window, bool popup) {
        seen->push_back("closed " + window->name() + (popup ? " pop-up" : ""));
    };
    Only<MainMenu::GameModePopupPresenter>().OpenWindow();
    Frames(1);
    ASSERT_NE(registry.GetCurrentOpenedWindow(), nullptr);
    EXPECT_EQ(registry.GetCurrentOpenedWindow()->Window()->name(), "GameModePopup");
    Shell::RegisteringPanelController::Instance()->CloseAllWindows();
    ASSERT_TRUE(Until([&] { return !registry.IsHaveOpenedWindow(); }, 10));
    EXPECT_EQ(*seen, (std::vector<std::string>{"opened GameModePopup pop-up", "closed GameModePopup pop-up"}));
}

// The home screen loops the menu's ambience while it is there: the loop is on its loop sounds and plays, and it
// leaves them and ends with the home screen's ambience.
TEST_F(MenuPlacementTest, TheHomeScreenLoopsTheMenusAmbienceWhileItIsThere) {
    constexpr std::string_view ambience = "event:/SOUND/base/ui_menu_ambience_loop";
    ToTheMenu();
    auto& sounds = Only<Shell::HomeScreenSoundView>();
    EXPECT_EQ(sounds._loopSounds, std::vector<std::string>{"ui_menu_ambience_loop"});
    EXPECT_TRUE(Engine::AudioSystem::IsPlaying(ambience));
    Only<Shell::HomeScreenSoundSwitch>().gameObject().SetActive(false);
    EXPECT_TRUE(sounds._loopSounds.empty());
    GameSeconds(1);
    EXPECT_FALSE(Engine::AudioSystem::IsPlaying(ambience));
}

// A screen the client starts on, and how the menu meets it.
struct ScreenCase {
    int Width, Height;
    Engine::Vector2 Reference;
    float Match;
    bool Wide;
};

struct ScreenRatioTest : MenuPlacementTest, ::testing::WithParamInterface<ScreenCase> {
    ~ScreenRatioTest() override { Engine::Screen::SetResolution(1920, 1080); }
};

// The menu's canvas scales by width only on screens narrower than its 1920 x 1080 design by more than 0.01, its
// backdrop follows the screen's ratio, and the backdrop's frame takes the wide variant only on screens wider than
// the design by more than 0.03.
TEST_P(ScreenRatioTest, TheMenuFollowsTheScreensRatio) {
    const ScreenCase& screen = GetParam();
    Engine::Screen::SetResolution(screen.Width, screen.Height);
    ToTheMenu();
    // The menu canvas and the dialog layer's canvas scale alike.
    const std::vector<SetCanvasScalerSettings*> settings =
        Engine::Object::FindObjectsOfType<SetCanvasScalerSettings>(true);
    ASSERT_EQ(settings.size(), 2u);
    for (SetCanvasScalerSettings* each : settings) {
        SCOPED_TRACE(each->gameObject().name());
        auto* scaler = each->GetComponent<Engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->uiScaleMode(), Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(scaler->referenceResolution().x, screen.Reference.x);
        EXPECT_EQ(scaler->referenceResolution().y, screen.Reference.y);
        EXPECT_EQ(scaler->matchWidthOrHeight(), screen.Match);
    }
    EXPECT_NEAR(Only<Engine::AspectRatioFitter>().aspectRatio(),
                static_cast<float>(screen.Width) / static_cast<float>(screen.Height), 1e-4F);
    Engine::Transform& backdrop = Only<ScreenRatioChecker>().transform();
    ASSERT_NE(backdrop.Find("WideFrame"), nullptr);
    EXPECT_EQ(backdrop.Find("WideFrame")->gameObject().activeSelf(), screen.Wide);
    EXPECT_EQ(backdrop.Find("NarrowFrame")->gameObject().activeSelf(), !screen.Wide);
    // On a wide screen the home screen's content stands 60 clear of the left edge and 90 of the right.
    Engine::Transform* home = Only<Shell::HomeScreenAnimationView>().transform().Find("Content");
    ASSERT_NE(home, nullptr);
    const auto& area = static_cast<const Engine::RectTransform&>(*home);
    EXPECT_EQ(area.offsetMin(), (Engine::Vector2{screen.Wide ? 60.0F : 0.0F, 0.0F}));
    EXPECT_EQ(area.offsetMax(), (Engine::Vector2{screen.Wide ? -90.0F : 0.0F, 0.0F}));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenRatioTest,
                         ::testing::Values(ScreenCase{2048, 1536, {1920.0F, 1440.0F}, 0.0F, false},
                                           ScreenCase{1900, 1075, {1920.0F, 1086.0F}, 0.0F, false},
                                           ScreenCase{1910, 1080, {1920.0F, 1080.0F}, 1.0F, false},
                                           ScreenCase{1920, 1080, {1920.0F, 1080.0F}, 1.0F, false},
                                           ScreenCase{1950, 1080, {1920.0F, 1080.0F}, 1.0F, false},
                                           ScreenCase{1955, 1080, {1920.0F, 1080.0F}, 1.0F, true},
                                           ScreenCase{2340, 1080, {1920.0F, 1080.0F}, 1.0F, true}));

// Storage the client cannot reach holds the start-up before its first step; the demo's report names that check.
// The loading screen carries the battle loading view's instance, the one the duel lobby waits on: its first child
// is active while the screen is up and no longer once the menu has loaded.
TEST_F(StartupTest, TheLoadingScreenCarriesTheBattleLoadingViewWhoseFirstChildShowsWhileTheScreenIsUp) {
    Returning();
    Start();
    const auto content = []() -> const Engine::GameObject* {
        for (const BattleLoadingView* view : Engine::Object::FindObjectsOfType<BattleLoadingView>(true)) {
            if (view->gameObject().name() == "BattleLoadingView(Clone)" && view->transform().childCount() > 0) {
                return &view->transform().GetChild(0)->gameObject();
            }
        }
        return nullptr;
    };
    bool shown = false;
    ASSERT_TRUE(Until([&] {
        const Engine::GameObject* child = content();
        shown = shown ||
                (child && child->activeInHierarchy() &&
                 Engine::GameObject::Find("BattleLoadingView(Clone)") == &child->transform().parent()->gameObject());
        return Application::Instance() && Application::Instance()->IsLoaded();
    })) << "stopped in "
        << Step();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(Until([&] { return content() && !content()->activeInHierarchy(); }));
}

// The build line under `parent` (the loading screen's or the menu canvas's).
static Engine::Text* BuildInfoUnder(std::string_view parent) {
    for (BuildInfoView* view : Engine::Object::FindObjectsOfType<BuildInfoView>(true)) {
        Engine::Transform* above = view->transform().parent();
        if (above && above->gameObject().name() == parent) {
            return view->BuildInfoText.Get();
        }
    }
    return nullptr;
}

TEST_F(StartupTest, TheLoadingScreensSweepTheShineShowTheLastTipAndTheBuildLineOnEachScreen) {
    Returning();
    resources.Write(std::string(TipsDataPath) + ".json",
                    R"({"$type": "VT.DataContainers.TipsData, VT.DataContainer", "PriorityTips": [], )"
                    R"("StandartTips": [{"Condition": 0, "GameMode": 0, "Level": 0, "Text": "LDSCR_TXT_TIP_07"}]})");
    Engine::PlayerPrefs::SetString(std::string(TipsView::LastSeenTipKey), "LDSCR_TXT_TIP_03");
    Start();
    const auto expectedLine = [] {
        const RequestManager* requests = ServiceManager::GetRequestManager();
        return (requests ? requests->Settings().ApplicationVersion : std::string()) + " player-1";
    };
    std::set<float> shineLefts;
    std::string loadingLine;
    std::string tipShown;
    std::string buildNumber;
    std::optional<Engine::RenderMode> shownMode;
    ASSERT_TRUE(Until([&] {
        if (auto* screen = Engine::Object::FindObjectOfType<SetRenderModeToOverlayAfterPPTOS>()) {
            shownMode = screen->gameObject().GetComponent<Engine::Canvas>()->renderMode();
        }
        if (auto* number = Engine::Object::FindObjectOfType<BuildVersion>(); number && buildNumber.empty()) {
            buildNumber = number->VersionLabel->text();
        }
        if (auto* shine = Engine::Object::FindObjectOfType<LoadingShineController>();
            shine && shine->isActiveAndEnabled()) {
            shineLefts.insert(shine->LoadingShiningImage->anchorMin().x);
        }
        if (Engine::Text* line = BuildInfoUnder("Screen"); line && !line->text().empty()) {
            loadingLine = line->text();
        }
        if (auto* tips = Engine::Object::FindObjectOfType<TipsView>(true); tips && tipShown.empty()) {
            tipShown = tips->TipsText->text();
        }
        return Application::Instance() && Application::Instance()->IsLoaded();
    })) << "stopped in "
        << Step();
    EXPECT_GE(shineLefts.size(), 3U) << "the shine sweeps while the screen is up";
    for (float left : shineLefts) {
        EXPECT_GE(left, -1.0F);
        EXPECT_LE(left, 1.0F);
    }
    EXPECT_EQ(tipShown, "LDSCR_TXT_TIP: LDSCR_TXT_TIP_03") << "the last tip seen, at once";
    EXPECT_EQ(loadingLine, expectedLine());
    EXPECT_EQ(buildNumber, "2676");
    EXPECT_EQ(shownMode, Engine::RenderMode::ScreenSpaceOverlay) << "over everything once a consent is stored";

    // A drawn tip comes from the built-in tips and is remembered for the next start.
    auto* tips = Engine::Object::FindObjectOfType<TipsView>(true);
    ASSERT_NE(tips, nullptr);
    tips->SetTip(static_cast<std::int32_t>(GameModeType::Deathmatch));
    EXPECT_EQ(tips->TipsText->text(), "LDSCR_TXT_TIP: LDSCR_TXT_TIP_07");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(std::string(TipsView::LastSeenTipKey)), "LDSCR_TXT_TIP_07");

    Engine::Text* menuLine = BuildInfoUnder("MainMenuCanvas");
    ASSERT_NE(menuLine, nullptr);
    GameSeconds(1);
    EXPECT_EQ(menuLine->text(), expectedLine());
    EXPECT_FLOAT_EQ(menuLine->color().a, 1.0F) << "faded in";
}

// The logo's lettering is drawn once per language: only the selected language's shows, after every change.
TEST_F(StartupTest, TheLoadingScreensLogoShowsOnlyTheSelectedLanguagesLettering) {
    Returning();
    resources.Write("Localization/Russian.json", "{\"Culture\": \"ru-RU\"}");
    resources.Write("Localization/Thai.json", "{\"Culture\": \"th-TH\"}");
    // The languages on offer are read again from the files just written, before anything listens to a change.
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<Localization>());
    Start();
    ASSERT_TRUE(Until([] { return Application::Instance() && Application::Instance()->IsLoaded(); })) << Step();
    Engine::GameObject* screens = Engine::GameObject::Find(InitialLoadingViewName);
    ASSERT_NE(screens, nullptr);
    Engine::Transform* logo = screens->transform().Find(std::string("Screen/") + GameLogoName);
    ASSERT_NE(logo, nullptr);
    auto shown = [logo] {
        std::vector<std::string> names;
        for (const char* language : {"English", "Russian", "Thai"}) {
            if (logo->Find(language)->gameObject().activeSelf()) {
                names.emplace_back(language);
            }
        }
        return names;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"English"}) << "as the screen first showed";
    for (const char* language : {"Thai", "Russian", "English"}) {
        Localization::SetLanguage(language);
        EXPECT_EQ(shown(), std::vector<std::string>{language});
    }
}

TEST_F(StartupTest, TheFirstSceneRecordsThePhysicsStepTheMatchScalesItsImpulsesBy) {
    Returning();
    Start();
    Frames(2);
    EXPECT_GT(FrameRateController::DefaultFixedDeltaTime(), 0.0F);
    EXPECT_FLOAT_EQ(FrameRateController::DefaultFixedDeltaTime(), Engine::Time::fixedDeltaTime());
}

TEST_F(StartupTest, TheReportNamesTheStorageCheckThatHoldsTheStartUpBeforeItsFirstStep) {
    Returning();
    // The audio mixing group the storage check reaches first is gone.
    Engine::AudioSystem::Reset();
    Start();
    StartupReport& report = StartupReport::Create(10);
    ASSERT_TRUE(Until([&] { return report.Finished(); }));
    EXPECT_EQ(report.ExitCode, 1);
    EXPECT_EQ(report.Outcome(), "start-up: stopped before its first step, in the storage access check (audio "
                                "group, preferences and built-in resources) (still there after 10 s)");
    EXPECT_TRUE(trace.empty()) << "no step started";
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    auto* battleScreen = Engine::Object::FindObjectOfType<Model::WaitAndInstantiateTemplateIntoSelf>(true);
    ASSERT_NE(battleScreen, nullptr);
    EXPECT_FALSE(battleScreen->enabled()) << "the loading screen's template waits for the storage check";
}

// The registry's trophy road listens for pushed rescale messages once the profile is there, and the
// profile upgrade removes quests through the daily quests' own operation.
TEST_F(StartupTest, TheTrophyRoadIsStartedAndTheUpgradeRemovesQuestsThroughTheDailyQuests) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    ServiceRef<Services::TrophyRoadService> road = ServiceManager::GetService<Services::TrophyRoadService>();
    ASSERT_TRUE(road);
    GameSeconds(0.1);
    std::vector<std::string> ended;
    road->SeasonEnded += [&](const Services::RescaleMessageModel& message) { ended.push_back(message.EventId); };
    Services::RescaleMessageModel message;
    message.EventId = "4";
    Services::TrophyRoadSeams::Inbox().OnDynamicRescaleMessageReceived().Invoke(message);
    EXPECT_EQ(ended, (std::vector<std::string>{"4"}));

    auto removal =
        std::dynamic_pointer_cast<Requests::DailyQuestRemoveRequest>(Requests::ProfileUpgradeSteps::RemoveQuest("q1"));
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->QuestGUID, "q1");
}

TEST_F(StartupTest, ANewPlayerRegistersAndTakesTheLocalBattleRoute) {
    InitializationToReady::IsFirstTime = false;
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::LocalBattle);
    EXPECT_EQ(accounts->Registrations().size(), 1u);
    EXPECT_EQ(Count("GET", StartupRoutes::FoundMatchPath), 0u) << "big state 0 never asks for a match";
    // A later run of the process's start-up does not stretch its first step.
    const std::vector<double> first = StartTimes("InitializeAudioOrWait");
    const std::vector<double> second = StartTimes("LoadObjectsBeforeAll");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_LT(second[0] - first[0], 0.1);
}

TEST_F(StartupTest, TheFirstRunLastsASecondAndAStoredRouteIsWarmedUpByFourStatusRequests) {
    Returning();
    // The stored route names the backend by another name, so its requests stand apart from the probes'.
    Engine::PlayerPrefs::SetString(InitializationToReady::PREVIOUS_WORKING_ROUTE,
                                   "localhost:" + std::to_string(backend.Port()));
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    const std::vector<double> first = StartTimes("InitializeAudioOrWait");
    const std::vector<double> second = StartTimes("LoadObjectsBeforeAll");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_GE(second[0] - first[0], InitializationToReady::FirstRunSeconds - 0.03);
    ASSERT_TRUE(Until(
        [&] {
            std::size_t warmed = 0;
            for (const BackendRequest& request : backend.Requests()) {
                warmed += request.Path == "/status" && request.ServerName == "localhost";
            }
            return warmed >= 4;
        },
        20));
    std::size_t warmed = 0;
    for (const BackendRequest& request : backend.Requests()) {
        warmed += request.Path == "/status" && request.ServerName == "localhost";
    }
    EXPECT_EQ(warmed, 4u);
}

TEST_F(StartupTest, AnAnalyticsListenerThatThrowsFailsTheAnalyticsStepWhichRaisesBothServicesAgain) {
    Returning();
    Start();
    std::vector<std::string> raised;
    Transition().OnAnalyticsInitialization += [&](const std::string& service, bool) {
        raised.push_back(service);
        if (raised.size() == 1) {
            throw std::runtime_error("the analytics component is not ready");
        }
    };
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("InitializeAnalytics"));
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "kstats"), 2);
    EXPECT_GE(std::count(raised.begin(), raised.end(), "adjust"), 1);
}

TEST_F(StartupTest, AfterLoginTheProfileTakesTheCountryRecordsTheFirstOpeningAndAsksForNotifications) {
    Returning(3, R"(, "FirstAppOpen": true, "Notification_Requested": true)");
    Sdk::PushMessaging::Reset();
    startup->SetCountry("PT");
    Start();
    int firstOpens = 0;
    Transition().OnFirstAppOpen += [&] { ++firstOpens; };
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("", 1));
    EXPECT_EQ(firstOpens, 1);
    ASSERT_TRUE(PushNotificationRequest::Instance());
    EXPECT_TRUE(Sdk::PushMessaging::AutoInitEnabled()) << "push registration switched on";
    const std::shared_ptr<ProfileModel>& profile = Profile::Instance()->CurrentProfile();
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->FirstAppOpen);
    EXPECT_EQ(profile->Analytics().Country, "PT");
    EXPECT_EQ(ModelCollection::Instance().GeoLocation.Country, "PT");
}

TEST_F(StartupTest, AFoundMatchIsKeptForReconnectAndLeadsToTheRemoteBattle) {
    Returning();
    startup->SetFoundMatch(R"({"MatchId": "m-7", "IpAddress": "127.0.0.1", "Port": 7777})");
    Start();
    // The start-up is over once Ready is reached; the reconnection it requested then runs on its own.
    ASSERT_TRUE(Until([&] {
        return Transition().RequestedRoute().has_value() && Stages().Stage() != ApplicationStage::Initialization;
    })) << "stopped in "
        << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::RemoteBattle);
    ASSERT_TRUE(Application::Instance());
    ASSERT_TRUE(Application::Instance()->MatchForReconnect);
    EXPECT_EQ(Application::Instance()->MatchForReconnect->MatchId, "m-7");
}

TEST_F(StartupTest, WithoutConsentItHoldsAtTheConsentStepUntilConsentIsStored) {
    Returning();
    Start(false);
    ASSERT_TRUE(Until([&] { return Step() == "HandlePptosAcceptance"; }));
    GameSeconds(5);
    EXPECT_EQ(Step(), "HandlePptosAcceptance");
    EXPECT_EQ(Count("GET", StartupRoutes::GeoPath), 0u);
    Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 2);
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
}

TEST_F(StartupTest, AManifestAnswering404FailsThePreLoginChecksAfterTenSecondsAndTheRetrySendsBothAgain) {
    Returning();
    Start(false);
    // The probes read the build list on their own: let them find the environment before the fault.
    ASSERT_TRUE(Until([&] {
        ServiceRef<TelemetryService> telemetry = ServiceManager::GetService<TelemetryService>();
        return Step() == "HandlePptosAcceptance" && telemetry && telemetry->HasEnvironment();
    }));
    const std::string builds = EnvironmentRoutes::BuildsPath(backend.Host());
    const std::size_t buildsBefore = Count("GET", builds);
    backend.InjectFault("GET", builds, BackendFault{0, 404, {}, false, 0});
    Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
    // Only the first attempt's manifest is refused: the fault goes as soon as it was, since a kept connection may
    // answer the retry's request before this thread looks again.
    ASSERT_TRUE(Until([&] { return Count("GET", builds) > buildsBefore; })) << Step();
    backend.ClearFaults();
    ASSERT_TRUE(Until([&] { return StartTimes("ProcessRequestsBeforeLogin").size() == 2; })) << Step();
    const std::vector<double> attempts = StartTimes("ProcessRequestsBeforeLogin");
    EXPECT_GE(attempts[1] - attempts[0], InitializationToReady::PreLoginTimeout - 0.05);
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("ProcessRequestsBeforeLogin"));
    EXPECT_EQ(Count("GET", StartupRoutes::GeoPath), 2u) << "the retry asks the geo-location again";
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
}

TEST_F(StartupTest, ServicesInMaintenanceHoldTheStartUpAtThePreLoginChecks) {
    Returning();
    environment->SetServicesStatus(R"({"Status":"maintenance","Reason":"upgrade","StartTime":0,"Duration":600})");
    Start(false);
    ASSERT_TRUE(Until([&] {
        EnvironmentSingleton* holder = EnvironmentSingleton::Instance();
        return holder && holder->Telemetry() &&
               holder->Telemetry()->ServicesStatus().Value() == ServicesStatus::Maintenance;
    }));
    Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
    ASSERT_TRUE(Until([&] { return Step() == "ProcessRequestsBeforeLogin"; }));
    GameSeconds(30);
    EXPECT_EQ(Step(), "ProcessRequestsBeforeLogin");
    EXPECT_EQ(StartTimes("ProcessRequestsBeforeLogin").size(), 1u) << "a hold, not a failure";
    environment->SetServicesStatus(R"({"Status":"online","Reason":"","StartTime":0,"Duration":0})");
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("", 1));
}

TEST_F(StartupTest, AFailedDocumentFailsTheFetchOnceAllThreeReportedAndTheRetryFetchesAllThree) {
    Returning();
    backend.InjectFault("GET", StartupRoutes::ConfigPath("networking"), BackendFault{0, 500, {}, false, 1});
    // A game document whose body cannot be read still counts as fetched.
    backend.InjectFault("GET", StartupRoutes::ConfigPath("game"),
                        BackendFault{0, 200, std::string("<html>"), false, 0});
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("FetchDynamics"));
    for (const char* kind : {"networking", "localization", "game"}) {
        EXPECT_EQ(Count("GET", StartupRoutes::ConfigPath(kind)), 2u) << kind;
    }
}

// A step whose backend keeps failing at once retries after the growing pause (0.5 s doubling to 30 s): a
// minute of failures is seven attempts, not a request storm, and the start-up goes on once the backend
// answers again.
TEST_F(StartupTest, AConfigurationFetchThatKeepsFailingRetriesAfterAGrowingPause) {
    Returning();
    for (const char* kind : {"networking", "localization", "game"}) {
        backend.InjectFault("GET", StartupRoutes::ConfigPath(kind), BackendFault{0, 500, {}, false, 0});
    }
    Start();
    ASSERT_TRUE(Until([&] { return Step() == "FetchDynamics"; })) << Step();
    GameSeconds(60);
    for (const char* kind : {"networking", "localization", "game"}) {
        EXPECT_EQ(Count("GET", StartupRoutes::ConfigPath(kind)), 7u) << kind;
    }
    backend.ClearFaults();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RetryDelay(), InitializationToReady::FirstRetryDelay);
}

TEST_F(StartupTest, ALoginThatKeepsFailingRetriesAfterAGrowingPauseEachTimeRestartIsPressed) {
    Returning();
    backend.InjectFault("POST", "/profile/v3/tokens", BackendFault{0, 500, {}, false, 0});
    Start();
    ASSERT_TRUE(Until([&] { return Step() == "Login"; })) << Step();
    // The player presses restart as soon as each login-failed window opens.
    int windows = 0;
    const double end = Engine::Time::timeAsDouble() + 60;
    ASSERT_TRUE(Until([&] {
        if (DialogWindow* window = LoginFailedWindow()) {
            ++windows;
            window->Press(0);
        }
        return Engine::Time::timeAsDouble() >= end;
    }));
    // The first sign-in is the one started before the documents, then one for each attempt of the step.
    EXPECT_LE(Count("POST", "/profile/v3/tokens"), 9u);
    EXPECT_GE(Count("POST", "/profile/v3/tokens"), 6u);
    // One window for each failed attempt; the last attempt may still be under way.
    const std::size_t attempts = StartTimes("Login").size();
    EXPECT_GE(static_cast<std::size_t>(windows) + 1, attempts);
    EXPECT_LE(static_cast<std::size_t>(windows), attempts);
    backend.ClearFaults();
    ASSERT_TRUE(Until([&] {
        if (DialogWindow* window = LoginFailedWindow()) {
            window->Press(0);
        }
        return RouteChosen();
    })) << "stopped in "
        << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
}

TEST_F(StartupTest, ALoginThatAnswersTooLateFailsAndTheRetryStartsAFreshLogin) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return Step() == "ProcessSocialBeforeLogin"; }));
    // The backend's sign-in answers late in real time while the game's clock runs on.
    backend.InjectFault("POST", "/profile/v3/tokens", BackendFault{4, {}, {}, false, 1});
    ASSERT_TRUE(Until([&] { return StartTimes("Login").size() == 2; }, 60, 1)) << Step();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("Login"));
    EXPECT_EQ(Count("POST", "/profile/v3/tokens"), 2u);
}

TEST_F(StartupTest, AFailedLoginOpensTheLoginFailedWindowWhichHoldsTheStartUpUntilRestart) {
    Returning();
    backend.InjectFault("POST", "/profile/v3/tokens", BackendFault{0, 500, {}, false, 1});
    Start();
    ASSERT_TRUE(Until([&] { return LoginFailedWindow() != nullptr; })) << "stopped in " << Step();
    EXPECT_TRUE(Stages().ForceWait);
    GameSeconds(30);
    EXPECT_EQ(StartTimes("Login").size(), 1U) << "no retry while the window is open";
    EXPECT_EQ(Count("POST", "/profile/v3/tokens"), 1u);
    LoginFailedWindow()->Press(0);
    EXPECT_FALSE(Stages().ForceWait);
    EXPECT_EQ(LoginFailedWindow(), nullptr) << "restart closes the window";
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("Login"));
    EXPECT_EQ(Count("POST", "/profile/v3/tokens"), 2u);
}

TEST_F(StartupTest, ASocketThatDoesNotOpenIsClosedAndOpenedAgainAtTheRetry) {
    Returning();
    backend.InjectFault("GET", std::string(TestBackend::SocketPath), BackendFault{0, 503, {}, false, 0});
    Start();
    ASSERT_TRUE(Until([&] { return StartTimes("OpenWebsocket").size() == 2; })) << Step();
    const std::vector<double> attempts = StartTimes("OpenWebsocket");
    EXPECT_GE(attempts[1] - attempts[0], InitializationToReady::SocketOpenTimeout - 0.05);
    backend.ClearFaults();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("OpenWebsocket"));
    EXPECT_EQ(backend.OpenSocketCount(), 1u);
}

TEST_F(StartupTest, AFailedFoundMatchQueryRepeatsOnlyTheRouteChoiceAfterAGrowingPause) {
    Returning();
    backend.InjectFault("GET", StartupRoutes::FoundMatchPath, BackendFault{0, 500, {}, false, 3});
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("ChooseNextRouteAfterReady", 4));
    EXPECT_EQ(Count("GET", StartupRoutes::FoundMatchPath), 4u);
    // Waits of 0.5, 1 and 2 s before each failure reports; the success starts the pause over.
    const std::vector<double> attempts = StartTimes("ChooseNextRouteAfterReady");
    ASSERT_EQ(attempts.size(), 4u);
    const double pauses[] = {0.5, 1, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(attempts[i + 1] - attempts[i], pauses[i] - 0.01) << i;
        EXPECT_LT(attempts[i + 1] - attempts[i], pauses[i] + 0.2) << i;
    }
    EXPECT_EQ(Transition().RetryDelay(), InitializationToReady::FirstRetryDelay);
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
}

TEST_F(StartupTest, OnAFirstRunTheConsentScreenOpensAndPlayingOnStoresTheBackendsVersion) {
    Start(false);
    ASSERT_TRUE(Until([&] { return UniversalPPToS::Instance() && UniversalPPToS::Instance()->IsOpen(); }))
        << "stopped in " << Step();
    EXPECT_EQ(Step(), "HandlePptosAcceptance");
    UniversalPPToS::Instance()->PlayPressed();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::LocalBattle);
    ASSERT_TRUE(Until([&] { return Engine::PlayerPrefs::GetInt("PPToSAcceptedJustNow", 1) == 0; }));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PPToSAccepted", 0), 1) << "the build list's consent version";
}

TEST_F(StartupTest, AProfileWithoutAServerTimeOffsetSynchronisesTimeAndAFailedSyncRepeatsOnlyThatStep) {
    Returning(3, R"(, "DeltaLocalTime": -1)");
    Start();
    // The running server time asks the same route once the player is signed in; the fault is for the step.
    ASSERT_TRUE(Until([&] {
        return ServerTimeInformer::Instance() && ServerTimeInformer::Instance()->IsInitialized();
    })) << "stopped in "
        << Step();
    ASSERT_EQ(StartTimes("SyncTime").size(), 0u);
    const std::size_t before = Count("GET", StartupRoutes::TimePath);
    backend.InjectFault("GET", StartupRoutes::TimePath, BackendFault{0, 500, {}, false, 1});
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("SyncTime"));
    EXPECT_GE(Count("GET", StartupRoutes::TimePath) - before, 2u);
    EXPECT_GE(Profile::Instance()->CurrentProfile()->DeltaLocalTime, 0) << "the sync stored an offset";
    const std::vector<double> attempts = StartTimes("SyncTime");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_GE(attempts[1] - attempts[0], InitializationToReady::FirstRetryDelay - 0.01);
}

TEST_F(StartupTest, AFailedCommandTakeOverRepeatsThePostLoginActionsAfterAPause) {
    Returning();
    backend.InjectFault("GET", "/profile/v1/command", BackendFault{0, 500, {}, false, 1});
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("PerformPostLoginActions"));
    EXPECT_LT(StartTimes("ResetFirstTimeFlag")[0] - StartTimes("SyncTime")[0], 0.05) << "an offset of 0 needs no sync";
    const std::vector<double> attempts = StartTimes("PerformPostLoginActions");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_GE(attempts[1] - attempts[0], InitializationToReady::FirstRetryDelay - 0.01);
}

TEST_F(StartupTest, WithReconnectsSwitchedOffTheFoundMatchIsNeverAsked) {
    Returning();
    Engine::PlayerPrefs::SetInt(InitializationToReady::MATCHMAKING_RECONNECT_KEY, 0);
    startup->SetFoundMatch(R"({"MatchId": "m-7", "IpAddress": "127.0.0.1", "Port": 7777})");
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Transition().RequestedRoute(), ApplicationStage::MainMenu);
    EXPECT_EQ(Count("GET", StartupRoutes::FoundMatchPath), 0u);
}

TEST_F(StartupTest, ThePushSocketsStatusReachesTelemetryAndADroppedSocketReopensUntilAuthorityIsLost) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    ClientsSingleton* clients = ClientsSingleton::Instance();
    ASSERT_NE(clients, nullptr);
    ASSERT_NE(clients->WebSocketReconnect(), nullptr);
    ASSERT_NE(clients->WebSocketClient(), nullptr);
    ASSERT_NE(BeaconSocketProcessor::Instance(), nullptr);
    EXPECT_EQ(BeaconSocketProcessor::Instance()->Client(), clients->WebSocketClient()) << "the holder's push client";
    ASSERT_TRUE(EnvironmentSingleton::Instance() && EnvironmentSingleton::Instance()->Telemetry());
    Telemetry& telemetry = *EnvironmentSingleton::Instance()->Telemetry();
    WebSocketClient& client = *clients->WebSocketClient();
    EXPECT_EQ(telemetry.ServicesConnectionStatus().Value(), ConnectionStatus::Yes);

    ASSERT_TRUE(backend.DropSocket());
    ASSERT_TRUE(Until([&] {
        return backend.SocketConnections().size() == 2 && client.State().Value() == WebSocketClientState::Open;
    })) << "the dropped socket is reopened";
    EXPECT_EQ(telemetry.ServicesConnectionStatus().Value(), ConnectionStatus::Yes);

    // Hold the socket closed, then hand the handler the takeover frame as a closed socket delivers it.
    backend.InjectFault("GET", std::string(TestBackend::SocketPath), BackendFault{0, 503, {}, false, 0});
    ASSERT_TRUE(backend.DropSocket());
    const std::string socket(TestBackend::SocketPath);
    ASSERT_TRUE(Until([&] {
        return Count("GET", socket) >= 3 && client.State().Value() == WebSocketClientState::Closed;
    })) << "a refused reopening, then the pause before the next";
    EXPECT_NE(telemetry.ServicesConnectionStatus().Value(), ConnectionStatus::Yes);
    clients->WebSocketHandler()->OnMessageReceived("", R"({"reason": "duplicate login"})");
    ASSERT_TRUE(clients->WebSocketHandler()->IsAuthorityLost().Value());
    EXPECT_FALSE(clients->WebSocketReconnect()->enabled());
    backend.ClearFaults();
    const std::size_t attempts = Count("GET", socket);
    GameSeconds(2 * WebSocketReconnect::MaxBackoffSeconds);
    EXPECT_EQ(Count("GET", socket), attempts) << "no reopening once authority is lost";
    EXPECT_EQ(backend.OpenSocketCount(), 0u);
    EXPECT_EQ(client.State().Value(), WebSocketClientState::Closed);
}

// The friend unit's window and access replace the shell's stand-ins for every unit of the running menu.
TEST_F(StartupTest, TheMenusContainerGivesTheFriendUnitsWindowAndAccessNotTheStandIns) {
    Returning();
    ToTheLoadedMenu();
    auto* menu = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(menu, nullptr);
    Engine::DiContainer* container = menu->GetComponent<Engine::SceneContext>()->Container();
    auto* window = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsWindowPresenter>(true);
    auto* access = Engine::Object::FindObjectOfType<MainMenu::Friend::FriendsAccess>(true);
    ASSERT_TRUE(window && access);
    EXPECT_EQ(container->Resolve<Shell::IFriendsWindowPresenter>(),
              static_cast<Shell::IFriendsWindowPresenter*>(window));
    EXPECT_EQ(container->Resolve<Shell::IFriendsAccess>(), static_cast<Shell::IFriendsAccess*>(access));
}

TEST_F(StartupTest, TheMenusSocialButtonsAreShutWhileThePushSocketIsDownAndOpenAgainWhenItReopens) {
    Returning();
    ToTheLoadedMenu();
    std::vector<Engine::Button*> gated;
    for (const char* name : {"GuildsButton", "SquadButton", "FriendsButton"}) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        gated.push_back(object->GetComponent<Engine::Button>());
    }
    Engine::Button* store = Engine::GameObject::Find("StoreButton")->GetComponent<Engine::Button>();
    const auto interactable = [&] {
        std::vector<bool> states;
        for (Engine::Button* button : gated) {
            states.push_back(button->interactable());
        }
        return states;
    };
    ASSERT_TRUE(Until([&] { return OpenSocketOf(accounts->Session()).has_value(); }));
    EXPECT_EQ(interactable(), std::vector<bool>(3, true));

    backend.InjectFault("GET", std::string(TestBackend::SocketPath), BackendFault{0, 503, {}, false, 0});
    ASSERT_TRUE(backend.DropSocket());
    ASSERT_TRUE(Until([&] { return interactable() == std::vector<bool>(3, false); })) << "shut while it is down";
    EXPECT_TRUE(store->interactable()) << "a button that is not gated";

    backend.ClearFaults();
    ASSERT_TRUE(Until([&] { return interactable() == std::vector<bool>(3, true); })) << "open again once it reopens";
}

TEST_F(StartupTest, TheTechnicalWindowsShowTheReconnectionSpinnerWhileTheInternetIsDown) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    Aviarist* technical = Engine::Object::FindObjectOfType<Aviarist>();
    ASSERT_NE(technical, nullptr);
    EXPECT_NE(Engine::Object::FindObjectOfType<EventSystemResetter>(), nullptr) << "beside it on the dialog layer";
    ReconnectionCircleView* spinner = technical->ReconnectView.Get();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->Showed()) << "the internet is up";
    technical->ProcessAll(ConnectionStatus::No);
    EXPECT_TRUE(spinner->Showed());
    EXPECT_NE(spinner->CurrentCircle(), nullptr);
    technical->ProcessAll(ConnectionStatus::Yes);
    EXPECT_FALSE(spinner->Showed());
    EXPECT_EQ(spinner->CurrentCircle(), nullptr);
}

TEST_F(StartupTest, TheDialogLayerKeepsTheLoadedScenesAndTheRestoreFlagThroughTheWholeStartUp) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    ASSERT_TRUE(Until([&] { return Application::Instance() && Application::Instance()->IsLoaded(); }));
    auto* scenes = Engine::Object::FindObjectOfType<LoadingObserverDebug>();
    ASSERT_NE(scenes, nullptr);
    const std::string menu(ApplicationStageTransitionBase::MainMenuScene);
    EXPECT_TRUE(LoadingObserver::IsLoaded(menu));
    // The last change, then every scene loaded after it, one a line.
    std::string listed = "\nActive Scenes:\n";
    for (const std::string& name : LoadingObserver::ActiveScenes()) {
        listed += name + "\n";
    }
    const std::string& text = scenes->Text();
    EXPECT_EQ(text.rfind("GAME_LOG: Scene ", 0), 0u) << text;
    ASSERT_GE(text.size(), listed.size()) << text;
    EXPECT_EQ(text.substr(text.size() - listed.size()), listed) << text;
    EXPECT_NE(listed.find("\n" + menu + "\n"), std::string::npos) << listed;

    auto* reconnect = Engine::Object::FindObjectOfType<ReconnectController>();
    ASSERT_NE(reconnect, nullptr);
    EXPECT_EQ(reconnect->gameObject().GetComponent<Aviarist>(), Engine::Object::FindObjectOfType<Aviarist>())
        << "beside the technical windows";
    EXPECT_FALSE(reconnect->RestoreInProgress());
    auto seen = std::make_shared<std::vector<bool>>();
    reconnect->RestoreInProgressObservation().Subscribe(
        {[seen](ReconnectController*, bool, bool value) { seen->push_back(value); }});
    const struct {
        bool write;
        std::vector<bool> heard;
    } cases[] = {{false, {}}, {true, {true}}, {true, {true}}, {false, {true, false}}};
    for (const auto& step : cases) {
        reconnect->RestoreInProgress(step.write);
        EXPECT_EQ(*seen, step.heard) << step.write;
    }
    reconnect->OnValidate();
    EXPECT_EQ(*seen, (std::vector<bool>{true, false, false})) << "the hook re-announces the flag";
}

TEST_F(StartupTest, TheRunningClientsBundleLoaderTakesTheContentHostAndTheFetchedVersionList) {
    Returning();
    backend.Route("GET", "/config/v1/2676_android_bundles_partial", [](const BackendRequest&) {
        return BackendResponse{
            200,
            {},
            R"({"key":"k","version":4,"value":{"BundlesVersions":[{"BundleId":"maps","CRC":"","Version":2}]}})"};
    });
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    BundleLoader* loader = BundleLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->AssetBundleURL(), "https://" + backend.Host() + "/" + backend.Host() + "/Bundles/Android");
    DynamicUpdateController* updates = DynamicUpdateController::Instance();
    ASSERT_NE(updates, nullptr);
    std::optional<bool> fetched;
    updates->StartCoroutine(updates->GetBundleDynamicTask(std::nullopt, [&](bool success) { fetched = success; }));
    ASSERT_TRUE(Until([&] { return fetched.has_value(); }));
    EXPECT_TRUE(*fetched);
    ASSERT_TRUE(loader->BundleVersions().has_value());
    ASSERT_EQ(loader->BundleVersions()->size(), 1U);
    EXPECT_EQ((*loader->BundleVersions())[0].BundleId, "maps");
}

TEST_F(StartupTest, InTheMenuARaisedConsentVersionOpensTheUpdateDialog) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen() && Stages().Stage() == ApplicationStage::MainMenu; }))
        << "stopped in " << Step();
    ASSERT_NE(Engine::Object::FindObjectOfType<PptosVersionObserver>(), nullptr);
    GameSeconds(1);
    EXPECT_FALSE(PptosVersionObserver::IsPopupInProgress()) << "the accepted version is the current one";
    nlohmann::json builds = {
        {"ActualPptosTextVersion", 2},
        {"Versions",
         {{{"Type", "android"}, {"Version", "2676"}, {"Environment", backend.Host()}, {"SandboxAnalytics", true}}}}};
    environment->SetBuilds(builds.dump());
    EnvironmentSingleton::Instance()->Telemetry()->ProbeAll();
    EXPECT_TRUE(Until([&] { return PptosVersionObserver::IsPopupInProgress(); }, 10));
}

TEST_F(StartupTest, ABanThatBlocksLoadingHoldsTheStartUpUntilItIsLifted) {
    // The inbox fails: the ban notices' answer, which lifts a block once nothing needs acknowledging, never comes.
    backend.InjectFault("GET", Transport::InboxService::GET_MESSAGES, BackendFault{0, 500, {}, false, 0});
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return ServiceManager::IsReady(); }));
    ServiceRef<ProfileBanService> bans = ServiceManager::GetService<ProfileBanService>();
    ASSERT_TRUE(bans);
    bans->ShouldBlockLoading = true;
    ASSERT_TRUE(Until([&] { return Step() == "WaitForBanNotifications"; })) << "stopped in " << Step();
    GameSeconds(10);
    EXPECT_FALSE(Transition().RequestedRoute().has_value());
    bans->UnblockLoading();
    ASSERT_TRUE(Until([&] { return RouteChosen(); })) << "stopped in " << Step();
    EXPECT_EQ(Steps(), ResumedAt("", 1));
}

// Two members of one squad: the real client makes the squad and invites, the mate (played here over loopback
// HTTPS as the backend sees any client) accepts; once both are ready the backend's team search brings the client
// to Placing with the one match both members are placed in, the pushes released one at a time.
TEST_F(StartupTest, TwoReadyMembersOfOneSquadReachPlacingWithOneTeamMatch) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squads(backend, matchmaker);
    Returning();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    auto* service = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(service, nullptr) << "the client's start-up fills the squad slot";
    Matchmaking* matchmaking = ApplicationSingleton::Instance()->Matchmaking();
    ASSERT_NE(matchmaking, nullptr);
    // Shared with the subscriber, which the application object may still call while the test goes.
    auto seen = std::make_shared<std::vector<MatchmakingState>>();
    std::vector<MatchmakingState>& states = *seen;
    matchmaking->StateObservation().Subscribe(
        {[seen](Matchmaking*, MatchmakingState, MatchmakingState state) { seen->push_back(state); }});

    // The mate's requests, as another client sends them.
    auto asMate = [&](const std::string& method, const std::string& path, std::string body) {
        RequestManager* requests = ServiceManager::GetRequestManager();
        auto request = requests->CreateRequest(method, path, RequestData(std::move(body)), "mate", false, false);
        bool done = false;
        request->SetFinishCallback([&done](const HTTPRequest&) { done = true; });
        requests->SendRequest(request, false, false, false);
        ASSERT_TRUE(Until([&] { return done; }));
        ASSERT_TRUE(request->Response() && request->Response()->StatusCode == 200) << method << " " << path;
    };

    auto created = service->CreateSquad(1, nullptr);
    ASSERT_TRUE(Until([&] { return created->IsComplete() && Squad::Instance()->CurrentSquad(); }));
    const std::string squadId = Squad::Instance()->CurrentSquad()->Id;
    auto invited = service->InvitePlayer("mate", nullptr);
    ASSERT_TRUE(Until([&] { return invited->IsComplete(); }));
    EXPECT_EQ(matchmaker.PushTypes("mate"), (std::vector<std::string>{"squadInvite"}));
    asMate("PUT", "/squad/v1/" + squadId + "/invite", "");
    asMate("PUT", "/squad/v1/readiness?buildVersion=2676", R"({"ready":true,"balanceVersion":1,"pings":{}})");
    ASSERT_TRUE(Until([&] { return Squad::Instance()->CurrentSquad()->Players.size() == 2; }));
    EXPECT_EQ(matchmaking->State(), MatchmakingState::None) << "not every member is ready yet";

    // The player's readiness goes out from the main menu's play area, as its Ready button sends it.
    MainMenu::MatchmakingSystem* playArea = nullptr;
    ASSERT_TRUE(Until([&] { return (playArea = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>()); }));
    playArea->SetReady(true);
    ASSERT_TRUE(Until([&] { return matchmaking->State() == MatchmakingState::Searching; }));
    EXPECT_TRUE(Squad::Instance()->IsReadyInLobby());
    ASSERT_EQ(squads.TeamTickets().size(), 1u);
    EXPECT_EQ(matchmaking->TicketId, squads.TeamTickets()[0]);
    EXPECT_EQ(matchmaking->GameMode, 1);
    EXPECT_EQ(states, (std::vector<MatchmakingState>{MatchmakingState::Preparing, MatchmakingState::SearchRequested,
                                                     MatchmakingState::Searching}));

    matchmaker.HoldPushes(true);
    const std::string matchId = matchmaker.Place({"127.0.0.1", 7777, "map_03", 1});
    ASSERT_FALSE(matchId.empty());
    ASSERT_TRUE(matchmaker.ReleaseNextPush()) << "the client's match found";
    ASSERT_TRUE(Until([&] { return matchmaking->State() == MatchmakingState::Placing; }));
    EXPECT_EQ(matchmaking->Map, "map_03");
    // One match for both members, each told of it with its own session.
    std::vector<std::string> started;
    for (const MatchmakerRoutes::Push& push : matchmaker.Pushes()) {
        const nlohmann::json frame = nlohmann::json::parse(push.Frame);
        if (frame["type"] == "matchStarted") {
            EXPECT_EQ(frame["payload"]["matchId"], matchId);
            EXPECT_EQ(frame["payload"]["tickets"], nlohmann::json::array({squads.TeamTickets()[0]}));
            started.push_back(push.UserId + " " + frame["payload"]["playerSessionId"].get<std::string>());
        }
    }
    EXPECT_EQ(started, (std::vector<std::string>{std::string(PlayerId) + " psess-" + PlayerId, "mate psess-mate"}));
}

// The home screen's squad panel follows the squad: the player's hero alone, and once a mate joins, the mate
// on the next figure with the name from the profiles the backend serves.
TEST_F(StartupTest, TheHomeScreensSquadPanelShowsAJoinedMateFromTheServedProfiles) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squads(backend, matchmaker);
    ProfileRoutes mate(backend, "mate");
    mate.SetDocument(R"({"UserId":"mate","Nickname":"Matey","Level":4})", 1);
    Returning();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    auto* panel = Engine::Object::FindObjectOfType<MainMenu::Squad::View::SquadPanelView>();
    ASSERT_NE(panel, nullptr) << "the client's assembly adds the squad panel";
    Engine::Transform* mateSlot = panel->transform().Find("SquadCharacterPresenter_0");
    ASSERT_NE(mateSlot, nullptr);
    Engine::GameObject& plate = mateSlot->Find("Content")->gameObject();
    EXPECT_TRUE(panel->transform().Find("CharacterButton")->gameObject().activeSelf()) << "solo at first";
    // The squad unit's bindings in the menu's container: the window the hub opens, the manager, the panel and
    // its slots by id, with which the menu injected the panel.
    auto* menu = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(menu, nullptr);
    Engine::DiContainer* container = menu->GetComponent<Engine::SceneContext>()->Container();
    EXPECT_EQ(
        container->Resolve<Shell::ISquadsWindowPresenter>(),
        static_cast<Shell::ISquadsWindowPresenter*>(MainMenuClasses::SquadsWindow::SquadsWindowPresenter::Instance()))
        << "the real squad window, not the stand-in";
    auto* manager = Engine::Object::FindObjectOfType<MainMenu::Squad::Presenter::SquadManagerPresenter>(true);
    ASSERT_NE(manager, nullptr) << "the client's assembly adds the squad manager";
    EXPECT_EQ(container->Resolve<MainMenu::Squad::Presenter::ISquadManagerPresenter>(),
              static_cast<MainMenu::Squad::Presenter::ISquadManagerPresenter*>(manager));
    EXPECT_EQ(container->Resolve<MainMenu::Squad::Presenter::ISquadPanelPresenter>(),
              static_cast<MainMenu::Squad::Presenter::ISquadPanelPresenter*>(
                  panel->gameObject().GetComponent<MainMenu::Squad::Presenter::SquadPanelPresenter>()));
    for (const char* id : {"SquadCharacterPresenter_0", "SquadCharacterPresenter_1", "SquadCharacterPresenter_2"}) {
        EXPECT_EQ(container->Resolve<MainMenu::Squad::Presenter::ISquadCharacterPresenter>(id),
                  static_cast<MainMenu::Squad::Presenter::ISquadCharacterPresenter*>(
                      panel->transform()
                          .Find(id)
                          ->gameObject()
                          .GetComponent<MainMenu::Squad::Presenter::SquadCharacterPresenter>()))
            << id;
    }
    // The solo hero opens the menu's customization window, which the panel was injected with.
    auto* customization =
        Engine::Object::FindObjectOfType<MainMenuClasses::Customization::Presenter::CustomizationWindowPresenter>(true);
    ASSERT_NE(customization, nullptr);
    panel->transform().Find("CharacterButton")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_TRUE(customization->Opened());
    customization->Close();

    auto* service = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(service, nullptr);
    auto created = service->CreateSquad(1, nullptr);
    ASSERT_TRUE(Until([&] { return created->IsComplete() && Squad::Instance()->CurrentSquad(); }));
    const std::string squadId = Squad::Instance()->CurrentSquad()->Id;
    auto invited = service->InvitePlayer("mate", nullptr);
    ASSERT_TRUE(Until([&] { return invited->IsComplete(); }));
    RequestManager* requests = ServiceManager::GetRequestManager();
    auto join =
        requests->CreateRequest("PUT", "/squad/v1/" + squadId + "/invite", RequestData(""), "mate", false, false);
    requests->SendRequest(join, false, false, false);
    ASSERT_TRUE(Until([&] { return Squad::Instance()->CurrentSquad()->Players.size() == 2; }));
    ASSERT_TRUE(Until([&] { return plate.activeSelf(); }, 40)) << "the mate's short and squad profiles came";
    EXPECT_EQ(mateSlot->Find("Content/Nickname")->gameObject().GetComponent<Engine::Text>()->text(), "Matey");
    EXPECT_EQ(mateSlot->Find("Content/Level")->gameObject().GetComponent<Engine::Text>()->text(), "5");
    EXPECT_FALSE(panel->transform().Find("CharacterButton")->gameObject().activeSelf());
}

// A friend's gift reaches the running client by push, and accepting it through the facade credits the gold
// in the saved profile.
TEST_F(StartupTest, AFriendsGiftArrivesByPushAndItsGoldIsSaved) {
    Returning(3, R"(, "Monet": 100)");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));
    auto* service = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<InboxService>().Get());
    ASSERT_NE(service, nullptr) << "the client's assembly fills the inbox slot";

    // What the friends window does with a friend's gift: accept it with the friend gift's content.
    DataContainers::FriendGiftBalanceData gold;
    auto& item = gold.Gifts.emplace().emplace_back();
    item.ItemId = "Gold";
    item.Count = 25;
    std::vector<std::string> accepted;
    service->OnDynamicFriendGiftReceived += [&](const Models::MessageModel& gift) {
        PlayerClientDataAdapter::Instance().AcceptGift(gold, gift.SenderId,
                                                       [&accepted, gift] { accepted.push_back(gift.SenderId); });
    };
    inbox->Deliver(PlayerId, "friend-1", R"({"type":"quickGift"})");
    ASSERT_TRUE(Until([&] { return !accepted.empty(); }, 20)) << backend.OpenSocketCount() << " open sockets";
    EXPECT_EQ(accepted, (std::vector<std::string>{"friend-1"}));
    EXPECT_TRUE(Until([&] { return profiles->Member("Monet") == "125"; })) << profiles->Member("Monet");
}

// A friend's status changes reach the running client by push while it is subscribed to that friend, and a
// player it is not subscribed to is not pushed.
TEST_F(StartupTest, AFriendsStatusChangesArriveByPushWhileThePlayerIsSubscribed) {
    FriendRoutes friendRoutes(backend, sockets.get());
    Returning();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));
    IPlayerService* players = ServiceManager::GetService<PlayerService>().Get();
    ASSERT_NE(players, nullptr);
    auto heard = std::make_shared<std::vector<std::string>>();
    players->AddOnPlayerStatusReceived(IPlayerService::PlayerStatusReceivedDelegate(
        [heard](DataContainers::PlayerStatus status, const std::string& id) {
            heard->push_back(id + " " + std::to_string(static_cast<int>(status)));
        }));
    const std::string type(Subscriptions::SUBSCRIPTION_PLAYER_STATUS);
    friendRoutes.Subscribe(PlayerId, type, {"friend-1"});
    EXPECT_TRUE(friendRoutes.SetStatus("stranger", "ONLINE").empty());
    EXPECT_EQ(friendRoutes.SetStatus("friend-1", "PLAYING"), std::vector<std::string>{PlayerId});
    ASSERT_TRUE(Until([&] { return !heard->empty(); }, 20));
    EXPECT_EQ(*heard, std::vector<std::string>{
                          "friend-1 " + std::to_string(static_cast<int>(DataContainers::PlayerStatus::PlayingFFA))});

    // The statuses read back as the client asks for them.
    std::optional<IPlayerService::StatusMap> read;
    players->GetPlayerStatuses({"friend-1", "stranger", "nobody"},
                               [&](bool success, const IPlayerService::StatusMap& statuses) {
                                   read = success ? statuses : IPlayerService::StatusMap{};
                               });
    ASSERT_TRUE(Until([&] { return read.has_value(); }));
    EXPECT_EQ(read->at("friend-1"), DataContainers::PlayerStatus::PlayingFFA);
    EXPECT_EQ(read->at("stranger"), DataContainers::PlayerStatus::Online);
    EXPECT_FALSE(read->contains("nobody"));
}

// Two squad members talk: the other member's line arrives by push, the player's reply by the history page.
TEST_F(StartupTest, TwoSquadMembersChat) {
    Returning();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));
    auto* chat = dynamic_cast<Transport::ChatService*>(ServiceManager::GetService<ChatService>().Get());
    ASSERT_NE(chat, nullptr) << "the client's assembly fills the chat slot";
    // The squad the player is in (the squad controller's record).
    Squad* squad = Squad::Instance() ? Squad::Instance() : Engine::GameObject::Create("Squad").AddComponent<Squad>();
    DataContainers::SquadData record;
    record.Id = "sq-1";
    record.Players = std::vector<std::string>{PlayerId, "player-2"};
    squad->SetCurrentSquad(SquadModel::FromRecord(record), PlayerId);
    chats->SetMembers("squad", "sq-1", {PlayerId, "player-2"});

    std::vector<std::string> heard;
    chat->OnDynamicChatReceived += [&](const Models::ChatModel& item) {
        if (const auto* message = dynamic_cast<const Models::ChatMessageModel*>(&item)) {
            heard.push_back(message->SenderId + ": " + message->Text);
        }
    };
    chats->Say("squad", "sq-1", "player-2", "Two", "ready?");
    ASSERT_TRUE(Until([&] { return !heard.empty(); }, 20));
    bool sent = false;
    chat->SendChatMessage(Models::ChatType::Squad, "go", [&](bool success) { sent = success; });
    ASSERT_TRUE(Until([&] { return sent; }, 20));
    // The reply comes back to every member, the player included.
    ASSERT_TRUE(Until([&] { return heard.size() == 2; }, 20));
    EXPECT_EQ(heard, (std::vector<std::string>{"player-2: ready?", "player-1: go"}));
    EXPECT_EQ(chats->Items("squad", "sq-1").size(), 2u);
}

// The squad window's buttons take input only while the push socket is open: held closed they block nothing
// and take no input; reopened they take input again.
TEST_F(StartupTest, TheSquadWindowsButtonsTakeInputOnlyWhileThePushSocketIsOpen) {
    Returning();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    auto* window = MainMenuClasses::SquadsWindow::SquadsWindowPresenter::Instance();
    ASSERT_NE(window, nullptr);
    Engine::Transform* buttons = window->transform().Find("Buttons");
    ASSERT_NE(buttons, nullptr);
    auto* panel = buttons->gameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(panel, nullptr);
    WebSocketClient& client = *ClientsSingleton::Instance()->WebSocketClient();
    const auto takesInput = [&] { return panel->interactable() && panel->blocksRaycasts(); };
    ASSERT_TRUE(Until([&] { return client.State().Value() == WebSocketClientState::Open; }));
    EXPECT_TRUE(takesInput());

    backend.InjectFault("GET", std::string(TestBackend::SocketPath), BackendFault{0, 503, {}, false, 0});
    ASSERT_TRUE(backend.DropSocket());
    ASSERT_TRUE(Until([&] { return client.State().Value() == WebSocketClientState::Closed; }));
    EXPECT_FALSE(panel->interactable());
    EXPECT_FALSE(panel->blocksRaycasts());
    backend.ClearFaults();
    ASSERT_TRUE(Until([&] { return client.State().Value() == WebSocketClientState::Open; }));
    EXPECT_TRUE(takesInput()) << "the reopened socket";
}

// Two clients, each assembled as the client's executable assembles it, on one backend: the player here and
// its squad mate in a process of its own (the case below). The player makes a squad and invites the mate, who
// accepts by push; they trade a line in the squad chat; the mate's friend gift reaches the player's inbox by
// push, and its acceptance credits the gold in the player's saved profile.
TEST_F(StartupTest, TwoClientsInASquadTalkAndAGiftFromOneCreditsTheOthersSavedGold) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squadRoutes(backend, matchmaker, chats.get());
    SquadMate mate(backend);
    Returning(3, R"(, "Monet": 100)");
    ASSERT_TRUE(mate.Start("StartupTest.DISABLED_TheSquadMateOfTwoClients", data.Path()));

    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts, &matchmaker)) << mate.Output();
    ASSERT_NO_FATAL_FAILURE(BindSockets(Mate, mate.Account, &matchmaker)) << mate.Output();
    auto* squads = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    auto* chat = dynamic_cast<Transport::ChatService*>(ServiceManager::GetService<ChatService>().Get());
    auto* inbox = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<InboxService>().Get());
    ASSERT_TRUE(squads && chat && inbox);
    std::vector<std::string> heard;
    chat->OnDynamicChatReceived += [&](const Models::ChatModel& item) {
        if (const auto* message = dynamic_cast<const Models::ChatMessageModel*>(&item)) {
            heard.push_back(message->SenderId + ": " + message->Text);
        }
    };
    // What the friends window does with a friend's gift: accept it with the friend gift's content.
    DataContainers::FriendGiftBalanceData gold;
    auto& item = gold.Gifts.emplace().emplace_back();
    item.ItemId = "Gold";
    item.Count = 25;
    std::vector<std::string> accepted;
    inbox->OnDynamicFriendGiftReceived += [&](const Models::MessageModel& gift) {
        PlayerClientDataAdapter::Instance().AcceptGift(gold, gift.SenderId,
                                                       [&accepted, gift] { accepted.push_back(gift.SenderId); });
    };

    auto created = squads->CreateSquad(1, nullptr);
    ASSERT_TRUE(Until([&] { return created->IsComplete() && Squad::Instance()->CurrentSquad(); }));
    const std::string squadId = Squad::Instance()->CurrentSquad()->Id;
    squads->InvitePlayer(Mate, nullptr);
    // Waits on the mate pace the clock to real time: the backend pings on the wall clock, and a clock racing ahead
    // closes the push socket for a missed ping while the mate is busy, the squad's pushes then lost.
    ASSERT_TRUE(UntilTheOther([&] { return Squad::Instance()->CurrentSquad()->Players.size() == 2 || !mate.Runs(); }))
        << mate.Output();
    ASSERT_EQ(Squad::Instance()->CurrentSquad()->Players.size(), 2u) << mate.Output();
    chat->SendChatMessage(Models::ChatType::Squad, "ready?", nullptr);
    // The mate's line, like its gift below, may be pushed after the mate has ended: only a failed mate ends the wait.
    ASSERT_TRUE(UntilTheOther([&] { return heard.size() == 2 || (!mate.Runs() && mate.Status() != 0); }))
        << mate.Output();
    EXPECT_EQ(heard, (std::vector<std::string>{"player-1: ready?", "player-2: go"}));
    EXPECT_EQ(chats->Items("squad", squadId).size(), 3u)
        << "the squad's chat, open to its members: the mate's joining and both messages";

    // The gift's push may come after the mate has ended: only a failed mate ends the wait.
    ASSERT_TRUE(UntilTheOther([&] { return !accepted.empty() || (!mate.Runs() && mate.Status() != 0); }))
        << mate.Output();
    EXPECT_EQ(accepted, (std::vector<std::string>{Mate}));
    EXPECT_TRUE(Until([&] { return profiles->Member("Monet") == "125"; })) << profiles->Member("Monet");
    ASSERT_TRUE(UntilTheOther([&] { return !mate.Runs(); }));
    EXPECT_EQ(mate.Status(), 0) << mate.Output();
    EXPECT_EQ(mate.Profile.Member("SentGiftToFriends"), R"(["player-1"])") << "the mate's own count of its gifts";
}

// The mate of the case above, player-2: accepts the player's invitation, answers the player's line in the squad
// chat and sends the player a friend gift.
TEST_F(StartupTest, DISABLED_TheSquadMateOfTwoClients) {
    ASSERT_NO_FATAL_FAILURE(ToTheMatesLoadedMenu());
    auto* squads = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    auto* chat = dynamic_cast<Transport::ChatService*>(ServiceManager::GetService<ChatService>().Get());
    ASSERT_TRUE(squads && chat);
    std::vector<std::string> heard;
    chat->OnDynamicChatReceived += [&](const Models::ChatModel& item) {
        if (const auto* message = dynamic_cast<const Models::ChatMessageModel*>(&item)) {
            heard.push_back(message->SenderId + ": " + message->Text);
        }
    };

    ASSERT_TRUE(UntilTheOther([&] { return !Squad::Instance()->SquadInvites().empty(); })) << "no invitation came";
    squads->AcceptInvite(Squad::Instance()->SquadInvites()[0]->Squad.Id, nullptr);
    ASSERT_TRUE(Until(
        [&] { return Squad::Instance()->CurrentSquad() && Squad::Instance()->CurrentSquad()->Players.size() == 2; }));
    ASSERT_TRUE(UntilTheOther([&] { return !heard.empty(); })) << "the player said nothing";
    EXPECT_EQ(heard[0], "player-1: ready?");
    bool sent = false;
    chat->SendChatMessage(Models::ChatType::Squad, "go", [&](bool success) { sent = success; });
    ASSERT_TRUE(Until([&] { return sent; }));

    // As the friends window sends a gift.
    std::optional<bool> gifted;
    auto gift = std::make_shared<Requests::PlayerSendFriendGiftRequest>();
    gift->Receiver = PlayerId;
    gift->Count = 1;
    gift->OnResult = [&](bool success) { gifted = success; };
    gift->Execute();
    ASSERT_TRUE(Until([&] { return gifted.has_value(); }));
    EXPECT_TRUE(*gifted);
}

std::vector<DialogWindow*> OpenedDialogs();

// The squad chat's message views of this client's squad window, as "text format|arguments" for notices and
// "sender: text" for players' lines, in their order on screen.
std::vector<std::string> SquadChatLines() {
    std::vector<std::string> lines;
    auto* window = MainMenuClasses::SquadsWindow::SquadsWindowPresenter::Instance();
    auto* chat = window ? window->GetComponent<MainMenuClasses::View::ChatClasses::ChatView>() : nullptr;
    Engine::RectTransform* holder = chat ? chat->_messagesHolder.Get() : nullptr;
    for (int i = 0; holder && i < holder->childCount(); ++i) {
        auto* view = holder->GetChild(i)->gameObject().GetComponent<MainMenuClasses::View::ChatClasses::ChatMessage>();
        if (!view) {
            continue;
        }
        std::string line = view->_textFormat.empty() ? view->SenderId + ": " : view->_textFormat + "|";
        if (view->_textFormat.empty()) {
            line += view->_messageText.Get() ? view->_messageText.Get()->text() : "";
        } else {
            for (const std::string& argument : view->_nicknames) {
                line += argument + ";";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Two clients through their squad windows on one backend, the mate in a process of its own (the case below): the
// player opens the squad window from the hub's squad button and invites the mate, who accepts from the
// invitation's pop-up; both get ready and the squad's team search starts. The player's line, typed into the
// window's chat, is shown by each client only once the backend pushes it. The player then kicks the mate from
// the member's slot: the mate leaves the squad and its chat with a dialog naming the player, and the player's
// chat shows the kick notice with both names.
TEST_F(StartupTest, TwoClientsTalkThroughTheSquadWindowsChatAndTheLeaderKicksTheMate) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squadRoutes(backend, matchmaker, chats.get());
    // Both may play team battles.
    SquadMate mate(backend, R"(, "TeamBattleUnlocked": true)");
    Returning(3, R"(, "TeamBattleUnlocked": true)");
    ASSERT_TRUE(mate.Start("StartupTest.DISABLED_TheSquadMateWhoChatsAndIsKicked", data.Path()));
    const auto withTheMate = [&](const std::function<bool()>& done) {
        return UntilTheOther([&] { return done() || !mate.Runs(); });
    };

    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts, &matchmaker)) << mate.Output();
    ASSERT_NO_FATAL_FAILURE(BindSockets(Mate, mate.Account, &matchmaker)) << mate.Output();
    auto* squads = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(squads, nullptr);
    Matchmaking* matchmaking = ApplicationSingleton::Instance()->Matchmaking();
    ASSERT_NE(matchmaking, nullptr);

    auto created = squads->CreateSquad(1, nullptr);
    ASSERT_TRUE(Until([&] { return created->IsComplete() && Squad::Instance()->CurrentSquad(); }));
    const std::string squadId = Squad::Instance()->CurrentSquad()->Id;
    Engine::GameObject* hubButton = Engine::GameObject::Find("SquadButton");
    ASSERT_NE(hubButton, nullptr);
    ASSERT_TRUE(Until([&] { return hubButton->GetComponent<Engine::Button>()->interactable(); }));
    hubButton->GetComponent<Engine::Button>()->onClick().Invoke();
    auto* window = MainMenuClasses::SquadsWindow::SquadsWindowPresenter::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Opened()) << "the hub's squad button opens the squad window";
    squads->InvitePlayer(Mate, nullptr);
    ASSERT_TRUE(withTheMate([&] { return Squad::Instance()->CurrentSquad()->Players.size() == 2; })) << mate.Output();
    ASSERT_EQ(Squad::Instance()->CurrentSquad()->Players.size(), 2u) << mate.Output();

    MainMenu::MatchmakingSystem* playArea = nullptr;
    ASSERT_TRUE(Until([&] { return (playArea = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>()); }));
    playArea->SetReady(true);
    ASSERT_TRUE(withTheMate([&] { return matchmaking->State() == MatchmakingState::Searching; })) << mate.Output();
    ASSERT_EQ(matchmaking->State(), MatchmakingState::Searching) << mate.Output();
    EXPECT_EQ(squadRoutes.TeamTickets().size(), 1u) << "one search for the squad";

    // The line goes from the chat's input; the chat shows it only when the backend pushes it back.
    window->SelectChat();
    Engine::Transform* chatTab = window->transform().Find("ChatTab");
    ASSERT_NE(chatTab, nullptr);
    auto* input = chatTab->Find("Input")->gameObject().GetComponent<MainMenuClasses::View::ChatClasses::InputFieldEx>();
    ASSERT_NE(input, nullptr);
    const std::vector<std::string> before = SquadChatLines();
    input->setText("<b>ready</b>");
    chatTab->Find("Send")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_EQ(input->text(), "") << "the input is cleared at once";
    EXPECT_EQ(SquadChatLines(), before) << "nothing is shown before the push";
    const std::string line = std::string(PlayerId) + ": " + Engine::TextMarkup::Escape("<b>ready</b>");
    ASSERT_TRUE(withTheMate([&] {
        const auto lines = SquadChatLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    })) << mate.Output();
    ASSERT_TRUE(withTheMate([&] { return mate.Output().find("shown " + line) != std::string::npos; })) << mate.Output();

    // Out of the search, the leader kicks the mate from its slot and confirms.
    playArea->SetReady(false);
    ASSERT_TRUE(Until([&] { return matchmaking->State() != MatchmakingState::Searching; }));
    Engine::Button* kick = nullptr;
    for (const auto& slot : window->_squadPlayers) {
        if (slot.Get() && slot.Get()->AwaitingProfileId() == Mate) {
            kick = slot.Get()->transform().Find("Player/Kick")->gameObject().GetComponent<Engine::Button>();
        }
    }
    ASSERT_NE(kick, nullptr) << "the mate has a slot";
    kick->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return OpenedDialogs().size() == 1; }));
    OpenedDialogs().front()->Press(0);
    ASSERT_TRUE(withTheMate([&] { return Squad::Instance()->CurrentSquad()->Players.size() == 1; })) << mate.Output();
    const std::string notice = "UI_BATTLE_TEAM_TXT_PLAYERKICKED|Back;Mate;";
    EXPECT_TRUE(Until([&] {
        const auto lines = SquadChatLines();
        return std::find(lines.begin(), lines.end(), notice) != lines.end();
    })) << testing::PrintToString(SquadChatLines());
    ASSERT_TRUE(withTheMate([] { return false; })) << mate.Output();
    EXPECT_EQ(mate.Status(), 0) << mate.Output();
    EXPECT_NE(mate.Output().find("out of the squad"), std::string::npos) << mate.Output();
}

// The mate of the case above, player-2: accepts the invitation from its pop-up, which takes it into the team
// battle, gets ready from its play area, prints the player's line once its own squad chat shows it, then waits
// for the kick, which tells it who kicked and empties its chat.
TEST_F(StartupTest, DISABLED_TheSquadMateWhoChatsAndIsKicked) {
    // The kick's dialog says who kicked.
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_BATTLE_TEAM_TXT_YOUKICKED": "{0} removed you from the squad"})");
    ASSERT_NO_FATAL_FAILURE(ToTheMatesLoadedMenu());
    auto* chooser = Engine::Object::FindObjectOfType<MainMenu::GameModePopupPresenter>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->CurrentGameMode(), MainMenu::GameModes::TeamBattle) << "the mate starts outside the team battle";

    MainMenuClasses::SquadsWindow::SquadInviteMessagePopupPresenter* popup = nullptr;
    ASSERT_TRUE(UntilTheOther([&] {
        popup = Engine::Object::FindObjectOfType<MainMenuClasses::SquadsWindow::SquadInviteMessagePopupPresenter>();
        return popup && popup->IsOpen();
    })) << "no invitation came";
    popup->_acceptButton.Get()->onClick().Invoke();
    ASSERT_TRUE(Until(
        [&] { return Squad::Instance()->CurrentSquad() && Squad::Instance()->CurrentSquad()->Players.size() == 2; }));
    EXPECT_EQ(chooser->CurrentGameMode(), MainMenu::GameModes::TeamBattle) << "joining a squad switches to it";
    MainMenu::MatchmakingSystem* playArea = nullptr;
    ASSERT_TRUE(Until([&] { return (playArea = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>()); }));
    playArea->SetReady(true);

    const std::string line = std::string(PlayerId) + ": " + Engine::TextMarkup::Escape("<b>ready</b>");
    ASSERT_TRUE(UntilTheOther([&] {
        const auto lines = SquadChatLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    })) << "the player's line did not show";
    std::printf("shown %s\n", line.c_str());
    std::fflush(stdout);

    ASSERT_TRUE(UntilTheOther([] { return !Squad::Instance()->CurrentSquad(); })) << "not kicked";
    ASSERT_TRUE(Until([] { return OpenedDialogs().size() == 1; })) << "no dialog tells of the kick";
    EXPECT_EQ(OpenedDialogs().front()->Type, "YouKicked");
    EXPECT_EQ(OpenedDialogs().front()->Text(), "Back removed you from the squad");
    // The chat of the squad that ended is emptied.
    ASSERT_TRUE(Until([] { return SquadChatLines().empty(); }));
    std::printf("out of the squad\n");
    std::fflush(stdout);
}

// The team a squad member entered the match server in, as the server printed it (below); empty before it entered.
std::string EnteredTeam(const std::string& serverOutput, const std::string& userId) {
    const std::string mark = "entered " + userId + " team ";
    const std::size_t at = serverOutput.find(mark);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t team = at + mark.size();
    return serverOutput.substr(team, serverOutput.find('\n', team) - team);
}

// Two clients, each assembled as the client's executable assembles it, on one backend: the player here and its
// squad mate in a process of its own (the mate's case below). They form a squad and both mark ready from their
// play areas; the backend's one team search for the squad places them in one match, which each client's search
// reaches through Placing and completes with: the match's place and the client's own session. Both then connect
// to that match's dedicated server (a third process, the server's case below), which puts them in one team.
TEST_F(StartupTest, TwoClientsFormASquadGetReadyAndArePlacedInOneTeamMatch) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squadRoutes(backend, matchmaker);
    SquadMate mate(backend);
    Returning();
    // The battle the match server names is built from the game's own resources.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    const int port = SceneMatchTest::SceneMatch::FreeUdpPort();
    ASSERT_NE(port, 0);
    const std::string place = "127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(mate.Start("StartupTest.DISABLED_TheSquadMateWhoGetsReady", data.Path(),
                           {std::string(MatchPortVariable) + "=" + std::to_string(port)}));
    // Waits on the mate pace the clock to real time: a clock racing ahead would time the push socket's pings
    // and the search's waits out while the mate is busy.
    const auto withTheMate = [&](const std::function<bool()>& done) {
        return Until(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return done() || !mate.Runs();
            },
            120);
    };

    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts, &matchmaker)) << mate.Output();
    ASSERT_NO_FATAL_FAILURE(BindSockets(Mate, mate.Account, &matchmaker)) << mate.Output();
    auto* squads = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(squads, nullptr);
    Matchmaking* matchmaking = ApplicationSingleton::Instance()->Matchmaking();
    ASSERT_NE(matchmaking, nullptr);
    auto seen = RecordStates(*matchmaking);

    auto created = squads->CreateSquad(1, nullptr);
    ASSERT_TRUE(Until([&] { return created->IsComplete() && Squad::Instance()->CurrentSquad(); }));
    const std::string squadId = Squad::Instance()->CurrentSquad()->Id;
    // The match server expects the squad, as the matchmaker hands a placed match its players.
    TestProcess server(
        "StartupTest.DISABLED_TheSquadsMatchServer",
        {std::string(MatchPortVariable) + "=" + std::to_string(port), std::string(MatchSquadVariable) + "=" + squadId},
        data / "server.log");
    ASSERT_TRUE(server.Started());
    squads->InvitePlayer(Mate, nullptr);
    ASSERT_TRUE(withTheMate([&] { return Squad::Instance()->CurrentSquad()->Players.size() == 2; })) << mate.Output();
    ASSERT_EQ(Squad::Instance()->CurrentSquad()->Players.size(), 2u) << mate.Output();

    MainMenu::MatchmakingSystem* playArea = nullptr;
    ASSERT_TRUE(Until([&] { return (playArea = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>()); }));
    playArea->SetReady(true);
    // The search starts once the mate, in its own time, is ready too.
    ASSERT_TRUE(withTheMate([&] { return matchmaking->State() == MatchmakingState::Searching; })) << mate.Output();
    ASSERT_EQ(matchmaking->State(), MatchmakingState::Searching) << mate.Output();
    ASSERT_EQ(squadRoutes.TeamTickets().size(), 1u) << "one search for the squad";
    EXPECT_EQ(matchmaking->TicketId, squadRoutes.TeamTickets()[0]);
    EXPECT_EQ(matchmaker.WaitingCount(), 1u);

    // The placement's pushes go to the sockets open now, once the match's server listens.
    ASSERT_TRUE(withTheMate([&] { return server.Output().find("serving\n") != std::string::npos || server.Status(); }))
        << server.Output();
    ASSERT_NE(server.Output().find("serving\n"), std::string::npos) << server.Output();
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts, &matchmaker));
    ASSERT_NO_FATAL_FAILURE(BindSockets(Mate, mate.Account, &matchmaker)) << mate.Output();
    const std::string matchId = matchmaker.Place({"127.0.0.1", port, "hex_castle_3x3_ready", 1});
    ASSERT_FALSE(matchId.empty());
    const std::string placed = matchId + " " + place + " psess-" + std::string(PlayerId);
    const auto pushes = [&] {
        std::string text;
        for (const std::string& state : *seen) {
            text += state + ";";
        }
        for (const MatchmakerRoutes::Push& push : matchmaker.Pushes()) {
            text += "\n" + push.UserId + (push.Delivered ? " sent " : " lost ") + push.Frame;
        }
        return text;
    };
    ASSERT_TRUE(withTheMate([&] { return std::find(seen->begin(), seen->end(), placed) != seen->end(); }))
        << pushes() << mate.Output();
    const auto placing =
        std::find(seen->begin(), seen->end(), std::to_string(static_cast<int>(MatchmakingState::Placing)));
    // A search that skipped Placing ended on a lost connection and took the match over when it came back.
    ASSERT_NE(placing, seen->end()) << "the match is reached through Placing\n" << pushes();
    EXPECT_NE(std::find(placing, seen->end(), placed), seen->end()) << "then completed with the placement";

    // Both go on into the match: the server sees each of them enter, in the squad's one team.
    ASSERT_TRUE(withTheMate([&] {
        const std::string told = server.Output();
        return (!EnteredTeam(told, PlayerId).empty() && !EnteredTeam(told, Mate).empty()) || server.Status();
    })) << server.Output()
        << mate.Output();
    const std::string told = server.Output();
    ASSERT_FALSE(EnteredTeam(told, PlayerId).empty()) << told;
    ASSERT_FALSE(EnteredTeam(told, Mate).empty()) << told << mate.Output();
    EXPECT_EQ(EnteredTeam(told, PlayerId), EnteredTeam(told, Mate)) << told;
    EXPECT_NE(PlayerController::My(), nullptr) << "this client's controller in the match";
    EXPECT_NE(mate.Output().find("placed in " + matchId + " " + place + " psess-" + std::string(Mate)),
              std::string::npos)
        << mate.Output();
}

// The mate of the case above, player-2: accepts the player's invitation, marks ready from its play area and
// waits for its search to complete, then prints the match it was placed in and goes on into it, until the case
// above ends it. Paced to real time as the mate above.
TEST_F(StartupTest, DISABLED_TheSquadMateWhoGetsReady) {
    const char* port = std::getenv(MatchPortVariable);
    ASSERT_NE(port, nullptr) << "the two-client case starts this one";
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    ASSERT_NO_FATAL_FAILURE(ToTheMatesLoadedMenu());
    auto* squads = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
    ASSERT_NE(squads, nullptr);
    Matchmaking* matchmaking = ApplicationSingleton::Instance()->Matchmaking();
    ASSERT_NE(matchmaking, nullptr);
    auto seen = RecordStates(*matchmaking);

    ASSERT_TRUE(UntilTheOther([&] { return !Squad::Instance()->SquadInvites().empty(); })) << "no invitation came";
    squads->AcceptInvite(Squad::Instance()->SquadInvites()[0]->Squad.Id, nullptr);
    ASSERT_TRUE(Until(
        [&] { return Squad::Instance()->CurrentSquad() && Squad::Instance()->CurrentSquad()->Players.size() == 2; }));
    MainMenu::MatchmakingSystem* playArea = nullptr;
    ASSERT_TRUE(Until([&] { return (playArea = Engine::Object::FindObjectOfType<MainMenu::MatchmakingSystem>()); }));
    playArea->SetReady(true);
    // The search's facts are read at its completion: it clears them right after.
    const std::string placement = std::string(" 127.0.0.1:") + port + " psess-" + Mate;
    const auto completed = [&] {
        return std::find_if(seen->begin(), seen->end(),
                            [&](const std::string& entry) { return entry.ends_with(placement); });
    };
    ASSERT_TRUE(UntilTheOther([&] { return completed() != seen->end(); })) << "the search did not complete";
    const auto placing =
        std::find(seen->begin(), seen->end(), std::to_string(static_cast<int>(MatchmakingState::Placing)));
    ASSERT_LT(placing, completed()) << "the match is reached through Placing";
    std::printf("placed in %s\n", completed()->c_str());
    std::fflush(stdout);
    ASSERT_TRUE(UntilTheOther([] { return PlayerController::My() != nullptr; })) << "the match did not take the mate";
    std::printf("in the match\n");
    std::fflush(stdout);
    // Stays connected while the server tells the case above who entered.
    UntilTheOther([] { return PlayerController::My() == nullptr; });
}

// The match server of the squad's match, started by the two-client case above: the dedicated server's 3 vs 3 on
// the UDP port, expecting the two members of the squad as the matchmaker would hand it a placed match's
// players. Prints "serving" once it listens, then each member as it enters with the team it is in; it runs
// until the case above ends it (or two minutes pass).
TEST_F(StartupTest, DISABLED_TheSquadsMatchServer) {
    const char* port = std::getenv(MatchPortVariable);
    const char* squad = std::getenv(MatchSquadVariable);
    ASSERT_TRUE(port && squad) << "the two-client case starts this one";
    SceneMatchTest::SceneMatch match(1.0 / DedicatedServer::FrameRate);
    SceneMatchTest::ScenePeer& server = match.Make(SceneMatchTest::SceneMatch::ServerName);
    server.Started = server.World->Run([&] {
        MatchServices::Current().ExpectedParticipants = [squadId = std::string(squad)] {
            ParticipantList list;
            for (const char* userId : {PlayerId, Mate}) {
                auto member = std::make_shared<KnownPlayer>();
                member->UserId = userId;
                member->SquadId = squadId;
                list.Players.push_back(member);
            }
            return std::optional<ParticipantList>(list);
        };
        const ServerCommandLineResult parsed =
            ParseServerCommandLine({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", port});
        return parsed.CommandLine && DedicatedServer::Start(*parsed.CommandLine, match.Udp(server));
    });
    ASSERT_TRUE(server.Started);
    std::printf("serving\n");
    std::fflush(stdout);
    std::vector<std::string> entered;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        match.Step(1);
        server.World->Run([&] {
            GameSession* session = GameSession::Instance();
            for (const auto& known : session ? session->GetKnownPlayers() : KnownPlayers{}) {
                if (known->HasEntered && std::find(entered.begin(), entered.end(), known->UserId) == entered.end()) {
                    entered.push_back(known->UserId);
                    std::printf("entered %s team %s\n", known->UserId.c_str(), known->TeamId.c_str());
                    std::fflush(stdout);
                }
            }
        });
        std::this_thread::sleep_for(std::chrono::duration<double>(match.Frame()));
    }
}

// A player founds a clan for gold, a friend joins it, and they talk in the clan chat.
TEST_F(StartupTest, APlayerFoundsAClanAFriendJoinsAndTheyTalk) {
    Returning(3, R"(, "Monet": 1500, "Level": 3)");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_NE(Clan::Instance(), nullptr) << "the client's assembly puts the clan on the application's object";
    ASSERT_TRUE(Until([&] { return Clan::IsReady; }));
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));

    std::vector<std::string> told;
    auto found = std::make_shared<Requests::PlayerCreateClan>();
    found->ClanName = "Void Walkers";
    found->ClanDescription = "We walk";
    found->ClanBannerId = "banner_1";
    found->Country = "NL";
    found->ResultAction = [&](bool success, const std::string& key, std::optional<std::int32_t>) {
        told.push_back((success ? "+" : "-") + key);
    };
    found->Execute();
    ASSERT_TRUE(Until([&] { return !told.empty(); }, 20));
    EXPECT_EQ(told, (std::vector<std::string>{"+UI_SOCIAL_NOTIFY_TXT_GUILD_CREATED"}));
    ASSERT_EQ(clans->ClanIds().size(), 1u);
    const std::string clanId = clans->ClanIds()[0];
    ASSERT_TRUE(Clan::Instance()->CurrentClan());
    EXPECT_EQ(Clan::Instance()->CurrentClan()->Info.GUID, clanId);
    EXPECT_TRUE(Until([&] {
        return profiles->Member("ClanId") == "\"" + clanId + "\"" && profiles->Member("Monet") == "500";
    })) << profiles->Member("ClanId")
        << " " << profiles->Member("Monet");

    // The friend's join reaches the player's clan by push.
    ASSERT_TRUE(clans->Join(clanId, "friend-1"));
    ASSERT_TRUE(Until([&] { return Clan::Instance()->CurrentClan()->Info.Members.size() == 2; }, 20));
    EXPECT_NE(Clan::Instance()->CurrentClan()->Info.FindClanMember("FRIEND-1"), nullptr);

    auto* chat = dynamic_cast<Transport::ChatService*>(ServiceManager::GetService<ChatService>().Get());
    ASSERT_NE(chat, nullptr);
    std::vector<std::string> heard;
    chat->OnDynamicChatReceived += [&](const Models::ChatModel& item) {
        if (const auto* message = dynamic_cast<const Models::ChatMessageModel*>(&item)) {
            heard.push_back(message->SenderId + ": " + message->Text);
        }
    };
    chats->Say("clan", clanId, "friend-1", "Friend", "welcome");
    ASSERT_TRUE(Until([&] { return heard.size() == 1; }, 20));
    chat->SendChatMessage(Models::ChatType::Clan, "thanks", nullptr);
    ASSERT_TRUE(Until([&] { return heard.size() == 2; }, 20));
    EXPECT_EQ(heard, (std::vector<std::string>{"friend-1: welcome", "player-1: thanks"}));
}

// The hub's guild button opens the guild window; its tabs search the backend's clans, found one for gold and
// follow the player's clan while the own-clan page is shown.
TEST_F(StartupTest, TheGuildWindowsTabsSearchFoundAndFollowThePlayersClan) {
    MatchmakerRoutes matchmaker(backend);
    SquadRoutes squadRoutes(backend, matchmaker);
    Returning(3, R"(, "Monet": 1000, "Level": 3)");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_TRUE(Until([&] { return Clan::IsReady; }));
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));

    Engine::GameObject* window = Engine::GameObject::Find("GuildWindow");
    ASSERT_NE(window, nullptr) << "the client's assembly makes the guild window";
    Engine::Transform* content = window->transform().Find("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->gameObject().activeSelf());
    Engine::Button* guild = Engine::GameObject::Find("GuildsButton")->GetComponent<Engine::Button>();
    ASSERT_TRUE(Until([&] { return guild->interactable(); }));
    guild->onClick().Invoke();
    ASSERT_TRUE(content->gameObject().activeSelf()) << "the hub's guild button opens the guild window";
    Engine::Transform* pages = content->Find("Pages");
    auto* search = pages->Find("AllClansTab")->gameObject().GetComponent<MainMenu::Clans::AllClansTabModel>();
    auto* creation = pages->Find("ClanCreationTab")->gameObject().GetComponent<MainMenu::Clans::ClanCreationTabModel>();
    auto* own = pages->Find("ClanTab")->gameObject().GetComponent<MainMenu::Clans::ClanTabModel>();
    ASSERT_TRUE(search && creation && own);
    const auto tab = [&](const char* name) {
        content->Find("Tabs")->Find(name)->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    };

    // The own clan's page, shown before there is a clan: it polls nothing and records no visit.
    std::vector<std::string> heard;
    own->OnClanChanged += [&](const Models::ClanInfoModel* info) { heard.push_back(info ? "changed" : "none"); };
    own->OnNewClan += [&] { heard.push_back("new"); };
    own->OnClanInit += [&] { heard.push_back("init"); };
    own->OnClanDisposed += [&] { heard.push_back("disposed"); };
    std::size_t squadLists = 0;
    // The menu's squad manager asks for squads of its own.
    const std::size_t others = Count("GET", "/squad/v1/list");
    own->OnSquadListReceived += [&](const MainMenu::Clans::ClanTabModel::SquadList&) { ++squadLists; };
    tab("ClanTabButton");
    ASSERT_TRUE(own->isActiveAndEnabled());
    GameSeconds(3);
    EXPECT_EQ(Count("GET", "/squad/v1/list"), others) << "no clan, no squads to ask for";
    tab("AllClansTabButton");
    EXPECT_FALSE(own->isActiveAndEnabled());

    // Two presses found one clan, for all the player's gold.
    std::vector<std::string> results;
    std::vector<bool> creating;
    creation->OnResult += [&](const std::string& key) { results.push_back(key); };
    creation->OnLowCurrency += [&](std::int32_t missing) { results.push_back("missing " + std::to_string(missing)); };
    creation->OnCreating += [&](bool busy) { creating.push_back(busy); };
    tab("ClanCreationTabButton");
    creation->CreateClan("Void Walkers", "We walk", "banner_1");
    creation->CreateClan("Void Walkers", "We walk", "banner_1");
    ASSERT_TRUE(Until([&] { return !results.empty(); }, 20));
    ASSERT_TRUE(Until([&] { return creating.size() == 2; }));
    EXPECT_EQ(results, (std::vector<std::string>{"UI_SOCIAL_NOTIFY_TXT_GUILD_CREATED"}));
    EXPECT_EQ(creating, (std::vector<bool>{true, false}));
    EXPECT_EQ(Count("POST", "/clan/v2"), 1u);
    ASSERT_EQ(clans->ClanIds().size(), 1u);
    const std::string clanId = clans->ClanIds()[0];
    EXPECT_TRUE(Until([&] { return profiles->Member("Monet") == "0"; })) << profiles->Member("Monet");
    // A new clan: remembered as the previous one, so that the next notice of it is only a change.
    ASSERT_TRUE(Until([&] { return profiles->Member("PrevClanId") == "\"" + clanId + "\""; }))
        << profiles->Member("PrevClanId");
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 3),
              (std::vector<std::string>{"changed", "new", "init"}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "new"), 1) << "the pushed news of the clan is only a change";
    creation->CreateClan("Second", "Again", "banner_1");
    ASSERT_TRUE(Until([&] { return results.size() == 2; }));
    EXPECT_EQ(results.back(), "missing 1000");

    // With a clan of two, the page asks for their squads every two seconds while it shows, and no longer.
    ASSERT_TRUE(clans->Join(clanId, "friend-1"));
    ASSERT_TRUE(Until([&] { return Clan::Instance()->CurrentClan()->Info.Members.size() == 2; }, 20));
    EXPECT_EQ(heard.back(), "changed") << "the news of the clan is only a change";
    const std::string member = "/clan/v1/" + clanId + "/member";
    EXPECT_EQ(Count("POST", member), 0u);
    tab("ClanTabButton");
    ASSERT_TRUE(Until([&] { return Count("POST", member) == 1; })) << "opening the page records a visit";
    ASSERT_TRUE(Until([&] { return squadLists == 1; }));
    const std::size_t polls = Count("GET", "/squad/v1/list");
    std::optional<std::string> asked;
    for (const BackendRequest& request : backend.Requests()) {
        if (request.Path == "/squad/v1/list") {
            asked = request.Query;
        }
    }
    ASSERT_TRUE(asked.has_value());
    EXPECT_NE(asked->find("friend-1"), std::string::npos) << *asked;
    GameSeconds(4.1);
    ASSERT_TRUE(Until([&] { return squadLists == 3; }));
    EXPECT_EQ(Count("GET", "/squad/v1/list"), polls + 2);
    tab("AllClansTabButton");
    GameSeconds(0.5);
    const std::size_t closed = Count("GET", "/squad/v1/list");
    GameSeconds(4.1);
    EXPECT_EQ(Count("GET", "/squad/v1/list"), closed) << "the poll stops with the page";

    // The search page asks for clans by name, minimum rating and region, each only when given.
    struct Asked {
        std::string Name;
        std::int32_t Rating;
        std::string Region;
        std::optional<std::string> Like, Gte, Country;
    };
    const std::vector<Asked> searches = {
        {"", -1, "", std::nullopt, std::nullopt, std::nullopt},
        {"Void", 0, "", "Void", "0", std::nullopt},
        {"Walk", 500, "NL", "Walk", "500", "NL"},
    };
    std::vector<bool> searching;
    std::vector<std::size_t> found;
    search->OnSearching += [&](bool busy) { searching.push_back(busy); };
    search->OnClansListReceived +=
        [&](std::optional<std::int32_t>, std::optional<std::int32_t>, const std::string&,
            const MainMenu::Clans::AllClansTabModel::ClanList& list) { found.push_back(list.size()); };
    for (const Asked& each : searches) {
        const std::size_t before = backend.Requests().size();
        search->SearchClans(each.Name, each.Rating, each.Region);
        ASSERT_TRUE(Until([&] { return searching.size() % 2 == 0 && !searching.empty() && !searching.back(); }));
        std::optional<BackendRequest> sent;
        const std::vector<BackendRequest> all = backend.Requests();
        for (std::size_t i = before; i < all.size(); ++i) {
            if (all[i].Method == "GET" && all[i].Path == "/clan/v1") {
                sent = all[i];
            }
        }
        ASSERT_TRUE(sent.has_value()) << each.Name;
        EXPECT_EQ(sent->QueryParameter("name.like"), each.Like) << sent->Query;
        EXPECT_EQ(sent->QueryParameter("minLevel.gte"), each.Gte) << sent->Query;
        EXPECT_EQ(sent->QueryParameter("country.eq"), each.Country) << sent->Query;
    }
    EXPECT_EQ(found.size(), searches.size()) << "every answer reaches the list";
    EXPECT_GE(found.front(), 1u) << "the new clan is among all clans";

    // Leaving: no clan, and none remembered.
    auto* service = dynamic_cast<Transport::ClanService*>(ServiceManager::GetService<ClanService>().Get());
    ASSERT_NE(service, nullptr);
    service->LeaveClan(true, nullptr);
    ASSERT_TRUE(Until([&] { return heard.back() == "disposed"; }));
    EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()), (std::vector<std::string>{"none", "disposed"}));
    EXPECT_TRUE(Until([&] {
        const std::string kept = profiles->Member("PrevClanId");
        return kept == "null" || kept == "\"\"";
    })) << profiles->Member("PrevClanId");

    // The window closes from its close button.
    content->Find("Close")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(content->gameObject().activeSelf());
}

// The guild window's creation form, from the hub's guild button: the built-in banners, the region list, the
// rating and access type controls, and a founding that the backend keeps with all of them.
TEST_F(StartupTest, TheGuildWindowsFormsFoundAClanWithItsSettingsAndTheSearchListsIt) {
    // The banners, regions and form settings are the game's own.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Returning(3, R"(, "Monet": 1000, "Level": 3)");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_TRUE(Until([&] { return Clan::IsReady; }));
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));
    // Found before it opens: an opened panelled window goes by its first page's name.
    Engine::Transform* content = Engine::GameObject::Find("GuildWindow")->transform().Find("Content");
    Engine::Button* guild = Engine::GameObject::Find("GuildsButton")->GetComponent<Engine::Button>();
    ASSERT_TRUE(Until([&] { return guild->interactable(); }));
    guild->onClick().Invoke();
    content->Find("Tabs")
        ->Find("ClanCreationTabButton")
        ->gameObject()
        .GetComponent<Engine::Button>()
        ->onClick()
        .Invoke();
    Engine::Transform* page = content->Find("Pages")->Find("ClanCreationTab");
    auto* form = page->gameObject().GetComponent<MainMenuClasses::View::SocialWindowClasses::ClanCreationTab>();
    ASSERT_NE(form, nullptr) << "the client's assembly puts the creation form on its page";
    ASSERT_TRUE(form->isActiveAndEnabled());
    const auto stores = Engine::Object::FindObjectsOfType<Shop::LowCurrencyPresenter>();
    ASSERT_EQ(stores.size(), 1U);
    EXPECT_EQ(form->_lowCurrencyPresenter, static_cast<Shop::ILowCurrencyPresenter*>(stores[0]))
        << "a shortage of gold offers the store's gold";
    const auto press = [&](const char* name) {
        page->Find(name)->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        GameSeconds(0.05);
    };

    // The game's own banners, in the picker the form opens.
    press("ChooseBanner");
    auto* banners = MainMenu::Clans::ClanBannerSelectionWindow::Instance();
    ASSERT_NE(banners, nullptr);
    ASSERT_GE(banners->_bannerItemsList.size(), 5U) << "the built-in banners fill the picker";
    const std::string banner = banners->_bannerItemsList[4].Get()->BannerId().value_or("");
    ASSERT_FALSE(banner.empty());
    banners->_bannerItemsList[4].Get()->OnClicked();
    banners->OnConfirmButtonClicked();
    EXPECT_EQ(form->BannerId(), banner);
    press("ChooseRegion");
    auto* regions = MainMenu::Clans::RegionSelectionWindow::Instance();
    ASSERT_GE(regions->Items().size(), 3U) << "the form hands the picker its regions";
    const std::string region = regions->Items()[2].Get()->RegionRaw();
    regions->Items()[2].Get()->OnClick()->Invoke();
    regions->OnConfirmButtonPressed();
    EXPECT_EQ(form->SelectedRegionRaw(), region);
    for (int i = 0; i < 3; ++i) {
        press("RatingUp");
    }
    const std::int32_t rating = form->RatingMinimum().Value();
    EXPECT_GT(rating, 0);
    press("AccessTypeLeft");
    form->_guildNameInputField.Get()->setText("Void Walkers");
    form->_descriptionInputField.Get()->setText("We walk");
    press("Create");

    const std::string created = Localization::GetText("UI_SOCIAL_NOTIFY_TXT_GUILD_CREATED");
    ASSERT_TRUE(Until(
        [&] {
            for (auto* shown : Engine::Object::FindObjectsOfType<Shell::WarningNotification>()) {
                if (shown->NotificationText() == created) {
                    return true;
                }
            }
            return false;
        },
        20))
        << "the form tells the founding's outcome";
    ASSERT_EQ(clans->ClanIds().size(), 1U);
    EXPECT_TRUE(Until([&] { return profiles->Member("Monet") == "0"; })) << profiles->Member("Monet");
    auto* service = dynamic_cast<Transport::ClanService*>(ServiceManager::GetService<ClanService>().Get());
    ASSERT_NE(service, nullptr);
    std::shared_ptr<Models::ClanInfoModel> kept;
    service->GetClanInfo(clans->ClanIds()[0], [&](bool, std::shared_ptr<Models::ClanInfoModel> info) { kept = info; });
    ASSERT_TRUE(Until([&] { return kept != nullptr; }));
    EXPECT_EQ(kept->Name, "Void Walkers");
    EXPECT_EQ(kept->Country, region);
    EXPECT_EQ(kept->Emblem.Id, banner);
    EXPECT_EQ(kept->MinLevel, rating);
    EXPECT_EQ(kept->AccessType, Models::ClanAccessType::Private);
    // The player's client follows the clan's settings as the backend tells them.
    ASSERT_TRUE(Until(
        [&] {
            const auto own = Clan::Instance()->CurrentClan();
            return own && own->Info.Emblem.Id == banner;
        },
        20));

    // The search page, shown first as the window opened, asked for every clan without a region; its search
    // button now lists the new clan.
    std::size_t searches = 0;
    for (const BackendRequest& request : backend.Requests()) {
        if (request.Method == "GET" && request.Path == "/clan/v1") {
            ++searches;
            EXPECT_EQ(request.QueryParameter("country.eq"), std::nullopt) << request.Query;
        }
    }
    EXPECT_EQ(searches, 1U) << "the first show of the search page searches by itself";
    content->Find("Tabs")->Find("AllClansTabButton")->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    Engine::Transform* searchPage = content->Find("Pages")->Find("AllClansTab");
    auto* search = searchPage->gameObject().GetComponent<MainMenuClasses::View::SocialWindowClasses::AllClansTabView>();
    ASSERT_NE(search, nullptr) << "the client's assembly puts the search tab on its page";
    search->_searchButton.Get()->onClick().Invoke();
    ASSERT_TRUE(Until([&] {
        const auto& shown = search->_infinityClanInfoScrollView.Get()->GetVisibleCellPlayerIds();
        return std::find(shown.begin(), shown.end(), clans->ClanIds()[0]) != shown.end();
    })) << "the new clan is listed";
    EXPECT_FALSE(search->_clansNotFound.Get()->activeSelf());
}

// An officer's letter from the clan message window reaches every other member's inbox; an empty topic or text
// only warns.
TEST_F(StartupTest, TheClanLetterGoesToTheOtherMembersOnceItHasATopicAndAText) {
    Returning(3, R"(, "Monet": 1500, "Level": 3)");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_TRUE(Until([&] { return Clan::IsReady; }));
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts));
    auto* window = MainMenu::Clans::ClanMessageWindow::Instance();
    ASSERT_NE(window, nullptr) << "the client's assembly makes the clan message window";
    Engine::Transform* content = window->transform().Find("Content");
    ASSERT_NE(content, nullptr);
    Engine::Button* send = content->Find("Send")->gameObject().GetComponent<Engine::Button>();

    // Without a clan nothing goes and the window stays open.
    window->Open();
    window->HeaderText("Topic");
    window->MessageText("Text");
    send->onClick().Invoke();
    GameSeconds(1);
    EXPECT_TRUE(inbox->Messages().empty());
    EXPECT_TRUE(content->gameObject().activeSelf());

    auto found = std::make_shared<Requests::PlayerCreateClan>();
    found->ClanName = "Void Walkers";
    found->ClanDescription = "We walk";
    found->ClanBannerId = "banner_1";
    bool created = false;
    found->ResultAction = [&](bool success, const std::string&, std::optional<std::int32_t>) { created = success; };
    found->Execute();
    ASSERT_TRUE(Until([&] { return created; }, 20));
    const std::string clanId = clans->ClanIds().at(0);
    ASSERT_TRUE(clans->Join(clanId, "friend-1"));
    ASSERT_TRUE(Until([&] { return Clan::Instance()->CurrentClan()->Info.Members.size() == 2; }, 20));

    const auto warnings = [] {
        std::vector<std::string> texts;
        for (auto* shown : Engine::Object::FindObjectsOfType<Shell::WarningNotification>()) {
            texts.push_back(shown->NotificationText());
        }
        return texts;
    };
    struct Empty {
        const char* topic;
        const char* text;
        const char* warning;
    };
    for (const Empty& c : std::vector<Empty>{{"", "", "UI_SOCIAL_GUILDMESSAGE_WARNING_EMPTY_TOPIC"},
                                             {"", "Text", "UI_SOCIAL_GUILDMESSAGE_WARNING_EMPTY_TOPIC"},
                                             {"Topic", "", "UI_SOCIAL_GUILDMESSAGE_WARNING_EMPTY_TEXT"}}) {
        window->HeaderText(c.topic);
        window->MessageText(c.text);
        send->onClick().Invoke();
        const std::vector<std::string> shown = warnings();
        EXPECT_NE(std::find(shown.begin(), shown.end(), Localization::GetText(c.warning)), shown.end())
            << c.topic << "/" << c.text;
        GameSeconds(4);
        EXPECT_TRUE(inbox->Messages().empty());
    }

    // A topic of spaces is one.
    window->HeaderText("  ");
    window->MessageText("Come to the arena");
    send->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return !content->gameObject().activeSelf(); })) << "the window closes once it is sent";
    const std::vector<InboxRoutes::Message> letters = inbox->Messages();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].Recipient, "friend-1") << "not the sender";
    EXPECT_EQ(letters[0].SenderId, PlayerId);
    EXPECT_NE(letters[0].Json.find("Come to the arena"), std::string::npos) << letters[0].Json;
    window->Open();
    EXPECT_EQ(window->HeaderText(), "");
    EXPECT_EQ(window->MessageText(), "");
}

// The inbox's ban notices as a test gives them to the ban service, until the inbox itself serves them.
struct ScriptedInbox : IBanInbox {
    Notifications notifications;
    std::vector<std::string> deleted;
    Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)> pushed;

    void GetBanNotifications(std::function<void(bool, Notifications)> callback) override {
        callback(true, notifications);
    }
    void DeleteMessage(const std::string& messageId) override { deleted.push_back(messageId); }
    Engine::Event<void(std::shared_ptr<BanNotificationMessageModel>)>& OnBanNotificationReceived() override {
        return pushed;
    }
    void Add(const std::string& id, const std::string& notificationId, const std::string& clause = {},
             DateTime expires = DateTime::MaxValue()) {
        auto notification = std::make_shared<BanNotificationMessageModel>();
        notification->Id = id;
        notification->NotificationId = notificationId;
        notification->ReportedRuleClause = clause;
        notification->Expires = expires;
        notifications.push_back(notification);
    }
};

// A menu pop-up that notes whether the home screen had finished sliding in when it was shown.
class StartupPopup : public Engine::MonoBehaviour, public Shell::IWaitingWindow {
public:
    std::optional<bool> ShownAfterAnimation;

    Shell::Priority Priority() const override { return Shell::Priority::GiftWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override { Shell::WaitingWindowsManager::Instance()->AddWindow(*this); }
    void ShowWindow() override {
        const auto* animation = Engine::Object::FindObjectOfType<Shell::HomeScreenAnimationPresenter>();
        ShownAfterAnimation = animation && animation->IsAnimationComplete();
    }

private:
    bool _opened = false;
};

TEST_F(StartupTest, TwoInboxNoticesAndAReportAlertHoldTheStartUpUntilTheThirdContinueThenTheMenuOpensItsPopups) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return ServiceManager::IsReady(); }));
    ServiceRef<ProfileBanService> bans = ServiceManager::GetService<ProfileBanService>();
    ASSERT_TRUE(bans);
    ScriptedInbox inbox;
    inbox.Add("message-1", "BANWIN_NOTIFY_WARNING_ONE");
    inbox.Add("message-2", "BANWIN_NOTIFY_REPORTALERT", "4.2");
    inbox.Add("message-3", "BANWIN_NOTIFY_WARNING_TWO");
    bans->SetInbox(&inbox);

    ASSERT_TRUE(Until([&] { return Step() == "WaitForBanNotifications"; })) << "stopped in " << Step();
    const auto opened = [] {
        std::vector<DialogWindow*> open;
        for (DialogWindow* dialog : DialogWindowSystem::Instance()->Dialogs()) {
            if (dialog->Opened()) {
                open.push_back(dialog);
            }
        }
        return open;
    };
    for (const std::string expected :
         {"BANWIN_NOTIFY_WARNING_ONE", "BANWIN_NOTIFY_REPORTALERT", "BANWIN_NOTIFY_WARNING_TWO"}) {
        ASSERT_TRUE(Until([&] { return opened().size() == 1; })) << expected;
        GameSeconds(1);
        ASSERT_EQ(opened().size(), 1U) << "one notice at a time";
        DialogWindow& dialog = *opened().front();
        EXPECT_EQ(dialog.Text(), expected);
        EXPECT_FALSE(dialog.HasClose);
        EXPECT_FALSE(Transition().RequestedRoute().has_value()) << "the start-up waits for every continue";
        EXPECT_TRUE(bans->ShouldBlockLoading);
        dialog.Press(0);
    }
    EXPECT_FALSE(bans->ShouldBlockLoading);
    EXPECT_EQ(inbox.deleted, (std::vector<std::string>{"message-1", "message-2", "message-3"}));

    ASSERT_TRUE(Until([&] { return Shell::WaitingWindowsManager::Instance() != nullptr; })) << "stopped in " << Step();
    auto* popup = Engine::GameObject::Create("Popup").AddComponent<StartupPopup>();
    popup->TryShow();
    ASSERT_TRUE(Until([&] { return popup->ShownAfterAnimation.has_value(); })) << "stopped in " << Step();
    EXPECT_TRUE(*popup->ShownAfterAnimation);
    EXPECT_EQ(Stages().Stage(), ApplicationStage::MainMenu);
    popup->Opened(false);
    Frames(2);
    EXPECT_FALSE(Shell::WaitingWindowsManager::Instance()->IsHaveWindows());
    bans->SetInbox(nullptr);
}

// The dialogs open now.
std::vector<DialogWindow*> OpenedDialogs() {
    std::vector<DialogWindow*> open;
    for (DialogWindow* dialog : DialogWindowSystem::Instance()->Dialogs()) {
        if (dialog->Opened()) {
            open.push_back(dialog);
        }
    }
    return open;
}

TEST_F(StartupTest, OnlyAChatBanWithTimeLeftHoldsTheStartUpAndLiftedBansAreToldOnceTheMenuHasLoaded) {
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return ServiceManager::IsReady(); }));
    ServiceRef<ProfileBanService> bans = ServiceManager::GetService<ProfileBanService>();
    ScriptedInbox inbox;
    inbox.Add("ended", "BANWIN_REASON_SWEARING", {}, DateTime::UtcNow().AddHours(-1));
    inbox.Add("unblocked", "BANWIN_NOTIFY_UNBLOCK");
    inbox.Add("profile", "BANWIN_REASON_CHEAT");
    inbox.Add("chat", "BANWIN_REASON_SWEARING", {}, DateTime::UtcNow().AddHours(30));
    bans->SetInbox(&inbox);

    ASSERT_TRUE(Until([&] { return OpenedDialogs().size() == 1; })) << "stopped in " << Step();
    GameSeconds(1);
    ASSERT_EQ(OpenedDialogs().size(), 1U);
    EXPECT_EQ(OpenedDialogs().front()->Text(), "BANWIN_REASON_SWEARING") << "the ban with time left";
    EXPECT_FALSE(Transition().RequestedRoute().has_value());
    OpenedDialogs().front()->Press(0);
    EXPECT_FALSE(bans->ShouldBlockLoading) << "one counted notice";

    ASSERT_TRUE(Until([&] { return RouteChosen() && Stages().Stage() == ApplicationStage::MainMenu; }))
        << "stopped in " << Step();
    ASSERT_TRUE(Until([&] { return OpenedDialogs().size() == 1; }));
    EXPECT_EQ(OpenedDialogs().front()->Text(), "BANWIN_NOTIFY_UNBLOCK");
    OpenedDialogs().front()->Press(0);
    EXPECT_EQ(inbox.deleted, (std::vector<std::string>{"chat", "unblocked"})) << "the others stay in the inbox";
    bans->SetInbox(nullptr);
}

TEST_F(StartupTest, TheProfileBanDialogIsRenewedWhileTheBanLastsAndClosedWhenItIsLifted) {
    const DateTime expires = DateTime::UtcNow().AddHours(2);
    backend.Route("GET", "/blacklist/v1/history/*", [&](const BackendRequest&) {
        return BackendResponse{200,
                               {},
                               R"({"code": "BANWIN_REASON_CHEAT", "services": ["Profile"], "expires": )" +
                                   std::to_string(TimeUtils::UtcToUnixMilliSeconds(expires)) + "}"};
    });
    Returning();
    Start();
    ASSERT_TRUE(Until([&] { return RouteChosen() && Stages().Stage() == ApplicationStage::MainMenu; }))
        << "stopped in " << Step();
    ServiceRef<ProfileBanService> bans = ServiceManager::GetService<ProfileBanService>();
    Shell::BanNotificationSystem* notices = Shell::BanNotificationSystem::Instance();
    ASSERT_NE(notices, nullptr);
    notices->_banRefreshTime = 5;
    // From now on every profile route answers 403 (an answer of any other profile route would lift the ban, and
    // when one comes depends on the machine's speed); then a 403 is reported: the service fetches the ban and
    // keeps the profile banned.
    backend.Route("*", "/profile/*", [](const BackendRequest&) {
        return BackendResponse{403, {{"X-Ban-Id", "ban-7"}}, "{}"};
    });
    ASSERT_TRUE(Until([] { return !IoPending(0); }));
    bans->OnIsBannedHandler(backend.Url("/profile/v1/time"), std::string("ban-7"), true);
    ASSERT_TRUE(Until([&] { return OpenedDialogs().size() == 1; }));
    DialogWindow* first = OpenedDialogs().front();
    EXPECT_EQ(first->Text(), "BANWIN_REASON_CHEAT");
    EXPECT_TRUE(first->Buttons.empty());
    EXPECT_FALSE(first->HasClose);
    first->HideWindow();
    bans->OnProfileServiceBanned.Invoke("BANWIN_REASON_CHEAT", expires, true);
    Frames(2);
    ASSERT_EQ(OpenedDialogs().size(), 1U) << "neither a close request nor a second ban event adds one";
    EXPECT_EQ(OpenedDialogs().front(), first);

    GameSeconds(6);
    ASSERT_EQ(OpenedDialogs().size(), 1U);
    EXPECT_NE(OpenedDialogs().front(), first) << "renewed";
    backend.Route("*", "/profile/*", [](const BackendRequest&) { return BackendResponse{404, {}, "{}"}; });
    ASSERT_TRUE(Until([] { return !IoPending(0); }));
    bans->UnbanProfileService();
    Frames(2);
    EXPECT_TRUE(OpenedDialogs().empty());
    GameSeconds(6);
    EXPECT_TRUE(OpenedDialogs().empty());

    bans->OnChatIsBanned.Invoke("BANWIN_REASON_SWEARING", expires, true);
    ASSERT_NE(Shell::WarningWindow::Instance(), nullptr);
    ASSERT_NE(Shell::WarningWindow::Instance()->Notification(), nullptr);
    EXPECT_EQ(Shell::WarningWindow::Instance()->Notification()->NotificationText(), "BANWIN_NOTIFY_CHATBAN");
}

// The menu's start-up order: the welcome screen's check first, the match reports' check after its answer.
TEST_F(StartupTest, AFailedNewsCheckClosesTheWelcomeScreenAndTheOrderGoesOnToTheMatchReports) {
    Returning();
    ToTheLoadedMenu();
    ASSERT_TRUE(Until([] {
        return MainMenu::MatchReportProcessor::Instance() && MainMenu::MatchReportProcessor::Instance()->HasChecked();
    })) << "the start-up order never reached the match reports";
    ASSERT_NE(MainMenu::WelcomeScreenPresenter::Instance(), nullptr);
    EXPECT_EQ(MainMenu::WelcomeScreenPresenter::Instance()->State(), Shell::WelcomeScreenState::Closed);
    EXPECT_FALSE(MainMenu::WelcomeScreenPresenter::Instance()->Opened());
    EXPECT_EQ(Count("GET", "/news/v1"), 1U);
    EXPECT_EQ(Count("GET", "/match/v1/reports/unprocessed"), 1U);
    EXPECT_EQ(dynamic_cast<Shell::MenuNotificationSystem*>(Shell::MenuNotificationSystem::Instance())->Count(), 0U)
        << "no news badge without news";
}

// The rate prompt: asked of an unrated player with at least the configured wins (10 in the game's data), once
// the welcome screen's check has answered; the store visit is rewarded only after focus left and came back.
TEST_F(StartupTest, TheRatePromptAsksAnUnratedWinnerAndSavesTheRatingWithTheReward) {
    using MainMenuClasses::View::GameReviewsWindowClasses::GameReviewsWindow;
    std::vector<std::string> opened;
    Platform::PlatformUrlOpener = [&](const std::string& url) { opened.push_back(url); };
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Returning(3, R"(, "WinCount": 10, "GameRated": false)");
    ToTheLoadedMenu();
    ASSERT_TRUE(Until([] { return GameReviewsWindow::Instance() && GameReviewsWindow::Instance()->Opened(); }))
        << "no prompt at the threshold";
    EXPECT_NE(MainMenu::WelcomeScreenPresenter::Instance()->State(), Shell::WelcomeScreenState::Checking);
    GameReviewsWindow* window = GameReviewsWindow::Instance();
    GameSeconds(1);
    EXPECT_TRUE(window->_ratePanel->gameObject().activeInHierarchy()) << "the open prompt shows its content";
    window->_ratePanel->RateUsPressed();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://apps.example/android/voidtide"}));
    GameSeconds(1);
    const auto rewardShown = [&] {
        const Engine::CanvasGroup* group = window->_rewardPanel->_panelCanvasGroup.Get();
        return group->alpha() == 1.0F && group->interactable();
    };
    EXPECT_FALSE(rewardShown()) << "no reward before the store took the focus";
    Engine::Application::NotifyFocus(false);
    Engine::Application::NotifyFocus(true);
    ASSERT_TRUE(Until(rewardShown));
    window->_rewardPanel->TakePressed();
    ASSERT_TRUE(Until([&] { return profiles->Member("GameRated") == "true"; })) << profiles->Member("GameRated");
    EXPECT_EQ(profiles->Member("WinCount"), "0");
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(window->_ratePanel->gameObject().activeInHierarchy()) << "the closed prompt takes no taps";
    Platform::PlatformUrlOpener = nullptr;
}

// The profile members of players the prompt leaves alone: one win short, and rated already.
class RatePromptAbsenceTest : public StartupTest, public testing::WithParamInterface<const char*> {};

TEST_P(RatePromptAbsenceTest, NoPromptIsQueued) {
    using MainMenuClasses::View::GameReviewsWindowClasses::GameReviewsWindow;
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Returning(3, GetParam());
    ToTheLoadedMenu();
    ASSERT_TRUE(Until([] {
        return MainMenu::MatchReportProcessor::Instance() && MainMenu::MatchReportProcessor::Instance()->HasChecked();
    }));
    GameSeconds(2);
    ASSERT_NE(GameReviewsWindow::Instance(), nullptr);
    EXPECT_FALSE(GameReviewsWindow::Instance()->Opened());
}

INSTANTIATE_TEST_SUITE_P(Players, RatePromptAbsenceTest,
                         testing::Values(R"(, "WinCount": 9, "GameRated": false)",
                                         R"(, "WinCount": 40, "GameRated": true)"));

// The deletion window of a player whose profile deletion was asked for elsewhere ("resetProgress" pending).
struct RemoveProfileWindowTest : StartupTest {
    using Window = MainMenuClasses::View::RemoveProfileWindowClasses::RemoveProfileWindow;

    // The deletion dialogs open as each "confirm" preference is logged.
    struct ConfirmHub final : IAnalyticsHub {
        std::vector<std::vector<std::string>> dialogsAtConfirm;
        void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& values) override {
            if (service == KSTATS && eventName == "user_preference" && values.Text("prefrence_value") == "confirm") {
                dialogsAtConfirm.push_back(DeletionDialogTexts());
            }
        }
    };
    ConfirmHub confirms;
    ~RemoveProfileWindowTest() override { AnalyticsHub::Uninstall(confirms); }
    void PressApply(Window& window) {
        AnalyticsHub::Install(confirms);
        window._applyButton->onClick().Invoke();
        EXPECT_TRUE(confirms.dialogsAtConfirm.empty()) << "nothing is confirmed before the reset has answered";
    }

    Window* OpenWindow() {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        Returning();
        profiles->SetCommands(R"({"resetProgress": true})");
        ToTheLoadedMenu();
        Window* window = nullptr;
        EXPECT_TRUE(Until([&] {
            window = Engine::Object::FindObjectOfType<Window>();
            return window && window->Opened();
        })) << "the pending deletion queued no window";
        return window;
    }
    static bool ApplyEnabled(const Window& window) { return window._applyButton->interactable(); }
    static std::vector<std::string> DeletionDialogTexts() {
        std::vector<std::string> texts;
        for (DialogWindow* dialog : OpenedDialogs()) {
            if (dialog->Type == Window::DIALOG_TYPE) {
                texts.push_back(dialog->Text());
            }
        }
        return texts;
    }
};

TEST_F(RemoveProfileWindowTest, OnlyTheExactWordAllowsTheResetWhichDeletesTheRequestOnceTheBackendReset) {
    Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ApplyEnabled(*window)) << "apply is off until the word is typed";
    ASSERT_TRUE(Localization::GetKeyExists("UI_PROFILE_DELETE_TXT_DESCRIPTION"));
    EXPECT_EQ(window->_descriptionText->text(),
              TryFormatValues(Localization::GetText("UI_PROFILE_DELETE_TXT_DESCRIPTION"), "DELETE"));
    for (const char* typed : {"delete", "DELETE ", "DELET"}) {
        window->_inputField->setText(typed);
        EXPECT_FALSE(ApplyEnabled(*window)) << typed;
    }
    window->_inputField->setText("DELETE");
    ASSERT_TRUE(ApplyEnabled(*window));
    PressApply(*window);
    ASSERT_TRUE(Until([&] { return !DeletionDialogTexts().empty(); }));
    EXPECT_EQ(DeletionDialogTexts(),
              std::vector<std::string>{Localization::GetText("ID_TECHWIN_TXT_REMOVE_PROFILE_CONFIRMED")});
    EXPECT_EQ(confirms.dialogsAtConfirm, std::vector<std::vector<std::string>>{DeletionDialogTexts()})
        << "confirmed once, after its dialog";
    EXPECT_TRUE(Until([&] { return profiles->Commands() == "{}"; })) << profiles->Commands();
    EXPECT_NE(profiles->Member("Nickname"), "\"Back\"") << "the stored profile is the default one";
}

TEST_F(RemoveProfileWindowTest, AFailedResetShowsAnErrorAndKeepsTheRequestForTheNextMenuLoad) {
    backend.InjectFault("DELETE", "/profile/v1/progress", BackendFault{0, 500, {}, false, 0});
    Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->_inputField->setText("DELETE");
    PressApply(*window);
    ASSERT_TRUE(Until([&] { return !DeletionDialogTexts().empty(); }));
    EXPECT_EQ(DeletionDialogTexts(),
              std::vector<std::string>{Localization::GetText("ID_TECHWIN_TXT_REMOVE_PROFILE_FAILED")});
    EXPECT_EQ(confirms.dialogsAtConfirm, std::vector<std::vector<std::string>>{DeletionDialogTexts()});
    GameSeconds(1);
    EXPECT_EQ(profiles->Commands(), R"({"resetProgress":true})");
    EXPECT_EQ(::VT::Profile::Instance()->CurrentProfile()->Nickname().Value(), "Back")
        << "the client keeps the profile it had";
}

// NO in the withdrawal question keeps the window and what was typed; YES deletes the request and closes the
// window, so the pop-up queue may go on.
TEST_F(RemoveProfileWindowTest, WithdrawingDeletesTheRequestAndClosesTheWindowWhileNoKeepsIt) {
    Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->_inputField->setText("DEL");
    const auto question = [] {
        for (DialogWindow* dialog : OpenedDialogs()) {
            if (dialog->Type == Window::DIALOG_TYPE) {
                return dialog;
            }
        }
        return static_cast<DialogWindow*>(nullptr);
    };
    window->CancelButtonClicked();
    ASSERT_TRUE(Until([&] { return question() != nullptr; }));
    EXPECT_EQ(question()->Text(), Localization::GetText("ID_TECHWIN_DIALOG_REMOVE_PROFILE"));
    question()->Press(0);
    ASSERT_TRUE(Until([&] { return question() == nullptr; }));
    GameSeconds(1);
    EXPECT_TRUE(window->Opened());
    EXPECT_EQ(window->_inputField->text(), "DEL");
    EXPECT_EQ(profiles->Commands(), R"({"resetProgress":true})");

    window->CancelButtonClicked();
    ASSERT_TRUE(Until([&] { return question() != nullptr; }));
    question()->Press(1);
    EXPECT_TRUE(Until([&] { return profiles->Commands() == "{}"; })) << profiles->Commands();
    EXPECT_FALSE(window->Opened()) << "the end of the hide lets the queue go on";
}

// Pending commands that ask no deletion.
class RemoveProfileAbsenceTest : public RemoveProfileWindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(RemoveProfileAbsenceTest, NoWindowIsQueued) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Returning();
    profiles->SetCommands(GetParam());
    ToTheLoadedMenu();
    ASSERT_TRUE(Until([] {
        return MainMenu::MatchReportProcessor::Instance() && MainMenu::MatchReportProcessor::Instance()->HasChecked();
    }));
    GameSeconds(2);
    Window* window = Engine::Object::FindObjectOfType<Window>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Opened());
}

INSTANTIATE_TEST_SUITE_P(Commands, RemoveProfileAbsenceTest,
                         testing::Values("{}", R"({"resetProgress": false})", R"({"resetProgress": "true"})"));

TEST_F(StartupTest, AReturningPlayerSeesTheNewCriticalNewsOnceAndEveryUnseenItemRaisesTheNewsBadge) {
    Returning();
    // The first critical item is older than the second: the stored date is the first one's all the same.
    backend.Route("GET", "/news/v1", [](const BackendRequest&) {
        return BackendResponse{200,
                               {},
                               R"([{"id":"n1","title":"Storm","isCritical":true,"publicationDate":"1700000000000",)"
                               R"("content":""},{"id":"n2","title":"Patch","publicationDate":"1700000500000",)"
                               R"("content":""},{"id":"n3","title":"Outage","isCritical":true,)"
                               R"("publicationDate":"1700000900000","content":""}])"};
    });
    Start();
    ASSERT_TRUE(Until([] {
        const MainMenu::WelcomeScreenPresenter* welcome = MainMenu::WelcomeScreenPresenter::Instance();
        return welcome && welcome->Opened();
    })) << "stopped in "
        << Step();
    MainMenu::WelcomeScreenPresenter& welcome = *MainMenu::WelcomeScreenPresenter::Instance();
    // The news answer raises the badges before the screen is queued, and frames of no time may carry the menu's
    // creation and that answer at once: the count is of what the badge store holds, replayed to a late listener as
    // to a badge view. It outlives this body, as the subscription does.
    auto newsBadges = std::make_shared<int>(0);
    Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance();
    ASSERT_NE(badges, nullptr);
    badges->OnElementAdded().Subscribe([newsBadges](std::shared_ptr<const Shell::MenuNotification> added) {
        *newsBadges += added->Key == Shell::MenuNotificationKey::NEWS ? 1 : 0;
    });
    badges->Flush();
    EXPECT_EQ(*newsBadges, 3);
    ASSERT_EQ(welcome.GetNews().size(), 2U);
    EXPECT_EQ(welcome.GetNews()[0]->Id, "n1");
    EXPECT_EQ(welcome.GetNews()[1]->Id, "n3");
    Engine::Transform* windowRect = welcome.gameObject().transform().Find("Window");
    ASSERT_NE(windowRect, nullptr);
    Engine::GameObject* window = &windowRect->gameObject();
    EXPECT_TRUE(window->activeSelf());
    // One carousel page per critical item, the carousel started on its start page: the last of fewer pages.
    Engine::Transform* pages = window->transform().Find("FixedNews/Viewport/Pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->childCount(), 2);
    auto* carousel = window->GetComponentInChildren<MainMenu::FixedNewsController>(true);
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->PagesCount(), 2);
    EXPECT_EQ(carousel->FocusPageIndex(), 1);
    // Written by a profile operation, applied in a frame or two.
    EXPECT_TRUE(Until([] {
        return Profile::Instance()->CurrentProfile()->LastCriticalNewsPublicationDateTime ==
               TimeUtils::UnixSecondsToUtc(1700000000);
    }));

    welcome.gameObject().GetComponent<MainMenu::WelcomeScreenView>()->CloseButtonPressed();
    EXPECT_EQ(welcome.State(), Shell::WelcomeScreenState::Closed);
    EXPECT_FALSE(welcome.Opened());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(Until([] { return MainMenu::MatchReportProcessor::Instance()->HasChecked(); }));
    EXPECT_EQ(Count("GET", "/news/v1"), 1U);
}

TEST_F(StartupTest, AStoredMatchReportIsAppliedByTheMenusStartUpOrderAndMarkedProcessedOnce) {
    Returning();
    MatchmakerRoutes matchmaker(backend);
    matchmaker.AddReport("r-1", R"({"id":"r-1","matchId":"m-1","type":"FFA","map":"map_01","succeeded":true,)"
                                R"("processedPlayers":[],"players":[{"playerId":"player-1","place":1,)"
                                R"("ratingChange":12,"stat":{"isAlive":false,"kills":3,"assists":1,"deaths":1,)"
                                R"("gold":40,"bonus":5,"amuletsChange":2}}]})");
    ToTheLoadedMenu();
    ASSERT_TRUE(Until([] {
        return MainMenu::MatchReportProcessor::Instance() && MainMenu::MatchReportProcessor::Instance()->HasChecked();
    })) << "the start-up order never reached the match reports";
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->LastProcessedMatchReportId, "r-1");
    EXPECT_EQ(Count("PUT", "/match/v1/reports/r-1"), 1U);
    EXPECT_EQ(Count("GET", "/match/v1/reports/unprocessed"), 1U);
    EXPECT_EQ(matchmaker.ProcessedReports(), std::vector<std::string>{"r-1"});
}

// The whole road: the client in the main menu, the backend's matchmaker, and a dedicated match server in a process
// of its own on real UDP that hands its results to the backend.
// What the road's match server is told: how its match ends, the file whose appearance starts that ending, and the
// backend it reports to.
constexpr const char* RoadEndingVariable = "VT_ROAD_ENDING";
constexpr const char* RoadGoVariable = "VT_ROAD_GO";
constexpr const char* RoadModeVariable = "VT_ROAD_MODE";
constexpr const char* RoadServerKey = "road-server-key";
constexpr const char* RoadMap = "hex_castle_ready";
constexpr const char* RoadTeamMap = "hex_castle_3x3_ready";
// What a profile that earns amulets holds: two unlocked kill chests give the room for them.
constexpr const char* RoadKillChests = R"(, "ChestsForKills": [{"GUID": "kill-1", "Id": "400002", "State": 2}, )"
                                       R"({"GUID": "kill-2", "Id": "400002", "State": 2}])";

struct WholeRoadTest : StartupTest {
    MatchmakerRoutes matchmaker{backend};
    int port = 0;
    std::filesystem::path go;
    std::unique_ptr<TestProcess> server;

    // The host the client's endpoint is set back to by a soft reset, as the client's environment gives it.
    void SetUp() override {
        StartupTest::SetUp();
        setenv(DefaultEndpoint::HostSetting, backend.Host().c_str(), 1);
    }
    void TearDown() override {
        unsetenv(DefaultEndpoint::HostSetting);
        StartupTest::TearDown();
    }

    // The match server, ending its match as told once the test writes the go file: "clock" runs its clock out,
    // "drop" disconnects its players first, "timeout" also ends its Finished state after 2 s, "winner" leaves only
    // the first player standing (its fight starts without anyone, for watchers), "kills" has the first player kill
    // every enemy. mode: "FFA", "TEAM" or "DUEL".
    void StartTheServer(const std::string& ending, const std::string& mode = "FFA") {
        matchmaker.AcceptServerResults(RoadServerKey);
        // The battle the server names is built from the game's own resources.
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        port = SceneMatchTest::SceneMatch::FreeUdpPort();
        ASSERT_NE(port, 0);
        const std::filesystem::path roots = data / "server-roots";
        ASSERT_TRUE(backend.WriteCaStore(roots.string()));
        go = data / "go";
        server = std::make_unique<TestProcess>(
            "StartupTest.DISABLED_TheRoadsMatchServer",
            std::vector<std::string>{std::string(MatchPortVariable) + "=" + std::to_string(port),
                                     std::string(RoadEndingVariable) + "=" + ending,
                                     std::string(RoadGoVariable) + "=" + go.string(),
                                     std::string(RoadModeVariable) + "=" + mode, "VT_BACKEND_HOST=" + backend.Host(),
                                     std::string("VT_SERVER_KEY=") + RoadServerKey, "VT_ROOT_STORE=" + roots.string()},
            data / "server.log");
        ASSERT_TRUE(server->Started());
    }
    bool Told(const std::string& line) const { return server->Output().find(line + "\n") != std::string::npos; }
    // Until done() holds while the server works in real time: the clock is paced to it.
    // Each rewards window seen is counted, with what its animation showed.
    bool WithTheServer(const std::function<bool()>& done, double seconds = 120) {
        return Until(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                NoteTheRewards();
                return done() || server->Status().has_value();
            },
            seconds);
    }
    struct Rewards {
        int Place = 0;
        std::int64_t RatingDelta = 0;
        int Keys = 0;
        int Amulets = 0;
        int Coins = 0;
        int Bonus = 0;
    };
    std::vector<Rewards> rewardsShown;
    bool rewardsLive = false;
    void NoteTheRewards() {
        const GameOverNewRewardsWindow* window = GameOverNewRewardsWindow::Instance();
        const bool live = window && window->gameObject().activeInHierarchy() && window->_rewardsAnimation.Get();
        if (live && !rewardsLive) {
            const GameOverNewRewardsAnimation& shown = *window->_rewardsAnimation.Get();
            rewardsShown.push_back({shown.Place(), shown.RatingDelta(), shown.KeyCount(), shown.AmuletCount(),
                                    shown.CoinDelta(), shown.BonusDelta()});
        }
        rewardsLive = live;
    }
    // The backend's report of the match, once the server has handed its results in, and the player's entry in it.
    void TheReport(nlohmann::json& report, nlohmann::json& mine) {
        WithTheServer([&] { return !matchmaker.UnprocessedReports().empty(); });
        const std::vector<std::string> reports = matchmaker.UnprocessedReports();
        ASSERT_FALSE(reports.empty()) << "no report" << Described();
        report = nlohmann::json::parse(reports[0]);
        for (const nlohmann::json& player : report["players"]) {
            if (player.value("playerId", std::string()) == PlayerId) {
                mine = player;
            }
        }
        ASSERT_TRUE(mine.is_object()) << report.dump();
    }
    // Back in the menu with the rewards window up: its next button closes it.
    void ThroughTheRewardsToTheMenu() {
        ASSERT_TRUE(WithTheServer([&] {
            const GameOverNewRewardsWindow* window = GameOverNewRewardsWindow::Instance();
            return InTheMenu() && window && window->_nextButton->alpha() > 0.99F;
        })) << "the rewards window's next button comes once the menu is up"
            << Described();
        EXPECT_FALSE(ServerLostShown());
        GameOverNewRewardsWindow::Instance()->_nextButtonControl->onClick().Invoke();
        // A team battle's chain shows its statistics after the rewards, under the menu: the player closes them.
        ASSERT_TRUE(WithTheServer([] {
            if (GameOverResultWindow* statistics = GameOverResultWindow::Instance();
                statistics && statistics->IsOpened()) {
                statistics->Close();
            }
            return GameOverWindow::Instance() == nullptr && GameOverNewRewardsWindow::Instance() == nullptr &&
                   GameOverResultWindow::Instance() == nullptr;
        })) << Described();
        EXPECT_TRUE(InTheMenu());
    }
    // The report was applied once, with the rewards the player saw, and the backend holds the saved profile.
    void AppliedAndSavedOnce(const nlohmann::json& report, const nlohmann::json& mine) {
        const std::string reportId = report.value("id", std::string());
        ASSERT_TRUE(WithTheServer([&] {
            const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
            return saved.is_object() && saved.value("LastProcessedMatchReportId", std::string()) == reportId;
        })) << profiles->Document();
        WithTheServer([] { return false; }, 3);
        EXPECT_EQ(matchmaker.ProcessedReports(), std::vector<std::string>{reportId});
        EXPECT_EQ(Count("PUT", "/match/v1/reports/" + reportId), 1U);
        ASSERT_EQ(rewardsShown.size(), 1U) << "one rewards window";
        EXPECT_EQ(rewardsShown[0].Place, mine.value("place", -1) + 1) << mine.dump();
        EXPECT_EQ(rewardsShown[0].RatingDelta, mine.value("ratingChange", -1)) << mine.dump();
        const nlohmann::json& stat = mine["stat"];
        EXPECT_EQ(rewardsShown[0].Amulets, stat.value("amuletsChange", -1)) << "the amulets the rewards showed";
        EXPECT_EQ(rewardsShown[0].Coins, stat.value("gold", -1)) << "the coins the rewards showed";
        EXPECT_EQ(rewardsShown[0].Bonus, stat.value("bonus", -1)) << "the bonus coins the rewards showed";
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document());
        const ProfileModel& profile = *Profile::Instance()->CurrentProfile();
        EXPECT_EQ(profile.LastProcessedMatchReportId, reportId);
        EXPECT_EQ(saved.value("Monet", -1), 300 + mine["stat"].value("gold", 0) + mine["stat"].value("bonus", 0))
            << mine.dump();
        EXPECT_EQ(saved.value("Monet", -1), profile.Monet().Value());
        // The menu's chest slots spend arriving keys into the slot chests, so the keys are counted wherever they went.
        int keys = saved.value("CurrentChestKeys", -1);
        for (const nlohmann::json& chest : saved.value("Chests", nlohmann::json::array())) {
            keys += chest.value("KeysCount", 0);
        }
        EXPECT_EQ(keys, 1 + rewardsShown[0].Keys) << "the keys the rewards showed";
        EXPECT_EQ(saved.value("CurrentChestKeys", -1), profile.CurrentChestKeys().Value());
        EXPECT_EQ(saved.value("RealRating", std::int64_t{-1}), profile.RealRating().Value());
        EXPECT_EQ(saved.value("KillsForChest", -1), amuletsStored) << "the amulets the profile stored";
        EXPECT_EQ(saved.value("KillsForChest", -1), profile.KillsForChest().Value());
        if (!expectedExit.empty()) {
            EXPECT_EQ(finishedExits, std::vector<std::string>{expectedExit}) << "one finish_match, with the exit";
        }
    }
    // What the profile's amulets are once the report is applied (a free-for-all stores none), and the exit type
    // the finish_match event names.
    int amuletsStored = 0;
    std::string expectedExit;
    std::vector<std::string> finishedExits;
    void ListenToFinishedMatches() {
        Requests::RequestAnalyticCollector::Instance().FinishMatchTrigger.Subscribe(
            [this](const std::string& name, const Requests::AnalyticProperties& properties) {
                if (name == "finish_match") {
                    const Engine::Any* exit = properties.Find("exit_type");
                    const std::string* text = exit ? exit->As<std::string>() : nullptr;
                    finishedExits.push_back(text ? *text : "none");
                }
            });
    }
    void Go() { std::ofstream(go) << "go"; }
    // A returning player with coins, a key and room for amulets is placed on a server of the mode given, whose first
    // player kills every enemy once the test says go.
    void JoinAMatchWonOnKills(const std::string& mode) {
        Returning(3, std::string(R"(, "Monet": 300, "CurrentChestKeys": 1)") + RoadKillChests);
        ListenToFinishedMatches();
        ASSERT_NO_FATAL_FAILURE(StartTheServer("kills", mode));
        ASSERT_NO_FATAL_FAILURE(SearchAndJoin());
    }
    // From the won match's rewards back to the menu, where its report is applied and saved once and the profile
    // stores the amulets given.
    void BackFromAWinAndSavedOnce(const nlohmann::json& report, const nlohmann::json& mine, int amulets) {
        ASSERT_NO_FATAL_FAILURE(ThroughTheRewardsToTheMenu());
        amuletsStored = amulets;
        expectedExit = "winner";
        AppliedAndSavedOnce(report, mine);
    }
    static bool PlaceWindowShown() {
        const GameOverWindow* window = GameOverWindow::Instance();
        return window && window->PlaceWindow() && window->PlaceWindow()->gameObject().activeInHierarchy();
    }
    // The dropped player's match ends.
    void GoToTheEnd() { std::ofstream(go.string() + ".end") << "go"; }
    std::string Described() {
        ApplicationStageController* stages = ApplicationStageController::Current();
        const auto* holder = ApplicationStageControllerSingleton::Instance();
        const MainMenu::MatchReportProcessor* processor = MainMenu::MatchReportProcessor::Instance();
        std::string text =
            "\nclient: stage " +
            (stages ? std::to_string(static_cast<int>(stages->Stage())) + (stages->IsTransitioning() ? " moving" : "")
                    : std::string("none")) +
            ", step " + (holder && holder->InitializationToReady() ? Step() : std::string("-")) + ", loaded " +
            std::to_string(Application::Instance() && Application::Instance()->IsLoaded()) + ", game over " +
            std::to_string(GameOverWindow::Instance() != nullptr) + ", rewards " +
            std::to_string(GameOverNewRewardsWindow::Instance() != nullptr) + ", reports checked " +
            std::to_string(processor && processor->HasChecked()) + ", processed " +
            std::to_string(matchmaker.ProcessedReports().size()) + ", asked " +
            std::to_string(Count("GET", "/match/v1/reports/unprocessed"));
        for (const std::string& report : matchmaker.UnprocessedReports()) {
            text += "\nunprocessed: " + report;
        }
        return text + "\n--- server ---\n" + server->Output();
    }

    static Engine::GameObject* PlayButton() {
        auto* view = Engine::Object::FindObjectOfType<MainMenu::PlayButtonView>();
        for (Engine::Button* button :
             view ? view->gameObject().GetComponentsInChildren<Engine::Button>(true) : std::vector<Engine::Button*>{}) {
            if (button->gameObject().name() == "Play") {
                return &button->gameObject();
            }
        }
        return nullptr;
    }
    bool InTheMenu() {
        return Stages().Stage() == ApplicationStage::MainMenu && !Stages().IsTransitioning() &&
               Application::Instance() && Application::Instance()->IsLoaded();
    }
    static bool ServerLostShown() {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        for (DialogWindow* dialog : dialogs ? dialogs->Dialogs() : std::vector<DialogWindow*>{}) {
            if (dialog->Type == DialogWindowSystem::SERVER_LOST && dialog->Opened()) {
                return true;
            }
        }
        return false;
    }
    // Searches from the main menu's play button and is placed by the matchmaker on the road's server, which it joins.
    void SearchAndJoin() {
        ASSERT_TRUE(WithTheServer([&] { return Told("serving"); })) << Described();
        ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
        ASSERT_NO_FATAL_FAILURE(SearchAndJoinFromTheMenu());
    }
    void SearchAndJoinFromTheMenu() {
        ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts, &matchmaker));
        Engine::GameObject* play = nullptr;
        ASSERT_TRUE(Until([&] { return (play = PlayButton()) && play->activeInHierarchy(); }));
        Engine::PointerDriver(runtime, FrameTime).TapOn(*play);
        ASSERT_TRUE(WithTheServer([&] { return matchmaker.WaitingCount() == 1; })) << Described();
        ASSERT_FALSE(matchmaker.Place({"127.0.0.1", port, RoadMap, 1}).empty());
        ASSERT_TRUE(WithTheServer([&] { return Told("entered player-1") && Told("fighting"); })) << Described();
        ASSERT_TRUE(WithTheServer([] {
            return Player::My() != nullptr && GameSession::Instance() &&
                   GameSession::Instance()->State.Get() == GameSessionState::InProgress;
        })) << Described();
        EXPECT_EQ(Stages().Stage(), ApplicationStage::RemoteBattle);
    }
    // The player steers its avatar with the movement stick; true once the avatar has gone some way.
    bool Steer() {
        Engine::PointerDriver finger(runtime, FrameTime, [this](int frames) {
            for (int i = 0; i < frames; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                Frames(1);
            }
        });
        Engine::GameObject* stick = nullptr;
        if (!WithTheServer([&] { return (stick = Engine::GameObject::Find(Hud::MovementStickName)) != nullptr; })) {
            return false;
        }
        // The controls take touches once the loading screen has gone, which takes longer on a loaded machine:
        // a stroke that lands before then is tried again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            finger.Frames(100);
            if (!Player::My()) {
                return false;
            }
            const Engine::Vector3 start = Player::My()->transform().position();
            const Engine::Vector2 from = Engine::PointerDriver::ScreenPointOf(*stick);
            finger.Press(from);
            for (int i = 1; i <= 4; ++i) {
                finger.MoveTo(from + Engine::Vector2{40.0F * static_cast<float>(i), 0});
            }
            finger.Hold(1.5);
            finger.Release();
            if (Player::My() && Engine::Vector3::Distance(start, Player::My()->transform().position()) > 0.5F) {
                return true;
            }
        }
        return false;
    }
};

// The road's match server: the dedicated server's free-for-all on the UDP port, with the backend configured, so
// that it plays the players' stored profiles and hands its final results to the backend. Prints "serving" once it
// listens, "entered <id>" for each player who enters, "fighting" once its fight has begun (with two bots, at
// the first player's entry, or at once with three for "winner"), "ending" when the go file appears ("dropped" too,
// the clock then running out once the go file's ".end" appears), and each later state. Runs until the test that started
// it ends it (or three minutes pass).
TEST_F(StartupTest, DISABLED_TheRoadsMatchServer) {
    const char* port = std::getenv(MatchPortVariable);
    const char* endingText = std::getenv(RoadEndingVariable);
    const char* goText = std::getenv(RoadGoVariable);
    const char* modeText = std::getenv(RoadModeVariable);
    ASSERT_TRUE(port && endingText && goText && modeText) << "the whole road's cases start this one";
    const std::string ending = endingText;
    const std::string mode = modeText;
    const std::filesystem::path goFile = goText;
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    SceneMatchTest::SceneMatch match(1.0 / DedicatedServer::FrameRate);
    SceneMatchTest::ScenePeer& server = match.Make(SceneMatchTest::SceneMatch::ServerName);
    server.Started = server.World->Run([&] {
        // The command line names the free-for-all and the team battle; a duel's server takes its mode as the
        // matchmaker's placement hands it over, before its scene is up.
        const ServerCommandLineResult parsed = ParseServerCommandLine(
            {"local", "-g", mode == "TEAM" ? "TEAM" : "FFA", "-m", mode == "TEAM" ? RoadTeamMap : RoadMap, "-p", port});
        if (!parsed.CommandLine || !DedicatedServer::Start(*parsed.CommandLine, match.Udp(server))) {
            return false;
        }
        if (mode == "DUEL") {
            Application::Instance()->GameMode(GameModeType::Duel);
        }
        return true;
    });
    ASSERT_TRUE(server.Started);
    const auto say = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    say("serving");
    std::vector<std::string> entered;
    bool started = false;
    bool fighting = false;
    bool ended = false;
    bool cut = false;
    auto state = GameSessionState::Created;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (std::chrono::steady_clock::now() < deadline) {
        match.Step(1);
        server.World->Run([&] {
            GameSession* session = GameSession::Instance();
            if (!session) {
                return;
            }
            for (const auto& known : session->GetKnownPlayers()) {
                if (known->HasEntered && !known->IsBot &&
                    std::find(entered.begin(), entered.end(), known->UserId) == entered.end()) {
                    entered.push_back(known->UserId);
                    say("entered " + known->UserId);
                }
            }
            if (!started && (ending == "winner" || !entered.empty())) {
                started = true;
                const int bots = mode == "TEAM" ? 5 : mode == "DUEL" ? 1 : ending == "winner" ? 3 : 2;
                for (int i = 0; i < bots; ++i) {
                    session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
                }
                session->IsForceStartGame = true;
                if (ending == "timeout") {
                    session->GetGameMode()->_fullFinishDuration = 2.0F;
                }
            }
            if (!fighting && session->State.Get() == GameSessionState::InProgress) {
                fighting = true;
                say("fighting");
            }
            if (fighting && !ended && std::filesystem::exists(goFile)) {
                ended = true;
                say("ending");
                if (ending == "drop") {
                    for (const auto& connection : Application::Instance()->NetworkManager->server().Connections()) {
                        connection->Disconnect();
                    }
                    say("dropped");
                } else if (ending == "winner") {
                    const auto& all = session->SessionPlayers().AllPlayers();
                    for (std::size_t i = 1; i < all.size(); ++i) {
                        Gameplay::Model::AgentOf(dynamic_cast<Player*>(all[i]))->Loose();
                    }
                } else if (ending != "kills") {
                    session->RemainGameDuration = 0.0F;
                }
            }
            // The player's hits, until no enemy stands: each kill is the player's.
            if (ending == "kills" && ended && session->State.Get() == GameSessionState::InProgress) {
                const auto& all = session->SessionPlayers().AllPlayers();
                Player* killer = nullptr;
                for (SessionAvatar* avatar : all) {
                    auto* player = dynamic_cast<Player*>(avatar);
                    killer = !killer && player && !player->IsBot() ? player : killer;
                }
                for (SessionAvatar* avatar : killer ? all : std::vector<SessionAvatar*>{}) {
                    auto* agent = Gameplay::Model::AgentOf(dynamic_cast<Player*>(avatar));
                    if (avatar != killer && agent && agent->IsAlive() &&
                        session->SessionPlayers().IsEnemy(killer, avatar, false)) {
                        agent->LifesLeft(1);
                        agent->ReceiveDamage(killer->AsNetId(), 9999, DamageReason::Weapon, "Road", "",
                                             avatar->transform().position(), {}, {}, false);
                    }
                }
            }
            // The dropped player's match goes on until the test has seen the player back in the menu.
            if (ending == "drop" && ended && !cut && std::filesystem::exists(goFile.string() + ".end")) {
                cut = true;
                session->RemainGameDuration = 0.0F;
            }
            if (session->State.Get() != state) {
                state = session->State.Get();
                say("state " + std::to_string(static_cast<int>(state)));
            }
        });
        std::this_thread::sleep_for(std::chrono::duration<double>(match.Frame()));
    }
}

// From the main menu to saved rewards: the player searches, is placed on the server, plays with bots and kills them,
// sees its place and the server's figures in its rewards, and is back in the menu, where the report the backend
// built from the server's results is applied once and saved. A free-for-all's amulets stay out of the profile.
TEST_F(WholeRoadTest, AFoundMatchIsPlayedToItsEndAndItsRewardsAreTheServersAndSavedOnce) {
    ASSERT_NO_FATAL_FAILURE(JoinAMatchWonOnKills("FFA"));
    EXPECT_TRUE(Steer()) << "the avatar moves on the player's stick" << Described();
    Go();

    ASSERT_TRUE(WithTheServer(PlaceWindowShown)) << Described();
    const int place = GameOverWindow::Instance()->PlaceWindow()->_place;
    nlohmann::json report;
    nlohmann::json mine;
    ASSERT_NO_FATAL_FAILURE(TheReport(report, mine));
    ASSERT_TRUE(WithTheServer([&] { return !rewardsShown.empty(); })) << Described();
    EXPECT_EQ(rewardsShown[0].Place, place);
    EXPECT_NE(GameOverWindow::Instance(), nullptr) << "the match's own chain shows them";
    EXPECT_EQ(place, 1) << "the player killed every bot";
    EXPECT_EQ(mine["stat"].value("amuletsChange", -1), 2) << "a free-for-all's amulets are its kills";
    BackFromAWinAndSavedOnce(report, mine, 0);
}

// The whole road as the collector sees it: the player opens and reads the news and closes it, searches, plays a
// match on the dedicated server, is back in the menu and starts unlocking a slot chest. The events reach the
// collector in the order they happened, each with its own properties in order and after them only the hub's.
TEST_F(WholeRoadTest, TheWholeRoadsEventsReachTheCollectorInOrderEachWithOnlyItsOwnProperties) {
    CollectorRoutes collector(backend);
    Returning(3, std::string(
                     R"(, "Monet": 300, "CurrentChestKeys": 1, "TomeNotificated": true, "Chests": [{"GUID": "slot-1", )"
                     R"("Id": "400004", "State": 0, "ChestIndex": 0, "KeysCount": 10, )"
                     R"("SoftCurrencyAmount": 100, "Cards": []}])") +
                     RoadKillChests);
    ListenToFinishedMatches();
    ASSERT_NO_FATAL_FAILURE(StartTheServer("kills", "FFA"));
    ASSERT_TRUE(WithTheServer([&] { return Told("serving"); })) << Described();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    ASSERT_TRUE(Until([] {
        auto* hub = AnalyticsClasses::Analytics::Instance();
        return hub && !hub->WaitingForDependencies();
    }));
    Frames(20);
    MainMenu::CommunityWindowPresenter* news = MainMenu::CommunityWindowPresenter::Instance();
    ASSERT_NE(news, nullptr);
    news->Open();
    Frames(20);
    news->ReadNewsPost("n1", "1700000000000", "1700360000000");
    news->Close();
    Frames(20);
    ASSERT_NO_FATAL_FAILURE(SearchAndJoinFromTheMenu());
    EXPECT_TRUE(Steer()) << Described();
    // Long enough for the match's experience file to be written with its samples.
    WithTheServer([] { return false; }, 6);
    Go();
    ASSERT_TRUE(WithTheServer(PlaceWindowShown)) << Described();
    nlohmann::json report;
    nlohmann::json mine;
    ASSERT_NO_FATAL_FAILURE(TheReport(report, mine));
    ASSERT_NO_FATAL_FAILURE(ThroughTheRewardsToTheMenu());
    // Back in the menu the player starts unlocking the slot chest from its information window.
    MainMenu::Lootbox::LootboxPresenter* slot = nullptr;
    ASSERT_TRUE(WithTheServer([&] {
        for (auto* each : Engine::Object::FindObjectsOfType<MainMenu::Lootbox::LootboxPresenter>(true)) {
            slot = each->GUID() == "slot-1" && each->gameObject().activeInHierarchy() ? each : slot;
        }
        return slot != nullptr;
    })) << Described();
    Engine::PointerDriver(runtime, FrameTime).TapOn(slot->gameObject());
    ASSERT_TRUE(WithTheServer([] {
        const auto* info = MainMenu::Lootbox::ChestInfoWindow::Instance();
        return info && info->IsOpen() && info->_buttons.Get() && info->_buttons.Get()->_acquireButton.Get() &&
               info->_buttons.Get()->_acquireButton.Get()->gameObject().activeInHierarchy();
    })) << Described();
    Engine::PointerDriver(runtime, FrameTime)
        .TapOn(MainMenu::Lootbox::ChestInfoWindow::Instance()->_buttons.Get()->_acquireButton.Get()->gameObject());
    const auto sentStart = [&] {
        for (const CollectorRoutes::Event& event : collector.EventsOfType("stream_lootbox")) {
            if (event.Value("action") == "start") {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WithTheServer([&] { return !collector.EventsOfType("finish_match").empty() && sentStart(); }))
        << Described();

    // What the hub adds to every event, after the event's own properties.
    const std::set<std::string> hubKeys = {
        "referal",           "referal_campaign",   "local_timestamp",   "timezone",         "bundle_version",
        "p_balance_version", "g_balance_version",  "user_id",           "first_timestamp",  "user_level",
        "user_gold",         "user_ruby",          "solo_rating",       "spent_dollars",    "spent_bank",
        "spent_offer_real",  "spent_offer_ingame", "count_bank",        "count_offer_real", "count_offer_ingame",
        "last_bank",         "last_offer_real",    "last_offer_ingame", "price_first",      "price_last",
        "start_version",     "match_num",          "friends_social",    "friends_total",    "client_timestamp",
        "event_num",         "session_id",         "event_id",          "device_id_vendor", "device_id_ad",
        "client_version"};
    const std::vector<std::string> loading = {
        "screen_name", "lang",      "synchronized",   "loading_type", "status",      "loading_time",  "device_model",
        "os_version",  "cpu_cores", "core_frequency", "ram",          "screen_size", "battery_level", "cheats_enabled"};
    const std::map<std::string, std::vector<std::string>> ownKeys = {
        {"users_flow", {"action_type", "source", "target", "source_time", "touch_num"}},
        {"news", {"action", "news_id", "publication_date", "end_date", "value"}},
        {"search_queue", {"search_type", "squad_id", "action", "match_id", "search_time", "pings"}},
        {"start_match",
         {"match_type", "match_id", "map_id", "search_time", "unlocked_cards", "mana_spent", "partner_1", "partner_2",
          "partner_type1", "partner_type2", "connection", "ping", "vsync", "auto_aim", "ai_rating"}},
        {"finish_match",
         {"match_id",        "match_type",  "map_id",    "fps",       "ping",       "packet_loss", "echo_ping",
          "max_packet_loss", "disconnects", "exit_type", "ai_rating", "kills_ffa",  "deatsh_ffa",  "assists_ffa",
          "1st_ffa",         "2nd_ffa",     "3rd_ffa",   "4th_ffa",   "5th_ffa",    "6th_ffa",     "abandons_ffa",
          "abandons_3x3",    "wins_3x3",    "loses_3x3", "kills_3x3", "deaths_3x3", "assists_3x3"}},
        {"stream_lootbox", {"action", "item_id", "slot_placed", "slot_1", "slot_2", "slot_3", "slot_4", "time_left"}}};
    const std::vector<CollectorRoutes::Event> events = collector.Events();
    for (const CollectorRoutes::Event& event : events) {
        std::vector<std::string> expected;
        if (event.Type == "login" && event.Value("loading_type") == "normal") {
            expected = loading;
            if (event.Value("status") == "finish") {
                expected.push_back("loading_steps_time");
            }
        } else if (const auto found = ownKeys.find(event.Type); found != ownKeys.end()) {
            expected = found->second;
        } else {
            continue;
        }
        // The start of a match names each card of the deck after its fixed properties.
        if (event.Type == "start_match") {
            for (std::size_t i = expected.size(); i < event.Data.size() && event.Data[i].first.starts_with("spell_");
                 ++i) {
                expected.push_back("spell_" + std::to_string(expected.size() - 14));
            }
        }
        std::vector<std::string> own;
        std::vector<std::string> others;
        for (std::size_t i = 0; i < event.Data.size(); ++i) {
            (i < expected.size() ? own : others).push_back(event.Data[i].first);
        }
        EXPECT_EQ(own, expected) << event.Type;
        for (const std::string& key : others) {
            EXPECT_TRUE(hubKeys.count(key)) << event.Type << " carries " << key;
        }
    }

    // The road's steps, in the order they reached the collector.
    const std::vector<std::array<std::string, 3>> steps = {{"users_flow", "target", "CommunityWindow"},
                                                           {"news", "action", "read"},
                                                           {"users_flow", "source", "CommunityWindow"},
                                                           {"search_queue", "action", "preparing"},
                                                           {"search_queue", "action", "searching_requested"},
                                                           {"search_queue", "action", "searching"},
                                                           {"search_queue", "action", "suceeded"},
                                                           {"search_queue", "action", "loaded"},
                                                           {"search_queue", "action", "start_match"},
                                                           {"start_match", "match_type", "duel"},
                                                           {"login", "screen_name", "match_ending"},
                                                           {"finish_match", "exit_type", "winner"},
                                                           {"stream_lootbox", "action", "start"}};
    std::size_t next = 0;
    for (const CollectorRoutes::Event& event : events) {
        if (next < steps.size() && event.Type == steps[next][0] && event.Value(steps[next][1]) == steps[next][2]) {
            ++next;
        }
    }
    EXPECT_EQ(next, steps.size()) << "missing or out of order from " << steps[std::min(next, steps.size() - 1)][0]
                                  << " " << steps[std::min(next, steps.size() - 1)][2];
    const std::vector<CollectorRoutes::Event> finished = collector.EventsOfType("finish_match");
    ASSERT_EQ(finished.size(), 1U);
    EXPECT_EQ(finished[0].Value("match_type"), "ffa");
    EXPECT_NE(finished[0].Value("fps").value_or("0").substr(0, 1), "0") << "the match's frame rates were recorded";
    EXPECT_EQ(collector.Refused(), 0U);
}

// A duel from the main menu: the player takes its opponent's lives, the duel's chain runs to its rewards, and back
// in the menu the profile stores the amulets the duel won.
TEST_F(WholeRoadTest, ADuelWonOnThePlayersKillsReturnsToTheMenuAndStoresItsAmulets) {
    ASSERT_NO_FATAL_FAILURE(JoinAMatchWonOnKills("DUEL"));
    EXPECT_TRUE(GameModeType::IsDuel(GameSession::Instance()->LocalGameModeType.Get()));
    Go();
    nlohmann::json report;
    nlohmann::json mine;
    ASSERT_NO_FATAL_FAILURE(TheReport(report, mine));
    EXPECT_EQ(mine.value("place", -1), 0) << report.dump();
    EXPECT_GT(mine["stat"].value("amuletsChange", 0), 0) << "a won duel brings amulets";
    BackFromAWinAndSavedOnce(report, mine, mine["stat"].value("amuletsChange", -1));
}

// A team battle from the main menu: the player's team wins on the player's kills, the client shows the team
// game-over window, and the profile stores the kills as amulets within the room its kill chests give.
TEST_F(WholeRoadTest, ATeamBattleWonOnThePlayersKillsShowsTheTeamGameOverAndStoresItsAmulets) {
    ASSERT_NO_FATAL_FAILURE(JoinAMatchWonOnKills("TEAM"));
    std::vector<std::string> shown;
    ScoresManager* scores = ScoresManager::Instance();
    ASSERT_NE(scores, nullptr);
    scores->ShowTeamGameOverWindow.Subscribe([&shown](Player*, std::string, std::int32_t) { shown.push_back("team"); });
    scores->ShowTeamSpectator.Subscribe([&shown](Player*, std::string, std::int32_t) { shown.push_back("spectator"); });
    Go();
    ASSERT_TRUE(WithTheServer(PlaceWindowShown)) << Described();
    EXPECT_EQ(shown, std::vector<std::string>{"team"}) << "the winners' window, no spectator's";
    nlohmann::json report;
    nlohmann::json mine;
    ASSERT_NO_FATAL_FAILURE(TheReport(report, mine));
    EXPECT_EQ(mine.value("place", -1), 0) << report.dump();
    EXPECT_EQ(mine["stat"].value("amuletsChange", -1), 3) << "the three enemies the player killed";
    BackFromAWinAndSavedOnce(report, mine, mine["stat"].value("kills", -1));
}

// A player dropped before the game over sees no game-over windows: the menu applies the match's report and shows
// its rewards.
TEST_F(WholeRoadTest, APlayerDroppedBeforeTheGameOverIsGivenTheRewardsOfTheMatchsReportInTheMenu) {
    // The player's last battle was an hour ago: the menu shows the rewards of reports younger than 12 hours.
    const std::string lastBattle = TimeUtils::UtcToInnerTime(TimeUtils::UnixSecondsToUtc(std::time(nullptr) - 3600));
    Returning(3, R"(, "Monet": 300, "CurrentChestKeys": 1, "LastBattleDataTime": ")" + lastBattle + "\"");
    ASSERT_NO_FATAL_FAILURE(StartTheServer("drop"));
    ASSERT_NO_FATAL_FAILURE(SearchAndJoin());
    Go();
    ASSERT_TRUE(WithTheServer([&] { return Told("dropped"); })) << Described();
    // The lost connection starts the client over, into the menu, while the match goes on without the player.
    ASSERT_TRUE(WithTheServer([&] { return Stages().Stage() != ApplicationStage::RemoteBattle && InTheMenu(); }))
        << Described();
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    ASSERT_NO_FATAL_FAILURE(BindSockets(PlayerId, *accounts, &matchmaker));
    GoToTheEnd();
    nlohmann::json report;
    nlohmann::json mine;
    ASSERT_NO_FATAL_FAILURE(TheReport(report, mine));
    ASSERT_NO_FATAL_FAILURE(ThroughTheRewardsToTheMenu());
    AppliedAndSavedOnce(report, mine);
}

// The server's Finished state ends while the place window shows: its disconnect is no lost connection, and the
// chain still leads to one rewards window and the menu.
TEST_F(WholeRoadTest, TheServersFinishedTimeOutDuringThePlaceWindowLosesNoConnectionAndTheRewardsComeOnce) {
    Returning(3, R"(, "Monet": 300, "CurrentChestKeys": 1)");
    ASSERT_NO_FATAL_FAILURE(StartTheServer("timeout"));
    ASSERT_NO_FATAL_FAILURE(SearchAndJoin());
    Go();
    ASSERT_TRUE(WithTheServer(PlaceWindowShown)) << Described();
    nlohmann::json report;
    nlohmann::json mine;
    ASSERT_NO_FATAL_FAILURE(TheReport(report, mine));
    ASSERT_TRUE(WithTheServer([&] { return Told("state 5"); })) << Described();
    // The server has ended its match and let its clients go.
    WithTheServer([] { return false; }, 1);
    EXPECT_NE(GameOverWindow::Instance(), nullptr) << "the chain goes on";
    EXPECT_FALSE(ServerLostShown());
    ASSERT_NO_FATAL_FAILURE(ThroughTheRewardsToTheMenu());
    AppliedAndSavedOnce(report, mine);
}

// A watcher from the main menu: the spectate window's automatic mode keeps trying while nothing runs, lists the
// server's match once the backend has it running and joins it as a watcher, who follows its players by the digit
// keys, sees the winner's banner and the statistics window, and is back in the menu with that window shown.
TEST_F(WholeRoadTest, TheSpectateWindowsAutomaticModeWaitsForARunningMatchAndWatchesItToItsEnd) {
    Returning();
    accounts->AddPlayer({"player-7", "Seven", 1400});
    ASSERT_NO_FATAL_FAILURE(StartTheServer("winner"));
    ASSERT_TRUE(WithTheServer([&] { return Told("fighting"); })) << Described();
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    SpectateWindow* window = SpectateWindow::Instance();
    ASSERT_NE(window, nullptr);
    window->Open();
    window->ToggleAutoJoin(true);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(std::string(SpectateWindow::SPECTATOR_AUTO), 0), 1) << "saved at once";
    // Nothing runs yet: an attempt every 15 s, each asking the backend. An attempt counts as a watcher's until
    // its answer comes, so the second one is over once the flag is down again; a join would keep it up.
    const std::size_t asked = Count("GET", "/match/v1");
    ASSERT_TRUE(Until([&] { return Count("GET", "/match/v1") >= asked + 2 && !PlayerController::Spectator(); }, 60));
    EXPECT_EQ(Stages().Stage(), ApplicationStage::MainMenu);

    matchmaker.AddRunningMatch({"FFA", {"player-7"}, MatchmakerRoutes::Placement{"127.0.0.1", port, RoadMap}});
    window->UpdateMatchsList();
    ASSERT_TRUE(Until([&] { return window->Items().size() == 1 || PlayerController::Spectator(); }));
    if (!PlayerController::Spectator()) {
        EXPECT_EQ(window->Items()[0]->Port(), port);
        EXPECT_EQ(window->Items()[0]->_nicknames[0]->text(), "1, Seven");
    }
    // The next attempt joins it.
    ASSERT_TRUE(Until([] { return PlayerController::Spectator(); }, 60));
    ASSERT_TRUE(WithTheServer([] {
        const auto* ui = Engine::Object::FindObjectOfType<SpectatorUI>();
        return ui && ui->Built();
    })) << Described();
    EXPECT_EQ(Stages().Stage(), ApplicationStage::RemoteBattle);
    EXPECT_EQ(Player::My(), nullptr) << "a watcher has no avatar";
    EXPECT_EQ(matchmaker.Searches().size(), 0U) << "no search of the player's own";
    // Following by the digit keys: 2 is the second player.
    ASSERT_TRUE(WithTheServer([] {
        const auto* camera = Engine::Object::FindObjectOfType<SpectatorCameraController>();
        return camera && camera->FollowPlayer() != nullptr;
    })) << "the glide ends on the first player: "
        << GameSession::Instance()->SessionPlayers().AllPlayers().size() << " players, "
        << Engine::Object::FindObjectsOfType<SpectatorCameraController>().size() << " cameras";
    Engine::Input::PressKey(Engine::KeyCode::Alpha2);
    Frames(1);
    const auto* info = Engine::Object::FindObjectOfType<SpectatorPlayerInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->LastIndex(), 1);
    ASSERT_TRUE(WithTheServer([] {
        const auto& all = GameSession::Instance()->SessionPlayers().AllPlayers();
        const auto* camera = Engine::Object::FindObjectOfType<SpectatorCameraController>();
        return all.size() > 1 && camera->FollowPlayer() == all[1];
    })) << "the camera follows the second player";

    // The server names the winner: the banner, then the statistics window, which the menu's load keeps.
    int leaves = 0;
    Application::Instance()->OnLeaveGame.Subscribe([&] { ++leaves; });
    Go();
    const SpectatorPlaceWindow* banner = nullptr;
    ASSERT_TRUE(WithTheServer([&] {
        banner = Engine::Object::FindObjectOfType<SpectatorPlaceWindow>();
        return banner && banner->Group()->alpha() > 0.99F;
    })) << Described();
    const std::string winner =
        dynamic_cast<Player*>(GameSession::Instance()->SessionPlayers().AllPlayers()[0])->Nickname();
    EXPECT_NE(banner->_winnerText->text().find(winner), std::string::npos) << banner->_winnerText->text();
    ASSERT_TRUE(WithTheServer([&] { return leaves == 1 && InTheMenu(); })) << Described();
    const SpectatorStatisticWindow* statistics = Engine::Object::FindObjectOfType<SpectatorStatisticWindow>();
    ASSERT_NE(statistics, nullptr) << "kept across the menu's load";
    EXPECT_TRUE(statistics->gameObject().activeInHierarchy());
    EXPECT_EQ(statistics->Bars().size(), 3U) << "a bar per player";
    EXPECT_FALSE(PlayerController::Spectator()) << "cleared when the menu loads";
    EXPECT_FALSE(ServerLostShown());
}

// The census's checks of a listed creator: a definition counts only where the program uses it, and a data file
// only where it holds the class's whole name.
TEST(ComponentCensusCreatorsTest, ADefinitionCountsWhereTheProgramUsesItAndADataFileByTheWholeName) {
    const struct {
        const char* Creator;
        bool Reached;
    } definitions[] = {
        // Declared and defined, called by nothing of the program.
        {"platform/device/Logging.cpp: Logging::DirectLog", false},
        // Called by the tests only.
        {"platform/device/DnsResolver.cpp: DnsResolver::SetLookup", false},
        // Called with its class's name from headers of other files.
        {"core/observables/ObservableIterator.cpp: ObservableIterator::GetOrCreateIterator", true},
        // Passed as a template's step in its own file.
        {"match/scene/SpellViews.cpp: TurretSound", true},
        // Called in its own file.
        {"match/spells/projectiles/ProjectileSpellTemplates.cpp: Rows", true},
        // Called on an object, in a file that includes its class.
        {"match/arena/ArenaZone.cpp: ArenaZone::RegisterTemplate", true},
        // Its result's address taken ("= &Class::Name(...)").
        {"app/StartupReport.cpp: StartupReport::Create", true},
        // Called with its namespace from another library.
        {"menu/cards/currency/CurrencyUnit.cpp: AddBattleCurrencyFlight", true},
    };
    for (const auto& definition : definitions) {
        EXPECT_EQ(Census::Reached(definition.Creator), definition.Reached) << definition.Creator;
    }
    // The arena's "ScorePoints" list is no "ScorePoint"; its "Zone" is the zone.
    EXPECT_FALSE(Census::Makes("resources/Arenas/Castle.json", "ScorePoint"));
    EXPECT_TRUE(Census::Makes("resources/Arenas/Castle.json", "ScorePoints"));
    EXPECT_TRUE(Census::Makes("resources/Arenas/Castle.json", "Zone"));
}

// The census's rule for a component that waits for its maker: it passes while the program lacks the maker and
// nothing shows or makes the component; a component made by nothing and listed nowhere fails.
TEST(ComponentCensusRuleTest, AComponentWaitsOnlyForAMakerTheProgramLacks) {
    // A component class that nothing of the program makes.
    const std::string unmade = "BackgroundSizeController";
    const struct {
        const char* Case;
        std::map<std::string, Census::Awaiting> Awaiting;
        std::set<std::string> Seen;
        const char* Fault; // nullptr: no fault
    } cases[] = {
        {"listed nowhere", {}, {}, "listed with no creator"},
        {"waiting for a maker to come", {{unmade, {"NoSuchScreenYet", "to come"}}}, {}, nullptr},
        {"waiting for a class only the tests define", {{unmade, {"CensusMatch", "to come"}}}, {}, nullptr},
        {"waiting for a maker the program has", {{unmade, {"Prop", "to come"}}}, {}, "in MadeElsewhere"},
        {"waiting with no maker named", {{unmade, {"", "to come"}}}, {}, "names no class"},
        {"waiting, but seen", {{unmade, {"NoSuchScreenYet", "to come"}}}, {unmade}, "the census saw it"},
    };
    const std::map<std::string, Census::Made> none;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.Case);
        const std::map<std::string, std::string> faults =
            Census::FaultsOf(one.Seen, {.MadeElsewhere = none, .AwaitingItsMaker = one.Awaiting});
        const auto found = faults.find(unmade);
        if (one.Fault == nullptr) {
            EXPECT_EQ(found, faults.end()) << found->second;
        } else {
            ASSERT_NE(found, faults.end());
            EXPECT_NE(found->second.find(one.Fault), std::string::npos) << found->second;
        }
    }
}

// The customization window's models on the client's menu: they read the stored profile's bodies, tints and emote
// slots through the trophy road's customization helper, and a body, a tint and an emote slot chosen through them
// reach the saved profile on the backend, the worn body's change coming back as its event.
TEST_F(StartupTest, TheCustomizationModelsWearABodyRecordItsTintAndFillAnEmoteSlotInTheSavedProfile) {
    Returning(3, R"(, "Inventory": [{"ItemId": "skin_01_01_01"}, {"ItemId": "skin_01_01_02"},)"
                 R"( {"ItemId": "weapon_001"}, {"ItemId": "emote_001"}], "Customization": {"SkinId": "skin_01_01_01",)"
                 R"( "WeaponId": "weapon_001", "EmotesFFA": ["emote_001", "-1", "-1", "-1", "-1", "-1"]})");
    // The items are the game's own.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    auto* model = Engine::Object::FindObjectOfType<MainMenuClasses::Customization::Model::CustomizationWindowModel>();
    ASSERT_NE(model, nullptr);
    model->Initialize();
    auto ids = [](const std::vector<MainMenuClasses::Customization::Model::ICustomizationWindowModel::Item>& items) {
        std::vector<std::string> list;
        for (const auto& item : items) {
            list.push_back(item ? item->GetId() : "<none>");
        }
        return list;
    };
    EXPECT_EQ(ids(model->GetBodyChosenRecolors()), std::vector<std::string>{"skin_01_01_01"});
    EXPECT_EQ(ids(model->GetWeaponsData()), std::vector<std::string>{"weapon_001"});
    std::vector<std::string> worn;
    model->SubscribeOnUsedSkinChangedEvent(
        [&](MainMenuClasses::Customization::Model::ICustomizationWindowModel::Item item) {
            worn.push_back(item ? item->GetId() : "<none>");
        });

    const auto tint = model->GetBodiesData().at(1);
    model->SetUsedBodySkin(tint);
    model->SetBodyChosenRecolor(tint);
    ASSERT_TRUE(Until([&] { return !worn.empty(); }));
    EXPECT_EQ(worn, std::vector<std::string>{"skin_01_01_02"});
    EXPECT_EQ(ids(model->GetBodyChosenRecolors()), std::vector<std::string>{"skin_01_01_02"});
    EXPECT_EQ(ids({model->GetUsedBodySkinData()}), std::vector<std::string>{"skin_01_01_02"});
    EXPECT_TRUE(Until([&] {
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
        return saved.is_object() && saved["Customization"].value("SkinId", std::string()) == "skin_01_01_02" &&
               saved["CustomizationChosenRecolors"].value("skin_01_01_01", std::string()) == "skin_01_01_02";
    })) << profiles->Document();

    // The emote panel's model reads the stored free-for-all row (the start-up fills its empty slots with the
    // default emotes) and moves the emote from the first slot to the third.
    auto* emotes = Engine::Object::FindObjectOfType<MainMenuClasses::Customization::Model::EmoteCardsPanelModel>();
    ASSERT_NE(emotes, nullptr);
    emotes->Initialize();
    std::vector<std::string> row = ids(emotes->GetFFAEmotesIds());
    ASSERT_EQ(row.size(), 6U);
    EXPECT_EQ(row[0], "emote_001");
    emotes->SetFFAEmote("-1", 0);
    emotes->SetFFAEmote("emote_001", 2);
    EXPECT_TRUE(Until([&] {
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
        const nlohmann::json stored =
            saved.is_object() ? saved["Customization"].value("EmotesFFA", nlohmann::json()) : nlohmann::json();
        return stored.is_array() && stored.size() == 6 && stored[0] == "-1" && stored[2] == "emote_001";
    })) << profiles->Document();
    row[0] = "<none>";
    row[2] = "emote_001";
    EXPECT_EQ(ids(emotes->GetFFAEmotesIds()), row);
}

// The card grids of the client's customization window each have their own model: it reads the stored unlock times
// and new flags, and a grid's clearing of a new item's flag reaches the saved profile on the backend.
TEST_F(StartupTest, EachCustomizationCardGridsModelReadsTheStoredItemsAndClearsANewFlagInTheSavedProfile) {
    Returning(3, R"(, "Inventory": [{"ItemId": "skin_01_01_01", "UnlockedAt": 40}, {"ItemId": "skin_01_01_02",)"
                 R"( "IsNew": true, "UnlockedAt": 70}, {"ItemId": "weapon_001"}, {"ItemId": "emote_001"}])");
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    using MainMenuClasses::Customization::Model::SkinCardsContainerModel;
    std::vector<std::string> grids;
    for (auto* grid : Engine::Object::FindObjectsOfType<SkinCardsContainerModel>(true)) {
        grids.push_back(grid->name());
        EXPECT_EQ(grid->GetCardUnlockedDate("skin_01_01_02"), 70) << grids.back();
        EXPECT_EQ(grid->GetCardUnlockedDate("skin_02_01_01"), SkinCardsContainerModel::NotOwnedDate);
        EXPECT_TRUE(grid->IsNewItem("skin_01_01_01", true)) << "its owned tint is new";
    }
    std::sort(grids.begin(), grids.end());
    ASSERT_EQ(grids, (std::vector<std::string>{"BodyCardsContainer", "EmoteCardsContainer", "WeaponCardsContainer"}));

    Engine::Object::FindObjectOfType<SkinCardsContainerModel>(true)->SetItemStatus("skin_01_01_02");
    EXPECT_TRUE(Until([&] {
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
        if (!saved.is_object() || !saved["Inventory"].is_array()) {
            return false;
        }
        for (const nlohmann::json& entry : saved["Inventory"]) {
            if (entry.value("ItemId", std::string()) == "skin_01_01_02") {
                return !entry.value("IsNew", true);
            }
        }
        return false;
    })) << profiles->Document();
}

// The client's customization window, opened from the hub's customization button, has filled its grids from the
// stored items as cards built of their parts, with the random cards ahead once sorted; a tap on a new item's card
// clears its flag in the saved profile and the card's use button wears it there, as an emote card's use fills the
// pressed emote slot. Closed, it lets taps through.
TEST_F(StartupTest, TheHubsCustomizationButtonOpensTheFilledGridsWhereATappedCardIsSeenAndWorn) {
    Returning(3, R"(, "Inventory": [{"ItemId": "skin_01_01_01"}, {"ItemId": "skin_01_01_02"},)"
                 R"( {"ItemId": "weapon_001"}, {"ItemId": "weapon_002", "IsNew": true}, {"ItemId": "emote_002"}],)"
                 R"( "CustomizationChosenRecolors": {"skin_01_01_01": "skin_01_01_02"},)"
                 R"( "Customization": {"SkinId": "skin_01_01_02", "WeaponId": "weapon_001",)"
                 R"( "EmotesFFA": ["-1", "-1", "-1", "-1", "-1", "-1"]})");
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    log.Clear();
    namespace Customization = MainMenuClasses::Customization;
    auto* hub = Engine::Object::FindObjectOfType<Shell::HomeScreenView>(true);
    auto* window = Engine::Object::FindObjectOfType<Customization::Presenter::CustomizationWindowPresenter>(true);
    ASSERT_TRUE(hub && window);
    auto* group = window->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts()) << "the closed window takes no taps";
    hub->CustomizationButtonPress();
    EXPECT_TRUE(window->Opened());
    EXPECT_TRUE(group->blocksRaycasts());
    GameSeconds(1);

    std::map<std::string, Customization::Presenter::SkinCardsContainerPresenter*> grids;
    for (auto* grid : window->GetComponentsInChildren<Customization::Presenter::SkinCardsContainerPresenter>(true)) {
        grids[grid->name()] = grid;
    }
    ASSERT_EQ(grids.size(), 3U);
    auto* body = grids.at("BodyCardsContainer");
    auto* weapon = grids.at("WeaponCardsContainer");
    EXPECT_EQ(body->GetCardsCount(), 1) << "one card per base skin";
    ASSERT_NE(body->GetCard("skin_01_01_02"), nullptr) << "showing its chosen tint";
    EXPECT_EQ(weapon->GetCardsCount(), 2);
    // The grid opens in rarity order; its sort button moves it on to names.
    auto* sortLabel = weapon->GetComponent<Customization::View::SkinCardsContainerView>()->_sortModeText.Get();
    EXPECT_EQ(sortLabel->text(), Localization::GetText("UI_CUSTOMIZATION_SORT_BTN_TXT_RARE"));
    Engine::Transform* sort = weapon->transform().Find("SortButton");
    ASSERT_NE(sort, nullptr) << "the weapon grid has no sort button";
    sort->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_EQ(sortLabel->text(), Localization::GetText("UI_CUSTOMIZATION_SORT_BTN_TXT_NAME"));
    GameSeconds(1);
    Engine::Transform& weapons = *weapon->_cardsHolder.Get();
    ASSERT_NE(weapon->GetRandomCard(), nullptr);
    EXPECT_EQ(weapons.GetChild(0), &weapon->GetRandomCard()->GetTransform());
    Engine::GameObject& card = weapon->GetCard("weapon_002")->GetTransform().gameObject();
    EXPECT_EQ(card.GetComponent<Customization::View::SkinCardNameView>()->_nameText.Get()->text(),
              Localization::GetText("UI_CUSTOMIZATION_SKIN_NAME_WEAPON_002"));
    EXPECT_NE(card.GetComponent<Customization::View::SkinCardBorderView>()->_viewResources, nullptr);

    const auto saved = [&](const std::function<bool(const nlohmann::json&)>& holds) {
        return Until([&] {
            const nlohmann::json document = nlohmann::json::parse(profiles->Document(), nullptr, false);
            return document.is_object() && holds(document);
        });
    };
    card.GetComponent<Customization::View::SkinCardButtonView>()->_button.Get()->onClick().Invoke();
    EXPECT_TRUE(saved([](const nlohmann::json& document) {
        for (const nlohmann::json& entry : document.value("Inventory", nlohmann::json::array())) {
            if (entry.value("ItemId", std::string()) == "weapon_002") {
                return !entry.value("IsNew", true);
            }
        }
        return false;
    })) << profiles->Document();
    weapon->_cardButtons.Get()->_useButton.Get()->onClick().Invoke();
    EXPECT_TRUE(saved([](const nlohmann::json& document) {
        return document.value("Customization", nlohmann::json::object()).value("WeaponId", std::string()) ==
               "weapon_002";
    })) << profiles->Document();

    // On the emote tab a press on the free-for-all row's second slot, then the emote card's use, saves it there.
    window->GetComponent<Customization::View::CustomizationWindowView>()->OnTabSelected(
        Customization::View::TabViewType::Emote);
    Customization::Presenter::EmoteSlotsContainerPresenter* ffa = nullptr;
    for (auto* row : window->GetComponentsInChildren<Customization::Presenter::EmoteSlotsContainerPresenter>(true)) {
        if (row->name() == "FfaSlotsContainer") {
            ffa = row;
        }
    }
    ASSERT_NE(ffa, nullptr);
    ffa->_slots.at(1)->GetComponent<Engine::Button>()->onClick().Invoke();
    auto* emotes = grids.at("EmoteCardsContainer");
    ASSERT_NE(emotes->GetCard("emote_002"), nullptr);
    emotes->GetCard("emote_002")
        ->GetTransform()
        .gameObject()
        .GetComponent<Customization::View::SkinCardButtonView>()
        ->_button.Get()
        ->onClick()
        .Invoke();
    emotes->_cardButtons.Get()->_useButton.Get()->onClick().Invoke();
    EXPECT_TRUE(saved([](const nlohmann::json& document) {
        const nlohmann::json row =
            document.value("Customization", nlohmann::json::object()).value("EmotesFFA", nlohmann::json::array());
        return row.is_array() && row.size() > 1 && row[1] == "emote_002";
    })) << profiles->Document();

    window->Close();
    EXPECT_FALSE(window->Opened());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << testing::PrintToString(log.Messages(Engine::LogLevel::Error));
}

// On the client a body's Info shows, on its cell, the row of that body's tints; tapping a tint shows that tint's
// name, and the cell's use wears the tint in the saved profile.
TEST_F(StartupTest, ABodysInfoShowsItsTintRowAndTheChosenTintIsWhatTheCellWears) {
    Returning(3,
              R"(, "Inventory": [{"ItemId": "skin_01_01_01"}, {"ItemId": "skin_01_01_02"},)"
              R"( {"ItemId": "weapon_001"}], "Customization": {"SkinId": "skin_01_01_01", "WeaponId": "weapon_001"})");
    namespace Customization = MainMenuClasses::Customization;
    Customization::Presenter::InfoWindowPresenter* info = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenItemInfo("BodyCardsContainer", "skin_01_01_01", info));
    auto* cell = dynamic_cast<Customization::Presenter::InfoCellPresenter*>(info->CurrentCell());
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->GetData(), nullptr);
    ASSERT_EQ(cell->GetData()->GetId(), "skin_01_01_01");
    auto* row = cell->GetComponent<Customization::Presenter::SkinTintSelector>();
    ASSERT_NE(row, nullptr);
    std::set<std::string> shown;
    Customization::ISkinCard* tint = nullptr;
    for (Customization::ISkinCard* card : row->Pool()) {
        if (card->GetTransform().gameObject().activeInHierarchy() && card->GetData()) {
            shown.insert(card->GetData()->GetId());
            if (card->GetData()->GetId() == "skin_01_01_02") {
                tint = card;
            }
        }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"skin_01_01_01", "skin_01_01_02", "skin_01_01_03"}))
        << "the base among its tints, owned or not";
    ASSERT_NE(tint, nullptr);

    tint->GetTransform().gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    GameSeconds(1);
    auto& model = *cell->GetComponent<Customization::Model::InfoCellModel>();
    EXPECT_EQ(cell->GetComponent<Customization::View::SkinInfoView>()->_nameText.Get()->text(),
              Localization::GetText(model.GetSkinNameId(tint->GetData())));
    for (auto* button : cell->GetComponentsInChildren<Engine::Button>(true)) {
        if (button->name() == "Use") {
            button->onClick().Invoke();
        }
    }
    EXPECT_TRUE(Until([&] {
        const nlohmann::json document = nlohmann::json::parse(profiles->Document(), nullptr, false);
        return document.is_object() &&
               document.value("Customization", nlohmann::json::object()).value("SkinId", std::string()) ==
                   "skin_01_01_02";
    })) << profiles->Document();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << testing::PrintToString(log.Messages(Engine::LogLevel::Error));
}

// On the client a card's Info opens the item information window over the customization window, on that item
// among the player's owned items of its slot, each cell filled from the game data; paging to the next cell and
// its use wears that item in the saved profile and closes the window.
TEST_F(StartupTest, ACardsInfoOpensTheInformationWindowWhoseCentredCellWearsItsItem) {
    Returning(3, R"(, "Inventory": [{"ItemId": "skin_01_01_01"}, {"ItemId": "weapon_001"}, {"ItemId": "weapon_002"}],)"
                 R"( "Customization": {"SkinId": "skin_01_01_01", "WeaponId": "weapon_001"})");
    namespace Customization = MainMenuClasses::Customization;
    Customization::Presenter::InfoWindowPresenter* info = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenItemInfo("WeaponCardsContainer", "weapon_001", info));
    Engine::GameObject* content = info->GetComponent<Customization::View::InfoWindowView>()->_content.Get();
    ASSERT_TRUE(content && content->activeSelf());
    const auto centred = [&] {
        return dynamic_cast<Customization::Presenter::InfoCellPresenter*>(info->CurrentCell());
    };
    ASSERT_NE(centred(), nullptr);
    ASSERT_NE(centred()->GetData(), nullptr);
    EXPECT_EQ(centred()->GetData()->GetId(), "weapon_001") << "the row starts on the asked item";
    auto* buttons = centred()->GetComponent<Customization::View::SkinButtonsView>();
    EXPECT_TRUE(buttons->_inUseButton.Get()->activeSelf()) << "the worn weapon shows its mark";

    // To the other owned weapon, whichever side the sort put it.
    const bool last = centred()->IsLast();
    const auto press = [](Customization::Presenter::InfoCellPresenter& cell, const std::string& name) {
        for (auto* button : cell.GetComponentsInChildren<Engine::Button>(true)) {
            if (button->name() == name) {
                button->onClick().Invoke();
            }
        }
    };
    press(*centred(), last ? "Previous" : "Next");
    GameSeconds(1);
    ASSERT_NE(centred(), nullptr);
    ASSERT_NE(centred()->GetData(), nullptr);
    ASSERT_EQ(centred()->GetData()->GetId(), "weapon_002");
    EXPECT_EQ(centred()->GetComponent<Customization::View::SkinInfoView>()->_nameText.Get()->text(),
              Localization::GetText("UI_CUSTOMIZATION_SKIN_NAME_WEAPON_002"));
    press(*centred(), "Use");
    EXPECT_FALSE(content->activeSelf()) << "a use closes the window";
    EXPECT_TRUE(Until([&] {
        const nlohmann::json document = nlohmann::json::parse(profiles->Document(), nullptr, false);
        return document.is_object() &&
               document.value("Customization", nlohmann::json::object()).value("WeaponId", std::string()) ==
                   "weapon_002";
    })) << profiles->Document();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U) << testing::PrintToString(log.Messages(Engine::LogLevel::Error));
}

// The menu's hero stages on the client: a stage renders only while a picture of it shows, and nothing is built on
// it before. The home screen's hero picture shows and turns the squad stage and hides it with itself; the leaders'
// window shows the preview stage and puts the selected board's leader, body and weapon, on it.
TEST_F(StartupTest, TheLeadersWindowPutsItsLeaderOnTheMenusPreviewStage) {
    Returning(3, R"(, "Inventory": [{"ItemId": "skin_01_01_01"}, {"ItemId": "weapon_001"}],)"
                 R"( "Customization": {"SkinId": "skin_01_01_01", "WeaponId": "weapon_001"})");
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    ASSERT_NO_FATAL_FAILURE(ToTheLoadedMenu());
    using MainMenu::Podium::Presenter::PodiumPresenter;
    using MainMenu::Podium::View::CharacterManneken;
    using MainMenu::Podium::View::PodiumView;
    using MainMenu::Podium::View::PodiumViewer;
    PodiumPresenter* squad = nullptr;
    PodiumPresenter* preview = nullptr;
    for (PodiumPresenter* stage : Engine::Object::FindObjectsOfType<PodiumPresenter>(true)) {
        (stage->gameObject().name() == "Squad" ? squad : preview) = stage;
    }
    ASSERT_TRUE(squad && preview && preview->gameObject().name() == "Preview");
    EXPECT_EQ(Engine::Object::FindObjectsOfType<CharacterManneken>(true).size(), 4U)
        << "three on the squad stage, one on the preview stage";
    CharacterManneken* hero = preview->GetComponentInChildren<CharacterManneken>(true);
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->gameObject().activeInHierarchy());
    EXPECT_TRUE(hero->GetComponentsInChildren<Customization::Rig>(true).empty()) << "no rig before it shows";
    EXPECT_TRUE(preview->DontRender());

    auto* home = Engine::Object::FindObjectOfType<Shell::HomeScreenAnimationView>(true);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->_podiumPresenter.Get(), squad);
    // The stages change silently while the menu builds itself and with a sound once the home screen has shown.
    auto* shown = Engine::Object::FindObjectOfType<Shell::HomeScreenAnimationPresenter>(true);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(Until([&] { return shown->IsAnimationComplete(); }));
    EXPECT_TRUE(squad->CanPlaySound() && preview->CanPlaySound()) << "the home screen showed unheard by a stage";
    auto* homePicture = dynamic_cast<Engine::RawImage*>(home->_playerRawImage.Get());
    ASSERT_NE(homePicture, nullptr);
    ASSERT_NE(homePicture->GetComponent<PodiumViewer>(), nullptr);
    EXPECT_EQ(homePicture->texture(), squad->GetRenderTexture());
    EXPECT_EQ(homePicture->gameObject().activeInHierarchy(), !squad->DontRender());
    // A swipe across the home picture turns the squad stage's hero a step at once and sets it spinning.
    auto* swipes = homePicture->GetComponent<MainMenu::Podium::View::RotateGestureHandler>();
    ASSERT_NE(swipes, nullptr);
    Engine::Transform* turned = squad->GetComponent<PodiumView>()->_charactersViewList[0].Get()->_contentRoot.Get();
    const float before = turned->localEulerAngles().y;
    Engine::PointerEventData drag;
    swipes->OnBeginDrag(drag);
    drag.delta = {10.0F, 0.0F};
    swipes->OnDrag(drag);
    EXPECT_NEAR(std::remainder(turned->localEulerAngles().y - before, 360.0F), -1.0F, 1e-3F);
    EXPECT_GT(swipes->RotationVelocity().y, 0.0F) << "the home picture's swipes have no gesture settings";
    swipes->ResetRotationVelocity();
    // So do the squad slots' touch areas, each on its own figure.
    const auto slots = Engine::Object::FindObjectsOfType<MainMenu::Podium::View::SquadPodiumViewer>(true);
    EXPECT_EQ(slots.size(), 3U);
    for (auto* slot : slots) {
        auto* handler = slot->GetComponent<MainMenu::Podium::View::RotateGestureHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_NE(handler->GestureData, nullptr) << "a squad slot's swipes have no gesture settings";
    }

    auto* leaders = Engine::Object::FindObjectOfType<MainMenu::LeadersCharacterPresenter>(true);
    ASSERT_NE(leaders, nullptr);
    ASSERT_EQ(leaders->_podium, static_cast<MainMenu::IPodiumPresenter*>(preview));
    auto* leadersPicture = dynamic_cast<Engine::RawImage*>(leaders->_podiumImage.Get());
    ASSERT_NE(leadersPicture, nullptr);
    EXPECT_FALSE(leadersPicture->raycastTarget()) << "the picture lies over the window's buttons";
    auto* window = leaders->GetComponent<MainMenu::LeadersWindowPresenter>();
    ASSERT_NE(window, nullptr);
    leaders->gameObject().SetActive(true);
    window->Open();
    ASSERT_TRUE(leadersPicture->gameObject().activeInHierarchy());
    EXPECT_FALSE(preview->DontRender()) << "the open leaders' window does not show its stage";
    EXPECT_TRUE(Until([&] { return leadersPicture->texture() == preview->GetRenderTexture(); }));

    leaders->Show();
    leaders->UpdateSkin("skin_04_01_01", "weapon_008");
    EXPECT_EQ(hero->CurrentRigId(), "Female");
    ASSERT_NE(hero->Body(), nullptr);
    EXPECT_NE(hero->Body()->GetComponent<Engine::SkinnedMeshRenderer>()->rootBone(), nullptr);
    ASSERT_NE(hero->Stuff(), nullptr);
    EXPECT_EQ(hero->Stuff()->transform().childCount(), 1);
    ASSERT_NE(preview->GetRenderTexture(), nullptr);
    EXPECT_TRUE(preview->GetRenderTexture()->IsCreated());
    // The stages' sounds are in the client's table: the leader's change, and a turn past 45 degrees.
    homePicture->GetComponent<MainMenu::Podium::View::PodiumSoundView>()->AccumulateRotation(50.0F);
    EXPECT_GT(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/ui_item_change"), 0);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played("event:/SOUND/base/ui_stone_roll"), 1);
    window->Close();
    EXPECT_TRUE(preview->DontRender()) << "the closed leaders' window left its stage rendering";
}

// The census of the whole program's components (ComponentCensus.h): the battle scene on every role, then a
// returning player's client from its start-up to its loaded main menu on the game's own resources.
struct ComponentCensusTest : StartupTest {};

TEST_F(ComponentCensusTest, EveryComponentClassIsOnSomeObjectOfARunningRoleOrNamesWhatMakesIt) {
    std::set<std::string> seen = Census::SeenInBattleScenes();
    // The battle scenes leave the resources unset; the client plays on the game's own.
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Returning();
    // Counted each frame: the start-up's objects go as it moves on.
    const auto counting = [&](const std::function<bool()>& done) {
        return [&, done] {
            Census::Collect(seen);
            return done();
        };
    };
    Start();
    ASSERT_TRUE(Until(counting([&] { return RouteChosen(); }))) << "stopped in " << Step();
    ASSERT_TRUE(Until(counting([] { return Application::Instance() && Application::Instance()->IsLoaded(); })));
    GameSeconds(5);
    Census::Collect(seen);
    const std::string faults = Census::Faults(seen);
    EXPECT_TRUE(faults.empty()) << faults;
}

} // namespace
} // namespace VT
