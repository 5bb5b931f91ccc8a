/*
 * Checks the analytics hub and the code around it: session numbering and caching, the collector's
 * send interval and line format, the attribution events and the crash keys. The hub tests share a
 * fixture in which a logged event passes through the hub, or waits in its cache, until a recording
 * sink gets it and its properties can be read as text. Other tests build their own world, drive it
 * frame by frame and read what the attribution log or the crash reporter holds. Tracked
 * attribution events stay until they are reset, so the tests clear them before they count.
 */
#include "analytics/hub/Adjust.h"
#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsDisabler.h"
#include "analytics/hub/AnalyticsEventReporter.h"
#include "analytics/hub/EventLine.h"
#include "analytics/hub/FirebaseCrashlytics.h"
#include "analytics/hub/KStatsClient.h"
#include "analytics/hub/TimeMaster.h"
#include "analytics/hub/test/RecordingService.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/DateTime.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/ServicesData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/attribution/InstallAttribution.h"
#include "sdk/crash/CrashReporter.h"
#include "sdk/signin/SignIn.h"
#include "testing/FixedServerTime.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Testing::RecordingService;

// The match server's hub (ready once its one sink logs) on a device clock the test sets.
struct AnalyticsHubTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<Testing::ManualRuntime> world;
    // Seconds the hub sees as device time; a test moves it on to let a session age. The fixture
    // creates no server time keeper, so the analytics clock stays on this value.
    std::int64_t now = 1'900'000'000;
    Analytics* hub = nullptr;
    std::shared_ptr<RecordingService> sink = std::make_shared<RecordingService>();

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<Testing::ManualRuntime>();
        TimeMaster::SetDeviceClock([this] { return TimeUtils::UnixSecondsToUtc(now); });
        Engine::GameObject& object = Engine::GameObject::Create("Analytics");
        // The object stays inactive while the role and the save mode are set, so both are in place
        // when the hub first becomes active.
        object.SetActive(false);
        hub = object.AddComponent<Analytics>();
        hub->ServerRole = true;
        hub->SaveImmediately = false;
        object.SetActive(true);
    }
    void TearDown() override {
        ResetUtility::Reset();
        world.reset();
        TimeMaster::SetDeviceClock(nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    void Ready(int serviceId = Analytics::Service::KSTATS) {
        // The sink has to report that it logs before the hub counts as ready; the two frames give
        // the hub time to notice and to send what it held back.
        sink->Logging(true);
        hub->AddService(serviceId, sink);
        world->runtime.RunFrames(2, 0.05);
    }
    const std::vector<Sdk::RecordedEvent>& Events() const { return sink->Recorded.Events(); }
};

TEST_F(AnalyticsHubTest, AnEventCarriesTheSessionItsNumberAndBothAsItsId) {
    Ready();
    hub->LogEvent(Analytics::Service::KSTATS, "quest", AnalyticsProperties{{"user_level", std::int32_t{7}}});
    ASSERT_FALSE(Events().empty());
    const Sdk::RecordedEvent& event = Events().back();
    EXPECT_EQ(event.EventId, "quest");
    const std::string session = event.Property("session_id");
    const std::string number = event.Property("event_num");
    // The id is the two texts joined, not a sum: session "1900000000" with number "4" gives
    // "19000000004".
    EXPECT_EQ(event.Property("event_id"), session + number);
    EXPECT_EQ(event.Property("user_level"), "7") << "a caller's value is kept";
    // The counter holds the next number to give out: after event 4 it is 5, and the preferences
    // hold the same 5.
    EXPECT_EQ(hub->EventCounter(), std::stoi(number) + 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PreferencesKeys::KSTATS_EVENT_NUM_KEY, 0), hub->EventCounter());
    EXPECT_EQ(event.Properties.front().first, "user_level") << "the caller's keys come first, in order";
}

// The hub reuses one copy of the events it logs: each event reaches the sink with its own members only, whatever
// the shapes and value types of those before it.
TEST_F(AnalyticsHubTest, EachEventReachesTheSinkWithOnlyItsOwnMembersWhateverCameBefore) {
    Ready();
    const std::string longText = "a text longer than a short string's inline room";
    // Each list leaves something for the next to trip over: one member after four, none at all,
    // then a key whose value was text and is now a number, and one the other way round. The last
    // list repeats the first, so a return to an earlier shape is covered as well.
    const std::vector<AnalyticsProperties> events = {
        {{"match_id", longText}, {"a", std::int32_t{1}}, {"b", std::string("x")}, {"c", std::int64_t{5}}},
        {{"b", std::int32_t{2}}},
        {},
        {{"match_id", std::int32_t{3}}, {"z", std::string("y")}, {"a", longText + "!"}},
        {{"match_id", longText}, {"a", std::int32_t{1}}, {"b", std::string("x")}, {"c", std::int64_t{5}}},
    };
    std::optional<std::size_t> hubMembers;
    for (std::size_t i = 0; i < events.size(); ++i) {
        hub->LogEvent(Analytics::Service::KSTATS, "quest", events[i]);
        ASSERT_EQ(Events().back().EventId, "quest");
        const std::vector<std::pair<std::string, std::string>>& got = Events().back().Properties;
        // The caller's members are compared as a prefix, in order; a member left over from an
        // earlier event would either break the prefix or change the number of those that follow.
        const AnalyticTexts own = events[i].Texts();
        ASSERT_GE(got.size(), own.size()) << i;
        EXPECT_EQ(AnalyticTexts(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(own.size())), own) << i;
        // The hub's own members follow, as many for every event.
        hubMembers = hubMembers.value_or(got.size() - own.size());
        EXPECT_EQ(got.size() - own.size(), *hubMembers) << i;
    }
}

