/*
 * Drives mana points through their life on a dedicated server with joined clients: a death drops
 * points near the body, they become collectable after a moment, a toucher takes one if the access
 * rule allows it, and the number held sets that player's regeneration rate. SetUp registers the
 * templates, spawns the drop manager and joins the users, and the tests then kill, move and step.
 * The settings object is shared with the managers, so a test can change a rule while the match
 * runs. Events raised by points go into a log kept separately for each world.
 */
#include "match/arena/ManaRegenPoint.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManaSphereDropManager.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "match/arena/LavaChecker.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Team.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;
using Engine::Testing::Peer;
using Access = ManaRegenPointData::Access;

constexpr const char* PointTemplate = "Test/Arena/RegenPoint";
constexpr const char* ManagerTemplate = "Test/Arena/DropManager";

// What the points of this world raised, in order ("recolor 7", "initiate", "spawn", "destroyed").
Engine::PerWorld<std::vector<std::string>> s_pointLog;

// Sits on the same object as the point and subscribes in Awake, so events raised later in the
// point's start are caught too. The template must add ManaRegenPoint first, or GetComponent finds
// nothing to subscribe to.
class PointRecorder final : public Engine::MonoBehaviour {
protected:
    void Awake() override {
        auto* point = GetComponent<ManaRegenPoint>();
        point->OnRecolorPoint.Subscribe(
            [](std::uint32_t team) { s_pointLog->push_back("recolor " + std::to_string(team)); });
        point->OnSpawnInitiate.Subscribe([](Vector3, Vector3) { s_pointLog->push_back("initiate"); });
        point->OnSpawn.Subscribe([] { s_pointLog->push_back("spawn"); });
        point->OnPointDestroyed.Subscribe([] { s_pointLog->push_back("destroyed"); });
    }
};

