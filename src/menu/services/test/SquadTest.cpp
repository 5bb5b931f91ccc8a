/*
 * Feeds hand-written push frames and real HTTP calls through the client's squad code, then checks
 * the squad, the invitations and the team search that follow from them. A frame handed to Push
 * goes straight to the push handler, and the tests read most results right after it. What the
 * client sends in turn travels to a local test backend, so frames have to be run until the request
 * shows up in its log. The squad service and the squad controller both read the fixture's own time
 * value, which a test moves by hand. TearDown empties the service factories that SetUp installed,
 * because they are set through a static call and would outlast the fixture.
 */
#include "menu/services/Squad.h"

#include "app/Application.h"
#include "app/Telemetry.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "menu/services/Matchmaking.h"
#include "menu/services/MenuServices.h"
#include "menu/services/SquadService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/SquadRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using St = MatchmakingState;

using Testing::Dt;

// The arguments are the insides of JSON arrays, quotes included: "me","a" for players gives
// "players":["me","a"], and an empty string gives []. The frame has no field for the leader; the
// tests expect the first player to be taken as such.
std::string SquadPush(const std::string& players, const std::string& ready, const std::string& invites = "") {
    return R"({"type":"squadCurrent","payload":{"squad":{"_id":"sq/1","players":[)" + players + R"(],"ready":[)" +
           ready + R"(],"invites":[)" + invites + R"(],"createdAt":1000}}})";
}

// The client's squad service on a registry pointed at the test backend's squad routes, the squad controller and
// the search on an application object, and the player "me" signed in. Pushes are handed to the push handler.
struct SquadTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // The order of declaration matters: the squad routes are built on the matchmaker routes, and
    // both on the backend. Members are destroyed in reverse, so each goes before what it refers
    // to.
    std::unique_ptr<MatchmakerRoutes> matchmaker;
    std::unique_ptr<SquadRoutes> squads;
    WebSocketHandler* push = nullptr;
    Transport::SquadService* service = nullptr;
    Model::Squad* squad = nullptr;
    Model::Matchmaking* matchmaking = nullptr;
    // Separate from the runtime's manual clock: running frames does not change it. The UtcNow
    // callbacks capture the fixture and read this field at call time, so a new value counts from
    // the next call on.
    DateTime now = TimeUtils::UnixSecondsToUtc(1'700'000'000);

    void SetUp() override {
        // Comes first because the certificate store and the host name are taken from the backend
        // further down. A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(backend.Start());
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        squads = std::make_unique<SquadRoutes>(backend, *matchmaker);
        push = Engine::GameObject::Create("Clients").AddComponent<WebSocketHandler>();
        auto* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        auto model = std::make_shared<ProfileModel>();
        // The same id as CurrentUserId returns below, so the profile and the requests speak for
        // one player.
        model->UserId = "me";
        profile->CurrentProfile(model);
        InstallMenuServices();
        InstallProfileServiceFactories();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("me"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        // The cast yields null if something other than the transport class fills the slot, and the
        // assertion then stops the test before the pointer is used.
        service = dynamic_cast<Transport::SquadService*>(ServiceManager::GetService<SquadService>().Get());
        ASSERT_NE(service, nullptr) << "the client's service fills the squad slot";
        service->UtcNow = [this] { return now; };

        Engine::GameObject& application = Engine::GameObject::Create("Application");
        AddApplicationControllers(application);
        application.AddComponent<ApplicationSingleton>();
        matchmaking = application.GetComponent<Model::Matchmaking>();
        squad = application.GetComponent<Model::Squad>();
        ASSERT_NE(squad, nullptr);
        // The global access point has to lead to the component made here, or code that goes
        // through Instance() would work on another squad than the one the tests look at.
        ASSERT_EQ(VT::Squad::Instance(), squad);
        squad->UtcNow = [this] { return now; };
        runtime.RunFrames(1, Dt);
    }
    void TearDown() override {
        // An empty factory takes the place of the installed one in the slots listed here, so the
        // next test does not start with these.
        for (ServiceSlot slot : {ServiceSlot::Matchmaking, ServiceSlot::Squad, ServiceSlot::Friend,
                                 ServiceSlot::Activity, ServiceSlot::Profile, ServiceSlot::Player}) {
            ServiceManager::SetServiceFactory(slot, {});
        }
    }

    void Push(const std::string& frame) {
        // The opening {"type":" is 9 characters long, so the type starts at index 9 and runs to
        // the next quote. For squadCurrent that quote is at index 21 and the length is 21 - 9 =
        // 12. A frame must therefore begin exactly like this, without spaces.
        const std::string type = frame.substr(9, frame.find('"', 9) - 9);
        push->OnMessageReceived(type, frame);
    }
    // Runs frames until the operation reports completion and passes on whether that happened. Call
    // it inside ASSERT_TRUE, since what follows relies on the finished request.
    template <class Op> bool Wait(const Op& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
};

// The steps build on each other: every push meets the search state the one before left behind, so
// their order is part of the test.
TEST_F(SquadTest, ASquadChangeDrivesTheTeamSearch) {
    // Three players, all ready and nobody still invited: the search gets prepared.
    Push(SquadPush(R"("me","a","b")", R"("me","a","b")"));
    ASSERT_NE(squad->CurrentSquad(), nullptr);
    EXPECT_EQ(squad->CurrentSquad()->LeaderId, "me");
    EXPECT_TRUE(squad->IsReadyInLobby());
    EXPECT_EQ(matchmaking->GameMode, 1);
    EXPECT_EQ(matchmaking->State(), St::Preparing) << "prepared, nothing posted";

    // One member unready: the prepared search is cancelled on the backend.
    Push(SquadPush(R"("me","a","b")", R"("me","a")"));
    EXPECT_EQ(matchmaking->State(), St::None);
    // The state falls back at once, but the DELETE goes over HTTP, so frames are run until it is
    // the last request the backend saw. The empty check guards back().
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] {
        auto all = backend.Requests();
        return !all.empty() && all.back().Method == "DELETE" && all.back().Target == "/match/v1";
    }));

    // An open invitation keeps two ready members from the search.
    Push(SquadPush(R"("me","a")", R"("me","a")", R"("c")"));
    EXPECT_EQ(matchmaking->State(), St::None);

    // While placing nothing starts or stops.
    matchmaking->State(St::Placing);
    Push(SquadPush(R"("me","a")", R"("a")"));
    EXPECT_EQ(matchmaking->State(), St::Placing);
    EXPECT_FALSE(squad->IsReadyInLobby());

    // No squad: the squad goes, the search stays.
    const SquadModel* before = squad->CurrentSquad();
    const SquadModel* heardOld = nullptr;
    // Starts as true so that the later EXPECT_FALSE can pass only if the delegate ran and was
    // given a null new squad.
    bool heardNew = true;
    Engine::Delegate<void(const SquadModel*, const SquadModel*)> changed{[&](const SquadModel* o, const SquadModel* n) {
        heardOld = o;
        heardNew = n != nullptr;
    }};
    ISquad& screens = *squad;
    screens.AddOnCurrentSquadChanged(changed);
    Push(R"({"type":"squadCurrent","payload":{"squad":null}})");
    EXPECT_EQ(squad->CurrentSquad(), nullptr);
    EXPECT_EQ(heardOld, before);
    EXPECT_FALSE(heardNew);
    EXPECT_EQ(matchmaking->State(), St::Placing);

    // A record without players is no squad.
    Push(SquadPush("", ""));
    EXPECT_EQ(squad->CurrentSquad(), nullptr);
    EXPECT_TRUE(log.Contains("without players"));
    EXPECT_EQ(screens.CurrentSquad(), nullptr);
    // The delegate captures locals by reference, so it has to be taken off before they go out of
    // scope.
    screens.RemoveOnCurrentSquadChanged(changed);
}