TEST_F(AnalyticsHubTest, ADisabledEventChangesNeitherTheCountersNorTheSinks) {
    Ready();
    hub->LogEvent(Analytics::Service::KSTATS, "quest");
    // Taken after one normal event, since getting ready may itself send events; from here on only
    // the disabled event could change these figures.
    const std::size_t sent = Events().size();
    const std::int32_t counter = hub->EventCounter();
    hub->DisabledEvents().insert("copier");
    hub->LogEvent(Analytics::Service::KSTATS, "copier");
    EXPECT_EQ(Events().size(), sent);
    EXPECT_EQ(hub->EventCounter(), counter);
}

// 600 s after the last event the session goes on; one second later the event opens a new one, framed by the
// two session boundaries.
TEST_F(AnalyticsHubTest, ASessionEndsOnlyMoreThanSixHundredSecondsAfterItsLastEvent) {
    Ready();
    hub->LogEvent(Analytics::Service::KSTATS, "quest");
    const std::string first = hub->SessionId();
    for (const int gap : {599, 600}) {
        // The gaps follow one another, so each is measured from the event before: after 599 and
        // 600 s the session is 1199 s old and still the same. The limit is on silence, not on
        // length, and 600 itself is within it.
        now += gap;
        const std::size_t before = Events().size();
        hub->LogEvent(Analytics::Service::KSTATS, "quest");
        ASSERT_EQ(Events().size(), before + 1) << gap;
        EXPECT_EQ(Events().back().Property("session_id"), first) << gap;
    }
    now += 601;
    const std::size_t before = Events().size();
    hub->LogEvent(Analytics::Service::KSTATS, "quest");
    // One call gives three events: the end of the old session, the start of the new one and the
    // quest itself.
    ASSERT_EQ(Events().size(), before + 3);
    const Sdk::RecordedEvent& end = Events()[before];
    const Sdk::RecordedEvent& start = Events()[before + 1];
    const Sdk::RecordedEvent& event = Events()[before + 2];
    EXPECT_EQ(end.EventId, "login");
    EXPECT_EQ(end.Property("screen_name"), "end_session");
    EXPECT_EQ(end.Property("session_id"), first);
    // The closing event keeps the old session's id but is already numbered 1, as is the opening
    // one after it; the quest gets 2.
    EXPECT_EQ(end.Property("event_num"), "1");
    EXPECT_EQ(start.Property("screen_name"), "start_session");
    // The new session's id is the Unix second in which it opened, here the time of the event that
    // opened it.
    EXPECT_EQ(start.Property("session_id"), std::to_string(now));
    EXPECT_EQ(start.Property("event_num"), "1");
    EXPECT_EQ(event.EventId, "quest");
    EXPECT_EQ(event.Property("session_id"), std::to_string(now));
    EXPECT_EQ(event.Property("event_num"), "2");
}

