// The health packs' presentation on the real battle scene: a dedicated server and a client, the client's packs
// as the scene assembles them. The server is held still while the client's synchronised countdown is set, so
// each pack follows exactly the count the test gives it.
#include "testing/match/scene/SceneMatch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/HealthPackView.h"
#include "match/arena/Movement.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace VT::HealthPackSceneTest {
namespace {

using Engine::Vector3;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::ScenePeer;

constexpr const char* AppearSound = "event:/AMBIENT/healthpack/healthpack_appear";
constexpr const char* IdleSound = "event:/AMBIENT/healthpack/healthpack_idle_loop";
constexpr const char* PickupSound = "event:/AMBIENT/healthpack/healthpack_pickup";
// The announcement comes this long before a spawn.
constexpr float AnnounceLead = 3.2F;

struct HealthPackSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;
    // The client's pack nearest the arena's north-east corner, its view and its sound.
    HealthPack* pack = nullptr;
    HealthPackView* view = nullptr;
    HealthPackSound* sound = nullptr;
    ScenePeer* other = nullptr;
    // How often that view, and all the client's pack views, announced a spawn.
    int initiated = 0;
    int allInitiated = 0;

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9533"});
        client = &Client("u1", 9533);
        // Another player far from every pack, so that the match runs.
        other = &Client("u2", 9533);
        ASSERT_TRUE(server->Started && client->Started && other->Started);
        for (ScenePeer* each : {client, other}) {
            ASSERT_TRUE(StepUntil([&] { return each->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        }
        ASSERT_TRUE(StartWithBots(*server, 0));
        ASSERT_TRUE(UntilMayAttack(*client, 400));
        Step(20);
        server->World->Run(
            [] { AvatarOf("u2")->GetComponent<Movement>()->TeleportOnServer({0, 0, -5}, Engine::Quaternion::identity, 0); });
        client->World->Run([&] {
            for (HealthPackView* each : Engine::Object::FindObjectsOfType<HealthPackView>()) {
                each->_onSpawnInitiate.Subscribe([this] { ++allInitiated; });
                const Vector3 at = each->transform().position();
                if (at.x > 0 && at.z > 0) {
                    view = each;
                    pack = each->_point.Get();
                }
            }
            ASSERT_NE(view, nullptr);
            sound = view->GetComponentInChildren<HealthPackSound>(true);
            ASSERT_NE(sound, nullptr);
            view->_onSpawnInitiate.Subscribe([this] { ++initiated; });
        });
    }

    // u1 stands at this distance west of the pack, seen by the client; then the server holds still unless told.
    void StandOff(float distance, bool hold = true) {
        server->Frozen = false;
        const Vector3 at = PackPosition() - Vector3{distance, 0, 0};
        server->World->Run(
            [&] { AvatarOf("u1")->GetComponent<Movement>()->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
        Step(10);
        server->Frozen = hold;
    }
    Vector3 PackPosition() {
        return client->World->Run([&] { return pack->transform().position(); });
    }
    // The client's countdown, as if the server had sent it.
    void SetCount(float count) {
        client->World->Run([&] {
            HealthPackManager* manager = HealthPackManager::Instance();
            for (const Engine::NetworkSyncVarEntry& entry : manager->GetNetworkClass().SyncVars()) {
                if (entry.Name == "_currentSpawnTime") {
                    Engine::NetworkWriter writer;
                    writer.WriteFloat(count);
                    Engine::NetworkReader reader(writer.Data());
                    entry.Read(*manager, reader, Engine::SyncApply::Initial);
                }
            }
            ASSERT_EQ(manager->CurrentSpawnTime(), count);
        });
    }
    float SpawnTime() {
        return client->World->Run([] { return HealthPackManager::Instance()->SpawnTime(); });
    }
    // The pack is taken again on the client, which starts its view's and its sound's countdowns afresh.
    void Restart() {
        client->World->Run([&] { pack->Disable(); });
    }
    int Played(const char* path, ScenePeer* peer = nullptr) {
        return (peer ? peer : client)->World->Run([&] { return Engine::AudioSystem::Recorder().Played(path); });
    }
    bool Bouncing() {
        return client->World->Run([&] { return view->IsBouncing(); });
    }
    float BottleHeight() {
        return client->World->Run([&] { return view->_bottle->transform().localPosition().y; });
    }
    bool IdlePlaying() {
        return client->World->Run([] { return Engine::AudioSystem::IsPlaying(IdleSound); });
    }
    float Fill() {
        return client->World->Run([&] { return view->_fillImage->fillAmount(); });
    }
    // How far west of the pack the local player may stand with one of its capsules (upright) still touching
    // the sound's zone.
    float ZoneEdge() {
        return client->World->Run([&] {
            const float hearing = sound->GetComponent<Engine::SphereCollider>()->radius();
            const float zoneY = sound->transform().position().y;
            float edge = 0;
            for (const auto* capsule : Player::My()->GetComponentsInChildren<Engine::CapsuleCollider>(true)) {
                if (!capsule->enabled() || !capsule->gameObject().activeInHierarchy()) {
                    continue;
                }
                const float middle = capsule->transform().position().y + capsule->center().y;
                const float half = std::max(0.0F, capsule->height() / 2 - capsule->radius());
                const float dy = std::max(0.0F, std::fabs(zoneY - middle) - half);
                const float reach = hearing + capsule->radius();
                edge = std::max(edge, std::sqrt(std::max(0.0F, reach * reach - dy * dy)));
            }
            return edge;
        });
    }
};

// The announcement comes on the first frame the count is at least 3.2 s short of the spawn: the view raises its
// reaction and the sound plays "Appear" and starts "Idle" for a local player in its zone.
TEST_F(HealthPackSceneTest, APackAnnouncesItsSpawnOnceTheCountIsWithinTheLead) {
    StandOff(1.0F);
    const float spawn = SpawnTime();
    ASSERT_GT(spawn, AnnounceLead + 1);
    const float edge = spawn - AnnounceLead;
    struct Case {
        const char* Name;
        float Count;
        bool Announced;
    };
    const std::vector<Case> cases = {
        {"a step short of the lead", edge - 0.1F, false},
        {"at the lead", edge, true},
        {"a step within it", edge + 0.1F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetCount(c.Count);
        const int before = initiated;
        const int heard = Played(AppearSound);
        Restart();
        Step(10);
        EXPECT_EQ(initiated - before, c.Announced ? 1 : 0) << "the view's reaction, once";
        EXPECT_EQ(Played(AppearSound) - heard, c.Announced ? 1 : 0);
        EXPECT_EQ(IdlePlaying(), c.Announced);
    }
}

// The zone: a local player whose collider reaches into it hears the pack appear; one a step beyond does not,
// nor does another player's presence unmute it; walking up to a pack that is out starts its hum and walking out
// lets the hum go.
TEST_F(HealthPackSceneTest, APackIsHeardOnlyWithinItsZone) {
    const float edge = ZoneEdge();
    ASSERT_GT(edge, 1.0F);
    StandOff(1.0F);
    EXPECT_FALSE(IdlePlaying()) << "no hum near a pack that is not out";
    struct Case {
        const char* Name;
        float Distance;
        bool Heard;
    };
    const std::vector<Case> cases = {
        {"well inside", 1.0F, true},
        {"a step inside the edge", edge - 0.1F, true},
        {"a step beyond the edge", edge + 0.1F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StandOff(c.Distance);
        SetCount(SpawnTime() - AnnounceLead);
        const int heard = Played(AppearSound);
        Restart();
        Step(5);
        EXPECT_EQ(Played(AppearSound) - heard, c.Heard ? 1 : 0);
        EXPECT_EQ(IdlePlaying(), c.Heard);
        EXPECT_EQ(client->World->Run([&] { return sound->IsMuted(); }), !c.Heard);
    }
    // Another player at the pack is no listener of this device.
    const auto placeU2 = [&](Vector3 at) {
        server->Frozen = false;
        server->World->Run(
            [&] { AvatarOf("u2")->GetComponent<Movement>()->TeleportOnServer(at, Engine::Quaternion::identity, 0); });
        Step(10);
        server->Frozen = true;
    };
    placeU2(PackPosition() - Vector3{1, 0, 0});
    EXPECT_TRUE(client->World->Run([&] { return sound->IsMuted(); })) << "u2 in the zone";
    EXPECT_FALSE(IdlePlaying()) << "u2 in the zone";
    placeU2({0, 0, -5});

    // Announced while u1 was out of hearing: the pack is out, and walking up to it starts its hum.
    const int heard = Played(AppearSound);
    StandOff(1.0F);
    EXPECT_TRUE(IdlePlaying()) << "walking up to a pack that is out";
    EXPECT_EQ(Played(AppearSound), heard) << "its appearance is not played again";
    StandOff(edge + 3.0F);
    Step(10);
    EXPECT_FALSE(IdlePlaying()) << "walking out fades the hum out";
    EXPECT_TRUE(client->World->Run([&] { return sound->IsMuted(); }));
}

// The view's refill waits for a countdown under way: a count more than 0.5 s from the spawn time.
TEST_F(HealthPackSceneTest, ThePacksRefillStartsOnlyWhenTheCountIsMoreThanHalfASecondFromTheSpawn) {
    StandOff(8.0F);
    const float spawn = SpawnTime();
    struct Case {
        const char* Name;
        float Count;
        bool UnderWay;
    };
    const std::vector<Case> cases = {
        {"0.6 s from the spawn", spawn - 0.6F, true},
        {"0.5 s from the spawn", spawn - 0.5F, false},
        {"0.4 s from the spawn", spawn - 0.4F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        client->World->Run([&] { pack->Spawn(); });
        ASSERT_FLOAT_EQ(Fill(), 1.0F);
        EXPECT_TRUE(Bouncing()) << "out: the bottle bounces";
        SetCount(c.Count);
        Restart();
        EXPECT_FALSE(Bouncing()) << "taken: the bottle rests";
        Step(3);
        if (c.UnderWay) {
            EXPECT_LT(Fill(), 1.0F);
            EXPECT_NEAR(Fill() * spawn, c.Count, 0.45F) << "the refill follows the count";
        } else {
            EXPECT_FLOAT_EQ(Fill(), 1.0F) << "still waiting";
        }
    }
}

// The refill's own timer runs on by the frame time and snaps back to the count once more than 0.4 s apart.
// With the count held at 0, the timer climbs in tenths: it holds 0.3 and 0.4 s off and snaps at 0.5.
TEST_F(HealthPackSceneTest, ThePacksRefillTimerSnapsToTheCountOnlyWhenMoreThanFourTenthsApart) {
    StandOff(8.0F);
    ASSERT_DOUBLE_EQ(Frame(), 0.1);
    const float spawn = SpawnTime();
    client->World->Run([&] { pack->Spawn(); });
    SetCount(0.0F);
    Restart();
    std::vector<float> timers;
    for (int frame = 0; frame < 12; ++frame) {
        Step(1);
        timers.push_back(std::round(Fill() * spawn * 100) / 100);
    }
    // Drop the frames before the refill began (the spawn's full fill).
    while (!timers.empty() && timers.front() > 1) {
        timers.erase(timers.begin());
    }
    ASSERT_GE(timers.size(), 6U);
    std::vector<float> climb;
    for (float timer : timers) {
        if (!climb.empty() && timer < climb.back()) {
            break;
        }
        climb.push_back(timer);
    }
    EXPECT_EQ(climb.back(), 0.4F) << "0.3 and 0.4 s off are kept";
    ASSERT_LT(climb.size(), timers.size());
    EXPECT_EQ(timers[climb.size()], 0.0F) << "0.5 s off snaps back to the count";
}

// The countdown as the server runs it: the view fills with it and announces once, the bottle bounces once the
// pack is out, and only the player near it hears it appear and be taken.
TEST_F(HealthPackSceneTest, APacksViewFollowsTheServersCountdownAndOnlyItsTakerHearsItTaken) {
    StandOff(2.5F, false);
    const float spawn = SpawnTime();
    const float rest = BottleHeight();
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([] { return HealthPackManager::Instance()->CurrentSpawnTime(); }) >= spawn / 2; },
        400));
    EXPECT_NEAR(Fill(), 0.5F, 0.05F) << "half of the initial delay";
    EXPECT_FALSE(Bouncing());
    EXPECT_EQ(allInitiated, 0);
    ASSERT_TRUE(StepUntil([&] { return Bouncing(); }, 400)) << "the pack never came out";
    Step(5);
    // The refill's last frame may follow the spawn's full fill within the frame.
    EXPECT_NEAR(Fill(), 1.0F, 0.02F) << "full once out";
    EXPECT_GT(BottleHeight(), rest);
    EXPECT_LE(BottleHeight(), rest + HealthPackView::BounceHeight + 1e-4F);
    EXPECT_EQ(initiated, 1) << "3.2 s before the spawn, once";
    EXPECT_EQ(allInitiated, 4) << "every pack's view once";
    EXPECT_EQ(Played(AppearSound), 1);
    EXPECT_EQ(Played(AppearSound, other), 0) << "u2 is far from every pack";
    EXPECT_TRUE(IdlePlaying());

    StandOff(0.0F, false);
    const std::int32_t id = client->World->Run([&] { return pack->Id(); });
    EXPECT_FALSE(server->World->Run([&] { return HealthPackManager::Instance()->Entities().at(id)->IsActive(); }))
        << "u1 took the pack";
    EXPECT_EQ(Played(PickupSound), 1);
    EXPECT_EQ(Played(PickupSound, other), 0);
    StandOff(8.0F, false);
    EXPECT_FALSE(IdlePlaying());
}

} // namespace
} // namespace VT::HealthPackSceneTest
