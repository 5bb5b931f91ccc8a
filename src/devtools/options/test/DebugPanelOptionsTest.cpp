// The developer options over a preferences store of their own: how stored switches read, the wrong-endpoint
// switch through the application object's helper, and the actions whose target objects may be missing.

#include "devtools/options/DebugPanelOptions.h"
#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "analytics/hub/KStatsClient.h"
#include "backend/client/BackendSettings.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "profile/service/ProfileService.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DevTools {
namespace {

using Engine::PlayerPrefs;

// The options under test are the shared object that "Current" returns, while gtest builds a new
// fixture, and so a new temporary directory, for each test. What a test changes in shared state
// has to be put back by the test itself or by "TearDown".
struct DebugPanelOptionsTest : ::testing::Test, Testing::ManualRuntime {
    Engine::Testing::TempDir dir;
    DebugPanelOptions& options = DebugPanelOptions::Current();

    void SetUp() override { Engine::Paths::SetPersistentDataPath(dir.Path().string()); }
    // The endpoint and the data path are set through static calls and would outlast the fixture,
    // so both go back before the next test runs.
    void TearDown() override {
        DefaultEndpoint::SetEndpoint(DefaultEndpoint::DefaultHost);
        Engine::Paths::SetPersistentDataPath({});
    }
};

// Each switch is read with its key absent and then with 0, 1, 2 and -1 stored. "Absent" and "Two"
// hold the two answers that differ between switches; 0 and -1 must read off and 1 on for all of
// them. The outdated-builds switch reads on for a stored 2, being above zero, while the reconnect
// switch reads on when absent yet off for 2.
TEST_F(DebugPanelOptionsTest, SwitchesReadOnOnlyForOneExceptTheOutdatedBuildsAboveZeroAndReconnectByDefault) {
    struct Case {
        std::string_view Key;
        std::function<bool()> Read;
        bool Absent;
        bool Two;
    };
    const std::vector<Case> cases = {
        {DebugPanelOptions::PREF_KEY, [&] { return options.WrongEndpointEnabled(); }, false, false},
        {DebugPanelOptions::MATCHMAKING_BACKEND_KEY, [&] { return options.UseClanForge(); }, false, false},
        {DebugPanelOptions::SHOW_ANNOYING_LOGS, [&] { return options.ShowAnnoyingLogs(); }, false, false},
        {DebugPanelOptions::MATCHMAKING_RECONNECT_KEY, [&] { return options.UseReconnect(); }, true, false},
        {DebugPanelOptions::SOUND_LOGGER, [&] { return options.SoundsLoggerEnabled(); }, false, false},
        {DebugPanelOptions::KSTATS_SENDING_QUICK_KEY, [&] { return options.KStatsEventQuickSend(); }, false, false},
        {DebugPanelOptions::IGNORE_BUILD_OUTDATE, [&] { return options.IgnoreBuildOutdated(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key));
        // The key has to go before the first read, or a value left in the store would pass for the
        // default.
        PlayerPrefs::DeleteKey(c.Key);
        EXPECT_EQ(c.Read(), c.Absent) << "never written";
        for (const auto& [stored, on] :
             std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, c.Two}, {-1, false}}) {
            PlayerPrefs::SetInt(c.Key, stored);
            EXPECT_EQ(c.Read(), on) << stored;
        }
    }
    options.PreferredRegion(3);
    EXPECT_EQ(options.PreferredRegion(), 3);
    options.DebugRequestQueue(true);
    EXPECT_TRUE(options.DebugRequestQueue()) << "kept for the run, in no store";
    options.DebugRequestQueue(false);
    EXPECT_FALSE(options.DebugRequestQueue());
}

// The helper remembers the endpoint it finds on waking, so the test sets the endpoint before it
// adds the component. Switching off must then give back "backend-a", which a plain reset to the
// default host would not.
TEST_F(DebugPanelOptionsTest, TheWrongEndpointReturnsToTheAddressInUseWhenTheHelperWoke) {
    DefaultEndpoint::SetEndpoint("backend-a");
    Engine::GameObject& application = Engine::GameObject::Create(DebugPanelOptions::ApplicationObject);
    auto* helper = application.AddComponent<DebugPanelCheatsHelper>();
    EXPECT_EQ(helper->PreviousEndpoint(), "backend-a");
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "backend-a") << "the switch is off";

    options.WrongEndpointEnabled(true);
    EXPECT_EQ(DefaultEndpoint::Endpoint(), DebugPanelCheatsHelper::DefaultWrongHost);
    EXPECT_TRUE(options.WrongEndpointEnabled());
    options.WrongEndpointEnabled(false);
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "backend-a") << "not the built-in default";
    EXPECT_FALSE(DebugPanelCheatsHelper::IsSet());

    // A helper that wakes with the switch stored on applies it, and returns to what was in use then.
    PlayerPrefs::SetInt(DebugPanelOptions::PREF_KEY, 1);
    // A different address from the first helper's shows that the second one took its own reading
    // instead of sharing the earlier one.
    DefaultEndpoint::SetEndpoint("backend-b");
    auto* again = Engine::GameObject::Create("Again").AddComponent<DebugPanelCheatsHelper>();
    EXPECT_EQ(DefaultEndpoint::Endpoint(), DebugPanelCheatsHelper::DefaultWrongHost);
    // Called on the helper directly, because its object is named "Again" and not by the
    // application object's name, through which the options find a helper.
    again->DisableWrongEndpoint();
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "backend-b");
}

