/*
 * Checks clan rules on three levels: rank decisions on plain models, the requests and pushes of
 * the client's clan service, and profile operations such as donating or founding. The fixture
 * starts a backend with canned routes, builds the service registry and lets a test switch the
 * acting player through SignIn. Tests of the backend's own rules add ClanRoutes and its
 * companions, whose state carries over from step to step, so the order of their cases matters. The
 * acting player and the clan in the profile are set separately, by SignIn and InClan. Operations
 * finish only while frames run, so each is waited for before its data is read.
 */
#include "menu/services/ClanService.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/PushServices.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "menu/services/ChatService.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/InboxService.h"
#include "menu/services/MenuServices.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/test/OperationTesting.h"
#include "testbackend/ChatRoutes.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace VT {
namespace {

using DataContainers::ClanMemberRole;
using Models::ClanInfoModel;
using Transport::ClanService;

// Turns id and role pairs into backend clan data. Role texts are passed on as given, so a case can
// feed odd spellings, and every member gets the same last visit, in Unix seconds.
DataContainers::ClanInfoData Info(std::vector<std::pair<std::string, std::string>> members, std::int64_t seen = 0) {
    DataContainers::ClanInfoData info;
    info.Id = "clan-1";
    info.Name = "Walkers";
    info.AccessType = "public";
    // The member list is optional in the data; emplace makes it present even when no pairs are
    // given, so an empty clan differs from one whose list is absent.
    auto& list = info.members.emplace();
    for (const auto& [id, role] : members) {
        auto& member = list.emplace_back();
        member.Id = id;
        member.Role = role;
        member.LastVisited = seen;
    }
    return info;
}

// The roles resolve to administrator, moderator, elder and plain user; "helper" is read as
// moderator despite its lower case, and "KING", an unknown name, counts as a plain user.
TEST(ClanModelsTest, RanksDecideWhoMayActOnWhom) {
    ClanInfoModel clan;
    clan.UpdateFrom(
        Info({{"admin", "DIRECTOR"}, {"mod", "helper"}, {"elder", "ELDER"}, {"user", "USUAL"}, {"other", "KING"}}));
    struct Case {
        const char* actor;
        const char* target;
        bool promote, demote, kick;
    };
    // An actor must outrank the target, so equals and the actor itself are refused. The admin
    // cannot demote a plain user, who has no lower rank to go to. Member ids match in any letter
    // case, as ADMIN and Mod show, and an id outside the clan yields false on either side.
    const std::vector<Case> cases = {
        {"mod", "elder", true, true, true},        {"elder", "mod", false, false, false},
        {"admin", "user", true, false, true},      {"elder", "user", true, false, true},
        {"user", "other", false, false, false},    {"admin", "admin", false, false, false},
        {"ADMIN", "Mod", true, true, true},        {"admin", "stranger", false, false, false},
        {"stranger", "user", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clan.CanPromote(c.actor, c.target), c.promote) << c.actor << " " << c.target;
        EXPECT_EQ(clan.CanDemote(c.actor, c.target), c.demote) << c.actor << " " << c.target;
        EXPECT_EQ(clan.CanKick(c.actor, c.target), c.kick) << c.actor << " " << c.target;
    }
    EXPECT_EQ(clan.AccessType, DataContainers::ClanAccessType::Private) << "only \"PUBLIC\" exactly is public";
    EXPECT_EQ(clan.FindClanMember("other")->FormatRole(), "UI_SOCIAL_GUILD_RANG_USER");
    EXPECT_EQ(clan.FindClanMember("mod")->FormatRole(), "UI_SOCIAL_GUILD_RANG_MODERATOR");

    // A member counts as active when seen less than seven hours ago. 7 * 3600 - 60 = 25140 seconds
    // ago gives 1, while exactly 25200 gives 0, so the limit itself is outside.
    const DateTime now(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    const std::int64_t nowSeconds = TimeUtils::UtcToUnixSeconds(now);
    ClanInfoModel recent;
    recent.UpdateFrom(Info({{"a", "USUAL"}}, nowSeconds - (7 * 3600 - 60)));
    EXPECT_EQ(recent.GetActiveMembersCount(now), 1);
    // The same model is filled a second time. The count drops to 0, so UpdateFrom replaces the
    // member list rather than adding to it.
    recent.UpdateFrom(Info({{"a", "USUAL"}}, nowSeconds - 7 * 3600));
    EXPECT_EQ(recent.GetActiveMembersCount(now), 0);
}

// The clan service as player-1 on a registry pointed at the test backend.
struct ClanServiceTest : MetaTest::MetaFixture {
    // Declared first among the fixture's own members and therefore destroyed after the others,
    // once the backend and the operation runtime are gone.
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime operations;
    Engine::LogCapture log;
    TestBackend backend;
    ClanService* clans = nullptr;
    // The routes read this and timeStatus when a request arrives, not when they are registered, so
    // a test can change the answer between two operations by assigning here.
    int supportStatus = 200;
    int timeStatus = 200;
    // Whom the client's requests come from.
    std::string me = "player-1";

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        // The search gets the same two clans whatever its query, so tests on this route learn
        // about the query from the recorded request and not from the result.
        backend.Route("GET", "/clan/v1", [](const BackendRequest&) {
            return BackendResponse{200, {}, R"([{"_id":"c1","name":"A"},{"_id":"c2","name":"B"}])"};
        });
        backend.Route("DELETE", "/clan/v1/*", [](const BackendRequest&) { return BackendResponse{}; });
        backend.Route("PUT", "/clan/v1/*", [](const BackendRequest&) { return BackendResponse{}; });
        backend.Route("POST", "/clan/v1/*", [this](const BackendRequest&) { return BackendResponse{supportStatus}; });
        // The server's time is sent as plain text holding Unix seconds, taken from the fixed
        // ServerNow, which makes the dates computed from it predictable.
        backend.Route("GET", "/profile/v1/time", [this](const BackendRequest&) {
            return BackendResponse{timeStatus, {}, std::to_string(TimeUtils::UtcToUnixSeconds(ServerNow()))};
        });
        Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        // Both sets of factories must be in place before a service is requested from the registry,
        // or the clan slot would not hold the ClanService that the cast below expects.
        InstallMenuServices();
        InstallPushServiceFactories();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            operations.runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        // The id is looked up through the fixture at each call, so changing "me" redirects later
        // requests without rebuilding the registry.
        settings.CurrentUserId = [this] { return me; };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        clans = dynamic_cast<ClanService*>(ServiceManager::GetService<VT::ClanService>().Get());
        ASSERT_NE(clans, nullptr) << "the client's service fills the clan slot";
    }
    // The player's profile names the clan as the player's own.
    void InClan(const std::string& clanId) {
        // The profile stays player-1's even when SignIn makes somebody else the caller. The
        // service takes the clan for its paths from here, so one InClan call serves all the actors
        // of a test.
        DataContainers::ProfileData data;
        data.UserId = "player-1";
        data.ClanId = clanId;
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(model);
    }
    void TearDown() override {
        // Every slot is cleared, because the menu and push installers may each have filled several
        // and the factories are held statically, beyond the life of the registry.
        for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
            ServiceManager::SetServiceFactory(static_cast<ServiceSlot>(slot), {});
        }
    }
    // The expected dates in the donation and help tests are counted from this noon in UTC.
    static DateTime ServerNow() { return DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc); }
    // The client acts as the player from here on, with a session of the player's that the backend opened.
    void SignIn(const std::string& player) {
        // The reported user id changes first, then the session follows. Both have to name the same
        // player, or a request would carry one player's id with another's session.
        me = player;
        const std::string token = "session-" + player;
        backend.OpenSession(token, player);
        const std::string path = "/test/session/" + player;
        // The route outlives this call, so it holds its own copy of the token. The path contains
        // the player's name, which keeps one player's answer apart from another's.
        backend.Route("GET", path, [token](const BackendRequest&) {
            return BackendResponse{200, {{"Set-Cookie", std::string(TestBackend::SessionCookie) + "=" + token}}, {}};
        });
        RequestManager& requests = ServiceManager::Instance()->Requests();
        requests.SendRequest(requests.CreateRequest("GET", path, {}, {}, true), false, false, true);
        // The cookie from the answer has to reach the request manager before the next request goes
        // out, so the wait is for the token itself. The assertion leaves just this method on
        // failure, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Testing::RunFramesUntil(
            operations.runtime, [&] { return requests.JWT() == std::optional<std::string>(token); }, 20, 1e-4));
    }
    // Takes any kind of operation and runs frames until it is complete; its data may be read after
    // this returns true.
    template <class Op> bool Finish(const std::shared_ptr<Op>& op) {
        return Testing::RunFramesUntil(
            operations.runtime, [&] { return op->IsComplete(); }, 20, 1e-4);
    }
    // Returns a copy of the newest request. At least one must have been received, since back() on
    // an empty list is undefined.
    BackendRequest Last() const { return backend.Requests().back(); }
    // "admin" founds a clan, which the players then join in order; its id, empty when the founding failed.
    std::string FoundAndJoin(const std::vector<const char*>& players) {
        // The founder becomes the clan's administrator. On return the client is still signed in as
        // the last player that joined, so a test that needs the admin has to sign in again.
        SignIn("admin");
        auto created = clans->CreateClan("Walkers", "DE", "motto", nullptr);
        if (!Finish(created) || !created->Data()) {
            return {};
        }
        const std::string id = created->Data()->Info.GUID;
        for (const char* player : players) {
            SignIn(player);
            auto joined = clans->JoinClan(id, nullptr);
            EXPECT_TRUE(Finish(joined) && joined->Data()) << player;
        }
        return id;
    }
    // Sets the numbers the operation tests count with: 30 minutes between help requests, at most 2
    // common cards per request and 5 a day, and 3 experience and 10 soft currency for each common
    // card given.
    void Balance() {
        Asset("DataContainers/Server/CardDonationData", "VT.CardDonationData",
              R"("RequestDelay": 30, "CommonMaxDonate": [2], "RareMaxDonate": [1], "CommonExpReward": 3,)"
              R"( "CommonSoftReward": 10, "RareExpReward": 7, "RareSoftReward": 25, "DayDonateLimit": [5])");
        Card("common_card", 0);
        Card("epic_card", 2);
        // The reload comes last, so that it picks up the donation data and both cards.
        Reload();
    }
};

