/*
 * Checks how avatars walk, turn, aim and get blocked, and how that reaches the other peers. Input
 * is set on the first client, which owns u1; the harness steps frames, and positions, headings and
 * flags are read on the owner, the server or the second client. Reading the right peer matters,
 * because modifiers, buffs and input set on one peer act there, while aim and teleports travel
 * over the network. Distances and angles follow from step counts at 60 frames a second.
 */
#include "match/arena/Movement.h"
#include "match/arena/MoveSpeedMultiplierCalculator.h"
#include "match/arena/MovementStateModel.h"
#include "testing/match/ArenaMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkWriter.h"
#include "engine/physics/Collider.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;

// A slow registered with the avatar's modifiers as a move-speed buff would register itself.
struct Slow final : Gameplay::Model::Modifiers::Experimental::IMoveSpeedBuff {
    // Added to the base multiplier of 1, so -0.5 halves the speed.
    float speed = 0;
    void OnActivate(const Gameplay::Model::Modifiers::Experimental::ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}
    float GetSpeed() const override { return speed; }
};

// The fields of a buff are its change in speed, whether it is a needle, and its sender. A haste
// beats any slow: 0.3 with -0.5 gives 1.3. Two needles of -0.2 from sender 7 add up to -0.4 and
// give 0.6, but from senders 7 and 8 they do not add up, and 0.8 is left. A slow of -1.5 stops at
// 0 instead of reversing the movement.
TEST(MoveSpeedMultiplierTest, TheStrongestHasteElseTheStrongestSlowWithOneSendersNeedlesSummed) {
    struct Case {
        std::vector<MoveSpeedBuff> buffs;
        float multiplier;
    };
    const std::vector<Case> cases{
        {{}, 1.0F},
        {{{0.3F}, {-0.5F}}, 1.3F},
        {{{-0.2F}, {-0.5F}}, 0.5F},
        {{{-0.2F, true, 7}, {-0.2F, true, 7}}, 0.6F},
        {{{-0.2F, true, 7}, {-0.2F, true, 8}}, 0.8F},
        {{{-1.5F}}, 0.0F},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A fresh calculator for each case, so that no result can lean on the one before.
        MoveSpeedMultiplierCalculator calculator;
        EXPECT_NEAR(calculator.RecalculateModeSpeedMultiplier(cases[i].buffs), cases[i].multiplier, 1e-6) << i;
    }
}

struct MovementTest : ArenaMatch {
    // The client that owns u1; second owns u2 and serves as the onlooker for u1.
    Peer* first = nullptr;
    Peer* second = nullptr;

    void SetUp() override {
        const std::vector<Peer*> clients = StartWithMovingUsers({"u1", "u2"});
        first = clients[0];
        second = clients[1];
        // Apart, so that the two bodies do not touch.
        for (const auto& [user, at] : {std::pair{"u1", Vector3{-5, 0, 0}}, std::pair{"u2", Vector3{5, 0, 0}}}) {
            // The names from the structured binding are copied into the lambda by hand, since
            // C++17 does not let a lambda capture them directly.
            server->Run([&, user = user, at = at] {
                PartOn<Movement>(*server, user)->TeleportOnServer(at, Quaternion::identity, 0);
            });
        }
        // Gives the teleports time to reach the clients and the bodies time to settle before a
        // test measures anything.
        harness->Step(50);
    }
    // u1's movement on its owner's client, the copy that the input drives. Use it inside
    // first->Run.
    Movement* Own() { return PartOn<Movement>(*first, "u1"); }
    Engine::Rigidbody* OwnBody() { return PartOn<Engine::Rigidbody>(*first, "u1"); }
    // The turn about the vertical axis in degrees: 0 faces +Z and 90 faces +X.
    float Heading(Peer& peer, const std::string& user) {
        Player* player = AvatarOn(peer, user);
        return peer.Run([&] { return player->transform().rotation().eulerAngles().y; });
    }
};

