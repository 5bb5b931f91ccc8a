/*
 * Checks mana spheres from loading to pick-up in a match stepped frame by frame, with a server and
 * two clients. The fixture registers a sphere and a zone template for its peers before the match
 * starts, so that a spawn on the server reaches the clients as copies. Tests drive spheres on the
 * server, move avatars onto them, step the harness and read the result on the peer concerned.
 * Objects belong to one peer's world, so the helpers enter that peer's Run before using them. Step
 * counts assume about 60 frames a second. A separate test covers the soft reset of the static
 * events and lists.
 */
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "testing/match/ArenaMatch.h"

#include "core/lifetime/ResetUtility.h"
#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;
using Engine::Testing::Peer;
using State = ManasphereModel::State;

constexpr const char* SphereTemplate = "Test/Arena/Sphere";
constexpr const char* ZoneTemplate = "Test/Arena/SphereZone";

TEST(PickUpStatics, ASoftResetLeavesThePickUpEventsWithoutSubscribersAndTheirListsEmpty) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "client");
    world.Run([] {
        Engine::GameObject& object = Engine::GameObject::Create("Spheres");
        // Inactive while the component is added, so that its schedule is filled in before
        // SetActive(true) switches it on.
        object.SetActive(false);
        object.AddComponent<ManasphereSystem>()->_resetManaSphereListTime = {30};
        object.SetActive(true);
        ManasphereModel::OnPickup().Subscribe([](std::uint32_t, ManasphereModel*) {});
        ManasphereModel::OnFailedToPick().Subscribe([] {});
        // A null entry is enough: the list must be non-empty before the reset, or finding it empty
        // afterwards would prove nothing.
        ManasphereModel::ManaSpheres().emplace_back(nullptr);
        ManaRegenPoint::OnPickup().Subscribe([](ManaRegenPoint*) {});
        ManaRegenPoint::ManaRegenPoints().emplace_back(nullptr);
        // Without this check, the null instance expected after the reset could also mean that the
        // system had never registered itself.
        ASSERT_NE(ManasphereSystem::Instance(), nullptr);

        ResetUtility::Reset();
        EXPECT_TRUE(ManasphereModel::OnPickup().Empty());
        EXPECT_TRUE(ManasphereModel::OnFailedToPick().Empty());
        EXPECT_TRUE(ManasphereModel::ManaSpheres().empty());
        EXPECT_EQ(ManasphereSystem::Instance(), nullptr);
        EXPECT_TRUE(ManaRegenPoint::OnPickup().Empty());
        EXPECT_TRUE(ManaRegenPoint::ManaRegenPoints().empty());
    });
}

// u1 and u2 on a dedicated server, with real mana and damage agents; spheres load for half a second.
struct ManasphereTest : ArenaMatch {
    // Filled by SetUp in join order: clients[0] plays u1 and clients[1] plays u2.
    Peer* clients[2] = {};
    // The schedule of the system every world gets; none without entries.
    std::vector<float> schedule;

