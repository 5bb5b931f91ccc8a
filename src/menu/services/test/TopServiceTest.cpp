/*
 * Checks the URLs, headers and bodies that the leaderboard, global gift and news services send,
 * and the models they make of the answers. The requests run over HTTP against a local test
 * backend. SetUp installs the feed's own routes, which keep scores and gifts between requests; a
 * test that needs a particular answer registers a route for the same path afterwards and gets that
 * one instead. An operation is started, driven to its end with Finish, and then read through its
 * data and through the last request the backend recorded.
 */
#include "menu/services/TopService.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/MenuServices.h"
#include "menu/services/NewsService.h"
#include "profile/model/ShortProfileModel.h"
#include "testbackend/FeedRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using Transport::TopService;

// The leaderboard and global gift services as player-1 on a registry pointed at the test backend.
struct TopServiceTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    TopService* top = nullptr;
    Transport::GlobalGiftService* gifts = nullptr;
    // Built on the backend and declared after it, so it is destroyed first.
    std::unique_ptr<FeedRoutes> feed;

    // Boards answered as written here, whatever was posted.
    void FixedBoards() {
        // The wildcard also matches the two rank paths, which get routes of their own below with
        // another kind of answer. The second record has no delta, so boards are read with that
        // field absent as well.
        backend.Route("GET", "/top/v1/*", [](const BackendRequest&) {
            return BackendResponse{
                200, {}, R"({"rank":4,"top":[{"userId":"a","scores":1500,"delta":-1},{"userId":"b","scores":1400}]})"};
        });
        // The whole body is a bare number, not an object.
        backend.Route("GET", "/top/v1/global/rank", [](const BackendRequest&) {
            return BackendResponse{200, {}, "0"};
        });
        // One of the ids contains a comma, to show that it survives both the query and the lookup
        // in the answer.
        backend.Route("GET", "/top/v1/global/ranks", [](const BackendRequest&) {
            return BackendResponse{200, {}, R"({"a,b":3,"c":0})"};
        });
    }

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        feed = std::make_unique<FeedRoutes>(backend);
        feed->SetLeagueBoard(R"([{"_id":"p7","updatedAt":1700000000,"progress":{"Nickname":"Seven"}}])");
        feed->SetGlobalGifts(R"([{"id":"g1","name":"Spring","start":1,"end":2,"enabled":true,)"
                             R"("content":[{"id":"Gold","count":50}]}])");
        Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("player-1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        // Two types share this name: plain TopService is the transport class brought in by the
        // using-declaration, while the registry is asked for VT::TopService. The casts give null
        // if the slot is filled by anything else, which the assertions below catch.
        top = dynamic_cast<TopService*>(ServiceManager::GetService<VT::TopService>().Get());
        gifts = dynamic_cast<Transport::GlobalGiftService*>(ServiceManager::GetService<VT::GlobalGiftService>().Get());
        ASSERT_NE(top, nullptr);
        ASSERT_NE(gifts, nullptr);
    }
    void TearDown() override {
        // Goes through the slots by number and leaves each with an empty factory, so what SetUp
        // installed does not carry over into the next test.
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), {});
        }
    }
    // Takes the operation by const reference, so a call's result can be passed in directly: the
    // temporary lives until the whole expression, frames included, is done.
    template <class Op> bool Finish(const std::shared_ptr<Op>& op) {
        return Testing::RunFramesUntil(
            runtime, [&] { return op->IsComplete(); }, 20, 1e-4);
    }
    // Needs at least one recorded request, since back() on an empty list is undefined. The result
    // is a copy and stays valid when more requests come in.
    BackendRequest Last() const { return backend.Requests().back(); }
};

TEST_F(TopServiceTest, BoardsAreReadByTypeAndCountryWithTheQueryInOrder) {
    FixedBoards();
    // The name holds a non-ASCII letter, a space, an apostrophe and a slash. In the path they
    // become %C3%B4 (the two UTF-8 bytes), %20, %27 and %2F, so the country remains one segment.
    // The offset is not given and is left out of the query rather than sent empty.
    auto board = top->GetFFAScoresByCountry("Côte d'Ivoire/x", 1200, std::nullopt, 50, nullptr);
    ASSERT_TRUE(Finish(board));
    EXPECT_EQ(Last().Target, "/top/v1/global/C%C3%B4te%20d%27Ivoire%2Fx?scores=1200&limit=50");
    EXPECT_EQ(Last().Header("X-Profile-Id"), "player-1");
    ASSERT_TRUE(board->Data());
    EXPECT_EQ(board->Data()->Rank, 4);
    ASSERT_EQ(board->Data()->TopRecords.size(), 2U);
    EXPECT_EQ(board->Data()->TopRecords[0].Delta, -1);
    // Without a country the path ends at the board's name, and of the three optional values only
    // the offset, 10, is written.
    ASSERT_TRUE(Finish(top->GetTeamBattleScores(std::nullopt, 10, std::nullopt, nullptr)));
    EXPECT_EQ(Last().Target, "/top/v1/global3x3?offset=10");

    backend.Route("POST", "/top/v1/global", [](const BackendRequest&) { return BackendResponse{}; });
    auto posted = top->PostFFAScores("NL", 1500, nullptr);
    ASSERT_TRUE(Finish(posted));
    EXPECT_EQ(Last().Body, R"({"country":"NL","scores":1500})");
}

