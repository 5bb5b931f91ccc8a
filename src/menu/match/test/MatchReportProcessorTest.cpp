// The menu's match reports against the test backend: which reports of a batch are applied, in which order and
// only after the one before is marked processed; the rewards of the last one in the report window under the
// holder; the report window's turn.
#include "menu/match/MatchReportProcessor.h"

#include "testing/FixedServerTime.h"
#include "testing/MetaFixture.h"

#include "app/Squad.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTime.h"
#include "backend/push/ServerTimeInformer.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
#include "data/files/IOUtils.h"
#include "data/profile/ProfileData.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "match/results/GameOverWindows.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/gameover/IGameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameSession.h"
#include "match/session/GameplayFinishReport.h"
#include "menu/match/MatchReportWindow.h"
#include "menu/match/MatchResultsHooks.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/services/Friends.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/services/MenuServices.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/PlayerProcessMatchReportRequest.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using Requests::PlayerProcessMatchReportRequest;
using Testing::FixedTimeRequests;
using Testing::ReadyTimeContext;

// Keeps the operations handed to the persistence queue; the test settles each one.
struct OperationQueue final : Requests::IProfileOperationQueue {
    // One report operation with both of its callbacks. Nothing calls them until a test does, so a
    // test decides when a report counts as applied and as saved.
    struct Queued {
        std::shared_ptr<PlayerProcessMatchReportRequest> Operation;
        Requests::ProfileUpdatedCallback Updated;
        Requests::PersistedCallback Persisted;
    };
    std::vector<Queued> queued;
    // The analytics counters the processing writes, kept apart from the reports.
    std::vector<std::shared_ptr<Requests::UpdateAnalyticsDataRequest>> counters;
    // The quests the report's triggers advanced, by GUID.
    std::vector<std::string> progressed;
    // Sorts operations by type. Counter and quest updates are noted and their callbacks dropped,
    // so the size of queued counts reports alone. Any other type would be stored with a null
    // Operation and show as "?" in Ids.
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        if (auto analytics = std::dynamic_pointer_cast<Requests::UpdateAnalyticsDataRequest>(operation)) {
            counters.push_back(analytics);
            return;
        }
        if (auto progress = std::dynamic_pointer_cast<Requests::DailyQuestChangeProgressRequest>(operation)) {
            progressed.push_back(progress->QuestGUID);
            return;
        }
        queued.push_back({std::dynamic_pointer_cast<PlayerProcessMatchReportRequest>(operation), std::move(updated),
                          std::move(persisted)});
    }
    // Applied and saved.
    void Save(std::size_t i) {
        // The order matters: the update is reported as successful first, then as persisted, and
        // the tests expect the mark request only after both. An index that has not been queued
        // throws instead of passing unnoticed.
        queued.at(i).Updated(true);
        queued.at(i).Persisted();
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Queued& q : queued) {
            ids.push_back(q.Operation ? q.Operation->MatchID : "?");
        }
        return ids;
    }
};

// A member of an analytics record as the type it holds; nothing when absent or of another type.
template <class T> std::optional<T> Member(const Requests::AnalyticProperties& properties, std::string_view name) {
    // An empty optional does not equal a plain value, so a test can compare the result directly
    // and fail for an absent or mistyped member.
    const Engine::Any* value = properties.Find(name);
    const T* typed = value ? value->As<T>() : nullptr;
    return typed ? std::optional<T>(*typed) : std::nullopt;
}

