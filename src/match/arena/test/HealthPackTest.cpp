/*
 * Runs a match with two health packs and checks when they appear, what they heal and what the
 * clients are told. SetUp gives each world a template whose packs and manager write their events
 * into that world's own list, spawns the manager on the server and works out when the match began.
 * The tests step to a moment counted from that start, move players on or off the packs, and
 * compare the server's pack state with the events a client recorded. The manager is spawned before
 * the clients join, so they must receive it on joining.
 */
#include "match/arena/HealthPackManager.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/ArenaRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace VT::ArenaTest {
namespace {

namespace DC = DataContainers;
using Engine::Vector3;
using Engine::Testing::Peer;

constexpr const char* PacksTemplate = "Test/Arena/HealthPacks";
constexpr const char* DataPath = "DataContainers/Server/HealthPackData";

// What this world's packs and manager raised, with the game time: "spawn 0", "disabled 1", "in", "appeared",
// "picked <net id>".
struct PackEvent {
    std::string what;
    double at = 0;
    friend bool operator==(const PackEvent&, const PackEvent&) = default;
};
// One list per world keeps the events of the server and the clients apart; Note writes to the list
// of whichever world is running.
Engine::PerWorld<std::vector<PackEvent>> s_events;

void Note(std::string what) {
    s_events->push_back({std::move(what), Engine::Time::timeAsDouble()});
}

// Drops the times, so that the order can be compared exactly and the moments separately, with a
// tolerance.
std::vector<std::string> Names(const std::vector<PackEvent>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) {
        names.push_back(event.what);
    }
    return names;
}

// u1 and u2 on a dedicated server; two packs, one at (0, 0, 10) and one at (10, 0, 0).
struct HealthPackTest : ArenaMatch {
    std::shared_ptr<DC::HealthPackData> data = std::make_shared<DC::HealthPackData>();
    Peer* clients[2] = {};
    HealthPackManager* manager = nullptr;
    double start = 0;

    HealthPackTest() {
        RegistryData::Holder().Slots[{std::type_index(typeid(DC::HealthPackData)), DataPath}] = data;
        // With these figures the packs appear at 10 s, 16 s and 22 s, and the tests choose their
        // moments in between.
        data->InitialDelay = 10;
        data->SpawnTime = 6;
        data->HealPercent = 0.5F;
    }
    ~HealthPackTest() override {
        // Ending the worlds before the entry goes keeps the record registered for as long as they
        // run.
        harness.reset();
        RegistryData::Holder().Slots.erase({std::type_index(typeid(DC::HealthPackData)), DataPath});
    }

    void SetUp() override {
        peerSetUp = [](Peer& peer) {
            // A world starts with an empty list, which lets a returning player's events be
            // compared as a whole.
            s_events->clear();
            Engine::RegisterNetworkTemplate(PacksTemplate, [](Engine::GameObject& root) {
                auto* made = root.AddComponent<HealthPackManager>();
                // The order here gives the ids the tests rely on: pack 0 is at (0, 0, 10) and pack
                // 1 at (10, 0, 0).
                for (const Vector3& at : {Vector3{0, 0, 10}, Vector3{10, 0, 0}}) {
                    Engine::GameObject& point = Engine::GameObject::Create("Pack");
                    point.transform().SetParent(&root.transform());
                    point.transform().setPosition(at);
                    // A trigger reports a player who walks in and doesn't block the way.
                    point.AddComponent<Engine::BoxCollider>()->setIsTrigger(true);
                    auto* pack = point.AddComponent<HealthPack>();
                    pack->OnSpawn.Subscribe([](std::int32_t id) { Note("spawn " + std::to_string(id)); });
                    pack->OnPackDisabled.Subscribe([](std::int32_t id) { Note("disabled " + std::to_string(id)); });
                    made->_points.emplace_back(pack);
                }
                made->OnAppearIn.Subscribe([] { Note("in"); });
                made->OnAppeared.Subscribe([] { Note("appeared"); });
                made->OnPickHealthPack.Subscribe([](std::uint32_t id) { Note("picked " + std::to_string(id)); });
            });
            // A client needs the template registered to build its own copy of what the server
            // spawns; a peer without a client passes this by.
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(PacksTemplate);
            }
        };
        realDamage = true;
        // The health figures are exact: no passive regeneration adds to them.
        MatchTest::AvatarWithout().insert("RegenerationBehaviour");
        StartMatch(false, 2);
        manager = server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(PacksTemplate);
            server->Server()->Spawn(*object);
            return object->GetComponent<HealthPackManager>();
        });
        clients[0] = &Join("u1");
        clients[1] = &Join("u2");
        UntilInProgress();
        // The clock less the time already played. In a match of 180 s with 177 s left and the
        // clock at 12 s, 3 s have been played and the start is 9.
        start = server->Run([&] {
            return Engine::Time::timeAsDouble() -
                   (session->GetGameMode()->FullGameDuration() - session->RemainGameDuration.Get());
        });
        // Away from both packs, so that none is taken until a test sends a player there.
        Place("u1", {-8, 0, 0});
        Place("u2", {0, 0, -8});
    }
    // Steps until that many seconds of the match have passed.
    void Until(double seconds) {
        const double now = server->Run([] { return Engine::Time::timeAsDouble(); });
        // Turns the time still ahead into steps of a sixtieth of a second and cuts off the
        // fraction, so it can stop up to a step early; the tests therefore ask for half a second
        // past an event. The moment must still lie ahead.
        harness->Step(static_cast<int>((start + seconds - now) * 60.0));
    }
    std::vector<PackEvent> EventsOn(Peer& peer) {
        // Returned by value, so the caller's copy doesn't change while the world goes on.
        return peer.Run([] { return *s_events; });
    }
    bool Available(std::int32_t id) {
        return server->Run([&] { return manager->Entities().at(id)->IsActive(); });
    }
    Gameplay::Model::DamageAgent* Agent(const std::string& user) {
        return CombatTest::CombatFixture::AgentOf(AvatarOn(*server, user));
    }
};

