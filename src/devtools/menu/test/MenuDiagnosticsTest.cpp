// The customization cheat's unlock list and its format picker, and what the subscription checker lists.

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "app/Squad.h"
#include "app/Telemetry.h"
#include "backend/client/BackendSettings.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/PingService.h"
#include "backend/push/PushServices.h"
#include "backend/push/ServerTime.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
#include "devtools/menu/CustomizationWindowCheat.h"
#include "devtools/menu/IntegerInput.h"
#include "devtools/menu/SubscriptionChecker.h"
#include "devtools/menu/test/MenuCheatsTesting.h"

#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/Dropdown.h"
#include "menu/services/ClanService.h"
#include "menu/services/Friends.h"
#include "menu/services/Matchmaking.h"
#include "profile/operations/CustomizationOperations.h"
#include "testing/FixedServerTime.h"
#include "testing/ManualRuntime.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::DevTools {
namespace {

// Runs the customization cheat, the subscription checker and the integer parser and compares what
// they request, log or return with exact expected values. The fixture makes its own queue the
// profile operation queue, so a cheat's request ends up in queue.operations, where a test casts it
// to its concrete type. The checker reports by logging at error level, so its tests read it
// through a log capture that has to exist before the check runs. Data assets are written first,
// then reloaded, and only then does the cheat get created; Until runs the deferred work before
// results are read.
struct MenuDiagnosticsTest : MetaTest::MetaFixture, MenuTesting::SignedInMenu, Testing::ManualRuntime {
    // The queue comes from a base, so it is already built when it is installed here and still
    // alive when the destructor body uninstalls it.
    MenuDiagnosticsTest() { Requests::ProfileOperationQueue::Install(queue); }
    ~MenuDiagnosticsTest() override { Requests::ProfileOperationQueue::Uninstall(queue); }

