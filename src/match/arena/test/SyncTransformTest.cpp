/*
 * Tests how avatar transforms and rigid bodies travel between owner, server and the other clients.
 * Avatar tests mostly send hand-made reports with chosen clocks, or drive the input axes, and then
 * compare the server's view with each peer's copy, including refused reports, faults, silence,
 * teleports and flushes. Body tests spawn a networked object with a client owner and watch its
 * velocity arrive. The avatar fixture's Begin waits until the server has taken a first report from
 * each owner, because the later checks measure against the last accepted position and clock.
 */
#include "match/arena/SyncTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/SyncRigidbody.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "testing/match/ArenaMatch.h"

#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;

struct SyncTest : ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;

    // As a host the server plays itself, so u2 is not joined and second stays null; a test that
    // reports through second needs the dedicated form.
    void Begin(bool host = false) {
        StartMatch(host);
        first = &Join("u1");
        if (!host) {
            second = &Join("u2");
        }
        UntilInProgress();
        // Until every owner holds its authority and the server has its first report.
        ASSERT_TRUE(harness->StepUntil([&] {
            return server->Run([&] {
                for (const char* user : {"u1", "u2"}) {
                    const SyncTransform* sync = ServerSync(user);
                    // A user without an avatar on the server is skipped instead of holding up the
                    // wait. A time of zero or less means that no report has been taken yet.
                    if (sync && sync->LastReportAt() <= 0.0F) {
                        return false;
                    }
                }
                return true;
            });
        }));
    }
    SyncTransform* ServerSync(const std::string& user) { return PartOn<SyncTransform>(*server, user); }
    // Sends a 1002 report as the peer's client, for the avatar of the user.
    void Report(Peer& from, const std::string& user, const Vector3& position, float time) {
        const std::uint32_t netId = AvatarOn(from, user)->netId();
        from.Run([&] {
            TransformMessage message{.NetID = netId, .Position = position, .YRotation = 90, .Time = time};
            from.Client()->Send(TransformMessage::SendDataMsg, message, SyncTransform::Channel);
        });
    }
};

TEST_F(SyncTest, TheServerKeepsOnlyNewerReportsOfTheOwnerAndClientsApplyEqualRelayTimes) {
    Begin();
    SyncTransform* sync = ServerSync("u1");
    // Stop u1's own sends from interfering: a pause, then silence reports by hand.
    const float base = server->Run([] { return Engine::Time::time(); }) + 100.0F;
    Report(*first, "u1", {1, 0, 0}, base);
    harness->Step(1);
    Report(*first, "u1", {2, 0, 0}, base);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1) << "an equal send time is dropped";
    Report(*first, "u1", {1.5F, 0, 0}, base - 1);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1) << "an older one too";
    // The time is newer and the position close, so ownership is the one thing left that can refuse
    // it.
    Report(*second, "u1", {1.2F, 0, 0}, base + 5);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1) << "a non-owner is ignored";

    SyncTransform* copy = PartOn<SyncTransform>(*second, "u1");
    second->Run([&] {
        // Relay times are compared less strictly than the owner's reports: the server demands a
        // newer time, while a client copy also takes an equal one and drops just the older.
        copy->ChangeNetworkPosition({3, 0, 0}, Quaternion::identity, 500);
        copy->ChangeNetworkPosition({4, 0, 0}, Quaternion::identity, 500);
        EXPECT_FLOAT_EQ(copy->NetworkPosition.x, 4) << "an equal relay time is applied";
        copy->ChangeNetworkPosition({5, 0, 0}, Quaternion::identity, 499);
        EXPECT_FLOAT_EQ(copy->NetworkPosition.x, 4) << "an older relay is dropped";
    });
}

TEST_F(SyncTest, AnImplausibleReportIsRefusedCountedAndTheServersViewKept) {
    Begin();
    SyncTransform* sync = ServerSync("u1");
    const float base = server->Run([] { return Engine::Time::time(); }) + 100.0F;
    Report(*first, "u1", {1, 0, 0}, base);
    harness->Step(1);
    ASSERT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1);
    // Read as a starting value so that the check counts just the two refusals caused here.
    const int before = server->Run([&] { return sync->RefusedReports(); });
    // 23 m in 0.15 s would be more than 150 m/s. The next report fails for another reason, since z
    // = 40 lies outside the level.
    Report(*first, "u1", {24, 0, 0}, base + 0.15F);
    harness->Step(1);
    Report(*first, "u1", {1, 0, 40}, base + 0.3F);
    harness->Step(1);
    EXPECT_EQ(server->Run([&] { return sync->RefusedReports(); }), before + 2) << "too far, then outside the level";
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1);
    // 0.5 m from the last accepted point, 0.45 s later. That the server takes it shows that
    // refusals moved neither its view nor its clock.
    Report(*first, "u1", {1.5F, 0, 0}, base + 0.45F);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1.5F) << "a plausible one goes through";
    // A client that restarts its clock after a silence: measured by the server's clock alone.
    harness->Step(45);
    Report(*first, "u1", {4.5F, 0, 0}, base - 50.0F);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 4.5F) << "walked while silent";
}

