/*
 * Checks what impulses and collision pushes do to an avatar's velocity on the server and on its
 * owner's client. Two users stand ten metres apart with drag removed on the peers, so that a
 * velocity gained is still there when it is read some frames later. Impulses enter through
 * AddImpulseOnServer, while pushes go to the pusher's server copy, which is given the victim's
 * network id, judges the request and has the victim's owner apply it. Refused pushes and faults
 * are running totals, so the rows of the case tables depend on their order.
 */
#include "match/arena/PlayerForceController.h"
#include "match/arena/Airdrop.h"
#include "testing/match/ArenaMatch.h"

#include "app/SessionStores.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;

struct ForceTest : ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;

    void SetUp() override {
        const std::vector<Peer*> clients = StartWithMovingUsers({"u1", "u2"});
        first = clients[0];
        second = clients[1];
        Place("u1", {-5, 0, 0});
        Place("u2", {5, 0, 0});
        harness->Step(50);
        for (const auto& peer : harness->Peers()) {
            peer->Run([&] {
                for (const char* user : {"u1", "u2"}) {
                    PartOn<Engine::Rigidbody>(*peer, user)->setDrag(0.0F);
                }
            });
        }
    }
    // Teleports on the server and steps nothing, so callers step the harness before they rely on
    // the new place.
    void Place(const std::string& user, const Vector3& at) {
        server->Run([&] { PartOn<Movement>(*server, user)->TeleportOnServer(at, Quaternion::identity, 0); });
    }
    Vector3 Velocity(Peer& peer, const std::string& user) {
        auto* body = PartOn<Engine::Rigidbody>(peer, user);
        return peer.Run([&] { return body->velocity(); });
    }
    // Steps until the peer's physics has stepped at least once.
    void OneStep() { harness->Step(3); }
};

TEST_F(ForceTest, AKnockBackActsOnlyInTheGroundPlaneOnTheServerAndTheOwnerAndIsRaisedEverywhere) {
    std::vector<std::string> raised;
    for (Peer* peer : {server, first, second}) {
        auto* controller = PartOn<PlayerForceController>(*peer, "u1");
        peer->Run([&] {
            // The peer is captured by value: the event fires after the loop variable is gone.
            controller->OnImpulse.Subscribe([&, peer](Vector3 force, std::string reason) {
                raised.push_back(peer->Name() + " " + reason + " " + std::to_string(force.y));
            });
        });
    }
    server->Run([&] { PartOn<PlayerForceController>(*server, "u1")->AddImpulseOnServer({5, 9, 0}, "push"); });
    OneStep();
    const Vector3 owner = Velocity(*first, "u1");
    EXPECT_NEAR(owner.x, 5 * Engine::Time::fixedDeltaTime(), 1e-3) << "the owner's copy drives the avatar";
    EXPECT_FLOAT_EQ(owner.y, 0);
    EXPECT_NEAR(Velocity(*server, "u1").x, 5 * 0.02F, 1e-3);
    EXPECT_EQ(raised.size(), 3U);
    // A flattened y prints as 0.000000, so the text holds "push 0.0"; the 9 that was passed in
    // would print as "push 9.0".
    for (const std::string& line : raised) {
        EXPECT_NE(line.find("push 0.0"), std::string::npos) << line;
    }
}

