/*
 * Drives the matchmaking observer through whole searches and checks the analytics events that
 * reach a recording hub. A test moves a hand-held clock, sets the matchmaking state or invokes a
 * global analytics action, and the observer answers with search_queue steps and, once a match
 * starts, one start_match event. Search times come from the clock alone, so the order of moving
 * the clock and changing the state decides each expected number. A found match is also kept in the
 * player prefs and in a session file, which lets a second observer report the start. The last
 * tests call the deck calculations directly, without events.
 */
#include "analytics/observers/MatchmakingAnalyticObserver.h"
#include "analytics/observers/test/RecordingHub.h"

#include "analytics/hub/AnalyticsEventReporter.h"
#include "analytics/hub/TimeMaster.h"
#include "app/Application.h"
#include "app/Squad.h"
#include "app/Telemetry.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/ServiceManager.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "menu/services/ClanService.h"
#include "menu/services/Friends.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "testing/ManualRuntime.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The order of the players matters to the callers: partners are reported in the order in which the
// squad lists them.
std::shared_ptr<SquadModel> SquadOf(std::vector<std::string> players, const std::string& id) {
    DataContainers::SquadData record;
    record.Id = id;
    record.Players = std::move(players);
    return SquadModel::FromRecord(record);
}

// The observer over the application's matchmaking, the environment's telemetry, a squad and a profile, on a
// device clock the test moves.
struct MatchmakingAnalyticObserverTest : ::testing::Test {
    Engine::Testing::TempDir data;
    // Has to exist before the hub and the game objects are made, and is released after them in
    // TearDown.
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    VT::Testing::FakeInternetConnectionProbe internet;
    VT::Testing::FakeServicesConnectionListener services;
    VT::Testing::FakeRegionsLatenciesProbe latencies;
    // The device clock in whole seconds. Running frames does not move it, so a search time is
    // exactly the sum of the seconds a test passes to its steps.
    std::int64_t now = 1'900'000'000;
    // Matchmaking and squad belong to their game objects; these are borrowed pointers that hold
    // until the reset in TearDown.
    Matchmaking* matchmaking = nullptr;
    Squad* squad = nullptr;
    // The Profile component is given this same model, so a test changes the current profile by
    // updating it here.
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Kept so that a test can destroy the observer and start another one.
    Engine::GameObject* observers = nullptr;