// Success is a 2xx answer: one without a record that reads is an empty board, and only a failed answer is none.
TEST_F(TopServiceTest, ABoardAnswerWithoutARecordIsAnEmptyBoard) {
    struct Case {
        int status;
        std::string body;
        bool success;
        bool board;
    };
    // The first three are successes with no body, an unreadable body and an empty 200. The last
    // has a body that is valid JSON, yet the status alone makes it a failure without a board.
    const std::vector<Case> cases = {
        {204, "", true, true}, {200, "not a board", true, true}, {200, "", true, true}, {500, "{}", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // The case is captured by value because the route stays registered after this round of the
        // loop has ended.
        backend.Route("GET", "/top/v1/*", [c](const BackendRequest&) { return BackendResponse{c.status, {}, c.body}; });
        // Left unset so that a callback that never runs is noticed: an empty optional equals
        // neither true nor false.
        std::optional<bool> reported;
        auto board =
            top->GetFFAScores(std::nullopt, std::nullopt, std::nullopt,
                              [&](bool success, const std::shared_ptr<Models::TopModel>&) { reported = success; });
        ASSERT_TRUE(Finish(board));
        EXPECT_EQ(reported, c.success);
        EXPECT_EQ(board->Data() != nullptr, c.board);
        if (board->Data()) {
            EXPECT_TRUE(board->Data()->TopRecords.empty());
        }
    }
}

TEST_F(TopServiceTest, RanksAreZeroBasedAndAFailureIsMinusOne) {
    FixedBoards();
    auto rank = top->GetPlayerRankInTop(nullptr);
    ASSERT_TRUE(Finish(rank));
    // Zero is a real rank, the first place, which is why a failure has to be reported as -1.
    EXPECT_EQ(rank->Data(), 0);
    EXPECT_EQ(Last().Header("type"), "global");
    // The fault is set for the single-rank path; the request for several ranks further down uses
    // another path and is answered normally.
    backend.InjectFault("GET", "/top/v1/global/rank", {.Status = 500});
    auto failed = top->GetPlayerRankInTop(nullptr);
    ASSERT_TRUE(Finish(failed));
    EXPECT_EQ(failed->Data(), -1);

    auto ranks = top->GetPlayerRanksInTop({"a,b", "c"}, nullptr);
    ASSERT_TRUE(Finish(ranks));
    // Each id is escaped by itself and the results are joined with plain commas: "a,b" and "c"
    // give a%2Cb,c, which still reads as two ids.
    EXPECT_EQ(Last().Target, "/top/v1/global/ranks?playerIds=a%2Cb,c");
    EXPECT_FALSE(Last().Header("X-Profile-Id").has_value());
    ASSERT_TRUE(ranks->Data());
    EXPECT_EQ(ranks->Data()->at("a,b"), 3);
}

TEST_F(TopServiceTest, TheLeagueBoardAndGlobalGiftsBecomeModels) {
    auto board = top->GetTopByLeague(10, 5200, nullptr);
    ASSERT_TRUE(Finish(board));
    const std::string target = Last().Target;
    // rfind with position 0 can match only at the start, so this is a prefix check; what follows
    // in the field list is left open. In this query the separators between the fields are escaped
    // too, as %2C.
    EXPECT_EQ(target.rfind("/leaderboard/v1?league=10&rating=5200&fields=UserId%2CNickname%2CAvatarId%2C", 0), 0U)
        << target;
    ASSERT_TRUE(board->Data());
    ASSERT_EQ(board->Data()->size(), 1U);

    auto offered = gifts->GetGlobalGifts("ZGV2aWNl", nullptr);
    ASSERT_TRUE(Finish(offered));
    // The device data goes into the header exactly as it was passed.
    EXPECT_EQ(Last().Header("deviceData"), "ZGV2aWNl");
    ASSERT_TRUE(offered->Data());
    ASSERT_EQ(offered->Data()->size(), 1U);
    EXPECT_EQ((*offered->Data())[0]->Name, "Spring");
    ASSERT_EQ((*offered->Data())[0]->Gifts.size(), 1U);
    EXPECT_EQ((*offered->Data())[0]->Gifts[0].Count, 50);
    auto taken = gifts->DeleteGlobalGift("g1", nullptr);
    ASSERT_TRUE(Finish(taken));
    EXPECT_TRUE(taken->Data());
    // The gift is gone from the feed itself, not just from the client's answer.
    EXPECT_EQ(feed->GlobalGifts(), "[]");
    // This call is made for its path: the slash in the id must arrive as %2F. What the deletion
    // returned is not looked at.
    ASSERT_TRUE(Finish(gifts->DeleteGlobalGift("g/1", nullptr)));
    EXPECT_EQ(Last().Target, "/gifts/global/v1/g%2F1");
}

// FixedBoards is not called here, so the feed's own routes answer and a posted score can be read
// back.
TEST_F(TopServiceTest, APostedScoreTakesItsZeroBasedPlaceOnItsBoard) {
    ASSERT_TRUE(Finish(top->PostTeamBattleScores("NL", 1700, nullptr)));
    auto board = top->GetTeamBattleScoresByCountry("NL", std::nullopt, std::nullopt, std::nullopt, nullptr);
    ASSERT_TRUE(Finish(board));
    ASSERT_TRUE(board->Data());
    ASSERT_EQ(board->Data()->TopRecords.size(), 1U);
    EXPECT_EQ(board->Data()->TopRecords[0].UserId, "player-1");
    EXPECT_EQ(board->Data()->Rank, 0);
    // The two modes have separate boards: the score posted above is for team battles, so on the
    // free-for-all board the player has no rank yet.
    auto unranked = top->GetPlayerRankInTop(nullptr);
    ASSERT_TRUE(Finish(unranked));
    EXPECT_EQ(unranked->Data(), -1) << "no score on the free-for-all board";
    // A score the backend holds from before ranks the player as a post would.
    feed->SetScore("global", "someone", "NL", 10);
    // A score of 0 still counts as being on the board. One player is ahead with 10, so the
    // zero-based rank is 1.
    feed->SetScore("global", "player-1", "NL", 0);
    auto ranked = top->GetPlayerRankInTop(nullptr);
    ASSERT_TRUE(Finish(ranked));
    EXPECT_EQ(ranked->Data(), 1);
}

TEST_F(TopServiceTest, NewsPostsReadTheirEnumsContentAndDatesLeniently) {
    // The content is JSON inside a JSON string. In a raw literal the backslashes stay in the text,
    // so the quotes arrive escaped and the list becomes readable only after the outer document has
    // been parsed.
    const std::string content = R"([{\"type\":\"TEXT\",\"text\":\"hi\"},{\"type\":\"video\"},)"
                                R"({\"type\":\"poll\",\"header\":\"Q\",\"startDate\":\"2024-06-01T10:00:00.000Z+02\",)"
                                R"(\"endDate\":\"\",\"answerList\":[{\"answer\":\"yes\"}]}])";
    backend.Route("GET", "/news/v1", [content](const BackendRequest&) {
        return BackendResponse{200,
                               {},
                               R"([{"id":"n1","theme":"patchnotes","type":"odd","category":"odd",)"
                               R"("publicationDate":"1700000000000","content":")" +
                                   content +
                                   R"("},)"
                                   R"({"id":"n2","publicationDate":"yesterday"},{"id":"n3","content":""}])"};
    });
    auto* service = dynamic_cast<Transport::NewsService*>(ServiceManager::GetService<VT::NewsService>().Get());
    ASSERT_NE(service, nullptr);
    auto read = service->GetNews("Côte d'Ivoire", nullptr);
    ASSERT_TRUE(Finish(read));
    EXPECT_NE(Last().Target.find("&country=C%C3%B4te%20d%27Ivoire&language=en"), std::string::npos) << Last().Target;
    EXPECT_FALSE(Last().Header("X-Profile-Id").has_value());
    ASSERT_TRUE(read->Data());
    // Of three posts, n1 and n3 remain. n2 goes because "yesterday" is no number, while n3 has no
    // date at all and is kept.
    ASSERT_EQ(read->Data()->size(), 2U) << "the post whose date is no number is skipped";
    const Models::NewsModel& first = *(*read->Data())[0];
    // The theme matches in lower case. "odd" is no known type or category, and the post stays with
    // Banner and Common in their place.
    EXPECT_EQ(first.Theme, DataContainers::NewsTheme::PatchNotes);
    EXPECT_EQ(first.Type, DataContainers::NewsType::Banner);
    EXPECT_EQ(first.Category, DataContainers::NewsCategory::Common);
    // Three entries were sent; the one of type "video" is left out, and the upper-case TEXT is
    // understood.
    ASSERT_EQ(first.Content.size(), 2U);
    // A cast to a reference throws std::bad_cast when the entry is of another class, which fails
    // the test.
    EXPECT_EQ(dynamic_cast<const Models::TextContentModel&>(*first.Content[0]).Text, "hi");
    const auto& poll = dynamic_cast<const Models::PollContentModel&>(*first.Content[1]);
    // The text ends in Z+02, and the offset behind the Z is not applied: 10:00 stays 10:00 UTC. An
    // empty end date becomes the smallest date.
    EXPECT_EQ(poll.StartDate, DateTime(2024, 6, 1, 10, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(poll.EndDate, DateTime::MinValue());
    EXPECT_TRUE((*read->Data())[1]->Content.empty());

    backend.Route("GET", "/news/v1", [](const BackendRequest&) { return BackendResponse{204, {}, ""}; });
    auto none = service->GetNews("NL", nullptr);
    ASSERT_TRUE(Finish(none));
    ASSERT_TRUE(none->Data());
    EXPECT_TRUE(none->Data()->empty()) << "an answer without a body is an empty list";
}

} // namespace
} // namespace VT
