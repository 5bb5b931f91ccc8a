#include "app/DynamicUpdateController.h"
#include "app/BundleLoader.h"
#include "app/ConfigService.h"
#include "app/test/AppFixture.h"
#include "app/test/ApplicationFixture.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/GameServerData.h"
#include "data/localization/LocalizationsServerData.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

constexpr const char* GamePath = "/config/v1/2676_android_game_partial";
constexpr const char* LocalizationPath = "/config/v1/2676_android_localization_partial";

std::string Frame(const std::string& key, int version) {
    return R"({"type":"ConfigEntry","payload":{"key":")" + key + R"(","version":)" + std::to_string(version) +
           R"(,"value":{}}})";
}

// Both controllers beside a push handler and a live service registry against the test backend, with the
// game controller's events traced as "<key> <version> <operation>" and "changed".
struct DynamicUpdateControllerTest : Testing::AppFixture {
    TestBackend backend;
    WebSocketHandler* push = nullptr;
    ConfigService* service = nullptr;
    DynamicUpdateController* game = nullptr;
    LocalizationUpdateController* localization = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        push = Engine::GameObject::Create("Push").AddComponent<WebSocketHandler>();
        InstallConfigServiceFactory();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<ConfigService>().Get();
        ASSERT_NE(service, nullptr);
        Engine::GameObject& object = Engine::GameObject::Create("DynamicUpdate");
        game = object.AddComponent<DynamicUpdateController>();
        localization = object.AddComponent<LocalizationUpdateController>();
        game->OnConfigOperation +=
            [this](const std::string& key, const std::string& version, const std::string& operation) {
                events.push_back(key + " " + version + " " + operation);
            };
        game->OnCurrentGameDynamicChanged += [this] { events.push_back("changed"); };
        Frames(2); // they start and find the push handler
    }
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::Config, nullptr); }

    void Answer(const std::string& path, int status, std::string body) {
        backend.Route("GET", path, [status, body](const BackendRequest&) { return BackendResponse{status, {}, body}; });
    }
    // Runs the task to its end; the callback's answer, none when it was not called.
    std::optional<bool> Run(Engine::Task<> (DynamicUpdateController::*fetch)(std::optional<std::int32_t>,
                                                                             DynamicUpdateController::Callback),
                            std::optional<std::int32_t> version = std::nullopt) {
        return Run([&](auto done) { return (game->*fetch)(version, done); });
    }
    template <class Start> std::optional<bool> Run(Start start) {
        auto answer = std::make_shared<std::optional<bool>>();
        bool ended = false;
        runtime.Tasks().Start([](Engine::Task<> task, bool& end) -> Engine::Task<> {
            co_await std::move(task);
            end = true;
        }(start([answer](bool success) { *answer = success; }), ended));
        EXPECT_TRUE(Testing::RunFramesUntil(
            runtime, [&] { return ended; }, 20, FrameTime));
        return *answer;
    }
};

TEST_F(DynamicUpdateControllerTest, AFetchedGameDocumentIsAppliedWithItsVersionEvenWhileFixed) {
    Answer(GamePath, 200, R"({"key":"k","version":9,"value":{}})");
    game->IsFixed = true;
    EXPECT_EQ(game->CurrentGameDynamicVersion(), 1);
    EXPECT_EQ(Run(&DynamicUpdateController::GetGameDynamicTask, 9), true);
    EXPECT_EQ(backend.Requests().back().Target, std::string(GamePath) + "?version=9");
    EXPECT_EQ(game->CurrentGameDynamicVersion(), 9);
    ASSERT_NE(game->GameServerData(), nullptr);
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData(), game->GameServerData());
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "game 9 applied"}));
}

TEST_F(DynamicUpdateControllerTest, AnUnreadableAnswerAppliesAnEmptyDocumentAsVersionZeroAndAFailureNothing) {
    Answer(GamePath, 200, "<html>busy</html>");
    EXPECT_EQ(Run(&DynamicUpdateController::GetGameDynamicTask), true);
    EXPECT_EQ(game->CurrentGameDynamicVersion(), 0);
    ASSERT_NE(game->GameServerData(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "game 0 applied"}));

    events.clear();
    const auto applied = game->GameServerData();
    Answer(GamePath, 500, "");
    EXPECT_EQ(Run(&DynamicUpdateController::GetGameDynamicTask, 4), false);
    EXPECT_EQ(game->CurrentGameDynamicVersion(), 0) << "the previous document stays in force";
    EXPECT_EQ(game->GameServerData(), applied);
    EXPECT_TRUE(events.empty());
}

TEST_F(DynamicUpdateControllerTest, OnlyPartialPushesForThisBuildAreAppliedAndNoneWhileFixed) {
    struct Case {
        const char* Key;
        bool Fixed;
        std::vector<std::string> Events;
        int Version;
    };
    const Case cases[] = {
        {"2676_game_partial", false, {"game 5 downloaded", "changed", "game 5 applied"}, 5},
        {"2676_game_partial", true, {"game 5 downloaded"}, 1},
        {"2675_game_partial", false, {}, 1},
        {"2676_game_full", false, {}, 1},
        {"2676_game", false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + (c.Fixed ? " fixed" : ""));
        events.clear();
        game->CurrentGameDynamicVersion(1);
        game->IsFixed = c.Fixed;
        push->OnMessageReceived("ConfigEntry", Frame(c.Key, 5));
        EXPECT_EQ(events, c.Events);
        EXPECT_EQ(game->CurrentGameDynamicVersion(), c.Version);
    }
}

