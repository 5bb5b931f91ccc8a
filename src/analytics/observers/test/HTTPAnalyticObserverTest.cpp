/*
 * Checks the events built from backend traffic: currency changes, match reports, clan membership
 * and game-data downloads. Reports reach the observer along two paths, through the shared
 * RequestAnalyticCollector and through events of the clan service, configuration service and
 * dynamic update controller. SetUp creates these sources first, then the observer, and runs three
 * frames so that it can bind. Tests call the collector or raise an event and compare what the
 * recording hub holds.
 */
#include "analytics/observers/HTTPAnalyticObserver.h"
#include "analytics/observers/test/RecordingHub.h"

#include "app/ConfigService.h"
#include "app/DynamicUpdateController.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "menu/services/ClanService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Adds nothing to its base; OpenWindow tells windows apart by the name of their object.
class TestWindow : public Shell::RegisteredWindow {};

// The observer bound to a hub, the collector, a live service registry with its clan and configuration
// services, and the dynamic update controller.
struct HTTPAnalyticObserverTest : ::testing::Test {
    std::unique_ptr<VT::Testing::ManualRuntime> world = std::make_unique<VT::Testing::ManualRuntime>();
    std::unique_ptr<Testing::RecordingHub> hub = std::make_unique<Testing::RecordingHub>();
    ServiceManager* services = nullptr;
    DynamicUpdateController* dynamicUpdate = nullptr;
    Engine::GameObject* observerObject = nullptr;

    void SetUp() override {
        // The factories must be set before the ServiceManager is created, because it gets its
        // services from them.
        InstallConfigServiceFactory();
        ServiceManager::SetServiceFactory(ServiceSlot::Clan, [] { return std::make_unique<Transport::ClanService>(); });
        services = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
        // This endpoint comes back in the download test as "download_domain".
        services->SetDefaultEndpoint("127.0.0.1:1");
        dynamicUpdate = Engine::GameObject::Create("DynamicUpdate").AddComponent<DynamicUpdateController>();
        observerObject = &Engine::GameObject::Create("Observers");
        observerObject->AddComponent<HTTPAnalyticObserver>();
        Frames(3);
    }
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        // The factories are static, so they are cleared to keep later tests from getting these
        // services.
        ServiceManager::SetServiceFactory(ServiceSlot::Config, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Clan, nullptr);
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.05); }
    // Dereferences the registry's service, so it may be called only while the ServiceManager from
    // SetUp is alive.
    Transport::ClanService& Clans() { return *ServiceManager::GetService<Transport::ClanService>(); }
    // A menu window that is current while open.
    Engine::GameObject& OpenWindow(const std::string& name) {
        // The registry is made with the first window. A test that has opened none runs without a
        // registry, which is how the "battle" case below starts.
        if (!Shell::RegisteringPanelController::Instance()) {
            Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
        }
        Engine::GameObject& object = Engine::GameObject::Create(name);
        // Kept inactive until both components are on it, so the window registers complete and
        // under its final name.
        object.SetActive(false);
        object.AddComponent<TestWindow>();
        object.AddComponent<Shell::RegisteringWindow>();
        object.SetActive(true);
        return object;
    }
    // No members are filled in, which matches the zero counts expected of a guild event.
    static std::shared_ptr<Models::ClanModel> Clan() {
        auto clan = std::make_shared<Models::ClanModel>();
        clan->Info.GUID = "c-1";
        clan->Info.Name = "Tide";
        clan->Info.Country = "TH";
        clan->Info.MinLevel = 4;
        clan->Info.AccessType = DataContainers::ClanAccessType::Public;
        return clan;
    }
};

