#include "app/ClientStartup.h"

#include "app/ApplicationStageController.h"
#include "app/Aviarist.h"
#include "app/BattleLoadingView.h"
#include "app/Bootloader.h"
#include "app/BuildInfoView.h"
#include "app/BundleLoader.h"
#include "app/CanvasController.h"
#include "app/ClientAudio.h"
#include "app/ConfigService.h"
#include "app/ConnectionListeners.h"
#include "app/DynamicUpdateController.h"
#include "app/EventSystemResetter.h"
#include "app/ForceUpdater.h"
#include "app/ForcedDeletionWindowSystem.h"
#include "app/GameplayIndicator.h"
#include "app/InitializationToReady.h"
#include "app/LoadingObserver.h"
#include "app/LoadingShineController.h"
#include "app/LoadingView.h"
#include "app/MainMenuLoader.h"
#include "app/MatchConnectionDialogs.h"
#include "app/PptosVersionObserver.h"
#include "app/SessionStores.h"
#include "app/SoftResetWiring.h"
#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "app/StartupReport.h"
#include "app/StatusModels.h"
#include "app/Telemetry.h"
#include "app/TelemetryService.h"
#include "app/TweenController.h"
#include "app/UniversalPPToS.h"
#include "app/settings/GlobalSettings.h"
#include "backend/client/BackendSettings.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RootCertificatesLoader.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/BeaconSocketProcessor.h"
#include "backend/push/PushServices.h"
#include "backend/push/ServerTime.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "backend/push/WebSocketHandler.h"
#include "backend/push/WebSocketReconnect.h"
#include "core/commands/WaitAndInstantiateTemplateIntoSelf.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/scene/ImageSequenceRecorder.h"
#include "core/util/KLogger.h"
#include "data/localization/LocalizedText.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/RunLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/memory/LoadTimePages.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "engine/tls/CertificateStore.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/ProfileUpgrade.h"
#include "profile/operations/StoreOperations.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/purchases/PurchaseOperations.h"
#include "profile/service/ProfileService.h"
#include "profile/services/LoginRewardService.h"
#include "profile/services/SpecialOfferServices.h"
#include "profile/services/TrophyRoadService.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace VT {