// Runs the processor against an HTTP test backend, with the profile's persistence queue replaced
// by OperationQueue. The clock is manual, so the processor's work moves on as a test runs frames.
struct MatchReportProcessorTest : MetaTest::MetaFixture {
    Engine::LogCapture log;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    TestBackend backend;
    OperationQueue operations;
    // Read by the route at the time of each mark request, so a test sets it before it starts the
    // check.
    int markStatus = 200;
    MainMenu::MatchReportProcessor* processor = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // backend.
        ASSERT_TRUE(backend.Start());
        Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        // The client is given the backend's own certificate store, so the backend has to be
        // started before this point.
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("me"); };
        Engine::GameObject::Create("Services")
            .AddComponent<ServiceManager>(settings)
            ->SetDefaultEndpoint(backend.Host());
        // Matches a mark for any report id. The list of unprocessed reports has no route here;
        // each test sets its own.
        backend.Route("PUT", "/match/v1/reports/*", [this](const BackendRequest&) {
            return BackendResponse{markStatus, {{"Content-Type", "application/json"}}, "{}"};
        });
        DataContainers::ProfileData data;
        data.UserId = "me";
        data.Tutorial_Big_State = 4;
        // The report with this id counts as already applied, which the batch test uses for its
        // "r-last".
        data.LastProcessedMatchReportId = "r-last";
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        // The queue, the profile and the hooks are in place before the processor is created, so
        // that it finds all of them from its first frame.
        Requests::ProfileOperationQueue::Install(operations);
        MainMenu::InstallMatchResultsHooks();
        processor = &MainMenu::AddMatchReportProcessor(Engine::CreateUIObject("MenuCanvas"));
        Frames(1);
    }
    void TearDown() override {
        // The operation queue is a member of this fixture, so it must be taken out of the global
        // slot before it is destroyed. The hooks and the service factory are global too and would
        // otherwise reach the next test.
        Requests::ProfileOperationQueue::Uninstall(operations);
        ResultsMenuHooks::Current() = {};
        ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {});
    }

    void Frames(int count) { runtime.RunFrames(count, 0.05); }
    // Runs frames until the condition holds and says whether it did. The tests wrap it in an
    // assertion, so a condition that is not met ends the test.
    template <class Pred> bool Until(const Pred& pred) { return Testing::RunFramesUntil(runtime, pred); }
    // PUT is used for marking alone here, so the paths of these requests are the marked reports in
    // the order they arrived.
    std::vector<std::string> Marks() const {
        std::vector<std::string> marks;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "PUT") {
                marks.push_back(request.Path);
            }
        }
        return marks;
    }

    // One report: mode, whether it succeeded, its players as (id, place, alive), who already has it.
    struct Line {
        std::string Id;
        int Place = 0;
        bool Alive = false;
    };
    // Writes the JSON by hand with the same statistics for every player, so the expected values
    // follow from this text: gold 40 and bonus 5 are the 45 coins the batch test looks for. The
    // match id is the report id with "m-" in front.
    static std::string Report(const std::string& id, const std::string& type, bool succeeded,
                              const std::vector<Line>& players, const std::string& processed = "") {
        std::string text = R"({"id":")" + id + R"(","matchId":"m-)" + id + R"(","type":")" + type +
                           R"(","map":"map_01","succeeded":)" + (succeeded ? "true" : "false") +
                           R"(,"processedPlayers":[)" + (processed.empty() ? "" : "\"" + processed + "\"") +
                           R"(],"players":[)";
        // The comma goes before every player but the first, so one player or none still gives
        // valid JSON.
        for (std::size_t i = 0; i < players.size(); ++i) {
            text += (i ? "," : "") + std::string(R"({"playerId":")") + players[i].Id + R"(","place":)" +
                    std::to_string(players[i].Place) + R"(,"ratingChange":12,"stat":{"isAlive":)" +
                    (players[i].Alive ? "true" : "false") +
                    R"(,"kills":3,"assists":1,"deaths":1,"gold":40,"bonus":5,"amuletsChange":2}})";
        }
        return text + "]}";
    }
    void Unprocessed(const std::vector<std::string>& reports) {
        std::string body = "[";
        for (std::size_t i = 0; i < reports.size(); ++i) {
            body += (i ? "," : "") + reports[i];
        }
        body += "]";
        // The body is captured by value because the route outlives this call. Tests that loop call
        // this again for each round and rely on the new body being served.
        backend.Route("GET", "/match/v1/reports/unprocessed", [body](const BackendRequest&) {
            return BackendResponse{200, {{"Content-Type", "application/json"}}, body};
        });
    }
    // The start-up order's step, run as the order runs it.
    Engine::Task<> RunCheck() { co_await processor->Check(); }
};

