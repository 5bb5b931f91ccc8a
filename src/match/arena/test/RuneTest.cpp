/*
 * Plays rune captures through a dedicated server and two clients that the harness steps frame by
 * frame. Begin installs the rune templates and level data for each peer, starts the match, spawns
 * the rune system and parks both avatars away from the rune. Listen then gathers one peer's static
 * rune events in a log, while Place and Step move the match on and code run on the server reads
 * the authoritative state. Begin comes first in each test, since the other helpers need running
 * peers and joined avatars, and any change to the rune data has to be made before it.
 */
#include "match/arena/Rune.h"
#include "match/arena/RuneSystem.h"
#include "testing/match/ArenaMatch.h"

#include "data/records/ArenaRecords.h"
#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/RingHexSystemModel.h"
#include "testing/match/CombatFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ArenaTest {
namespace {

namespace DC = DataContainers;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;

constexpr const char* RuneTemplate = "Test/Arena/Rune";
constexpr const char* RuneSystemTemplate = "Test/Arena/RuneSystem";

std::shared_ptr<DC::ModifierServerData> Record(const std::string& id) {
    return CombatTest::ModifierRecord(id, DC::StackMode::RESTART, {5}, {});
}

// What one peer heard of the runes.
struct RuneLog {
    std::vector<std::string> appeared;
    std::vector<std::uint32_t> taken;
    std::vector<std::uint32_t> captured;
    // Each entry pairs the id carried by the event with its seconds value, so the size tells how
    // many reports this peer received.
    std::vector<std::pair<std::uint32_t, float>> capturing;
    int shown = 0;
};

// A dedicated server with "u1" and "u2" (each a team of their own), a rune system whose runes stand at
// (5, 0, 0) with a 3 m zone and a 2 s capture, and the avatars' modifiers replaced by the recording double.
struct RuneTest : ArenaMatch {
    // Shared by pointer with the level of each peer. A test that wants another schedule edits it
    // before Begin, so that the level is set up with the change.
    std::shared_ptr<DC::RuneSystemData> data = std::make_shared<DC::RuneSystemData>();
    // Index 0 is 300052 and index 1 is 300050. Runes receive these same shared pointers rather
    // than copies of the records, so what one rune writes into a record shows up here; the
    // tutorial case depends on it.
    std::vector<std::shared_ptr<DC::ModifierServerData>> records{Record("300052"), Record("300050")};
    Peer* clients[2] = {};
    std::vector<std::shared_ptr<RuneLog>> logs;

    RuneTest() {
        data->CaptureTime = 2;
        data->TargetDistance = 3;
        data->StartTimes = std::vector<DC::Times>{{.Start = 1, .End = 1}, {.Start = 1, .End = 1}};
        DC::Positions spot;
        spot.Position = std::vector<Vector3>{{5, 0, 0}};
        // Both sets offer the same single spot, so the second set's rune has to wait until the
        // first one has been captured.
        data->Positions = std::vector<DC::Positions>{spot, spot};
    }

