/*
 * Follows a storm effect on one client through a running match, checking the emitter's ring shape
 * against the shrinking safe circle and the thunder sounds against its particles. The fixture
 * prepares ring timings, starts the match and builds the storm in the first client's world before
 * play begins. The tests then step frames and read emitter, rings and sound recorder inside that
 * client.
 */
#include "match/arena/BlizzardShapeThickness.h"

#include "data/records/ArenaRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/RingHexSystemModel.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Testing::Peer;

// The pointers belong to the first client's world and are used only inside first->Run.
struct BlizzardTest : ArenaMatch {
    Peer* first = nullptr;
    BlizzardShapeThickness* storm = nullptr;
    Engine::ParticleSystem* emitter = nullptr;
    int playerCanMove = 0;

    void Begin() {
        // Has to be filled before StartMatch, so that the match begins with these times.
        ringData = std::make_shared<DataContainers::RingHexSystemData>();
        ringData->GroundFallTime = std::vector<float>{1, 3};
        ringData->TimesChangeState = std::vector<float>{2.5F, 2};
        ringData->StageProgress = std::vector<float>{0, 1, 2};
        StartMatch();
        SpawnZone();
        first = &Join("u1");
        Join("u2");
        first->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Storm");
            emitter = object.AddComponent<Engine::ParticleSystem>();
            // Stopped and capped at four particles, so the particles are those a test puts in.
            emitter->Stop();
            emitter->main().maxParticles = 4;
            storm = object.AddComponent<BlizzardShapeThickness>();
            storm->_particleSystem = emitter;
            // Subscribed before the match gets under way; a later subscription could miss the
            // event counted here.
            storm->_onPlayerCanMove.Subscribe([this] { ++playerCanMove; });
        });
        UntilInProgress();
    }
    float Thickness() {
        return first->Run([&] { return emitter->shape().radiusThickness; });
    }
};

TEST_F(BlizzardTest, TheStormFillsTheBandOutsideTheSafeCircleEverySecondOfAFall) {
    Begin();
    first->Run([&] {
        EXPECT_TRUE(storm->Initialized());
        EXPECT_FLOAT_EQ(emitter->shape().radius, 26) << "the level's radius";
    });
    EXPECT_FLOAT_EQ(Thickness(), 0) << "a thin rim before the first fall";
    EXPECT_EQ(playerCanMove, 1);

    // Frame by frame through the first fall and the countdown after it.
    RingHexSystemModel* rings = first->Run([] { return RingHexSystemModel::Instance(); });
    // Waits at most 900 frames, 15 s at 60 frames a second, for the first fall to begin.
    ASSERT_TRUE(harness->StepUntil([&] { return first->Run([&] { return rings->IsReductionRing.Get(); }); }, 900));
    int changes = 0;
    float last = Thickness();
    for (int frame = 0; frame < 60 * 5; ++frame) {
        harness->Step(1);
        // All three values are taken in one call, so they belong to the same frame.
        const auto [thickness, radius, falling] = first->Run([&] {
            return std::tuple{emitter->shape().radiusThickness, LavaChecker::Instance()->Radius(),
                              rings->IsReductionRing.Get()};
        });
        if (thickness != last) {
            ++changes;
            EXPECT_TRUE(falling) << "between falls it keeps its last value";
            // The emitter's outer radius stays at 26 and the thickness is the share filled
            // inwards. A safe radius of 13 would give 1 - 13 / 26 = 0.5, the band from 13 to 26.
            EXPECT_NEAR(thickness, 1 - radius / 26, 1e-5F);
            last = thickness;
        }
    }
    EXPECT_GE(changes, 2);
    EXPECT_LE(changes, 3) << "once a second over a fall of 2.5 s";
    EXPECT_GT(last, 0);
}

TEST_F(BlizzardTest, ThunderSoundsWhereANewStrikeLandsAtGroundHeight) {
    Begin();
    first->Run([] {
        Engine::AudioSystem::RegisterEvent({.path = BlizzardShapeThickness::ThunderEvent, .length = 1});
        // Drops earlier sounds, so the counts below start at zero.
        Engine::AudioSystem::Recorder().Clear();
    });
    auto strikeAt = [&](Engine::Vector3 at) {
        first->Run([&] {
            Engine::ParticleSystem::Particle strike;
            strike.position = at;
            // Equal remaining and start lifetimes mark a particle that has just appeared.
            strike.remainingLifetime = strike.startLifetime = 10;
            emitter->SetParticles(std::span(&strike, 1));
        });
        harness->Step(1);
        // The count is cumulative over all calls, which is why the second strike still expects 1.
        return first->Run([] { return Engine::AudioSystem::Recorder().Played(BlizzardShapeThickness::ThunderEvent); });
    };
    EXPECT_EQ(strikeAt({5, 3, 5}), 1);
    EXPECT_EQ(strikeAt({5.05F, 3, 5}), 1) << "closer than 0.1 m to the last strike";
    EXPECT_EQ(strikeAt({8, 3, 5}), 2);
    first->Run([] {
        const auto& records = Engine::AudioSystem::Recorder().records();
        // Returns from the lambda on failure, before back() could be called on an empty list.
        ASSERT_FALSE(records.empty());
        EXPECT_FLOAT_EQ(records.back().position.y, 0) << "at ground height";
        EXPECT_FLOAT_EQ(records.back().position.x, 8);
    });
}

} // namespace
} // namespace VT::ArenaTest