// A refused report is a fault only from where the owner cannot be: beyond its reach and a teleport's length of
// both the server's view and its last report taken. An owner that has not yet seen the server teleport it
// reports from near its last report: refused, no fault.
TEST_F(SyncTest, AReportFromWhereTheOwnerCannotBeIsAFaultAndALaggingOwnersIsOnlyRefused) {
    Begin();
    SyncTransform* sync = ServerSync("u1");
    server->Run([&] { sync->_timeToPanic = 100.0F; }); // the owner's own reports stay stale below
    const float base = server->Run([] { return Engine::Time::time(); }) + 100.0F;
    Report(*first, "u1", {1, 0, 0}, base);
    harness->Step(1);
    ASSERT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 1);
    // Where a report sent this many seconds after the last one taken stops being the lag's and becomes a fault.
    const auto edge = [&](float elapsed) {
        return server->Run([&] {
            const Movement* movement = PartOn<Movement>(*server, "u1");
            const float speed = movement->TopSpeed() + movement->PlayerMovementData.MaxVelocityMagnitude;
            return speed * elapsed + SyncTransform::ReportDistanceMargin +
                   PartOn<SyncTransformTeleportator>(*server, "u1")->MaxTeleportDistance;
        });
    };
    // Counts the refusals charged to the connection that owns the avatar. The number accumulates
    // over the whole test.
    const auto faults = [&] {
        return server->Run(
            [&] { return sync->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused); });
    };
    struct Case {
        const char* what;
        Vector3 at;
        float elapsed;
        std::uint32_t faults;
    };
    const float near = edge(0.15F);
    // Beyond the level's border a report would be refused for its place and not for its distance,
    // so the edge has to lie within it.
    ASSERT_LT(near, 24.0F) << "the cases lie inside the level";
    // The last report taken is (1, 0, 0), so the distance is simply the size of z, and 0.05 m on
    // either side of the edge decides. All three use the same time: a refused report does not
    // become the last one taken, so base remains the reference. The first is still refused, being
    // beyond walking reach though within a teleport's length.
    for (const Case& c : {Case{"within the lag", {1, 0, near - 0.05F}, 0.15F, 0},
                          Case{"a step past it", {1, 0, near + 0.05F}, 0.15F, 1},
                          Case{"a step past it the other way", {1, 0, -near - 0.05F}, 0.15F, 2}}) {
        const int refused = server->Run([&] { return sync->RefusedReports(); });
        Report(*first, "u1", c.at, base + c.elapsed);
        harness->Step(1);
        EXPECT_EQ(server->Run([&] { return sync->RefusedReports(); }), refused + 1) << c.what;
        EXPECT_EQ(faults(), c.faults) << c.what;
        EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.z; }), 0) << c.what;
    }

    // The server teleports the avatar far off; the owner, which has not seen it, still reports from near x = 1.
    server->Run([&] { PartOn<Movement>(*server, "u1")->TeleportOnServer({-12, 0, -12}, Quaternion::identity, 0); });
    harness->Step(45); // past the pause after a teleport
    const float later = edge(0.3F);
    // The difference in z alone is later - 0.5 + 12, that is later + 11.5, so the point is out of
    // reach of the server's view for whatever edge the movement data gives. Closeness to the last
    // report is then what excuses it.
    ASSERT_GT(Vector3::Distance({-12, 0, -12}, {1, 0, later - 0.5F}), later + 1.0F);
    Report(*first, "u1", {1, 0, later - 0.5F}, base + 0.3F);
    harness->Step(1);
    EXPECT_EQ(faults(), 2U) << "from near its last report: the owner lags";
    ASSERT_GT(Vector3::Distance({-12, 0, -12}, {1, 0, later + 0.5F}), later + 1.0F);
    // Now 0.5 m beyond the edge measured from the last report as well, so neither reference
    // explains the position and the third fault is counted.
    Report(*first, "u1", {1, 0, later + 0.5F}, base + 0.3F);
    harness->Step(1);
    EXPECT_EQ(faults(), 3U) << "far from both";
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), -12);
}

