/*
 * Runs a ConfigService, taken from a live service registry, against a test backend whose answers
 * each test sets, and checks both ways a configuration document arrives. Fetches go out over HTTP:
 * the test sets a route, starts the operation, pumps frames until it completes, then compares the
 * request target, the callback's values and the recorded stages. Pushes skip HTTP: a JSON frame
 * goes straight to the message handler, and the test looks at which typed event was raised and
 * with what. The fixture's backend, log capture and list of operations build up during a test, so
 * checks made in steps clear the list or look at the newest entry.
 */
#include "app/ConfigService.h"
#include "backend/client/ServiceManager.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/GameServerData.h"
#include "data/localization/LocalizationsServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

// The configuration service of a live registry against the test backend; the test answers the documents.
struct ConfigServiceTest : ::testing::Test {
    // Declared first, so it exists before the runtime is built and outlives it; the push tests
    // read the service's error lines from it.
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    ConfigService* service = nullptr;
    std::vector<std::string> operations; // "key version operation"

    // The order matters: the backend is started before its certificates and host are used, and the
    // factory is installed before the registry is asked for the service. A failed assertion ends
    // the set-up at once.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        InstallConfigServiceFactory();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<ConfigService>().Get();
        ASSERT_NE(service, nullptr);
        // The handler joins its three arguments with spaces, so a whole stage sequence can be
        // compared as one vector of strings.
        service->OnConfigOperation +=
            [this](const std::string& key, const std::string& version, const std::string& operation) {
                operations.push_back(key + " " + version + " " + operation);
            };
    }
    // The factory is set through a static call, not on this test's registry, so it is cleared here
    // to keep it from carrying over into the next test.
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::Config, nullptr); }

    // Status and body are captured by value because the handler runs later, once a request comes
    // in. Calling this again for the same path has to replace the answer; the table of failing
    // bodies relies on that.
    void Answer(const std::string& path, int status, std::string body) {
        backend.Route("GET", path, [status, body](const BackendRequest&) { return BackendResponse{status, {}, body}; });
    }

    // Callers assert the result before they read anything the callback wrote, as an operation that
    // ran out of time has not filled those values.
    template <class Op> bool Finish(const std::shared_ptr<Op>& operation) {
        return Testing::RunFramesUntil(
            runtime, [&] { return operation->IsComplete(); }, 30);
    }
};

TEST_F(ConfigServiceTest, AVersionedFetchAsksForItsVersionAndReportsItsStages) {
    // The route is given without a query, yet it must also answer the request that ends in
    // "?version=7".
    Answer("/config/v1/2676_android_localization_partial", 200,
           R"({"key":"2676_android_localization_partial","version":7,"id":"l",)"
           R"("value":{"LocalizationDictionary":[{"Id":"English","Text":"{}"}]}})");
    // The empty optional and -1 tell a callback that never ran from one that reported false or 0.
    std::optional<bool> success;
    std::int32_t version = -1;
    std::shared_ptr<LocalizationsServerData> document;
    auto op = service->GetLocalizationConfig(ConfigIntegrityType::Partial, 7,
                                             [&](bool ok, std::int32_t v, std::shared_ptr<LocalizationsServerData> d) {
                                                 success = ok;
                                                 version = v;
                                                 document = std::move(d);
                                             });
    ASSERT_TRUE(Finish(op));
    ASSERT_EQ(backend.Requests().size(), 1u);
    EXPECT_EQ(backend.Requests()[0].Target, "/config/v1/2676_android_localization_partial?version=7");
    // Comparing the whole vector fixes the order and also fails on an extra stage. The stages
    // carry the short kind, not the full document name in the path.
    EXPECT_EQ(operations, (std::vector<std::string>{"localization 7 start", "localization 7 downloaded",
                                                    "localization 7 unpacked"}));
    ASSERT_EQ(success, true);
    EXPECT_EQ(version, 7);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->LocalizationDictionary.size(), 1u);
    EXPECT_EQ(document->LocalizationDictionary[0].Id, "English");
    // The operation keeps the outer document with its id, while the callback received only what
    // was under "value".
    ASSERT_TRUE(op->Data());
    EXPECT_EQ(op->Data()->id, "l");

    // Without a version: the newest document, no query, no stages.
    operations.clear();
    // No callback is passed, so this also covers a fetch that is only watched through its
    // operation.
    auto newest = service->GetLocalizationConfig(ConfigIntegrityType::Partial, std::nullopt);
    ASSERT_TRUE(Finish(newest));
    EXPECT_EQ(backend.Requests().back().Target, "/config/v1/2676_android_localization_partial");
    EXPECT_TRUE(operations.empty());
}