    // With oneRecord the runes carry just 300052, which makes the granted modifier predictable;
    // without it they carry both records. The peer hook is stored before StartMatch and Join so
    // that it is in place when those bring up their peers.
    void Begin(bool oneRecord = true) {
        peerSetUp = [this, oneRecord](Peer& peer) {
            auto datas = oneRecord ? std::vector{records[0]} : records;
            // The list is captured by value because the factory is called long after this hook has
            // returned.
            Engine::RegisterNetworkTemplate(RuneTemplate, [datas](Engine::GameObject& root) {
                root.AddComponent<Rune>()->Datas = datas;
                Engine::GameObject& child = Engine::GameObject::Create("View");
                child.transform().SetParent(&root.transform());
                // The view child starts hidden, so finding child 0 active on a client proves that
                // the rune itself switched it on.
                child.SetActive(false);
            });
            Engine::RegisterNetworkTemplate(RuneSystemTemplate, [](Engine::GameObject& root) {
                root.AddComponent<RuneSystem>()->_runeTemplate = RuneTemplate;
            });
            // A peer without a network client has nothing to register here and goes straight to
            // its level setup.
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(RuneTemplate);
                net->RegisterTemplate(RuneSystemTemplate);
            }
            LevelConfigurator* level = LevelConfigurator::Instance();
            // The rune data is assigned ahead of SetupLevel so that the level is set up with it
            // already in place.
            level->RuneSystemData = data;
            level->SetupLevel(0);
        };
        StartMatch(false, 2);
        // Replaced before either client joins, so that both avatars carry the recording component
        // that Grants looks up.
        MatchTest::AvatarModifiers() = [](Engine::GameObject& root) -> AModifiersBehaviour* {
            return root.AddComponent<MatchTest::TestModifiers>();
        };
        server->Run([&] { server->Server()->Spawn(*Engine::Object::Instantiate(RuneSystemTemplate)); });
        clients[0] = &Join("u1");
        clients[1] = &Join("u2");
        // With the rune at x = 5, u1 stands 15 m away and u2 about 15.8 m, both far outside the 3
        // m zone, so no progress starts until a test moves one of them.
        Place("u1", {-10, 0, 0});
        Place("u2", {-10, 0, 5});
        UntilInProgress();
    }
    // The events are static, so the subscription has to happen inside the peer's own Run to reach
    // that peer's set. Each handler shares ownership of the log, and logs holds it by pointer, so
    // the returned reference stays valid when later calls make the vector grow.
    RuneLog& Listen(Peer& peer) {
        auto log = std::make_shared<RuneLog>();
        logs.push_back(log);
        peer.Run([&] {
            Rune::OnRuneAppear().Subscribe([log](std::string guid, Vector3) { log->appeared.push_back(guid); });
            Rune::OnRuneTaken().Subscribe(
                [log](std::uint32_t id, std::string, std::string, Vector3) { log->taken.push_back(id); });
            RuneSystem::OnRuneCaptured().Subscribe([log](std::uint32_t id) { log->captured.push_back(id); });
            RuneSystem::OnRuneCapturing().Subscribe(
                [log](std::uint32_t id, float seconds) { log->capturing.emplace_back(id, seconds); });
        });
        return *log;
    }
    // Gives null when the peer lists no rune, otherwise the first one listed. A captured rune
    // leaves this list before its object is destroyed, so null does not mean that no Rune object
    // exists.
    Rune* ActiveOn(Peer& peer) {
        return peer.Run([] { return Rune::Runes().empty() ? nullptr : Rune::Runes().front().Get(); });
    }
    std::uint32_t NetId(const std::string& user) { return AvatarOn(*server, user)->AsNetId(); }
    // Returns a copy of the calls recorded by the server's avatar; an empty result means that
    // nothing was granted to this user.
    std::vector<std::string> Grants(const std::string& user) {
        auto* modifiers = PartOn<MatchTest::TestModifiers>(*server, user);
        return server->Run([&] { return modifiers->Calls; });
    }
    // Counts the pooled runes and a captured one awaiting removal as well, which ActiveOn does not
    // show.
    int RuneObjects(Peer& peer) {
        return peer.Run([] { return static_cast<int>(Engine::Object::FindObjectsOfType<Rune>().size()); });
    }
};