TEST_F(DebugPanelOptionsTest, TechWindowActionsWithoutTheirTargetObjectsAreReportedNotAssumed) {
    // The capture has to exist before the actions run, since the warnings are looked up in it
    // afterwards.
    Engine::LogCapture log;
    PlayerPrefs::SetInt(DebugPanelOptions::PPTOS_ACCEPTED, 1);
    options.LaunchPpToS();
    // The fallback passed here is 1, so reading 0 proves that a 0 was written; a key that had
    // merely been deleted would read 1 and fail.
    EXPECT_EQ(PlayerPrefs::GetInt(DebugPanelOptions::PPTOS_ACCEPTED, 1), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no \"Loadings\" object"));
    options.CreateWeakDevicesWindow();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no \"Bootloader\" object"));
    // The rest drop a message to a missing object without a word.
    options.TryCreateWeakDevicesWindow();
    options.Restart();
    options.CrashServer();
    PlayerPrefs::SetInt(DebugPanelOptions::WEAK_DEVICE_CONFIRMED, 1);
    options.ResetWeakDevicesCheck();
    // As above, the fallback of 1 tells a written 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(DebugPanelOptions::WEAK_DEVICE_CONFIRMED, 1), 0);
}

// The request-queue switch reaches the queue's own object by name and turns its content log on and off.
TEST_F(DebugPanelOptionsTest, TheRequestQueueSwitchTurnsTheQueuesContentLogOnAndOff) {
    options.DebugRequestQueue(true); // no queue yet: nothing to reach
    // The queue is made only after the switch was thrown, and its log is still off: the switch
    // acts on a queue that exists at that moment, and a later queue does not pick it up.
    RequestQueue& queue = RequestQueue::Instance();
    EXPECT_FALSE(queue.IsLogEnabled());
    Engine::LogCapture log;
    queue.Enqueue(std::make_shared<QueuedRequestEntry>(nullptr));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Info, "RequestQueue: "));

    options.DebugRequestQueue(true);
    EXPECT_TRUE(queue.IsLogEnabled());
    queue.Enqueue(std::make_shared<QueuedRequestEntry>(nullptr));
    // The count is 2 because the entry queued while the log was off is still waiting; only its log
    // line was left out.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "RequestQueue: 2 queued"));

    options.DebugRequestQueue(false);
    EXPECT_FALSE(queue.IsLogEnabled());
    // Destroyed at once, so that this queue, with its two entries, does not stay behind for later
    // tests.
    Engine::Object::DestroyImmediate(&queue.gameObject());
}

// The send-rate switch reaches the collector sink through the application object's helper, and only that sink.
TEST_F(DebugPanelOptionsTest, TheQuickSendSwitchSetsTheCollectorsIntervalThroughTheApplicationObject) {
    using AnalyticsClasses::Analytics;
    setenv(kstats::KStats::HostSetting, "127.0.0.1:9", 1); // nothing listens there
    Engine::GameObject::Create(DebugPanelOptions::ApplicationObject).AddComponent<DebugPanelCheatsHelper>();
    Engine::GameObject& object = Engine::GameObject::Create("Analytics");
    // The component is added while its object is inactive, so "SaveImmediately" is already false
    // when the object becomes active.
    object.SetActive(false);
    Analytics* hub = object.AddComponent<Analytics>();
    hub->SaveImmediately = false;
    object.SetActive(true);
    options.KStatsEventQuickSend(true); // no collector sink yet: nothing to set

    // The sink starts with an interval of 30 seconds. Quick sending brings it to 3, and switching
    // off brings back the 30.
    auto collector = std::make_shared<AnalyticsClasses::KStats>("dev", "android", 20, 30.0F);
    hub->AddService(Analytics::Service::KSTATS, collector);
    options.KStatsEventQuickSend(true);
    EXPECT_EQ(collector->Client().SendTimerMax(), 3.0F);
    options.KStatsEventQuickSend(false);
    EXPECT_EQ(collector->Client().SendTimerMax(), 30.0F);
    options.KStatsEventQuickSend(true);
    // The sink is taken out while quick sending is on, so its interval stands at 3. If the switch
    // still reached it, turning it off would set 30, and the last check would see that.
    hub->RemoveService(Analytics::Service::KSTATS);
    options.KStatsEventQuickSend(false);
    EXPECT_EQ(collector->Client().SendTimerMax(), 3.0F) << "no longer the hub's collector sink";
    unsetenv(kstats::KStats::HostSetting);
}

// The profile reset asks the profile service only once a player is signed in.
TEST_F(DebugPanelOptionsTest, TheProfileResetWaitsForAnAuthenticatedPlayer) {
    InstallProfileServiceFactories();
    Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
    Engine::GameObject::Create(DebugPanelOptions::ApplicationObject).AddComponent<DebugPanelCheatsHelper>();
    ServiceRef<ProfileService> service = ServiceManager::GetService<ProfileService>();
    ASSERT_TRUE(service);
    // The reset event serves as the counter: it is raised even for a refused reset, so it shows
    // that the service was asked, not that progress was cleared.
    int resets = 0;
    service->OnProfileProgressReset.Subscribe([&resets](bool, std::shared_ptr<ProfileModel>, DateTime) { ++resets; });
    options.ResetProfileProgress();
    EXPECT_EQ(resets, 0) << "no one signed in";
    // Setting the id by hand takes the place of a sign-in; it is the only thing changed between
    // the two resets.
    service->AuthenticatedUserId = "u1";
    options.ResetProfileProgress();
    EXPECT_EQ(resets, 1) << "asked of the service (refused here: this data has no default profile)";
    // The factories are held statically, so both slots are emptied to keep them from later tests.
    ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
    ServiceManager::SetServiceFactory(ServiceSlot::Player, nullptr);
}

} // namespace
} // namespace VT::DevTools