TEST_F(ConfigServiceTest, EachKindAsksForItsOwnDocumentName) {
    EXPECT_EQ(ConfigService::ConfigPath("game", ConfigIntegrityType::Full, std::nullopt),
              "/config/v1/2676_android_game_full");
    // One wildcard route serves all kinds; an empty value is enough because only the request
    // targets are compared.
    backend.Route("GET", "/config/v1/*", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"key":"k","version":1,"value":{}})"};
    });
    // Each fetch finishes before the next starts, which makes the order of the recorded requests
    // predictable.
    ASSERT_TRUE(Finish(service->GetGameConfig(ConfigIntegrityType::Partial, std::nullopt)));
    ASSERT_TRUE(Finish(service->GetBundlesVersionConfig(ConfigIntegrityType::Full, std::nullopt)));
    ASSERT_TRUE(Finish(service->GetGameBuildsConfig(ConfigIntegrityType::Partial, 2)));
    ASSERT_TRUE(Finish(service->GetNetworkingConfig(ConfigIntegrityType::Partial, std::nullopt)));
    // The analytics service kind does not change the request.
    ASSERT_TRUE(
        Finish(service->GetAnalyticConfig(AnalyticServiceType::Adjust, ConfigIntegrityType::Full, std::nullopt)));
    std::vector<std::string> targets;
    for (const auto& request : backend.Requests()) {
        targets.push_back(request.Target);
    }
    // Only the fetch given version 2 has a query, and the analytics document is asked for as
    // "kstats_analytics".
    EXPECT_EQ(targets,
              (std::vector<std::string>{"/config/v1/2676_android_game_partial", "/config/v1/2676_android_bundles_full",
                                        "/config/v1/2676_android_gamebuilds_partial?version=2",
                                        "/config/v1/2676_android_networking_partial",
                                        "/config/v1/2676_android_kstats_analytics_full"}));
}