TEST_F(MovementTest, TheOwnerWalksAtBaseTimesTwoTimesTheMultiplierAndStopsOneMetreInsideTheRim) {
    Movement* atServer = PartOn<Movement>(*server, "u1");
    // The stun is applied on the server alone, so the owner keeps walking while the server's speed
    // record stays at 0.
    ApplyLocally(*server, "u1", StunModifier);
    const float start = PositionOn(*first, "u1").z;
    SetAxis(*first, "Vertical", 1);
    harness->Step(30);
    EXPECT_FLOAT_EQ(server->Run([&] { return atServer->MaxMatchSpeed(); }), 0.0F)
        << "while the server's status says it cannot move, the record does not grow";
    ApplyLocally(*server, "u1", StunModifier, false);
    harness->Step(30);
    // The distance covers both halves of the walk, 30 frames with the server's stun and 30
    // without: one second at 3 × 2 = 6 m.
    EXPECT_NEAR(PositionOn(*first, "u1").z - start, 3.0F * 2.0F, 0.25F) << "one second at theMs × 2";
    Slow slow;
    slow.speed = -0.5F;
    auto& container = PartOn<Gameplay::Model::ModifiersBehaviour>(*first, "u1")->BuffContainer;
    first->Run([&] { container.Add<Gameplay::Model::Modifiers::Experimental::IMoveSpeedBuff>(&slow); });
    const float slowed = PositionOn(*first, "u1").z;
    harness->Step(60);
    EXPECT_NEAR(PositionOn(*first, "u1").z - slowed, 3.0F, 0.25F) << "halved";
    EXPECT_FLOAT_EQ(server->Run([&] { return atServer->MaxMatchSpeed(); }), 3.0F)
        << "the server records the base speed, without effects and the factor 2";
    // Ten seconds at the slowed 3 m/s are up to 30 m. On the line x = -5 the limit of 25 m is met
    // at about z = 24.5, and some 9 m are already behind the avatar, so it arrives with time to
    // spare.
    harness->Step(600);
    const Vector3 end = PositionOn(*first, "u1");
    EXPECT_NEAR(std::sqrt(end.x * end.x + end.z * end.z), 25.0F, 1e-3) << "1 m inside the level";
    // The container was given the address of a local variable, so the slow has to be removed
    // before this test returns.
    first->Run([&] { container.Remove<Gameplay::Model::Modifiers::Experimental::IMoveSpeedBuff>(&slow); });
}

// Fear and lost control each leave the avatar free to move; together they stop it as a stun does.
TEST_F(MovementTest, AStunStopsStepsAndTurnsAsDoesAFearWithLostControlButNeitherAlone) {
    struct Case {
        std::vector<const char*> modifiers;
        bool steps;
        bool turns;
    };
    const std::vector<Case> cases{
        {{StunModifier}, false, false},
        {{FearModifier}, true, true},
        {{ControlLossModifier}, true, true},
        {{FearModifier, ControlLossModifier}, false, false},
    };
    // Each case heads the other way, so that a turn shows.
    float sign = 1;
    for (const Case& c : cases) {
        for (const char* id : c.modifiers) {
            ApplyLocally(*first, "u1", id);
        }
        sign = -sign;
        SetAxis(*first, "Horizontal", sign);
        SetAxis(*first, "Vertical", sign);
        harness->Step(2); // the status cache catches up
        const Vector3 before = PositionOn(*first, "u1");
        const float heading = Heading(*first, "u1");
        harness->Step(20);
        // Names the failing case by its number of modifiers and the first of them, which tells the
        // lone fear from the pair that starts with it.
        const std::string what = std::to_string(c.modifiers.size()) + " " + c.modifiers.front();
        // In 20 frames a free avatar covers about 2 m, so half a metre clearly separates walking
        // from standing still.
        EXPECT_EQ((PositionOn(*first, "u1") - before).magnitude() > 0.5F, c.steps) << what;
        EXPECT_EQ(std::abs(Heading(*first, "u1") - heading) > 1.0F, c.turns) << what;
        for (const char* id : c.modifiers) {
            ApplyLocally(*first, "u1", id, false);
        }
        // The axes are still held here, so the freed avatar turns to this case's heading, and the
        // reversed input of the next case asks for a half turn.
        harness->Step(20);
    }
}

