/*
 * Checks the props pusher, the bushes trigger, the collision detector, the link container and the
 * astral props pusher in small worlds with physics. SpellUtilitiesTest runs a single server world:
 * a test builds its objects inside world->Run, steps the harness so that physics acts, and reads
 * the outcome back. Velocities and trigger contacts are read after a step, while the bushes' count
 * is read straight after the call. AstralPropsTest starts a whole match instead, because it
 * compares the server's world with a client's.
 */
#include "SpellTestSupport.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/WorldHarness.h"
#include "engine/time/Time.h"
#include "match/spells/CollisionDetector.h"
#include "match/spells/LinkContainer.h"
#include "match/spells/OnAstralEndPropsPusher.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/PropsPusher.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::SpellTest {
namespace {

using Ab::BushesTrigger;
using Ab::PropsPusher;

// Stands in for a scene bush and counts the calls, so a test can tell a single shake from none or
// from a repeated one.
class TestBush : public APropsAttacked {
public:
    int Attacked = 0;
    void TriggerAttack() override { ++Attacked; }
};

// One world with physics, one fixed step a frame.
struct SpellUtilitiesTest : ::testing::Test {
    SpellUtilitiesTest() {
        Engine::Testing::WorldHarness::Options options;
        options.FrameTime = 0.02;
        harness = std::make_unique<Engine::Testing::WorldHarness>(options);
        world = &harness->StartServer();
    }
    // Gravity and drag are off, so whatever velocity a test reads back comes from the push alone.
    // Without a body the object is a bare collider, which a blast can find but not move.
    Engine::GameObject* Body(Engine::Vector3 position, const std::string& tag, bool withBody = true) {
        return world->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("prop");
            object.transform().setPosition(position);
            object.setTag(tag);
            object.AddComponent<Engine::SphereCollider>()->setRadius(0.5F);
            if (withBody) {
                auto* body = object.AddComponent<Engine::Rigidbody>();
                body->setUseGravity(false);
                body->setDrag(0);
            }
            return &object;
        });
    }
    Engine::Vector3 VelocityOf(Engine::GameObject* object) {
        return world->Run([&] { return object->GetComponent<Engine::Rigidbody>()->velocity(); });
    }
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;
};

// The prop at (3, 2, 4) lies 5 away along the ground, as 3 and 4 make 5, hence the shares 0.6 and
// 0.8; its height of 2 counts for nothing. The other three each miss one condition: the tag, the
// rigidbody, or the reach of 10.
TEST_F(SpellUtilitiesTest, ABlastPushesPropsAlongTheGroundAwayFromItWithAForceOfItsForceOver310) {
    Engine::GameObject* high = Body({3, 2, 4}, "Prop");
    Engine::GameObject* other = Body({0, 0, -2}, "Untagged");
    Engine::GameObject* bodiless = Body({1, 0, 0}, "Prop", false);
    Engine::GameObject* far = Body({20, 0, 0}, "Prop");
    harness->Step(1);
    const float step = world->Run([] { return Engine::Time::fixedDeltaTime(); });
    world->Run([] { PropsPusher::PushPropsFrom({0, 0, 0}, 10, 2500); });
    harness->Step(1);
    const Engine::Vector3 velocity = VelocityOf(high);
    // A force acting for one fixed step leaves a speed of force times step. With a step of 0.02 s
    // that is 2500 / 310 * 0.02, about 0.161, of which x gets about 0.097 and z about 0.129.
    const float expected = 2500.0F / 310.0F * step;
    EXPECT_NEAR(velocity.x, 0.6F * expected, 1e-4F);
    EXPECT_NEAR(velocity.y, 0, 1e-4F) << "whatever the height difference";
    EXPECT_NEAR(velocity.z, 0.8F * expected, 1e-4F);
    EXPECT_EQ(VelocityOf(other), Engine::Vector3{}) << "not a prop";
    EXPECT_EQ(VelocityOf(far), Engine::Vector3{}) << "out of reach";
    // The collider without a rigidbody is in reach and tagged, so this also shows that the pusher
    // copes with a prop that has no body.
    EXPECT_EQ(world->Run([&] { return bodiless->transform().position(); }), (Engine::Vector3{1, 0, 0}));
}