TEST_F(ForceTest, TheServersVelocityChangeIsTheSameWhateverThePhysicsStepAndAnAirdropTakesHalf) {
    struct Case {
        float step;
        bool airdrop;
        float dv;
    };
    server->Run([] { FrameRateController::LimitFrameRate(); }); // records 0.02
    // At half the step a force applied for one step would give 10 * 0.01 = 0.1; the expected 0.2
    // shows it is scaled to the recorded 0.02 s. An airdrop halves that to 0.1.
    for (const Case& c : {Case{0.02F, false, 0.2F}, Case{0.01F, false, 0.2F}, Case{0.02F, true, 0.1F}}) {
        auto* body = PartOn<Engine::Rigidbody>(*server, "u2");
        auto* controller = PartOn<PlayerForceController>(*server, "u2");
        server->Run([&] {
            Engine::Time::setFixedDeltaTime(c.step);
            // Without drag the last case's speed would still be there, so each case starts from
            // rest.
            body->setVelocity(Vector3::zero);
            controller->IsAirdrop = c.airdrop;
            controller->AddImpulseOnServer({10, 0, 0}, "");
        });
        OneStep();
        EXPECT_NEAR(Velocity(*server, "u2").x, c.dv, 2e-3) << c.step << " " << c.airdrop;
    }
    server->Run([] { Engine::Time::setFixedDeltaTime(0.02F); });
}

TEST_F(ForceTest, AnAirdropBoxsControllerKnowsItPushesABoxWhicheverComesFirst) {
    server->Run([] {
        for (const bool boxFirst : {false, true}) {
            Engine::GameObject& box = Engine::GameObject::Create("Box");
            box.AddComponent<Engine::Rigidbody>();
            PlayerForceController* controller = nullptr;
            if (boxFirst) {
                box.AddComponent<Airdrop>();
                controller = box.AddComponent<PlayerForceController>();
            } else {
                controller = box.AddComponent<PlayerForceController>();
                box.AddComponent<Airdrop>();
            }
            // No frame passes between adding the components and this check, so the flag has to be
            // right as soon as the second one is in place.
            EXPECT_TRUE(controller->IsAirdrop) << (boxFirst ? "box first" : "controller first");
            Engine::Object::Destroy(&box);
        }
        Engine::GameObject& avatar = Engine::GameObject::Create("NoBox");
        EXPECT_FALSE(avatar.AddComponent<PlayerForceController>()->IsAirdrop);
        Engine::Object::Destroy(&avatar);
    });
}

TEST_F(ForceTest, TheServerForwardsOnlyPlausibleCollisionPushesAndTheVictimGuardsAndAstralFormHold) {
    auto* pusher = PartOn<PlayerForceController>(*server, "u2");
    const std::uint32_t victim = AvatarOn(*server, "u1")->netId();
    // u1 stands at x = -5, so 1.2 m lie between the two, near enough for a collision.
    Place("u2", {-3.8F, 0, 0});
    harness->Step(5);
    struct Case {
        const char* what;
        Vector3 force;
        bool astral;
        float dvx;
        int refused;
    };
    const float step = 0.02F;
    for (const Case& c :
         {Case{"a push", {10, 0, 0}, false, 10 * step, 0}, Case{"again within 0.1 s", {10, 0, 0}, false, 0, 0},
          Case{"again past the guard", {10, 0, 0}, false, 10 * step, 0}, Case{"too strong", {100, 0, 0}, false, 0, 1},
          Case{"astral", {10, 0, 0}, true, 0, 1}}) {
        ApplyLocally(*first, "u1", AstralModifier, c.astral);
        // The case's text steers the timing: four frames after the first push are about 0.07 s,
        // inside the 0.1 s guard, and the ten added for the others are about 0.17 s. Rewording
        // that row means changing this string too.
        if (std::string(c.what) != "again within 0.1 s") {
            harness->Step(10); // past the guard
        }
        // Pushes add up without drag, so the change is measured and not the speed itself.
        const float before = Velocity(*first, "u1").x;
        server->Run([&] { pusher->CmdAddForceToLocalPlayer(c.force, victim); });
        harness->Step(c.dvx > 0 ? 4 : 2);
        EXPECT_NEAR(Velocity(*first, "u1").x - before, c.dvx, 2e-2) << c.what;
        // The server refuses the push that is too strong; the repeated one and the astral one pass
        // it and are dropped at the victim, leaving the total alone.
        EXPECT_EQ(server->Run([&] { return pusher->RefusedPushes(); }), c.refused) << c.what;
    }
    Place("u2", {10, 0, 0});
    harness->Step(10);
    server->Run([&] { pusher->CmdAddForceToLocalPlayer({5, 0, 0}, victim); });
    EXPECT_EQ(server->Run([&] { return pusher->RefusedPushes(); }), 2) << "too far apart";
}