TEST_F(ClanServiceTest, TheClanSearchKeepsItsQueryOrderAndEncodesTheTypedName) {
    struct Case {
        std::optional<std::int32_t> skip, limit;
        std::string sort;
        std::int32_t gte;
        std::string region;
        std::string target;
    };
    // Zero paging values, an empty sort, a level of -1 and an empty region leave no trace in the
    // query. In the second case "a b&c" becomes a%20b%26c; a raw "&" would start another
    // parameter. A sort text without "=" is dropped whole, leaving just limit=3.
    const std::vector<Case> cases = {
        {0, 0, "", -1, "", "/clan/v1"},
        {5, 10, "name.like=a b&c", 100, "NL",
         "/clan/v1?skip=5&limit=10&country.eq=NL&minLevel.gte=100&name.like=a%20b%26c"},
        {std::nullopt, 3, "no equals sign", -1, "", "/clan/v1?limit=3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // The callback fills a local list by reference, so the wait below must end before the list
        // is compared or goes out of scope.
        auto fetched = clans->FetchClans(c.skip, c.limit, c.sort, c.gte, c.region,
                                         [&](auto, auto, const std::string&, const ClanService::InfoList& list) {
                                             for (const auto& info : list) {
                                                 names.push_back(info->Name);
                                             }
                                         });
        ASSERT_TRUE(Finish(fetched));
        EXPECT_EQ(Last().Target, c.target);
        EXPECT_FALSE(Last().Header("X-Profile-Id").has_value());
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    }
}

TEST_F(ClanServiceTest, AJoinAnswerIsReadByStatusName) {
    // Status names match in any letter case, and an unknown one is read as CLAN_NOT_FOUND instead
    // of as a success.
    for (auto [status, expected] : std::vector<std::pair<std::string, Models::ClanJoinStatus>>{
             {"joined", Models::ClanJoinStatus::JOINED},
             {"REQUESTED", Models::ClanJoinStatus::REQUESTED},
             {"SOMETHING", Models::ClanJoinStatus::CLAN_NOT_FOUND}}) {
        // Registered again in each round, so that the newest status is the one answered.
        backend.Route("PUT", "/clan/v2/*", [status](const BackendRequest&) {
            return BackendResponse{200, {}, R"({"status":")" + status + R"(","clan":{"Info":{"_id":"c 1"}}})"};
        });
        auto joined = clans->JoinClan("c 1", nullptr);
        ASSERT_TRUE(Finish(joined));
        ASSERT_TRUE(joined->Data());
        EXPECT_EQ(joined->Data()->Status, expected) << status;
        EXPECT_EQ(Last().Target, "/clan/v2/c%201/member");
        EXPECT_FALSE(Last().Header("X-Profile-Id").has_value());
        // ordered_json keeps the keys in the order they were sent, so this comparison also fixes
        // the order of the body's fields; plain json would sort them.
        EXPECT_EQ(nlohmann::ordered_json::parse(Last().Body).dump(),
                  R"({"playerId":"player-1","clanId":"c 1","invoker":"PLAYER"})");
    }

    // Without a clan of the player's own there is no path to send to.
    const std::size_t sent = backend.RequestCount();
    // An optional tells a callback that reported false from one that did not run at all.
    std::optional<bool> leftOk;
    ASSERT_TRUE(Finish(clans->LeaveClan(true, [&](bool ok, std::optional<bool>) { leftOk = ok; })));
    EXPECT_EQ(leftOk, false);
    // The count is unchanged, so the refusal was decided in the client and nothing was sent.
    EXPECT_EQ(backend.RequestCount(), sent);

    // With a clan in the profile the same call now has a path, and "c 1" is encoded in it as
    // c%201.
    InClan("c 1");
    auto left = clans->LeaveClan(true, nullptr);
    ASSERT_TRUE(Finish(left));
    EXPECT_EQ(Last().Target, "/clan/v1/c%201/member?force=True");
    // Leaving carries the profile header, unlike the search and the join checked earlier.
    EXPECT_EQ(Last().Header("X-Profile-Id"), "player-1");
    DataContainers::Transport::UpdateClanRequestParameters edit;
    // Each field has its own flag, and just the flagged ones go into the body: here the access
    // type is there while the name is left out.
    edit.IsEditAccessType = true;
    edit.NewAccessType = DataContainers::ClanAccessType::Private;
    ASSERT_TRUE(Finish(clans->UpdateClan(edit, nullptr)));
    EXPECT_EQ(nlohmann::json::parse(Last().Body), nlohmann::json::parse(R"({"EDIT_ACCESS_TYPE":"PRIVATE"})"));
}

// The test backend's clans are found by the search the clan windows send, edited, visited and helped, as the
// client asks.
TEST_F(ClanServiceTest, TheTestBackendSearchesEditsVisitsAndHelpsItsClans) {
    // The sockets come first, then the chats built on them, then the clan routes built on both; as
    // locals they are destroyed in the opposite order. The clan routes answer in place of the
    // canned ones from SetUp.
    PlayerSockets sockets(backend);
    ChatRoutes chats(backend, sockets);
    ClanRoutes routes(backend, sockets, chats);
    ASSERT_NO_FATAL_FAILURE(SignIn("player-1"));
    std::vector<std::string> made;
    for (const char* name : {"Night Walkers", "Sleepers", "walkabout"}) {
        // Only "walkabout" starts with a lower-case w, so it alone is founded in FR and the other
        // two in DE, which gives the region filter something to exclude.
        auto created = clans->CreateClan(name, name[0] == 'w' ? "FR" : "DE", "motto", nullptr);
        ASSERT_TRUE(Finish(created));
        ASSERT_TRUE(created->Data());
        made.push_back(created->Data()->Info.GUID);
    }
    struct Case {
        std::string sort;
        std::string region;
        std::optional<std::int32_t> skip, limit;
        std::vector<std::string> names;
    };
    // The name is matched anywhere and in any letter case: WALK finds both "Night Walkers" and
    // "walkabout", and adding DE leaves the first. Skipping 1 with a limit of 1 returns the second
    // clan in order of founding.
    const std::vector<Case> cases = {
        {"", "", std::nullopt, std::nullopt, {"Night Walkers", "Sleepers", "walkabout"}},
        {"name.like=WALK", "", std::nullopt, std::nullopt, {"Night Walkers", "walkabout"}},
        {"name.like=walk", "DE", std::nullopt, std::nullopt, {"Night Walkers"}},
        {"", "", 1, 1, {"Sleepers"}},
    };
    for (const Case& c : cases) {
        auto found = clans->FetchClans(c.skip, c.limit, c.sort, -1, c.region, nullptr);
        ASSERT_TRUE(Finish(found));
        std::vector<std::string> names;
        for (const auto& info : found->Data()) {
            names.push_back(info->Name);
        }
        EXPECT_EQ(names, c.names) << c.sort << " " << c.region;
    }

    // Editing and asking for help go to the clan named in the profile, so the first clan made has
    // to be set there beforehand.
    InClan(made[0]);
    DataContainers::Transport::UpdateClanRequestParameters edit;
    edit.IsEditName = true;
    // The quotes in the name must be escaped in the request's JSON; the later read of the clan
    // shows whether they came through whole.
    edit.NewName = "Day \"Walkers\"";
    edit.IsEditAccessType = true;
    edit.NewAccessType = DataContainers::ClanAccessType::Public;
    std::optional<bool> edited;
    ASSERT_TRUE(Finish(clans->UpdateClan(edit, [&](bool ok) { edited = ok; })));
    EXPECT_EQ(edited, true);
    std::optional<bool> visited;
    ASSERT_TRUE(Finish(clans->VisitClan(made[1], [&](bool ok, const std::string&) { visited = ok; })));
    EXPECT_EQ(visited, true);

    std::string helpId;
    // The request is for 2 cards, and its id, needed by the giver, is delivered through the
    // callback.
    ASSERT_TRUE(Finish(
        clans->RequestClanHelp("common_card", 2, [&](bool ok, const std::string&, std::int32_t, const std::string& id) {
            EXPECT_TRUE(ok);
            helpId = id;
        })));
    ASSERT_FALSE(helpId.empty());
    // A clan-mate gives; the asker never gives to its own request.
    ASSERT_NO_FATAL_FAILURE(SignIn("player-2"));
    // The profile still names this clan, so the gift goes to the right path, but the backend
    // accepts it because player-2 has really joined.
    ASSERT_TRUE(Finish(clans->JoinClan(made[0], nullptr)));
    std::optional<bool> given;
    ASSERT_TRUE(Finish(clans->SupportClanHelpRequest(1, helpId, [&](bool ok) { given = ok; })));
    EXPECT_EQ(given, true);
    auto mine = clans->GetUserClan(nullptr);
    ASSERT_TRUE(Finish(mine));
    ASSERT_TRUE(mine->Data());
    EXPECT_EQ(mine->Data()->Info.Name, "Day \"Walkers\"");
    EXPECT_EQ(mine->Data()->Info.AccessType, DataContainers::ClanAccessType::Public);
    ASSERT_EQ(mine->Data()->HelpRequests.size(), 1u);
    EXPECT_EQ(mine->Data()->HelpRequests[0].GUID, helpId);
    EXPECT_EQ(mine->Data()->HelpRequests[0].Type, "common_card");
    // One of the two cards has been given, so the request is still open.
    EXPECT_EQ(mine->Data()->HelpRequests[0].TotalContributions(), 1);
    EXPECT_FALSE(mine->Data()->HelpRequests[0].IsClosed);
    // The second card brings the total to the 2 requested, which closes the request. The clan has
    // to be fetched again, as the earlier answer is a snapshot.
    ASSERT_TRUE(Finish(clans->SupportClanHelpRequest(1, helpId, nullptr)));
    mine = clans->GetUserClan(nullptr);
    ASSERT_TRUE(Finish(mine));
    EXPECT_TRUE(mine->Data()->HelpRequests[0].IsClosed) << "its grant is given";
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[Request Manager]"));
}

// The test backend takes a card request's gifts only from the asker's clan-mates, each within the cards left to
// give and within its limits for one request and for the day; a request asks no more than its limit.
TEST_F(ClanServiceTest, TheTestBackendTakesGiftsOnlyFromClanMatesWithinTheLimits) {
    PlayerSockets sockets(backend);
    ChatRoutes chats(backend, sockets);
    ClanRoutes routes(backend, sockets, chats);
    routes.HoldHelpRequestsFor(std::chrono::seconds(0));
    // The limits are small enough to reach by hand: 5 cards per request, 2 from one giver to one
    // request, and 3 from one giver in a day.
    routes.LimitCardHelp({.MostAsked = 5, .MostGivenToOne = 2, .MostGivenADay = 3});
    const std::string id = FoundAndJoin({"asker", "giver", "other"});
    ASSERT_FALSE(id.empty());
    ASSERT_NO_FATAL_FAILURE(SignIn("stranger"));
    // The stranger gets a clan of its own, so its refusals come from being in the wrong clan and
    // not from being in none.
    ASSERT_TRUE(Finish(clans->CreateClan("Elsewhere", "DE", "motto", nullptr)));
    InClan(id);

    // A separate HTTP client shows the bare status code, where the clan service reports success or
    // failure, and lets each call use another player's session without signing in.
    Engine::HttpClient http(operations.runtime.Loop().MainThread(),
                            std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    // Posts one help request as the given player and returns its status. The path is either
    // "request?..." or a help id with its query. Without an answer the result is 0, which matches
    // no expected status.
    const auto post = [&](const std::string& as, const std::string& path) {
        Engine::HttpRequest request;
        request.Method = "POST";
        request.Url = backend.Url("/clan/v1/" + id + "/help/" + path);
        // Each player's own session, as SignIn opened it.
        request.Headers = {{"Cookie", std::string(TestBackend::SessionCookie) + "=session-" + as}};
        std::optional<int> status;
        http.Send(request, [&](const Engine::HttpResponse& answer) { status = answer.StatusCode; });
        EXPECT_TRUE(Testing::RunFramesUntil(
            operations.runtime, [&] { return status.has_value(); }, 20, 1e-4));
        return status.value_or(0);
    };
    // Asks refused before any is made: each is the member's first.
    for (const auto& [asker, query, status] : std::vector<std::tuple<const char*, const char*, int>>{
             {"asker", "type=card&grant=6", 400}, // more than a request may ask
             {"asker", "type=card&grant=0", 400},
             {"asker", "type=card", 400},
             {"asker", "grant=1", 400},
             {"asker", "type=&grant=1", 400},
             {"stranger", "type=card&grant=1", 403}}) {
        // Asking for 6 is one above the limit of 5. An amount of zero, a missing amount and a
        // missing or empty type get 400, while a well-formed ask from outside the clan gets 403.
        EXPECT_EQ(post(asker, std::string("request?") + query), status) << asker << " asks " << query;
    }
    // Signs the player in and asks for 5 cards, exactly the limit. The id comes back by way of the
    // callback; it stays empty when the request was refused, which the callers check.
    const auto askAs = [&](const char* player) {
        SignIn(player);
        std::string help;
        EXPECT_TRUE(Finish(clans->RequestClanHelp(
            "card", 5, [&](bool, const std::string&, std::int32_t, const std::string& given) { help = given; })));
        return help;
    };
    const std::string first = askAs("asker");
    ASSERT_FALSE(first.empty()) << "a request at its limit";
    const std::string second = askAs("other");
    ASSERT_FALSE(second.empty());

    // One gift and the status it should get. The first request fills as giver 2, admin 2, other 1,
    // making 5. The giver then has 3 - 2 = 1 card left for the day, so 2 for the second request
    // are refused, 1 is taken, and one more is refused by the day although the request's own limit
    // of 2 is not passed.
    struct Gift {
        const char* giver;
        std::string help;
        const char* grant; // the query's grant, none when empty
        int status;
    };
    // In order: each gift sees the requests and the day the gifts before it left.
    const std::vector<Gift> gifts = {
        {"giver", first, "0", 400},    {"giver", first, "", 400},
        {"stranger", first, "1", 403}, // a member of another clan
        {"asker", first, "1", 403},    // to its own request
        {"giver", first, "3", 429},    // past one giver's limit for a request
        {"giver", first, "2", 200},    // at it
        {"giver", first, "1", 429},    {"admin", first, "2", 200},
        {"other", first, "2", 409},                                 // more than the one card left
        {"other", first, "1", 200},                                 // the last card: the request closes
        {"other", first, "1", 409},    {"giver", second, "2", 429}, // past the giver's day, which has one card left
        {"giver", second, "1", 200},   {"giver", second, "1", 429},
        {"admin", "none", "1", 404},
    };
    for (const Gift& gift : gifts) {
        // The first character is tested, so an empty text leaves out the query altogether, while
        // "0" is sent as ?grant=0. Both are answered with 400, but by different routes to it.
        const std::string grant = *gift.grant ? std::string("?grant=") + gift.grant : std::string();
        EXPECT_EQ(post(gift.giver, gift.help + grant), gift.status)
            << gift.giver << " gives " << gift.grant << " to " << gift.help;
    }
    ASSERT_NO_FATAL_FAILURE(SignIn("admin"));
    auto read = clans->GetUserClan(nullptr);
    ASSERT_TRUE(Finish(read));
    ASSERT_TRUE(read->Data());
    std::vector<std::pair<std::int32_t, bool>> given;
    for (const auto& help : read->Data()->HelpRequests) {
        given.emplace_back(help.TotalContributions(), help.IsClosed);
    }
    // The first request holds its full 5 cards and is closed; the second holds the giver's single
    // card and is open. The refused gifts have left no trace in either total.
    EXPECT_EQ(given, (std::vector<std::pair<std::int32_t, bool>>{{5, true}, {1, false}}));
}

// On the test backend a closed clan takes a player only through an officer's yes: a join is a request, asked
// once, that an elder or above accepts or turns down; the player turned down may still be written to.
TEST_F(ClanServiceTest, TheTestBackendHoldsAClosedClansJoinsForItsOfficers) {
    PlayerSockets sockets(backend);
    ChatRoutes chats(backend, sockets);
    ClanRoutes routes(backend, sockets, chats);
    InboxRoutes inbox(backend, sockets);
    // Connects letter delivery to the clan's knowledge of its members; the letter checks at the
    // end of the test rely on it.
    routes.GateLettersIn(inbox);
    const std::string id = FoundAndJoin({"elder", "user"});
    ASSERT_FALSE(id.empty());
    InClan(id);
    ASSERT_NO_FATAL_FAILURE(SignIn("admin"));
    // The role is changed while the admin is signed in, because the elder is needed later as an
    // officer who may answer requests.
    ASSERT_TRUE(Finish(clans->EditClanMemberRole("elder", ClanMemberRole::Elder)));
    DataContainers::Transport::UpdateClanRequestParameters edit;
    edit.IsEditAccessType = true;
    edit.NewAccessType = DataContainers::ClanAccessType::Private;
    // The clan is closed after its first members have joined, so those joins went straight through
    // and later ones become requests.
    ASSERT_TRUE(Finish(clans->UpdateClan(edit, nullptr)));

    using Models::ClanJoinStatus;
    // Keeps the newest request id for each player. Newcomer's second join writes its entry again,
    // and the id kept then is the one the elder later accepts.
    std::map<std::string, std::string> requestOf;
    struct Join {
        const char* player;
        ClanJoinStatus status;
    };
    // Asking twice gives REQUEST_ALREADY_SENT, and a player who is already a member is told JOINED
    // even though the clan is closed.
    for (const Join& c :
         {Join{"newcomer", ClanJoinStatus::REQUESTED}, Join{"newcomer", ClanJoinStatus::REQUEST_ALREADY_SENT},
          Join{"other", ClanJoinStatus::REQUESTED}, Join{"user", ClanJoinStatus::JOINED}}) {
        ASSERT_NO_FATAL_FAILURE(SignIn(c.player));
        auto joined = clans->JoinClan(id, nullptr);
        ASSERT_TRUE(Finish(joined) && joined->Data()) << c.player;
        EXPECT_EQ(joined->Data()->Status, c.status) << c.player;
        if (c.status != ClanJoinStatus::JOINED) {
            EXPECT_EQ(joined->Data()->Request.PlayerId, c.player);
            requestOf[c.player] = joined->Data()->Request.GUID;
        }
    }
    EXPECT_EQ(routes.Members(id), (std::vector<std::string>{"admin", "elder", "user"})) << "nobody joined by asking";
    ASSERT_NO_FATAL_FAILURE(SignIn("admin"));
    auto waiting = clans->GetUserClan(nullptr);
    ASSERT_TRUE(Finish(waiting) && waiting->Data());
    // Three joins were answered as requests but two are waiting, since the repeat added none.
    ASSERT_EQ(waiting->Data()->JoinRequests.size(), 2U);
    EXPECT_EQ(waiting->Data()->JoinRequests[0].PlayerId, "newcomer");

    struct Answer {
        const char* officer;
        bool accept;
        const char* requester;
        bool done;
    };
    // The answers run in order. A plain user may not accept, so the newcomer's request is still
    // there for the elder. Once the elder has turned "other" down, the request is gone and
    // accepting it fails.
    for (const Answer& c : {Answer{"user", true, "newcomer", false}, Answer{"elder", true, "newcomer", true},
                            Answer{"elder", false, "other", true}, Answer{"elder", true, "other", false}}) {
        ASSERT_NO_FATAL_FAILURE(SignIn(c.officer));
        const std::string& request = requestOf[c.requester];
        auto answered = c.accept ? clans->AcceptClanRequest(request) : clans->RemoveClanRequest(request);
        ASSERT_TRUE(Finish(answered));
        EXPECT_EQ(answered->Data(), c.done) << c.officer << (c.accept ? " takes " : " turns down ") << c.requester;
    }
    // Newcomer is added at the end, and "other" is not in the list.
    EXPECT_EQ(routes.Members(id), (std::vector<std::string>{"admin", "elder", "user", "newcomer"}));

    auto* letters = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
    ASSERT_NE(letters, nullptr);
    // The elder from the last answer is still signed in and sends both letters. "other" can be
    // reached through the request that was turned down, while "stranger" never asked and cannot.
    for (const auto& [recipient, delivered] :
         std::vector<std::pair<const char*, bool>>{{"other", true}, {"stranger", false}}) {
        auto posted = letters->PostInboxMessage("Topic", "Text", {recipient}, nullptr);
        ASSERT_TRUE(Finish(posted));
        EXPECT_EQ(posted->Data(), delivered) << recipient;
    }
}

// The test backend lets a member act only as the clan's ranks allow and answers everything else as refused,
// leaving the clan as it was; a join is always the caller's own.
TEST_F(ClanServiceTest, TheTestBackendHoldsEachMemberToTheRanksRules) {
    PlayerSockets sockets(backend);
    ChatRoutes chats(backend, sockets);
    ClanRoutes routes(backend, sockets, chats);
    // All four join as plain users; two are then promoted by the admin, which gives the cases one
    // member at each rank and two users.
    const std::string id = FoundAndJoin({"mod", "elder", "user", "user2"});
    ASSERT_FALSE(id.empty());
    InClan(id);
    ASSERT_NO_FATAL_FAILURE(SignIn("admin"));
    ASSERT_TRUE(Finish(clans->EditClanMemberRole("mod", ClanMemberRole::Moderator)));
    ASSERT_TRUE(Finish(clans->EditClanMemberRole("elder", ClanMemberRole::Elder)));

    enum class Act { Kick, Role, Edit };
    // One attempt and whether it should succeed. The role matters just for Act::Role, and an edit
    // leaves the target empty. A member acts on lower ranks and gives a rank no higher than its
    // own: the elder may make "user" an elder, and can then no longer kick that equal. The
    // moderator later demotes "user" again.
    struct Case {
        const char* actor;
        Act act;
        const char* target;
        ClanMemberRole role;
        bool allowed;
    };
    // In order: each case sees the clan the cases before it left.
    const std::vector<Case> cases = {
        {"user", Act::Kick, "user2", ClanMemberRole::User, false},
        {"user", Act::Role, "user2", ClanMemberRole::Elder, false},
        {"elder", Act::Edit, "", ClanMemberRole::User, false},
        {"elder", Act::Kick, "elder", ClanMemberRole::User, false},
        {"elder", Act::Role, "user", ClanMemberRole::Moderator, false},
        {"elder", Act::Role, "user", ClanMemberRole::Elder, true},
        {"elder", Act::Kick, "user", ClanMemberRole::User, false},
        {"elder", Act::Kick, "user2", ClanMemberRole::User, true},
        {"mod", Act::Edit, "", ClanMemberRole::User, true},
        {"mod", Act::Kick, "admin", ClanMemberRole::User, false},
        {"mod", Act::Role, "user", ClanMemberRole::User, true},
        {"mod", Act::Role, "elder", ClanMemberRole::Administrator, false},
        {"mod", Act::Role, "elder", ClanMemberRole::Moderator, true},
        {"stranger", Act::Edit, "", ClanMemberRole::User, false},
        {"admin", Act::Role, "mod", ClanMemberRole::Administrator, true},
    };
    // The caller changes with each case while the profile's clan stays the same, so even the
    // stranger's edit is aimed at this clan and it is the backend that refuses it.
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(SignIn(c.actor));
        std::shared_ptr<AsyncOperation<bool>> sent;
        if (c.act == Act::Kick) {
            sent = clans->KickClanMember(c.target, nullptr);
        } else if (c.act == Act::Role) {
            sent = clans->EditClanMemberRole(c.target, c.role);
        } else {
            DataContainers::Transport::UpdateClanRequestParameters edit;
            edit.IsEditName = true;
            // The name records who edited last, so the final "By mod" shows that neither the
            // elder's edit nor the stranger's later one took effect.
            edit.NewName = std::string("By ") + c.actor;
            sent = clans->UpdateClan(edit, nullptr);
        }
        ASSERT_TRUE(Finish(sent));
        EXPECT_EQ(sent->Data(), c.allowed) << c.actor << " on " << c.target;
    }

    auto read = clans->GetClanInfo(id, nullptr);
    ASSERT_TRUE(Finish(read));
    ASSERT_TRUE(read->Data());
    const ClanInfoModel& clan = *read->Data();
    EXPECT_EQ(clan.Name, "By mod");
    std::vector<std::pair<std::string, ClanMemberRole>> roles;
    for (const auto& member : clan.Members) {
        roles.emplace_back(member.GUID, member.Role);
    }
    // Members stay in the order of joining. user2 is gone, kicked by the elder, and "user" is back
    // to the plain rank after being an elder for a few cases.
    EXPECT_EQ(roles, (std::vector<std::pair<std::string, ClanMemberRole>>{{"admin", ClanMemberRole::Administrator},
                                                                         {"mod", ClanMemberRole::Administrator},
                                                                         {"elder", ClanMemberRole::Moderator},
                                                                         {"user", ClanMemberRole::User}}));

    // Whatever player the body names, the one who joins is the caller.
    Engine::HttpClient http(operations.runtime.Loop().MainThread(),
                            std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    Engine::HttpRequest join;
    join.Method = "PUT";
    join.Url = backend.Url("/clan/v2/" + id + "/member");
    // The body names someone-else and the header names newcomer, so the member list afterwards
    // shows which of the two the backend believed.
    join.Body = R"({"playerId": "someone-else", "clanId": ")" + id + R"("})";
    join.Headers = {{"Content-Type", "application/json"}, {"X-Profile-Id", "newcomer"}};
    std::optional<int> status;
    http.Send(join, [&](const Engine::HttpResponse& answer) { status = answer.StatusCode; });
    ASSERT_TRUE(Testing::RunFramesUntil(operations.runtime, [&] { return status.has_value(); }, 20, 1e-4));
    EXPECT_EQ(status, 200);
    join.Headers = {{"Content-Type", "application/json"}};
    // The status must be emptied, or the next wait would end at once on the 200 from the first
    // answer.
    status.reset();
    http.Send(join, [&](const Engine::HttpResponse& answer) { status = answer.StatusCode; });
    ASSERT_TRUE(Testing::RunFramesUntil(operations.runtime, [&] { return status.has_value(); }, 20, 1e-4));
    EXPECT_EQ(status, 403) << "a join from nobody";
    const std::vector<std::string> members = routes.Members(id);
    EXPECT_NE(std::find(members.begin(), members.end(), "newcomer"), members.end());
    EXPECT_EQ(std::find(members.begin(), members.end(), "someone-else"), members.end());

    // Letters go to the clan's members and to those it kicked, from members alone.
    InboxRoutes inbox(backend, sockets);
    // From here on letters are checked against the clan as the cases above left it, with user2
    // among those kicked.
    routes.GateLettersIn(inbox);
    auto* letters = dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
    ASSERT_NE(letters, nullptr);
    struct Letter {
        const char* sender;
        std::vector<std::string> recipients;
        bool delivered;
    };
    // One recipient outside the clan stops the whole letter, so "user" gets nothing in the third
    // case. The last sender belongs to no clan here and is refused even for a member.
    for (const Letter& c : std::vector<Letter>{{"mod", {"user", "elder"}, true},
                                               {"mod", {"user2"}, true},
                                               {"mod", {"user", "outsider"}, false},
                                               {"outsider", {"user"}, false}}) {
        ASSERT_NO_FATAL_FAILURE(SignIn(c.sender));
        const std::size_t before = inbox.Messages().size();
        auto posted = letters->PostInboxMessage("Topic", "Text", c.recipients, nullptr);
        ASSERT_TRUE(Finish(posted));
        EXPECT_EQ(posted->Data(), c.delivered) << c.sender << " to " << c.recipients.back();
        // A delivered letter is stored once for each recipient, and a refused one adds nothing:
        // two recipients raise the count by 2, a refusal by 0.
        EXPECT_EQ(inbox.Messages().size() - before, c.delivered ? c.recipients.size() : 0u);
    }
}

TEST_F(ClanServiceTest, TheTestBackendTellsTheClansChatOfJoinsRoleChangesKicksAndLeaves) {
    PlayerSockets sockets(backend);
    ChatRoutes chats(backend, sockets);
    ClanRoutes routes(backend, sockets, chats);
    // "a" is listed twice on purpose. The second join still succeeds for its caller but must not
    // put another notice in the chat.
    const std::string id = FoundAndJoin({"a", "b", "a"});
    ASSERT_FALSE(id.empty());
    InClan(id);
    ASSERT_NO_FATAL_FAILURE(SignIn("b"));
    // Both are plain users at this point, so the kick is refused and "a" is still there to be
    // promoted.
    ASSERT_TRUE(Finish(clans->KickClanMember("a", nullptr)));
    ASSERT_NO_FATAL_FAILURE(SignIn("admin"));
    ASSERT_TRUE(Finish(clans->EditClanMemberRole("a", ClanMemberRole::Elder)));
    ASSERT_TRUE(Finish(clans->KickClanMember("b", nullptr)));
    ASSERT_NO_FATAL_FAILURE(SignIn("a"));
    ASSERT_TRUE(Finish(clans->LeaveClan(std::nullopt, nullptr)));
    // By now "a" has left, so this repeated call finds nothing to leave and must not announce a
    // second QUIT.
    ASSERT_TRUE(Finish(clans->LeaveClan(std::nullopt, nullptr)));

    const std::vector<std::string> expected = {
        R"("event":"JOIN","body":{"playerId":"a"})",
        R"("event":"JOIN","body":{"playerId":"b"})",
        R"("event":"LEVEL_CHANGE","body":{"playerId":"a","actorId":"admin","prevRole":"USUAL","role":"ELDER"})",
        R"("event":"KICK","body":{"playerId":"b","kicker":"admin"})",
        R"("event":"QUIT","body":{"playerId":"a"})",
    };
    std::vector<std::string> notices;
    for (const std::string& item : chats.Items("clan", id)) {
        // Help notices are skipped, so that the list holds just the membership events being
        // compared.
        if (item.find(R"("event":"HELP")") == std::string::npos) {
            notices.push_back(item);
        }
    }
    ASSERT_EQ(notices.size(), expected.size()) << "a second join, a refused kick and a second leave tell nothing";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each stored item has further fields around the event, so the expected text is looked for
        // inside it. The sizes were asserted equal first, which keeps the index in range.
        EXPECT_NE(notices[i].find(expected[i]), std::string::npos) << notices[i];
    }
}

TEST_F(ClanServiceTest, TheControllerFollowsJoinsAndPushes) {
    // Queued profile operations are recorded here, so the test can look at what the controller
    // asked for.
    Requests::Testing::RecordingQueue queue;
    auto* clan = Engine::GameObject::Create("Application").AddComponent<Clan>();
    // Collects the id after each change of the held clan; the "none" entry would mark a change to
    // no clan.
    std::vector<std::string> changes;
    clan->OnCurrentClanChanged +=
        [&](auto, std::shared_ptr<Models::ClanModel> now) { changes.push_back(now ? now->Info.GUID : "none"); };
    auto result = std::make_shared<Models::ClanJoinResultModel>();
    result->Status = Models::ClanJoinStatus::REQUESTED;
    result->Clan->Info.GUID = "clan-1";
    clan->OnClanJoined(result);
    EXPECT_TRUE(changes.empty()) << "a request leaves the clan as it was";
    result->Status = Models::ClanJoinStatus::JOINED;
    result->Clan->Info.Name = "Walkers";
    clan->OnClanJoined(result);
    // Joining puts exactly one operation in the queue, the one that writes the clan's id and name
    // to the profile. The earlier REQUESTED result queued none.
    ASSERT_EQ(queue.Entries.size(), 1U);
    auto* change = dynamic_cast<Requests::PlayerChangeClanRequest*>(queue.Entries[0].Operation.get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->ClanId, "clan-1");
    EXPECT_EQ(change->ClanName, "Walkers");

    auto same = std::make_shared<Models::ClanModel>();
    // Ids are compared without regard to letter case, so nothing is queued for the profile. The
    // controller still takes the new object, which is why "CLAN-1" shows up among the changes.
    same->Info.GUID = "CLAN-1";
    clan->OnUserClanReceived(same);
    EXPECT_EQ(queue.Entries.size(), 1U) << "the same clan in other letter case changes nothing in the profile";

    // A push with the clan's info updates the held clan; one without tells the player has no clan.
    std::vector<bool> received;
    clans->OnUserClanReceived += [&](ClanService::ClanPtr fetched) { received.push_back(fetched != nullptr); };
    // The pushed id matches the held clan, so its name is updated in place; no fetched clan is
    // announced.
    clans->ClanInfoUpdated(R"({"type":"ClanInfoUpdated","payload":{"clanInfo":{"_id":"CLAN-1","name":"Renamed"}}})");
    EXPECT_EQ(clan->CurrentClan()->Info.Name, "Renamed");
    clans->ClanInfoUpdated(R"({"type":"ClanInfoUpdated","payload":{}})");
    clans->ClanInfoUpdated("not json");
    // There is one entry, a null clan, from the push without clan info. The rename did not raise
    // this event, and the text that is not JSON was ignored.
    EXPECT_EQ(received, (std::vector<bool>{false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"clan-1", "CLAN-1"}));
}

TEST_F(ClanServiceTest, APushAboutAClanThatTookThePlayerInFetchesThatClan) {
    // The pushed info holds no more than an id, so the full clan has to come from this route.
    backend.Route("GET", "/clan/v1/*", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"Info":{"_id":"c 9","name":"Hosts"},"JoinRequests":[],"HelpRequests":[]})"};
    });
    std::vector<std::string> received;
    // Subscribed before the push, so that the fetch's answer cannot be missed.
    clans->OnUserClanReceived +=
        [&](ClanService::ClanPtr fetched) { received.push_back(fetched ? fetched->Info.Name : "none"); };
    clans->ClanInfoUpdated(R"({"type":"ClanInfoUpdated","payload":{"clanInfo":{"_id":"c 9"}}})");
    // The fetch is started by the push and no operation is handed back, so the wait is on the
    // event itself.
    ASSERT_TRUE(Testing::RunFramesUntil(
        operations.runtime, [&] { return !received.empty(); }, 20, 1e-4));
    EXPECT_EQ(received, (std::vector<std::string>{"Hosts"}));
    EXPECT_EQ(Last().Target, "/clan/v1/c%209") << "by the pushed clan's id, not the profile's (still empty)";
}