namespace {

constexpr std::string_view ImageSequenceRecorderTemplate = "Prefabs/Model/ImageSequenceRecorder";

// The layers' part of the first scene, kept for the soft reset's rebuild of that scene.
Engine::PerWorld<std::function<void()>> s_addToFirstScene;

// A template whose objects live for the whole run; `parts` adds what the layers above put on it.
void RegisterPersistent(std::string_view path, std::function<void(Engine::GameObject&)> build,
                        const std::function<void(std::string_view, Engine::GameObject&)>& parts = {}) {
    Engine::ObjectTemplates::Register(
        std::string(path), [path = std::string(path), build = std::move(build), parts](Engine::GameObject& root) {
            if (build) {
                build(root);
            }
            if (parts) {
                parts(path, root);
            }
            DontDestroyOnLoadRegistry::DontDestroyOnLoad(root);
        });
}

// The backend clients: the push socket and its protocol, the service registry (which finds the push
// handler when it wakes), the backend host holder feeding both, the profile holder and its persistence.
void BuildClients(Engine::GameObject& root) {
    root.AddComponent<WebSocketClient>(MakeWebSocketConnectionFactory(DefaultRootStore()));
    // After the client, which it makes reachable as the push socket of the whole run.
    root.AddComponent<BeaconSocketProcessor>();
    root.AddComponent<WebSocketHandler>();
    // Reopens a dropped push socket; its holder points it at the client and stops it once authority is lost.
    root.AddComponent<WebSocketReconnect>();
    root.AddComponent<ClientsSingleton>();
    BackendSettings settings = BackendSettings::FromEnvironment();
    settings.CurrentUserId = [] {
        Profile* profile = Profile::Instance();
        return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
    };
    auto* registry = root.AddComponent<ServiceManager>(std::move(settings));
    registry->SetDefaultEndpoint(DefaultEndpoint::Endpoint());
    auto* endpoint = root.AddComponent<DefaultEndpoint>();
    endpoint->Clients.emplace_back(&root);
    root.AddComponent<Profile>();
    auto* persistence = root.AddComponent<PersistenceManager>();
    persistence->IsInMainMenu = [] {
        ApplicationStageController* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::MainMenu;
    };
    // Beside the persistence manager, whose forced updates it takes over.
    root.AddComponent<ForceUpdater>();
}

// The technical windows' reconnection spinner, under the dialog layer: one circle.
ReconnectionCircleView* BuildReconnectView(Engine::GameObject& dialogs) {
    Engine::GameObject& object = Engine::GameObject::Create("ReconnectView");
    object.transform().SetParent(&dialogs.transform(), false);
    // The draw list is built when the spinner wakes, so its circles come first.
    object.SetActive(false);
    auto* spinner = object.AddComponent<ReconnectionCircleView>();
    spinner->Circles = {{1.0F, [](Engine::GameObject&) { return &Engine::GameObject::Create("ReconnectionCircle"); }}};
    object.SetActive(true);
    return spinner;
}

// What the server time reads beside its service: the registry and the current profile's offset.
class ClientServerTimeContext final : public IServerTimeContext {
public:
    bool IsReady() const override { return ServiceManager::IsReady(); }
    bool HasCurrentProfile() const override {
        Profile* holder = Profile::Instance();
        return holder && holder->CurrentProfile();
    }
    double DeltaLocalTime() const override {
        Profile* holder = Profile::Instance();
        return holder && holder->CurrentProfile() ? holder->CurrentProfile()->DeltaLocalTime : 0;
    }
};

// The running server time the profile's clock reads (season look-ups, daily resets): built on the
// registry's time service once the registry exists, which comes with the clients' object after this one.
class ServerTimeInformerHost : public Engine::MonoBehaviour {
protected:
    void Start() override { StartCoroutine(Build()); }

private:
    Engine::Task<> Build() {
        Engine::WaitUntil ready([] { return ServiceManager::IsReady(); });
        co_await ready;
        ServiceRef<Push::TimeService> service = ServiceManager::GetService<Push::TimeService>();
        if (!service) {
            KLogger::LogError("[ServerTimeInformer] the registry has no time service: there is no server time");
            co_return;
        }
        _serverTime = std::make_unique<ServerTime>(*service, _context);
        gameObject().AddComponent<ServerTimeInformer>(*_serverTime);
    }