TEST_F(DynamicUpdateControllerTest, ADisabledControllerNeverReportsAndNoServiceReportsFalseWithoutARequest) {
    game->_isEnabled = false;
    EXPECT_EQ(Run(&DynamicUpdateController::GetGameDynamicTask), std::nullopt);
    EXPECT_EQ(Run(&DynamicUpdateController::GetBundleDynamicTask), std::nullopt);
    game->_isEnabled = true;

    Engine::Object::DestroyImmediate(&ServiceManager::Instance()->gameObject());
    EXPECT_EQ(Run(&DynamicUpdateController::GetGameDynamicTask), false);
    EXPECT_EQ(Run([&](auto done) { return localization->GetLocalizationsDynamicTask(std::nullopt, done); }), false);
    EXPECT_TRUE(backend.Requests().empty());
}

TEST_F(DynamicUpdateControllerTest, TheBundleListKeepsTheReceivedVersionAndGoesToTheLoader) {
    Answer("/config/v1/2676_android_bundles_partial", 200, R"({"key":"k","version":6,"value":{"BundlesVersions":[]}})");
    EXPECT_EQ(Run(&DynamicUpdateController::GetBundleDynamicTask), true) << "without a loader too";
    EXPECT_EQ(game->CurrentGameBundleVersion, 6);
    EXPECT_EQ(game->CurrentGameDynamicVersion(), 1);

    auto* loader = Engine::GameObject::Create("Bundles").AddComponent<BundleLoader>();
    Answer("/config/v1/2676_android_bundles_partial", 200,
           R"({"key":"k","version":7,"value":{"BundlesVersions":[{"BundleId":"heroes","CRC":"","Version":12}]}})");
    EXPECT_EQ(Run(&DynamicUpdateController::GetBundleDynamicTask), true);
    EXPECT_EQ(game->CurrentGameBundleVersion, 7);
    ASSERT_TRUE(loader->BundleVersions().has_value());
    ASSERT_EQ(loader->BundleVersions()->size(), 1U);
    EXPECT_EQ((*loader->BundleVersions())[0].BundleId, "heroes");
    EXPECT_EQ((*loader->BundleVersions())[0].Version, 12U);
}

TEST_F(DynamicUpdateControllerTest, LocalizationDocumentsAreAppliedUnlessFixedOrDisabled) {
    auto fetch = [this](auto done) { return localization->GetLocalizationsDynamicTask(std::nullopt, done); };
    localization->IsFixed = true;
    EXPECT_EQ(Run(fetch), true);
    EXPECT_TRUE(backend.Requests().empty()) << "fixed: success without a request";
    push->OnMessageReceived("ConfigEntry", Frame("2676_localization_partial", 4));
    EXPECT_EQ(localization->CurrentLocalizationVersion(), 1);

    localization->IsFixed = false;
    Answer(LocalizationPath, 200, R"({"key":"k","version":3,"value":{"LocalizationDictionary":[]}})");
    EXPECT_EQ(Run(fetch), true);
    EXPECT_EQ(localization->CurrentLocalizationVersion(), 3);
    push->OnMessageReceived("ConfigEntry", Frame("2676_localization_full", 4));
    EXPECT_EQ(localization->CurrentLocalizationVersion(), 3);
    push->OnMessageReceived("ConfigEntry", Frame("2676_localization_partial", 4));
    EXPECT_EQ(localization->CurrentLocalizationVersion(), 4);
    EXPECT_TRUE(events.empty()) << "the localization raises no game events";

    Answer(LocalizationPath, 404, "");
    EXPECT_EQ(Run(fetch), false);
    EXPECT_EQ(localization->CurrentLocalizationVersion(), 4);
}

TEST_F(DynamicUpdateControllerTest, ADestroyedControllerHearsNoMorePushes) {
    Engine::Object::DestroyImmediate(game);
    Engine::Object::DestroyImmediate(localization);
    EXPECT_EQ(DynamicUpdateController::Instance(), nullptr);
    EXPECT_EQ(LocalizationUpdateController::Instance(), nullptr);
    push->OnMessageReceived("ConfigEntry", Frame("2676_game_partial", 5));
    push->OnMessageReceived("ConfigEntry", Frame("2676_localization_partial", 5));
    EXPECT_TRUE(events.empty());
}

struct BattleClientTest : Testing::ApplicationFixture {};

TEST_F(BattleClientTest, ABattleClientFixesTheGameDocument) {
    auto* controller = Engine::GameObject::Create("DynamicUpdate").AddComponent<DynamicUpdateController>();
    StartMatchServer();
    application->StartClient(false);
    EXPECT_TRUE(controller->IsFixed);
}

} // namespace
} // namespace VT