// An answer can overtake a push applied after its request was sent: neither a fetch's nor a join's older clan
// replaces the pushed one (the join is still told), while a fetch sent after the push does.
TEST_F(ClanServiceTest, AClanAnsweredBeforeAPushNeverReplacesThePushedClan) {
    backend.Route("GET", "/clan/v1/*", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"Info":{"_id":"c1","name":"Fetched"},"JoinRequests":[],"HelpRequests":[]})"};
    });
    // The join answers with "C1" while the pushes say "c1"; the two must be taken as the same
    // clan, or the older answer would replace the pushed one.
    backend.Route("PUT", "/clan/v2/*", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"status":"JOINED","clan":{"Info":{"_id":"C1","name":"Joined"}}})"};
    });
    // The profile needs its clan before the controller is created, because the controller starts
    // by fetching that clan. The test waits for it to be ready so that this first answer cannot
    // mix with the later ones.
    InClan("c1");
    auto* clan = Engine::GameObject::Create("Application").AddComponent<Clan>();
    ASSERT_TRUE(Testing::RunFramesUntil(
        operations.runtime, [] { return Clan::IsReady; }, 20, 1e-4));
    ASSERT_NE(clan->CurrentClan(), nullptr);
    std::size_t joins = 0;
    clans->OnClanJoined += [&](std::shared_ptr<Models::ClanJoinResultModel> result) {
        joins += result && result->Status == Models::ClanJoinStatus::JOINED ? 1 : 0;
    };
    // A kind of request, whose name also ends the pushed clan's name, and a function that sends
    // it, pushes and waits.
    struct Late {
        const char* request;
        std::function<bool()> sendAndFinish;
    };
    const auto push = [this](const std::string& name) {
        clans->ClanInfoUpdated(R"({"type":"ClanInfoUpdated","payload":{"clanInfo":{"_id":"c1","name":")" + name +
                               R"("}}})");
    };
    // The order inside each function is the point: the request is sent, the push is applied before
    // any further frame runs, and the answer is handled afterwards. With the push after the wait
    // there would be no late answer to hold back.
    for (const Late& c : {Late{"fetch",
                               [&] {
                                   auto op = clans->GetUserClan(nullptr);
                                   push("Pushed fetch");
                                   return Finish(op) && op->Data() != nullptr;
                               }},
                          Late{"join", [&] {
                                   auto op = clans->JoinClan("c1", nullptr);
                                   push("Pushed join");
                                   return Finish(op) && op->Data() != nullptr;
                               }}}) {
        ASSERT_TRUE(c.sendAndFinish()) << c.request << ": the caller still hears its answer";
        // The caller's operation has its data, yet the held clan keeps the pushed name, "Pushed
        // fetch" or "Pushed join".
        EXPECT_EQ(clan->CurrentClan()->Info.Name, std::string("Pushed ") + c.request) << c.request;
    }
    EXPECT_EQ(joins, 1U);

    auto fresh = clans->GetUserClan(nullptr);
    ASSERT_TRUE(Finish(fresh));
    // This request was sent after the last push, so its answer is the newer one and replaces the
    // pushed name.
    EXPECT_EQ(clan->CurrentClan()->Info.Name, "Fetched");
}