// Uses real input and physics in place of hand-made reports, to show that the plausibility limits
// leave room for walking and a knock-back together.
TEST_F(SyncTest, AnHonestOwnerWalkingAndKnockedBackIsFollowedEverywhereWithoutARefusal) {
    Begin();
    SetAxis(*first, "Horizontal", 1);
    harness->Step(60);
    Movement* own = PartOn<Movement>(*first, "u1");
    // The push is given to the owner's body in the owner's world, since that peer simulates the
    // avatar and the server learns of it through reports.
    first->Run([&] { own->GetComponent<Engine::Rigidbody>()->setVelocity({0, 0, 12}); });
    harness->Step(60);
    SetAxis(*first, "Horizontal", 0);
    // Two seconds without input let the avatar come to rest and the last reports arrive, so that
    // the narrow tolerances below compare settled positions.
    harness->Step(120);
    const Vector3 owner = PositionOn(*first, "u1");
    EXPECT_GT(owner.x, 4.0F) << "walked";
    EXPECT_GT(owner.z, 2.0F) << "pushed";
    EXPECT_EQ(server->Run([&] { return ServerSync("u1")->RefusedReports(); }), 0);
    const Vector3 atServer = PositionOn(*server, "u1");
    EXPECT_NEAR(atServer.x, owner.x, 0.05);
    EXPECT_NEAR(atServer.z, owner.z, 0.05);
    const Vector3 atOther = PositionOn(*second, "u1");
    EXPECT_NEAR(atOther.x, owner.x, 0.3) << "the remote copy kept pace";
    EXPECT_NEAR(atOther.z, owner.z, 0.3);
}

TEST_F(SyncTest, ARemoteCopyKeepsPaceWithAWalkingAvatar) {
    Begin();
    SetAxis(*first, "Horizontal", 1);
    harness->Step(90);
    const float owner = PositionOn(*first, "u1").x;
    const float other = PositionOn(*second, "u1").x;
    // One relay interval and the link's delay behind, not falling ever further back.
    EXPECT_GT(other, owner - 2.5F);
    EXPECT_GT(other, 3.0F);
}

TEST_F(SyncTest, SilenceOrALinkPullPutsTheServerInPanicAndAfterSilenceAnyClockIsAccepted) {
    Begin();
    SyncTransform* sync = ServerSync("u1");
    EXPECT_FALSE(server->Run([&] { return sync->IsInPanic(); }));
    // A link speed above zero counts as panic at once, without a frame being stepped. It is set
    // back to zero so that the rest measures silence alone.
    server->Run([&] { PartOn<Movement>(*server, "u1")->LinkSpeed = 3.0F; });
    EXPECT_TRUE(server->Run([&] { return sync->IsInPanic(); })) << "a link pull";
    server->Run([&] { PartOn<Movement>(*server, "u1")->LinkSpeed = 0.0F; });
    // A report from far ahead makes the owner's real ones look old: silence as the server sees it.
    const float future = server->Run([] { return Engine::Time::time(); }) + 1000.0F;
    // Repeats the position the server already has, so distance cannot refuse it and the future
    // clock is taken.
    Report(*first, "u1", PositionOn(*server, "u1"), future);
    harness->Step(1);
    ASSERT_FLOAT_EQ(server->Run([&] { return sync->LastClientCmdTime; }), future);
    bool panicked = false;
    // Polled in each of the 60 frames because the panic is short: it starts after 0.5 s of silence
    // and ends when the next real report is accepted with a fresh clock. A single look at the end
    // would miss it.
    for (int frame = 0; frame < 60; ++frame) {
        harness->Step(1);
        panicked = panicked || server->Run([&] { return sync->IsInPanic(); });
    }
    EXPECT_TRUE(panicked) << "the owner's real reports looked old for more than 0.5 s";
    EXPECT_FALSE(server->Run([&] { return sync->IsInPanic(); })) << "its clock was forgotten and taken again";
    EXPECT_LT(server->Run([&] { return sync->LastClientCmdTime; }), future);
}

