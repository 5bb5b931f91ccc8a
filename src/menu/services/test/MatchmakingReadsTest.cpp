/*
 * Calls the client's matchmaking service against a local HTTP test backend and checks both
 * directions: the request targets and headers it sends, and the models, callbacks and events it
 * makes of the answers. Each test routes canned answers or lets MatchmakerRoutes answer from
 * stored reports, starts a call, then runs frames until the operation completes. Pushed messages
 * skip the network and are handed straight to the WebSocketHandler. The services are reached
 * through a static registry, so the fixture sets it up for each test and resets the matchmaking
 * slot afterwards.
 */
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/services/MenuServices.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using Transport::MatchmakingService;

// The client's matchmaking service on a registry pointed at the test backend, its answers routed per test.
struct MatchmakingReadsTest : ::testing::Test {
    // Members are destroyed in reverse order, so the backend goes before the runtime, and the log
    // capture outlives both.
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // Both pointers are filled by SetUp and refer to objects the fixture does not own or delete.
    WebSocketHandler* push = nullptr;
    MatchmakingService* service = nullptr;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        // The slash in the id is deliberate test data: it shows up as %2F in a target when the id
        // is encoded as a single path segment.
        settings.CurrentUserId = [] { return std::string("me/1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        // The registry hands out the interface. The cast reaches the transport class, whose events
        // the tests subscribe to, and gives null if another implementation fills the slot.
        service = dynamic_cast<MatchmakingService*>(ServiceManager::GetService<VT::MatchmakingService>().Get());
        ASSERT_NE(service, nullptr);
    }
    // The factory is set through a static function and would outlast the fixture, so an empty one
    // replaces it before the next test.
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::Matchmaking, {}); }

    // Status and body are captured by value because the handler runs when a request arrives, after
    // this call has returned. A path may end in "*", and routing the same path again must replace
    // the earlier answer, as the 500 in the profile test relies on.
    void Answer(const std::string& method, const std::string& path, int status, std::string body) {
        backend.Route(method, path, [status, body](const BackendRequest&) {
            return BackendResponse{status, {{"Content-Type", "application/json"}}, body};
        });
    }
    // Answers arrive through the runtime's loop, so frames have to run for an operation to
    // complete. The result tells whether it did, which is why callers wrap this in ASSERT_TRUE.
    template <class Op> bool Wait(const Op& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
    // Needs at least one received request, since back() on an empty list is undefined. The request
    // is returned as a copy.
    BackendRequest Last() const { return backend.Requests().back(); }
};

TEST_F(MatchmakingReadsTest, QueriesFollowTheirOrderAndIdsAreEncodedEachOnItsOwn) {
    Answer("GET", "*", 200, "[]");
    struct Case {
        std::function<void()> call;
        std::string target;
        // Whether the X-Profile-Id header is expected. In these cases it is present where the
        // target names no player and the call concerns the current one, such as recentPlayers.
        bool ownId;
    };
    const std::vector<Case> cases{
        {[&] { service->DescribeMatchmakingHistory(std::nullopt, 20, nullptr); }, "/match/v1/history/me%2F1?skip=20",
         false},
        {[&] { service->DescribeMatchmakingHistory(10, 20, nullptr, "a?b"); },
         "/match/v1/history/a%3Fb?count=10&skip=20", false},
        {[&] { service->GetMapList(std::nullopt, std::nullopt, 3, nullptr); }, "/match/internal/v1/maps?limit=3",
         false},
        {[&] {
             // The comma inside the first id becomes %2C while the comma between the ids stays
             // plain, so "p,1" and "p2" give p%2C1,p2 and can still be told apart.
             service->GetMapList(std::vector<std::string>{"p,1", "p2"}, "DUEL", 2, nullptr);
         },
         "/match/internal/v1/maps?playerIds=p%2C1,p2&mode=DUEL&limit=2", false},
        {[&] { service->ListMatches(nullptr); }, "/match/v1?status.eq=IN_PROGRESS&limit=5&type.in=FFA,TEAM3x3", false},
        {[&] { service->GetPlayerStats(std::nullopt, nullptr); }, "/match/v1/stats/me%2F1", false},
        {[&] { service->GetRecentPlayers(nullptr); }, "/match/v1/recentPlayers", true},
        {[&] { service->GetUnprocessedReports(nullptr); }, "/match/v1/reports/unprocessed", true},
        {[&] {
             service->PlayersMeta({"a/1", "b"}, nullptr);
         },
         "/profile/v2?_id.in=a%2F1,b&fields=Nickname,RealRating", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The count is taken before the call, and the wait below ends when the request arrives,
        // not when its answer does. Running the cases one at a time makes Last() the request of
        // this case.
        const std::size_t before = backend.RequestCount();
        c.call();
        ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return backend.RequestCount() > before; }));
        EXPECT_EQ(Last().Target, c.target);
        EXPECT_EQ(Last().Header("X-Profile-Id").has_value(), c.ownId);
    }
}