    ClientServerTimeContext _context;
    std::unique_ptr<ServerTime> _serverTime;
};

// The build version and the player's id, in a corner of a screen.
void AddBuildInfo(Engine::GameObject& screen) {
    Engine::GameObject& line = Engine::CreateUIObject("BuildInfo", &screen.transform());
    Engine::PinToParent(line, {0.0F, 0.0F}, {600.0F, 40.0F});
    auto* view = line.AddComponent<BuildInfoView>();
    auto* text = line.AddComponent<Engine::Text>();
    // A label only: taps go through it to the screen below.
    text->setRaycastTarget(false);
    view->BuildInfoText = text;
}

// The shine over the loading bar: sweeps while the screen is up.
void AddLoadingBarShine(Engine::GameObject& screen) {
    Engine::GameObject& band = Engine::CreateUIObject("LoadingShine", &screen.transform());
    auto* tweens = band.AddComponent<TweenController>();
    auto* shine = band.AddComponent<LoadingShineController>();
    shine->Tweens = tweens;
    shine->LoadingShiningImage = band.GetComponent<Engine::RectTransform>();
    TweenControllerClasses::TweenAnimation& sweep = tweens->Add(LoadingShineController::ShineAnimation);
    sweep.m_Type = TweenControllerClasses::TweenAnimationType::FloatChanging;
    sweep.m_FloatTargetValue = 1.0F;
    sweep.m_DurationValue = 1.5F;
    sweep.m_Ease = Engine::Ease::Linear;
    sweep.m_FloatEvent.AddListener({shine, &LoadingShineController::AnimatingLoadingShine});
}

// The game's logo over the loading screen: its lettering drawn once per language, the selected one shown.
void AddGameLogo(Engine::GameObject& screen) {
    Engine::GameObject& logo = Engine::CreateUIObject(GameLogoName, &screen.transform());
    Engine::PinToParent(logo, {0.5F, 0.75F}, {900.0F, 360.0F});
    LocalizatorDisplay::Objects lettering[3];
    for (auto& [language, objects] :
         {std::pair{"English", &lettering[0]}, std::pair{"Russian", &lettering[1]}, std::pair{"Thai", &lettering[2]}}) {
        Engine::GameObject& drawn = Engine::CreateUIObject(language, &logo.transform());
        drawn.AddComponent<Engine::Image>()->setRaycastTarget(false);
        objects->emplace_back(&drawn);
    }
    logo.AddComponent<LocalizatorDisplay>(std::move(lettering[0]), std::move(lettering[1]), std::move(lettering[2]));
}

// The menu's canvas: marked loaded by the loader, and the backend's forced deletion once it is; the menu
// layer's shell on top.
void BuildMainMenu(const std::function<void(Engine::GameObject&)>& addShell) {
    Engine::GameObject& canvas = Engine::CreateUIObject("MainMenuCanvas");
    canvas.AddComponent<CanvasController>();
    if (addShell) {
        addShell(canvas);
    }
    canvas.AddComponent<MainMenuLoader>();
    AddBuildInfo(canvas);
    canvas.AddComponent<ForcedDeletionWindowSystem>();
    canvas.AddComponent<PptosVersionObserver>();
}

} // namespace

void CreateLoadingScreens() {
    Engine::GameObject& screens = Engine::GameObject::Create(InitialLoadingViewName);
    // The screen the views show, hidden until a transition shows it.
    Engine::GameObject& screen = Engine::CreateUIObject("Screen", &screens.transform());
    screen.SetActive(false);
    // Drawn through the camera until a consent is stored, then over everything.
    screen.AddComponent<Engine::Canvas>()->setRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    screen.AddComponent<SetRenderModeToOverlayAfterPPTOS>();
    using S = ApplicationStage;
    for (auto [from, to] : {std::pair{S::Initialization, S::Ready}, std::pair{S::Ready, S::MainMenu},
                            std::pair{S::Ready, S::LocalBattle}, std::pair{S::Ready, S::RemoteBattle},
                            std::pair{S::MainMenu, S::LocalBattle}, std::pair{S::MainMenu, S::RemoteBattle},
                            std::pair{S::LocalBattle, S::MainMenu}, std::pair{S::RemoteBattle, S::MainMenu}}) {
        auto* view = screens.AddComponent<LoadingView>();
        view->From = from;
        view->To = to;
        view->View = &screen;
    }
    AddGameLogo(screen);
    AddLoadingBarShine(screen);
    AddBuildInfo(screen);
    Engine::GameObject& number = Engine::CreateUIObject("BuildVersion", &screen.transform());
    Engine::PinToParent(number, {1.0F, 0.0F}, {300.0F, 40.0F});
    auto* label = number.AddComponent<Engine::Text>();
    label->setRaycastTarget(false);
    number.AddComponent<BuildVersion>()->VersionLabel = label;
    RegisterBattleLoadingViewTemplate();
    // The template comes from the build's resources: loaded only once the device's storage is known usable.
    auto* loader = screen.AddComponent<Model::WaitAndInstantiateTemplateIntoSelf>();
    loader->WayToTemplate = BattleLoadingViewTemplate;
    loader->setEnabled(false);
    screens.AddComponent<WaitPermissionsBeforeLoading>()->OnStart +=
        [loader = Engine::Ref<Model::WaitAndInstantiateTemplateIntoSelf>(loader)] {
            if (Model::WaitAndInstantiateTemplateIntoSelf* live = loader.Get()) {
                live->setEnabled(true);
            }
        };
    screens.AddComponent<GameLogoController>();
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(screens);
}