TEST_F(HealthPackTest, AllPacksAppearAfterTheInitialDelayThenEverySpawnTimeAnnouncedEightSecondsAheadWhenThereIsTime) {
    Until(16.5);
    std::vector<PackEvent> seen = EventsOn(*clients[0]);
    EXPECT_EQ(Names(seen),
              (std::vector<std::string>{"in", "spawn 0", "spawn 1", "appeared", "spawn 0", "spawn 1", "appeared"}))
        << "a six-second cycle has no announcement";
    // The first appearance at 10 s is announced 8 s ahead, at 2 s. The next follows after 6 s, too
    // soon for such a notice, and the stop at 16.5 s comes before the third at 22 s.
    const std::vector<double> due{2, 10, 10, 10, 16, 16, 16};
    // Bounded by both lengths, because a failed comparison above doesn't end the test. The start
    // comes from the server's clock and the events from the client's, so the 0.1 s has to cover
    // any gap between the two.
    for (std::size_t i = 0; i < seen.size() && i < due.size(); ++i) {
        EXPECT_NEAR(seen[i].at - start, due[i], 0.1) << i;
    }
    EXPECT_TRUE(Available(0));
    EXPECT_TRUE(Available(1));
}

TEST_F(HealthPackTest, APackHealsHalfTheMissingHealthWithoutBoostsIsTakenEvenAtFullHealthAndComesBackAtTheNextSpawn) {
    auto* full = Agent("u1");
    auto* hurt = Agent("u2");
    server->Run([&] {
        full->FullHealth = 1000;
        full->RemainHealth = 1000;
        hurt->FullHealth = 1000;
        // 301 are missing: half is 150.5, cut to 150, and 699 + 150 = 849. An even gap would not
        // show the rounding.
        hurt->RemainHealth = 699;
    });
    Until(10.5);
    ASSERT_TRUE(Available(0));
    Place("u1", {0, 0, 10});
    Place("u2", {10, 0, 0});
    harness->Step(5);
    EXPECT_FALSE(Available(0));
    EXPECT_FALSE(Available(1));
    EXPECT_EQ(server->Run([&] { return full->RemainHealth.Get(); }), 1000);
    EXPECT_EQ(server->Run([&] { return hurt->RemainHealth.Get(); }), 849) << "half of 301, rounded down";
    EXPECT_EQ(server->Run([&] { return full->HealthPackTakenCount(); }), 1) << "taken though nothing was healed";
    EXPECT_EQ(server->Run([&] { return hurt->HealthPackTakenCount(); }), 1);
    // Read on u2's client, so finding u1's pick there shows that it is told to the other player
    // too.
    const std::vector<std::string> seen = Names(EventsOn(*clients[1]));
    for (const std::string& expected : {std::string("disabled 0"), std::string("disabled 1"),
                                        "picked " + std::to_string(AvatarOn(*server, "u1")->AsNetId())}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;
    }
    // Off the packs before 16 s, so that nobody is standing there to take them as they come back.
    Place("u1", {-8, 0, 0});
    Place("u2", {0, 0, -8});
    Until(16.5);
    EXPECT_TRUE(Available(0));
    EXPECT_TRUE(Available(1));
}

TEST_F(HealthPackTest, AReturningPlayerSeesExactlyTheAvailablePacksAndAskingForAnothersStateGetsNothing) {
    Until(10.5);
    // There and back at once: the two asserts confirm that the short stay took pack 0 and left
    // pack 1.
    Place("u1", {0, 0, 10});
    Place("u1", {-8, 0, 0});
    ASSERT_FALSE(Available(0));
    ASSERT_TRUE(Available(1));

    // Asked for the other player: no client hears anything.
    const std::size_t before = EventsOn(*clients[1]).size();
    const std::uint32_t other = AvatarOn(*server, "u2")->AsNetId();
    auto* commander = PartOn<Commander>(*clients[0], "u1");
    clients[0]->Run([&] { commander->CallCmdSyncHeatkPackState(other); });
    // A sixth of a second, well before the spawn at 16 s, so a new event could come from nothing
    // but the request.
    harness->Step(10);
    EXPECT_EQ(EventsOn(*clients[1]).size(), before);

    Peer& again = MatchTest::Join(*harness, "u1", "u1 again");
    harness->Step(120);
    // Pack 0 was taken, so the new world hears of pack 1 alone and of nothing that happened
    // earlier. The steps above have to end ahead of the next spawn, which would add events.
    EXPECT_EQ(Names(EventsOn(again)), std::vector<std::string>{"spawn 1"});
}

TEST_F(HealthPackTest, ASpawnForAnUnknownPackIsLoggedWithTheKnownOnes) {
    auto* mirror = clients[0]->FindNetObject<HealthPackManager>(manager->netId());
    Engine::LogCapture capture;
    // Called straight on the client's copy, with an id that neither of the two packs has.
    clients[0]->Run([&] { mirror->RpcSpawn(7); });
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "No HealthPack with ID: 7 known entities are: 0 1 "));
}

} // namespace
} // namespace VT::ArenaTest