TEST_F(MatchmakingReadsTest, TypedAnswersCallBackThenCompleteAndAnEmptyAnswerIsNoRecord) {
    Answer("GET", "/match/v1/reports/unprocessed", 200, "[]");
    // Collects entries across both halves of the test, so the "callback" of the first call stays
    // at the front of the later expectation.
    std::vector<std::string> order;
    auto reports = service->GetUnprocessedReports([&](bool success, const auto& list) {
        order.push_back("callback");
        EXPECT_TRUE(success);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->empty());
    });
    ASSERT_TRUE(Wait(reports));
    EXPECT_EQ(order, (std::vector<std::string>{"callback"}));

    // A 204 without a body counts as success without a record: the callback gets true and a null
    // ticket, and Data() is null too.
    Answer("GET", "/match/v1/ticket", 204, "");
    Transport::MatchmakingService::ModelCallback<Models::MatchmakingTicketModel> afterEvent =
        [&](bool success, std::shared_ptr<Models::MatchmakingTicketModel> ticket) {
            order.push_back(std::string("callback ") + (success ? "true" : "false") + (ticket ? " ticket" : " none"));
        };
    // Kept in a named variable because the same delegate is passed to Unsubscribe later. It
    // captures the local order by reference, so it must not stay subscribed beyond this test.
    Engine::Delegate<void(bool, const Models::MatchmakingTicketModel*)> event{
        [&](bool, const Models::MatchmakingTicketModel*) { order.push_back("event"); }};
    service->OnCurrentMatchmakingTicketReceived.Subscribe(event);
    auto ticket = service->GetCurrentTicket(afterEvent);
    ASSERT_TRUE(Wait(ticket));
    // The service's event is raised before the callback given to the call, so a listener has
    // already been told when the callback runs.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event", "callback true none"}));
    EXPECT_EQ(ticket->Data(), nullptr);
    service->OnCurrentMatchmakingTicketReceived.Unsubscribe(event);

    Answer("GET", "/match/v1/stats/*", 200, R"({"ffaWins":3,"bestSpell":"fire","playerId":"x"})");
    auto stats = service->GetPlayerStats("x", nullptr);
    ASSERT_TRUE(Wait(stats));
    ASSERT_NE(stats->Data(), nullptr);
    EXPECT_EQ(stats->Data()->FFAWins, 3);
    // The answer's bestSpell key fills FavouriteCardId.
    EXPECT_EQ(stats->Data()->FavouriteCardId, "fire");
}