TEST_F(AnalyticsHubTest, EventsBeforeReadinessAreReplayedInOrderWithTheNumbersOfTheirTime) {
    hub->LogEvent(Analytics::Service::KSTATS, "quest", AnalyticsProperties{{"n", std::string("a")}});
    hub->LogEvent(Analytics::Service::KSTATS, "quest", AnalyticsProperties{{"n", std::string("b")}});
    EXPECT_TRUE(Events().empty());
    ASSERT_NE(hub->Cache(), nullptr);
    EXPECT_TRUE(hub->Cache()->HasCachedProperties());
    Ready();
    std::vector<std::string> order;
    std::vector<int> numbers;
    // Other events may have reached the sink as the hub got ready, so only the two quests are
    // compared. Their numbers need only be consecutive: they were given when each was logged, not
    // when it was replayed.
    for (const Sdk::RecordedEvent& event : Events()) {
        if (event.EventId == "quest") {
            order.push_back(event.Property("n"));
            numbers.push_back(std::stoi(event.Property("event_num")));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(numbers.size(), 2U);
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    EXPECT_FALSE(hub->Cache()->HasCachedProperties());
}

TEST_F(AnalyticsHubTest, AServiceIdSelectsOnlySinksWhoseBitsItHolds) {
    // The hub gets its one sink under the id 4. The id 2 shares no bit with it (2 & 4 is 0), so
    // the first event goes nowhere, while 4 & 4 is not 0.
    Ready(Analytics::Service::ADJUST);
    hub->LogEvent(Analytics::Service::KSTATS, "quest");
    EXPECT_TRUE(Events().empty()) << "2 selects no sink under 4";
    hub->LogEvent(Analytics::Service::ADJUST, "quest");
    ASSERT_EQ(Events().size(), 1U);
    EXPECT_FALSE(Events()[0].Has("event_num")) << "only the collector's sink gets the session's numbers";
}

TEST_F(AnalyticsHubTest, TheHardTutorialDisablesTenOfTheListedEventsTheCopiersAmongThem) {
    Ready();
    auto profile = std::make_shared<ProfileModel>();
    Profile* holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
    holder->CurrentProfile(profile);
    // A new profile is in the hard tutorial already, and the disabler has to find it so when it
    // starts.
    ASSERT_TRUE(profile->HardTutorialIsActive());
    Engine::GameObject::Create("Disabler").AddComponent<AnalyticsDisabler>();
    world->runtime.RunFrames(2, 0.05);
    const auto& disabled = hub->DisabledEvents();
    EXPECT_EQ(disabled.size(), 10U);
    for (const char* id : {"copier", "quest", "match_report", "users_flow", "main_menu"}) {
        EXPECT_TRUE(disabled.contains(std::string_view(id))) << id;
    }
    for (const std::string_view id : AnalyticsDisabler::TutorialEvents) {
        EXPECT_FALSE(disabled.contains(id)) << id;
    }
    const std::size_t sent = Events().size();
    hub->LogEvent(Analytics::Service::KSTATS, "copier");
    EXPECT_EQ(Events().size(), sent) << "the copy-deck window's event is dropped";
    holder->CurrentProfile(nullptr);
}

TEST(AnalyticsSendRateTest, TheHardTutorialSendsEverySecondAndMoreThanFourMatchesEveryTwenty) {
    struct Case {
        bool tutorial;
        int matches;
        int seconds;
    };
    // The tutorial outweighs the match count: 9 matches would mean 20 s, yet it gives 1. Outside
    // it, 4 is the last count with 5 s and 5 the first with 20.
    for (const Case c : {Case{true, 9, 1}, Case{false, 3, 5}, Case{false, 4, 5}, Case{false, 5, 20}}) {
        EXPECT_EQ(Analytics::SendRateFor(c.tutorial, c.matches), c.seconds) << c.matches;
    }
}

// A client's hub in the current world, with the server's time that a keeper has at once.
struct ClientHub {
    // Declared in the order they depend on each other: the service takes the requests, and the
    // server time takes the service and the context. Members are built in this order, so moving
    // one up would hand it something not yet built.
    Testing::FixedTimeRequests requests;
    Testing::ReadyTimeContext context;
    Push::TimeService service{requests};
    ServerTime serverTime{service, context};
    Analytics* hub = nullptr;

    ClientHub() {
        Engine::GameObject::Create("Time").AddComponent<ServerTimeInformer>(
            serverTime, [] { return TimeUtils::UnixSecondsToUtc(Testing::FixedTimeRequests::Now); });
        Engine::GameObject& object = Engine::GameObject::Create("Analytics");
        object.SetActive(false);
        hub = object.AddComponent<Analytics>();
        hub->SaveImmediately = false;
        object.SetActive(true);
    }
};

// On the client the collector's interval is set as the hub gets ready and again at each change of the tutorial
// state, never at a change of the match count alone.
TEST(AnalyticsSendRateTest, TheCollectorsIntervalFollowsTheTutorialStateTheHubHears) {
    Testing::SourceResources resources;
    Engine::Testing::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path().string());
    setenv(kstats::KStats::HostSetting, "127.0.0.1:9", 1); // nothing listens there: uploads just fail
    {
        Testing::ManualRuntime world;
        ClientHub client;
        Analytics* hub = client.hub;
        auto profile = std::make_shared<ProfileModel>();
        const auto apply = [&profile](std::int32_t tutorialState, std::int32_t matches) {
            DataContainers::ProfileData state;
            state.Tutorial_Big_State = tutorialState;
            state.AnalyticsData.MatchNum = matches;
            profile->UpdateFrom(state);
        };
        apply(0, 9);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        auto collector = std::make_shared<KStats>("dev", "android", 20, 30.0F);
        auto attribution = std::make_shared<RecordingService>();
        for (const auto& [id, sink] : {std::pair<int, std::shared_ptr<AAnalyticsService>>{Analytics::Service::KSTATS,
                                                                                          collector},
                                       {Analytics::Service::ADJUST, attribution}}) {
            sink->Logging(true);
            hub->AddService(id, sink);
        }
        // Ready once the keeper has the server's time; the interval starts at the sink's 30 s.
        for (int i = 0; i < 100 && collector->Client().SendTimerMax() == 30.0F; ++i) {
            world.runtime.RunFrames(1, 0.05);
        }
        struct Case {
            std::int32_t tutorialState;
            std::int32_t matches;
            float seconds;
        };
        // The hard tutorial's state at once; the match count alone changes nothing; a new state takes it.
        for (const Case c : {Case{0, 9, 1}, Case{3, 5, 20}, Case{3, 2, 20}, Case{4, 2, 5}}) {
            // State 0 is the hard tutorial and gives 1 s in spite of 9 matches. State 3 with 5
            // matches gives 20. Then 2 matches would mean 5 s, but with the state unchanged the 20
            // stays until state 4 makes the hub work the rate out again.
            apply(c.tutorialState, c.matches);
            world.runtime.RunFrames(1, 0.05);
            EXPECT_EQ(collector->Client().SendTimerMax(), c.seconds) << c.tutorialState << ", " << c.matches;
        }
        Profile::Instance()->CurrentProfile(nullptr);
        ResetUtility::Reset();
    }
    // The inner block has ended the world by now, so the host setting and the data folder are
    // withdrawn only after its objects are gone.
    unsetenv(kstats::KStats::HostSetting);
    Engine::Paths::SetPersistentDataPath({});
}

// "synchronized": each network is 0 signed out, 1 signed in with its SDK initialised and 2 signed in without;
// the Apple part is the provider's while one lives.
TEST(AnalyticsSignInCodeTest, EachNetworkAddsItsSignInState) {
    struct State {
        bool initialized = false;
        bool loggedIn = false;
    };
    // A provider whose state the cases set directly. It is registered by plain pointer, so it has
    // to outlive its registration.
    struct Apple final : IAppleSession {
        State state;
        std::string token;
        bool IsInitialized() const override { return state.initialized; }
        bool IsLoggedIn() const override { return state.loggedIn; }
        const std::string& Token() const override { return token; }
    } apple;
    struct Case {
        const char* name;
        bool facebookSession;
        std::optional<State> apple;
        std::int32_t code;
    };
    const std::vector<Case> cases = {
        {"none", false, std::nullopt, 0},
        {"facebook", true, std::nullopt, 1},
        {"apple signed out", false, State{.initialized = true}, 0},
        {"apple", false, State{.initialized = true, .loggedIn = true}, 1},
        {"apple not initialised", false, State{.loggedIn = true}, 2},
        {"facebook and apple not initialised", true, State{.loggedIn = true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs a new Facebook script, signed in from the start or not. The parts add
        // up: with Facebook at 1 and Apple signed in but not initialised at 2, the code is 3. An
        // Apple session that is initialised but signed out adds 0, the same as no provider.
        SignInServices::Install(std::make_shared<Sdk::Facebook>(Sdk::Facebook::Script{
                                    .Outcome = Sdk::SignInOutcome::SignedIn, .SessionAtStart = c.facebookSession}),
                                nullptr);
        apple.state = c.apple.value_or(State{});
        SignInServices::SetApple(c.apple ? &apple : nullptr);
        EXPECT_EQ(Analytics::SignInCode(), c.code);
    }
    SignInServices::Install(nullptr, nullptr);
    // Withdraws the pointer before the local provider goes out of scope.
    SignInServices::SetApple(nullptr);
}

TEST(AttributionMatchTest, OnlyAChangeOfTheMatchCountToAMultipleOfFiveIsAFifthMatch) {
    struct Case {
        int from;
        int to;
        bool fifth;
    };
    // Both conditions are needed: 9 to 10 lands on a multiple of five, 10 to 11 leaves it, and 10
    // to 10 is on one but without a change, so an update that leaves the count alone does not
    // count twice.
    for (const Case c : {Case{8, 9, false}, Case{9, 10, true}, Case{10, 11, false}, Case{10, 10, false}}) {
        EXPECT_EQ(AdjustAnalytics::IsEveryFifthMatch(c.from, c.to), c.fifth) << c.from << " -> " << c.to;
    }
}

// An attribution event whose name the services data gives no token is not sent, by any of the ways out.
TEST(AttributionTokenTest, AnEventWithoutATokenIsNotSentAndOneWithATokenGoesUnderIt) {
    Testing::SourceResources resources;
    Testing::ManualRuntime world;
    Sdk::InstallAttribution::Reset();
    const std::shared_ptr<DataContainers::ServicesData> services = BalanceRegistryData::ServicesData();
    ASSERT_NE(services, nullptr);
    const auto entry = [](std::string name, std::string token) {
        DataContainers::AdjEvent event;
        event.Name = std::move(name);
        // The iOS token is filled even where the other one is empty, so an "InApp" event sent
        // under the wrong platform's token would be seen.
        event.iOSToken = "ios-" + event.Name;
        event.GPToken = std::move(token);
        return event;
    };
    // Only "EveryMatch5" has a usable token. "ViewBank" and "PVFailed" are not listed,
    // "everymatch5" differs in case, and "InApp" is listed with an empty token, so none of the
    // calls up to the check may track anything.
    services->AdjustTokenEvents =
        std::vector<DataContainers::AdjEvent>{entry("EveryMatch5", "t-5"), entry("InApp", "")};
    AdjustAnalytics::TrackEvent("ViewBank");
    AdjustAnalytics::TrackEvent("everymatch5");
    AdjustAnalytics::AdjustPurchaseEvent("InApp", "tx-1", 4.99, "USD");
    AdjustAnalytics::AdjustPurchaseEvent("PVFailed", "tx-1", 4.99, "USD");
    Adjust sink("app", {1, 2, 3, 4, 5});
    sink.LogEvent("login", AnalyticsProperties{{"screen_name", std::string("start_session")}});
    EXPECT_TRUE(Sdk::InstallAttribution::TrackedEvents().empty()) << "no token, or one only of another case";
    AdjustAnalytics::TrackEvent("EveryMatch5");
    ASSERT_EQ(Sdk::InstallAttribution::TrackedEvents().size(), 1U);
    EXPECT_EQ(Sdk::InstallAttribution::TrackedEvents()[0].Token, "t-5");
    Sdk::InstallAttribution::Reset();
}

TEST(CollectorLineTest, ValuesAreJsonStringsWithMoneyAndPurchaseTimesInTheCollectorsForm) {
    const VT::AnalyticsProperties properties{{"spent_dollars", 0.0F},         {"price_last", 12.0F},
                                             {"last_bank", std::int32_t{0}},  {"last_offer_real", std::int32_t{17}},
                                             {"count_bank", std::int32_t{0}}, {"name", std::string("a \"b\"\nc\\")}};
    std::string line;
    // The time is written as a bare number and each property as text. Zero is spelled in three
    // ways: ".00" for money, an empty text for a purchase time such as last_bank, and "0" for a
    // plain count. The name shows the escapes for quote, line feed and backslash.
    kstats::AppendEventLine(line, 1234, "purchase", properties);
    EXPECT_EQ(line, "{\"type\":\"purchase\",\"time\":1234,\"data\":{\"spent_dollars\":\".00\",\"price_last\":"
                    "\"12.00\",\"last_bank\":\"\",\"last_offer_real\":\"17\",\"count_bank\":\"0\",\"name\":"
                    "\"a \\\"b\\\"\\nc\\\\\"}}\n");
}

// Money rounds its 15 significant digits to cents with halves away from zero; a float's own error below that
// (4.99F is 4.98999977...) never shows.
TEST(CollectorLineTest, MoneyRoundsToCentsWithHalvesAwayFromZero) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case c :
         {Case{0.125F, ".13"}, Case{0.625F, ".63"}, Case{2.5F, "2.50"}, Case{0.015625F, ".02"}, Case{0.0078125F, ".01"},
          Case{0.00390625F, ".00"}, Case{0.004F, ".00"}, Case{0.0004F, ".00"}, Case{4.99F, "4.99"},
          Case{99.995F, "100.00"}, Case{-0.125F, "-.13"}, Case{1234567.0F, "1234567.00"}, Case{0.99F, ".99"}}) {
        // 0.125 and 0.625 are exact in binary and so true halves: rounding to even would give .12
        // and .62. 0.0078125 is 0.78 of a cent and becomes .01, while 0.00390625 is 0.39 of one
        // and becomes .00. An amount below one has no leading zero, with a minus sign as well, and
        // 99.995 carries over into 100.00.
        EXPECT_EQ(kstats::CollectorValueText("price", Engine::Any(c.value)), c.text) << c.value;
    }
}

TEST_F(AnalyticsHubTest, DroppingThePlayersDataDeletesTheSearchRecordAndTheMatchStatistics) {
    const std::filesystem::path root = data.Path();
    // Two matches show that more than one statistics file goes, and the file in another folder
    // shows that the rest of the data stays.
    for (const char* file : {"MatchMakingSession/session.json", "MatchData/m-1.json", "MatchData/m-2.json",
                             "Other/kept.json"}) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "{}";
    }
    hub->CleanUp(Analytics::Service::KSTATS);
    EXPECT_FALSE(std::filesystem::exists(root / "MatchMakingSession/session.json"));
    EXPECT_FALSE(std::filesystem::exists(root / "MatchData/m-1.json"));
    EXPECT_FALSE(std::filesystem::exists(root / "MatchData/m-2.json"));
    EXPECT_TRUE(std::filesystem::exists(root / "Other/kept.json"));
}

