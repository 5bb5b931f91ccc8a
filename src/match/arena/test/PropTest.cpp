/*
 * Covers two kinds of prop. The networked one takes its health from a data record, is shot through
 * the damage agents and loses its collider on the peers when it dies. The loose one looks for lava
 * below itself: lavaRayCast stays true while it has found none and turns false once it has, after
 * which the prop sinks and its object is switched off. The first fixture joins users and spawns a
 * template; the second builds plain objects on the server and steps the harness for the props to
 * notice changes.
 */
#include "match/arena/Prop.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/ArenaLoader.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::DamageAgent;

constexpr const char* BarrelTemplate = "Test/Arena/Barrel";

struct PropTest : ArenaMatch {
    Peer* first = nullptr;

    void Begin() {
        peerSetUp = [](Peer& peer) {
            Engine::RegisterNetworkTemplate(BarrelTemplate, [](Engine::GameObject& root) {
                auto* agent = root.AddComponent<DamageAgent>();
                // Differs from the record's 40, so the test can tell which of the two values won.
                agent->FullHealth = 5;
                agent->RemainHealth = 5;
                auto* prop = root.AddComponent<PropsAnimationNetwork>();
                prop->_damageAgent = agent;
                prop->_collider = root.AddComponent<Engine::BoxCollider>();
                auto data = std::make_shared<DataContainers::PropsServerData>();
                data->FullHealth = 40;
                prop->_data = data;
            });
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(BarrelTemplate);
            }
        };
        realDamage = true;
        StartMatch();
        first = &Join("u1");
        Join("u2");
        UntilInProgress();
    }
    PropsAnimationNetwork* SpawnBarrel() {
        return server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(BarrelTemplate);
            object->transform().setPosition({3, 0, 3});
            server->Server()->Spawn(*object);
            return object->GetComponent<PropsAnimationNetwork>();
        });
    }
    // Returns the peer's own copy, found by type, so it needs a match with a single barrel.
    static PropsAnimationNetwork* BarrelOn(Peer& peer) {
        return peer.Run([] { return Engine::Object::FindObjectOfType<PropsAnimationNetwork>(); });
    }
    static bool ColliderOn(Peer& peer) {
        PropsAnimationNetwork* barrel = BarrelOn(peer);
        return peer.Run([&] { return barrel->_collider->enabled(); });
    }
};

TEST_F(PropTest, ADestructiblePropHasItsRecordsHealthAndEveryPeerPlaysItsDestruction) {
    Begin();
    PropsAnimationNetwork* barrel = SpawnBarrel();
    harness->Step(5);
    int attacked = 0;
    server->Run([&] {
        EXPECT_EQ(barrel->_damageAgent->FullHealth.Get(), 40) << "the record's, not the scene's";
        EXPECT_EQ(barrel->_damageAgent->RemainHealth.Get(), 40);
        barrel->OnAttacked.Subscribe([&] { ++attacked; });
    });
    EXPECT_EQ(first->Run([&] { return BarrelOn(*first)->_damageAgent->FullHealth.Get(); }), 40);

    DamageAgent* shooter = AgentOn(*server, "u1");
    const std::uint32_t barrelId = server->Run([&] { return barrel->netId(); });
    // Two hits of 20 use up the health of 40 exactly; with the template's 5 the first would have
    // killed it.
    for (int hit = 0; hit < 2; ++hit) {
        server->Run([&] {
            shooter->AttackOther(barrelId, 20, "card", DamageReason::Weapon, "card", {3, 0, 3}, 1, {}, false, false);
        });
        harness->Step(3);
    }
    EXPECT_EQ(attacked, 2);
    EXPECT_FALSE(server->Run([&] { return barrel->_damageAgent->IsAlive(); }));
    for (const auto& peer : harness->Peers()) {
        EXPECT_FALSE(ColliderOn(*peer)) << peer->Name() << " played the destruction";
    }
}

struct LoosePropTest : ArenaMatch {
    Prop* MakeProp(Peer& peer, const Vector3& at, bool body) {
        return peer.Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Crate");
            object.transform().setPosition(at);
            object.AddComponent<Engine::BoxCollider>()->setSize({0.5F, 0.5F, 0.5F});
            // The body is added before Prop and starts held still without gravity, the state that
            // Break is expected to reverse.
            if (body) {
                auto* rigidbody = object.AddComponent<Engine::Rigidbody>();
                rigidbody->setIsKinematic(true);
                rigidbody->setUseGravity(false);
            }
            return object.AddComponent<Prop>();
        });
    }
    static Engine::BoxCollider* Ground(Peer& peer, const Vector3& at, const char* tag) {
        return peer.Run([&] {
            Engine::GameObject& ground = Engine::GameObject::Create("Ground");
            ground.setLayer(ArenaLoader::GroundLayer);
            ground.setTag(tag);
            ground.transform().setPosition(at);
            Engine::BoxCollider* box = ground.AddComponent<Engine::BoxCollider>();
            // 0.2 m thick: a centre at y = -0.1 puts the top at 0.
            box->setSize({4, 0.2F, 4});
            return box;
        });
    }
};

