/*
 * Plays whole box cycles on a simulated dedicated server with two clients: a delay runs out, a
 * pooled box appears, a player standing on it fills its progress, the capture activates that
 * player's super ability, and the box is withdrawn before the next delay starts. Begin writes the
 * mode config, sets up the peers, joins both users and notes when the match starts, so it must run
 * before the other helpers. Tests then move avatars, step the clock at 60 steps a second and read
 * state inside the world that owns it. Client events and server activations land in two shared
 * logs.
 */
#include "ModeConfigs.h"
#include "match/arena/MagicBoxPoint.h"
#include "match/arena/SuperabilityActivator.h"
#include "testing/match/ArenaMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkWriter.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/session/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Engine::Testing::Peer;

constexpr const char* MagicBoxTemplate = "Test/Arena/MagicBox";
constexpr const char* MagicBoxSpawnerTemplate = "Test/Arena/MagicBoxSpawner";
// About 28 m from Away, so a user parked at one spot is far outside the 2 m capture radius of a
// box at the other.
const Vector3 SpawnerPosition{-10, 0, -10};
const Vector3 Away{10, 0, 10};

// A dedicated server with "u1" and "u2" (each a team of their own) whose avatars carry the super ability
// relay, a closing zone and a box spawner whose boxes take 10 s inside 2 m; delays (10, 20) and (30, 31).
struct MagicBoxTest : ArenaMatch {
    // Index 0 is u1, whose client events are logged, and 1 is u2; both stay null until Begin has
    // joined them.
    Peer* clients[2] = {};
    // What the client of "u1" saw of each box: "enable", "disable", "capture".
    std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
    // Filled on the server, as user, colon, id. The subscriptions hold their own shared reference
    // to this log.
    std::shared_ptr<std::vector<std::string>> activations = std::make_shared<std::vector<std::string>>();

    // The harness goes down first, while the mode configs still exist; left to the base class, it
    // would be torn down only after this body had removed them.
    ~MagicBoxTest() override {
        harness.reset();
        RemoveModeConfigs();
    }

    // The server's time when the spawner started, and when the match went in progress.
    double spawnerStarted = 0;
    double inProgress = 0;

    // A pair is a delay range in seconds for one box, so the number of pairs also limits how many
    // boxes the match places. The return type has to be void because ASSERT_TRUE does not compile
    // in a function that returns a value.
    void Begin(std::vector<std::pair<int, int>> spawnTime = {{10, 20}, {30, 31}}) {
        PutModeConfig(0, true, false,
                      Detail::MagicBoxSettings{.CaptureRadius = 2, .CaptureDuration = 10, .SpawnTime = spawnTime});
        // Assigned before StartMatch and Join, so the templates are known by the time a peer has
        // to build a box or a spawner.
        peerSetUp = [this](Peer& peer) {
            auto log = peer.Name() == "u1" ? seen : nullptr;
            Engine::RegisterNetworkTemplate(MagicBoxTemplate, [log](Engine::GameObject& root) {
                auto* box = root.AddComponent<MagicBoxPoint>();
                // The log is null except on u1's peer, so boxes on the server and on u2 leave no
                // entries and one event is not counted once per world.
                if (log) {
                    box->_onEnable.Subscribe([log] { log->push_back("enable"); });
                    box->_onDisable.Subscribe([log] { log->push_back("disable"); });
                    box->_onCapture.Subscribe([log] { log->push_back("capture"); });
                }
            });
            Engine::RegisterNetworkTemplate(MagicBoxSpawnerTemplate, [](Engine::GameObject& root) {
                root.AddComponent<MagicBoxPointSpawner>()->BoxTemplate = MagicBoxTemplate;
            });
            // Null on a peer without a client, such as the dedicated server, which needs only the
            // templates registered above.
            if (Engine::NetworkClient* net = peer.Client()) {
                net->RegisterTemplate(MagicBoxTemplate);
                net->RegisterTemplate(MagicBoxSpawnerTemplate);
            }
            LevelConfigurator::Instance()->SetupLevel(0);
        };
        StartMatch(false, 2);
        // Takes a copy of the current factory so that the new one can run it first. Capturing it
        // by reference would make the new function call itself without end.
        auto parts = MatchTest::ExtraAvatarParts();
        MatchTest::ExtraAvatarParts() = [parts](Engine::GameObject& root) {
            parts(root);
            root.AddComponent<SuperabilityActivator>();
        };
        SpawnZone();
        server->Run([&] {
            server->Server()->Spawn(
                *Engine::Object::Instantiate(MagicBoxSpawnerTemplate, SpawnerPosition, Quaternion::identity));
        });
        spawnerStarted = Now();
        clients[0] = &Join("u1");
        clients[1] = &Join("u2");
        // u1 waits on the spawner's spot, so the first test can show that standing there gains no
        // progress before a box is live.
        Place("u1", SpawnerPosition);
        Place("u2", Away);
        for (const char* user : {"u1", "u2"}) {
            auto* activator = PartOn<SuperabilityActivator>(*server, user);
            server->Run([&] {
                activator->Activate.Subscribe(
                    [log = activations, name = std::string(user)](std::string id) { log->push_back(name + ":" + id); });
            });
        }
        // The server's session goes in progress first: the spawner waits for that one.
        ASSERT_TRUE(harness->StepUntil([&] {
            return server->Run([] { return GameSession::Instance()->State.Get() == GameSessionState::InProgress; });
        }));
        // Read after the step in which the state changed, so it can lag by up to one step, about
        // 0.017 s; the 0.05 s tolerances on delays leave room for that.
        inProgress = Now();
        UntilInProgress();
    }
    MagicBoxPointSpawner* Spawner() {
        // front() is undefined on an empty list, so this may be called only after Begin has
        // spawned the spawner.
        return server->Run([] { return Engine::Object::FindObjectsOfType<MagicBoxPointSpawner>().front(); });
    }
    // The box that is out on the server.
    MagicBoxPoint* Out() {
        // Pooled boxes are found as well, so the live one has to be picked out; null means that no
        // box is out at the moment.
        return server->Run([]() -> MagicBoxPoint* {
            for (MagicBoxPoint* box : Engine::Object::FindObjectsOfType<MagicBoxPoint>()) {
                if (box->IsLive()) {
                    return box;
                }
            }
            return nullptr;
        });
    }
    // The client's copy of a server box.
    MagicBoxPoint* MirrorOn(Peer& peer, MagicBoxPoint* box) {
        // The two worlds hold separate objects with separate pointers; the network id is what they
        // share. Null means the peer has no copy with that id.
        const std::uint32_t id = server->Run([&] { return box->netId(); });
        return peer.Run([&]() -> MagicBoxPoint* {
            for (MagicBoxPoint* mirror : Engine::Object::FindObjectsOfType<MagicBoxPoint>()) {
                if (mirror->netId() == id) {
                    return mirror;
                }
            }
            return nullptr;
        });
    }
    double Now() {
        return server->Run([] { return Engine::Time::timeAsDouble(); });
    }
    float Progress(Peer& peer, MagicBoxPoint* box) {
        // The box must belong to this peer's own world: pass a client the result of MirrorOn, not
        // the server's pointer.
        return peer.Run([&] { return box->CaptureProgress(); });
    }
    // A box's whole synchronised state as the peer holds it.
    std::vector<std::uint8_t> State(Peer& peer, MagicBoxPoint* box) {
        // Serialises in full rather than as a change, so copies held by two peers can be compared
        // byte for byte.
        return peer.Run([&] {
            Engine::NetworkWriter writer;
            box->OnSerialize(writer, true);
            return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().end());
        });
    }
};