// A scene object reports an action by message; every listener hears it, and a soft reset drops the listeners.
TEST_F(AnalyticsHubTest, AReportedActionReachesTheListenersUntilASoftReset) {
    Engine::GameObject& lobby = Engine::GameObject::Create("Lobby");
    lobby.AddComponent<AnalyticsEventReporter>();
    std::vector<std::string> first;
    std::vector<std::string> second;
    AnalyticsEventReporter::AnalyticsAction() += [&](const std::string& action) { first.push_back(action); };
    AnalyticsEventReporter::AnalyticsAction() += [&](const std::string& action) { second.push_back(action); };
    lobby.SendMessage("ReportEvent", Engine::Any(std::string("PlayerInLobby")));
    EXPECT_EQ(first, (std::vector<std::string>{"PlayerInLobby"}));
    EXPECT_EQ(second, first);
    // The listeners capture the two local lists by reference, and the reset takes them away before
    // the lists end.
    ResetUtility::Reset();
    lobby.SendMessage("ReportEvent", Engine::Any(std::string("StartMatch")));
    EXPECT_EQ(first.size(), 1U) << "a reset leaves no listener";
}

// The crash keys name the window on top of the menu's stack and the one closed last; "-" for none.
TEST(CrashKeysTest, TheCurrentAndLastOpenedWindowFollowTheWindowStack) {
    Testing::ManualRuntime world;
    Sdk::CrashReporter::Reset();
    auto* registry = Engine::GameObject::Create("Windows").AddComponent<Shell::RegisteringPanelController>();
    Engine::GameObject::Create("Crashlytics").AddComponent<FirebaseCrashlytics>();
    world.runtime.RunFrames(2, 0.05);
    auto* store = Engine::GameObject::Create("StoreWindow").AddComponent<Shell::RegisteredWindow>();
    auto* card = Engine::GameObject::Create("CardInfoWindow").AddComponent<Shell::RegisteredWindow>();
    // Tells a key that was never set ("unset") from one set to "-", which stands for no window.
    const auto key = [](const std::string& name) {
        const auto& keys = Sdk::CrashReporter::CustomKeys();
        const auto found = keys.find(name);
        return found == keys.end() ? std::string("unset") : found->second;
    };
    EXPECT_EQ(key("CurrentWindow"), "-");
    struct Step {
        const char* What;
        std::function<void()> Change;
        std::string Current;
        std::string LastOpened;
    };
    const std::vector<Step> steps = {
        {"the store opens", [&] { registry->WindowOpened(store, false); }, "StoreWindow", "unset"},
        {"a card over it", [&] { registry->WindowOpened(card, true); }, "CardInfoWindow", "unset"},
        {"the card closes", [&] { registry->WindowClosed(card, true); }, "StoreWindow", "CardInfoWindow"},
        {"the store closes", [&] { registry->WindowClosed(store, false); }, "-", "StoreWindow"},
    };
    // The steps build on each other and cannot be reordered. The last-opened key changes only when
    // a window closes: it stays unset while the card opens over the store, then names the card,
    // and at last the store when that closes too.
    for (const Step& step : steps) {
        step.Change();
        EXPECT_EQ(key("CurrentWindow"), step.Current) << step.What;
        EXPECT_EQ(key("LastOpenedWindow"), step.LastOpened) << step.What;
    }
    Sdk::CrashReporter::Reset();
}