TEST_F(MatchReportProcessorTest, ABatchSkipsWhatNeedsNoProcessingAndAppliesEachReportOnlyAfterTheLastIsMarked) {
    // Seven reports, of which two are to be applied. The first is a failed team match, "r-done"
    // already lists the player, "r-last" is the profile's last one, "r-stranger" lacks the player,
    // and "r-alive" is a failed match the player was still alive in. "r-b" failed as well, but
    // there the player was dead, so it counts.
    Unprocessed({
        Report("r-team-failed", "TEAM3x3", false, {{"me", 0}}),
        Report("r-done", "FFA", true, {{"me", 1}}, "me"),
        Report("r-last", "FFA", true, {{"me", 1}}),
        Report("r-stranger", "FFA", true, {{"other", 0}}),
        Report("r-alive", "FFA", false, {{"me", 0, true}}),
        Report("r-a", "FFA", true, {{"me", 2}, {"other", 0}}),
        Report("r-b", "FFA", false, {{"ME", 0, false}}),
    });
    processor->StartCoroutine(RunCheck());
    ASSERT_TRUE(Until([&] { return !operations.queued.empty(); }));
    EXPECT_EQ(Marks(), std::vector<std::string>{"/match/v1/reports/r-last"})
        << "a report already in the profile is only marked";
    EXPECT_EQ(operations.Ids(), std::vector<std::string>{"r-a"});
    const PlayerProcessMatchReportRequest& a = *operations.queued[0].Operation;
    // The values come from Report: rating 12, kills 3, amulets 2, coins 40 + 5 = 45, assists 1.
    // Died is true because the line was built with alive left at false.
    EXPECT_EQ(std::tie(a.Place, a.RatingDelta, a.KillCount, a.AmuletsChange, a.CoinsDelta, a.AssistsCount, a.Died,
                       a.CurrentMode),
              std::make_tuple(2, 12, 3, 2, 45, 1, true, 0));
    // Forty frames are two seconds in which "r-a" is queued but not saved. "r-b" must not appear
    // in that time.
    Frames(40);
    EXPECT_EQ(operations.queued.size(), 1U) << "the next report waits for this one's mark";

    // Saving "r-a" lets its mark go out, and only after that mark is "r-b" queued. The check is
    // not over yet, since "r-b" is still unsaved.
    operations.Save(0);
    ASSERT_TRUE(Until([&] { return operations.queued.size() == 2; }));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"/match/v1/reports/r-last", "/match/v1/reports/r-a"}));
    EXPECT_EQ(operations.Ids(), (std::vector<std::string>{"r-a", "r-b"})) << "the own line is found ignoring case";
    EXPECT_FALSE(processor->HasChecked());

    operations.Save(1);
    ASSERT_TRUE(Until([&] { return processor->HasChecked(); }));
    // The three marks are "r-last", "r-a" and "r-b". The four skipped reports were not marked.
    EXPECT_EQ(Marks().size(), 3U);

    // The last report of the batch shows its rewards through the report window, under the holder.
    MainMenu::MatchReportWindow* window = MainMenu::MatchReportWindow::Instance();
    ASSERT_NE(window, nullptr);
    GameOverNewRewardsWindow* rewards = window->RewardsWindow();
    ASSERT_NE(rewards, nullptr);
    // The processor puts the rewards window under its own holder, which belongs to the menu.
    EXPECT_EQ(rewards->transform().parent(), &processor->WindowHolder()->transform());
    EXPECT_TRUE(window->Opening);
    EXPECT_EQ(GameOverNewRewardsWindow::Instance(), nullptr) << "the queue's to open: not live before it shows";
    // The queue's turn: the rewards show, and their next button hands the turn back.
    window->Opened(true);
    // The test plays the part of the queue here: it has set Opened to true and now shows the
    // window, which makes the rewards window the live instance.
    window->ShowWindow();
    Frames(2);
    EXPECT_EQ(GameOverNewRewardsWindow::Instance(), rewards);
    rewards->_nextButtonControl->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return !window->Opened(); })) << "once the reward pop-up has left";
    EXPECT_EQ(window->RewardsWindow(), nullptr) << "destroyed with the turn";

    // The same report pushed again is not applied twice.
    Models::MatchCompleteModel again;
    DataContainers::MatchCompleteData record;
    record.Id = "r-a";
    // The record carries nothing but the id, so the repeat has to be recognised by the id alone.
    // "r-a" is not the newest report either, so remembering just the last one would not be enough.
    again.UpdateFrom(record);
    processor->MatchmakingMatchCompletedHandler("m-r-a", again);
    Frames(20);
    EXPECT_EQ(operations.queued.size(), 2U);
}

