/*
 * Checks the launch event sent when the main menu has loaded: its keys and their order, its values
 * and their types, and what becomes of the advertising id when the request fails or is refused.
 * SetUp installs the hub and the stage machine before the observer, which needs both. A test
 * scripts the advertising answer first and then calls MenuLoaded, because the answer arrives while
 * the event is being prepared. The hub keeps whole property sets, so a null value can be told from
 * an empty text.
 */
#include "analytics/observers/MainMenuAnalyticObserver.h"

#include "app/AnalyticsHub.h"
#include "app/SessionStores.h"
#include "app/StageTransitions.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/log/Log.h"
#include "sdk/attribution/InstallAttribution.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

// Keeps each event's properties with their values' types.
struct LaunchHub final : IAnalyticsHub {
    std::vector<AnalyticsProperties> Launches;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        // Checked inside the hub, so a call with another service or event name fails whichever
        // test caused it.
        EXPECT_EQ(service, IAnalyticsHub::KSTATS);
        EXPECT_EQ(eventName, "launch");
        Launches.push_back(properties);
    }
};

struct MainMenuAnalyticObserverTest : ::testing::Test {
    std::unique_ptr<VT::Testing::ManualRuntime> world = std::make_unique<VT::Testing::ManualRuntime>();
    LaunchHub hub;
    MainMenuAnalyticObserver* observer = nullptr;

    void SetUp() override {
        ApplicationStageControllerSingleton::Initialize();
        ApplicationStageControllerSingleton::Instance();
        // Stored in the shared model collection, from which the event's country is taken.
        ModelCollection::Instance().GeoLocation.Country = "PT";
        AnalyticsHub::Install(hub);
        observer = Engine::GameObject::Create("AnalyticObservers").AddComponent<MainMenuAnalyticObserver>();
        // Lets the observer subscribe and also moves the game time to 3 times 0.05 s, the value
        // the launch time is later compared with.
        world->runtime.RunFrames(3, 0.05);
    }
    void TearDown() override {
        // The hub is a member of the fixture and was installed by reference, so it has to be taken
        // out before the fixture is destroyed.
        AnalyticsHub::Uninstall(hub);
        Sdk::InstallAttribution::Reset();
        ResetUtility::Reset();
        world.reset();
    }
    static void MenuLoaded() {
        // Raises the completion event by hand; no menu is loaded and no stage changes.
        ApplicationStageControllerSingleton::Instance()->ReadyToMainMenu()->OnCompleteInitialization.Invoke();
    }
};

TEST_F(MainMenuAnalyticObserverTest, EachMenuLoadSendsTheFinishWithTheDeviceAndTheGameTime) {
    Sdk::InstallAttribution::ScriptAdvertisingId("ad-1");
    MenuLoaded();
    ASSERT_EQ(hub.Launches.size(), 1U);
    const AnalyticsProperties& launch = hub.Launches[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : launch) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "device_id_vendor", "device_id_ad", "os_version",
                                              "device_model", "country", "launch_time"}));
    EXPECT_EQ(launch.Text("status"), "finish");
    EXPECT_FALSE(launch.Text("device_id_vendor").empty());
    // The answer came inside the request, before the event was built.
    EXPECT_EQ(launch.Text("device_id_ad"), "ad-1");
    EXPECT_EQ(launch.Text("os_version"), Engine::SystemInfo::operatingSystem());
    EXPECT_EQ(launch.Text("device_model"), Engine::SystemInfo::deviceModel());
    EXPECT_EQ(launch.Text("country"), "PT");
    // Three frames of 50 ms: 150 ms, truncated from whatever the sum of the steps gives.
    ASSERT_TRUE(launch.Find("launch_time")->Is<std::int32_t>());
    // One millisecond of tolerance is needed because the steps are summed in floating point: a sum
    // just under 0.15 s is cut to 149, not rounded to 150.
    EXPECT_NEAR(*launch.Find("launch_time")->As<std::int32_t>(), 150, 1);
}

TEST_F(MainMenuAnalyticObserverTest, TheAdvertisingIdIsNullUntilAnAnswerAndAnErrorOrRefusalIsLoggedButSendsAnyway) {
    Engine::LogCapture log;
    // The three answers build on each other. The first fails with no earlier id to fall back on,
    // the second brings "ad-2" together with an error text and the id is still used, and the third
    // fails and keeps "ad-2". An event goes out each time.
    Sdk::InstallAttribution::ScriptAdvertisingId("", "", true);
    MenuLoaded();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[AdIdRequest] Error!"));
    Sdk::InstallAttribution::ScriptAdvertisingId("ad-2", "limited");
    MenuLoaded();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[AdIdRequest] got an error - limited"));
    // A later refusal leaves the last answer's identifier in place.
    Sdk::InstallAttribution::ScriptAdvertisingId("", "", true);
    MenuLoaded();
    ASSERT_EQ(hub.Launches.size(), 3U);
    // The key is present with a null value rather than missing; Find would otherwise give nothing
    // to ask.
    EXPECT_FALSE(hub.Launches[0].Find("device_id_ad")->HasValue());
    EXPECT_EQ(hub.Launches[1].Text("device_id_ad"), "ad-2");
    EXPECT_EQ(hub.Launches[2].Text("device_id_ad"), "ad-2");
}

TEST_F(MainMenuAnalyticObserverTest, NothingIsHeardBeforeTheHubNorAfterTheObserverGoes) {
    // The first half: the hub is still installed, so silence here proves that the destroyed
    // observer no longer hears the menu event.
    Engine::Object::DestroyImmediate(observer);
    MenuLoaded();
    // The second half turns it round, with a living observer that starts while no hub is
    // installed. The hub object itself still exists and would record a call. TearDown uninstalls
    // it once more, so a repeated Uninstall has to remain harmless.
    AnalyticsHub::Uninstall(hub);
    Engine::GameObject::Create("Later").AddComponent<MainMenuAnalyticObserver>();
    world->runtime.RunFrames(2, 0.05);
    MenuLoaded();
    EXPECT_TRUE(hub.Launches.empty());
}

} // namespace
} // namespace VT::AnalyticsClasses