// Leaves out height, because points float above the ground on which bodies and avatars stand.
float Horizontal(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// u1 and u2 (teams of one each) on a dedicated server, with the drop manager and real mana.
struct ManaRegenPointTest : ArenaMatch {
    // The manager template hands this same object to the managers it builds, so a value set here
    // in mid-test reaches the ones already running.
    std::shared_ptr<ManaRegenPointData> data = std::make_shared<ManaRegenPointData>();
    Peer* clients[2] = {};
    // Read by SetUp, which gtest calls after construction; a derived fixture can therefore change
    // it in its constructor.
    int maxPlayers = 2;
    // The server's manager; use it only inside server->Run.
    ManaSphereDropManager* manager = nullptr;

    void SetUp() override {
        data->Enabled = true;
        DataContainers::Testing::SetMember(*data, "AvaibleGameMode", ManaRegenPointData::GameMode::FFA);
        // The first pick gives 1.0, the second 0.8, and the third and later ones 0.6.
        DataContainers::Testing::SetMember(*data, "_regenByPickCount", std::vector<float>{1.0F, 0.8F, 0.6F});
        // Has to be in place before the users join, since their avatars are built with it.
        MatchTest::AvatarMana() = [](Engine::GameObject& root) { return root.AddComponent<ManaBehaviour>(); };
        avatarParts = [](Engine::GameObject& root) { root.setTag("Player"); };
        peerSetUp = [this](Peer& peer) {
            s_pointLog->clear();
            // The manager's factory below captures this fixture, and gtest makes a new fixture for
            // each test. A factory kept from an earlier test would refer to a destroyed one, so
            // old registrations are dropped first.
            Engine::ObjectTemplates::Unregister(PointTemplate);
            Engine::ObjectTemplates::Unregister(ManagerTemplate);
            Engine::RegisterNetworkTemplate(PointTemplate, [](Engine::GameObject& root) {
                auto* trigger = root.AddComponent<Engine::SphereCollider>();
                trigger->setRadius(0.3F);
                trigger->setIsTrigger(true);
                // Off at first: a fresh point must not be collectable until its moment has passed.
                trigger->setEnabled(false);
                root.AddComponent<ManaRegenPoint>();
                // The server's position reaches the clients as it moves; a point jumps to it.
                root.AddComponent<SyncTransform>()->_positionModel.InterpolateOption = InterpolateOptions::Disabled;
                root.AddComponent<PointRecorder>();
            });
            Engine::RegisterNetworkTemplate(ManagerTemplate, [this](Engine::GameObject& root) {
                auto* made = root.AddComponent<ManaSphereDropManager>();
                made->PointTemplate = PointTemplate;
                made->_data = data;
            });
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(PointTemplate);
                net->RegisterTemplate(ManagerTemplate);
            }
        };
        StartMatch(false, maxPlayers);
        // The manager is out before the users join, so it is there to notice their avatars.
        manager = server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(ManagerTemplate);
            server->Server()->Spawn(*object);
            return object->GetComponent<ManaSphereDropManager>();
        });
        harness->Step(2);
        clients[0] = &Join("u1");
        clients[1] = &Join("u2");
        // Until both avatars count as created (a second after they start), when the manager watches them.
        harness->Step(90);
        // The users stand 16 m apart, so a point dropped a metre from one of them is out of the
        // other's reach.
        Place("u1", {-8, 0, 0});
        Place("u2", {8, 0, 0});
    }
    std::uint32_t NetId(const std::string& user) { return AvatarOn(*server, user)->AsNetId(); }
    std::string TeamOf(const std::string& user) {
        const std::uint32_t id = NetId(user);
        return std::to_string(server->Run([&] { return Team::ByPlayer(id); }));
    }
    // The user dies on the server and is carried away from its body at once.
    void Die(const std::string& user, const Vector3& away = {0, 0, -8}) {
        // Raises the death event directly instead of dealing damage, with only the target filled
        // in.
        Player* player = AvatarOn(*server, user);
        server->Run([&] {
            Gameplay::Model::DeathData death{};
            death.TargetId = player->AsNetId();
            player->DamageAgent->OnDied.Invoke(death);
        });
        // Without this the user would stay a metre from its own point and could disturb the
        // pick-up under test.
        Place(user, away);
    }
    // Copies the world's list into plain pointers, so callers can destroy points while looping
    // over the result. A pointer is good only until its point is taken or destroyed.
    std::vector<ManaRegenPoint*> Points(Peer& peer) {
        return peer.Run([] {
            std::vector<ManaRegenPoint*> points;
            for (const auto& point : ManaRegenPoint::ManaRegenPoints()) {
                points.push_back(point.Get());
            }
            return points;
        });
    }
    Vector3 Where(Peer& peer, ManaRegenPoint* point) {
        return peer.Run([&] { return point->transform().position(); });
    }
    // The user walks onto the server's point.
    void Touch(const std::string& user, ManaRegenPoint* point) {
        Vector3 at = Where(*server, point);
        // The point floats above the ground, so only its horizontal place is used for the avatar.
        at.y = 0;
        Place(user, at);
        // Gives the touch time to register and its result time to reach the clients. If the point
        // is taken, the caller's pointer to it must not be used again.
        harness->Step(3);
    }
    float RateOf(Peer& peer, const std::string& user) {
        auto* mana = PartOn<ManaBehaviour>(peer, user);
        return peer.Run([&] { return mana->ManaRegenRate.Get(); });
    }
    // Server: who is in which team (ids of avatars; none, both alone, or both together).
    enum class Teams { None, Apart, Together };
    // Both users leave whatever team they are in before being added again, so neither ends up in
    // two. Apart needs at least two teams to exist, and teams must outlive the loss of their last
    // player, because the pointers gathered first are used afterwards.
    void Arrange(Teams teams) {
        const std::uint32_t one = NetId("u1");
        const std::uint32_t two = NetId("u2");
        server->Run([&] {
            std::vector<Team*> all;
            for (const auto& team : Team::Teams()) {
                all.push_back(team.Get());
            }
            for (Team* team : all) {
                for (std::uint32_t id : {one, two}) {
                    if (team->Contains(id)) {
                        team->RemovePlayer(id);
                    }
                }
            }
            if (teams == Teams::Apart) {
                all[0]->AddPlayer(one);
                all[1]->AddPlayer(two);
            } else if (teams == Teams::Together) {
                all[0]->AddPlayer(one);
                all[0]->AddPlayer(two);
            }
        });
        harness->Step(3);
    }
};