// The built-in services record with one attribution token per name, "t-" and the name; false without it.
bool UseAttributionTokens(const std::vector<std::string>& names) {
    const std::shared_ptr<DataContainers::ServicesData> services = BalanceRegistryData::ServicesData();
    if (!services) {
        return false;
    }
    std::vector<DataContainers::AdjEvent> tokens;
    for (const std::string& name : names) {
        DataContainers::AdjEvent event;
        event.Name = name;
        // Both platforms get the same token, so the expected names hold whichever one is read.
        event.iOSToken = event.GPToken = "t-" + name;
        tokens.push_back(event);
    }
    // Replaces the whole list in the shared record: a name left out has no token, and its event is
    // not sent.
    services->AdjustTokenEvents = tokens;
    return true;
}

// A store purchase's verification answer picks its attribution events: a passed one is an in-app purchase with
// its revenue, the player's first and, once per UTC day, a paying day; an unknown one counts the revenue but
// no paying day; a refused one only names its state.
TEST(AttributionVerificationTest, TheAnswerPicksThePurchasesEventsAndAPayingDayOncePerUtcDay) {
    Testing::SourceResources resources;
    Testing::ManualRuntime world;
    // The events that the answers choose between all have a token here, so one sent by mistake
    // shows up in the list instead of being dropped for want of a token.
    ASSERT_TRUE(UseAttributionTokens(
        {"InApp", "RevenueByBank", "RevenueByOffer", "FirstInApp", "DPU", "PVUnknown", "PVFailed", "PVNotVerified"}));
    auto profile = std::make_shared<ProfileModel>();
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    Engine::GameObject& object = Engine::GameObject::Create("Adjust");
    object.SetActive(false);
    auto* adjust = object.AddComponent<AdjustAnalytics>();
    Model::APData::Result bought;
    bought.Product = Sdk::StorePurchase{"gems_1", "gems_1", "tx-1", "", 4.99, "USD"};

    const DateTime now = DateTime::UtcNow();
    // Paying days are compared by this text form: yesterday's makes a new paying day due, today's
    // does not.
    const std::string today = TimeUtils::UtcToInnerTime(now);
    const std::string yesterday = TimeUtils::UtcToInnerTime(now.AddDays(-1));
    struct Case {
        Sdk::VerificationState State;
        bool Offer;
        std::string LastPayingDay;
        bool FirstDone;
        std::vector<std::string> Tokens;
    };
    for (const Case& c : std::vector<Case>{
             {Sdk::VerificationState::Passed,
              false,
              "",
              false,
              {"t-InApp", "t-RevenueByBank", "t-FirstInApp", "t-DPU"}},
             {Sdk::VerificationState::Passed, true, yesterday, true, {"t-InApp", "t-RevenueByOffer", "t-DPU"}},
             {Sdk::VerificationState::Passed, false, today, true, {"t-InApp", "t-RevenueByBank"}},
             {Sdk::VerificationState::Unknown, false, yesterday, true, {"t-PVUnknown", "t-RevenueByBank"}},
             {Sdk::VerificationState::Failed, false, yesterday, false, {"t-PVFailed"}},
             {Sdk::VerificationState::NotVerified, true, yesterday, false, {"t-PVNotVerified"}},
         }) {
        // The log is emptied and the profile's two marks are set anew, so no case depends on the
        // one before.
        Sdk::InstallAttribution::Reset();
        profile->DPUTime = c.LastPayingDay;
        profile->FirstInApp = c.FirstDone;
        // A first bank purchase without an earlier paying day sends all four events, in the order
        // listed. An offer swaps RevenueByBank for RevenueByOffer, and a purchase on a day already
        // paid leaves DPU out. In the unknown case yesterday's date would make a paying day due,
        // yet none is sent; in the refused cases the first purchase is still open, and FirstInApp
        // is not sent either.
        adjust->VerificationInfoDelegate({c.State, 200, ""}, bought, c.Offer);
        std::vector<std::string> sent;
        for (const Sdk::AttributionEvent& event : Sdk::InstallAttribution::TrackedEvents()) {
            sent.push_back(event.Token);
        }
        EXPECT_EQ(sent, c.Tokens) << static_cast<int>(c.State) << " last paying day " << c.LastPayingDay;
    }
    Sdk::VerificationInfo silent;
    Sdk::InstallAttribution::Reset();
    adjust->VerificationInfoDelegate(silent, bought, false);
    EXPECT_TRUE(Sdk::InstallAttribution::TrackedEvents().empty()) << "an answer without a state sends nothing";
    Sdk::InstallAttribution::Reset();
}

