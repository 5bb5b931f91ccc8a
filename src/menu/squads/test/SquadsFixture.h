#pragma once

#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/Squad.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/observables/ReadOnlyObservable.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/di/MonoInstaller.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiChild.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/MenuServices.h"
#include "menu/services/Squad.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/WarningWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/SquadRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Testing {

// Installed while it lives: records each analytics event with its properties' texts.
struct EventsHub final : IAnalyticsHub {
    std::vector<std::pair<std::string, AnalyticTexts>> Events;
    EventsHub() { AnalyticsHub::Install(*this); }
    ~EventsHub() override { AnalyticsHub::Uninstall(*this); }
    EventsHub(const EventsHub&) = delete;
    EventsHub& operator=(const EventsHub&) = delete;
    void LogEvent(int, std::string_view eventName, const AnalyticsProperties& properties) override {
        Events.emplace_back(std::string(eventName), properties.Texts());
    }
};

// The profile's own fields change through its loaders; a test stores into them directly.
template <class T> void Set(ReadOnlyObservable<T>& field, T value) {
    static_cast<Observable<T>&>(field).Value(std::move(value));
}

inline std::shared_ptr<SquadModel> MakeSquad(std::vector<std::string> players, std::vector<std::string> ready = {},
                                             std::string leader = "") {
    auto squad = std::make_shared<SquadModel>();
    squad->Id = "sq/1";
    squad->LeaderId = leader.empty() ? players.front() : leader;
    squad->Players = std::move(players);
    squad->ReadyPlayers = std::move(ready);
    return squad;
}

// The play area's mode chooser, which the squad unit stands on.
struct ModeChooserComponent final : Engine::MonoBehaviour, MainMenu::IGameModePopupPresenter {
    std::int32_t Mode = 1;
    Engine::Event<void(std::int32_t)> Changed;
    Engine::Event<void()> ForceExit;
    std::int32_t CurrentGameMode() override { return Mode; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return Changed; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return ForceExit; }
    void ChangeGameModeToTeam() override { Mode = 1; }
    void OpenWindow() override {}
};

// The leagues' ranks: those given, none for anybody else.
struct NoRanks final : MainMenu::ITopSystemAccess {
    MainMenu::RankMap Given;
    void GetMyTopRank(MainMenu::RankCallback callback) override { callback(-1); }
    void GetTopRank(const ShortProfileModel&, MainMenu::RankCallback callback) override { callback(-1); }
    void GetTopRank(const ProfileModel&, MainMenu::RankCallback callback) override { callback(-1); }
    void GetTopRanks(const MainMenu::ShortProfiles&, MainMenu::RanksCallback callback) override { callback(Given); }
};

// Binds what the rest of the menu binds for the squad unit: the mode chooser, as the play area's own
// installer binds the real one, and the ranks.
struct ModeChooserBindings final : Engine::MonoInstaller {
    ModeChooserComponent* Chooser = nullptr;
    NoRanks Ranks;
    void InstallBindings() override {
        Container().Bind<MainMenu::IGameModePopupPresenter>().FromInstance(*Chooser);
        Container().Bind<MainMenu::ITopSystemAccess>().FromInstance(Ranks);
    }
};

// The menu's scene, loaded on the next frame of `runtime`: a canvas with its container and the play area's
// mode chooser, to which `build` adds the units under test; the container wakes after it and injects them.
// Null when the scene does not load.
inline Engine::GameObject* LoadMenuScene(Engine::Runtime& runtime, const std::string& scene,
                                         std::function<void(Engine::GameObject& canvas)> build) {
    auto canvas = std::make_shared<Engine::GameObject*>(nullptr);
    Engine::SceneManager::RegisterScene(scene, 0, [canvas, build = std::move(build)](const Engine::Scene&) {
        *canvas = &Engine::GameObject::Create("MenuCanvas");
        auto* context = (*canvas)->AddComponent<Engine::SceneContext>();
        auto* chooser = Engine::CreateUIChild(**canvas, "PlayArea").AddComponent<ModeChooserComponent>();
        auto* bindings = (*canvas)->AddComponent<ModeChooserBindings>();
        bindings->Chooser = chooser;
        context->AddInstaller(*bindings);
        build(**canvas);
    });
    if (!Engine::SceneManager::LoadScene(scene, Engine::LoadSceneMode::Additive)) {
        return nullptr;
    }
    runtime.RunFrames(1, Dt);
    return *canvas;
}

// While it lives, the English texts are `texts` (a language file's members, each with a leading comma) and
// the language has changed once; when it goes, the built-in texts are back.
class LanguageTexts {
public:
    explicit LanguageTexts(const std::string& texts) : _before(Engine::Resources::Root()) {
        _root.Write("Localization/English.json", R"({"Culture": "en-US")" + texts + "}");
        Reload(_root.Path().string());
    }
    ~LanguageTexts() { Reload(_before); }
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    // The resources read from the root, the languages listed and the language loaded afresh: the list is
    // otherwise the one of whichever root the first test to ask had.
    static void Reload(const std::string& root) {
        Engine::Resources::SetRoot(root);
        Engine::Resources::UnloadAll();
        // Its set-up, as the soft reset runs it, over the holder it has: listeners stay.
        Engine::TypeOf<Localization>().FindMethod("Initialize")->Invoke(nullptr);
        (void)Localization::SetDynamic(nullptr);
    }

private:
    Engine::Testing::TempDir _root;
    std::string _before;
};