TEST_F(ClanServiceTest, ADonationChecksCardsTimeLimitsAndTheBackendInOrder) {
    Balance();
    InClan("clan-1");
    auto help = std::make_shared<Models::HelpNotificationModel>();
    // The slash is there to show encoding: the id must appear as h%2F1 in the path and not split
    // it.
    help->HelpId = "h/1";
    help->CardId = "common_card";
    // One donation attempt: cards owned, cards already given today with the time that count
    // resets, cards already given to this request, and the statuses of the time and support
    // routes.
    struct Case {
        const char* name;
        std::int32_t owned;
        std::int32_t donated;
        const char* resetAt;
        std::int32_t given;
        int time, support;
        Requests::PlayerClanDonateRequest::OpResult result;
    };
    using R = Requests::PlayerClanDonateRequest::OpResult;
    // Each refusal changes what its check looks at. Having given 5 meets the daily limit of 5
    // while the reset lies ahead, and 2 given meets the limit of 2 per request. In the last case
    // the reset was at midnight, before the server's noon, so the old 5 no longer count.
    const std::vector<Case> cases = {
        {"no card", 0, 0, "", 0, 200, 200, R::NOT_ENOUGH_CARDS},
        {"time unknown", 1, 0, "", 0, 500, 200, R::SERVER_ERROR},
        {"daily limit", 1, 5, "2024-06-02T00:00:00Z", 0, 200, 200, R::DAILY_LIMIT},
        {"per request", 1, 0, "", 2, 200, 200, R::PER_REQUEST_LIMIT},
        {"backend refuses", 1, 0, "", 0, 200, 500, R::SERVER_ERROR},
        {"daily reset passed", 1, 5, "2024-06-01T00:00:00Z", 0, 200, 200, R::OK},
    };
    for (const Case& c : cases) {
        timeStatus = c.time;
        supportStatus = c.support;
        // The notification is shared by all cases, so its contributions are replaced each time to
        // keep one case's gifts out of the next.
        help->Contributions = {{"player-1", c.given}};
        DataContainers::ProfileData rod;
        rod.UserId = "player-1";
        rod.Monet = 100;
        // With no cards owned the profile's card list stays absent rather than holding an entry
        // with a count of 0.
        if (c.owned) {
            auto& card = rod.CardsIds.emplace().emplace_back();
            card.Id = "common_card";
            card.Count = c.owned;
        }
        rod.DonateCount = c.donated;
        rod.NextDonateCountResetDateTime = c.resetAt;
        Requests::PlayerClanDonateRequest donate;
        donate.HelpNotification = help;
        const bool done = operations.Run(donate, rod, 200000);
        EXPECT_EQ(donate.Result, c.result) << c.name;
        EXPECT_EQ(done, c.result == R::OK) << c.name;
        // One card is given: 100 + 10 = 110 soft currency, 3 experience and 1 - 1 = 0 cards left.
        // The day's count restarts from 0 and becomes 1, and the next reset is a day after the
        // server's noon.
        if (c.result == R::OK) {
            EXPECT_EQ(rod.Monet, 110);
            EXPECT_EQ(rod.Experience, 3);
            EXPECT_EQ(rod.DonateCount, 1);
            EXPECT_EQ((*rod.CardsIds)[0].Count, 0);
            EXPECT_EQ(rod.NextDonateCountResetDateTime, "2024-06-02T12:00:00Z");
            EXPECT_EQ(Last().Target, "/clan/v1/clan-1/help/h%2F1?grant=1");
        }
    }
}

