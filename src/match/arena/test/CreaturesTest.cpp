/*
 * Runs the arena's creatures on the server of a live match and checks when they leave, hop, taunt,
 * dissolve or breathe fire. The fixture starts a match with a zone, creates bare creatures in the
 * server's world and moves the safe circle by setting the zone's height. Creatures need stepped
 * frames before they react, so the tests wait between creating or provoking one and reading its
 * state. Reactions are counted through the creatures' own events.
 */
#include "match/arena/ArenaCreatures.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "match/arena/BaseLava.h"
#include "match/arena/Prop.h"
#include "match/arena/PropsPusher.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/session/PlayerParts.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;

struct CreaturesTest : ArenaMatch {
    void Begin() {
        StartMatch();
        SpawnZone();
        Join("u1");
        Join("u2");
        UntilInProgress();
    }
    // The object has nothing but the creature component; a test that needs a collider, body or
    // renderer adds it. The returned pointer belongs to the server's world.
    template <class T> T* Make(const Vector3& at) {
        return server->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Creature");
            object.transform().setPosition(at);
            return object.AddComponent<T>();
        });
    }
    // The safe circle at that share of the level's 26 m (the test zone runs from 25 m at height 0 to 5 m at 3).
    void ZoneShareOf(float share) {
        server->Run([&] {
            const float radius = share * 26.0F;
            // Inverts the zone's slope of 20 m of radius over 3 of height. A share of 0.41 is a
            // radius of 10.66 m, which gives (25 - 10.66) * 3 / 20 = 2.151.
            Engine::Object::FindObjectOfType<BaseLava>()->Position((25.0F - radius) * 3.0F / 20.0F);
        });
        // Gives the new height a few frames to reach those that read the radius.
        harness->Step(6);
    }
    // Rounds to whole frames at 60 a second, so a product such as 1.1 * 60 that falls just under
    // 66 does not lose a frame.
    void Seconds(float seconds) { harness->Step(static_cast<int>(std::lround(seconds * 60.0F))); }
    bool Active(Engine::Component* creature) {
        return server->Run([&] { return creature->gameObject().activeSelf(); });
    }
};

TEST_F(CreaturesTest, EveryCreatureLeavesOnceTheZoneIsBelow40PercentOfTheLevel) {
    Begin();
    auto* griffin = Make<GriffinController>({2, 0, 2});
    auto* beast = Make<IndrickController>({-2, 0, 2});
    auto* lizard = Make<SalamanderController>({2, 0, -2});
    int disappeared = 0;
    server->Run([&] {
        // The list's type is spelled out because the three pointers differ in type and could not
        // be deduced to a common base.
        for (ArenaCreature* creature : std::initializer_list<ArenaCreature*>{griffin, beast, lizard}) {
            creature->_onDisappear.Subscribe([&] { ++disappeared; });
        }
    });
    Seconds(2);
    // The limit is 0.4 * 26 = 10.4 m. This circle of 10.66 m is just above it and the later one of
    // 10.14 m just below, with the same wait after each, so the radius alone makes the difference.
    ZoneShareOf(0.41F);
    Seconds(1.1F);
    server->Run([&] { EXPECT_FALSE(griffin->IsLeaving() || beast->IsLeaving() || lizard->IsLeaving()); });
    ZoneShareOf(0.39F);
    Seconds(1.1F);
    server->Run([&] { EXPECT_TRUE(griffin->IsLeaving() && beast->IsLeaving() && lizard->IsLeaving()); });
    // At most 10 s of delay, then the griffin's 20 m at 2.5 m/s and the others' 2 s.
    Seconds(10 + 8 + 0.5F);
    // A total of 3 also rules out a creature reporting its disappearance twice.
    EXPECT_EQ(disappeared, 3);
    EXPECT_FALSE(Active(griffin));
    EXPECT_FALSE(Active(beast));
    EXPECT_FALSE(Active(lizard));
}

TEST_F(CreaturesTest, AGriffinNearTheZonesEdgeLeavesWhileTheZoneIsStillLarge) {
    Begin();
    // The zone starts at 25 m, so this griffin is 0.5 m from the edge and the other 4 m. At that
    // size the circle is still about 96 percent of the level, far from the 40 percent rule.
    auto* nearEdge = Make<GriffinController>({24.5F, 0, 0});
    auto* inside = Make<GriffinController>({21, 0, 0});
    Seconds(1.5F);
    server->Run([&] {
        EXPECT_TRUE(nearEdge->IsLeaving()) << "within 2 m of the edge";
        EXPECT_FALSE(inside->IsLeaving());
    });
}

