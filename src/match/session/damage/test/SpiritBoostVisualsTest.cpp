/*
 * Takes one link between a spirit and an ally through its life: switched on, followed as the ally
 * moves, switched off, switched on again and destroyed. Lines, particles and sound are checked at
 * each stage, because they do not end together: CleanUp hides the visible parts at once but lets
 * the sound play out, while destruction silences it. The fixture builds both agents and the visual
 * inside the peer's world, and later access goes through In so that it runs in that same world.
 */
#include "match/session/damage/RecoverSpiritBehaviour.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

namespace VT::Gameplay::Model {
namespace {

using Engine::AudioRecord;
using Engine::AudioSystem;
using Engine::Vector3;

struct SpiritBoostVisualsTest : ::testing::Test {
    Engine::Testing::WorldHarness harness;
    Engine::Testing::Peer& peer = harness.StartServer();
    DamageAgent* spirit = nullptr;
    DamageAgent* ally = nullptr;
    SpiritBoostVisuals* visual = nullptr;

    SpiritBoostVisualsTest() {
        peer.Run([&] {
            // The sustain point holds the sound until a cue releases it, and the fade-out then
            // keeps it audible for a while. The check that it still plays after CleanUp depends on
            // both.
            AudioSystem::RegisterEvent({.path = SpiritBoostVisuals::BoostSoundPath, .sustainPoint = 1, .fadeOut = 1});
            spirit = Engine::GameObject::Create("Spirit").AddComponent<DamageAgent>();
            ally = Engine::GameObject::Create("Ally").AddComponent<DamageAgent>();
            ally->transform().setPosition({3, 0, 4});
            visual = Engine::GameObject::Create("SpiritBoostVisuals").AddComponent<SpiritBoostVisuals>();
            // The visual is put in the shared list by hand, so that its destruction has an entry
            // to remove.
            RecoverSpiritBehaviour::Visuals().push_back(visual);
        });
    }
    ~SpiritBoostVisualsTest() override {
        // The audio system is reached through static calls, so its state is reset here and not
        // left to the next test.
        peer.Run([] { AudioSystem::Reset(); });
    }
    // decltype(auto) hands on exactly what the peer's Run returns, references included.
    template <class F> decltype(auto) In(F&& call) { return peer.Run(std::forward<F>(call)); }
    bool Playing() {
        return In([] { return AudioSystem::IsPlaying(SpiritBoostVisuals::BoostSoundPath); });
    }
};

TEST_F(SpiritBoostVisualsTest, TheLinkFollowsBothEndsWhileOnAndItsSoundFadesWhenSwitchedOffAndStopsWhenDestroyed) {
    In([&] { visual->Initialize(*spirit, *ally); });
    harness.Step(2);
    EXPECT_TRUE(Playing());
    In([&] {
        EXPECT_TRUE(visual->IsActive());
        EXPECT_TRUE(visual->CasterParticles->gameObject().activeSelf());
        EXPECT_TRUE(visual->Links.front()->enabled());
        // The ally moves while the link is on. Both the line's end and the target particles must
        // have caught up one frame later.
        ally->transform().setPosition({-2, 0, 1});
    });
    harness.Step(1);
    In([&] {
        // The spirit at the origin comes first and the ally second.
        EXPECT_EQ(visual->Links.front()->positions(), (std::vector<Vector3>{{0, 0, 0}, {-2, 0, 1}}));
        EXPECT_EQ(visual->TargetParticles->transform().position(), (Vector3{-2, 0, 1}));
        visual->CleanUp();
        EXPECT_FALSE(visual->IsActive());
        EXPECT_FALSE(visual->TargetParticles->gameObject().activeSelf());
        EXPECT_FALSE(visual->Links.front()->enabled());
        EXPECT_EQ(visual->Caster.Get(), nullptr);
        // Switching off triggers the cue exactly once and does not stop the sound outright.
        EXPECT_EQ(AudioSystem::Recorder().Count(AudioRecord::Kind::CueTriggered, SpiritBoostVisuals::BoostSoundPath),
                  1);
    });
    EXPECT_TRUE(Playing()) << "it plays out past its cue";

    // The same component is initialized again after CleanUp, so it must be reusable.
    In([&] { visual->Initialize(*spirit, *ally); });
    harness.Step(1);
    // The object goes while its link is still on and without a CleanUp, so destruction itself has
    // to end the sound and leave the list.
    In([&] { Engine::Object::Destroy(&visual->gameObject()); });
    harness.Step(1);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(In([] { return RecoverSpiritBehaviour::Visuals().empty(); })) << "it leaves the shared list";
}

} // namespace
} // namespace VT::Gameplay::Model