TEST_F(HTTPAnalyticObserverTest, ACurrencyChangeNamesTheWindowItHappenedIn) {
    struct Case {
        const char* window; // none: no menu window is open
        Requests::AnalyticProperties given;
        const char* expected;
    };
    // With no window open the text is "battle". Some windows are grouped, as the store and the gem
    // purchase are under "shop", and a window without a group gives its own name. An empty
    // "window" counts as not given and is filled in, while "chest" is kept although QuestsWindow
    // is open.
    const std::vector<Case> cases = {
        {nullptr, {{"amount", 5}}, "battle"},
        {"StoreWindow", {{"amount", 5}}, "shop"},
        {"CurrencyBuyWindowGems", {{"amount", 5}}, "shop"},
        {"CardInfoWindow", {{"amount", 5}}, "collection"},
        {"QuestsWindow", {{"amount", 5}}, "QuestsWindow"},
        {"QuestsWindow", {{"amount", 5}, {"window", std::string()}}, "QuestsWindow"},
        {"QuestsWindow", {{"window", std::string("chest")}, {"amount", 5}}, "chest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window ? c.window : "no window");
        Engine::GameObject* window = c.window ? &OpenWindow(c.window) : nullptr;
        // Cleared after the window has opened, so anything its opening sent is not counted.
        hub->Recorded.Clear();
        Requests::RequestAnalyticCollector::Instance().SendCurrencyChangeLog(c.given);
        ASSERT_EQ(hub->Events().size(), 1U);
        EXPECT_EQ(hub->Events()[0].EventId, "stream_currency");
        // The size of 2 also shows that an empty "window" is replaced rather than joined by a
        // second one. In the last case "window" was given first and must still be first.
        EXPECT_EQ(hub->Events()[0].Property("window"), c.expected);
        // An added window comes after what the operation gave; a given one keeps its place.
        EXPECT_EQ(hub->Events()[0].Properties.size(), 2U);
        EXPECT_EQ(hub->Events()[0].Properties[0].first, c.given[0].first);
        if (window) {
            Engine::GameObject::Destroy(window);
            // Runs a frame so that the closed window is gone before the next case opens its own.
            Frames(1);
        }
    }
}

TEST_F(HTTPAnalyticObserverTest, AFinishedMatchGoesOnAsGiven) {
    Requests::RequestAnalyticCollector::Instance().SendMatchReport({{"map_id", std::string("m1")}, {"place", 2}});
    ASSERT_EQ(hub->Events().size(), 1U);
    EXPECT_EQ(hub->Events()[0].EventId, "finish_match");
    // Names and order stay as given and numbers become text: 2 is sent as "2".
    EXPECT_EQ(hub->Events()[0].Properties, (Texts{{"map_id", "m1"}, {"place", "2"}}));
    // One entry means that the report went to a single analytics service.
    EXPECT_EQ(hub->Services, (std::vector<int>{IAnalyticsHub::KSTATS}));
}

TEST_F(HTTPAnalyticObserverTest, ClanJoinsLeavesAndCreationsAreGuildEvents) {
    auto joined = std::make_shared<Models::ClanJoinResultModel>();
    joined->Clan = Clan();
    joined->Status = Models::ClanJoinStatus::REQUESTED;
    Clans().OnClanJoined.Invoke(joined); // only asked to join: nothing
    EXPECT_TRUE(hub->Events().empty());

    // The same result object is raised again with a new status, so the status alone makes the
    // difference between silence and an event.
    joined->Status = Models::ClanJoinStatus::JOINED;
    Clans().OnClanJoined.Invoke(joined);
    Clans().OnClanLeft.Invoke(Clan());
    Clans().OnClanCreated.Invoke(Clan());
    ASSERT_EQ(hub->Events().size(), 3U);
    EXPECT_EQ(hub->Events()[0].EventId, "guild");
    // The clan's minimum level of 4 is sent as "guild_solo_rating". The three operations share
    // these fields, so for the other two just "operation" is compared.
    EXPECT_EQ(hub->Events()[0].Properties, (Texts{{"guild_id", "c-1"},
                                                  {"guild_name", "Tide"},
                                                  {"guild_type", "Public"},
                                                  {"guild_geo", "TH"},
                                                  {"guild_solo_rating", "4"},
                                                  {"active_count", "0"},
                                                  {"unactive_count", "0"},
                                                  {"operation", "join"},
                                                  {"value_a", "0"},
                                                  {"value_b", "0"}}));
    EXPECT_EQ(hub->Events()[1].Property("operation"), "leave");
    EXPECT_EQ(hub->Events()[2].Property("operation"), "create");
}

TEST_F(HTTPAnalyticObserverTest, OnlyTheGameDataDownloadsAreReported) {
    ConfigService& config = *ServiceManager::GetService<ConfigService>();
    // Left out because of its first argument; "game" is the kind that is reported.
    config.OnConfigOperation.Invoke("localization", "3", "start");
    config.OnConfigOperation.Invoke("game", "12", "downloaded");
    // The update controller's event has the same form as the configuration service's and yields
    // the same kind of report. The version "12" is sent as "name", and the stage is passed on
    // unchanged as "result".
    dynamicUpdate->OnConfigOperation.Invoke("game", "12", "applied");
    ASSERT_EQ(hub->Events().size(), 2U);
    EXPECT_EQ(hub->Events()[0].EventId, "dynamic_downloader");
    EXPECT_EQ(hub->Events()[0].Properties, (Texts{{"name", "12"},
                                                  {"download_type", "data"},
                                                  {"result", "downloaded"},
                                                  {"download_domain", "127.0.0.1:1"}}));
    EXPECT_EQ(hub->Events()[1].Property("result"), "applied");
}

TEST_F(HTTPAnalyticObserverTest, ADestroyedObserverHearsNothingMore) {
    Engine::GameObject::Destroy(observerObject);
    // The frame completes the destruction. The collector, the clan service and the update
    // controller live on, so each call below would still reach an observer that had stayed bound.
    Frames(1);
    Requests::RequestAnalyticCollector::Instance().SendMatchReport({{"place", 1}});
    Clans().OnClanLeft.Invoke(Clan());
    dynamicUpdate->OnConfigOperation.Invoke("game", "1", "applied");
    EXPECT_TRUE(hub->Events().empty());
}

} // namespace
} // namespace VT::AnalyticsClasses