// A push no collision gives is a fault of its sender: the avatar itself, stronger than the runner's capped
// velocity can make, or farther apart than both avatars' places can lag. One a lagging owner may ask (too far
// for a touch, within the lag) is only dropped.
TEST_F(ForceTest, APushNoCollisionGivesIsAFaultAndOneOfALaggingOwnerIsOnlyDropped) {
    auto* pusher = PartOn<PlayerForceController>(*server, "u2");
    Movement* movement = PartOn<Movement>(*server, "u2");
    const std::uint32_t victim = AvatarOn(*server, "u1")->netId();
    const std::uint32_t self = AvatarOn(*server, "u2")->netId();
    // The limits come from the live movement data, so the cases follow its values. The distance
    // counts both avatars as moving for the whole lag, hence the factor 2.
    const auto [strongest, farthest] = server->Run([&] {
        const auto& data = movement->PlayerMovementData;
        return std::pair{data.MaxVelocityMagnitude * data.PlayerCollisionForceMultiplier,
                         PlayerForceController::ContactDistance + PlayerForceController::ContactMargin +
                             2.0F * (movement->TopSpeed() + data.MaxVelocityMagnitude) *
                                 PlayerForceController::ReportLag};
    });
    ASSERT_LT(farthest, 49.0F) << "two places in the level can lie that far apart";
    const auto faults = [&] {
        return server->Run(
            [&] { return pusher->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused); });
    };
    struct Case {
        const char* what;
        float apart;
        Vector3 force;
        std::uint32_t target;
        int refused;
        std::uint32_t faults;
    };
    // Each limit is tried just inside and just outside. Refused climbs 0, 1, 2, 3, 4 but faults 0,
    // 1, 2, 2, 3: the fourth row is refused without being held against the sender.
    for (const Case& c : {
             Case{"touching, at the strongest", 2.0F, {strongest - 0.01F, 0, 0}, victim, 0, 0},
             Case{"touching, a step stronger", 2.0F, {strongest + 0.01F, 0, 0}, victim, 1, 1},
             Case{"itself", 2.0F, {1, 0, 0}, self, 2, 2},
             Case{"apart as far as the lag allows", farthest - 0.05F, {1, 0, 0}, victim, 3, 2},
             Case{"a step farther", farthest + 0.05F, {1, 0, 0}, victim, 4, 3},
         }) {
        Place("u1", {-c.apart / 2, 0, 0});
        Place("u2", {c.apart / 2, 0, 0});
        harness->Step(12); // past the guard of the last push
        server->Run([&] { pusher->CmdAddForceToLocalPlayer(c.force, c.target); });
        EXPECT_EQ(server->Run([&] { return pusher->RefusedPushes(); }), c.refused) << c.what;
        EXPECT_EQ(faults(), c.faults) << c.what;
    }
}

TEST_F(ForceTest, AnAvatarKnockedIntoAnEnemyPushesItThroughItsOwner) {
    Place("u2", {-3, 0, 0});
    harness->Step(10);
    // Set on the owner, whose copy drives the avatar: at 6 m/s the 2 m gap closes within the 20
    // frames, a third of a second.
    first->Run([&] { PartOn<Engine::Rigidbody>(*first, "u1")->setVelocity({6, 0, 0}); });
    harness->Step(20);
    EXPECT_GT(Velocity(*second, "u2").x, 0.05F) << "pushed away on its owner";
    // Zero refusals show that the push made by a real collision stays inside the server's limits.
    EXPECT_EQ(server->Run([&] { return PartOn<PlayerForceController>(*server, "u1")->RefusedPushes(); }), 0);
}

} // namespace
} // namespace VT::ArenaTest
