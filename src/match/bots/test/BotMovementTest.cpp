/*
 * Walks bots over the test arena and checks how the movement behaviour accepts targets, judges
 * positions, steers and turns. Most tests start the bots, place them, set a target on the server,
 * step the harness and then read the position, rotation or last step back. Others make several
 * calls inside a single server run with no frame between them, so they see the rules of a method
 * without any walking. The radius of the zone and the offset of the level are shared by everything
 * in the arena, so a test that changes them affects each later safety check or fallback.
 */
#include "match/bots/behaviours/BotMovement.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/behaviours/AINameMap.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/test/BotArenaFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace VT {
namespace {

using Engine::Vector3;

// Distance on the ground plane. Targets are given at height 0 while an avatar may stand or be held
// higher, and that difference must not count.
float Flat(const Vector3& a, const Vector3& b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// The sphere spans heights from 0.2 m to 0.8 m above the position, so it clears the floor
// underfoot and still meets low walls.
bool TouchesWall(const Vector3& position) {
    return Engine::Physics::CheckSphere(position + Vector3::up * 0.5F, 0.3F, LevelConfigurator::WALL_MASK);
}

TEST_F(BotArena, ABotGivenTargetsWalksTheArenaClearOfWallsAndTheZone) {
    StartBots();
    const std::string bot = bots[0];
    // Parks the second bot far from the start of the first, so the walk begins without another bot
    // beside it.
    Place(bots[1], {-18, 0, -8});
    Place(bot, {-6, 0, 6});
    BotMovement* movement = MovementOf(bot);
    struct Leg {
        Vector3 target;
        // Where the bot must get to: past the wall that stands in the way.
        bool (*beyond)(const Vector3&);
    };
    // Behind the north wall, behind the low east wall, behind the south wall, then back.
    for (const auto& [target, beyond] : {Leg{{0, 0, 20}, [](const Vector3& at) { return at.z > 12.5F; }},
                                         Leg{{20, 0, 0}, [](const Vector3& at) { return at.x > 12.5F; }},
                                         Leg{{0, 0, -20}, [](const Vector3& at) { return at.z < -12.5F; }},
                                         Leg{{-6, 0, 6}, [](const Vector3&) { return true; }}}) {
        SCOPED_TRACE(::testing::Message() << "target " << target.x << ", " << target.z);
        // Only the target changes between legs. The bot goes on from wherever the previous leg
        // ended, so it has to find its way round the walls from a new side each time.
        server->Run([&] { movement->Target(target); });
        int frames = 0;
        bool reached = false;
        // Allows 1500 frames, or 25 s, for a leg and stops at the first frame that arrives.
        // Position is checked after each single frame, so even a brief brush with a wall or the
        // zone fails.
        for (; frames < 1500 && !reached; ++frames) {
            harness->Step(1);
            const Vector3 at = PositionOn(*server, bot);
            const bool clear = server->Run([&] { return !TouchesWall(at) && !LavaChecker::InLava(at); });
            ASSERT_TRUE(clear) << "at " << at.x << ", " << at.z << " after " << frames << " frames";
            // The walk heads for a random point within the search radius of the target.
            reached = Flat(at, target) < 5.0F + 1.5F && beyond(at);
        }
        EXPECT_TRUE(reached) << "still at " << PositionOn(*server, bot).x << ", " << PositionOn(*server, bot).z;
    }
}

TEST_F(BotArena, ANewTargetWithinTheStoppingDistanceOfTheCurrentOneIsIgnored) {
    StartBots();
    BotMovement* movement = MovementOf(bots[0]);
    // No frame runs in here, so the bot stands still and only the setter's rule is tested.
    server->Run([&] {
        movement->Target({5, 0, 5});
        // Traced from the current target {5, 0, 5}: {6, 5.5} is about 1.12 m away and is ignored.
        // {5, 6.2} is 1.2 m away on the ground and is ignored too, though its height of 7 would
        // put it far beyond the limit. {6.5, 5} is 1.5 m away and is taken, with its height set to
        // 0. The accepted case comes last because it replaces the target that the others are
        // measured from.
        struct Case {
            Vector3 next;
            Vector3 kept;
        };
        // StoppingDistance is 1.25 m; the height of the point never counts.
        for (const Case& c :
             {Case{{6, 0, 5.5F}, {5, 0, 5}}, Case{{5, 7, 6.2F}, {5, 0, 5}}, Case{{6.5F, 3, 5}, {6.5F, 0, 5}}}) {
            movement->Target(c.next);
            EXPECT_EQ(movement->Target(), c.kept) << c.next.x << ", " << c.next.z;
        }
    });
}

TEST_F(BotArena, SafetyRefusesWallsAndTheZoneUnlessTheSafeCircleIsAlmostGone) {
    StartBots();
    BotMovement* movement = MovementOf(bots[0]);
    LavaChecker* checker = Checker();
    server->Run([&] {
        struct Case {
            float radius;
            Vector3 at;
            bool safe;
        };
        // At radius 26, {0, 0, 12} and {12, 0, 0} are well inside the circle and are refused for
        // their walls, while {27, 0, 0} is refused for the zone. At 1.4 both rules are waived,
        // even for a point 40 m out. At 1.5 the refusal is back, so the waiver ends somewhere
        // above 1.4 and does not include 1.5.
        for (const Case& c : {Case{26, {5, 0, 5}, true}, Case{26, {0, 0, 12}, false}, Case{26, {12, 0, 0}, false},
                              Case{26, {27, 0, 0}, false}, Case{1.4F, {0, 0, 12}, true}, Case{1.4F, {40, 0, 0}, true},
                              Case{1.5F, {40, 0, 0}, false}}) {
            checker->Radius(c.radius);
            EXPECT_EQ(movement->IsSafe(c.at), c.safe) << "radius " << c.radius << " at " << c.at.x << ", " << c.at.z;
        }
        checker->Radius(26);
    });
}

TEST_F(BotArena, FourUnsafeCandidatesFallBackNearTheLevelCentre) {
    StartBots();
    BotMovement* movement = MovementOf(bots[0]);
    server->Run([&] {
        // Everything within the search radius of this target is in the zone.
        movement->Target({40, 0, 0});
        // Points within 5 m of the target are at least 35 m from the centre, so no candidate
        // passes. The fallback is still random, hence a bound of 5 m around the origin and not an
        // exact point.
        EXPECT_LE(Flat(movement->RandomPosition(), {}), 5.0F + 1e-3F);
        // A scripted tutorial bot heads for the level's centre at once instead, wherever the level lies.
        movement->BlockNavMeshSamplePosition = true;
        for (const auto& [centre, target] :
             {std::pair{Vector3{}, Vector3{0, 0, 40}}, std::pair{Vector3{7, 0, -3}, Vector3{0, 0, -40}}}) {
            // The offset is moved before the position is asked for, so the result must follow the
            // level and not the world origin. The targets of the two cases are 80 m apart, so the
            // second is not dropped as too close to the first. The distance is compared with
            // exactly zero because no random spread is allowed here.
            LevelConfigurator::Instance()->LevelOffset = centre;
            movement->Target(target);
            EXPECT_EQ(Flat(movement->RandomPosition(), centre), 0.0F) << centre.x << ", " << centre.z;
        }
        LevelConfigurator::Instance()->LevelOffset = {};
    });
}

TEST_F(BotArena, APushedFearedOrControlLostBotNeitherStepsNorTurns) {
    StartBots();
    const std::string bot = bots[0];
    Place(bots[1], {-18, 0, -8});
    Place(bot, {-6, 0, -4});
    BotMovement* movement = MovementOf(bot);
    Engine::GameObject* avatar = AvatarObject(bot);
    for (const char* cause : {"push", ArenaTest::FearModifier, ArenaTest::ControlLossModifier}) {
        SCOPED_TRACE(cause);
        server->Run([&] { movement->Target({8, 0, 8}); });
        // Half a second of free walking. Without the assertion that follows, a bot that never
        // started would pass the checks for standing still.
        harness->Step(30);
        ASSERT_TRUE(server->Run([&] { return movement->IsRunning(); })) << "walks while free";
        const bool push = std::string(cause) == "push";
        if (!push) {
            ApplyLocally(*server, bot, cause);
            // The status takes hold at the modifiers' next update.
            harness->Step(1);
        }
        // Taken once a modifier has taken hold, so the last free step is not counted as movement
        // under it.
        const Vector3 before = PositionOn(*server, bot);
        const Engine::Quaternion facing = server->Run([&] { return avatar->transform().rotation(); });
        for (int frame = 0; frame < 20; ++frame) {
            if (push) {
                // Faster than MidVelocityMagnitude (8) the whole time, straight along x.
                server->Run([&] { avatar->GetComponent<Engine::Rigidbody>()->setVelocity({20, 0, 0}); });
            }
            // The velocity is renewed before every step of a push, so that physics can't slow the
            // bot below the limit midway and let it walk again.
            harness->Step(1);
            EXPECT_FALSE(server->Run([&] { return movement->IsRunning(); })) << "frame " << frame;
        }
        const Vector3 after = PositionOn(*server, bot);
        if (push) {
            // The push runs along x, and the bot's target lies off that axis. A step of its own
            // would therefore show up as drift in z.
            EXPECT_NEAR(after.z, before.z, 0.02F) << "only the push moved it, less than one step aside";
            server->Run([&] { avatar->GetComponent<Engine::Rigidbody>()->setVelocity({}); });
            // Twenty frames at 20 m/s carry the bot up to about 6.7 m, so it is put back where the
            // next cause expects it.
            Place(bot, {-6, 0, -4});
        } else {
            EXPECT_LT(Flat(after, before), 0.02F) << "less than one step";
            EXPECT_LT(server->Run([&] { return Engine::Quaternion::Angle(facing, avatar->transform().rotation()); }),
                      0.01F);
            ApplyLocally(*server, bot, cause, false);
        }
        // Sends the bot to the opposite corner, so that {8, 0, 8} in the next round is a genuinely
        // new target and not one ignored for lying within the stopping distance.
        server->Run([&] { movement->Target({-8, 0, -8}); });
    }
}

TEST_F(BotArena, OffTheMeshOrAvoidingABotTurnsItsWalkFast) {
    StartBots();
    const std::string bot = bots[0];
    Place(bots[1], {-18, 0, -8});
    BotMovement* movement = MovementOf(bot);
    // The cases work in pairs. The first and third differ only in avoiding, the second and fourth
    // only in being barred, so each flag is shown to change the rate by itself.
    struct Case {
        float lift;
        bool avoiding;
        bool blocked;
        bool fast;
    };
    // The mesh lies 0.1 m above this floor: a bot held at that height is on it, one held a metre up is off it.
    // A bot barred from sampling the mesh (the scripted tutorial's) never learns that it is off.
    for (const Case& c : {Case{0.1F, false, false, false}, Case{1.0F, false, false, true},
                          Case{0.1F, true, false, true}, Case{1.0F, false, true, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "lifted " << c.lift << (c.avoiding ? ", avoiding" : "") << (c.blocked ? ", barred" : ""));
        Place(bot, {-6, 0, -4});
        server->Run([&] { movement->Target({8, 0, -4}); });
        // Lets the walk settle into an eastward direction, which is the baseline that the turn is
        // measured from.
        harness->Step(40);
        const Vector3 east = server->Run([&] { return movement->LastMoveDirection; });
        ASSERT_GT(east.x, 0.9F) << "walks east";
        Place(bot, {-2, c.lift, -4}, 0);
        server->Run([&] {
            movement->BlockNavMeshSamplePosition = c.blocked;
            // The new target is due north of the bot, 10 m away, so the walk has a large angle to
            // make up whichever point around it is drawn.
            movement->Target({-2, 0, 6});
        });
        for (int frame = 0; frame < 3; ++frame) {
            // Held against the decisions, which set the flag as they see the danger.
            server->Run([&] { movement->IsAvoiding = c.avoiding; });
            harness->Step(1);
        }
        const Vector3 step = server->Run([&] { return movement->LastMoveDirection; });
        // The same bot serves all the cases, so both flags are cleared before the next one walks
        // east again.
        server->Run([&] {
            movement->BlockNavMeshSamplePosition = false;
            movement->IsAvoiding = false;
        });
        // North lies 40 degrees or more away; at the slow rate a step turns the walk about one degree.
        const float turned = Vector3::Angle({east.x, 0, east.z}, {step.x, 0, step.z});
        // Three slow steps of about one degree each stay under 5 degrees. The gap up to 15 keeps
        // the two rates clearly apart despite the random aim point.
        if (c.fast) {
            EXPECT_GT(turned, 15.0F);
        } else {
            EXPECT_LT(turned, 5.0F);
        }
    }
}

TEST_F(BotArena, TheBotTurnsTowardsItsLastStepAtMost450DegreesASecondYawOnly) {
    StartBots();
    const std::string bot = bots[0];
    Place(bots[1], {-18, 0, -8});
    BotMovement* movement = MovementOf(bot);
    Engine::GameObject* avatar = AvatarObject(bot);
    server->Run([&] {
        // The lock keeps the bot from walking, and so from overwriting the direction set below.
        // Turning must go on regardless, which is what this test relies on.
        movement->LockMovementForSecond(100);
        avatar->transform().setRotation(Engine::Quaternion::LookRotation({0, 0, 1}));
        movement->LastMoveDirection = Vector3{0, 0, -1};
    });
    // At 450 degrees a second a frame turns at most 7.5 degrees, so six frames make 45 of the 180
    // needed.
    harness->Step(6);
    const Engine::Quaternion turned = server->Run([&] { return avatar->transform().rotation(); });
    const Vector3 euler = turned.eulerAngles();
    EXPECT_NEAR(Engine::Quaternion::Angle(Engine::Quaternion::LookRotation({0, 0, 1}), turned), 45.0F, 0.5F)
        << "six frames of 1/60 s";
    EXPECT_NEAR(euler.x, 0.0F, 1e-3F);
    EXPECT_NEAR(euler.z, 0.0F, 1e-3F);
    // In all 36 frames allow 270 degrees, more than the half turn, so the bot must stop at the
    // direction and not swing past it.
    harness->Step(30);
    const Engine::Quaternion done = server->Run([&] { return avatar->transform().rotation(); });
    EXPECT_LT(Engine::Quaternion::Angle(done, Engine::Quaternion::LookRotation({0, 0, -1})), 0.5F);
    EXPECT_FALSE(server->Run([&] { return movement->IsRunning(); })) << "locked";
    server->Run([&] { movement->UnlockMovement(); });
}

TEST_F(BotArena, MovementJoinsTheFrameworkAsAClientOfItsGraphWithTheDifficultysInterval) {
    StartBots();
    BotMovement* movement = MovementOf(bots[0]);
    server->Run([&] {
        const auto* framework = movement->GetComponent<Engine::UtilityAIComponent>();
        // Asserted, not just expected, because the next line takes the client at index 0.
        ASSERT_EQ(framework->ClientCount(), 1U);
        const Engine::UtilityAIClient& client = framework->GetClient(0);
        EXPECT_EQ(client.GraphId, AINameMap::NewBotMovement);
        EXPECT_EQ(client.ContextProvider, movement->GetComponent<BotContextProvider>());
        EXPECT_EQ(client.StartDelay.Min, 0.2F);
        EXPECT_EQ(client.StartDelay.Max, 1.0F);
        // No difficulty setting in this match: the record's defaults.
        EXPECT_EQ(client.Interval.Min, 0.0F);
        EXPECT_EQ(client.Interval.Max, 0.15F);
    });
}

} // namespace
} // namespace VT