    // Builds the sources first and the observer last, so that the observer finds services,
    // telemetry, matchmaking, squad and profile in place when it starts.
    void SetUp() override {
        // Set before anything is created, because the session file is looked for below this
        // folder; a later change would leave the observer writing elsewhere.
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        hub = std::make_unique<Testing::RecordingHub>();
        // The lambda reads the field on each call, so adding to it is enough to move time. It
        // holds a pointer to the fixture, which is why TearDown has to take the clock away again.
        TimeMaster::SetDeviceClock([this] { return TimeUtils::UnixSecondsToUtc(now); });
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>(BackendSettings{});
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        Telemetry* telemetry = environment.AddComponent<Telemetry>();
        environment.AddComponent<EnvironmentSingleton>();
        // The searches start with the services connected; otherwise a cancel would be reported as
        // a lost connection.
        services.StatusValue.Value(ConnectionStatus::Yes);
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->ServicesConnectionListener.Value(&services);
        telemetry->RegionsLatenciesProbe.Value(&latencies);
        Engine::GameObject& application = Engine::GameObject::Create("Application");
        matchmaking = application.AddComponent<Matchmaking>();
        application.AddComponent<ApplicationSingleton>();
        squad = Engine::GameObject::Create("Squad").AddComponent<Squad>();
        DataContainers::ProfileData record;
        // This id is the one the squad tests pass as the player's own, so that the player is left
        // out of the partners.
        record.UserId = "me";
        profile->UpdateFrom(record);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        StartObserver();
    }
    // Undoes SetUp with the runtime still alive while the hub goes and the reset runs. The clock
    // and the data path are process-wide, so leaving them set would carry this fixture's state
    // into the next test.
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        TimeMaster::SetDeviceClock(nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    // Separate from SetUp because the restart test calls it a second time, over sources that
    // already exist. The frames give the new component time to start before the test acts.
    void StartObserver() {
        observers = &Engine::GameObject::Create("AnalyticObservers");
        observers->AddComponent<MatchmakingAnalyticObserver>();
        world->runtime.RunFrames(3, 0.05);
    }
    void Step(MatchmakingState state, std::int64_t after = 0) {
        // The clock moves before the state does, so the seconds given are the time spent in the
        // state being left, and the step sent for the new state carries them.
        now += after;
        matchmaking->State(state);
    }
    void Found(const std::string& matchId, std::int64_t after = 0) {
        // Result, match id and map are filled in before the state becomes Complete, since the
        // state change is what triggers the report; set afterwards, they would come too late for
        // it.
        matchmaking->Result = MatchmakingResult::Succeed;
        matchmaking->MatchId = matchId;
        matchmaking->Map = "hex_castle";
        Step(MatchmakingState::Complete, after);
    }
    void Report(const std::string& action, std::int64_t after = 0) {
        now += after;
        // Goes through the static action that game code outside matchmaking uses, so the
        // matchmaking state stays as it is.
        AnalyticsEventReporter::AnalyticsAction().Invoke(action);
    }
    // Returns the whole property list of each event with this id in sending order. Comparing such
    // lists checks the order of the properties as well as their values.
    std::vector<Texts> Sent(const std::string& name) const {
        std::vector<Texts> events;
        for (const Sdk::RecordedEvent& event : hub->Events()) {
            if (event.EventId == name) {
                events.push_back(event.Properties);
            }
        }
        return events;
    }
    // action and search time of each step
    std::vector<std::pair<std::string, std::string>> Steps() const {
        std::vector<std::pair<std::string, std::string>> steps;
        for (const Sdk::RecordedEvent& event : hub->Events()) {
            if (event.EventId == "search_queue") {
                steps.emplace_back(event.Property("action"), event.Property("search_time"));
            }
        }
        return steps;
    }
    // True from a found match until its start has been reported, as the record is removed with the
    // start.
    bool SessionFileExists() const { return std::filesystem::exists(data.Path() / "MatchMakingSession/session.json"); }
};

// The property order here is part of what is tested. Pings default to "0" because the latencies
// are attached to the searching_requested step, not to the other steps checked with this helper.
Texts Expected(const std::string& type, const std::string& squadId, const std::string& action, const std::string& matchId,
           const std::string& time, const std::string& pings = "0") {
    return {{"search_type", type}, {"squad_id", squadId}, {"action", action},
            {"match_id", matchId}, {"search_time", time}, {"pings", pings}};
}

TEST_F(MatchmakingAnalyticObserverTest, AFoundDuelReportsEachStepWithItsTimeUntilTheMatchStarts) {
    // The latencies are put in before the search, as they are read when it is requested.
    latencies.LatenciesValue.Value(std::make_shared<const std::map<std::string, std::int32_t>>(
        std::map<std::string, std::int32_t>{{"eu-west-1", 48}, {"us-east-2", 120}}));
    // Each step's time counts from the step before it: requested after 3, searching after 2,
    // placing after 5, found after 4.
    Step(MatchmakingState::Preparing);
    Step(MatchmakingState::SearchRequested, 3);
    Step(MatchmakingState::Searching, 2);
    Step(MatchmakingState::Placing, 5);
    Found("m-1", 4);
    // The fallback "error" differs from the id, so a key that was not written would show.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("PLAYER_FOUND_MATCH_ID", "error"), "m-1");
    EXPECT_TRUE(SessionFileExists());
    Report("PlayerInLobby", 6);
    // An action the observer does not report leaves no step and does not restart the timing: its 1
    // second is added to the 7 that follow, so start_match shows 8.
    Report("SomethingElse", 1);
    Report("StartMatch", 7);

    // One slot per region in a fixed order, not the map's: us-east-2 fills the first of the 15
    // slots and eu-west-1 the thirteenth, though eu-west-1 sorts first in the map. A region
    // without a latency is -1, and a space follows the last slot too.
    const std::string pings = "120 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 48 -1 -1 ";
    EXPECT_EQ(Sent("search_queue"), (std::vector<Texts>{
                                        Expected("duel", "0", "preparing", "0", "0"),
                                        Expected("duel", "0", "searching_requested", "0", "3", pings),
                                        Expected("duel", "0", "searching", "0", "2"),
                                        Expected("duel", "0", "suceeded", "0", "5"),
                                        Expected("duel", "0", "loading", "m-1", "4"),
                                        Expected("duel", "0", "loaded", "m-1", "6"),
                                        Expected("duel", "0", "start_match", "m-1", "8"),
                                    }));
    const std::vector<Texts> started = Sent("start_match");
    ASSERT_EQ(started.size(), 1U);
    // The search time of the match counts from the request, not from the preparing: 2 + 5 + 4 + 6
    // + 1 + 7 = 25. Partners and their types are "0" in a duel.
    EXPECT_EQ(started[0], (Texts{{"match_type", "duel"},
                                 {"match_id", "m-1"},
                                 {"map_id", "hex_castle"},
                                 {"search_time", "25"},
                                 {"unlocked_cards", "0"},
                                 {"mana_spent", "0"},
                                 {"partner_1", "0"},
                                 {"partner_2", "0"},
                                 {"partner_type1", "0"},
                                 {"partner_type2", "0"},
                                 {"connection", "ReachableViaLocalAreaNetwork"},
                                 {"ping", "-1"},
                                 {"vsync", "0"},
                                 {"auto_aim", "False"},
                                 {"ai_rating", "-1"}}));
    EXPECT_FALSE(SessionFileExists());
    // With the record gone, another start action has no match to report.
    Report("StartMatch", 1);
    EXPECT_EQ(Sent("start_match").size(), 1U) << "the record went with the first start";
}

// The squad id has two different blanks: "0" when the mode is not a team battle, even for a player
// in a squad, and an empty text for a team battle without a squad.
TEST_F(MatchmakingAnalyticObserverTest, OnlyTheTeamModeIsATeamBattleAndItsSquadIdIsTheSquadsOrNull) {
    struct Case {
        std::int32_t gameMode;
        bool inSquad;
        std::string type;
        std::string squadId;
    };
    const Case cases[] = {
        {0, true, "duel", "0"},
        {1, false, "team_battle", ""}, // null
        {1, true, "team_battle", "s-9"},
        {2, true, "duel", "0"}, // free-for-all
    };
    for (const Case& c : cases) {
        // The cases share one hub, so the events of the round before have to go before the exact
        // comparison.
        hub->Recorded.Clear();
        // A null model means no squad. The second argument is the player's own id.
        squad->SetCurrentSquad(c.inSquad ? SquadOf({"me", "a"}, "s-9") : nullptr, "me");
        matchmaking->GameMode = c.gameMode;
        Step(MatchmakingState::Preparing);
        EXPECT_EQ(Sent("search_queue"), (std::vector<Texts>{Expected(c.type, c.squadId, "preparing", "0", "0")}))
            << "mode " << c.gameMode << (c.inSquad ? " in a squad" : "");
        // Leaves Preparing, so that the next round's Preparing is again a change of state.
        Step(MatchmakingState::None);
    }
}

TEST_F(MatchmakingAnalyticObserverTest, ASearchEndingWithoutAMatchIsTimedFromTheStepItsEndFollows) {
    struct Case {
        const char* name;
        // The last state reached before the end; the path below stops there.
        MatchmakingState last;
        MatchmakingResult result;
        ConnectionStatus internet;
        ConnectionStatus services;
        // The expected last step as action and search time. An empty action means that the end
        // sends no step.
        std::pair<std::string, std::string> end;
    };
    // Preparing at 0, requested at 1, searching at 3, placing at 7 (when reached); the end 10 s after the last.
    // Without a search start a failure is timed from the preparing.
    const Case cases[] = {
        {"failed while placing", MatchmakingState::Placing, MatchmakingResult::Failed, ConnectionStatus::Yes,
         ConnectionStatus::Yes, {"matchmaking_failed", "10"}},
        {"failed while searching", MatchmakingState::Searching, MatchmakingResult::Failed, ConnectionStatus::Yes,
         ConnectionStatus::Yes, {"matchmaking_failed", "10"}},
        {"failed from the request", MatchmakingState::SearchRequested, MatchmakingResult::Failed,
         ConnectionStatus::Yes, ConnectionStatus::Yes, {"matchmaking_failed", "11"}}, // from preparing
        {"failed offline", MatchmakingState::Placing, MatchmakingResult::Failed, ConnectionStatus::No,
         ConnectionStatus::Yes, {"lost_connection", "10"}},
        {"cancelled while searching", MatchmakingState::Searching, MatchmakingResult::Canceled,
         ConnectionStatus::No, ConnectionStatus::Yes, {"cancelled", "10"}},
        {"cancelled before the request", MatchmakingState::Preparing, MatchmakingResult::Canceled,
         ConnectionStatus::Yes, ConnectionStatus::Yes, {"cancelled", "10"}},
        {"cancelled without services", MatchmakingState::Placing, MatchmakingResult::Canceled,
         ConnectionStatus::Yes, ConnectionStatus::No, {"lost_connection", "10"}},
        {"closed", MatchmakingState::Searching, MatchmakingResult::Closed, ConnectionStatus::Yes,
         ConnectionStatus::Yes, {}},
    };
    for (const Case& c : cases) {
        hub->Recorded.Clear();
        // Both connections are set before the search because they choose the name of its end. In
        // the table a failure with the internet at No becomes lost_connection, a cancel with the
        // internet at No stays cancelled, and a cancel with the services at No becomes
        // lost_connection.
        internet.StatusValue.Value(c.internet);
        services.StatusValue.Value(c.services);
        Step(MatchmakingState::Preparing);
        // The seconds are relative to the step before, so the states fall at 1, 3 and 7 seconds
        // after the preparing.
        const std::pair<MatchmakingState, std::int64_t> path[] = {
            {MatchmakingState::SearchRequested, 1}, {MatchmakingState::Searching, 2}, {MatchmakingState::Placing, 4}};
        for (const auto& [state, after] : path) {
            // Relies on the states being declared in the order of a search. For a last state of
            // SearchRequested the loop sends that step, then stops at Searching; the end comes 10
            // seconds later, 11 after the preparing.
            if (c.last < state) {
                break;
            }
            Step(state, after);
        }
        matchmaking->Result = c.result;
        // The result is already set here, as Complete is the change on which the observer reads
        // it.
        Step(MatchmakingState::Complete, 10);
        std::vector<std::pair<std::string, std::string>> steps = Steps();
        if (c.end.first.empty()) {
            // Uses the state's number as a count of steps: a search closed in Searching has sent
            // preparing, searching_requested and searching, which makes 3. A new state inserted
            // before Searching would break this comparison.
            EXPECT_EQ(steps.size(), static_cast<std::size_t>(c.last)) << c.name << ": nothing for its end";
        } else {
            // Has to stop the test, because back() on an empty vector is undefined.
            ASSERT_FALSE(steps.empty()) << c.name;
            EXPECT_EQ(steps.back(), c.end) << c.name;
        }
        Step(MatchmakingState::None);
    }
}

// Runs two searches in one go, so it also shows that the second is not timed from the first: its
// preparing is "0" although a second has passed since the cancel.
TEST_F(MatchmakingAnalyticObserverTest, ACancelIsTimedFromThePreviousStepAndAFailureFromTheSearchStart) {
    Step(MatchmakingState::Preparing);
    Step(MatchmakingState::SearchRequested, 1);
    Step(MatchmakingState::Searching, 2);
    matchmaking->Result = MatchmakingResult::Canceled;
    Step(MatchmakingState::Complete, 5);
    Step(MatchmakingState::Preparing, 1);
    Step(MatchmakingState::SearchRequested, 1);
    Step(MatchmakingState::Searching, 2);
    // The clock stands still over both changes, 2 seconds after the request, so lost_connection
    // carries 2.
    internet.StatusValue.Value(ConnectionStatus::No); // from Yes: no step
    internet.StatusValue.Value(ConnectionStatus::Checking);
    now += 3;
    // The connection's return sends researching with 5, the 2 seconds of before plus these 3,
    // still counted from the request.
    internet.StatusValue.Value(ConnectionStatus::Yes);
    now += 1;
    // The timeout is only a step on the way, here 6 seconds after the request. The state stays
    // Searching and the search ends with the failure below.
    matchmaking->OnSearchTimedOut.Invoke();
    matchmaking->Result = MatchmakingResult::Failed;
    // Searching began 3 + 1 + 4 = 8 seconds earlier, so the failure carries 8. The connection and
    // timeout steps in between do not restart that time.
    Step(MatchmakingState::Complete, 4);
    EXPECT_EQ(Steps(), (std::vector<std::pair<std::string, std::string>>{
                           {"preparing", "0"},
                           {"searching_requested", "1"},
                           {"searching", "2"},
                           {"cancelled", "5"},
                           {"preparing", "0"},
                           {"searching_requested", "1"},
                           {"searching", "2"},
                           {"lost_connection", "2"}, // Checking to No, timed from the request
                           {"researching", "5"},
                           {"timedout", "6"},
                           {"matchmaking_failed", "8"},
                       }));
}

// The observer remembers the last recorded match id. An empty id is reported as failed but still
// replaces the saved id and writes the session file.
TEST_F(MatchmakingAnalyticObserverTest, ACompletionSendsOncePerMatchIdAndAnEmptyOneIsAFailureThatIsStillKept) {
    Step(MatchmakingState::Preparing);
    Step(MatchmakingState::Placing, 2);
    Found("", 1);
    EXPECT_EQ(Sent("search_queue").back(), Expected("duel", "0", "failed", "", "1"));
    // An empty text and not the fallback proves that the empty id was really stored.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("PLAYER_FOUND_MATCH_ID", "error"), "");
    EXPECT_TRUE(SessionFileExists());
    // Placing followed by a real id shows that the empty completion does not block the next one.
    Step(MatchmakingState::Placing, 1);
    Found("m-2", 1);
    Step(MatchmakingState::None, 1);
    // The same id completes again after None; no second loading step may come from it.
    Found("m-2", 1);
    Step(MatchmakingState::Preparing, 1);
    matchmaking->Result = MatchmakingResult::Canceled;
    Step(MatchmakingState::Complete, 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("PLAYER_FOUND_MATCH_ID", "error"), "m-2") << "kept by a cancel";
    const std::vector<std::pair<std::string, std::string>> steps = Steps();
    // The last steps have to be loading, preparing and cancelled. Had the repeated completion sent
    // something, it would stand between loading and preparing and push loading further from the
    // end.
    EXPECT_EQ(steps[steps.size() - 3], (std::pair<std::string, std::string>{"loading", "1"})) << "m-2 is already recorded";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::pair<std::string, std::string>{"loading", "1"}), 1);
}