// While it lives, the game's own resources and language files are read, from a fresh load; when it goes, the
// ones before are back.
class SourceTexts {
public:
    SourceTexts() : _before(Engine::Resources::Root()) {
        LanguageTexts::Reload(std::string(VT_SOURCE_DIR) + "/resources");
    }
    ~SourceTexts() { LanguageTexts::Reload(_before); }
    SourceTexts(const SourceTexts&) = delete;
    SourceTexts& operator=(const SourceTexts&) = delete;

private:
    std::string _before;
};

// The client's squad state and search on an application object, the registry pointed at the test backend's
// squad and profile routes, and the player "me" signed in. Derived fixtures add what they test and then call
// Boot.
struct SquadsFixture : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<MatchmakerRoutes> matchmaker;
    std::unique_ptr<PlayerSockets> sockets;
    std::unique_ptr<ChatRoutes> chats;
    std::unique_ptr<SquadRoutes> squads;
    // Whom the client's requests name; a test acts as another player by changing it.
    std::string actingAs = "me";
    std::shared_ptr<Engine::HttpClient> http;
    std::vector<std::unique_ptr<ProfileRoutes>> profiles;
    Model::Squad* squad = nullptr;
    Model::Matchmaking* matchmaking = nullptr;
    std::shared_ptr<ProfileModel> me = std::make_shared<ProfileModel>();

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        sockets = std::make_unique<PlayerSockets>(backend);
        chats = std::make_unique<ChatRoutes>(backend, *sockets);
        squads = std::make_unique<SquadRoutes>(backend, *matchmaker, chats.get());
        me->UserId = "me";
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(me);
        InstallMenuServices();
        InstallProfileServiceFactories();
        BackendSettings settings;
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.Client = http;
        settings.CurrentUserId = [this] { return actingAs; };
        Engine::GameObject::Create("Services")
            .AddComponent<ServiceManager>(settings)
            ->SetDefaultEndpoint(backend.Host());
        Engine::GameObject& application = Engine::GameObject::Create("Application");
        AddApplicationControllers(application);
        application.AddComponent<ApplicationSingleton>();
        matchmaking = application.GetComponent<Model::Matchmaking>();
        squad = application.GetComponent<Model::Squad>();
    }
    void TearDown() override {
        // The routes hold each other: no request may be served while they go.
        backend.Stop();
        for (ServiceSlot slot : {ServiceSlot::Matchmaking, ServiceSlot::Squad, ServiceSlot::Friend,
                                 ServiceSlot::Activity, ServiceSlot::Profile, ServiceSlot::Player, ServiceSlot::Chat}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
    }
    // Another player the backend knows, with that nickname.
    void AddPlayer(const std::string& id, const std::string& nickname) {
        auto& routes = *profiles.emplace_back(std::make_unique<ProfileRoutes>(backend, id));
        routes.SetDocument(R"({"UserId":")" + id + R"(","Nickname":")" + nickname + R"("})", 1);
    }
    // Frames of no time until no request is on its way: what was asked so far has reached the backend.
    bool Idle() {
        runtime.RunFrames(1, 0.0);
        return RunFramesUntil(
            runtime, [this] { return http->InFlight() == 0; }, 20, 0.0);
    }
    // The client acts as the player from here on, with the session its sign-in would have set: requests that
    // name their player in the path alone go with it.
    void SignIn(const std::string& player) {
        actingAs = player;
        const std::string token = "session-" + player;
        backend.OpenSession(token, player);
        const std::string path = "/test/session/" + player;
        backend.Route("GET", path, [token](const BackendRequest&) {
            return BackendResponse{200, {{"Set-Cookie", std::string(TestBackend::SessionCookie) + "=" + token}}, {}};
        });
        RequestManager& requests = ServiceManager::Instance()->Requests();
        requests.SendRequest(requests.CreateRequest("GET", path, {}, {}, true), false, false, true);
        ASSERT_TRUE(Idle());
    }
    // The toast shown now, taken away; empty when none is.
    std::string TakeToast(Shell::WarningWindow& warnings) {
        Shell::WarningNotification* toast = warnings.Notification();
        if (!toast) {
            return "";
        }
        std::string text = toast->NotificationText();
        toast->Dispose();
        runtime.RunFrames(1, Dt);
        return text;
    }
    std::size_t RequestsTo(const std::string& prefix) {
        const auto all = backend.Requests();
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&](const BackendRequest& r) { return r.Target.starts_with(prefix); }));
    }
};

} // namespace VT::Testing