TEST_F(LoosePropTest, APropBreaksFreeOnceAndSinksHalfAMetreOverLavaThenVanishes) {
    StartMatch();
    Ground(*server, {0, -0.1F, 0}, "Untagged");
    Ground(*server, {10, -0.1F, 0}, Prop::LavaTag);
    Prop* onGround = MakeProp(*server, {0, 0.5F, 0}, true);
    Prop* onLava = MakeProp(*server, {10, 0.5F, 0}, false);
    harness->Step(3);
    server->Run([&] {
        EXPECT_TRUE(onGround->lavaRayCast) << "ground keeps it watching";
        EXPECT_FALSE(onLava->lavaRayCast) << "lava found below, even unbroken and without a body";
        // The second call must change nothing: the checks below want the state of a single break.
        onGround->Break();
        onGround->Break();
        EXPECT_TRUE(onGround->broken);
        EXPECT_FALSE(onGround->Rigidbody->isKinematic());
        EXPECT_TRUE(onGround->Rigidbody->useGravity());
    });
    // Five seconds at 60 frames a second, plus five frames for the start and end of the sinking.
    harness->Step(60 * 5 + 5);
    server->Run([&] {
        EXPECT_FALSE(onLava->gameObject().activeSelf()) << "gone after 5 s";
        // Sinks from 0.5 to 0.5 - 0.1 * 5 = 0; the tolerance of 0.02 allows for 0.2 s of timing.
        EXPECT_NEAR(onLava->transform().position().y, 0.0F, 0.02F) << "0.1 m/s for 5 s";
    });
}

// A prop watching firm ground sees the lava whichever change brings it under the prop, however long the ground
// stood as it was before.
TEST_F(LoosePropTest, APropOverGroundFindsTheLavaThatAnyChangeBringsUnderIt) {
    using Change = void (*)(Prop & prop, Engine::BoxCollider & ground, Engine::BoxCollider & lava);
    constexpr int OtherLayer = 5;
    struct Case {
        const char* name;
        Vector3 lava; // from the ground's centre
        Vector3 prop; // likewise
        Change change;
        // The last case alone sets this, to start with lava the prop's mask leaves out.
        int lavaLayer = ArenaLoader::GroundLayer;
    };
    // Heights are measured from the ground's centre at y = -0.1, so its top is at 0 and a prop at
    // 0.6 hangs at y = 0.5. Lava at -0.4 has its top at y = -0.4: placed straight below, it is
    // hidden by the ground until the ground goes. Offsets of 10 lie well clear of the 4 m wide
    // slabs.
    const Case cases[] = {
        {"the ground is disabled",
         {0, -0.4F, 0},
         {0, 0.6F, 0},
         [](Prop&, Engine::BoxCollider& ground, Engine::BoxCollider&) { ground.setEnabled(false); }},
        {"the ground leaves the layer",
         {0, -0.4F, 0},
         {0, 0.6F, 0},
         [](Prop&, Engine::BoxCollider& ground, Engine::BoxCollider&) { ground.gameObject().setLayer(0); }},
        {"the ground is tagged lava",
         {10, -0.4F, 0},
         {0, 0.6F, 0},
         [](Prop&, Engine::BoxCollider& ground, Engine::BoxCollider&) { ground.gameObject().setTag(Prop::LavaTag); }},
        {"the lava moves over the ground",
         {10, -0.4F, 0},
         {0, 0.6F, 0},
         [](Prop&, Engine::BoxCollider&, Engine::BoxCollider& lava) {
             // Rises to 0.1 above the ground's centre, so its top is 0.1 m higher than the
             // ground's and a ray from above meets the lava first.
             lava.transform().setPosition(lava.transform().position() + Vector3{-10, 0.5F, 0});
         }},
        {"the prop moves along x over the lava",
         {10, -0.4F, 0},
         {0, 0.6F, 0},
         [](Prop& prop, Engine::BoxCollider&, Engine::BoxCollider&) {
             prop.transform().setPosition(prop.transform().position() + Vector3{10, 0, 0});
         }},
        {"the prop moves along z over the lava",
         {0, -0.4F, 10},
         {0, 0.6F, 0},
         [](Prop& prop, Engine::BoxCollider&, Engine::BoxCollider&) {
             // A move along z alone; a check that compared x and y would miss it.
             prop.transform().setPosition(prop.transform().position() + Vector3{0, 0, 10});
         }},
        {"the prop comes down within reach of the lava",
         {0, -0.4F, 10},
         {0, 5, 10},
         [](Prop& prop, Engine::BoxCollider&, Engine::BoxCollider&) {
             // From 5 down to 0.6 above the ground's centre, the height the other cases start
             // from. Nothing but lava lies below, at first out of reach.
             prop.transform().setPosition(prop.transform().position() + Vector3{0, -4.4F, 0});
         }},
        {"the mask takes the lava's layer",
         {0, -0.4F, 10},
         {0, 0.6F, 10},
         [](Prop& prop, Engine::BoxCollider&, Engine::BoxCollider&) { prop.layerMask |= 1 << OtherLayer; },
         OtherLayer},
    };
    StartMatch();
    float x = 0;
    for (const Case& c : cases) {
        // The lava first: the ground's later changes are the layers' newest.
        const Vector3 centre{x, -0.1F, 0};
        Engine::BoxCollider* lava = Ground(*server, centre + c.lava, Prop::LavaTag);
        // Ground puts the box on the ground layer, so the case's layer is set afterwards.
        server->Run([&] { lava->gameObject().setLayer(c.lavaLayer); });
        Engine::BoxCollider* ground = Ground(*server, centre, "Untagged");
        Prop* prop = MakeProp(*server, centre + c.prop, true);
        harness->Step(5);
        // Without this a prop that had found lava too early would pass the check after the change.
        ASSERT_TRUE(server->Run([&] { return prop->lavaRayCast; })) << c.name << ": no lava under it yet";
        server->Run([&] { c.change(*prop, *ground, *lava); });
        harness->Step(2);
        EXPECT_FALSE(server->Run([&] { return prop->lavaRayCast; })) << c.name;
        // Earlier scenes stay in place; 30 m keeps their slabs, 10 m out at most, from the next
        // prop.
        x += 30;
    }
}

} // namespace
} // namespace VT::ArenaTest