TEST_F(MatchmakingReadsTest, PlayersMetaReadsEachProfileDocumentWhateverTheKeysLetterCase) {
    // The first document mixes upper and lower case keys. The second has "_id" instead of "id",
    // and neither a version nor a rating.
    Answer("GET", "/profile/v2", 200,
           R"([{"id":"a","Version":"3","commands":{"x":1},"progress":{"Nickname":"Ann","realRating":1200},"tags":[1]},)"
           R"({"_id":"b","progress":{"nickname":"Bo"}}])");
    std::vector<std::string> seen;
    auto meta = service->PlayersMeta({"a", "b"}, [&](bool success, const auto& list) {
        ASSERT_TRUE(success);
        ASSERT_NE(list, nullptr);
        for (const auto& player : *list) {
            seen.push_back(player->Id + " " + player->Version + " " + player->Progress.Nickname + " " +
                           std::to_string(player->Progress.RealRating));
        }
    });
    ASSERT_TRUE(Wait(meta));
    // Missing values read as empty or 0. For the second document Id and Version are both empty,
    // which leaves the two leading spaces before "Bo 0".
    EXPECT_EQ(seen, (std::vector<std::string>{"a 3 Ann 1200", "  Bo 0"}));
    ASSERT_NE(meta->Data(), nullptr);
    // Commands and Tags are kept as JSON rather than turned into typed fields, so dumping them
    // gives back the text that was sent.
    EXPECT_EQ(meta->Data()->front()->Commands.Dump(), R"({"x":1})");
    EXPECT_EQ(meta->Data()->front()->Tags.Dump(), "[1]");

    Answer("GET", "/profile/v2", 500, "");
    bool failed = false;
    // A refused request still completes its operation and still calls back, with false and a null
    // list. Waiting on it therefore cannot hang on a server error.
    auto refused =
        service->PlayersMeta({"a"}, [&](bool success, const auto& list) { failed = !success && list == nullptr; });
    ASSERT_TRUE(Wait(refused));
    EXPECT_TRUE(failed);
}