// A force of 3100 over 310 gives the speed factor 10. The prop's sphere spans 2.5 to 3.5 along x,
// so a radius of 4 takes it in whole and a radius of 2 does not touch it. The last case carries
// the module's data but lacks the _optionalModules value, and then nothing is pushed.
TEST_F(SpellUtilitiesTest, ACardsBlastReachesItsRadiusWithItsPhysicsModulesExplosionForce) {
    struct Case {
        const char* Name;
        const char* Card;
        float Speed;
    };
    const Case cases[] = {
        {"in reach", R"({"Radius": 4, "_optionalModules": 128, "_physicsModule": {"_explosionForce": 3100}})", 10},
        {"out of reach", R"({"Radius": 2, "_optionalModules": 128, "_physicsModule": {"_explosionForce": 3100}})", 0},
        {"no physics module in force", R"({"Radius": 4, "_physicsModule": {"_explosionForce": 3100}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::GameObject* prop = Body({3, 0, 0}, "Prop");
        harness->Step(1);
        const float step = world->Run([] { return Engine::Time::fixedDeltaTime(); });
        const auto card = DataContainers::Testing::Read<DataContainers::WeaponCardServerData>(c.Card);
        world->Run([&] { PropsPusher::PushPropsFrom({0, 0, 0}, card); });
        harness->Step(1);
        EXPECT_NEAR(VelocityOf(prop).x, c.Speed * step, 1e-4F);
        // The prop goes before the next case puts its own at the same spot; two overlapping bodies
        // would push each other apart and spoil the measured speed.
        world->Run([&] { Engine::Object::Destroy(prop); });
        harness->Step(1);
    }
}

TEST_F(SpellUtilitiesTest, SpellEffectsShakeTheBushesInReachTriggersIncluded) {
    auto bushAt = [&](Engine::Vector3 position) {
        return world->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("bush");
            object.transform().setPosition(position);
            object.setLayer(9);
            // Trigger colliders are what a search for solid colliders alone would pass over, so
            // the near bush fails the test if triggers are left out.
            object.AddComponent<Engine::SphereCollider>()->setIsTrigger(true);
            return object.AddComponent<TestBush>();
        });
    };
    TestBush* near = bushAt({1, 0, 0});
    TestBush* far = bushAt({8, 0, 0});
    harness->Step(1);
    world->Run([] { BushesTrigger::TriggerFrom({0, 0, 0}, 3); });
    EXPECT_EQ(near->Attacked, 1);
    EXPECT_EQ(far->Attacked, 0);
}

// Two trigger areas share the origin, one with an empty mask and one that admits layer 9. The
// unmasked relay beside the empty-masked detector proves that physics did report the contact
// there, so that detector's silence comes from its mask.
TEST_F(SpellUtilitiesTest, ACollisionDetectorRelaysOnlyCollidersOnTheLayersOfItsMask) {
    auto detectorWith = [&](int mask) {
        return world->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("area");
            object.AddComponent<Engine::SphereCollider>()->setIsTrigger(true);
            auto* detector = object.AddComponent<Ab::Model::CollisionDetector>();
            detector->_collisionMask = mask;
            return detector;
        });
    };
    std::vector<std::string> seen;
    auto* none = detectorWith(0);
    // Bit 9 of the mask stands for layer 9, the layer given to the unit below.
    auto* walls = detectorWith(1 << 9);
    auto* relay = world->Run([&] { return none->gameObject().AddComponent<Gameplay::Model::OnTriggerEnterEvent>(); });
    world->Run([&] {
        none->OnEnter.Subscribe([&](Engine::Collider*) { seen.push_back("none"); });
        walls->OnEnter.Subscribe([&](Engine::Collider*) { seen.push_back("walls"); });
        walls->OnExit.Subscribe([&](Engine::Collider*) { seen.push_back("walls exit"); });
        relay->OnTriggerEnterAction.Subscribe([&](Engine::Collider*) { seen.push_back("relay"); });
    });
    Engine::GameObject* unit = Body({0, 0, 0}, "Untagged");
    // The layer is set before the first step, so the unit already stands on layer 9 when the
    // contact is reported.
    world->Run([&] { unit->setLayer(9); });
    harness->Step(2);
    // The order in which the two areas report the same contact is not part of the rule, so the
    // record is sorted before it is compared.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"relay", "walls"}));
    seen.clear();
    // At 30 the unit is clear of both areas. The relay hears entries alone, so the exit is
    // expected from the masked detector and from nobody else.
    world->Run([&] { unit->transform().setPosition({30, 0, 0}); });
    harness->Step(2);
    EXPECT_EQ(seen, std::vector<std::string>{"walls exit"});
}