TEST_F(ManaRegenPointTest, ADeathDropsAPointThatIsCollectableAfterAMomentAndEveryClientShowsAndLosesIt) {
    // Read before the death, since Die carries the avatar away.
    const Vector3 body = PositionOn(*server, "u1");
    Die("u1");
    std::vector<ManaRegenPoint*> points = Points(*server);
    ASSERT_EQ(points.size(), 1U);
    const Vector3 at = Where(*server, points[0]);
    EXPECT_NEAR(Horizontal(at, body), 1.0F, 1e-4F) << "one metre from the body";
    EXPECT_NEAR(at.y, body.y + ManaSphereDropManager::YOffset, 1e-4F);
    EXPECT_NEAR(Horizontal(Where(*clients[1], Points(*clients[1])[0]), at), 0.0F, 1e-3F) << "placed before spawning";

    harness->Step(30); // 0.6 s in all
    EXPECT_FALSE(server->Run([&] { return points[0]->IsActive(); }));
    // Another quarter of a second, to about 0.85 s in all, so the point has to become active
    // between 0.6 s and then.
    harness->Step(15);
    EXPECT_TRUE(server->Run([&] { return points[0]->IsActive(); }));
    const std::string team = TeamOf("u1");
    // The spawned point shows itself, and the drop's calls show it again on the clients that saw the drop.
    EXPECT_EQ(
        clients[1]->Run([] { return *s_pointLog; }),
        (std::vector<std::string>{"recolor " + team, "initiate", "spawn", "recolor " + team, "initiate", "spawn"}));

    const std::uint32_t toucher = NetId("u2");
    // Shared with the callback, because the manager and its subscription outlive this test's local
    // variables.
    auto picked = std::make_shared<std::vector<std::uint32_t>>();
    server->Run(
        [&] { manager->OnPickManaRegenPoint.Subscribe([picked](std::uint32_t id) { picked->push_back(id); }); });
    Touch("u2", points[0]);
    EXPECT_TRUE(Points(*server).empty());
    EXPECT_TRUE(Points(*clients[1]).empty());
    EXPECT_EQ(clients[0]->Run([] { return s_pointLog->back(); }), "destroyed");
    // The event names the player who took the point, not the one who died.
    EXPECT_EQ(*picked, std::vector<std::uint32_t>{toucher});
    EXPECT_FLOAT_EQ(RateOf(*clients[1], "u2"), 1.0F);
}

// Four deaths of u1 feed u2 one point at a time, and then u2's own death must return them.
TEST_F(ManaRegenPointTest, EachPointSetsTheRateOfTheCountHeldAndADeathSpillsThemAllPlusOne) {
    std::vector<float> rates;
    for (int i = 0; i < 4; ++i) {
        Place("u1", {-8, 0, 0});
        Die("u1");
        harness->Step(45);
        Touch("u2", Points(*server).at(0));
        rates.push_back(RateOf(*clients[0], "u2"));
        // u2 has to leave the pick-up spot near u1's place. If it stayed, it could take the next
        // point as soon as that became active, and at(0) would throw on an empty list.
        Place("u2", {8, 0, 0});
    }
    // The fourth pick goes past the three configured rates and keeps the last one.
    EXPECT_EQ(rates, (std::vector<float>{1.0F, 0.8F, 0.6F, 0.6F}));
    const std::uint32_t holder = NetId("u2");
    EXPECT_EQ(server->Run([&] { return manager->Holders().at(holder); }), 4);

    Die("u2");
    // Four held plus the one that a death drops anyway.
    EXPECT_EQ(Points(*server).size(), 5U);
    EXPECT_FALSE(server->Run([&] { return manager->Holders().contains(holder); })) << "the count starts again";
    EXPECT_FLOAT_EQ(RateOf(*server, "u2"), 0.6F) << "the rate outlives the death";
}

TEST_F(ManaRegenPointTest, TheAccessRuleDecidesWhoMayTakeAPointWithAndWithoutTeams) {
    struct Case {
        Access access;
        Teams teams;
        const char* toucher;
        bool taken;
    };
    // Without teams the two users count as allies: ALLY lets u2 take the point and ENEMY does not.
    // The dead player may take its own point under ALLY.
    const std::vector<Case> cases{
        {Access::ALL, Teams::Apart, "u2", true},     {Access::ALLY, Teams::Apart, "u2", false},
        {Access::ALLY, Teams::Together, "u2", true}, {Access::ALLY, Teams::Apart, "u1", true},
        {Access::ENEMY, Teams::Apart, "u2", true},   {Access::ENEMY, Teams::Together, "u2", false},
        {Access::ALLY, Teams::None, "u2", true},     {Access::ENEMY, Teams::None, "u2", false},
    };
    for (const Case& c : cases) {
        DataContainers::Testing::SetMember(*data, "PickUpAccess", c.access);
        // Teams are arranged before the death, because the point takes its team from the player
        // who died.
        Arrange(c.teams);
        Place("u1", {-8, 0, 0});
        Die("u1");
        harness->Step(45);
        // Not always one: u1 takes a point in the fourth case, so its death in the fifth spills
        // that one as well and drops two. The check below therefore compares with this count.
        const std::size_t dropped = Points(*server).size();
        Touch(c.toucher, Points(*server).at(0));
        EXPECT_EQ(Points(*server).size() + 1 == dropped, c.taken)
            << static_cast<int>(c.access) << " " << static_cast<int>(c.teams) << " " << c.toucher;
        // Refused and spare points are cleared away, so that at(0) in the next case is a point
        // from its own drop.
        for (ManaRegenPoint* left : Points(*server)) {
            server->Run([&] { server->Server()->Destroy(left->gameObject()); });
        }
        Place("u1", {-8, 0, 0});
        Place("u2", {8, 0, 0});
        harness->Step(3);
    }
}