    // The id goes into both the asset's path and its Id field, and extra fields are joined as raw
    // JSON text: Skin("skin_hidden", true) writes "Id": "skin_hidden", "Hide": true. The asset
    // counts only after the next Reload.
    void Skin(const std::string& id, bool hidden = false) const {
        Asset("DataContainers/Server/Customization/Skins/" + id, "VT.DataContainers.Customization.SkinServerData",
              "\"Id\": \"" + id + "\", \"Hide\": " + (hidden ? "true" : "false"));
    }
};

// Five skins exist. The hidden one drops out, and of the four shown ones skin_01_03_01 and
// weapon_035 are the two kept locked, which leaves skin_01_01_01 and weapon_036 in the request.
TEST_F(MenuDiagnosticsTest, UnlockAllAsksForEveryShownSkinButTheTwoKeptLocked) {
    for (const char* id : {"skin_01_01_01", "skin_01_03_01", "weapon_035", "weapon_036"}) {
        Skin(id);
    }
    Skin("skin_hidden", true);
    // Has to follow the last Skin call and come before the cheat reads the skins.
    Reload();
    SignIn(0);
    auto* cheat = Engine::GameObject::Create("Cheat").AddComponent<CustomizationWindowCheat>();
    cheat->UnlockAll();
    Until(0.1);
    // Stops the test here if nothing was queued, since the next line indexes the first operation.
    ASSERT_EQ(queue.operations.size(), 1U);
    // The queue keeps ownership; the cast gives null when the cheat queued another kind of
    // operation.
    auto* unlock = dynamic_cast<Requests::PlayerUnlockInventoryItemsRequest*>(queue.operations[0].get());
    ASSERT_NE(unlock, nullptr);
    // A whole-vector comparison, so an extra id, a missing one or another order fails.
    EXPECT_EQ(unlock->Items, (std::vector<std::string>{"skin_01_01_01", "weapon_036"}));
}

TEST_F(MenuDiagnosticsTest, TheFormatPickerListsTheEngineFormatsWhenTheCheatStarts) {
    Engine::GameObject& object = Engine::GameObject::Create("Cheat");
    auto* list = object.AddComponent<Engine::Dropdown>();
    // An option put there beforehand shows that the cheat replaces the list and does not append to
    // it.
    list->AddOptions({"stale"});
    // The dropdown is assigned only after AddComponent returns, so the fill has to happen later,
    // while Until runs the object's start.
    object.AddComponent<CustomizationWindowCheat>()->_dropDown = list;
    Until(0.1);
    EXPECT_EQ(list->options(), (std::vector<std::string>{"ARGB32", "ARGBHalf"}));
}

TEST_F(MenuDiagnosticsTest, EveryCheckOfAnAbsentTargetLogsNothing) {
    // Opened before the checker is created, so an error logged during its creation would count as
    // well.
    Engine::LogCapture log;
    auto* checker = Engine::GameObject::Create("Checker").AddComponent<SubscriptionChecker>();
    // Walks the checks through member pointers on one checker. None of their targets has been
    // created in this test, so each call must cope with finding nothing; a check added to the
    // class needs adding here too.
    for (void (SubscriptionChecker::*check)() :
         {&SubscriptionChecker::CheckApplicationStageController, &SubscriptionChecker::CheckClan,
          &SubscriptionChecker::CheckEnvironment, &SubscriptionChecker::CheckFriends,
          &SubscriptionChecker::CheckMatchmaking, &SubscriptionChecker::CheckProfileModel,
          &SubscriptionChecker::CheckServerTimeInformer, &SubscriptionChecker::CheckServiceManager,
          &SubscriptionChecker::CheckSquad, &SubscriptionChecker::CheckWebSocketClient}) {
        (checker->*check)();
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U);
}

// Handlers with the parameter lists the subscribed events need. Their bodies are empty because no
// event is raised: the tests care only that the checker prints this type's name as the subscriber.
struct Listener {
    void Changed() {}
    void Restored(bool) {}
    void Timestamp(DateTime) {}
    void Text(std::string, std::string) {}
};

// Table-driven: each case builds a target, hooks the listener to at most one of its events, runs
// one check and looks for the expected lines. Objects made by one case stay alive for the later
// ones, so the order of the table matters.
TEST_F(MenuDiagnosticsTest, EachCheckNamesItsTargetsEventsWithTheirSubscribers) {
    // The cases' lambdas capture these locals by reference, and the time service and server time
    // are built on the objects declared above them, so this order has to stay.
    Listener listener;
    Testing::FixedTimeRequests requests;
    Testing::ReadyTimeContext context;
    Push::TimeService timeService{requests};
    ServerTime serverTime{timeService, context};
    // The text expected below an event that has the listener. Subscriber and origin are the same
    // type here, so the name appears twice, taken from the type registry rather than spelled out.
    const std::string subscriber = "Subscriber: " + Engine::TypeRegistry::NameOf(typeid(Listener)) +
                                   " From: " + Engine::TypeRegistry::NameOf(typeid(Listener)) + "\n";
    // The name appears only in failure messages. An entry in events is either a full line with a
    // line break in it or a bare member name.
    struct Case {
        const char* name;
        std::function<void()> make;
        void (SubscriptionChecker::*check)();
        std::vector<std::string> events;
    };
    // A dash after the line break is what the checker prints for an event without subscribers, so
    // a full entry ending in a dash also proves that the listener was not reported on the wrong
    // event.
    const std::vector<Case> cases = {
        {"squad",
         [&] {
             auto* squad = Engine::GameObject::Create("Squad").AddComponent<Squad>();
             squad->OnInvitesCleared += Engine::Delegate<void()>(&listener, &Listener::Changed);
         },
         &SubscriptionChecker::CheckSquad,
         {"Event: OnCurrentSquadChanged\n-", "Event: OnInviteReceived\n-", "Event: OnInviteRemoved\n-",
          "Event: OnInvitesCleared\n" + subscriber}},
        {"matchmaking",
         [&] {
             Engine::GameObject& application = Engine::GameObject::Create("Application");
             auto* matchmaking = application.AddComponent<Matchmaking>();
             application.AddComponent<ApplicationSingleton>();
             matchmaking->OnInternetRestored += Engine::Delegate<void(bool)>(&listener, &Listener::Restored);
         },
         &SubscriptionChecker::CheckMatchmaking,
         {"Event: OnInternetRestored\n" + subscriber, "Event: OnSearchTimedOut\n-"}},
        {"friends",
         [&] {
             auto* friends = Engine::GameObject::Create("Friends").AddComponent<Friends>();
             friends->OnApplicationShared += Engine::Delegate<void()>(&listener, &Listener::Changed);
         },
         &SubscriptionChecker::CheckFriends,
         {"Event: OnFriendAdded\n-", "Event: OnFriendRemoved\n-", "Event: OnFriendListReceived\n-",
          "Event: OnFacebookFriendsReceived\n-", "Event: OnMyRequestDeclined\n-", "Event: OnMyRequestAccepted\n-",
          "Event: OnInvitationSent\n-", "Event: FriendInviteAcceptHandler\n-", "Event: FriendInvitationAdded\n-",
          "Event: FriendInvitationRemoved\n-", "Event: OnApplicationShared\n" + subscriber}},
        {"clan",
         [] { Engine::GameObject::Create("Clan").AddComponent<Clan>(); },
         &SubscriptionChecker::CheckClan,
         {"Event: OnCurrentClanChanged\n-"}},
        {"the client's matchmaking",
         [&] {
             // The earlier matchmaking case left an application behind. It is destroyed with its
             // whole object, and at once rather than later, so that the check cannot find the old
             // singleton with the other matchmaking class on it.
             for (auto* application : Engine::Object::FindObjectsOfType<ApplicationSingleton>(true)) {
                 Engine::Object::DestroyImmediate(&application->gameObject());
             }
             Engine::GameObject& application = Engine::GameObject::Create("Application");
             Model::Matchmaking::AddComponent(application);
             application.AddComponent<ApplicationSingleton>();
             // The service was attached through its own static AddComponent, so it is fetched from
             // the object again to subscribe. This class lists OnMatchmakingSearchTimeout where
             // the other one lists OnSearchTimedOut.
             application.GetComponent<Model::Matchmaking>()->OnMatchmakingSearchTimeout +=
                 Engine::Delegate<void()>(&listener, &Listener::Changed);
         },
         &SubscriptionChecker::CheckMatchmaking,
         {"Event: OnInternetRestored\n-", "Event: OnMatchmakingSearchTimeout\n" + subscriber}},
        {"environment",
         [&] {
             EnvironmentSingleton& environment =
                 EnvironmentSingleton::Assemble(Engine::GameObject::Create("Environment"));
             // Only the maintenance reason gets a subscriber and a full line; the other twelve
             // values are bare names, so what is printed below them is left open.
             ObservableExtensions::Subscribe(
                 environment.Telemetry()->MaintenanceReason(),
                 Engine::Delegate<void(std::string, std::string)>(&listener, &Listener::Text));
         },
         &SubscriptionChecker::CheckEnvironment,
         {"ObservableValue: _servicesStatus", "ObservableValue: _maintenanceStartTime",
          "ObservableValue: _maintenanceDurationSeconds", "ObservableValue: _maintenanceReason\n" + subscriber,
          "ObservableValue: _buildStatus", "ObservableValue: _environment", "ObservableValue: _useSandboxAnalytics",
          "ObservableValue: _internetConnectionStatus", "ObservableValue: _pptosVersion",
          "ObservableValue: _gameplayConnectionStatus", "ObservableValue: _servicesConnectionStatus",
          "ObservableValue: _regionsLatenciesQuality", "ObservableValue: _regionsLatencies"}},
        {"server time",
         [&] {
             const DateTime now = TimeUtils::UnixSecondsToUtc(Testing::FixedTimeRequests::Now);
             // The clock lambda copies now, because the informer keeps living after this local has
             // gone out of scope.
             Engine::GameObject::Create("Time").AddComponent<ServerTimeInformer>(serverTime, [now] { return now; });
             ServerTimeInformer::Instance()->UpdateEveryMinute +=
                 Engine::Delegate<void(DateTime)>(&listener, &Listener::Timestamp);
         },
         &SubscriptionChecker::CheckServerTimeInformer,
         {"Event: UpdateEverySecond", "Event: UpdateEveryMinute\n" + subscriber, "Event: _onServerTimeUpdated"}},
        {"push socket",
         [] {
             Engine::GameObject& clients = Engine::GameObject::Create("Clients");
             // The connection factory hands back an empty pointer, so no socket is opened; the
             // check needs the client's events, not a working connection.
             clients.AddComponent<WebSocketClient>(
                 [](const std::string&, WebSocketConnectionEvents) { return std::unique_ptr<IWebSocketConnection>(); });
             clients.AddComponent<WebSocketHandler>();
         },
         &SubscriptionChecker::CheckWebSocketClient,
         {"Event: OnMessageReceived", "Event: OnConnectionOpened", "Event: OnConnectionError",
          "Event: OnConnectionClosed"}},
        {"the backend services",
         [&] {
             // The factories must be in place before the manager is created and asked for the ping
             // service. They are static state of ServiceManager, which is why the guard declared
             // after the table removes them.
             InstallPushServiceFactories();
             BackendSettings settings;
             settings.Client = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                                    std::make_shared<Engine::CertificateStore>());
             Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
             ServiceManager::GetService<Push::PingService>().Get()->OnServerTimestampReceived +=
                 Engine::Delegate<void(DateTime)>(&listener, &Listener::Timestamp);
         },
         &SubscriptionChecker::CheckServiceManager,
         {"Event: OnServerTimestampReceived\n" + subscriber}},
    };
    // Clears the ping and time factories when the test body is left, by an exception as well, so
    // that later tests in the process do not inherit them.
    struct ForgetFactories {
        ~ForgetFactories() {
            ServiceManager::SetServiceFactory(ServiceSlot::Ping, nullptr);
            ServiceManager::SetServiceFactory(ServiceSlot::Time, nullptr);
        }
    } forget;
    // Created before any target, so the checks have to look their targets up when called and not
    // when the checker is made.
    auto* checker = Engine::GameObject::Create("Checker").AddComponent<SubscriptionChecker>();
    for (const Case& c : cases) {
        // Runs before the capture opens, so errors logged while the target is being built do not
        // mix with the checker's lines.
        c.make();
        Engine::LogCapture log;
        (checker->*c.check)();
        const std::vector<std::string> lines = log.Messages(Engine::LogLevel::Error);
        // A line as given; a bare name stands for its member's line, whatever follows it.
        for (const std::string& event : c.events) {
            // An entry without a line break is matched as a name followed by a line break. That
            // way "ObservableValue: _regionsLatencies" does not accept the line of
            // _regionsLatenciesQuality.
            const bool bare = event.find('\n') == std::string::npos;
            // Looks for presence only: order and additional lines are not checked. EXPECT rather
            // than ASSERT lets the remaining entries and cases still report.
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) {
                                       return line == event || (bare && line.starts_with(event + "\n"));
                                   }),
                      lines.end())
                << c.name << ": " << event;
        }
    }
}

TEST(IntegerInputTest, ATypedNumberMayCarrySpaceAroundItAndASign) {
    // Spaces, tabs and line breaks around the number are accepted, and one sign. Two signs, a sign
    // alone, blank input, an inner space and a fraction give no value. The last two rows sit on
    // the edge of 32 bits: 2147483647 is the largest value that fits, and one more is refused
    // instead of wrapping.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {{"120", 120},
                                                                                    {" 120", 120},
                                                                                    {"120 ", 120},
                                                                                    {"\t+120\n", 120},
                                                                                    {"-7", -7},
                                                                                    {"+-7", std::nullopt},
                                                                                    {"+", std::nullopt},
                                                                                    {"", std::nullopt},
                                                                                    {"  ", std::nullopt},
                                                                                    {"1 2", std::nullopt},
                                                                                    {"3.5", std::nullopt},
                                                                                    {"2147483648", std::nullopt},
                                                                                    {"2147483647", 2147483647}};
    for (const auto& [typed, expected] : cases) {
        // The quotes in the failure message make leading and trailing blanks visible.
        EXPECT_EQ(ParseIntegerInput(typed, "Test"), expected) << '"' << typed << '"';
    }
}

} // namespace
} // namespace VT::DevTools