TEST_F(CreaturesTest, AGriffinHopsToASpotAtLeastFiveMetresAwayOnTheDiagonalsOrBackWhenEveryWayIsBlocked) {
    Begin();
    auto* griffin = Make<GriffinController>({1, 0, 1});
    Seconds(0.5F);
    server->Run([&] {
        // The target is drawn at random, hence many draws with bounds instead of one exact value.
        for (int draw = 0; draw < 50; ++draw) {
            const Vector3 target = griffin->ChooseTarget();
            EXPECT_GE(std::fabs(target.x), 5);
            EXPECT_LE(std::fabs(target.x), 10);
            EXPECT_GE(std::fabs(target.z), 5);
            EXPECT_LE(std::fabs(target.z), 10);
            // The closest allowed corner, (5, 5), is 4 m away on each axis from (1, 1), about 5.7
            // m in all, so the minimum distance holds there too.
            EXPECT_GE((target - Vector3{1, 0, 1}).magnitude(), 5);
        }
    });
    // Walls all round: every sweep is blocked, and the eleventh try goes back to where it stood before.
    Make<GriffinController>({0, 0, 0});
    // It stands at (1, 0, 1), yet the fallback expected below is (0, 0, 0): the spot it remembers,
    // not the one it occupies.
    auto* boxed = Make<GriffinController>({1, 0, 1});
    server->Run([&] {
        // The inner faces are at 3.75 and -1.75 on both axes, while every target lies at least 5 m
        // out, so each way crosses a wall.
        for (auto [at, size] :
             {std::pair{Vector3{4, 2, 1}, Vector3{0.5F, 8, 12}}, std::pair{Vector3{-2, 2, 1}, Vector3{0.5F, 8, 12}},
              std::pair{Vector3{1, 2, 4}, Vector3{12, 8, 0.5F}}, std::pair{Vector3{1, 2, -2}, Vector3{12, 8, 0.5F}}}) {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            wall.transform().setPosition(at);
            wall.AddComponent<Engine::BoxCollider>()->setSize(size);
        }
    });
    harness->Step(2);
    server->Run([&] { EXPECT_TRUE(boxed->ChooseTarget().Equals({0, 0, 0})) << "the level centre, its start"; });
}

TEST_F(CreaturesTest, ATouchedGriffinFliesOffAndItsLandingPushesNearbyProps) {
    Begin();
    auto* griffin = Make<GriffinController>({1, 0, 1});
    server->Run([&] {
        // Make adds no physics, so the touch needs this trigger and a body; kinematic keeps forces
        // from moving the griffin.
        griffin->gameObject().AddComponent<Engine::SphereCollider>()->setIsTrigger(true);
        auto* body = griffin->gameObject().AddComponent<Engine::Rigidbody>();
        body->setIsKinematic(true);
    });
    Seconds(0.5F);
    server->Run([] {
        Engine::GameObject& toucher = Engine::GameObject::Create("Toucher");
        toucher.setTag("Player");
        toucher.transform().setPosition({1, 0, 1.5F});
        toucher.AddComponent<Engine::SphereCollider>()->setRadius(0.3F);
        toucher.AddComponent<Engine::Rigidbody>()->setIsKinematic(true);
    });
    // Take-off has one second and landing ten. Both are asserted, because the landing position
    // means nothing if the flight never happened.
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return griffin->IsFlying(); }); }, 60));
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return !griffin->IsFlying(); }); }, 600));
    EXPECT_GE((server->Run([&] { return griffin->transform().position(); }) - Vector3{1, 0, 1}).magnitude(), 5);

    auto prop = [&](const Vector3& at) {
        return server->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Barrel");
            object.setTag(Gameplay::Abilities::PropsPusher::PropTag);
            object.transform().setPosition(at);
            object.AddComponent<Engine::BoxCollider>()->setSize({0.4F, 0.4F, 0.4F});
            auto* body = object.AddComponent<Engine::Rigidbody>();
            // Without gravity the velocity read later comes from the push alone, and the far prop
            // can be expected at exactly zero.
            body->setUseGravity(false);
            return body;
        });
    };
    // From the push centre at (10, 0, 10) this prop is 1.5 m away, inside the radius of 2, and the
    // next is 3 m away, outside it.
    Engine::Rigidbody* nearProp = prop({11.5F, 0, 10});
    Engine::Rigidbody* farProp = prop({13, 0, 10});
    harness->Step(1);
    const float step = server->Run([] { return Engine::Time::fixedDeltaTime(); });
    // Called directly with the griffin's push strength, since the real landing spot is random and
    // the props could not be placed around it.
    server->Run([] { Gameplay::Abilities::PropsPusher::PushPropsFrom({10, 0, 10}, 2, GriffinController::PropPush); });
    harness->Step(2);
    server->Run([&] {
        // The gain is one fixed step of acceleration, 15000 / 310 or about 48.4 m/s each second,
        // although two steps ran: the push acts once and is not repeated.
        EXPECT_NEAR(nearProp->velocity().x, 15000.0F / 310.0F * step, 1e-3F) << "pushed away from the griffin";
        EXPECT_FLOAT_EQ(farProp->velocity().magnitude(), 0);
    });
}