TEST_F(MatchReportProcessorTest, AFailedMarkEndsTheBatchSoNoLaterReportCanHideAnAppliedOne) {
    // Every mark request is now answered with an error, while applying a report still succeeds.
    markStatus = 500;
    Unprocessed({Report("r-a", "FFA", true, {{"me", 1}}), Report("r-b", "FFA", true, {{"me", 1}})});
    processor->StartCoroutine(RunCheck());
    ASSERT_TRUE(Until([&] { return !operations.queued.empty(); }));
    operations.Save(0);
    ASSERT_TRUE(Until([&] { return processor->HasChecked(); }));
    // "r-b" must not be applied after the failed mark. The profile keeps a single last processed
    // id, so "r-b" would replace "r-a" there, and "r-a", still unmarked on the server, would be
    // applied a second time when fetched again.
    EXPECT_EQ(operations.Ids(), std::vector<std::string>{"r-a"});
    EXPECT_TRUE(log.Contains("was applied but not marked processed"));
    EXPECT_EQ(MainMenu::MatchReportWindow::Instance()->RewardsWindow(), nullptr) << "the last report was never reached";
}

// Each applied report sends the finish event of its match's own statistics file (then gone), with the exit the
// report's leave status gives, and counts the match into the profile's counters by its type and place.
TEST_F(MatchReportProcessorTest, AnAppliedReportSendsItsMatchFilesFinishEventAndCountsTheMatchIntoTheProfile) {
    // The statistics files go into a temporary directory. The path is set before anything is saved
    // and reset at the end, because it is global.
    Engine::Testing::TempDir data;
    Engine::Paths::SetPersistentDataPath(data.Path().string());
    DataContainers::ProfileData profileData;
    profileData.UserId = "me";
    profileData.Tutorial_Big_State = 4;
    // Starting totals, to which each expected counter adds the report's figures: 10 kills and 3
    // more give FFA_Kills 13, and 3 losses and one more give TeamLosses 4. Totals not set here
    // start from 0.
    profileData.AnalyticsData.FFA_Kills = 10;
    profileData.AnalyticsData.FFA_Deaths = 4;
    profileData.AnalyticsData.FFA_Second = 2;
    profileData.AnalyticsData.FFA_First = 1;
    profileData.AnalyticsData.TeamKills = 20;
    profileData.AnalyticsData.TeamLosses = 3;
    auto model = std::make_shared<ProfileModel>();
    model->UpdateFrom(profileData);
    // Replaces the fixture's profile, so the last processed id from SetUp no longer applies in
    // this test.
    Profile::Instance()->CurrentProfile(model);

    // Type is the mode name in the service's report and RecordType the one in the statistics file.
    // Counters lists exactly the fields that must be set; a counter outside it has to stay empty.
    struct Case {
        std::string Id;
        std::string Type;
        std::string RecordType; // empty: no statistics file for the match
        int Place;
        int LeftStatus;
        std::string Exit;
        std::map<std::string, int> Counters;
    };
    // Places count from 0, so place 1 raises FFA_Second. Leave status 5 gives "loser" at place 1
    // but "death" at place 3. Status 1 gives "abandon" even for the first place and counts an
    // abandon instead of a death. Place 6 lies beyond the six counted places and raises none of
    // them. The case without a file has to stay last, because a loop below stops just before it.
    const std::vector<Case> cases{
        {"r-duel",
         "DUEL",
         "duel",
         1,
         5,
         "loser",
         {{"TeamKills", 23}, {"TeamAssists", 1}, {"TeamDeaths", 1}, {"TeamLosses", 4}}},
        {"r-second",
         "FFA",
         "ffa",
         1,
         5,
         "loser",
         {{"FFA_Kills", 13}, {"FFA_Assists", 1}, {"FFA_Deaths", 5}, {"FFA_Second", 3}}},
        {"r-fourth",
         "FFA",
         "ffa",
         3,
         5,
         "death",
         {{"FFA_Kills", 13}, {"FFA_Assists", 1}, {"FFA_Deaths", 5}, {"FFA_Fourth", 1}}},
        {"r-first",
         "FFA",
         "ffa",
         0,
         1,
         "abandon",
         {{"FFA_Kills", 13}, {"FFA_Assists", 1}, {"FFA_Abandons", 1}, {"FFA_First", 2}}},
        {"r-seventh", "FFA", "ffa", 6, 9, "udentified", {{"FFA_Kills", 13}, {"FFA_Assists", 1}, {"FFA_Deaths", 5}}},
        {"r-unrecorded", "FFA", "", 0, 3, "", {}},
    };
    std::vector<std::string> reports;
    for (const Case& c : cases) {
        // Built here instead of with Report, whose statistics carry neither a leave status nor
        // disconnects.
        reports.push_back(R"({"id":")" + c.Id + R"(","matchId":"m-)" + c.Id + R"(","type":")" + c.Type +
                          R"(","map":"map_01","succeeded":true,"players":[{"playerId":"me","place":)" +
                          std::to_string(c.Place) + R"(,"stat":{"kills":3,"assists":1,"deaths":1,"leftStatus":)" +
                          std::to_string(c.LeftStatus) + R"(,"disconnects":2}}]})");
        if (c.RecordType.empty()) {
            continue;
        }
        // The file is tied to its report by the match id alone. Its figures are chosen for the
        // checks on the event below, such as a loss sum of 7 over 2 ticks.
        Gameplay::Model::GameplayFinishReport record;
        record.MatchId = "m-" + c.Id;
        record.MatchType = c.RecordType;
        record.MapId = "hex_castle_ready";
        record.NetworkTicks = 2;
        record.PacketLossSum = 7;
        record.PacketLossMax = 5;
        record.LinkRTT = {{40, 1}, {60, 1}};
        record.FPS = {{30, 3}};
        ASSERT_TRUE(IOUtils::Provider::Save(*IOUtils::Provider::MatchDataPath("m-" + c.Id), record));
    }
    Unprocessed(reports);
    std::vector<Requests::AnalyticProperties> events;
    auto& collector = Requests::RequestAnalyticCollector::Instance();
    // The collector is a singleton and the handler writes into a local vector, so the subscription
    // has to be cleared before this test ends.
    collector.FinishMatchTrigger.Subscribe(
        [&events](const std::string& name, const Requests::AnalyticProperties& properties) {
            EXPECT_EQ(name, "finish_match");
            events.push_back(properties);
        });
    processor->StartCoroutine(RunCheck());
    // Each report is queued only after the one before is saved, so the queue grows by one per
    // round. The case without a statistics file goes through here as well, since it is still
    // applied to the profile.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(Until([&] { return operations.queued.size() == i + 1; })) << cases[i].Id;
        operations.Save(i);
    }
    ASSERT_TRUE(Until([&] { return processor->HasChecked(); }));

    ASSERT_EQ(events.size(), cases.size() - 1) << "no file, no event";
    ASSERT_EQ(operations.counters.size(), cases.size() - 1) << "no file, no counters";
    // Stops one short of the end to leave out the case without a file. The index fits all three
    // lists because the cases before it each produced one event and one counter update, in the
    // same order.
    for (std::size_t i = 0; i + 1 < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(Member<std::string>(events[i], "exit_type"), c.Exit) << c.Id;
        EXPECT_EQ(Member<std::string>(events[i], "match_id"), "m-" + c.Id);
        EXPECT_EQ(Member<std::string>(events[i], "match_type"), c.RecordType);
        const Requests::UpdateAnalyticsDataRequest& update = *operations.counters[i];
        // Every counter is gathered under its name and the empty ones are dropped, so the
        // comparison fails for a counter set by mistake as well as for one left out.
        const std::map<std::string, std::optional<std::int32_t>> given{
            {"FFA_Kills", update.FFA_Kills},   {"FFA_Assists", update.FFA_Assists},
            {"FFA_Deaths", update.FFA_Deaths}, {"FFA_Abandons", update.FFA_Abandons},
            {"FFA_First", update.FFA_First},   {"FFA_Second", update.FFA_Second},
            {"FFA_Third", update.FFA_Third},   {"FFA_Fourth", update.FFA_Fourth},
            {"FFA_Fifth", update.FFA_Fifth},   {"FFA_Sixth", update.FFA_Sixth},
            {"TeamKills", update.TeamKills},   {"TeamAssists", update.TeamAssists},
            {"TeamDeaths", update.TeamDeaths}, {"TeamAbandons", update.TeamAbandons},
            {"TeamWins", update.TeamWins},     {"TeamLosses", update.TeamLosses},
        };
        std::map<std::string, int> set;
        for (const auto& [name, value] : given) {
            if (value) {
                set[name] = *value;
            }
        }
        EXPECT_EQ(set, c.Counters) << c.Id;
        // The processor has read the file by now, so finding nothing at its path means that it was
        // removed.
        EXPECT_FALSE(IOUtils::Provider::Get<Gameplay::Model::GameplayFinishReport>(
            *IOUtils::Provider::MatchDataPath("m-" + c.Id)))
            << "read once, then deleted";
    }
    // The event's members, in order, and the figures of the file; the counters as the profile holds them.
    std::vector<std::string> names;
    for (const auto& [name, value] : events[0]) {
        names.push_back(name);
    }
    // The names are compared letter by letter and in order, so the strings listed here are exactly
    // what the event must carry.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "match_id",   "match_type",      "map_id",       "fps",          "ping",      "packet_loss",
                         "echo_ping",  "max_packet_loss", "disconnects",  "exit_type",    "ai_rating", "kills_ffa",
                         "deatsh_ffa", "assists_ffa",     "1st_ffa",      "2nd_ffa",      "3rd_ffa",   "4th_ffa",
                         "5th_ffa",    "6th_ffa",         "abandons_ffa", "abandons_3x3", "wins_3x3",  "loses_3x3",
                         "kills_3x3",  "deaths_3x3",      "assists_3x3"}));
    // Every sample in the file is 30, so each of the seven figures is 30 too.
    EXPECT_EQ(Member<std::string>(events[0], "fps"), "30 30 30 30 30 30 30");
    EXPECT_EQ(Member<std::string>(events[0], "ping"), "2 40 40 40 40 40 60 60 60 60");
    EXPECT_EQ(Member<std::string>(events[0], "echo_ping"), "0 0 0 0 0 0 0 0 0 0");
    // 7 / 2 is 3.5, which must come out as 4; cutting off the fraction would give 3.
    EXPECT_EQ(Member<std::int32_t>(events[0], "packet_loss"), 4) << "7 over 2 ticks, rounded";
    EXPECT_EQ(Member<std::int32_t>(events[0], "max_packet_loss"), 5);
    EXPECT_EQ(Member<std::int32_t>(events[0], "disconnects"), 2);
    EXPECT_EQ(Member<std::int32_t>(events[0], "kills_ffa"), 10);
    // This is the 3 the profile started with, although the counter update for the same duel sets
    // TeamLosses to 4. The event carries the profile's own total, not the updated one.
    EXPECT_EQ(Member<std::int32_t>(events[0], "loses_3x3"), 3);
    // Must come before the events vector goes out of scope, since the handler refers to it.
    collector.FinishMatchTrigger.Clear();
    Engine::Paths::SetPersistentDataPath({});
}