TEST_F(RuneTest, ProgressStopsWhileContestedAndTheEarliestEntrantStillInsideCapturesWhatClientsSeeToo) {
    Begin();
    RuneLog& atServer = Listen(*server);
    RuneLog& atFirst = Listen(*clients[0]);
    RuneLog& atSecond = Listen(*clients[1]);
    ASSERT_TRUE(harness->StepUntil([&] { return ActiveOn(*clients[0]) != nullptr; }, 200));
    harness->Step(5);
    Rune* rune = ActiveOn(*server);
    EXPECT_EQ(atFirst.appeared, std::vector<std::string>{"guid_300052"});
    EXPECT_TRUE(clients[0]->Run([&] {
        Rune* mirror = ActiveOn(*clients[0]);
        return mirror->transform().GetChild(0)->gameObject().activeSelf() && mirror->transform().position().x == 5.0F;
    })) << "the client shows the rune where the server put it";

    // u1 is 2 m from the rune and u2 about 2.24 m, so both are inside the 3 m zone. u1 is placed
    // first and is therefore the earliest entrant.
    Place("u1", {5, 0, 2});
    Place("u2", {6, 0, -2});
    harness->Step(30);
    const float frozen = server->Run([&] { return rune->PlayersTime.Get(); });
    // 120 frames are 2 s, the full capture time, so an uncontested player would have finished
    // within this wait.
    harness->Step(120);
    EXPECT_FLOAT_EQ(server->Run([&] { return rune->PlayersTime.Get(); }), frozen) << "contested: no progress";
    EXPECT_FALSE(atFirst.capturing.empty()) << "presence is still reported while contested";
    EXPECT_TRUE(atSecond.capturing.size() >= 2U);

    // Takes the earliest entrant out, which leaves u2 alone in the buffer and lets the stopped
    // progress run on.
    Place("u1", {-10, 0, 0});
    EXPECT_EQ(server->Run([&] { return rune->PlayersBuffer(); }), std::vector<std::uint32_t>{NetId("u2")});
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return rune->Captured(); }); }, 300));
    EXPECT_GT(server->Run([&] { return rune->PlayersTime.Get(); }), 2.0F);
    // The 0 in the expected call is the serial number of the first rune, followed by the
    // capturer's net id.
    EXPECT_EQ(Grants("u2"), std::vector<std::string>{"add 300052 0 " + std::to_string(NetId("u2")) + " 300052"})
        << "granted at the rune's serial number to the capturer alone";
    EXPECT_TRUE(Grants("u1").empty());
    // u2 has to leave before the next rune takes the same spot, or it would start capturing that
    // one and the check for an active rune at the end would fail.
    Place("u2", {-10, 0, 5});
    harness->Step(3);
    EXPECT_EQ(atServer.captured, std::vector<std::uint32_t>{NetId("u2")});
    EXPECT_EQ(atSecond.captured, std::vector<std::uint32_t>{NetId("u2")}) << "the capturer's own client is told";
    // u1's client hears that the rune was taken, but the captured event is kept to the server and
    // the capturer's client.
    EXPECT_TRUE(atFirst.captured.empty());
    EXPECT_EQ(atFirst.taken, std::vector<std::uint32_t>{NetId("u2")});
    EXPECT_TRUE(clients[0]->Run([] { return Rune::Runes().empty(); }));

    // A late joiner during the captured rune's removal delay drops it at once.
    Peer& late = MatchTest::Join(*harness, "u1", "u1 again");
    harness->Step(30);
    EXPECT_EQ(RuneObjects(late), 5) << "only the five pool runes";
    // This client was present at the capture and still holds the captured rune beside the five
    // others.
    EXPECT_EQ(RuneObjects(*clients[0]), 6);
    harness->Step(600);
    EXPECT_EQ(RuneObjects(*server), 5) << "destroyed 10 s after the capture";
    EXPECT_EQ(RuneObjects(*clients[0]), 5);
    // The second set shares the spot: its rune came once the first one's capture freed it.
    Rune* next = ActiveOn(*server);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(server->Run([&] { return next->SerialNumber(); }), 1);
}

// Leaves a capture half done, checks that an empty zone keeps its progress, then lets a player on
// a newly joined peer finish it.
TEST_F(RuneTest, ProgressNeverDecaysAndALateJoinerShowsAStartedRuneWithoutAnAnnouncement) {
    Begin();
    ASSERT_TRUE(harness->StepUntil([&] { return ActiveOn(*server) != nullptr; }, 200));
    Rune* rune = ActiveOn(*server);
    Place("u1", {5, 0, 0});
    // 60 frames are 1 s, about half of the 2 s capture, so the value read next should lie near 1
    // and is certainly not captured yet.
    harness->Step(60);
    Place("u1", {-10, 0, 0});
    const float kept = server->Run([&] { return rune->PlayersTime.Get(); });
    EXPECT_GT(kept, 0.9F);
    harness->Step(120);
    EXPECT_FLOAT_EQ(server->Run([&] { return rune->PlayersTime.Get(); }), kept);

    Peer& late = MatchTest::Join(*harness, "u2", "u2 again");
    auto heard = std::make_shared<int>(0);
    // Subscribed right after the join and before the wait for the rune, so an announcement raised
    // while waiting would be counted.
    late.Run([heard] { Rune::OnRuneAppear().Subscribe([heard](std::string, Vector3) { ++*heard; }); });
    ASSERT_TRUE(harness->StepUntil([&] { return ActiveOn(late) != nullptr; }, 100));
    EXPECT_EQ(*heard, 0);
    EXPECT_TRUE(late.Run([&] { return ActiveOn(late)->transform().GetChild(0)->gameObject().activeSelf(); }));

    Place("u2", {5, 0, 1});
    // The limit of 100 frames is about 1.67 s. That covers the remaining second or so, but not a
    // capture starting again from zero, which would need 2 s.
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return rune->Captured(); }); }, 100));
    EXPECT_LT(server->Run([&] { return rune->PlayersTime.Get(); }), kept + 1.2F) << "finished from where it stood";
    EXPECT_EQ(Grants("u2").size(), 1U);
}