// The store seen for 5 s is a bank view, once per opening; a store closed sooner is none.
TEST(AttributionViewBankTest, TheStoreOpenForFiveSecondsIsOneBankView) {
    Testing::SourceResources resources;
    Testing::ManualRuntime world;
    Sdk::InstallAttribution::Reset();
    ASSERT_TRUE(UseAttributionTokens({"ViewBank"}));
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(std::make_shared<ProfileModel>());
    auto* registry = Engine::GameObject::Create("Windows").AddComponent<Shell::RegisteringPanelController>();
    Engine::GameObject::Create("Adjust").AddComponent<AdjustAnalytics>();
    world.runtime.RunFrames(2, 0.25);
    auto* store = Engine::GameObject::Create(std::string(AdjustAnalytics::StoreWindowName))
                      .AddComponent<Shell::RegisteredWindow>();
    const auto views = [] { return Sdk::InstallAttribution::TrackedEvents().size(); };

    registry->WindowOpened(store, false);
    world.runtime.RunFrames(19, 0.25); // 4.75 s
    registry->WindowClosed(store, false);
    // Two more seconds would bring a count that ran on past the close to 6.75 s, so zero views
    // shows that closing ended it.
    world.runtime.RunFrames(8, 0.25);
    EXPECT_EQ(views(), 0U) << "closed before its fifth second";

    registry->WindowOpened(store, false);
    world.runtime.RunFrames(19, 0.25);
    EXPECT_EQ(views(), 0U) << "4.75 s";
    world.runtime.RunFrames(1, 0.25);
    EXPECT_EQ(views(), 1U) << "5 s";
    world.runtime.RunFrames(40, 0.25);
    EXPECT_EQ(views(), 1U) << "once per opening";
    registry->WindowClosed(store, false);
    // Closed and opened again with no frame between; the count has to start from zero all the
    // same, and 20 frames bring the second view.
    registry->WindowOpened(store, false);
    world.runtime.RunFrames(20, 0.25);
    EXPECT_EQ(views(), 2U) << "the next opening counts again";
    registry->WindowClosed(store, false);

    // Only the store's own closing stops its count; another window is no store.
    auto* card = Engine::GameObject::Create("CardInfoWindow").AddComponent<Shell::RegisteredWindow>();
    registry->WindowOpened(card, false);
    // Six seconds, long enough for a view if any window counted.
    world.runtime.RunFrames(24, 0.25);
    registry->WindowClosed(card, false);
    EXPECT_EQ(views(), 2U) << "another window";
    registry->WindowOpened(store, false);
    // 2 s before the pop-up and 3 s after it make exactly 5. Had the pop-up's closing started the
    // count again, only 3 s would have passed and the view would be missing.
    world.runtime.RunFrames(8, 0.25);
    registry->WindowOpened(card, true);
    registry->WindowClosed(card, true);
    world.runtime.RunFrames(12, 0.25);
    EXPECT_EQ(views(), 3U) << "a pop-up over the store closed within its five seconds";
    Sdk::InstallAttribution::Reset();
}