// Teleports on the server and then tries a report that is new and only 0.5 m off, first inside the
// pause and again after it.
TEST_F(SyncTest, ATeleportHoldsBackTheOwnersReportsAndEveryCopyJumps) {
    Begin();
    Movement* movement = PartOn<Movement>(*server, "u1");
    SyncTransform* sync = ServerSync("u1");
    server->Run([&] { movement->TeleportOnServer({8, 0, 8}, Quaternion::identity, Engine::Time::time()); });
    harness->Step(3);
    const float base = server->Run([] { return Engine::Time::time(); }) + 100.0F;
    Report(*first, "u1", {8.5F, 0, 8}, base);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 8) << "paused";
    EXPECT_NEAR(PositionOn(*first, "u1").x, 8, 1e-4) << "the owner jumped";
    EXPECT_NEAR(PositionOn(*second, "u1").x, 8, 1e-4) << "the others too";
    // With the four frames stepped before, 44 frames or about 0.73 s have passed since the
    // teleport, just beyond the 0.65 s pause.
    harness->Step(40);
    Report(*first, "u1", {8.5F, 0, 8}, base + 1);
    harness->Step(1);
    EXPECT_FLOAT_EQ(server->Run([&] { return sync->NetworkPosition.x; }), 8.5F) << "after 0.65 s";
}

TEST_F(SyncTest, AnOwnersTeleportCommandIsRefusedOutsideTheLevelTooFarOrWithAClockAhead) {
    Begin();
    auto* teleportator = PartOn<SyncTransformTeleportator>(*server, "u1");
    SyncTransform* sync = ServerSync("u1");
    // Start and clock are read once. The refused cases leave the server's view where it was, so
    // each destination is still measured from the same point; the accepted case comes last because
    // it moves the avatar.
    const Vector3 start = server->Run([&] { return sync->NetworkPosition; });
    const float clock = server->Run([&] { return sync->LastReportSendTime(); });
    struct Case {
        Vector3 destination;
        float time;
        bool accepted;
    };
    // In order: outside the level, too far at 20 m, a clock 100 s ahead, a time no newer than the
    // last one taken, and a 3 m jump with a slightly newer clock that must pass.
    for (const Case& c :
         {Case{start + Vector3{0, 0, 40}, clock + 0.1F, false}, Case{start + Vector3{0, 0, 20}, clock + 0.1F, false},
          Case{start + Vector3{3, 0, 0}, clock + 100.0F, false},
          Case{start + Vector3{3, 0, 0}, sync->LastClientCmdTime, false},
          Case{start + Vector3{3, 0, 0}, clock + 0.1F, true}}) {
        const int refused = server->Run([&] { return teleportator->RefusedTeleports(); });
        // Calls the command's server side directly. No frame is stepped between the cases, so the
        // owner's own reports cannot change the view meanwhile.
        server->Run([&] { teleportator->CmdTeleport(c.destination, Quaternion::identity, c.time); });
        // An unchanged refusal count means that the teleport was accepted.
        EXPECT_EQ(server->Run([&] { return teleportator->RefusedTeleports(); }) == refused, c.accepted)
            << c.destination.x << "," << c.destination.z << " at " << c.time;
    }
    EXPECT_NEAR(server->Run([&] { return sync->NetworkPosition.x; }), start.x + 3, 1e-4);
}

TEST_F(SyncTest, NothingIsSentBeforeTheMatchIsInProgressAndALateJoinerSeesTheServersPosition) {
    // Two players join a match set up for three, so it does not start by itself and the input
    // before the fight can be tested.
    StartMatch(false, 3);
    Peer& owner = Join("u1");
    Join("u2");
    SetAxis(owner, "Vertical", 1);
    harness->Step(30);
    EXPECT_NEAR(PositionOn(owner, "u1").z, 0, 1e-3) << "no steps before the fight";
    EXPECT_FLOAT_EQ(server->Run([&] { return ServerSync("u1")->NetworkPosition.z; }), 0);
    // The forward axis is released before the start, so that the walk afterwards runs along x
    // alone.
    SetAxis(owner, "Vertical", 0);
    SetAxis(owner, "Horizontal", 1);
    server->Run([&] { session->State = GameSessionState::InProgress; });
    harness->Step(60);
    SetAxis(owner, "Horizontal", 0);
    // Gives the last reports time to reach the server, so that the position read next is the final
    // one.
    harness->Step(20);
    const float atServer = PositionOn(*server, "u1").x;
    // Makes sure that the avatar really left the start; at x = 0 a late joiner showing the spawn
    // point would pass.
    ASSERT_GT(atServer, 1.0F);
    Peer& late = Join("u3");
    harness->Step(30);
    EXPECT_NEAR(PositionOn(late, "u1").x, atServer, 0.05) << "the late joiner sees where the server has it";
}