TEST_F(MovementTest, SteeringTurnsAtTheRotationSpeedAndNoInputKeepsHeadingAndVelocity) {
    // 0.09 degrees per millisecond, so the 30 steered frames below turn 0.5 s × 90 = 45 degrees.
    first->Run([&] { Own()->PlayerMovementData.RotationSpeed = 0.09F; }); // 90 degrees a second
    const float before = Heading(*first, "u1");
    // Given by hand, because without input the avatar gains no speed of its own; the check then
    // shows that idling does not cancel it.
    first->Run([&] { OwnBody()->setVelocity({0, 0, 1}); });
    harness->Step(10);
    EXPECT_FLOAT_EQ(Heading(*first, "u1"), before) << "no input, no turn";
    EXPECT_GT(first->Run([&] { return OwnBody()->velocity().z; }), 0.5F) << "only the drag slowed it";
    EXPECT_FALSE(first->Run([&] { return Own()->IsRunAnimation; }));
    SetAxis(*first, "Horizontal", 1);
    harness->Step(30);
    EXPECT_NEAR(Heading(*first, "u1"), 45.0F, 4.0F) << "half a second at 90 degrees a second towards +X";
    EXPECT_TRUE(first->Run([&] { return Own()->IsRunAnimation; }));
}

TEST_F(MovementTest, ABlockFlagStopsEveryStepAndTurn) {
    first->Run([&] { Own()->GetComponent<MovementStateModel>()->IsBlockedByMelee = true; });
    const Vector3 before = PositionOn(*first, "u1");
    const float heading = Heading(*first, "u1");
    // Backwards, so that an unblocked avatar would have to turn as well as step.
    SetAxis(*first, "Vertical", -1);
    harness->Step(30);
    EXPECT_NEAR(PositionOn(*first, "u1").z, before.z, 1e-3);
    EXPECT_FLOAT_EQ(Heading(*first, "u1"), heading);
}

// The test uses the second client's copy of u1, which that client does not own. A speed of 30 is
// cut to 20, and a crawl of 0.01 becomes a full stop.
TEST_F(MovementTest, TheVelocityIsLimitedOnEveryPeer) {
    struct Case {
        Vector3 velocity;
        float expected;
    };
    for (const Case& c : {Case{{30, 0, 0}, 20.0F}, Case{{0.01F, 0, 0}, 0.0F}}) {
        auto* copy = PartOn<Engine::Rigidbody>(*second, "u1");
        second->Run([&] { copy->setVelocity(c.velocity); });
        // One frame is enough, and more would let the drag move the result away from the limit.
        // The tolerance is 2 for the speed of 20 and 0.0001 for the stop.
        harness->Step(1);
        // The cut happens in the step before the body moves; the drag of that step comes after it.
        EXPECT_NEAR(second->Run([&] { return copy->velocity().magnitude(); }), c.expected, c.expected * 0.1F + 1e-4)
            << c.velocity.x;
    }
}

TEST_F(MovementTest, RunningDiagonallyIntoAWallSlidesAlongIt) {
    // The wall is a plain object and not a network spawn, so it is built in every peer's world;
    // otherwise the peers would disagree about where the avatar can go.
    for (const auto& peer : harness->Peers()) {
        peer->Run([] {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            wall.setLayer(LevelConfigurator::WALL_LAYER);
            wall.transform().setPosition({-5, 0, 3});
            // One metre thick around z = 3, so the near face is at 2.5. It spans x from -15 to 5,
            // which leaves room for the slide from x = -5.
            wall.AddComponent<Engine::BoxCollider>()->setSize({20, 4, 1});
        });
    }
    SetAxis(*first, "Horizontal", 1);
    SetAxis(*first, "Vertical", 1);
    harness->Step(60);
    const Vector3 at = PositionOn(*first, "u1");
    EXPECT_LT(at.z, 2.55F) << "held off by the wall";
    EXPECT_TRUE(first->Run([&] { return Own()->CollidingWithWall(); }));
    const float x = at.x;
    harness->Step(30);
    // Half a second of sliding must bring more than a metre, which a body stuck to the wall would
    // not reach.
    EXPECT_GT(PositionOn(*first, "u1").x, x + 1.0F) << "sliding along it";
    SetAxis(*first, "Horizontal", 0);
    SetAxis(*first, "Vertical", -1);
    harness->Step(5);
    EXPECT_FALSE(first->Run([&] { return Own()->CollidingWithWall(); })) << "turning away ends the slide";
}