namespace {

bool IsOption(const std::string& text) {
    return text.size() > 1 && text[0] == '-' && !(text[1] >= '0' && text[1] <= '9') && text[1] != '.';
}

} // namespace

std::vector<std::string> ClientCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "-stress" && args[i] != "-n" && args[i] != "-m" && args[i] != "-k") {
            continue;
        }
        kept.push_back(args[i]);
        if (i + 1 < args.size() && !IsOption(args[i + 1])) {
            kept.push_back(args[++i]);
        }
    }
    return kept;
}

bool ApplyClientFileSettings(const std::function<void(const std::string& path)>& openLogFile) {
    // The log first: what the roots' loading logs goes into it.
    if (const char* log = std::getenv("VT_LOG_FILE"); log && *log && openLogFile) {
        openLogFile(log);
    }
    const char* path = std::getenv("VT_ROOT_STORE");
    if (!path || !*path) {
        return true;
    }
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    bool read = std::filesystem::is_regular_file(path, error) && file;
    if (read) {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        read = !file.bad();
    }
    if (!read) {
        std::fprintf(stderr, "voidtide-client: cannot read the root store %s\n", path);
        return false;
    }
    Engine::GameObject& loader = Engine::GameObject::Create("RootCertificatesLoader");
    loader.SetActive(false);
    loader.AddComponent<RootCertificatesLoader>()->Store = std::make_shared<Engine::TextAsset>(path, std::move(bytes));
    loader.SetActive(true);
    return true;
}

int RunClient(const std::vector<std::string>& args, Application::TransportComponents addTransport,
              DedicatedServer::BattleContent battleContent, const std::function<ClientLayers()>& assembleLayers) {
    // The loader is done with the program's and its libraries' relocation tables: the start-up's peak is lower by
    // their pages.
    Engine::ReleaseRelocationPages();
#if defined(__GLIBC__)
    // One heap for all of the client's few threads: a heap of its own per thread (the transfers', the data's
    // read-ahead) kept what those threads had freed out of the others' reach, a megabyte at the start-up's peak.
    mallopt(M_ARENA_MAX, 1);
#endif
    Engine::Runtime runtime;
    // The menu is thousands of UI objects, most asked for a component or two, or never.
    runtime.SetComponentLookupRoom(0);
    ClientLayers layers = assembleLayers ? assembleLayers() : ClientLayers{};
    Application::SetCommandLineArguments(ClientCommandLine(args));
    if (!ApplyClientFileSettings(layers.OpenLogFile)) {
        return 1;
    }
    const auto setting = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    auto startMatchRun = setting("VT_CLIENT_PLAY_MATCH") == "1" ? layers.StartMatchRun : nullptr;
    const bool tutorialRun = setting("VT_CLIENT_PLAY_TUTORIAL") == "1" && layers.StartTutorialRun;
    double runDeadline = 240;
    if (tutorialRun) {
        startMatchRun = layers.StartTutorialRun;
        runDeadline = 300;
    }
    const std::string runDeadlineSetting =
        setting(tutorialRun ? "VT_CLIENT_TUTORIAL_DEADLINE_SECONDS" : "VT_CLIENT_MATCH_DEADLINE_SECONDS");
    InstallClientStartup(std::move(addTransport), std::move(battleContent), std::move(layers));
    CreateClientFirstScene();
    StartupReport* report = nullptr;
    if (setting("VT_CLIENT_EXIT_AT_MAIN_MENU") == "1" || startMatchRun) {
        const std::string deadline = setting("VT_CLIENT_DEADLINE_SECONDS");
        report = &StartupReport::Create(deadline.empty() ? StartupReport::DefaultDeadline : std::atof(deadline.c_str()),
                                        !startMatchRun);
        const std::string stay = setting("VT_CLIENT_MAIN_MENU_SECONDS");
        report->MainMenuSeconds = stay.empty() ? 0 : std::atof(stay.c_str());
        if (tutorialRun) {
            report->AcceptedRoute = ApplicationStage::LocalBattle;
        }
    }
    std::function<int()> matchRunExitCode;
    if (startMatchRun) {
        matchRunExitCode =
            startMatchRun(runDeadlineSetting.empty() ? runDeadline : std::atof(runDeadlineSetting.c_str()));
    }
    Engine::Application::targetFrameRate = 60;
    Engine::RunLoop(runtime.Loop()).Run();
    if (report && (report->ExitCode != 0 || !matchRunExitCode)) {
        return report->ExitCode;
    }
    return matchRunExitCode ? matchRunExitCode() : 0;
}

