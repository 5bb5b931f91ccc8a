#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/ActivityService.h"
#include "menu/services/FriendService.h"
#include "menu/services/MenuServices.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using Transport::ActivityService;
using Transport::FriendService;

// The client's friend and activity services on a registry pointed at the test backend, for player "me/1".
struct FriendServicesTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    WebSocketHandler* push = nullptr;
    FriendService* friends = nullptr;
    ActivityService* activity = nullptr;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("me/1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        friends = dynamic_cast<FriendService*>(ServiceManager::GetService<VT::FriendService>().Get());
        activity = dynamic_cast<ActivityService*>(ServiceManager::GetService<VT::ActivityService>().Get());
        ASSERT_NE(friends, nullptr) << "the client's service fills the friend slot";
        ASSERT_NE(activity, nullptr) << "the client's service fills the activity slot";
    }
    void TearDown() override {
        for (ServiceSlot slot :
             {ServiceSlot::Matchmaking, ServiceSlot::Squad, ServiceSlot::Friend, ServiceSlot::Activity}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
    }

    void Answer(const std::string& method, const std::string& path, std::string body) {
        backend.Route(method, path, [body](const BackendRequest&) {
            return BackendResponse{200, {{"Content-Type", "application/json"}}, body};
        });
    }
    template <class Op> bool Wait(const Op& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
    BackendRequest Last() const { return backend.Requests().back(); }
};

TEST_F(FriendServicesTest, FriendRequestsEncodeBothIdsAndGiveTheirCountsAndStatuses) {
    Answer("*", "/friends/*", "[]");
    std::vector<int> shown;
    auto all = friends->FetchFriends(std::nullopt, std::nullopt, [&](bool, int count, int skip, const auto&) {
        shown = {count, skip};
    });
    ASSERT_TRUE(Wait(all));
    EXPECT_EQ(Last().Target, "/friends/v1/me%2F1");
    EXPECT_EQ(Last().Header("X-Profile-Id"), std::nullopt);
    EXPECT_EQ(shown, (std::vector<int>{-1, -1}));
    auto page = friends->FetchFriends(0, 5, [&](bool, int count, int skip, const auto&) { shown = {count, skip}; });
    ASSERT_TRUE(Wait(page));
    EXPECT_EQ(Last().Target, "/friends/v1/me%2F1?skip=5");
    EXPECT_EQ(shown, (std::vector<int>{0, 5}));

    const std::size_t before = backend.RequestCount();
    auto none = friends->RemoveFriends({}, [](bool) { ADD_FAILURE() << "no callback for nothing to remove"; });
    EXPECT_TRUE(none->IsComplete());
    EXPECT_TRUE(none->Data());
    auto many = friends->DeclineInvites({"a,b", "c"}, nullptr);
    ASSERT_TRUE(Wait(many));
    EXPECT_EQ(backend.RequestCount(), before + 1);
    EXPECT_EQ(Last().Method, "DELETE");
    EXPECT_EQ(Last().Target, "/friends/v1/invites/me%2F1?friendIds=a%2Cb,c");

    struct Case {
        std::string answer;
        FriendService::FriendInviteAcceptedStatus status;
    };
    for (const Case& c : {Case{R"("not_exist")", FriendService::FriendInviteAcceptedStatus::NOT_EXIST},
                          Case{R"("OK")", FriendService::FriendInviteAcceptedStatus::OK},
                          Case{R"("maybe")", FriendService::FriendInviteAcceptedStatus::UNKNOWN}}) {
        SCOPED_TRACE(c.answer);
        Answer("POST", "/friends/v1/*", c.answer);
        std::optional<FriendService::FriendInviteAcceptedStatus> got;
        auto accepted = friends->AcceptInvite(
            "x/y", [&](FriendService::FriendInviteAcceptedStatus status, const std::string&) { got = status; });
        ASSERT_TRUE(Wait(accepted));
        EXPECT_EQ(Last().Target, "/friends/v1/me%2F1/x%2Fy");
        EXPECT_EQ(got, c.status);
    }
}

TEST_F(FriendServicesTest, InvitesSplitIntoSentAndAwaitingWithoutTheAccepted) {
    Answer("GET", "/friends/v1/invites/*",
           R"([{"senderId":"ME/1","recipientId":"a","accepted":false},)"
           R"({"senderId":"b","recipientId":"me/1","accepted":false},)"
           R"({"senderId":"c","recipientId":"me/1","accepted":true}])");
    auto invites = friends->GetInvites(nullptr);
    ASSERT_TRUE(Wait(invites));
    ASSERT_NE(invites->Data(), nullptr);
    EXPECT_EQ(invites->Data()->UserSentInvites(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(invites->Data()->UserAwaitingInvites(), (std::vector<std::string>{"b"}));
}

TEST_F(FriendServicesTest, FriendshipPushesRaiseKnownStatusesOnly) {
    EXPECT_NO_THROW(push->OnMessageReceived("FriendshipStatusChanged", "not json")) << "nobody listens: not read";
    std::vector<std::string> heard;
    Engine::Delegate<void(const std::string&, FriendshipStatusChangeType)> handler{
        [&](const std::string& id, FriendshipStatusChangeType status) {
            heard.push_back(id + " " + std::to_string(static_cast<int>(status)));
        }};
    friends->OnFriendshipStatusChanged.Subscribe(handler);
    auto frame = [](const std::string& status) {
        return R"({"type":"FriendshipStatusChanged","payload":{"friendId":"f","status":")" + status + R"("}})";
    };
    push->OnMessageReceived("FriendshipStatusChanged", frame("friend_added"));
    push->OnMessageReceived("FriendshipStatusChanged", frame("REQUEST_EXPIRED"));
    push->OnMessageReceived("FriendshipStatusChanged", frame("BEFRIENDED"));
    EXPECT_EQ(heard, (std::vector<std::string>{"f 1", "f 5"}));
    EXPECT_TRUE(log.Contains("unknown status"));
    friends->OnFriendshipStatusChanged.Unsubscribe(handler);
}

TEST_F(FriendServicesTest, ActivitiesAreFetchedByKeysInOrderAndPostedForTheirPlayer) {
    Answer("GET", "/activity/v1/*", R"([{"activityType":9,"playerId":"p","createdAt":1000,"data":{"place":5}}])");
    auto fetched = activity->FetchFriendActivity(20, std::nullopt, nullptr, "p");
    ASSERT_TRUE(Wait(fetched));
    EXPECT_EQ(Last().Target, "/activity/v1/me%2F1?onlySpecified=true&addIds=p&count=20");
    ASSERT_NE(fetched->Data(), nullptr);
    ASSERT_EQ(fetched->Data()->size(), 1u);
    const Models::FriendActivityModel& top = *fetched->Data()->front();
    EXPECT_EQ(top.ActivityType, Models::FriendActivityType::EnteredGlobalTop100);
    EXPECT_EQ(top.TryGetPlayerRankInTop(), "5") << "a number read as its text";
    EXPECT_EQ(top.TryGetLeagueId(-1), -1) << "absent: the default";

    Answer("POST", "/activity/v1", "");
    auto league = activity->PostActivityReachedNewLeague(3, 2);
    ASSERT_TRUE(Wait(league));
    EXPECT_TRUE(league->Data());
    EXPECT_EQ(Last().Body, R"({"activityType":8,"playerId":"me/1","data":{"leagueId":3,"leagueStageId":2}})");
    auto penta = activity->PostActivityPentakillEarnedFFA(std::nullopt, "m1");
    ASSERT_TRUE(Wait(penta));
    EXPECT_EQ(Last().Body, R"({"activityType":5,"playerId":"me/1","data":{"matchId":"m1"}})");

    int pushed = 0;
    Engine::Delegate<void(const Models::FriendActivityModel&)> handler{
        [&](const Models::FriendActivityModel&) { ++pushed; }};
    activity->OnDynamicActivityReceived.Subscribe(handler);
    push->OnMessageReceived("ActivityMessage", "not json");
    push->OnMessageReceived("ActivityMessage",
                            R"({"type":"ActivityMessage","payload":{"activityType":3,"playerId":"q","data":{}}})");
    EXPECT_EQ(pushed, 1) << "only the activity that reads";
    activity->OnDynamicActivityReceived.Unsubscribe(handler);
}

} // namespace
} // namespace VT