TEST_F(ClanServiceTest, TheNextHelpTimeNeedsTheServersTime) {
    Balance();
    DataContainers::ProfileData rod;
    Requests::PlayerNextClanHelpTimeUpdateRequest next;
    ASSERT_TRUE(operations.Run(next, rod, 200000));
    // The server's 12:00 plus the delay of 30 minutes from the donation data.
    EXPECT_EQ(rod.NextHelpRequestDateTime, "2024-06-01T12:30:00Z");
    // An override of 0 is a real value and not "unset": the next request is allowed at the
    // server's present time.
    next.MinutesOverride = 0;
    ASSERT_TRUE(operations.Run(next, rod, 200000));
    EXPECT_EQ(rod.NextHelpRequestDateTime, "2024-06-01T12:00:00Z");
    timeStatus = 500;
    // A marker that is no date shows that a failed run leaves the field alone instead of writing a
    // time computed from a missing answer.
    rod.NextHelpRequestDateTime = "kept";
    EXPECT_FALSE(operations.Run(next, rod, 200000)) << "a failed time request is not the Unix epoch";
    EXPECT_EQ(rod.NextHelpRequestDateTime, "kept");
}

TEST_F(ClanServiceTest, FoundingAClanRefusesWithTheFirstReason) {
    struct Case {
        std::int32_t level, gold;
        std::string name, banner;
        std::string message;
        std::optional<std::int32_t> extra;
    };
    // The checks run in this order. The first case has both a low level and an empty name and is
    // told about the level. A name of blanks counts as empty. With 999 gold the extra value is
    // 1000 - 999 = 1, the amount lacking. The last case passes them all and fails at the backend,
    // as SetUp registers no route for POST /clan/v2.
    const std::vector<Case> cases = {
        {1, 5000, "", "b", "UI_SOCIAL_NOTIFY_LOW_LEVEL_TO_CREATE_GUILD", std::nullopt},
        {2, 5000, "  ", "b", "UI_SOCIAL_NOTIFY_TXT_FILL_GUILD_NAME_MOTTO", std::nullopt},
        {2, 5000, "Walkers", "", "UI_SOCIAL_NOTIFY_TXT_SELECT_GUILD_BANNER", std::nullopt},
        {2, 999, "Walkers", "b", "UI_SOCIAL_NOTIFY_TXT_NOGOLD", 1},
        {2, 1000, "Walkers", "b", "UI_SOCIAL_NOTIFY_TXT_GUILD_CREATE_FAILED", std::nullopt},
    };
    for (const Case& c : cases) {
        DataContainers::ProfileData rod;
        rod.Level = c.level;
        rod.Monet = c.gold;
        Requests::PlayerCreateClan create;
        create.ClanName = c.name;
        create.ClanDescription = "motto";
        create.ClanBannerId = c.banner;
        std::vector<std::pair<std::string, std::optional<std::int32_t>>> told;
        // Each call is collected, so the size check below proves that one reason is told and no
        // second one follows.
        create.ResultAction = [&](bool, const std::string& key, std::optional<std::int32_t> extra) {
            told.emplace_back(key, extra);
        };
        EXPECT_FALSE(operations.Run(create, rod, 200000)) << c.message;
        ASSERT_EQ(told.size(), 1U) << c.message;
        EXPECT_EQ(told[0].first, c.message);
        EXPECT_EQ(told[0].second, c.extra);
        // A founding that fails costs nothing, even when the failure comes after the gold check.
        EXPECT_EQ(rod.Monet, c.gold);
    }
}