// The test backend's matchmaker answers the reads from the reports it holds, as the client reads them.
TEST_F(MatchmakingReadsTest, TheTestBackendAnswersTheReadsFromItsFinishedMatches) {
    MatchmakerRoutes matchmaker(backend);
    // The error count at this point is the baseline: the last line of the test expects no further
    // errors from the reads in between.
    const std::size_t errors = log.Count(Engine::LogLevel::Error);
    // Builds one player's entry with a single used card. The casts are kills + 1, so a player
    // without kills still has one cast, and 4 kills with "fire" make 5 casts.
    const auto player = [](const char* id, const char* team, int place, bool bot, int kills, const char* card) {
        return nlohmann::json{{"playerId", id},
                              {"team", team},
                              {"place", place},
                              {"bot", bot},
                              {"ratingChange", 12},
                              {"usedCards", {card}},
                              {"stat",
                               {{"kills", kills},
                                {"botRatingDelta", 0},
                                {"spellUseDatas", {{{"id", card}, {"castsCount", kills + 1}}}}}}};
    };
    // The report id and the match id differ on purpose: "r1" carries match "m-r1", and it is the
    // match id that the history's GUID must show.
    const auto report = [&](const char* id, const char* type, const char* map, nlohmann::json players) {
        return nlohmann::json{
            {"id", id},          {"matchId", std::string("m-") + id}, {"type", type}, {"map", map}, {"duration", 90.0},
            {"succeeded", true}, {"players", std::move(players)}}
            .dump();
    };
    matchmaker.AddReport("r1",
                         report("r1", "FFA", "forest",
                                {player("me/1", "a", 1, false, 4, "fire"), player("other", "b", 2, false, 1, "ice"),
                                 player("bot-1", "c", 3, true, 0, "ice")}));
    matchmaker.AddReport("r2", report("r2", "TEAM3x3", "desert",
                                      {player("me/1", "a", 2, false, 2, "ice"), player("mate", "a", 2, false, 0, "ice"),
                                       player("other", "b", 1, false, 3, "ice")}));

    std::vector<std::string> seen;
    auto history = service->DescribeMatchmakingHistory(std::nullopt, std::nullopt, [&](bool ok, const auto& list) {
        ASSERT_TRUE(ok);
        ASSERT_NE(list, nullptr);
        for (const auto& match : *list) {
            seen.push_back(match->GUID + " " + match->Map + " " + std::to_string(match->PlayerResults().size()));
        }
    });
    ASSERT_TRUE(Wait(history));
    EXPECT_EQ(seen, (std::vector<std::string>{"m-r2 desert 3", "m-r1 forest 3"})) << "newest first";
    seen.clear();
    // Count 1 and skip 1 pass over the newest match, m-r2, and leave m-r1.
    auto page = service->DescribeMatchmakingHistory(1, 1, [&](bool, const auto& list) {
        for (const auto& match : *list) {
            seen.push_back(match->GUID);
        }
    });
    ASSERT_TRUE(Wait(page));
    EXPECT_EQ(seen, (std::vector<std::string>{"m-r1"}));

    seen.clear();
    auto recent = service->GetRecentPlayers([&](bool ok, const auto& list) {
        ASSERT_TRUE(ok && list);
        for (const auto& met : *list) {
            seen.push_back(met->PlayerId + (met->Teammate ? " mate" : ""));
        }
    });
    ASSERT_TRUE(Wait(recent));
    // "mate" shared a team with the player in r2, hence the flag. "other" was an opponent in both
    // matches but is listed once, and bot-1 from r1 is left out.
    EXPECT_EQ(seen, (std::vector<std::string>{"mate mate", "other"})) << "humans only, each once";

    auto stats = service->GetPlayerStats(std::nullopt, nullptr);
    ASSERT_TRUE(Wait(stats));
    ASSERT_NE(stats->Data(), nullptr);
    // Traced from the two reports: place 1 in the FFA match is one win, place 2 in the team match
    // is none, and 4 + 2 kills make 6. "fire" has 5 casts against 3 for "ice", so it is the
    // favourite.
    EXPECT_EQ(stats->Data()->FFAWins, 1);
    EXPECT_EQ(stats->Data()->TeamWins, 0);
    EXPECT_EQ(stats->Data()->TotalKills, 6);
    EXPECT_EQ(stats->Data()->FavouriteCardId, "fire");

    auto maps = service->GetMapList(std::vector<std::string>{"me/1", "mate"}, std::nullopt, 5, nullptr);
    ASSERT_TRUE(Wait(maps));
    ASSERT_NE(maps->Data(), nullptr);
    // One inner list for each requested player, in the order asked: "me/1" played both maps,
    // "mate" only the desert.
    EXPECT_EQ(*maps->Data(), (std::vector<std::vector<std::string>>{{"desert", "forest"}, {"desert"}}));

    // No search, no ticket; a waiting search is the ticket.
    auto none = service->GetCurrentTicket(nullptr);
    ASSERT_TRUE(Wait(none));
    EXPECT_EQ(none->Data(), nullptr);
    // The search has to be answered before the ticket is read again, as the backend derives the
    // ticket from the search it holds.
    auto search = service->StartMatchmaking(0, 1, false, nullptr, nullptr);
    ASSERT_TRUE(Wait(search));
    auto ticket = service->GetCurrentTicket(nullptr);
    ASSERT_TRUE(Wait(ticket));
    ASSERT_NE(ticket->Data(), nullptr);
    EXPECT_EQ(ticket->Data()->Id, matchmaker.Searches().back().TicketId);
    EXPECT_EQ(ticket->Data()->Players, (std::vector<std::string>{"me/1"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), errors);
}

TEST_F(MatchmakingReadsTest, ReportAndResultPushesBecomeModels) {
    std::string matchId;
    std::size_t players = 0;
    // The handler gets the model by reference, so it copies out what the test needs instead of
    // keeping a pointer to it.
    Engine::Delegate<void(const std::string&, const Models::MatchCompleteModel&)> completed{
        [&](const std::string& id, const Models::MatchCompleteModel& match) {
            matchId = id;
            players = match.Players().size();
        }};
    service->OnMatchmakingMatchCompleted.Subscribe(completed);
    // No frames run between the push and the checks: the message is parsed and the event raised
    // inside this call.
    push->OnMessageReceived("matchComplete",
                            R"({"type":"matchComplete","payload":{"matchId":"m-1",)"
                            R"("matchReport":{"id":"r","players":[{"playerId":"a"},{"playerId":"b"}]}}})");
    EXPECT_EQ(matchId, "m-1");
    EXPECT_EQ(players, 2U);

    int place = 0;
    Engine::Delegate<void(const std::string&, const Models::MatchPlayerModel&)> result{
        [&](const std::string&, const Models::MatchPlayerModel& player) { place = player.Place; }};
    service->OnMatchmakingPlayerResult.Subscribe(result);
    push->OnMessageReceived("PlayerResult",
                            R"({"type":"PlayerResult","payload":{"matchId":"m-1","playerReport":{"place":2}}})");
    EXPECT_EQ(place, 2);
    // Both delegates write to locals of this test, so they are removed before those locals go out
    // of scope.
    service->OnMatchmakingMatchCompleted.Unsubscribe(completed);
    service->OnMatchmakingPlayerResult.Unsubscribe(result);
}

} // namespace
} // namespace VT