void InstallClientStartup(Application::TransportComponents addTransport, DedicatedServer::BattleContent battleContent,
                          ClientLayers layers) {
    // The data layer's statics reach the soft reset only through this wiring: without it a reset keeps the
    // records, bundles and texts read before it.
    InstallSoftResetRegistry();
    InstallPushServiceFactories();
    InstallProfileServiceFactories();
    InstallTelemetryServiceFactory();
    InstallConfigServiceFactory();
    ProfileBanService::Install();
    Services::InstallSpecialOfferServiceFactories();
    Services::InstallLoginRewardServiceFactory();
    Services::InstallTrophyRoadServiceFactory();
    Services::SpecialOfferService::SetPlatformName("android");
    // The profile upgrade drops retired daily quests through the quest feature's own removal.
    Requests::ProfileUpgradeSteps::SetQuestRemoval([](const std::string& questGuid) {
        auto removal = std::make_shared<Requests::DailyQuestRemoveRequest>();
        removal->QuestGUID = questGuid;
        return removal;
    });
    Requests::InstallCustomizationOperations();
    Requests::PlayerOfferDataProceed::SetStoreItemRequestFactory(
        [](std::shared_ptr<DataContainers::IStoreBundleData> bundle, const std::string& priceTypeLocal,
           std::function<void(bool success, std::int32_t needed)> onCompleted) {
            auto request = std::make_shared<Requests::PlayerBuyStoreItemRequest>();
            request->StoreBundleData = std::move(bundle);
            request->PriceTypeLocal = priceTypeLocal;
            if (onCompleted) {
                // The store reports the amount missing as a float; the offer counts whole units.
                request->OnCompleted = [onCompleted](bool success, float needed) {
                    onCompleted(success, static_cast<std::int32_t>(needed));
                };
            }
            return request;
        });

    RegisterClientAudioGroups();
    *s_addToFirstScene = layers.AddToFirstScene;
    Engine::SceneManager::RegisterScene(
        std::string(ApplicationStageTransitionBase::MainMenuScene), -1,
        [addShell = layers.AddMenuShell](const Engine::Scene&) { BuildMainMenu(addShell); });
    // The build's first scene: a soft reset ends by loading it, which starts the client over.
    Engine::SceneManager::RegisterScene(std::string(ClientFirstScene), 0,
                                        [](const Engine::Scene&) { CreateClientFirstScene(); });
    // The empty scene between battles holds nothing of its own.
    Engine::SceneManager::RegisterScene(std::string(ApplicationStageTransitionBase::EmptyScene), -1,
                                        [](const Engine::Scene&) {});
    if (battleContent) {
        DedicatedServer::RegisterBattleScenes(battleContent);
    }
    ApplicationStageControllerSingleton::Initialize();
    Application::RegisterObjectTemplate(std::move(addTransport), layers.AddMatchmaking, layers.LookUpHost);
    for (std::string_view path : InitializationToReady::ObjectsBeforeAll) {
        if (path == "Prefabs/Model/ServerTimeInformer") {
            RegisterPersistent(path, [](Engine::GameObject& root) { root.AddComponent<ServerTimeInformerHost>(); });
        } else if (path == "Prefabs/Model/Analytics") {
            // The analytics layer, above this one, puts its hub and loggers here.
            RegisterPersistent(path, nullptr, layers.AddToTemplate);
        } else {
            RegisterPersistent(path, nullptr);
        }
    }
    for (std::string_view path : InitializationToReady::ObjectsBeforeApplication) {
        if (path == GlobalSettings::TemplatePath) {
            RegisterPersistent(path, GlobalSettings::Assemble, layers.AddToTemplate);
        } else {
            RegisterPersistent(path, nullptr, layers.AddToTemplate);
        }
    }
    for (std::string_view path : InitializationToReady::ObjectsAfterApplication) {
        if (path == ImageSequenceRecorderTemplate) {
            // The developer's screen recorder and its compressor, idle until the developer cheats start them.
            RegisterPersistent(path, [](Engine::GameObject& root) {
                root.AddComponent<ImageSequenceRecorder>();
                root.AddComponent<ImageSequenceCompressor>();
            });
        } else {
            // The menu's layers put the news picture cache here.
            RegisterPersistent(path, nullptr, layers.AddToTemplate);
        }
    }
    // The dialog layer with the menu's dialog system, the two drivers of its technical and connection windows,
    // the flag of a match connection being restored, the refresh of the UI's input modules at each stage
    // change, focus and pause, and the record of the scenes loaded, kept for a debugger.
    RegisterPersistent("Prefabs/Model/DialogWindows", [addDialogs = layers.AddDialogLayer,
                                                       syncConflict = layers.IsSyncConflictInProgress](
                                                          Engine::GameObject& root) {
        if (addDialogs) {
            addDialogs(root);
        }
        root.AddComponent<EventSystemResetter>();
        root.AddComponent<LoadingObserverDebug>();
        root.AddComponent<ReconnectController>();
        auto* technical = root.AddComponent<Aviarist>();
        technical->ReconnectView = BuildReconnectView(root);
        technical->IsSyncConflictInProgress = syncConflict;
        // A failed login opens the login-failed window, which holds the start-up until restart is pressed.
        ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
        if (InitializationToReady* startup = holder ? holder->InitializationToReady() : nullptr) {
            startup->OnLoginFailed += [technical = Engine::Ref<Aviarist>(technical)] {
                if (Aviarist* live = technical.Get()) {
                    live->OnLoginFailed();
                }
            };
        }
        root.AddComponent<ConnectionErrorViewController>();
    });
    RegisterPersistent("Prefabs/Model/UpdateControllers", [](Engine::GameObject& root) {
        root.AddComponent<DynamicUpdateController>();
        root.AddComponent<LocalizationUpdateController>();
        // The bundle loader whose version list the dynamic update controller fills.
        auto* bundles = root.AddComponent<BundleLoader>();
        Engine::World* world = Engine::World::Current();
        bundles->Client = std::make_shared<Engine::HttpClient>(
            world ? world->MainThread() : std::make_shared<Engine::MainThreadQueue>(), DefaultRootStore());
        const char* contentHost = std::getenv(TelemetryService::ContentHostSetting);
        bundles->ContentHost = contentHost ? contentHost : TelemetryService::DefaultContentHost;
    });
    RegisterPersistent("Prefabs/Model/Clients", BuildClients);
    // The push-notification requester the post-login actions ask when the profile requested notifications.
    RegisterPersistent(
        "Prefabs/Model/SDKs", [](Engine::GameObject& root) { root.AddComponent<PushNotificationRequest>(); },
        layers.AddToTemplate);
    RegisterPersistent("Prefabs/Model/Environment",
                       [](Engine::GameObject& root) { EnvironmentSingleton::Assemble(root); });
}

void CreateClientFirstScene() {
    (void)ApplicationStageControllerSingleton::Instance();
    Engine::GameObject::Create("PPToSPopUpInvoker").AddComponent<PPToSPopUpInvoker>();
    UniversalPPToS::Assemble(Engine::GameObject::Create(std::string(UniversalPPToS::ObjectName)));
    Engine::GameObject::Create("PermissionAsker").AddComponent<PermissionAsker>();
    // Recorded again after each soft reset, which clears the step and rebuilds this scene.
    Engine::GameObject::Create("FrameRateController").AddComponent<FrameRateController>();
    CreateLoadingScreens();
    Engine::GameObject::Create("Bootloader").AddComponent<Bootloader>();
    if (*s_addToFirstScene) {
        (*s_addToFirstScene)();
    }
}

} // namespace VT