// The founding sends name, country and description, then sets the banner, minimum rating and access type on the
// new clan; the clan is paid for and told as founded even when the backend refuses those settings.
TEST_F(ClanServiceTest, AFoundingSendsItsSettingsToTheNewClanAndKeepsTheClanWhenTheyAreRefused) {
    // The answer gives the new clan's id, which the settings request must then use in its path.
    backend.Route("POST", "/clan/v2", [](const BackendRequest&) {
        return BackendResponse{200, {}, R"({"_id":"new-clan","name":"Walkers"})"};
    });
    // The accepted round runs first. Nothing in the loop clears the captured log, so an error from
    // the refused round would still be found if the two were swapped.
    for (const int settingsStatus : {200, 403}) {
        backend.Route("PUT", "/clan/v1/*",
                      [settingsStatus](const BackendRequest&) { return BackendResponse{settingsStatus}; });
        DataContainers::ProfileData rod;
        rod.Level = 2;
        // Exactly the price of a clan, so a paid founding leaves 0 in both rounds.
        rod.Monet = 1000;
        Requests::PlayerCreateClan create;
        create.ClanName = "Walkers";
        create.ClanDescription = "motto";
        create.ClanBannerId = "banner_07";
        create.Country = "europe";
        create.MinimumRating = 1200;
        create.AccessType = DataContainers::ClanAccessType::Private;
        ASSERT_TRUE(operations.Run(create, rod, 200000)) << settingsStatus;
        EXPECT_EQ(rod.Monet, 0) << settingsStatus;
        std::optional<BackendRequest> founding, settings;
        // The backend's list holds the requests of earlier rounds too; later matches overwrite
        // earlier ones, so what remains is the newest founding and the newest settings request.
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "POST" && request.Path == "/clan/v2") {
                founding = request;
            } else if (request.Method == "PUT") {
                settings = request;
            }
        }
        ASSERT_TRUE(founding && settings) << settingsStatus;
        EXPECT_NE(founding->Body.find("europe"), std::string::npos) << founding->Body;
        EXPECT_EQ(founding->Body.find("banner_07"), std::string::npos) << "the founding carries no banner";
        EXPECT_EQ(settings->Path, "/clan/v1/new-clan");
        // The pieces are looked for one by one, so the order of the fields does not matter. The
        // minimum rating travels under the name EDIT_MIN_LEVEL.
        for (const char* sent : {"\"EDIT_EMBLEM\"", "banner_07", "\"EDIT_MIN_LEVEL\":1200", "\"EDIT_ACCESS_TYPE\":\"PRIVATE\""}) {
            EXPECT_NE(settings->Body.find(sent), std::string::npos) << sent << " in " << settings->Body;
        }
        // Refused settings are logged as an error while the operation itself still succeeds, so
        // the log is where the refusal shows.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "[PlayerCreateClan]"), settingsStatus != 200) << settingsStatus;
    }
}

} // namespace
} // namespace VT