// The rewards window of a report read in the menu shows only while the last battle is younger than 12 hours.
TEST_F(MatchReportProcessorTest, TheRewardsWindowShowsOnlyWhileTheLastBattleIsYoungerThanTwelveHours) {
    FixedTimeRequests requests;
    ReadyTimeContext context;
    Push::TimeService service{requests};
    ServerTime serverTime{service, context};
    const DateTime now = TimeUtils::UnixSecondsToUtc(FixedTimeRequests::Now);
    // The local clock handed in here returns the same instant on each call, so server time stands
    // still and the ages below are exact to the second.
    Engine::GameObject::Create("Time").AddComponent<ServerTimeInformer>(serverTime, [now] { return now; });
    ASSERT_TRUE(Until([] { return ServerTimeInformer::Instance()->IsInitialized(); }));
    ASSERT_EQ(ServerTimeInformer::Instance()->UtcNow(), now);

    struct Case {
        double AgeSeconds;
        bool Shown;
    };
    int round = 0;
    // Covers both sides of the limit of 43200 seconds: 43199 still shows the window, while exactly
    // 43200 does not.
    for (const Case& c : {Case{12 * 3600 - 1, true}, Case{12 * 3600, false}, Case{12 * 3600 + 1, false}}) {
        Profile::Instance()->CurrentProfile()->LastBattleDateTime = now.AddSeconds(-c.AgeSeconds);
        // Each round needs a processor whose HasChecked is still false. The old one is destroyed
        // at once, so that the two do not exist side by side.
        Engine::Object::DestroyImmediate(&processor->gameObject());
        processor = &MainMenu::AddMatchReportProcessor(Engine::CreateUIObject("MenuCanvas"));
        Frames(1);
        const std::string id = "r-age-" + std::to_string(round++);
        Unprocessed({Report(id, "FFA", true, {{"me", 1}})});
        processor->StartCoroutine(RunCheck());
        // The queue is not emptied between rounds, so after the increment above its expected size
        // equals the number of rounds so far.
        ASSERT_TRUE(Until([&] { return operations.queued.size() == static_cast<std::size_t>(round); }));
        operations.Save(operations.queued.size() - 1);
        ASSERT_TRUE(Until([&] { return processor->HasChecked(); }));
        Frames(5);
        const MainMenu::MatchReportWindow* window = MainMenu::MatchReportWindow::Instance();
        EXPECT_EQ(window && window->RewardsWindow() != nullptr, c.Shown) << c.AgeSeconds << " s";
        // The rewards window of a round that showed one is removed by hand, so it cannot be
        // mistaken for the next round's.
        if (window && window->RewardsWindow()) {
            Engine::Object::DestroyImmediate(&window->RewardsWindow()->gameObject());
        }
    }
}