TEST_F(MagicBoxTest, ProgressPausesWhenEmptiedOrContestedTheFirstEntrantIsRewardedAndTheNextBoxComesAfterItsDelay) {
    Begin();
    const double start = inProgress;
    MagicBoxPointSpawner* spawner = Spawner();
    ASSERT_TRUE(
        harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 1; }); }, 60 * 25));
    const double placedAfter = Now() - start;
    // The range (10, 20) yields 10 to 19 whole seconds because its upper end is left out; the
    // extra 0.1 s on both sides allows for stepping.
    EXPECT_GE(placedAfter, 9.9);
    EXPECT_LT(placedAfter, 19.1);
    const auto boxes = [&] { return server->Run([] { return Engine::Object::FindObjectsOfType<MagicBoxPoint>(); }); };
    EXPECT_EQ(boxes().size(), static_cast<std::size_t>(MagicBoxPointSpawner::POOL_COUNT)) << "the pool, made at once";
    for (MagicBoxPoint* pooled : boxes()) {
        EXPECT_FLOAT_EQ(Progress(*server, pooled), 0.0F) << "a pooled box has no live area, even with u1 on it";
    }
    MagicBoxPoint* box = Out();
    ASSERT_NE(box, nullptr);
    const Vector3 at = server->Run([&] { return box->transform().position(); });
    const float safe = server->Run([] { return LavaChecker::Instance()->Radius(); });
    EXPECT_FLOAT_EQ(at.y, 0.5F);
    // The zone is centred on the origin, so the box's horizontal distance from there must leave at
    // least a metre to the edge.
    EXPECT_LE(std::hypot(at.x, at.z), safe - 1.0F);
    harness->Step(5);
    MagicBoxPoint* mirror = MirrorOn(*clients[0], box);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(clients[0]->Run([&] { return mirror->transform().position(); }), at) << "clients see it where it is";
    EXPECT_EQ(State(*clients[0], mirror), State(*server, box)) << "and hold its synchronised place";
    EXPECT_EQ(*seen, std::vector<std::string>{"enable"});

    Place("u1", at);
    // About 6 s of the 10 s capture, so progress should be near 0.6. The tolerance of 0.02 is
    // worth 0.2 s, or 12 steps.
    harness->Step(360 - 2);
    Place("u1", Away);
    const float paused = Progress(*server, box);
    EXPECT_NEAR(paused, 0.6F, 0.02F);
    // Two seconds, which would add 0.2 if progress still ran.
    harness->Step(120);
    EXPECT_FLOAT_EQ(Progress(*server, box), paused) << "an empty area keeps its progress";
    EXPECT_NEAR(Progress(*clients[0], mirror), paused, 0.001F);

    Place("u1", at);
    // 0.3 m is well inside the 2 m radius, so both stand in the area. u1 is placed before u2 and
    // so remains the first entrant.
    Place("u2", at + Vector3{0.3F, 0, 0});
    // Read once both are in place, since u1 may have added a little progress alone before u2
    // arrived.
    const float contested = Progress(*server, box);
    harness->Step(120);
    EXPECT_FLOAT_EQ(Progress(*server, box), contested) << "two teams stop it";
    Place("u2", Away);
    // With about 0.6 done some 4 s remain. The 5 s limit would be too short if the pause or the
    // contest had reset progress to zero.
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return box->Captured(); }); }, 60 * 5));
    EXPECT_EQ(*activations, std::vector<std::string>{"u1:"}) << "one reward, to the first entrant, with the empty id";
    harness->Step(5);
    // The client's disable follows the capture within a few steps and does not wait for the
    // withdrawal, until which the spawner still counts the box as active.
    EXPECT_EQ(*seen, (std::vector<std::string>{"enable", "capture", "disable"}));

    // Withdrawn 5 s after the capture; the second box exactly 30 s after that, from zero progress.
    ASSERT_TRUE(
        harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 0; }); }, 60 * 6));
    const double withdrawn = Now();
    ASSERT_TRUE(
        harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 1; }); }, 60 * 31));
    EXPECT_NEAR(Now() - withdrawn, 30.0, 0.05);
    // u1 has stood on the first box's place until now; moving it off keeps it from adding progress
    // if the second box is near.
    Place("u1", Away);
    MagicBoxPoint* second = Out();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, box) << "the box that waited in the pool, not the one just withdrawn";
    EXPECT_FLOAT_EQ(Progress(*server, second), 0.0F);
    EXPECT_EQ(server->Run([&] { return spawner->RemainingDelays(); }), 0U);

    // The last box's withdrawal places no other.
    Place("u1", server->Run([&] { return second->transform().position(); }));
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return second->Captured(); }); }, 60 * 11));
    Place("u1", Away);
    ASSERT_TRUE(
        harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 0; }); }, 60 * 6));
    // 35 s is longer than either configured range, so a third box would have had time to appear.
    harness->Step(60 * 35);
    EXPECT_EQ(server->Run([&] { return spawner->ActivePointAmount(); }), 0) << "no third box";
    EXPECT_EQ(server->Run([&] { return spawner->RemainingDelays(); }), 0U);
    EXPECT_EQ(Out(), nullptr);
    EXPECT_EQ(boxes().size(), static_cast<std::size_t>(MagicBoxPointSpawner::POOL_COUNT)) << "boxes are reused";
}