// The flag is checked on the server and on the second client, where the start event must come
// exactly once.
TEST_F(MovementTest, TheAimFlagReachesEveryPeerAndTheDirectionAtMostEveryPointOneFiveSeconds) {
    int startedOnOther = 0;
    Movement* other = PartOn<Movement>(*second, "u1");
    second->Run([&] { other->OnStartAim.Subscribe([&] { ++startedOnOther; }); });
    first->Run([&] { Own()->SetIsAiming(true); });
    harness->Step(30);
    EXPECT_TRUE(server->Run([&] { return PartOn<Movement>(*server, "u1")->IsAiming(); }));
    EXPECT_TRUE(second->Run([&] { return other->IsAiming(); }));
    EXPECT_EQ(startedOnOther, 1);
    std::set<float> seenOnServer;
    Movement* atServer = PartOn<Movement>(*server, "u1");
    for (int frame = 0; frame < 60; ++frame) {
        // The stick moves in every frame, so each direction that gets through shows up as a new x
        // on the server. In one second, 1 / 0.15 allows about seven of them; the bounds of 5 and 9
        // leave room for the starting value and for timing.
        SetAxis(*first, "AttackHorizontal", std::sin(static_cast<float>(frame) * 0.1F));
        SetAxis(*first, "AttackVertical", 1);
        harness->Step(1);
        seenOnServer.insert(server->Run([&] { return atServer->AttackDirection().x; }));
    }
    EXPECT_GE(seenOnServer.size(), 5U);
    EXPECT_LE(seenOnServer.size(), 9U) << "one second at most every 0.15 s";
    // Longer than one send period, so the last direction reaches the second client before the two
    // are compared.
    harness->Step(10);
    EXPECT_FLOAT_EQ(second->Run([&] { return other->AttackDirection().x; }), server->Run([&] {
        return atServer->AttackDirection().x;
    })) << "relayed to the other clients";
}

// What one client reports cannot make the server send more to the others: a burst of attack directions is
// relayed as its latest value, once per send period, and a direction no joystick gives is a refused fault.
TEST_F(MovementTest, ABurstOfAttackDirectionsIsRelayedAsItsLatestAndAnImpossibleOneIsRefused) {
    // The command's id is looked up from the member function, because the messages below are
    // written by hand.
    const Engine::NetworkOperation* operation =
        Movement::StaticNetworkClass().FindOperation(Engine::MemberKey::Of(&Movement::CmdChangeAttackDirection));
    ASSERT_NE(operation, nullptr);
    const std::uint32_t netId = first->Run([&] { return Own()->netId(); });
    // Packs one command per direction into a single writer and sends it in one go. This bypasses
    // the owner's own send interval, so the server's limit is what gets tested.
    const auto forge = [&](const std::vector<Vector3>& directions) {
        Engine::NetworkWriter writer;
        for (const Vector3& direction : directions) {
            writer.StartMessage(Engine::MessageTypes::Command);
            writer.WriteOperationId(operation->Id);
            writer.WritePackedUInt32(netId);
            writer.WriteVector3(direction);
            writer.FinishMessage();
        }
        first->Run([&] { first->Client()->SendWriter(writer, 1); });
    };
    Movement* other = PartOn<Movement>(*second, "u1");
    std::set<float> seenOnOther;
    std::vector<Vector3> burst;
    for (int i = 1; i <= 20; ++i) {
        // x climbs from 0.05 to 1.0, so the value seen on the other client tells which message was
        // relayed.
        burst.push_back({0.05F * static_cast<float>(i), 0, 0.5F});
    }
    forge(burst);
    for (int frame = 0; frame < 20; ++frame) {
        harness->Step(1);
        seenOnOther.insert(second->Run([&] { return other->AttackDirection().x; }));
    }
    // 20 frames are about 0.33 s, or two send periods of 0.15 s; with the starting value that
    // makes at most three different x.
    EXPECT_LE(seenOnOther.size(), 3U) << "the burst went out once, not twenty times";
    EXPECT_FLOAT_EQ(second->Run([&] { return other->AttackDirection().x; }), 1.0F) << "its latest value";

    // Reads the server's count of refused messages for the connection that owns u1. The count is
    // cumulative, so the checks compare it with the value taken before.
    const auto refusals = [&] {
        return server->Run([&] {
            return PartOn<Movement>(*server, "u1")
                ->netIdentity()
                ->clientAuthorityOwner()
                ->Faults(Engine::NetworkFault::Refused);
        });
    };
    const std::uint32_t before = refusals();
    // Both numbers are finite floats, but their squares overflow to infinity, so the length of
    // this vector cannot be computed as a float.
    forge({{3e38F, 0, 3e38F}});
    harness->Step(10);
    EXPECT_EQ(refusals(), before + 1);
    EXPECT_FLOAT_EQ(server->Run([&] { return PartOn<Movement>(*server, "u1")->AttackDirection().x; }), 1.0F);
    EXPECT_FLOAT_EQ(second->Run([&] { return other->AttackDirection().x; }), 1.0F) << "nothing was relayed";

    // An owner aiming with its joystick at rest, or whose attack is not under its control, reports a zero
    // direction: that is no fault, and the others learn it.
    forge({Vector3::zero});
    harness->Step(20);
    // Still a single refusal in total: the zero direction added none.
    EXPECT_EQ(refusals(), before + 1);
    EXPECT_FLOAT_EQ(second->Run([&] { return other->AttackDirection().sqrMagnitude(); }), 0.0F);
}

