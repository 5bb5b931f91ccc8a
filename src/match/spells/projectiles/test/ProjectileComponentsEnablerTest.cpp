/*
 * Spawns test objects with a ProjectileComponentsEnabler and checks that the server's switch
 * reaches the clients, that callbacks run in order, and that an object left off is moved away
 * after a delay. Two templates are registered on the peers: a bare one for the timing and one with
 * a collider and body to see components go on and off. The callbacks write into a list held per
 * world, so server and client can be compared. A step is 0.1 s, and state is read only after steps
 * have let it travel.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/SyncRigidbody.h"
#include "match/spells/projectiles/ProjectileComponentsEnabler.h"

#include <gtest/gtest.h>

namespace VT::ProjectileTest {
namespace {

constexpr const char* BareTemplate = "Test/Projectiles/BareEnabler";
constexpr const char* BoxTemplate = "Test/Projectiles/BoxEnabler";
// Shared by the enablers within one world, so a test that counts calls should spawn a single
// object.
Engine::PerWorld<std::vector<std::string>> s_calls;

void Callbacks(Ab::ProjectileComponentsEnabler& enabler) {
    enabler.OnStart.push_back([] { s_calls->push_back("start"); });
    enabler.OnEnd.push_back([] { s_calls->push_back("end"); });
}

struct ProjectileComponentsEnablerTest : ProjectileFixture {
    ProjectileComponentsEnablerTest() {
        auto base = peerSetUp;
        peerSetUp = [base](Peer& peer) {
            // The fixture's own set-up runs first and is extended here, not replaced.
            base(peer);
            Engine::RegisterNetworkTemplate(BareTemplate, [](Engine::GameObject& root) {
                Callbacks(*root.AddComponent<Ab::ProjectileComponentsEnabler>());
            });
            Engine::RegisterNetworkTemplate(BoxTemplate, [](Engine::GameObject& root) {
                root.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
                root.AddComponent<SyncRigidbody>()->UpdateType = UpdateType::LocalPlayer;
                root.AddComponent<Engine::BoxCollider>()->setIsTrigger(true);
                Callbacks(*root.AddComponent<Ab::ProjectileComponentsEnabler>());
            });
            // A peer without a client has nothing to register here; on the others the client must
            // know both paths before the server spawns an object from them.
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(BareTemplate);
                client->RegisterTemplate(BoxTemplate);
            }
        };
    }
    Ab::ProjectileComponentsEnabler* Spawn(const char* path) {
        // The object is made and spawned in the server's world. The returned pointer belongs to
        // that world, so it must be used through OnServer.
        auto* enabler = OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            server->Server()->Spawn(*object);
            return object->GetComponent<Ab::ProjectileComponentsEnabler>();
        });
        harness->Step(2);
        return enabler;
    }
    std::vector<std::string> CallsOn(Peer& peer) {
        return peer.Run([] { return *s_calls; });
    }
    Engine::GameObject* CopyOn(Peer& peer, Ab::ProjectileComponentsEnabler* original) {
        // The net id is read on the server and looked up in the client's world, because the two
        // copies are separate objects. The peer must have a client.
        const std::uint32_t id = OnServer([&] { return original->netId(); });
        return peer.Run([&] { return peer.Client()->FindLocalObject(id); });
    }
};

TEST_F(ProjectileComponentsEnablerTest, ClientsStartSwitchedOffWithoutEndCallbacksAndFollowTheServersSwitch) {
    StartWith("200002");
    Ab::ProjectileComponentsEnabler* enabler = Spawn(BoxTemplate);
    Engine::GameObject* copy = CopyOn(*c2, enabler);
    ASSERT_NE(copy, nullptr);
    // Nothing has called the switch yet, so this is the state a client's copy takes on when it
    // spawns.
    EXPECT_FALSE(c2->Run([&] { return copy->GetComponent<Engine::BoxCollider>()->enabled(); }));
    EXPECT_TRUE(CallsOn(*c2).empty()) << "the initial switch-off runs no end callbacks";
    EXPECT_EQ(c2->Run([&] { return copy->GetComponent<SyncRigidbody>()->UpdateType; }), UpdateType::LocalPlayer)
        << "the template chooses the body's source";
    EXPECT_FALSE(c2->Run([&] { return copy->GetComponent<SyncRigidbody>()->enabled(); }));

    // Switched on and then off, with steps between, so that c2 sees two separate changes and logs
    // one "start" and one "end".
    OnServer([&] { enabler->SetComponentsEnabled(true, false); });
    harness->Step(2);
    EXPECT_TRUE(c2->Run([&] { return copy->GetComponent<Engine::BoxCollider>()->enabled(); }));
    OnServer([&] { enabler->SetComponentsEnabled(false, false); });
    harness->Step(2);
    EXPECT_EQ(CallsOn(*server), (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(CallsOn(*c2), (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(c2->Run([&] { return copy->GetComponent<Engine::BoxCollider>()->enabled(); }));
}

TEST_F(ProjectileComponentsEnablerTest, ASwitchedOffObjectIsParkedAfterThreeSecondsUnlessSwitchedOnBefore) {
    StartWith("200002");
    Ab::ProjectileComponentsEnabler* enabler = Spawn(BareTemplate);
    auto x = [&] { return OnServer([&] { return enabler->transform().position().x; }); };
    OnServer([&] { enabler->SetComponentsEnabled(false, false); });
    // 20 steps are 2 s, short of the 3 s delay. With the next 20 the total is 4 s, so a parking
    // move that had not been cancelled would have happened by the check.
    harness->Step(20);
    OnServer([&] { enabler->SetComponentsEnabled(true, false); });
    harness->Step(20);
    EXPECT_EQ(x(), 0.0F) << "switched on within 3 s: the parking move is cancelled";

    OnServer([&] { enabler->SetComponentsEnabled(false, false); });
    // 29 steps are 2.9 s, just before the move, and two more make 3.1 s, just after it. The delay
    // therefore counts from the latest switch-off.
    harness->Step(29);
    EXPECT_EQ(x(), 0.0F);
    harness->Step(2);
    // Parking shows as a jump of the object to x = 300.
    EXPECT_EQ(x(), 300.0F);
}

} // namespace
} // namespace VT::ProjectileTest