TEST_F(SquadTest, InvitationsExpireThirtyDeviceSecondsAfterArrivalAndAreDeclined) {
    // The extra 700 ms show how the expiry is rounded: it is counted from the whole second, so
    // 1'700'000'000.7 gives 1'700'000'030 and not 030.7.
    now = TimeUtils::UnixSecondsToUtc(1'700'000'000) + TimeSpan::FromMilliseconds(700);
    const std::string invite = R"({"type":"squadInvite","payload":{"squad":{"_id":"sq/2","players":["x"]}}})";
    Push(invite);
    // The same invitation twice is kept as two entries; nothing merges them by squad id.
    Push(invite);
    ASSERT_EQ(squad->SquadInvites().size(), 2U);
    EXPECT_EQ(TimeUtils::UtcToUnixSeconds(squad->SquadInvites()[0]->State.ExpiryTimestamp), 1'700'000'030);
    // The result is now minus expiry, 0.7 - 30 = -29.3, so it is negative while the invitation
    // still has time left.
    EXPECT_NEAR(squad->SquadInvites()[0]->State.SecondsUntilExpire(now), -29.3, 1e-6);

    int removed = 0;
    Engine::Delegate<void(const VT::Squad::InvitePtr&)> onRemoved{[&](const VT::Squad::InvitePtr&) { ++removed; }};
    squad->OnInviteRemoved.Subscribe(onRemoved);
    // Exactly at the expiry the invitations must still be there; one millisecond later they go.
    // The frames only give the controller the chance to look, the time itself is moved by hand.
    now = TimeUtils::UnixSecondsToUtc(1'700'000'030);
    runtime.RunFrames(40, Dt);
    EXPECT_EQ(squad->SquadInvites().size(), 2U) << "not before the expiry";
    now = now + TimeSpan::FromMilliseconds(1);
    runtime.RunFrames(31, Dt);
    EXPECT_TRUE(squad->SquadInvites().empty());
    EXPECT_EQ(removed, 2) << "both invitations of the squad, one event each";
    // Expiry also declines the invitation on the backend. The slash of sq/2 is sent as %2F, so the
    // id stays one segment of the path.
    ASSERT_TRUE(Testing::RunFramesUntil(runtime, [&] {
        auto all = backend.Requests();
        return !all.empty() && all.back().Method == "DELETE" && all.back().Target == "/squad/v1/sq%2F2/invite";
    }));
    squad->OnInviteRemoved.Unsubscribe(onRemoved);
}

TEST_F(SquadTest, AProgressResetDropsTheInvitationsButNotTheSquad) {
    Push(SquadPush(R"("me")", ""));
    Push(R"({"type":"squadInvite","payload":{"squad":{"_id":"sq/3","players":["y"]}}})");
    ASSERT_EQ(squad->SquadInvites().size(), 1U);
    bool cleared = false;
    Engine::Delegate<void()> onCleared{[&] { cleared = true; }};
    squad->OnInvitesCleared.Subscribe(onCleared);
    // The event is raised by hand in place of a real reset. The invitations have to be gone as
    // soon as Invoke returns, with no frame run in between.
    ServiceManager::GetService<ProfileService>()->OnProfileProgressReset.Invoke(true, nullptr, DateTime());
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(squad->SquadInvites().empty());
    EXPECT_NE(squad->CurrentSquad(), nullptr);
    squad->OnInvitesCleared.Unsubscribe(onCleared);
}

TEST_F(SquadTest, RequestsCarryTheirBodiesAndAcceptFailuresMapToErrors) {
    // Creating a squad ends with a readiness request, which is why the last recorded request is
    // the one examined. The 41 comes back as balanceVersion, and pings is an empty object.
    auto created = service->CreateSquad(41, nullptr);
    ASSERT_TRUE(Wait(created));
    BackendRequest readiness = backend.Requests().back();
    EXPECT_EQ(readiness.Target, "/squad/v1/readiness?buildVersion=2676");
    EXPECT_EQ(readiness.Body, R"({"ready":false,"balanceVersion":41,"pings":{}})");
    EXPECT_EQ(readiness.Header("X-Profile-Id"), "me");

    auto leader = service->ChangeSquadLeader("a", 41, nullptr);
    ASSERT_TRUE(Wait(leader));
    // The body names the new leader and nothing else; the 41 passed along does not appear in it.
    EXPECT_EQ(backend.Requests().back().Body, R"({"leader":"a"})");

    struct Case {
        int status;
        Transport::SquadInviteError error;
    };
    // Three statuses have an error of their own, while 500 stands for a status without one and
    // becomes Unknown.
    for (const Case& c :
         {Case{403, Transport::SquadInviteError::FullLobby}, Case{404, Transport::SquadInviteError::SquadNotFound},
          Case{409, Transport::SquadInviteError::AlreadyInSquad}, Case{500, Transport::SquadInviteError::Unknown}}) {
        SCOPED_TRACE(c.status);
        backend.InjectFault("PUT", "/squad/v1/*", BackendFault{0, c.status, {}, false, 1});
        // Both ways of hearing about the failure write into one list, so the comparison below
        // checks their order too: first the event, then the callback. For 403 it holds the number
        // of FullLobby followed by " a/b", then "failed a/b".
        std::vector<std::string> order;
        Engine::Delegate<void(Transport::SquadInviteError, const std::string&)> failed{
            [&](Transport::SquadInviteError error, const std::string& id) {
                order.push_back(std::to_string(static_cast<int>(error)) + " " + id);
            }};
        service->OnInviteAcceptedFailed.Subscribe(failed);
        auto accepted = service->AcceptInvite("a/b", [&](bool success, const std::string& id) {
            order.push_back(std::string(success ? "ok " : "failed ") + id);
        });
        ASSERT_TRUE(Wait(accepted));
        // The path carries the escaped id, while the event and the callback hand back the plain
        // a/b.
        EXPECT_EQ(backend.Requests().back().Target, "/squad/v1/a%2Fb/invite");
        EXPECT_EQ(order, (std::vector<std::string>{std::to_string(static_cast<int>(c.error)) + " a/b", "failed a/b"}));
        // The list and the delegate belong to this round of the loop, and so does the fault
        // cleared next; neither may reach into the following case.
        service->OnInviteAcceptedFailed.Unsubscribe(failed);
        backend.ClearFaults();
    }
}

TEST_F(SquadTest, LeadershipAndSpaceDecideWhoMayBeInvited) {
    // Hides the fixture's member of the same name within this test. Through it the interface's
    // view of the rules is checked next to the service's own methods.
    const Transport::ISquadService& squads = *service;
    // Without a squad the player counts as leader and has space, so a first invitation is not held
    // back.
    EXPECT_TRUE(service->AmILeader()) << "without a squad";
    EXPECT_TRUE(service->HasSpace());
    EXPECT_TRUE(squads.LeaderOfSquad());
    EXPECT_TRUE(squads.CurrentSquadHasSpace());
    // Three players fill the squad, and "a" comes first, so the player neither leads nor has room.
    Push(SquadPush(R"("a","ME","b")", ""));
    EXPECT_FALSE(service->HasSpace());
    EXPECT_FALSE(service->AmILeader());
    EXPECT_FALSE(squads.CurrentSquadHasSpace());
    EXPECT_FALSE(squads.LeaderOfSquad());
    EXPECT_FALSE(squads.Is3x3AllowedForPlayer("a")) << "not a friend";
    Push(SquadPush(R"("ME","a")", ""));
    EXPECT_TRUE(service->AmILeader()) << "the leader's id compared without letter case";
    EXPECT_TRUE(service->IsPlayerInMySquad("a"));
    // Membership is compared exactly, unlike leadership: "a" is in the squad, "A" is not.
    EXPECT_FALSE(service->IsPlayerInMySquad("A"));
}

// The backend takes a squad invitation only from the squad's leader, for a friend who has team battles, while
// the squad has room; only a taken one reaches the friend.
TEST_F(SquadTest, TheBackendTakesInvitationsFromTheLeaderForPlayersWithTeamBattlesOnly) {
    squads->SetTeamBattleUnlocked([](const std::string& userId) { return userId != "locked"; });
    // Sends one request in the name of a given user, so a single client can act for other players
    // too, and returns the HTTP status, or 0 if there was no response. The wait is checked with
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    auto send = [&](const std::string& user, const std::string& method, const std::string& path,
                    const std::string& body) {
        RequestManager* requests = ServiceManager::GetRequestManager();
        auto request = requests->CreateRequest(method, path, RequestData(body), user, false, false);
        bool done = false;
        request->SetFinishCallback([&done](const HTTPRequest&) { done = true; });
        requests->SendRequest(request, false, false, false);
        EXPECT_TRUE(Testing::RunFramesUntil(runtime, [&] { return done; }));
        return request->Response() ? request->Response()->StatusCode : 0;
    };
    auto created = service->CreateSquad(1, nullptr);
    ASSERT_TRUE(Wait(created));
    const std::string record = squads->SquadOf("me");
    // The searched text "_id":" is 7 characters long, so adding 7 lands on the first character of
    // the id, which ends at the next quote.
    const std::size_t idAt = record.find(R"("_id":")") + 7;
    const std::string squadId = record.substr(idAt, record.find('"', idAt) - idAt);
    ASSERT_EQ(send("mate", "PUT", "/squad/v1/" + squadId + "/player", ""), 200);

    struct Case {
        const char* caller;
        const char* friendId;
        int status;
    };
    // All three cases run with two players in the squad, so lack of room cannot be the cause of a
    // refusal. "mate" is a member but not the leader, "locked" fails the unlock check set above,
    // and "f2" passes both.
    for (const Case& c : {Case{"mate", "f1", 403}, Case{"me", "locked", 403}, Case{"me", "f2", 200}}) {
        SCOPED_TRACE(std::string(c.caller) + " invites " + c.friendId);
        EXPECT_EQ(send(c.caller, "POST", "/squad/v1/invite", std::string(R"({"friendId":")") + c.friendId + "\"}"),
                  c.status);
        const std::vector<std::string> pushes = matchmaker->PushTypes(c.friendId);
        // A refused invitation must leave no push behind, and an accepted one leaves exactly one.
        EXPECT_EQ(std::count(pushes.begin(), pushes.end(), "squadInvite"), c.status == 200 ? 1 : 0);
    }
    // The third player fills the squad, so even the leader is now refused for a friend who has
    // team battles.
    ASSERT_EQ(send("third", "PUT", "/squad/v1/" + squadId + "/player", ""), 200);
    EXPECT_EQ(send("me", "POST", "/squad/v1/invite", R"({"friendId":"f3"})"), 403) << "full";
}

} // namespace
} // namespace VT