// The end of the hard tutorial (its stages 0 and 1) is one tutorial completion.
TEST(AttributionTutorialTest, LeavingTheHardTutorialIsOneCompletion) {
    Testing::SourceResources resources;
    Testing::ManualRuntime world;
    Sdk::InstallAttribution::Reset();
    ASSERT_TRUE(UseAttributionTokens({"TutorialCompletion"}));
    auto profile = std::make_shared<ProfileModel>();
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    Engine::GameObject::Create("Adjust").AddComponent<AdjustAnalytics>();
    world.runtime.RunFrames(2, 0.25);
    // A new profile is in the tutorial already, so stage 1 changes nothing. The step from 1 to 2
    // leaves the tutorial and sends the event; 2 and 3 are both outside it, so the count stays 1.
    for (const auto& [stage, completions] : std::vector<std::pair<std::int32_t, std::size_t>>{{1, 0}, {2, 1}, {3, 1}}) {
        DataContainers::ProfileData state;
        state.Tutorial_Big_State = stage;
        profile->UpdateFrom(state);
        EXPECT_EQ(Sdk::InstallAttribution::TrackedEvents().size(), completions) << "stage " << stage;
    }
    Sdk::InstallAttribution::Reset();
}

// A client that left from a window (its last focus stored) reports that quit once it is up again, stamped with
// the last session's time and numbers; a first start has nothing to report.
TEST(AnalyticsQuitTest, ARestartReportsTheLastRunsQuitOnceAndAFirstStartNone) {
    Engine::Testing::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path().string());
    for (const bool quitBefore : {true, false}) {
        // Stored preferences would carry over from one round to the next, so each round clears
        // them and then writes what an earlier run would have left, before the new hub exists. The
        // round without a stored focus stands for a first start.
        Engine::PlayerPrefs::DeleteAll();
        if (quitBefore) {
            Engine::PlayerPrefs::SetString("users_flow_last_focus", "CardInfoWindow");
            Engine::PlayerPrefs::SetString(PreferencesKeys::KSTATS_SESSION_LAST_TIMESTAMP, "1699999000");
            Engine::PlayerPrefs::SetString(PreferencesKeys::KSTATS_SESSION_ID_KEY, "1699990000");
        }
        Testing::ManualRuntime world;
        ClientHub client;
        Analytics* hub = client.hub;
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(std::make_shared<ProfileModel>());
        auto collector = std::make_shared<RecordingService>();
        auto attribution = std::make_shared<RecordingService>();
        for (const auto& [id, sink] :
             {std::pair<int, std::shared_ptr<RecordingService>>{Analytics::Service::KSTATS, collector},
              {Analytics::Service::ADJUST, attribution}}) {
            sink->Logging(true);
            hub->AddService(id, sink);
        }
        // Waits at most 100 frames, 5 s, for the hub to get ready, since the quit is reported only
        // then.
        for (int i = 0; i < 100 && hub->WaitingForDependencies(); ++i) {
            world.runtime.RunFrames(1, 0.05);
        }
        ASSERT_FALSE(hub->WaitingForDependencies()) << quitBefore;
        std::vector<Sdk::RecordedEvent> quits;
        // Other events may be in the list too, so the quit is picked out by its id and its target.
        for (const Sdk::RecordedEvent& event : collector->Recorded.Events()) {
            if (event.EventId == "users_flow" && event.Property("target") == "quit_app") {
                quits.push_back(event);
            }
        }
        ASSERT_EQ(quits.size(), quitBefore ? 1U : 0U);
        if (quitBefore) {
            EXPECT_EQ(quits[0].Property("action_type"), "app");
            EXPECT_EQ(quits[0].Property("source"), "CardInfoWindow") << "the window the player last saw";
            // A quit stamped at the time of sending would carry the present server time; the
            // stored 1699999000 shows that the event belongs to the session that ended.
            EXPECT_EQ(quits[0].Property("local_timestamp"), "1699999000") << "the last session's time";
            EXPECT_EQ(quits[0].Property("session_id"), "1699990000") << "the last session's id";
        }
        ResetUtility::Reset();
    }
    Engine::PlayerPrefs::DeleteAll();
    Engine::Paths::SetPersistentDataPath({});
}

} // namespace
} // namespace VT::AnalyticsClasses
