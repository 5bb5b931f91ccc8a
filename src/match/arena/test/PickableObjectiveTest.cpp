/*
 * Plays one match with a server and two users to check that a pickable item is taken by one
 * avatar, that the count reaches clients, and that a dying carrier scatters what it held. The
 * setup registers the item on the peers, adds a manager for it to the avatars and parks both ten
 * metres from the origin, clear of items dropped at x = 0. Objects are read and changed inside a
 * peer's Run, and the harness has to step before the other peers can show the result.
 */
#include "match/arena/PickableObjective.h"
#include "testing/match/ArenaMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;

constexpr const char* ItemTemplate = "Test/Arena/Pickable";

// A dedicated server with "u1" and "u2" carrying the real damage agent and an item counter each.
struct PickableTest : ArenaMatch {
    Peer* client = nullptr;

    void SetUp() override {
        peerSetUp = [](Peer& peer) {
            Engine::RegisterNetworkTemplate(ItemTemplate, [](Engine::GameObject& root) {
                auto* trigger = root.AddComponent<Engine::SphereCollider>();
                trigger->setRadius(0.5F);
                trigger->setIsTrigger(true);
                root.AddComponent<PickableObjective>();
            });
            // Null on a peer that has no client side, which then has no template to register.
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(ItemTemplate);
            }
        };
        realDamage = true;
        // Its own manager, carrying the test's item, in place of the scene's.
        MatchTest::AvatarWithout().insert("PickableObjectivesManager");
        StartMatch(false, 2);
        // Copied, not referenced: the new hook calls the old one first to keep the parts it adds,
        // and a reference would make it call itself without end. It is set before the joins so
        // that both avatars get the manager.
        auto parts = MatchTest::ExtraAvatarParts();
        MatchTest::ExtraAvatarParts() = [parts](Engine::GameObject& root) {
            parts(root);
            // The left ItemTemplate is the manager's member, the right one this file's constant.
            root.AddComponent<PickableObjectivesManager>()->ItemTemplate = ItemTemplate;
        };
        client = &Join("u1");
        Join("u2");
        Place("u1", {-10, 0, 0});
        Place("u2", {10, 0, 0});
        UntilInProgress();
    }
    void Drop(const Vector3& at) {
        server->Run(
            [&] { server->Server()->Spawn(*Engine::Object::Instantiate(ItemTemplate, at, Quaternion::identity)); });
    }
    std::vector<Vector3> Items(Peer& peer) {
        return peer.Run([] {
            std::vector<Vector3> at;
            for (PickableObjective* item : Engine::Object::FindObjectsOfType<PickableObjective>()) {
                at.push_back(item->transform().position());
            }
            return at;
        });
    }
    std::int32_t Count(Peer& peer, const std::string& user) {
        auto* manager = PartOn<PickableObjectivesManager>(peer, user);
        return peer.Run([&] { return manager->PickablesCount(); });
    }
};

TEST_F(PickableTest, ItemsAreTakenOnceAndAllDroppedAroundTheBodyOnDeath) {
    // Four metres between triggers of 0.5 m radius let each stop of u1 reach one item.
    for (float z : {0.0F, 4.0F, 8.0F}) {
        Drop({0, 0, z});
    }
    harness->Step(5);
    ASSERT_EQ(Items(*client).size(), 3U);
    for (float z : {0.0F, 4.0F}) {
        Place("u1", {0, 0, z}, 5);
    }
    // Both arrive at the last item in the same frame: one takes it.
    auto* u1 = PartOn<Movement>(*server, "u1");
    auto* u2 = PartOn<Movement>(*server, "u2");
    server->Run([&] {
        u1->TeleportOnServer({0, 0, 8}, Quaternion::identity, 0);
        u2->TeleportOnServer({0.2F, 0, 8}, Quaternion::identity, 0);
    });
    harness->Step(10);
    // Either avatar may win the last item, so the sum is checked: two from u1's stops plus one,
    // where a double take would give 4.
    EXPECT_EQ(Count(*server, "u1") + Count(*server, "u2"), 3);
    // The counts travel as variables, within two send intervals.
    EXPECT_TRUE(harness->StepUntil([&] { return Count(*client, "u1") + Count(*client, "u2") == 3; }, 30))
        << "the count reaches clients: " << Count(*client, "u1") + Count(*client, "u2");
    EXPECT_TRUE(Items(*client).empty()) << "taken items leave every peer";
    const std::int32_t carried = Count(*server, "u1");
    ASSERT_GE(carried, 2);

    Place("u2", {10, 0, 0});
    Place("u1", {-10, 0, 0});
    // Read before the death, because u1 is teleported away in the same Run.
    const Vector3 body = PositionOn(*server, "u1");
    auto* agent = AgentOn(*server, "u1");
    server->Run([&] {
        agent->ForceInvokeOnDied();
        // Out of the dropped items' reach before the next physics step.
        u1->TeleportOnServer({-20, 0, 0}, Quaternion::identity, 0);
    });
    harness->Step(10);
    EXPECT_EQ(Count(*server, "u1"), 0);
    const std::vector<Vector3> dropped = Items(*client);
    ASSERT_EQ(dropped.size(), static_cast<std::size_t>(carried));
    for (const Vector3& at : dropped) {
        // The bound holds per axis, so a corner at 2 m by 2 m, 2.83 m away, still passes.
        EXPECT_LE(std::fabs(at.x - body.x), 2.0F);
        EXPECT_LE(std::fabs(at.z - body.z), 2.0F);
    }
}

} // namespace
} // namespace VT::ArenaTest
