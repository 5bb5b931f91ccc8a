// The one-shot player at 60 frames a second over the engine's audio system and its recorder.
#include "match/presentation/audio/OneShotPlayer.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

// Exercises positioned, attached and timed one-shots through AOneShotPlayer, served by the player
// that SetUp makes with Ensure. The calls run inside the server peer's world and are judged by
// counting the recorder's entries for one path by kind. Counts run on through a test, and Run
// calls with no harness->Step between them fall in the same frame.
constexpr const char* Ping = "event:/PLAYER/hud/interface_ping_arrow";

struct OneShotPlayerTest : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;

    void SetUp() override {
        harness = std::make_unique<Engine::Testing::WorldHarness>();
        world = &harness->StartServer();
        world->Run([] {
            // The 10 s length outlasts the 3 s limit of the timed test, so a stop near 3 s comes
            // from the limit and not from the event's own end.
            Engine::AudioSystem::RegisterEvent({.path = Ping, .length = 10.0F});
            OneShotPlayer::Ensure();
        });
    }
    int Count(Engine::AudioRecord::Kind kind) {
        return world->Run([&] { return Engine::AudioSystem::Recorder().Count(kind, Ping); });
    }
};

TEST_F(OneShotPlayerTest, APathPlaysOncePerFrameAtAPositionAndOncePerObjectWhenAttached) {
    world->Run([] {
        Engine::GameObject& first = Engine::GameObject::Create("First");
        Engine::GameObject& second = Engine::GameObject::Create("Second");
        AOneShotPlayer::PlayOneShot(Ping, {1, 0, 0});
        // A different position does not get round the limit, which goes by path. The 3 expected
        // below are one for the two positions, one for First despite its two calls, and one for
        // Second.
        AOneShotPlayer::PlayOneShot(Ping, {2, 0, 0});
        AOneShotPlayer::PlayOneShotAttached(Ping, first);
        AOneShotPlayer::PlayOneShotAttached(Ping, first);
        AOneShotPlayer::PlayOneShotAttached(Ping, second);
    });
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::OneShot), 3);
    harness->Step(1);
    world->Run([] { AOneShotPlayer::PlayOneShot(Ping, {1, 0, 0}); });
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::OneShot), 4) << "a new frame plays it again";
}

TEST_F(OneShotPlayerTest, TimedSoundsAreNotThrottledAndEachStopsWithAFadeAfterItsTime) {
    world->Run([] {
        // Timed sounds are recorded as Started and not as OneShot, so this test counts other kinds
        // than the one above.
        AOneShotPlayer::PlayOneShot(Ping, {}, 3.0F);
        AOneShotPlayer::PlayOneShot(Ping, {}, 3.0F);
    });
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Started), 2);
    // 170 frames are about 2.83 s, just short of the 3 s limit; the further 20 make 190 frames,
    // about 3.17 s, by which both sounds must have stopped.
    harness->Step(170);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Stopped), 0);
    harness->Step(20);
    EXPECT_EQ(Count(Engine::AudioRecord::Kind::Stopped), 2);
}

TEST_F(OneShotPlayerTest, ThePlayerIsKeptAcrossScenesAndMadeOnce) {
    // SetUp has already called Ensure, so this second call must hand back the existing player; the
    // count of 1 at the end confirms that no other was made.
    EXPECT_EQ(world->Run([] { return &OneShotPlayer::Ensure(); }),
              world->Run([] { return AOneShotPlayer::Instance(); }));
    EXPECT_TRUE(
        world->Run([] { return DontDestroyOnLoadRegistry::Contains(AOneShotPlayer::Instance()->gameObject()); }));
    EXPECT_EQ(world->Run([] { return static_cast<int>(Engine::Object::FindObjectsOfType<OneShotPlayer>().size()); }),
              1);
}

} // namespace
} // namespace VT