TEST_F(MatchmakingAnalyticObserverTest, TheMatchStartAfterARestartComesFromTheSavedRecord) {
    Step(MatchmakingState::Preparing);
    Step(MatchmakingState::SearchRequested, 2);
    Step(MatchmakingState::Placing, 3);
    Found("m-3", 4);
    // Stands for the game closing after the match was found: the observer goes, while the session
    // file stays on disk.
    Engine::Object::DestroyImmediate(observers);
    // Cleared before the new observer starts, so a step sent merely because matchmaking is still
    // at Complete would be noticed.
    hub->Recorded.Clear();
    StartObserver();
    Report("StartMatch", 20);
    // The step time is -1 because neither observer heard PlayerInLobby, the action from which it
    // would be counted.
    EXPECT_EQ(Steps(), (std::vector<std::pair<std::string, std::string>>{{"start_match", "-1"}}))
        << "never in the lobby";
    const std::vector<Texts> started = Sent("start_match");
    ASSERT_EQ(started.size(), 1U);
    EXPECT_EQ(started[0][1], (std::pair<std::string, std::string>{"match_id", "m-3"}));
    // Positions 1 and 3 are match_id and search_time in the start_match order. The time spans the
    // restart, counted from the saved request: 3 + 4 + 20 = 27.
    EXPECT_EQ(started[0][3], (std::pair<std::string, std::string>{"search_time", "27"}));
    Report("StartMatch", 1);
    EXPECT_EQ(Sent("start_match").size(), 1U);
    EXPECT_FALSE(SessionFileExists());
}