TEST_F(SyncTest, AFlushPutsEveryCopyAtTheServersPosition) {
    Begin();
    SyncTransform* sync = ServerSync("u2");
    server->Run([&] { sync->CallRpcFlush({5, 0, -5}); });
    harness->Step(3);
    EXPECT_NEAR(PositionOn(*first, "u2").z, -5, 1e-3);
    EXPECT_NEAR(PositionOn(*second, "u2").z, -5, 1e-3) << "the owner's copy too";

    SyncTransform* copy = PartOn<SyncTransform>(*first, "u1");
    SyncTransform* other = PartOn<SyncTransform>(*second, "u1");
    const Vector3 atServer = server->Run([&] { return ServerSync("u1")->NetworkPosition; });
    // Spoils the second client's copy on purpose. The peers hold separate objects, so the server's
    // view is unaffected and can repair it.
    second->Run([&] { other->NetworkPosition = {9, 0, 9}; });
    // The owner asks the server for a flush. The server answers with its own position, which
    // replaces the false x = 9 on the other client.
    first->Run([&] { copy->CallCmdFlush(); });
    harness->Step(3);
    EXPECT_NEAR(second->Run([&] { return other->NetworkPosition.x; }), atServer.x, 0.2)
        << "the owner's flush re-sends the server's view to everyone";
}

// On a host, server and client share one peer, so this covers the path where the owner's report
// needs no message.
TEST_F(SyncTest, AHostsOwnAvatarReportsStraightIntoTheServerAndItsTeleportIsRaisedTwice) {
    StartMatch(true, 2);
    Join("u1");
    UntilInProgress();
    Player* mine = server->Run([] { return Player::My(); });
    ASSERT_NE(mine, nullptr);
    Movement* movement = server->Run([&] { return mine->GetComponent<Movement>(); });
    int raised = 0;
    server->Run([&] { movement->OnTeleport.Subscribe([&](Vector3) { ++raised; }); });
    server->Run([&] { movement->TeleportOnServer({2, 0, 2}, Quaternion::identity, Engine::Time::time()); });
    harness->Step(3);
    // One teleport raises the event twice on the same Movement, so a subscriber on a host must
    // cope with the repetition.
    EXPECT_EQ(raised, 2);
    // Waits out the 0.65 s in which reports are held back after a teleport, since the walk would
    // otherwise not show.
    harness->Step(45);
    SetAxis(*server, "Vertical", 1);
    harness->Step(30);
    const auto* sync = server->Run([&] { return mine->GetComponent<SyncTransform>(); });
    // The teleport left the avatar at z = 2, so a value past 2.5 can only come from the half
    // second of walking.
    EXPECT_GT(server->Run([&] { return sync->NetworkPosition.z; }), 2.5F) << "reported without a message";
    EXPECT_EQ(server->Run([&] { return sync->RefusedReports(); }), 0);
}

} // namespace
} // namespace VT::ArenaTest

namespace VT::ArenaTest {
namespace {

struct RigidbodySyncTest : ArenaMatch {
    // A body spawned by the server with the first client as its owner; its net id.
    std::uint32_t SpawnOwnedBody(UpdateType source) {
        return server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(BodyTemplate);
            // Set on the server's object before it is spawned. The tests set the same source by
            // hand on each client's copy afterwards.
            object->GetComponent<SyncRigidbody>()->UpdateType = source;
            server->Server()->Spawn(*object);
            Engine::NetworkIdentity* identity = object->GetComponent<Engine::NetworkIdentity>();
            // Ownership goes to the first connection, so the peer that a test treats as the owner
            // has to join first.
            identity->AssignClientAuthority(server->Server()->Connections().front());
            return identity->netId();
        });
    }
};