// The turning block does not hold back a Rotate task: the body reaches 90 degrees while the flag
// is still set. After 13 frames, about 0.22 s, the 0.1 s turn is over but the 0.3 s delay is not;
// after 25 frames, about 0.42 s, the block has ended as well.
TEST_F(MovementTest, ARotateTaskTurnsTheBodyToTheTargetAndDelayedBlockTurningEnds) {
    const Quaternion target = Quaternion::AngleAxis(90, Vector3::up);
    first->Run([&] {
        Own()->IsBlockTurning = true;
        Own()->StartCoroutine(Own()->Rotate([target] { return target; }, true));
        Own()->StartCoroutine(Own()->DelayBlockTurning(0.3F));
    });
    harness->Step(1);
    EXPECT_TRUE(first->Run([&] { return Own()->IsRotating; }));
    harness->Step(12);
    EXPECT_FALSE(first->Run([&] { return Own()->IsRotating; })) << "an instant turn takes 0.1 s";
    EXPECT_NEAR(Heading(*first, "u1"), 90, 5.5);
    EXPECT_LT(first->Run([&] { return Quaternion::Angle(Own()->AttackRotation, target); }), 0.01F);
    EXPECT_TRUE(first->Run([&] { return Own()->IsBlockTurning; }));
    harness->Step(12);
    EXPECT_FALSE(first->Run([&] { return Own()->IsBlockTurning; }));
}

TEST_F(MovementTest, ADuelResurrectionReturnsTheAvatarToTheCentreAndAUsedCardTurnsAStandingAvatar) {
    Player* atServer = AvatarOn(*server, "u1");
    // The event is raised on the server and the result read on the owner, so the teleport has to
    // cross the network. SetUp left u1 at x = -5, so reaching 0 takes a real move.
    server->Run([&] { atServer->DamageAgent->OnDuelResurrect.Invoke(atServer->netId()); });
    harness->Step(5);
    EXPECT_NEAR(PositionOn(*first, "u1").x, 0, 1e-3) << "teleported to the centre";
    const Quaternion aim = Quaternion::AngleAxis(120, Vector3::up);
    first->Run([&] {
        Own()->AttackRotation = aim;
        Player* mine = AvatarOn(*first, "u1");
        // The handler runs inside Invoke: MovingRotation is compared right after it, with no frame
        // in between.
        mine->AbilitiesBehaviour->OnAbilityUse.Invoke(mine->netId(), "fireball", false);
        EXPECT_LT(Quaternion::Angle(Own()->MovingRotation, aim), 0.01F);
    });
}

TEST_F(MovementTest, APushedBodyIgnoresInputWhenDisabledWhenPushed) {
    first->Run([&] {
        Own()->DisabledWhenPushed = true;
        // Without drag the push keeps its speed of 10 along z during the test, so the body still
        // counts as pushed.
        OwnBody()->setDrag(0.0F);
        OwnBody()->setVelocity({0, 0, 10});
    });
    SetAxis(*first, "Horizontal", 1);
    const float x = PositionOn(*first, "u1").x;
    harness->Step(10);
    // The input points along x and the push along z, so any change in x would have to come from
    // the input.
    EXPECT_NEAR(PositionOn(*first, "u1").x, x, 1e-3);
    EXPECT_FLOAT_EQ(first->Run([&] { return Own()->CalculateMoveSpeed(); }), 0.0F);
}

} // namespace
} // namespace VT::ArenaTest