// The second container takes its whole object with it, which is why the object is looked up by
// name afterwards and the pointer is not used again. Destroying the first must also clear the
// instance, or later callers would be handed a dead object.
TEST_F(SpellUtilitiesTest, ASecondSceneLinkRemovesItselfAndLeavesTheFirst) {
    auto* first =
        world->Run([] { return Engine::GameObject::Create("links").AddComponent<Gameplay::LinkContainer>(); });
    Engine::GameObject* second = world->Run([] { return &Engine::GameObject::Create("links 2"); });
    world->Run([&] { second->AddComponent<Gameplay::LinkContainer>(); });
    harness->Step(1);
    EXPECT_EQ(world->Run([] { return Gameplay::LinkContainer::Instance(); }), first);
    EXPECT_TRUE(world->Run([] { return Engine::GameObject::Find("links 2") == nullptr; }));
    world->Run([&] { Engine::Object::DestroyImmediate(&first->gameObject()); });
    EXPECT_EQ(world->Run([] { return Gameplay::LinkContainer::Instance(); }), nullptr);
}

// There is nothing to compare: the test passes when starting, stepping and destroying the lone
// component raise no failure.
TEST_F(SpellUtilitiesTest, AnAstralPropsPusherWithoutModifiersBesideItListensToNothingAndGoesQuietly) {
    Engine::GameObject* object = world->Run([] {
        Engine::GameObject& bare = Engine::GameObject::Create("bare");
        bare.AddComponent<Ab::View::OnAstralEndPropsPusher>();
        return &bare;
    });
    harness->Step(2);
    world->Run([&] { Engine::Object::DestroyImmediate(object); });
    harness->Step(1);
}

// The scene's avatars, which clear props as they leave astral form; a prop beside u1 in every world.
struct AstralPropsTest : SpellFixture {
    // Physics and the modifier record are set here because StartCombat builds the worlds from
    // them.
    AstralPropsTest() {
        physics = true;
        records = {CombatTest::ModifierRecord("astral", CombatTest::DC::StackMode::RESTART, {100},
                                              {CombatTest::ProbeOf<CombatTest::Exp::IAstral>("astral")})};
    }
};

TEST_F(AstralPropsTest, LeavingAstralFormPushesPropsAwayOnTheClientsOnly) {
    StartCombat();
    Peer& a = Client("u1");
    const std::uint32_t id = IdOf("u1");
    std::map<Peer*, Engine::Rigidbody*> props;
    // Server and client each get a prop of their own, which is not networked, so a push in one
    // world cannot show up in the other. The avatar stands at the origin and the prop at +0.5 on
    // x, so a push away from it gives a positive x velocity.
    for (Peer* peer : {server, &a}) {
        props[peer] = peer->Run([&] {
            Player::GetPlayerByNetID(id)->transform().setPosition({0, 0, 0});
            Engine::GameObject& object = Engine::GameObject::Create("prop");
            object.transform().setPosition({0.5F, 0, 0});
            object.setTag("Prop");
            object.AddComponent<Engine::SphereCollider>()->setRadius(0.2F);
            auto* body = object.AddComponent<Engine::Rigidbody>();
            body->setUseGravity(false);
            return body;
        });
    }
    OnServer([&] { ModifiersOn(*server, id)->AddModifierOnServer("astral", 0, 0, "card"); });
    // The modifier is given steps to take hold before it is removed, since the push belongs to
    // leaving astral form and needs a form to leave.
    harness->Step(2);
    OnServer([&] { ModifiersOn(*server, id)->RemoveModifierOnServer("astral"); });
    harness->Step(3);
    EXPECT_GT(a.Run([&] { return props[&a]->velocity().x; }), 0) << "pushed away on the client";
    EXPECT_EQ(OnServer([&] { return props[server]->velocity(); }), Engine::Vector3{}) << "the server shows nothing";
}

} // namespace
} // namespace VT::SpellTest