TEST_F(MatchmakingAnalyticObserverTest, ATeamMatchNamesTheTwoOtherSquadPlayers) {
    // The player stands second on purpose: partners are the first two others in squad order, so
    // "a" and "b" are named and "c" is left out.
    squad->SetCurrentSquad(SquadOf({"a", "me", "b", "c"}, "s-1"), "me");
    matchmaking->GameMode = 1;
    Step(MatchmakingState::Preparing);
    Found("m-4", 1);
    Report("StartMatch", 1);
    const std::vector<Texts> started = Sent("start_match");
    ASSERT_EQ(started.size(), 1U);
    // Properties 6 to 9 are the two partners and their two types; the end iterator is one past
    // them.
    const Texts partners(started[0].begin() + 6, started[0].begin() + 10);
    EXPECT_EQ(partners, (Texts{{"partner_1", "a"}, {"partner_2", "b"}, {"partner_type1", "0"}, {"partner_type2", "0"}}));
}

// Each partner's relation: a friend of the friends controller, a member of the current clan, both or neither.
// The player's own id in both lists changes nothing, as the player is never a partner.
TEST_F(MatchmakingAnalyticObserverTest, APartnersTypeIsItsRelationThroughFriendsAndClan) {
    struct Case {
        const char* name;
        std::vector<std::string> squad;
        std::vector<std::string> friends;
        std::vector<std::string> clan;
        // The four partner properties as start_match sends them. A squad with one other player
        // leaves the second partner and its type at "0".
        Texts partners;
    };
    const std::vector<Case> cases = {
        {"neither", {"me", "a", "b"}, {"c"}, {"d"}, {{"partner_1", "a"}, {"partner_2", "b"}, {"partner_type1", "0"},
                                                     {"partner_type2", "0"}}},
        {"a friend, a clan mate", {"me", "a", "b"}, {"a"}, {"b"},
         {{"partner_1", "a"}, {"partner_2", "b"}, {"partner_type1", "friend"}, {"partner_type2", "guild"}}},
        {"a clan mate, both", {"me", "a", "b"}, {"b"}, {"a", "b"},
         {{"partner_1", "a"}, {"partner_2", "b"}, {"partner_type1", "guild"}, {"partner_type2", "both"}}},
        {"the player itself in both", {"me", "a"}, {"me", "a"}, {"me"},
         {{"partner_1", "a"}, {"partner_2", "0"}, {"partner_type1", "friend"}, {"partner_type2", "0"}}},
    };
    matchmaking->GameMode = 1;
    // Numbers the squad and match ids. A match id that was already recorded would send nothing, so
    // each round needs its own.
    std::size_t round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per round gives empty friend and clan lists; it is destroyed at the end of
        // the round so that the next one is the only one found.
        Engine::GameObject& social = Engine::GameObject::Create("Social");
        Friends* friends = social.AddComponent<Friends>();
        Clan* clans = social.AddComponent<Clan>();
        for (const std::string& id : c.friends) {
            auto entry = std::make_shared<ShortProfileModel>();
            entry->UserId = id;
            friends->AddAcceptedFriend(entry);
        }
        auto clan = std::make_shared<Models::ClanModel>();
        clan->Info.GUID = "clan-1";
        for (const std::string& id : c.clan) {
            clan->Info.Members.emplace_back().GUID = id;
        }
        // The members are filled in before the clan is handed over, so it arrives complete.
        clans->OnUserClanReceived(clan);
        squad->SetCurrentSquad(SquadOf(c.squad, "s-" + std::to_string(round)), "me");
        Step(MatchmakingState::Preparing);
        Found("m-team-" + std::to_string(round), 1);
        Report("StartMatch", 1);
        const std::vector<Texts> started = Sent("start_match");
        // The hub is not cleared between rounds, so the events add up and this round's is the one
        // at index round.
        ASSERT_EQ(started.size(), round + 1);
        EXPECT_EQ(Texts(started[round].begin() + 6, started[round].begin() + 10), c.partners);
        Engine::Object::DestroyImmediate(&social);
        ++round;
    }
}