    // Order matters: the mana factory, the peerSetUp hook and realDamage are assigned before
    // StartMatch and Join, which bring up the peers and avatars that use them. The hook reads
    // schedule when it runs, so a derived fixture must have filled it by then.
    void SetUp() override {
        MatchTest::AvatarMana() = [](Engine::GameObject& root) { return root.AddComponent<ManaBehaviour>(); };
        peerSetUp = [this](Peer& peer) {
            Engine::RegisterNetworkTemplate(SphereTemplate, [](Engine::GameObject& root) {
                auto* trigger = root.AddComponent<Engine::SphereCollider>();
                trigger->setRadius(0.5F);
                trigger->setIsTrigger(true);
                auto* sphere = root.AddComponent<ManasphereModel>();
                sphere->_data = std::make_shared<DataContainers::ManasphereData>();
                // Activate waits 35 frames, about 0.58 s, for this load to end; a longer LoadTime
                // needs a longer wait there.
                sphere->_data->LoadTime = 0.5F;
            });
            Engine::RegisterNetworkTemplate(ZoneTemplate, [](Engine::GameObject& root) {
                auto* zone = root.AddComponent<ManasphereZone>();
                // Four places for four spheres: a zone that does not reuse a place has to fill
                // them all, whatever order it picks them in.
                zone->_spherePositions = {{1, 0.5F, 0}, {-1, 0.5F, 0}, {0, 0.5F, 1}, {0, 0.5F, -1}};
                zone->_sphereModel = SphereTemplate;
                zone->_sphereCount = 4;
            });
            // A peer without a network client skips this. A client needs the templates to build
            // its copy of an object the server spawns.
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(SphereTemplate);
                net->RegisterTemplate(ZoneTemplate);
            }
            Engine::GameObject& object = Engine::GameObject::Create("Spheres");
            object.SetActive(false);
            object.AddComponent<ManasphereSystem>()->_resetManaSphereListTime = schedule;
            object.SetActive(true);
        };
        realDamage = true;
        StartMatch(false, 2);
        clients[0] = &Join("u1");
        clients[1] = &Join("u2");
        UntilInProgress();
        Place("u1", {-8, 0, 0});
        Place("u2", {8, 0, 0});
    }
    // The position is set before Spawn, so that clients receive the sphere in its final place. The
    // returned pointer is the server's object, to be used in the server's world.
    ManasphereModel* MakeSphere(const Vector3& at) {
        return server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(SphereTemplate);
            object->transform().setPosition(at);
            server->Server()->Spawn(*object);
            return object->GetComponent<ManasphereModel>();
        });
    }
    // Server: resets the sphere and lets it load.
    void Activate(ManasphereModel* sphere) {
        // Reset starts the load. If a player stands in the sphere, it may already be taken, and so
        // inactive again, when these steps are over.
        server->Run([&] { sphere->Reset(); });
        harness->Step(35);
    }
    State StateOf(ManasphereModel* sphere) {
        return server->Run([&] { return sphere->SphereState(); });
    }
    ManaBehaviour* ManaOn(Peer& peer, const std::string& user) { return PartOn<ManaBehaviour>(peer, user); }
    // Writes the server's value through the one-argument CurrentMana; the overload without
    // arguments reads it.
    void SetMana(const std::string& user, std::int32_t value) {
        ManaBehaviour* mana = ManaOn(*server, user);
        server->Run([&] { mana->CurrentMana(value); });
    }
    std::int32_t ManaOf(Peer& peer, const std::string& user) {
        ManaBehaviour* mana = ManaOn(peer, user);
        return peer.Run([&] { return mana->CurrentMana(); });
    }
    std::int32_t TakenOn(Peer& peer, const std::string& user) {
        ManaBehaviour* mana = ManaOn(peer, user);
        return peer.Run([&] { return mana->ManasphereTakenCount(); });
    }
    // The subscription is made inside the peer's Run, so two clients get separate counts. The
    // lambda shares ownership of the number, which therefore stays valid however long the
    // subscription lasts.
    std::shared_ptr<int> CountRefusals(Peer& peer) {
        auto count = std::make_shared<int>(0);
        peer.Run([&] { ManasphereModel::OnFailedToPick().Subscribe([count] { ++*count; }); });
        return count;
    }
};

struct ScheduledSphereTest : ManasphereTest {
    // Set in the constructor because SetUp, which runs after it, already hands the schedule to the
    // systems.
    ScheduledSphereTest() { schedule = {1, 4}; }
};

