/*
 * Plays a chained bolt on a server and two client peers and checks whom it reaches, and in what
 * order. Strike spawns the bolt on the server and keeps its network id; BoltOn uses that id to
 * find the copy on a given peer, and ReachedOn and UntilParked go through BoltOn, so a test has to
 * strike first. The reached users can be read only while the bolt runs, because parking empties
 * the list, so UntilParked collects them step by step.
 */
#include "HomingFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "match/spells/catalogue/Lightning.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

using Gameplay::Abilities::Lightning;

constexpr const char* LightningTemplate = "Test/Homing/Lightning";

// u1 starts a bolt at u2; u3 and u4 stand near.
struct LightningTest : HomingFixture {
    LightningTest() {
        // The set-up already in place is captured by value and runs first; then the bolt's
        // template is added on the peer, and on its network client when it has one. Doing this in
        // the constructor puts it in place before a test body calls StartWith.
        peerSetUp = [base = peerSetUp](Peer& peer) {
            base(peer);
            Engine::RegisterNetworkTemplate(LightningTemplate, Lightning::BuildTemplate);
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(LightningTemplate);
            }
        };
    }
    std::uint32_t boltId = 0;

    void SetHealth(const std::string& userId, std::int32_t health) {
        OnServer([&] { AgentOf(ServerPlayer(userId))->RemainHealth = health; });
    }
    void Strike() {
        boltId = OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(LightningTemplate);
            // The radius is set before Spawn, and the bolt is used only three steps later, which
            // leaves the clients time to make their own copies. UntilParked dereferences the bolt
            // on all three peers.
            object->GetComponent<Lightning>()->Radius(6);
            server->Server()->Spawn(*object);
            return object->GetComponent<Engine::NetworkIdentity>()->netId();
        });
        harness->Step(3);
        OnServer([&] { BoltOn(*server)->Use(u1->AsNetId(), u2->AsNetId(), {0, 0, 0}); });
    }
    Lightning* BoltOn(Peer& peer) {
        return peer.Run([&]() -> Lightning* {
            // The argument true asks for inactive bolts as well: a parked bolt is disabled, yet
            // the tests still read its position and its emptied list through here.
            for (Lightning* bolt : Engine::Object::FindObjectsOfType<Lightning>(true)) {
                if (bolt->netId() == boltId) {
                    return bolt;
                }
            }
            return nullptr;
        });
    }
    // Steps until the bolt has parked on every peer; the most users it had reached on each, in order.
    std::map<Peer*, std::vector<std::string>> UntilParked() {
        std::map<Peer*, std::vector<std::string>> reached;
        harness->StepUntil([&] {
            bool parked = true;
            for (Peer* peer : {server, c1, c2}) {
                std::vector<std::string> now = ReachedOn(*peer);
                // Only a longer list replaces the kept one. Parking shrinks the list to nothing,
                // so a plain copy of the latest state would lose the result.
                if (now.size() > reached[peer].size()) {
                    reached[peer] = now;
                }
                Lightning* bolt = BoltOn(*peer);
                parked = parked && !peer->Run([&] { return bolt->isActiveAndEnabled(); });
            }
            return parked;
        });
        return reached;
    }
    // The users the bolt reached on the peer, in order.
    std::vector<std::string> ReachedOn(Peer& peer) {
        Lightning* bolt = BoltOn(peer);
        return peer.Run([&] {
            std::vector<std::string> users;
            for (Player* player : bolt->PlayersAttacked()) {
                users.push_back(player ? player->UserId() : "?");
            }
            return users;
        });
    }
};

TEST_F(LightningTest, TheBoltReachesItsTargetThenTheWeakerNeighbourThenTheLastAndParksOnEveryPeer) {
    StartWith("", false, 4);
    Teleport("u1", {0, 0, 0});
    Teleport("u2", {0, 0, 5});
    Teleport("u3", {3, 0, 5});
    Teleport("u4", {-3, 0, 5});
    // u3 and u4 both stand 3 from u2, inside the radius of 6, so health alone decides: u4 with 300
    // goes before u3 with 800.
    SetHealth("u3", 800);
    SetHealth("u4", 300);
    harness->Step(2);
    Strike();
    harness->Step(4);
    EXPECT_EQ(ReachedOn(*server), std::vector<std::string>{"u2"});
    std::map<Peer*, std::vector<std::string>> reached = UntilParked();
    const std::vector<std::string> all = {"u2", "u4", "u3"};
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_EQ(reached[peer], all);
        Lightning* bolt = BoltOn(*peer);
        EXPECT_EQ(peer->Run([&] { return bolt->transform().position(); }), Lightning::HiddenPosition);
        EXPECT_TRUE(ReachedOn(*peer).empty()) << "disabling forgets the avatars";
    }
    EXPECT_EQ(HealthOf("u2"), 1000) << "a bolt deals no damage";
}

TEST_F(LightningTest, OnEqualHealthTheNearerThenTheEarlierEnemyIsChosenAndAnUnseenOneNever) {
    struct Case {
        const char* Name;
        Vector3 U3;
        Vector3 U4;
        bool HideU3;
        std::vector<std::string> Reached;
    };
    // Measured from u2 at (0, 0, 5), u3 and u4 are 4 and 2 away, then 2 and 2, then 1 (hidden) and
    // 2, then 6.5 and 2. In the last case u3 is also 8.5 from u4, so the second jump cannot reach
    // it either.
    const std::vector<Case> cases = {
        {"the nearer of two", {4, 0, 5}, {-2, 0, 5}, false, {"u2", "u4", "u3"}},
        {"at equal distance, the one listed first", {2, 0, 5}, {-2, 0, 5}, false, {"u2", "u3", "u4"}},
        {"an invisible one is never chosen", {1, 0, 5}, {-2, 0, 5}, true, {"u2", "u4"}},
        {"one beyond the radius is never chosen", {6.5F, 0, 5}, {-2, 0, 5}, false, {"u2", "u4"}},
    };
    for (const Case& c : cases) {
        StartWith("", false, 4);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 5});
        Teleport("u3", c.U3);
        Teleport("u4", c.U4);
        if (c.HideU3) {
            Apply(ServerPlayer("u3"), InvisibleModifier);
        }
        Strike();
        std::map<Peer*, std::vector<std::string>> reached = UntilParked();
        EXPECT_EQ(reached[server], c.Reached) << c.Name;
        EXPECT_EQ(reached[c2], c.Reached) << c.Name;
        // The next case starts a match of its own, so the old one is dropped first; boltId is
        // overwritten by the next Strike.
        harness.reset();
        others.clear();
    }
}

} // namespace
} // namespace VT::HomingTest