// The active deck's average mana to one decimal (the half to even) in tenths, and its owned cards as
// id × 100 + level in ascending order.
TEST_F(MatchmakingAnalyticObserverTest, TheDeckIsReportedAsItsAverageManaInTenthsAndItsLevelledCards) {
    // A resource folder of the test's own, so the mana costs do not depend on the game's card
    // data.
    Engine::Testing::TempDir root;
    const std::vector<std::string> deck = {"12", "3", "4", "5", "6", "7", "8", "9"};
    // Writes one file for each of the eight deck cards, then drops the loaded resources and resets
    // the registry. Without these last steps a second call would still be answered with the costs
    // of the first.
    auto writeCards = [&](int firstMana) {
        for (std::size_t i = 0; i < deck.size(); ++i) {
            root.Write("DataContainers/Server/Cards/" + deck[i] + ".json",
                       R"({"$type": "VT.DataContainers.WeaponCardServerData, VT.DataContainer", "Id": ")" + deck[i] +
                           R"(", "ManaCost": )" + std::to_string(i == 0 ? firstMana : 3) + "}");
        }
        Engine::Resources::SetRoot(root.Path().string());
        Engine::Resources::UnloadAll();
        VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    };
    // The resource root is process-wide and has to be put back at the end.
    const std::string before = Engine::Resources::Root();
    DataContainers::ProfileData record;
    record.UserId = "me";
    record.ActiveCardsIds = std::vector<std::string>{};
    profile->UpdateFrom(record);
    // Checked before any card is written: with no cards the average is 0, and no division by the
    // deck's size may go wrong.
    EXPECT_EQ(MatchmakingAnalyticObserver::DeckAverageMana(*profile), 0) << "an empty deck";
    record.ActiveCardsIds = deck;
    std::vector<DataContainers::CardData> owned;
    // Of these, "40" is owned but not in the deck, while deck cards such as "4" are not owned;
    // both kinds have to be missing from the projected deck.
    for (const auto& [id, level] : {std::pair{"12", 3}, std::pair{"3", 1}, std::pair{"40", 2}, std::pair{"7", 10}}) {
        DataContainers::CardData card;
        card.Id = id;
        card.Count = 1;
        card.Level = level;
        owned.push_back(card);
    }
    record.CardsIds = owned;
    profile->UpdateFrom(record);
    struct Case {
        int firstMana; // the other seven cost 3
        std::int32_t tenths;
    };
    // The middle 3.25 is an exact tie: rounding half up would give 33, half to even gives 32.
    for (const Case& c : {Case{5, 32}, Case{6, 34}, Case{4, 31}}) { // 26 → 3.25 → 3.2; 27 → 3.375 → 3.4; 25
        writeCards(c.firstMana);
        EXPECT_EQ(MatchmakingAnalyticObserver::DeckAverageMana(*profile), c.tenths) << c.firstMana + 21 << " mana";
    }
    // Card "3" at level 1 gives 3 × 100 + 1 = 301, "7" at level 10 gives 710 and "12" at level 3
    // gives 1203. The order is by number, although the deck starts with "12".
    EXPECT_EQ(MatchmakingAnalyticObserver::ProjectedDeck(*profile), (std::vector<std::int32_t>{301, 710, 1203}));
    Engine::Resources::SetRoot(before);
    // Drops the cards loaded from the temporary folder, which is deleted when the test ends.
    Engine::Resources::UnloadAll();
}

} // namespace
} // namespace VT::AnalyticsClasses