// Entries 1 and 4 put the resets at 1 + 5 = 6 s and 4 + 5 = 9 s after the start; half a second of
// loading makes the sphere active at 6.5 and 9.5 s. The pick-up in between has no fixed time and
// is measured instead.
TEST_F(ScheduledSphereTest, SpheresResetFiveSecondsAfterEachListedMomentAndTheScheduleThenSwitchesOff) {
    // When the server's match entered its in-progress state.
    const double start = server->Run([&] {
        // The time already played is the full duration minus what remains: with 120 s in full and
        // 118 s left, the match would have begun 2 s before now.
        return Engine::Time::timeAsDouble() -
               (session->GetGameMode()->FullGameDuration() - session->RemainGameDuration.Get());
    });
    ManasphereModel* sphere = MakeSphere({0, 0, 10});
    auto changes = std::make_shared<std::vector<std::pair<State, double>>>();
    server->Run([&] {
        // Subscribed before the next frame is stepped, so the initial Inactive is recorded too. It
        // is checked and erased below, which lines the rest up with the due list.
        sphere->OnStateChange.Subscribe(
            [changes](State state) { changes->emplace_back(state, Engine::Time::timeAsDouble()); });
    });
    harness->Step(400); // about 7 s: the first reset is due at 6 s
    // When u1 picks the sphere: how long the clients took to see the fight begin moves it a little.
    const double picked = server->Run([] { return Engine::Time::timeAsDouble(); }) - start;
    Place("u1", {0, 0, 10});
    // u1 leaves at once: a player still standing there would take the sphere as soon as the second
    // load ended and add another Inactive.
    Place("u1", {-8, 0, 0});
    // Three more seconds, enough to pass the last due moment at 9.5 s.
    harness->Step(180);

    ASSERT_FALSE(changes->empty());
    EXPECT_EQ(changes->front().first, State::Inactive) << "a sphere starts inactive";
    changes->erase(changes->begin());
    ASSERT_EQ(changes->size(), 5U);
    const std::vector<std::pair<State, double>> due{
        {State::Load, 6}, {State::Active, 6.5}, {State::Inactive, picked}, {State::Load, 9}, {State::Active, 9.5}};
    for (std::size_t i = 0; i < due.size(); ++i) {
        EXPECT_EQ((*changes)[i].first, due[i].first) << i;
        EXPECT_NEAR((*changes)[i].second - start, due[i].second, 0.1) << i;
    }
    EXPECT_FALSE(server->Run([] { return Engine::Object::FindObjectOfType<ManasphereSystem>() != nullptr; }))
        << "the schedule switched itself off";
    // The sphere pointer is the server's object; its netId finds the copy in the second client's
    // world.
    EXPECT_EQ(
        clients[1]->Run([&] { return clients[1]->FindNetObject<ManasphereModel>(sphere->netId()); })->SphereState(),
        State::Active)
        << "clients mirror the state";
}

// At 12 mana u1 is full and leaves the sphere active, while u2 goes from 4 to 5 and uses it up.
TEST_F(ManasphereTest, AFullOrSpiritPlayerIsRefusedOnItsOwnClientOnlyAndTheNextPlayerTakesTheSphere) {
    ManasphereModel* sphere = MakeSphere({0, 0, 10});
    Activate(sphere);
    auto refusedU1 = CountRefusals(*clients[0]);
    auto refusedU2 = CountRefusals(*clients[1]);
    SetMana("u1", 12);
    SetMana("u2", 4);
    Place("u1", {0, 0, 10});
    harness->Step(5);
    EXPECT_EQ(StateOf(sphere), State::Active);
    EXPECT_EQ(*refusedU1, 1) << "the refusal comes once, on entering";
    EXPECT_EQ(*refusedU2, 0);
    Place("u1", {-8, 0, 0});

    auto fromSphere = std::make_shared<std::vector<bool>>();
    // This is u2's copy on its own client, because the owner is the one told where a mana change
    // came from.
    ManaBehaviour* mirror = ManaOn(*clients[1], "u2");
    clients[1]->Run([&] {
        mirror->OnManaChange.Subscribe(
            [fromSphere](std::int32_t, std::int32_t, bool fromOne) { fromSphere->push_back(fromOne); });
    });
    Place("u2", {0, 0, 10});
    harness->Step(5);
    EXPECT_EQ(StateOf(sphere), State::Inactive);
    EXPECT_EQ(ManaOf(*server, "u2"), 5);
    EXPECT_EQ(ManaOf(*clients[1], "u2"), 5);
    EXPECT_EQ(*fromSphere, std::vector<bool>{true}) << "the owner hears the change came from a sphere";
    EXPECT_EQ(TakenOn(*clients[1], "u2"), 1);
    EXPECT_EQ(TakenOn(*server, "u2"), 1) << "counted on the server too, for every player's statistics";
    // The count reaches the owner and the server; the other client's copy of u2 stays at zero.
    EXPECT_EQ(TakenOn(*clients[0], "u2"), 0);
    Place("u2", {8, 0, 0});

    // A spirit below full mana is refused as well.
    Activate(sphere);
    // Three is far below full, so a refusal now has to come from the spirit flag, which is set on
    // the server before u1 enters.
    SetMana("u1", 3);
    auto* agent = CombatTest::CombatFixture::AgentOf(AvatarOn(*server, "u1"));
    server->Run([&] { agent->IsSpirit = true; });
    Place("u1", {0, 0, 10});
    harness->Step(5);
    EXPECT_EQ(StateOf(sphere), State::Active);
    // The counter runs on from the first refusal, so one more makes two.
    EXPECT_EQ(*refusedU1, 2);
    EXPECT_EQ(ManaOf(*server, "u1"), 3);
}

