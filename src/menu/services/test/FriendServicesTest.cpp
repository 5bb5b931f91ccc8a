/*
 * Checks the client's friend and activity services against a test backend, in both directions: the
 * exact requests a call sends and what the service makes of the answers and pushes. The fixture
 * starts the backend, installs the client's service factories, points a service registry at the
 * backend and resolves the two services from it. A typical step sets a canned answer, calls a
 * service, runs frames until the operation completes and then reads the last request the backend
 * received. Pushes in the shorter tests skip the socket and go as text straight into the push
 * handler. The last test replaces the canned answers with routes that remember friendships, and
 * follows one friend from invite to removal while a second socket plays the other player.
 */
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/websocket/WebSocket.h"
#include "menu/services/ActivityService.h"
#include "menu/services/FriendService.h"
#include "menu/services/MenuServices.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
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
    // Members are destroyed in reverse order, so the capture goes last and is still there for
    // whatever the runtime and the backend log while they shut down.
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // These three pointers are borrowed: the component belongs to its game object and the services
    // are reached through the registry, so nothing here deletes them.
    WebSocketHandler* push = nullptr;
    FriendService* friends = nullptr;
    ActivityService* activity = nullptr;

    void SetUp() override {
        // A fatal assertion in SetUp also keeps the test body from running, so no test works with
        // a backend that did not start or with a null service.
        ASSERT_TRUE(backend.Start());
        // The push tests call this component directly, and what they hand it comes out again at
        // the delegates of the services.
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        InstallMenuServices();
        BackendSettings settings;
        // The client gets the runtime's main-thread loop, which is why a test has to run frames to
        // see an operation complete, and the backend's own certificate store to check its
        // connection against.
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        // The slash in the id is deliberate: it has to appear as me%2F1 in a request path but
        // unchanged in a JSON body, so a missing or misplaced encoding shows.
        settings.CurrentUserId = [] { return std::string("me/1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        // The registry hands out the interface, hence the VT:: prefix; the bare name is the
        // client's class from the using declarations. The cast gives null if some other
        // implementation fills the slot, which the assertions below catch.
        friends = dynamic_cast<FriendService*>(ServiceManager::GetService<VT::FriendService>().Get());
        activity = dynamic_cast<ActivityService*>(ServiceManager::GetService<VT::ActivityService>().Get());
        ASSERT_NE(friends, nullptr) << "the client's service fills the friend slot";
        ASSERT_NE(activity, nullptr) << "the client's service fills the activity slot";
    }
    void TearDown() override {
        // Factories are set through a static call and would outlast this fixture, so the slots are
        // emptied for the next test in the same process.
        for (ServiceSlot slot :
             {ServiceSlot::Matchmaking, ServiceSlot::Squad, ServiceSlot::Friend, ServiceSlot::Activity}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
    }

    // The body is captured by value because the handler runs after this function has returned.
    // Setting the same method and path again has to replace the earlier answer; the accept cases
    // rely on that.
    void Answer(const std::string& method, const std::string& path, std::string body) {
        backend.Route(method, path, [body](const BackendRequest&) {
            return BackendResponse{200, {{"Content-Type", "application/json"}}, body};
        });
    }
    // Returns false if the operation is still open when the frame runner gives up, so callers
    // assert on the result before they read any data.
    template <class Op> bool Wait(const Op& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
    // Needs at least one received request, since back() on an empty list is undefined. The request
    // is returned by value, so it stays valid when more requests arrive.
    BackendRequest Last() const { return backend.Requests().back(); }
};

TEST_F(FriendServicesTest, FriendRequestsEncodeBothIdsAndGiveTheirCountsAndStatuses) {
    // The star as method lets this one answer serve the fetches as well as the DELETE further
    // down.
    Answer("*", "/friends/*", "[]");
    std::vector<int> shown;
    // With neither count nor skip the address has no query at all, and the callback reports -1 for
    // both.
    auto all = friends->FetchFriends(std::nullopt, std::nullopt, [&](bool, int count, int skip, const auto&) {
        shown = {count, skip};
    });
    ASSERT_TRUE(Wait(all));
    EXPECT_EQ(Last().Target, "/friends/v1/me%2F1");
    EXPECT_EQ(Last().Header("X-Profile-Id"), std::nullopt);
    EXPECT_EQ(shown, (std::vector<int>{-1, -1}));
    // A count of 0 is left out of the query, so just skip=5 is sent, yet the callback still gets
    // the 0 and 5 that were passed in.
    auto page = friends->FetchFriends(0, 5, [&](bool, int count, int skip, const auto&) { shown = {count, skip}; });
    ASSERT_TRUE(Wait(page));
    EXPECT_EQ(Last().Target, "/friends/v1/me%2F1?skip=5");
    EXPECT_EQ(shown, (std::vector<int>{0, 5}));

    // This baseline covers the next two calls together: a final count of before + 1 means that the
    // empty removal sent nothing and the decline sent a single request for both ids.
    const std::size_t before = backend.RequestCount();
    // An empty id list gives an operation that is already complete and successful, so no frames
    // are run for it.
    auto none = friends->RemoveFriends({}, [](bool) { ADD_FAILURE() << "no callback for nothing to remove"; });
    EXPECT_TRUE(none->IsComplete());
    EXPECT_TRUE(none->Data());
    // A comma inside an id becomes %2C while the separating comma stays plain, so a%2Cb,c still
    // reads as the two ids "a,b" and "c". The callback may be null.
    auto many = friends->DeclineInvites({"a,b", "c"}, nullptr);
    ASSERT_TRUE(Wait(many));
    EXPECT_EQ(backend.RequestCount(), before + 1);
    EXPECT_EQ(Last().Method, "DELETE");
    EXPECT_EQ(Last().Target, "/friends/v1/invites/me%2F1?friendIds=a%2Cb,c");

    struct Case {
        std::string answer;
        FriendService::FriendInviteAcceptedStatus status;
    };
    // The answers are JSON strings, quotes included. The lower-case not_exist shows that letter
    // case is ignored, and maybe, which names no status, falls back to UNKNOWN.
    for (const Case& c : {Case{R"("not_exist")", FriendService::FriendInviteAcceptedStatus::NOT_EXIST},
                          Case{R"("OK")", FriendService::FriendInviteAcceptedStatus::OK},
                          Case{R"("maybe")", FriendService::FriendInviteAcceptedStatus::UNKNOWN}}) {
        SCOPED_TRACE(c.answer);
        Answer("POST", "/friends/v1/*", c.answer);
        // Starts empty in each round, so a callback that never comes fails the comparison instead
        // of passing on the previous round's status.
        std::optional<FriendService::FriendInviteAcceptedStatus> got;
        auto accepted = friends->AcceptInvite(
            "x/y", [&](FriendService::FriendInviteAcceptedStatus status, const std::string&) { got = status; });
        ASSERT_TRUE(Wait(accepted));
        // The player's own id comes first and the inviter's second, each with its slash encoded,
        // so the path keeps exactly two id segments.
        EXPECT_EQ(Last().Target, "/friends/v1/me%2F1/x%2Fy");
        EXPECT_EQ(got, c.status);
    }
}

TEST_F(FriendServicesTest, InvitesSplitIntoSentAndAwaitingWithoutTheAccepted) {
    // One invite for each outcome: "a" was invited by the player, whose id matches although it is
    // written ME/1; "b" invited the player and waits; "c" is already accepted and must appear in
    // neither list.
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
    // This has to run before the Subscribe below, because it is the lack of a listener that keeps
    // the broken text from being parsed.
    EXPECT_NO_THROW(push->OnMessageReceived("FriendshipStatusChanged", "not json")) << "nobody listens: not read";
    std::vector<std::string> heard;
    Engine::Delegate<void(const std::string&, FriendshipStatusChangeType)> handler{
        [&](const std::string& id, FriendshipStatusChangeType status) {
            // The status is kept as its number, so friend_added is heard as "f 1" and
            // REQUEST_EXPIRED as "f 5".
            heard.push_back(id + " " + std::to_string(static_cast<int>(status)));
        }};
    // The handler writes to a local vector and the service outlives the test body, so it has to be
    // unsubscribed before the end.
    friends->OnFriendshipStatusChanged.Subscribe(handler);
    auto frame = [](const std::string& status) {
        return R"({"type":"FriendshipStatusChanged","payload":{"friendId":"f","status":")" + status + R"("}})";
    };
    push->OnMessageReceived("FriendshipStatusChanged", frame("friend_added"));
    push->OnMessageReceived("FriendshipStatusChanged", frame("REQUEST_EXPIRED"));
    // An unlisted status raises no event and is logged instead: three pushes go in and two are
    // heard.
    push->OnMessageReceived("FriendshipStatusChanged", frame("BEFRIENDED"));
    EXPECT_EQ(heard, (std::vector<std::string>{"f 1", "f 5"}));
    EXPECT_TRUE(log.Contains("unknown status"));
    friends->OnFriendshipStatusChanged.Unsubscribe(handler);
}

TEST_F(FriendServicesTest, ActivitiesAreFetchedByKeysInOrderAndPostedForTheirPlayer) {
    Answer("GET", "/activity/v1/*", R"([{"activityType":9,"playerId":"p","createdAt":1000,"data":{"place":5}}])");
    // Naming player p adds both onlySpecified=true and addIds=p. The skip that was not given is
    // missing from the query, and the whole target is compared, so the order of the keys counts
    // too.
    auto fetched = activity->FetchFriendActivity(20, std::nullopt, nullptr, "p");
    ASSERT_TRUE(Wait(fetched));
    EXPECT_EQ(Last().Target, "/activity/v1/me%2F1?onlySpecified=true&addIds=p&count=20");
    ASSERT_NE(fetched->Data(), nullptr);
    ASSERT_EQ(fetched->Data()->size(), 1u);
    // A reference into the operation's data, so fetched has to stay alive as long as top is used.
    const Models::FriendActivityModel& top = *fetched->Data()->front();
    EXPECT_EQ(top.ActivityType, Models::FriendActivityType::EnteredGlobalTop100);
    EXPECT_EQ(top.TryGetPlayerRankInTop(), "5") << "a number read as its text";
    EXPECT_EQ(top.TryGetLeagueId(-1), -1) << "absent: the default";

    // An empty body with status 200 is enough for a post to count as successful.
    Answer("POST", "/activity/v1", "");
    auto league = activity->PostActivityReachedNewLeague(3, 2);
    ASSERT_TRUE(Wait(league));
    EXPECT_TRUE(league->Data());
    // The arguments 3 and 2 land as league and stage in that order, and the player's id stands in
    // the body with its slash unencoded.
    EXPECT_EQ(Last().Body, R"({"activityType":8,"playerId":"me/1","data":{"leagueId":3,"leagueStageId":2}})");
    // Without a player the activity is posted for the current user, and data then holds the match
    // id alone.
    auto penta = activity->PostActivityPentakillEarnedFFA(std::nullopt, "m1");
    ASSERT_TRUE(Wait(penta));
    EXPECT_EQ(Last().Body, R"({"activityType":5,"playerId":"me/1","data":{"matchId":"m1"}})");

    int pushed = 0;
    Engine::Delegate<void(const Models::FriendActivityModel&)> handler{
        [&](const Models::FriendActivityModel&) { ++pushed; }};
    activity->OnDynamicActivityReceived.Subscribe(handler);
    // A listener is subscribed here, unlike in the friendship test's first push, so this text does
    // get read; it is dropped without an event and the count stays at 0 until the next push.
    push->OnMessageReceived("ActivityMessage", "not json");
    push->OnMessageReceived("ActivityMessage",
                            R"({"type":"ActivityMessage","payload":{"activityType":3,"playerId":"q","data":{}}})");
    EXPECT_EQ(pushed, 1) << "only the activity that reads";
    activity->OnDynamicActivityReceived.Unsubscribe(handler);
}

// The test backend's friends service keeps the friendships and requests the client makes, and pushes each
// change to the other player, as the client's own pushes read them.
TEST_F(FriendServicesTest, TheTestBackendKeepsFriendshipsAndPushesEachChangeToTheOtherPlayer) {
    // Declared before the routes that push through it, so it is destroyed after them.
    PlayerSockets sockets(backend);
    FriendRoutes routes(backend, &sockets);
    // The player's session, as its sign-in sets it: the friend requests name their player in the path alone.
    backend.OpenSession("session-me", "me/1");
    backend.Route("POST", "/signin", [](const BackendRequest&) {
        return BackendResponse{
            200, {{"Set-Cookie", std::string(TestBackend::SessionCookie) + "=session-me; Path=/"}}, ""};
    });
    // Signing in first gives the client the session cookie that the backend already knows as me/1.
    RequestManager* requests = ServiceManager::GetRequestManager();
    requests->SendRequest(requests->CreateRequest("POST", "/signin"), false, false, true);
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return requests->JWT().has_value(); }));
    // The other player's push socket.
    Engine::WebSocket other(std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    // The token in the address is the one that Bind ties to player x/y below; that is how a push
    // for x/y finds this socket.
    ASSERT_TRUE(other.Connect(backend.SocketUrl("other-token")));
    ASSERT_TRUE(backend.WaitForSocketConnections(1, std::chrono::seconds(20)));
    sockets.Bind("x/y", "other-token");
    // Reads the frames the backend has sent on the first socket anew at each call and keeps the
    // friendship changes as "friendId status". It needs the connection awaited above, since it
    // takes front().
    const auto pushedToOther = [&] {
        std::vector<std::string> texts;
        // Held in a local so that the frames being looped over stay alive; they belong to this
        // copy of the connections.
        const std::vector<SocketConnection> connections = backend.SocketConnections();
        for (const std::string& frame : connections.front().Sent) {
            // Parsing without exceptions gives a discarded value for text that is not JSON, and
            // the is_object check then skips it.
            const nlohmann::json json = nlohmann::json::parse(frame, nullptr, false);
            if (json.is_object() && json.value("type", "") == "FriendshipStatusChanged") {
                texts.push_back(json["payload"].value("friendId", "") + " " + json["payload"].value("status", ""));
            }
        }
        return texts;
    };
    using Sent = FriendService::FriendInviteSentStatus;
    using Accepted = FriendService::FriendInviteAcceptedStatus;
    // With force the friendship is made at once through AddFriend, otherwise an invite is sent. A
    // callback that never came reads as UNKNOWN, which no expectation below accepts.
    const auto send = [&](const std::string& id, bool force) {
        std::optional<Sent> status;
        auto op = force ? friends->AddFriend(id, [&](Sent s, const std::string&) { status = s; })
                        : friends->SendInvite(id, [&](Sent s, const std::string&) { status = s; });
        EXPECT_TRUE(Wait(op));
        return status.value_or(Sent::UNKNOWN);
    };
    const auto accept = [&](const std::string& id) {
        std::optional<Accepted> status;
        EXPECT_TRUE(Wait(friends->AcceptInvite(id, [&](Accepted s, const std::string&) { status = s; })));
        return status.value_or(Accepted::UNKNOWN);
    };
    // Missing data turns into the single entry "failed", so a broken fetch shows up in the
    // comparison instead of dereferencing null.
    const auto list = [&] {
        auto op = friends->FetchFriends(std::nullopt, std::nullopt, nullptr);
        EXPECT_TRUE(Wait(op));
        return op->Data() ? *op->Data() : std::vector<std::string>{"failed"};
    };

    EXPECT_EQ(send("x/y", false), Sent::OK);
    EXPECT_EQ(send("x/y", false), Sent::ALREADY_INVITED);
    EXPECT_EQ(send("me/1", false), Sent::REQUEST_TO_YOURSELF);
    // Of the three sends just the first left an invite; the repeated one and the one to the
    // player's own id added nothing.
    auto sent = friends->GetInvites(nullptr);
    ASSERT_TRUE(Wait(sent));
    EXPECT_EQ(sent->Data()->UserSentInvites(), std::vector<std::string>{"x/y"});

    // Puts z's invite straight into the backend's book, as if z had sent it. No invite from q
    // exists, hence NOT_EXIST.
    routes.Invite("z", "me/1");
    EXPECT_EQ(accept("q"), Accepted::NOT_EXIST);
    EXPECT_EQ(accept("z"), Accepted::OK);
    EXPECT_EQ(routes.FriendsOf("z"), std::vector<std::string>{"me/1"}) << "both ways";
    EXPECT_EQ(send("x/y", true), Sent::OK) << "an invite link befriends at once";
    EXPECT_EQ(send("z", true), Sent::ALREADY_FRIENDS);
    // x/y was befriended after z but is listed first, so the order is not that of befriending.
    EXPECT_EQ(list(), (std::vector<std::string>{"x/y", "z"}));
    auto count = friends->GetFriendCount(nullptr);
    ASSERT_TRUE(Wait(count));
    EXPECT_EQ(count->Data(), 2);

    // A match activity is about any player of the match, so it may name the friend; it is among the friends'
    // activities the player fetches.
    auto posted = activity->PostActivityPentakillEarnedFFA(std::string("x/y"), "m1");
    ASSERT_TRUE(Wait(posted));
    EXPECT_TRUE(posted->Data()) << "a match activity may name another player";
    auto feed = activity->FetchFriendActivity(std::nullopt, std::nullopt, nullptr, "");
    ASSERT_TRUE(Wait(feed));
    ASSERT_NE(feed->Data(), nullptr);
    ASSERT_EQ(feed->Data()->size(), 1u);
    EXPECT_EQ(feed->Data()->front()->PlayerID, "x/y");
    EXPECT_EQ(feed->Data()->front()->TryGetMatchId(), "m1");
    // z is a friend too but has posted nothing, so naming z leaves out x/y's activity and the
    // result is empty.
    auto only = activity->FetchFriendActivity(std::nullopt, std::nullopt, nullptr, "z");
    ASSERT_TRUE(Wait(only));
    EXPECT_TRUE(only->Data()->empty()) << "only the named player's";

    // From here x/y is removed and w's invite declined, so z must be the one friend left and no
    // invite may stay open on either side.
    EXPECT_TRUE(Wait(friends->RemoveFriend("x/y", nullptr)));
    routes.Invite("w", "me/1");
    EXPECT_TRUE(Wait(friends->DeclineInvite("w", nullptr)));
    EXPECT_EQ(list(), std::vector<std::string>{"z"});
    auto open = friends->GetInvites(nullptr);
    ASSERT_TRUE(Wait(open));
    EXPECT_TRUE(open->Data()->UserAwaitingInvites().empty());
    EXPECT_TRUE(open->Data()->UserSentInvites().empty()) << "the invite to x/y ended in the friendship";

    // Three calls changed something for x/y: the first invite, the forced add and the removal. The
    // refused second invite pushed nothing, and the changes with z and w went elsewhere; a fourth
    // push would break this wait or the comparison.
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] { return pushedToOther().size() == 3; }));
    EXPECT_EQ(pushedToOther(),
              (std::vector<std::string>{"me/1 REQUEST_ADDED", "me/1 FRIEND_ADDED", "me/1 FRIEND_REMOVED"}));
    const std::vector<std::string> frames = backend.SocketConnections().front().Sent;
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const std::string& f) { return f.find("\"ActivityMessage\"") != std::string::npos; }),
              0)
        << "x/y's own activity goes to its friends, not to x/y";
    // 1000 is the web socket code for a normal closure.
    other.Close(1000, "done");
}

} // namespace
} // namespace VT