TEST_F(RuneTest, TeamCapturesWeighTheFourthAndFifthAndTheSeventhRuneIsMadeOnDemand) {
    Begin(false);
    // A few frames only, so that the scheduled runes have not yet drawn from the pool and all six
    // are still there.
    harness->Step(5);
    RuneLog& atServer = Listen(*server);
    RuneSystem* system = server->Run([] { return RuneSystem::Instance(); });
    std::vector<Rune*> runes;
    server->Run([&] {
        for (int i = 0; i < 7; ++i) {
            runes.push_back(system->InstantiateFromPool({0, 0, static_cast<float>(i)}, false));
        }
    });
    // The six pool runes first, then one made on demand.
    ASSERT_EQ(runes.size(), 7U);
    EXPECT_TRUE(server->Run([&] { return system->Pool().empty(); }));
    EXPECT_EQ(server->Run([&] { return runes[6]->SerialNumber(); }), 6);
    server->Run([&] {
        // Invokes the capture events directly, without walking avatars into zones. The order
        // matters, because the fourth and fifth captures count for more than the first three.
        for (auto [team, id] : std::vector<std::pair<int, std::string>>{
                 {1, "300052"}, {2, "300050"}, {1, "300051"}, {2, "300052"}, {1, "300052"}}) {
            runes[0]->OnCaptureByTeam.Invoke(team, id);
        }
        runes[4]->OnCaptureByPlayer.Invoke(7);
        runes[6]->OnCaptureByPlayer.Invoke(8);
    });
    EXPECT_EQ(atServer.captured, std::vector<std::uint32_t>{7}) << "a rune made on demand raises no capture notice";
    harness->Step(10);
    // Three counters for each team, in the order 300052, 300050, 300051. Team 1 has 1 + 3 = 4 for
    // 300052 from the first and fifth captures and 1 for 300051; team 2 has 2 for 300052 from the
    // fourth capture and 1 for 300050.
    const std::vector<std::int32_t> expected{4, 0, 1, 2, 1, 0};
    // Read on the client too, after ten frames, to show that the server's counters are replicated.
    for (Peer* peer : {server, clients[0]}) {
        RuneSystem* here = peer->Run([] { return RuneSystem::Instance(); });
        EXPECT_EQ(peer->Run([&] {
            std::vector<std::int32_t> counts;
            for (std::size_t i = 0; i < here->TeamRunesCounter.Count(); ++i) {
                counts.push_back(here->TeamRunesCounter[i]);
            }
            return counts;
        }),
                  expected);
    }

    // A tutorial start grants entry 1 with a 30 s first duration, written into the shared record that the
    // capture's grant reads.
    Rune* tutorial = server->Run([&] { return system->InstantiateFromPool({0, 0, -5}, true); });
    EXPECT_EQ(server->Run([&] { return tutorial->Index.Get(); }), 1);
    EXPECT_EQ(server->Run([&] { return tutorial->Data().get(); }), records[1].get());
    EXPECT_FLOAT_EQ(records[1]->DurationList->at(0), 30.0F);

    // The tutorial's own rune stands at the centre of the level, wherever the level lies, at its rune height.
    const Vector3 at = server->Run([&] {
        LevelConfigurator* level = LevelConfigurator::Instance();
        level->LevelOffset = {7, 0, -3};
        level->HeightRuneSpawn = 1.5F;
        system->SpawnRandomRuneTutorial();
        // The newest rune is at the back of the list; the front still belongs to the runes drawn
        // earlier in this test.
        return Rune::Runes().back()->transform().position();
    });
    EXPECT_EQ(at, Vector3(7, 1.5F, -3));
    EXPECT_EQ(server->Run([] { return Rune::Runes().back()->Index.Get(); }), 1) << "a tutorial start";
}

TEST_F(RuneTest, AForcedSpawnEndsTheSingleProcesssDelayOnceNoRingIsFalling) {
    // Without position sets the system runs its single process, and a start at 100 lies far beyond
    // the frames stepped here, so a rune can come from the forced spawn alone.
    data->Positions = std::vector<DC::Positions>{};
    data->StartTimes = std::vector<DC::Times>{{.Start = 100, .End = 100}};
    Begin();
    RingHexSystemModel* rings = SpawnZone();
    harness->Step(5);
    server->Run([&] { rings->IsReductionRing = true; });
    RuneSystem* system = server->Run([] { return RuneSystem::Instance(); });
    // Requested once, while the ring is falling. The request has to outlast that, since the rune
    // is expected after the flag clears without a second call.
    server->Run([&] { system->ForceSpawn(); });
    harness->Step(30);
    EXPECT_EQ(ActiveOn(*server), nullptr) << "no rune while a ring falls";
    server->Run([&] { rings->IsReductionRing = false; });
    harness->Step(2);
    Rune* rune = ActiveOn(*server);
    ASSERT_NE(rune, nullptr);
    EXPECT_FLOAT_EQ(server->Run([&] { return rune->transform().position().x; }), -100.0F) << "the single point";
}

} // namespace
} // namespace VT::ArenaTest
