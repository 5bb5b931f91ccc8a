/*
 * Checks components that behave differently depending on the peer they run in. The match cases
 * build the same object separately in the server's world and in the first client's, let a few
 * frames pass and compare the outcome with who controls which avatar there. The animator case
 * needs no match and calls the state behaviour directly in a world of its own.
 */
#include "match/arena/SceneSwitches.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;
using Engine::Testing::Peer;

struct SceneSwitchesTest : ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;

    void Begin() {
        StartMatch();
        first = &Join("u1");
        second = &Join("u2");
        UntilInProgress();
        harness->Step(5);
    }
    // Asks the physics world of the given peer whether the avatar's sphere and the collider are an
    // ignored pair. Both pointers must come from that same peer, because each one has its own
    // copies of the objects.
    static bool Ignores(Peer& peer, Player* avatar, Engine::Collider* collider) {
        return peer.Run([&] {
            return Engine::PhysicsWorld::Current()->GetIgnoreCollision(*avatar->GetComponent<Engine::SphereCollider>(),
                                                                       *collider);
        });
    }
};

TEST_F(SceneSwitchesTest, ACollidersExclusionLeavesOutTheAvatarsThisPeerControls) {
    Begin();
    for (Peer* peer : {server, first}) {
        // The component is added after the box so that it finds a collider on its object, and the
        // box is handed back for the queries below.
        Engine::Collider* gate = peer->Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("Gate");
            auto* collider = object.AddComponent<Engine::BoxCollider>();
            object.AddComponent<DisableColliderOnClients>();
            return static_cast<Engine::Collider*>(collider);
        });
        harness->Step(2);
        const bool onServer = peer == server;
        // The dedicated server controls no avatar, so u1 is ignored there as well. On the first
        // client u1 is the local avatar and must still be stopped by the gate.
        EXPECT_EQ(Ignores(*peer, AvatarOn(*peer, "u1"), gate), onServer) << peer->Name() << ": u1";
        EXPECT_TRUE(Ignores(*peer, AvatarOn(*peer, "u2"), gate)) << peer->Name() << ": u2 is driven remotely";
    }
}

TEST_F(SceneSwitchesTest, ClientOnlyObjectsLeaveADedicatedServerAndTriggersRelayPlayersOnPeersWithOne) {
    Begin();
    for (Peer* peer : {server, first}) {
        Engine::GameObject* decoration = peer->Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("Decoration");
            object.AddComponent<DisableObjectOnServerAtStartup>();
            return &object;
        });
        harness->Step(1);
        EXPECT_EQ(peer->Run([&] { return decoration->activeSelf(); }), peer != server) << peer->Name();
    }

    // Puts the avatars 16 m apart. The trigger box below is 2 m wide and reaches 1 m from its
    // centre, so a box around one avatar cannot touch the other.
    for (auto [user, x] : {std::pair{"u1", -8.0F}, std::pair{"u2", 8.0F}}) {
        auto* teleport = PartOn<SyncTransformTeleportator>(*server, user);
        server->Run([&] { teleport->OnTeleport({x, 0, 0}, Engine::Quaternion::identity, 0); });
    }
    harness->Step(10);
    // onClient says whether the first client should hear the trigger; the server is expected to
    // stay silent in each case.
    struct Case {
        const char* near;
        bool onlyLocal;
        bool onClient;
    };
    for (const Case& c : {Case{"u1", true, true}, Case{"u2", true, false}, Case{"u2", false, true}}) {
        // The peers that heard it: an avatar's body and its trigger each raise their own enter.
        std::set<std::string> heard;
        std::vector<std::pair<Peer*, Engine::GameObject*>> relays;
        for (Peer* peer : {server, first}) {
            // Taken from this peer's own view, so that the box encloses the avatar as this world
            // has it.
            const Vector3 at = PositionOn(*peer, c.near);
            relays.emplace_back(peer, peer->Run([&, name = peer->Name()] {
                Engine::GameObject& object = Engine::GameObject::Create("Near");
                object.transform().setPosition(at);
                object.AddComponent<Engine::BoxCollider>()->setSize({2, 4, 2});
                object.GetComponent<Engine::BoxCollider>()->setIsTrigger(true);
                auto* relay = object.AddComponent<OnPlayerNearTrigger>();
                relay->_onlyLocalPlayer = c.onlyLocal;
                // heard is captured by reference and lives for one case, which is why the relays
                // are destroyed before the loop moves on. The name is captured by value.
                relay->OnEnter.Subscribe([&heard, name] { heard.insert(name); });
                return &object;
            }));
        }
        harness->Step(3);
        for (auto [peer, relay] : relays) {
            peer->Run([&] { Engine::Object::Destroy(relay); });
        }
        // One more frame lets the destruction take effect before the next case places its boxes.
        harness->Step(1);
        EXPECT_EQ(heard, c.onClient ? std::set<std::string>{first->Name()} : std::set<std::string>{})
            << c.near << (c.onlyLocal ? " local only" : " anyone");
    }
}

// Sets four triggers and leaves the state once. Attack is the control: it has to survive, which
// shows that the reset names its triggers instead of clearing everything.
TEST(DamageTriggersResetTest, LeavingTheStateClearsTheThreeDamageTriggers) {
    Engine::Testing::WorldHarness harness;
    Peer& peer = harness.StartServer();
    peer.Run([] {
        auto controller = std::make_shared<Engine::AnimatorController>();
        for (const char* name : {"DamageTaken", "BigDamage", "PushDamage", "Attack"}) {
            controller->AddParameter(name, Engine::AnimatorControllerParameterType::Trigger);
        }
        auto* animator = Engine::GameObject::Create("Model").AddComponent<Engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
        for (const char* name : {"DamageTaken", "BigDamage", "PushDamage", "Attack"}) {
            animator->SetTrigger(name);
        }
        DamageTriggersReset reset;
        // Called by hand with an empty state info and layer 0, so no state machine has to be built
        // for the exit to happen.
        reset.OnStateExit(*animator, {}, 0);
        EXPECT_FALSE(animator->IsTriggerSet("DamageTaken"));
        EXPECT_FALSE(animator->IsTriggerSet("BigDamage"));
        EXPECT_FALSE(animator->IsTriggerSet("PushDamage"));
        EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    });
}

} // namespace
} // namespace VT::ArenaTest
