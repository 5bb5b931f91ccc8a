/*
 * Runs single move target actions against a live bot and checks where they send it. The fixture
 * starts an arena, puts the acting bot at (6, 0, 6) and a second bot far off, and each test
 * executes an action on the first bot's context and reads the target from its movement. A marker
 * target set beforehand tells an action that chose nothing from one that chose a place. Runes,
 * obstacles, a curse and danger zones are set up by the tests that need them.
 */
#include "match/bots/behaviours/MoveTargetActions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Rune.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotAvoidance.h"
#include "match/bots/test/BotArenaFixture.h"
#include "match/combat/BuffElements.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/CombatFixture.h"
#include "testing/match/HandFixture.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

using Engine::Vector3;

// Distance on the ground plane; heights are dropped because most targets are compared by place
// only.
float Flat(const Vector3& a, const Vector3& b) {
    return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// One id for both the record added in SetUp() and the later ApplyLocally call, which have to
// match.
constexpr const char* Curse = "300006";

struct MoveTargetTest : BotArena {
    BotContext* bot = nullptr;
    BotMovement* movement = nullptr;

    void SetUp() override {
        namespace Exp = Gameplay::Model::Modifiers::Experimental;
        // Added before StartBots(), so that the curse is among the records the match starts with.
        // It carries the fear buff and lasts two seconds.
        records.push_back(CombatTest::ModifierRecord(Curse, DataContainers::StackMode::RESTART, {2},
                                                     {CombatTest::ProbeOf<Exp::IFearBuff>(Curse)}));
        StartBots();
        // The acting bot's place matters to several tests: the ring test needs its diagonal
        // direction from the centre, and the circle, rune and danger tests measure from it.
        Place(bots[1], {-18, 0, -8});
        Place(bots[0], {6, 0, 6});
        bot = ContextOf(bots[0]);
        movement = MovementOf(bots[0]);
        ASSERT_NE(bot, nullptr);
        // Actions write through the context while Run() reads through this pointer, so both have
        // to be the same component.
        ASSERT_EQ(bot->BotMovement.Get(), movement);
    }
    // Runs the action on the server and gives the move target.
    Vector3 Run(Engine::AIAction& action) {
        // Executing and reading happen in one server call, so no simulation step can change the
        // target in between.
        return server->Run([&] {
            action.Execute(*bot);
            return movement->Target();
        });
    }
    // Sets the marker (-9, 0, -9). Finding it again after an action means the action left the
    // target alone.
    void Reset() {
        server->Run([&] { movement->Target({-9, 0, -9}); });
    }
};

// From (6, 0, 6) the point (10, 40, 10) is 5.7 m away on the ground and (-10, 0, 10) is 16.5 m.
// With height counted the first would be over 40 m away and lose, so the case proves the distance
// is horizontal.
TEST_F(MoveTargetTest, TheNearCircleIsTheListedPointNearestTheBotOrTheOriginBeyond1000Metres) {
    struct Case {
        const char* name;
        std::vector<Vector3> positions;
        std::optional<Vector3> centre; // none: the target stays
    };
    for (const Case& c :
         {Case{"empty list", {}, std::nullopt},
          Case{"nearest by horizontal distance", {{-10, 0, 10}, {10, 40, 10}, {20, 0, -20}}, Vector3{10, 0, 10}},
          Case{"every point beyond 1000 m", {{2000, 0, 0}, {0, 0, -1500}}, Vector3{}}}) {
        SCOPED_TRACE(c.name);
        Reset();
        GoToRandomDestinationInNearCircle action;
        action._radius = 3;
        action._positions = c.positions;
        const Vector3 target = Run(action);
        // The action scatters its target around the chosen point, so only the radius of 3 m can be
        // checked, with a little room for rounding.
        if (c.centre) {
            EXPECT_LE(Flat(target, *c.centre), 3.0F + 1e-3F);
        } else {
            EXPECT_EQ(target, (Vector3{-9, 0, -9}));
        }
    }
}

TEST_F(MoveTargetTest, TheClosestRuneIsTheTargetAtTheBotsOwnHeight) {
    SetClosestRuneAsMoveTarget action;
    Reset();
    EXPECT_EQ(Run(action), (Vector3{-9, 0, -9})) << "no rune: the target stays";
    server->Run([] {
        for (const Vector3& at : {Vector3{-10, 0, -10}, Vector3{8, 3, 5}, Vector3{20, 0, 20}}) {
            Engine::GameObject& object = Engine::GameObject::Create("Rune");
            // The object is made inactive before it gets its Rune, and the test enters the rune in
            // the shared list itself.
            object.SetActive(false);
            object.transform().setPosition(at);
            Rune::Runes().emplace_back(object.AddComponent<Rune>());
        }
    });
    const float height = server->Run([&] { return bot->Player->transform().position().y; });
    // The rune at (8, 3, 5) is about 2.2 m away on the ground. Its x and z are taken, but the
    // height is the bot's and not the rune's 3.
    EXPECT_EQ(Run(action), (Vector3{8, height, 5}));
    // The list is static and would carry these runes into later tests.
    server->Run([] { Rune::Runes().clear(); });
}

// Repeated because each draw is random: distance from the centre must stay between 17 and 25 m,
// and the direction must stay close to the bot's own.
TEST_F(MoveTargetTest, TheRingTargetLiesBetweenItsDistancesOnTheBotsSideOfTheCentre) {
    for (int draw = 0; draw < 20; ++draw) {
        Reset();
        GoToRandomDestinationInTheRing action;
        const Vector3 target = Run(action);
        const float distance = Flat(target, {});
        EXPECT_GE(distance, 17.0F - 1e-3F);
        EXPECT_LE(distance, 25.0F + 1e-3F);
        // The bot stands at (6, 0, 6): the scatter of 0.125 turns the direction by at most about 7 degrees.
        EXPECT_GT(Vector3::Dot(Vector3{target.x, 0, target.z}.normalized(), Vector3{1, 0, 1}.normalized()), 0.99F);
        EXPECT_EQ(target.y, 0.0F);
    }
}

TEST_F(MoveTargetTest, CoverIsBehindTheObstacleThatHidesTheClosestEnemy) {
    Player* enemy = AvatarOn(*server, bots[1]);
    // The enemy, the hit and the action are all handled in one server call, so no perception
    // refresh can replace the hand-made hit. The enemy at z 20 looks 8 m to the wall at z 12, and
    // the same 8 m further on gives the cover point at z 4.
    const Vector3 target = server->Run([&] {
        Memory* memory = bot->Memory.Get();
        memory->ClosestAttackableEnemy = dynamic_cast<Gameplay::Model::DamageAgent*>(enemy->DamageAgent.Get());
        enemy->transform().setPosition({0, 0, 20});
        Engine::Collider* wall = Engine::GameObject::Find("WallNorth")->GetComponent<Engine::Collider>();
        memory->ClosestAttackableEnemyRaycastHit = Engine::RaycastHit({0, 1, 12}, {0, 0, 1}, 8, wall);
        GetInCoverFromClosestEnemy action;
        action.Execute(*bot);
        return movement->Target();
    });
    EXPECT_EQ(Flat(target, {0, 0, 4}), 0.0F) << "the wall's centre plus the enemy's view through it";
}

// The lock is tested on both sides of its end: still held after 100 steps, released 30 steps
// later. Without the curse the action must not lock at all.
TEST_F(MoveTargetTest, TheCurseLocksMovementForItsRemainingTimeAndWithoutItNothingHappens) {
    LockMovementForCurseDuration action;
    server->Run([&] { action.Execute(*bot); });
    EXPECT_FALSE(server->Run([&] { return movement->IsMovementLocked(); })) << "no curse, no lock";

    ApplyLocally(*server, bots[0], Curse);
    harness->Step(1);
    server->Run([&] { action.Execute(*bot); });
    EXPECT_TRUE(server->Run([&] { return movement->IsMovementLocked(); }));
    // Two seconds of curse, less the frame it has run.
    harness->Step(100);
    EXPECT_TRUE(server->Run([&] { return movement->IsMovementLocked(); }));
    harness->Step(30);
    EXPECT_FALSE(server->Run([&] { return movement->IsMovementLocked(); })) << "the lock ends with the curse";
}

TEST_F(MoveTargetTest, TheEscapeFromADangerLeadsFourMetresOutOfTheClosestLiveZoneOfAnotherTeam) {
    // Created a step ahead of the zones, so the holder already exists when they start.
    server->Run([] { Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>(); });
    harness->Step(1);
    // An area cast at a point, owned by the user: its zone's object stands there.
    auto zone = [&](const std::string& owner, Vector3 at) {
        return server->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Danger");
            object.transform().setPosition(at);
            auto* spell = object.AddComponent<HandTest::TestSpell>();
            // The owner is set before the avoidance component is added, so the zone never exists
            // without one.
            spell->OwnerId = AvatarOn(*server, owner)->AsNetId();
            object.AddComponent<AOEAvoidance>();
            return spell;
        });
    };
    HandTest::TestSpell* far = zone(bots[1], {6, 0, 2});
    HandTest::TestSpell* near = zone(bots[1], {6, 0, 5});
    HandTest::TestSpell* own = zone(bots[0], {6, 0, 6.5F});
    // Gives the new components time to start before their cast events are raised.
    harness->Step(2);
    // Only these two zones go live. The bot's own is nearest at 0.5 m and the silent enemy one is
    // 1 m away, yet the live enemy zone 4 m off has to decide: its way out leads from (6, 0, 6) to
    // (6, 0, 10).
    for (HandTest::TestSpell* spell : {far, own}) {
        server->Run([&] { spell->BeforeCast.Invoke({.TargetPosition = spell->transform().position()}); });
    }
    RunAwayFromAvoidanceTarget action;
    // How far the target lies from 4 m out along the way away from the point, as the bot stands.
    auto missed = [&](Vector3 from) {
        Reset();
        return server->Run([&] {
            const Vector3 at = bot->Player->transform().position();
            action.Execute(*bot);
            return Flat(movement->Target(), at + (at - from).normalized() * 4.0F);
        });
    };
    // A lock of 10 s outlasts the check, so finding the bot free can only mean that the action
    // released it.
    server->Run([&] { movement->LockMovementForSecond(10); });
    EXPECT_LT(missed({6, 0, 2}), 1e-3F) << "out of the live enemy zone; the own one is passed over";
    EXPECT_FALSE(server->Run([&] { return movement->IsMovementLocked(); })) << "free to run";

    // The cast's point differs from the object's place at (6, 0, 5). The escape has to start from
    // the cast's point, which leads along x to (10, 0, 6).
    server->Run([&] { near->BeforeCast.Invoke({.TargetPosition = {5, 0, 6}}); });
    EXPECT_LT(missed({5, 0, 6}), 1e-3F) << "the closer zone leads, along its own way out";

    // Ends both enemy zones and leaves the bot's own one live, which must not count as a danger.
    for (HandTest::TestSpell* spell : {far, near}) {
        server->Run([&] { spell->AfterCast.Invoke(); });
    }
    Reset();
    EXPECT_EQ(Flat(Run(action), {-9, 0, -9}), 0.0F) << "no live zone of another team: the target stays";
}

} // namespace
} // namespace VT