TEST_F(CreaturesTest, TheBeastTauntsAtAPlayersFirstDeathNearItOnly) {
    Begin();
    // With the beast at x = 2, u1 is 2 m away and u2 is 18 m.
    for (auto [user, x] : {std::pair{"u1", 0.0F}, std::pair{"u2", 20.0F}}) {
        auto* teleport = PartOn<SyncTransformTeleportator>(*server, user);
        server->Run([&] { teleport->OnTeleport({x, 0, 0}, Engine::Quaternion::identity, 0); });
    }
    harness->Step(5);
    auto* beast = Make<IndrickController>({2, 0, 0});
    int taunts = 0;
    // A taunt shows itself by locking the movement, so this event serves as the counter.
    server->Run([&] { beast->_onLockMovement.Subscribe([&] { ++taunts; }); });
    harness->Step(2);
    auto die = [&](const char* user) {
        Player* player = AvatarOn(*server, user);
        // Raises the event without real damage, so the same player can be reported dead twice.
        server->Run([&] { player->DamageAgent->OnDied.Invoke({}); });
        harness->Step(2);
    };
    // The distant death comes first, which also shows that it does not use up the one taunt.
    die("u2");
    EXPECT_EQ(taunts, 0) << "too far away";
    die("u1");
    EXPECT_EQ(taunts, 1);
    die("u1");
    EXPECT_EQ(taunts, 1) << "only the first death";
}

TEST_F(CreaturesTest, TheBeastsTeleportDissolvesSteadilyEachWay) {
    Begin();
    struct Case {
        bool value;
        float from;
        float to;
        float duration;
    };
    for (const Case& c : {Case{false, 0, 1, 0.5F}, Case{true, 1, 0, 1}}) {
        // A new beast for each direction, so neither run starts from the dissolve value the other
        // left. Material and geometry are set before the first step.
        IndrickController* beast = server->Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("Beast");
            auto* renderer = object.AddComponent<Engine::MeshRenderer>();
            auto* made = object.AddComponent<IndrickController>();
            made->_dissolveMaterial = std::make_shared<Engine::Material>();
            made->_geometry = renderer;
            return made;
        });
        harness->Step(1);
        auto dissolve = [&] { return server->Run([&] { return beast->DissolveMaterial()->GetFloat("_Dissolve"); }); };
        server->Run([&] { beast->Teleport(c.value); });
        Seconds(c.duration / 2);
        // Halfway in time has to be halfway in value. The faster case moves 1 / 30 = 0.033 a
        // frame, so the tolerance of 0.05 allows for one frame of offset.
        EXPECT_NEAR(dissolve(), (c.from + c.to) / 2, 0.05F) << "teleport " << c.value;
        // Passes the end by 0.1 s, so the exact comparison also shows that the value stops at its
        // target.
        Seconds(c.duration / 2 + 0.1F);
        EXPECT_FLOAT_EQ(dissolve(), c.to) << "teleport " << c.value;
    }
}

TEST_F(CreaturesTest, TwoQuickHitsMakeTheLizardBreatheFireOnceAtTheFirstShooter) {
    Begin();
    auto* lizard = Make<SalamanderController>({0, 0, 0});
    int breaths = 0;
    server->Run([&] {
        lizard->_onFireBreathe.Subscribe([&] { ++breaths; });
        lizard->FireBreathe({10, 0, 0});
    });
    harness->Step(3);
    // Three frames after the first hit and from a direction at right angles. Turning to this
    // shooter would leave a facing x near 0 instead of 1.
    server->Run([&] { lizard->FireBreathe({0, 0, -10}); });
    // Long enough for the breath to finish, so a second one started by the later hit would be
    // counted too.
    Seconds(3);
    EXPECT_EQ(breaths, 1);
    const Vector3 facing = server->Run([&] { return lizard->transform().forward(); });
    EXPECT_NEAR(facing.x, 1, 1e-3F) << "towards the first shooter";
    EXPECT_FALSE(server->Run([&] { return lizard->IsBreathing(); }));
}

} // namespace
} // namespace VT::ArenaTest
