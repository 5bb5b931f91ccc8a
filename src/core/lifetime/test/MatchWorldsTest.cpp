/*
 * Runs a server with two remote clients and a separate host in one process, and checks that their
 * worlds do not mix. Every peer registers the same templates; the server and the host each spawn a
 * match of their own, and the clients receive copies of the server's. Each world then moves its
 * own avatar onto its own pick-up. Code that depends on the current world goes through Peer::Run,
 * which makes that peer's world the current one for the call.
 */
#include "core/lifetime/MonoSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MatchWorldsSample {

// The match's one state object, a singleton of each world.
class MatchState : public VT::MonoSingleton<MatchState> {};

// Counts the bodies that enter it.
class Pickup : public Engine::NetworkBehaviour, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(Pickup);

public:
    // A plain member that is not described for the network, so each copy counts what its own
    // world's physics reports.
    int entries = 0;
    void OnTriggerEnter(Engine::Collider&) override { ++entries; }
};

VT_NETWORK_DESCRIBE(Pickup, Engine::NetworkBehaviour) {}

} // namespace MatchWorldsSample

namespace VT {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;
using MatchWorldsSample::MatchState;
using MatchWorldsSample::Pickup;

constexpr const char* MatchTemplate = "Match/State";
constexpr const char* PickupTemplate = "Match/Pickup";
constexpr const char* AvatarTemplate = "Match/Avatar";
const Engine::Vector3 PickupPlace{0, 1, 0};

WorldHarness::Options MatchOptions() {
    WorldHarness::Options options;
    options.SetUp = [](Peer& peer) {
        Engine::RegisterNetworkTemplate(MatchTemplate,
                                        [](Engine::GameObject& root) { root.AddComponent<MatchState>(); });
        Engine::RegisterNetworkTemplate(PickupTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Engine::BoxCollider>()->setIsTrigger(true);
            root.AddComponent<Pickup>();
        });
        Engine::RegisterNetworkTemplate(AvatarTemplate, [](Engine::GameObject& root) {
            root.AddComponent<Engine::SphereCollider>()->setRadius(0.25F);
            Engine::Rigidbody* body = root.AddComponent<Engine::Rigidbody>();
            // Kinematic and free of gravity, the avatar stays where it was spawned until the test
            // moves it.
            body->setIsKinematic(true);
            body->setUseGravity(false);
        });
        // A peer that is only a server has no client and skips this; the host has both sides.
        if (Engine::NetworkClient* client = peer.Client()) {
            for (const char* path : {MatchTemplate, PickupTemplate, AvatarTemplate}) {
                client->RegisterTemplate(path);
            }
        }
    };
    return options;
}

// The server's match: its state, a pick-up and an avatar beside it; gives the avatar's net id.
std::uint32_t StartMatch(Peer& server) {
    return server.Run([&] {
        auto spawn = [&](const char* path, const Engine::Vector3& position) {
            Engine::GameObject* object = Engine::Object::Instantiate(path);
            // Placed before Spawn, so the object is already in position when the clients are told
            // of it.
            object->transform().setPosition(position);
            server.Server()->Spawn(*object);
            return object->GetComponent<Engine::NetworkIdentity>()->netId();
        };
        spawn(MatchTemplate, {});
        spawn(PickupTemplate, PickupPlace);
        // Three units to the side of the pick-up, so the one entry counted later comes from the
        // move and not from the spawn.
        return spawn(AvatarTemplate, {-3, 1, 0});
    });
}

TEST(MatchWorldsTest, ServerRemoteClientsAndAHostEachCountTheirOwnTriggersOverlapsObjectsAndSingletons) {
    // Created before the harness, so the error count at the end also covers starting and
    // connecting the peers.
    Engine::LogCapture log;
    WorldHarness harness(MatchOptions());
    Peer& server = harness.StartServer();
    harness.AddClient();
    harness.AddClient();
    Peer& host = harness.StartHost();
    const std::uint32_t serverAvatar = StartMatch(server);
    const std::uint32_t hostAvatar = StartMatch(host);
    // Gives the copies time to reach the clients before they are looked up by net id.
    harness.Step(3);

    // Every world walks its own copy of the avatar onto its own copy of the pick-up.
    for (const auto& peer : harness.Peers()) {
        // The host runs its own match, so its avatar is looked up by the id its own server gave.
        const std::uint32_t avatar = peer.get() == &host ? hostAvatar : serverAvatar;
        auto* body = peer->FindNetObject<Engine::Rigidbody>(avatar);
        ASSERT_NE(body, nullptr) << peer->Name();
        // The avatar's template has nothing that sends positions, so the move is made in every
        // world.
        peer->Run([&] { body->MovePosition(PickupPlace); });
    }
    harness.Step(3);

    for (const auto& peer : harness.Peers()) {
        SCOPED_TRACE(peer->Name());
        std::vector<Pickup*> pickups = peer->FindAll<Pickup>();
        ASSERT_EQ(pickups.size(), 1U);
        // With one physics scene for all four worlds, the other avatars would enter this pick-up
        // too and raise the count.
        EXPECT_EQ(pickups[0]->entries, 1);
        // The pick-up's box and the avatar's sphere, now in the same place, make 2; four worlds
        // sharing a scene would give 8.
        EXPECT_EQ(peer->Run([] { return Engine::Physics::OverlapSphere(PickupPlace, 0.5F).size(); }), 2U);
        EXPECT_EQ(peer->FindAll<MatchState>().size(), 1U);
        MatchState* state = peer->Run([] { return MatchState::Instance(); });
        EXPECT_NE(state, nullptr);
        EXPECT_EQ(peer->Find<MatchState>(), state);
    }
    // Read without Peer::Run, so no peer's world is current and none of the four instances may
    // show.
    EXPECT_EQ(MatchState::Instance(), nullptr) << "outside every world";
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "singleton duplication"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U);
}

} // namespace
} // namespace VT