// Each delay is drawn afresh from its range, in whole seconds from its Min up to its Max, not included.
TEST_F(MagicBoxTest, EachDelayIsDrawnInWholeSecondsFromItsRange) {
    Begin({{10, 20}, {10, 20}, {10, 20}, {10, 20}});
    MagicBoxPointSpawner* spawner = Spawner();
    std::vector<double> delays;
    // The first delay counts from the match's start and the later ones from the previous
    // withdrawal, so this is moved forward at the end of each round.
    double from = inProgress;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 1; }); },
                                       60 * 21));
        delays.push_back(Now() - from);
        MagicBoxPoint* box = Out();
        ASSERT_NE(box, nullptr);
        Place("u1", server->Run([&] { return box->transform().position(); }));
        ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return box->Captured(); }); }, 60 * 11));
        Place("u1", Away);
        ASSERT_TRUE(
            harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 0; }); }, 60 * 6));
        from = Now();
    }
    for (const double delay : delays) {
        EXPECT_NEAR(delay, std::round(delay), 0.05);
        EXPECT_GE(delay, 9.95);
        EXPECT_LE(delay, 19.05);
    }
    // Fails only if all four draws are 10; with the ten values 10 to 19 equally likely, that is
    // one run in ten thousand.
    EXPECT_TRUE(std::any_of(delays.begin(), delays.end(), [](double delay) { return delay > 10.5; }))
        << "four draws, not all at the range's Min";
}

// A fixed delay runs from the match's start, not from the spawner's, however long the match waits for its players.
TEST_F(MagicBoxTest, TheFirstDelayRunsFromTheMatchsStart) {
    // Min equal to Max is a fixed delay: it gives 10 s even though the upper end of a wider range
    // is left out.
    Begin({{10, 10}});
    ASSERT_GT(inProgress - spawnerStarted, 0.3) << "the spawner starts well before the match";
    MagicBoxPointSpawner* spawner = Spawner();
    ASSERT_TRUE(
        harness->StepUntil([&] { return server->Run([&] { return spawner->ActivePointAmount() == 1; }); }, 60 * 12));
    // Had the delay run from the spawner's start, the box would come more than 0.3 s early, at
    // under 9.7 s, far outside the tolerance.
    EXPECT_NEAR(Now() - inProgress, 10.0, 0.05);
}

} // namespace
} // namespace VT::ArenaTest