// A processed report sends its triggers once: a free-for-all its play and, for the first place only, the top
// places; a team battle the friend trigger once when a squad mate played, nothing without a squad.
TEST_F(MatchReportProcessorTest, AProcessedReportFiresItsQuestTriggersOnce) {
    DataContainers::ProfileData data;
    data.UserId = "me";
    data.Tutorial_Big_State = 4;
    data.LastProcessedMatchReportId = "r-last";
    data.CurrentDailyQuestList.emplace();
    // Each trigger gets a quest asset and an active quest whose GUID is the trigger's own name, so
    // the list of advanced quests reads as the list of triggers fired.
    for (const std::string trigger : {"PLAY_FFA", "TOP1_FFA", "TOP3_FFA", "TEAMBATTLE_PLAY_WITH_FRIEND"}) {
        Asset("DataContainers/Server/DailyQuests/Quests/" + trigger, "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"" + trigger + "\", \"Type\": 2, \"TriggerName\": \"" + trigger + "\", \"Easy\": [50]");
        auto& quest = data.CurrentDailyQuestList->emplace_back();
        quest.GUID = trigger;
        quest.Id = trigger;
    }
    // The order counts: the quest assets are written first, then loaded, and only then does the
    // profile receive quests that refer to them.
    Reload();
    Profile::Instance()->CurrentProfile()->UpdateFrom(data);
    Engine::GameObject& application = Engine::GameObject::Create("Application");
    MainMenu::AddQuestTriggerSystem(application);
    Frames(2);
    // The trigger system needs its frames to start, and a report handled before that could go by
    // without a trigger.
    ASSERT_TRUE(MainMenu::DailyQuestTriggerSystem::Instance()->Started());

    struct Case {
        const char* name;
        std::string type;
        std::vector<Line> players;
        bool squad;
        std::vector<std::string> expected;
    };
    // Two squad mates in one match still give a single friend trigger. In the last case the squad
    // exists but nobody from it played, so nothing fires.
    const std::vector<Case> cases = {
        {"first place", "FFA", {{"me", 0}}, false, {"PLAY_FFA", "TOP1_FFA", "TOP3_FFA"}},
        {"second place", "FFA", {{"me", 1}}, false, {"PLAY_FFA"}},
        {"third place", "FFA", {{"me", 2}}, false, {"PLAY_FFA"}},
        {"team without a squad", "TEAM3x3", {{"me", 0}, {"mate", 0}}, false, {}},
        {"team with a squad mate",
         "TEAM3x3",
         {{"me", 0}, {"other", 0}, {"mate", 0}, {"mate2", 0}},
         true,
         {"TEAMBATTLE_PLAY_WITH_FRIEND"}},
        {"team, squad mates elsewhere", "TEAM3x3", {{"me", 0}, {"other", 0}}, true, {}},
    };
    Engine::GameObject& services = Engine::GameObject::Create("Services");
    Friends::AddComponent(services);
    auto* squad = services.AddComponent<Squad>();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Once set, the squad stays for the following cases, so cases that need none have to come
        // before the first that has one.
        if (c.squad) {
            auto model = std::make_shared<SquadModel>();
            model->Players = {"me", "mate", "mate2"};
            squad->SetCurrentSquad(model, "me");
        }
        // Emptied for each case, so the comparison at the end sees this report's triggers alone,
        // in order and with any repeat.
        operations.progressed.clear();
        Engine::Object::DestroyImmediate(&processor->gameObject());
        processor = &MainMenu::AddMatchReportProcessor(Engine::CreateUIObject("MenuCanvas"));
        Frames(1);
        Unprocessed({Report("r-q-" + std::to_string(round++), c.type, true, c.players)});
        processor->StartCoroutine(RunCheck());
        ASSERT_TRUE(Until([&] { return operations.queued.size() == static_cast<std::size_t>(round); }));
        operations.Save(operations.queued.size() - 1);
        ASSERT_TRUE(Until([&] { return processor->HasChecked(); }));
        EXPECT_EQ(operations.progressed, c.expected);
    }
}

