// The named match sounds at 60 frames a second over the engine's audio system and its recorder.
#include "match/presentation/audio/GameplaySounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

// Drives a GameplaySounds component in a one-peer harness and reads the outcome back from the
// audio recorder. SetUp starts a server peer, registers two events and fills the component's table
// inside that peer's world; the tests then act through world->Run and compare play counts. Nothing
// here clears the recorder, so a later expectation in a test includes the plays before it.
struct GameplaySoundsTest : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;
    GameplaySounds* sounds = nullptr;

    void SetUp() override {
        harness = std::make_unique<Engine::Testing::WorldHarness>();
        world = &harness->StartServer();
        sounds = world->Run([] {
            // A length of 1.0 s spans 60 frames, so when the first test steps one frame and plays
            // OnImpact again, the earlier sound has not run out.
            for (const char* path : {"event:/impact", "event:/nomana"}) {
                Engine::AudioSystem::RegisterEvent({.path = path, .length = 1.0F});
            }
            auto* made = Engine::GameObject::Create("Sounds").AddComponent<GameplaySounds>();
            // Two entries share the id NoMana; one call with that id is expected to give exactly
            // one play of event:/nomana.
            made->AddEvents({{"OnImpact", AudioEvent("event:/impact")},
                             {"NoMana", AudioEvent("")},
                             {"NoMana", AudioEvent("event:/nomana")}});
            return made;
        });
    }
    int Played(const char* path) {
        return world->Run([&] { return Engine::AudioSystem::Recorder().Played(path); });
    }
};

TEST_F(GameplaySoundsTest, AnIdPlaysOncePerFrameFromItsFirstEntryWithAPath) {
    world->Run([&] {
        sounds->PlaySound("OnImpact");
        sounds->PlaySound("OnImpact");
        sounds->PlaySound("NoMana");
        // An id that the table lacks must be passed over without a failure and without disturbing
        // the two counts below.
        sounds->PlaySound("NotInTheTable");
    });
    EXPECT_EQ(Played("event:/impact"), 1);
    EXPECT_EQ(Played("event:/nomana"), 1);
    // One step opens a new frame, which lifts the once-per-frame limit: the count goes from 1 to
    // 2.
    harness->Step(1);
    world->Run([&] { sounds->PlaySound("OnImpact"); });
    EXPECT_EQ(Played("event:/impact"), 2);
}

TEST_F(GameplaySoundsTest, ADisabledRegistryPlaysNothing) {
    world->Run([&] {
        // The table is already filled by SetUp, so the silence comes from the disabled component
        // and not from an unknown id.
        sounds->setEnabled(false);
        sounds->PlaySound("OnImpact");
    });
    EXPECT_EQ(Played("event:/impact"), 0);
}

TEST_F(GameplaySoundsTest, OnlyWeaponHitsOfCriticalCapableAbilitiesCanBeCritical) {
    world->Run([&] {
        EXPECT_FALSE(sounds->IsCrit(1, 1000, DamageReason::Modifier, "CAST_NAME_METEOR"));
        EXPECT_FALSE(sounds->IsCrit(1, 1000, DamageReason::Weapon, "CAST_NAME_FIREBALL"));
        EXPECT_FALSE(sounds->IsCrit(99, 1000, DamageReason::Weapon, "CAST_NAME_METEOR")) << "no such attacker";
    });
}

} // namespace
} // namespace VT