TEST_F(RigidbodySyncTest, AnOwnersBodyStateReachesTheOthersAndComesBackOnlyWhenAsked) {
    StartMatch();
    Engine::Testing::Peer& owner = Join("u1");
    Engine::Testing::Peer& other = Join("u2");
    const std::uint32_t netId = SpawnOwnedBody(UpdateType::LocalPlayer);
    harness->Step(5);
    auto body = [&](Engine::Testing::Peer& peer) { return peer.FindNetObject<Engine::Rigidbody>(netId); };
    for (Engine::Testing::Peer* peer : {&owner, &other}) {
        peer->Run(
            [&] { body(*peer)->gameObject().GetComponent<SyncRigidbody>()->UpdateType = UpdateType::LocalPlayer; });
    }
    owner.Run([&] { body(owner)->setVelocity({1, 0, 0}); });
    // 12 frames are 0.2 s, enough for the 0.15 s send interval to pass and the state to travel on
    // through the server.
    harness->Step(12);
    EXPECT_NEAR(other.Run([&] { return body(other)->velocity().x; }), 1, 1e-4) << "through the server";
    EXPECT_NEAR(server->Run([&] { return body(*server)->velocity().x; }), 1, 1e-4);
    // The owner's copy moves on; the server's echo of the older state is not applied to it.
    owner.Run([&] { body(owner)->setVelocity({2, 0, 0}); });
    server->Run([&] {
        body(*server)->gameObject().GetComponent<SyncRigidbody>()->CallRpcReceiveData({}, Engine::Quaternion::identity,
                                                                                      {1, 0, 0}, {});
    });
    harness->Step(2);
    EXPECT_NEAR(owner.Run([&] { return body(owner)->velocity().x; }), 2, 1e-4);
    // With this flag set the owner's copy accepts the server's state as well, so the same kind of
    // call that was just ignored now changes its velocity to 3.
    owner.Run([&] { body(owner)->gameObject().GetComponent<SyncRigidbody>()->ReceiveDataAsLocalPlayer = true; });
    server->Run([&] {
        body(*server)->gameObject().GetComponent<SyncRigidbody>()->CallRpcReceiveData({}, Engine::Quaternion::identity,
                                                                                      {3, 0, 0}, {});
    });
    harness->Step(2);
    EXPECT_NEAR(owner.Run([&] { return body(owner)->velocity().x; }), 3, 1e-4);
}

// Each source sends once its clock is past 0.15 s, not on reaching it: at 60 frames a second the ninth frame's
// clock sums to exactly 0.15 s, so a state arrives every tenth frame.
TEST_F(RigidbodySyncTest, EachSourceStreamsTheBodyStateOnlyOnceItsClockIsPastTheSendInterval) {
    StartMatch();
    Engine::Testing::Peer& owner = Join("u1");
    Engine::Testing::Peer& other = Join("u2");
    // Both directions run in the same match, each with a body of its own that is destroyed at the
    // end of the round.
    for (const UpdateType source : {UpdateType::Server, UpdateType::LocalPlayer}) {
        SCOPED_TRACE(source == UpdateType::Server ? "server" : "owner");
        const std::uint32_t netId = SpawnOwnedBody(source);
        harness->Step(5);
        auto body = [&](Engine::Testing::Peer& peer) { return peer.FindNetObject<Engine::Rigidbody>(netId); };
        for (Engine::Testing::Peer* peer : {&owner, &other}) {
            peer->Run([&] { body(*peer)->gameObject().GetComponent<SyncRigidbody>()->UpdateType = source; });
        }
        Engine::Testing::Peer& sender = source == UpdateType::Server ? *server : owner;
        sender.Run([&] { body(sender)->setVelocity({5, 0, 0}); });
        // The watching client marks its copy after every frame; a state's arrival overwrites the mark.
        other.Run([&] { body(other)->setVelocity({-1, 0, 0}); });
        std::vector<int> arrivals;
        for (int frame = 0; frame < 60; ++frame) {
            harness->Step(1);
            other.Run([&] {
                if (body(other)->velocity().x != -1) {
                    arrivals.push_back(frame);
                }
                body(other)->setVelocity({-1, 0, 0});
            });
        }
        // Sixty frames at one state every ten give about six arrivals. Requiring four keeps the
        // gap check below from passing on an empty or nearly empty list.
        ASSERT_GE(arrivals.size(), 4U);
        // Compares neighbouring arrivals and leaves the first one's frame open, because the send
        // clock is already running when the watch begins.
        for (std::size_t i = 1; i < arrivals.size(); ++i) {
            EXPECT_EQ(arrivals[i] - arrivals[i - 1], 10) << "arrival " << i;
        }
        server->Run([&] { Engine::Object::Destroy(&body(*server)->gameObject()); });
        harness->Step(2);
    }
}

} // namespace
} // namespace VT::ArenaTest