TEST_F(MatchReportProcessorTest, AFailedFetchProcessesNothingAndStillEndsTheCheck) {
    // The failed request has to end the check as well, or whatever waits for HasChecked would wait
    // for good.
    backend.Route("GET", "/match/v1/reports/unprocessed", [](const BackendRequest&) {
        return BackendResponse{500, {}, ""};
    });
    processor->StartCoroutine(RunCheck());
    ASSERT_TRUE(Until([&] { return processor->HasChecked(); }));
    EXPECT_TRUE(operations.queued.empty());
}

TEST_F(MatchReportProcessorTest, ATeamBattlesChainMovesItsResultsAndRewardsUnderTheMenusHolderAndClosesItself) {
    // The session says that this is a team battle before the chain is built and shown.
    Engine::GameObject::Create("Session").AddComponent<GameSession>()->LocalGameModeType = GameModeType::Team;
    Engine::GameObject::Create("Rewards").AddComponent<BattleRewardSystem>();
    GameOverWindow& window = GameOverWindows::BuildSequence(Engine::CreateUIObject("HUD"));
    window.ShowPlaceTeam(nullptr, "", 0);
    // No input is given up to this point: the place window has to leave by itself and the rewards
    // window has to become the current one.
    ASSERT_TRUE(Until([&] {
        return GameOverWindow::Instance() &&
               window.CurrentWindow() == static_cast<IGameOverWindow*>(window.RewardsWindow());
    })) << "the final place window hides by itself";
    // Held through Ref rather than as plain pointers, so that a window destroyed together with the
    // chain would read as null below.
    Engine::Ref<GameOverNewRewardsWindow> rewards(window.RewardsWindow());
    Engine::Ref<GameOverResultWindow> results(window.ResultWindow());
    ASSERT_TRUE(results && results->Initialized);
    // Next on the rewards window is the last step. It closes the chain, and the two windows move
    // to the processor's holder.
    rewards->_nextButtonControl->onClick().Invoke();
    ASSERT_TRUE(Until([&] { return GameOverWindow::Instance() == nullptr; }));
    Frames(2);
    ASSERT_TRUE(results && rewards) << "both outlive the chain";
    EXPECT_EQ(results->transform().parent(), &processor->WindowHolder()->transform());
    EXPECT_EQ(rewards->transform().parent(), &processor->WindowHolder()->transform());
    // Checks the whole parent chain, so the results must be visible under the menu and not just
    // switched on themselves.
    EXPECT_TRUE(results->gameObject().activeInHierarchy());
}