// u1 is inside before the load begins, so the pick-up cannot depend on a new entry: the sphere
// must notice a player who is already there. It turns active and inactive again within the 35
// frames of Activate, and the mana goes from 2 to 3.
TEST_F(ManasphereTest, APlayerStandingInASphereTakesItWhenItBecomesActive) {
    ManasphereModel* sphere = MakeSphere({0, 0, 10});
    SetMana("u1", 2);
    Place("u1", {0, 0, 10});
    harness->Step(10);
    EXPECT_EQ(ManaOf(*server, "u1"), 2) << "an inactive sphere gives nothing";
    Activate(sphere);
    EXPECT_EQ(StateOf(sphere), State::Inactive);
    EXPECT_EQ(ManaOf(*server, "u1"), 3);
}

// Seen from (10, 0, 0), the spheres at x = 2, 8 and 9 are 8, 2 and 1 m away, so by distance alone
// the expected one would come last. With a radius of 5, x = 2 is inside the circle and x = 8 lies
// in the zone.
TEST_F(ManasphereTest, TheNearestActiveSphereSkipsSpheresInTheZoneAndLoadingOnes) {
    SpawnZone();
    harness->Step(5);
    server->Run([] { LavaChecker::Instance()->Radius(5.0F); });
    ManasphereModel* safe = MakeSphere({2, 0, 0});
    ManasphereModel* inZone = MakeSphere({8, 0, 0});
    Activate(safe);
    Activate(inZone);
    ManasphereModel* loading = MakeSphere({9, 0, 0});
    server->Run([&] { loading->Reset(); });
    // Two frames are about 0.03 s, well short of the 0.5 s load, so this sphere is still loading
    // during the search.
    harness->Step(2);
    const auto nearest = [&] {
        return server->Run([] { return ManasphereModel::FindClosestActiveManasphere({10, 0, 0}); });
    };
    EXPECT_EQ(nearest(), safe);
    server->Run([&] { server->Server()->Destroy(safe->gameObject()); });
    harness->Step(2);
    EXPECT_EQ(nearest(), nullptr) << "the only active sphere lies in the zone";
}

// The listed places are offsets from the zone at (2, 0, 3): (1, 0.5, 0) becomes (3, 0.5, 3), and
// (0, 0.5, -1) becomes (2, 0.5, 2).
TEST_F(ManasphereTest, AZonePlacesEachSphereAtADifferentListedPlaceAndClientsReceiveThemThere) {
    server->Run([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(ZoneTemplate);
        object->transform().setPosition({2, 0, 3});
        server->Server()->Spawn(*object);
    });
    harness->Step(10);
    const auto places = [&](Peer& peer) {
        return peer.Run([] {
            // Tuples compare by x, then y, then z. Sorting them takes the order of the sphere list
            // out of the comparison, so server and client can be held to the same expected list.
            std::vector<std::tuple<float, float, float>> found;
            for (const auto& sphere : ManasphereModel::ManaSpheres()) {
                const Vector3 at = sphere->transform().position();
                found.emplace_back(at.x, at.y, at.z);
            }
            std::sort(found.begin(), found.end());
            return found;
        });
    };
    const std::vector<std::tuple<float, float, float>> expected{{1, 0.5F, 3}, {2, 0.5F, 2}, {2, 0.5F, 4}, {3, 0.5F, 3}};
    EXPECT_EQ(places(*server), expected);
    EXPECT_EQ(places(*clients[0]), expected);
}

} // namespace
} // namespace VT::ArenaTest