// The point is made by hand, without a death, so its starting place is known exactly.
TEST_F(ManaRegenPointTest, AnActivePointOutsideTheShrunkSafeCircleIsPulledInAndClientsSeeItThere) {
    UntilInProgress();
    SpawnZone();
    harness->Step(5);
    server->Run([] { LavaChecker::Instance()->Radius(5.0F); });
    ManaRegenPoint* point = server->Run([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(PointTemplate);
        // (0.6, 0.8) has length 1, so the point starts 7 m from the centre, 2 m outside the circle
        // of radius 5.
        object->transform().setPosition({7 * 0.6F, 0, 7 * 0.8F});
        server->Server()->Spawn(*object);
        auto* made = object->GetComponent<ManaRegenPoint>();
        made->Set(0, {}, object->transform().position());
        return made;
    });
    harness->Step(50);
    const Vector3 at = Where(*server, point);
    // Pulled straight towards the centre to 4.5 m, half a metre inside the edge: from (4.2, 5.6)
    // to (2.7, 3.6).
    EXPECT_NEAR(at.x, 4.5F * 0.6F, 1e-4F);
    EXPECT_NEAR(at.z, 4.5F * 0.8F, 1e-4F);
    harness->Step(30);
    const Vector3 seen = Where(*clients[0], Points(*clients[0]).at(0));
    EXPECT_NEAR(Horizontal(seen, at), 0.0F, 0.05F) << "the client sees the point where the server has it";
}

// Exercises the lookup with two points of one team at equal distance and a nearer one of another
// team.
TEST_F(ManaRegenPointTest, TheNearestActivePointOfATeamPrefersTheFirstStartedOnATie) {
    const auto make = [&](const Vector3& at, std::uint32_t team) {
        return server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(PointTemplate);
            object->transform().setPosition(at);
            server->Server()->Spawn(*object);
            auto* made = object->GetComponent<ManaRegenPoint>();
            made->Set(team, {}, at);
            return made;
        });
    };
    ManaRegenPoint* first = make({3, 0, 0}, 5);
    ManaRegenPoint* tie = make({-3, 0, 0}, 5);
    // Only 1 m from the origin against 3 m for the others, so a lookup that ignored teams would
    // return this one.
    make({1, 0, 0}, 6);
    const auto nearest = [&](const Vector3& from, std::uint32_t team) {
        return server->Run([&] { return ManaRegenPoint::FindClosestActiveManaPointByTeam(from, team); });
    };
    EXPECT_EQ(nearest({}, 5), nullptr) << "none is active yet";
    harness->Step(45);
    EXPECT_EQ(nearest({}, 5), first);
    // From x = -1 the tie is broken: 2 m to this point and 4 m to the first.
    EXPECT_EQ(nearest({-1, 0, 0}, 5), tie);
    // No point belongs to team 9, and the answer is null rather than the nearest point of another
    // team.
    EXPECT_EQ(nearest({}, 9), nullptr);
}

struct LateRegenPointTest : ManaRegenPointTest {
    // Makes room for a third user, who joins in the middle of the test.
    LateRegenPointTest() { maxPlayers = 3; }
};

TEST_F(LateRegenPointTest, AClientArrivingAfterTheDropStillColoursAndShowsThePoint) {
    Die("u1");
    harness->Step(45);
    Peer& late = Join("u3");
    harness->Step(90);
    const std::string team = TeamOf("u1");
    // One round of events, not the two seen by clients present at the drop: the drop's own calls
    // were over before u3 joined, so only the spawned point shows itself.
    EXPECT_EQ(late.Run([] { return *s_pointLog; }), (std::vector<std::string>{"recolor " + team, "initiate", "spawn"}));
}

} // namespace
} // namespace VT::ArenaTest