// Success follows the HTTP status, not the body, so a caller must still check the document for
// null after a success.
TEST_F(ConfigServiceTest, AnUnreadableBodyIsASuccessWithoutADocumentAndAnErrorStatusIsAFailure) {
    struct Case {
        int Status;
        const char* Body;
        bool Success;
        const char* Stage;
    };
    // The 500 case carries a readable body with version 3, but the expected version is still 0: an
    // error status keeps the body from being used.
    const Case cases[] = {
        {200, "<html>busy</html>", true, "file_open"},
        {200, "null", true, "file_open"},
        {500, R"({"key":"k","version":3,"value":{}})", false, "network_error"},
        {404, "", false, "network_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        Answer("/config/v1/2676_android_game_partial", c.Status, c.Body);
        operations.clear();
        std::optional<bool> success;
        // Both start at values the checks reject, so 0 and false can only come from the callback.
        std::int32_t version = -1;
        bool hasDocument = true;
        auto op =
            service->GetGameConfig(ConfigIntegrityType::Partial, 4,
                                   [&](bool ok, std::int32_t v, std::shared_ptr<DataContainers::GameServerData> d) {
                                       success = ok;
                                       version = v;
                                       hasDocument = d != nullptr;
                                   });
        ASSERT_TRUE(Finish(op));
        EXPECT_EQ(success, c.Success);
        EXPECT_EQ(version, 0);
        EXPECT_FALSE(hasDocument);
        EXPECT_EQ(op->Data(), nullptr);
        ASSERT_FALSE(operations.empty());
        // Only the last stage is compared. It names the requested version, 4, although the
        // callback reports 0.
        EXPECT_EQ(operations.back(), std::string("game 4 ") + c.Stage);
    }
}

// Pushes are read from the frame as the push handler hands it over.
std::string ConfigFrame(const std::string& key, const std::string& value = R"({"Versions":[]})") {
    // The value is pasted in as raw JSON, so a text needs its own quotes. Key "2676_game" with
    // value "{}" gives a payload of {"key":"2676_game","version":5,"value":{}}.
    return R"({"type":"ConfigEntry","payload":{"key":")" + key + R"(","version":5,"value":)" + value + "}}";
}

TEST_F(ConfigServiceTest, APushKeyGivesTheBuildAndIntegrityOfItsKindsEvent) {
    struct Received {
        std::int32_t Build;
        ConfigIntegrityType Integrity;
        std::int32_t Version;
    };
    std::vector<Received> game;
    service->OnDynamicGameConfigReceived += [&](std::int32_t build, ConfigIntegrityType integrity, std::int32_t version,
                                                std::shared_ptr<DataContainers::GameServerData> config) {
        EXPECT_TRUE(config);
        game.push_back({build, integrity, version});
    };
    struct Case {
        const char* Key;
        std::int32_t Build;
        ConfigIntegrityType Integrity;
    };
    // A key without a suffix counts as Full, while an unknown suffix such as "delta" counts as
    // Partial. A build that is not a number becomes 0 and is logged, but the event is still
    // raised.
    const Case cases[] = {{"2676_game_partial", 2676, ConfigIntegrityType::Partial},
                          {"2676_game", 2676, ConfigIntegrityType::Full},
                          {"2676_game_full", 2676, ConfigIntegrityType::Full},
                          {"2676_game_delta", 2676, ConfigIntegrityType::Partial},
                          {"abc_game_partial", 0, ConfigIntegrityType::Partial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        // Cleared for each key so that the size check proves exactly one event per push.
        game.clear();
        service->ConfigMessageHandler(ConfigFrame(c.Key, "{}"));
        ASSERT_EQ(game.size(), 1u);
        EXPECT_EQ(game[0].Build, c.Build);
        EXPECT_EQ(game[0].Integrity, c.Integrity);
        EXPECT_EQ(game[0].Version, 5);
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ConfigService] - Can't parse abc into int"));
}

TEST_F(ConfigServiceTest, APushReachesOnlyTheEventOfItsKind) {
    std::vector<std::string> raised;
    service->OnDynamicGameConfigReceived +=
        [&](std::int32_t, ConfigIntegrityType, std::int32_t, std::shared_ptr<DataContainers::GameServerData>) {
            raised.push_back("game");
        };
    service->OnDynamicBundlesVersionsConfigReceived +=
        [&](std::int32_t, ConfigIntegrityType, std::int32_t,
            std::shared_ptr<DataContainers::BundlesVersionsServerData>) { raised.push_back("bundles"); };
    service->OnDynamicGameBuildsConfigReceived +=
        [&](std::int32_t, ConfigIntegrityType, std::int32_t, std::shared_ptr<DataContainers::GameBuildsServerData>) {
            raised.push_back("gamebuilds");
        };
    service->OnDynamicLocalizationConfigReceived +=
        [&](std::int32_t, ConfigIntegrityType, std::int32_t, std::shared_ptr<LocalizationsServerData>) {
            raised.push_back("localization");
        };
    service->OnDynamicAnalyticsConfigReceived +=
        [&](std::int32_t, ConfigIntegrityType, std::int32_t, std::shared_ptr<DataContainers::AnalyticsServerData>) {
            raised.push_back("analytics");
        };
    // The last two kinds, "networking" and "kstats", must raise none of the five events subscribed
    // to above.
    for (const char* kind : {"bundles", "gamebuilds", "localization", "analytics", "networking", "kstats"}) {
        service->ConfigMessageHandler(ConfigFrame(std::string("2676_") + kind, "{}"));
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"bundles", "gamebuilds", "localization", "analytics"}));

    // A key without a kind, and frames that do not read, raise nothing.
    raised.clear();
    service->ConfigMessageHandler(ConfigFrame("game", "{}"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ConfigService] - Can't parse game"));
    service->ConfigMessageHandler("not json");
    // This frame is valid JSON, but its value is a text where an object is needed, so the game
    // event must stay silent even though the key is good.
    service->ConfigMessageHandler(ConfigFrame("2676_game", R"("a text")"));
    EXPECT_TRUE(raised.empty());
}

} // namespace
} // namespace VT