TEST_F(MatchReportProcessorTest, TheReportWindowHandsBackItsTurnOnlyOnceEveryWindowItTracksHasHidden) {
    MainMenu::MatchReportWindow& window = *MainMenu::MatchReportWindow::Instance();
    Engine::GameObject& holder = *processor->WindowHolder();
    // Both windows are tracked through Ref, because the end of this test expects them to be
    // destroyed.
    Engine::Ref<GameOverNewRewardsWindow> rewards(&GameOverWindows::BuildRewardsWindow(holder));
    Engine::Ref<GameOverResultWindow> results(&GameOverWindows::BuildResultWindow(holder));
    // Hands over the two windows built above, so the turn may end only when both of them have
    // hidden.
    window.SetData(rewards.Get(), results.Get(), "info");
    window.Opened(true);
    window.ShowWindow();
    EXPECT_FALSE(window.Opening);
    EXPECT_TRUE(rewards->gameObject().activeSelf());

    // One of the two windows is hidden and the end of the turn is requested, but the other still
    // shows, so neither window may be destroyed yet.
    rewards->Hide();
    window.HideWindow();
    Frames(2);
    EXPECT_TRUE(rewards && results) << "the results window still shows: nothing goes";
    EXPECT_TRUE(window.Opened());
    // No second HideWindow call follows: the earlier request is still pending and completes by
    // itself once the results window hides. Both windows are then destroyed and the turn is handed
    // back.
    results->Hide();
    Frames(2);
    EXPECT_FALSE(rewards || results);
    EXPECT_FALSE(window.Opened());

    // A second report window leaves the first in place.
    Engine::GameObject::Create("Second").AddComponent<MainMenu::MatchReportWindow>();
    EXPECT_TRUE(log.Contains("Duplicate instance of MatchReportWindow singleton!"));
    EXPECT_EQ(MainMenu::MatchReportWindow::Instance(), &window);
}

} // namespace
} // namespace VT
