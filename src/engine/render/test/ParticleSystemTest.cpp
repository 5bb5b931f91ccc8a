/*
 * Drives particle systems through frames of 0.02 s, or through Simulate, and checks counts, states
 * and particle data. A rate of 50 per second therefore means one particle per frame, while tests
 * that need exact counts set the rate to 0 and use Emit or bursts. Long lifetimes keep deaths out
 * of the counts where only emission matters. A system counts as stopped only when it has ceased
 * emitting and its last particle is gone, so several tests run extra frames after Stop.
 */
#include "RenderFixture.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

#include <span>
#include <vector>

namespace Engine::Testing {
namespace {

using ParticleSystemTest = RenderFixture;

// The object is inactive while the component is added, so playOnAwake is set before the system
// wakes. Set after waking, it would come too late to decide whether the system starts.
ParticleSystem& MakeSystem(const char* name, Transform* parent = nullptr, bool playOnAwake = false) {
    GameObject& go = GameObject::Create(name);
    if (parent) {
        go.transform().SetParent(parent, false);
    }
    // The settings a designer gives a template before it wakes.
    go.SetActive(false);
    auto* system = go.AddComponent<ParticleSystem>();
    system->main().playOnAwake = playOnAwake;
    go.SetActive(true);
    return *system;
}

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlayingAndParticlesDie) {
    ParticleSystem& system = MakeSystem("Sparks");
    system.emission().rateOverTime = 50.0F; // one per 0.02 s frame
    // Not a multiple of the frame time, so rounding cannot shift the frame of death: a particle
    // lives through 4 steps (0.08 s) and dies in the fifth (0.10 s).
    system.main().startLifetime = 0.09F;
    system.main().duration = 1.0F;
    system.main().loop = false;
    EXPECT_TRUE(system.isStopped());
    system.Play();
    EXPECT_TRUE(system.isPlaying());
    EXPECT_TRUE(system.isEmitting());
    Frames(3);
    EXPECT_EQ(system.particleCount(), 3);
    Frames(10);
    // The five alive have ages 0, 0.02, 0.04, 0.06 and 0.08 s; from here one is born and one dies
    // each frame.
    EXPECT_EQ(system.particleCount(), 5) << "0.09 s lives at one particle per 0.02 s";
    // 53 frames in all make 1.06 s, just past the duration of 1 s, while particles born near its
    // end are still alive.
    Frames(40);
    EXPECT_FALSE(system.isEmitting()) << "past its duration";
    EXPECT_TRUE(system.isPlaying()) << "until its particles are gone";
    Frames(10);
    EXPECT_TRUE(system.isStopped());
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ASystemUnderAnInactiveParentNeitherEmitsNorAges) {
    GameObject& parent = GameObject::Create("Effect");
    ParticleSystem& system = MakeSystem("Sparks", &parent.transform());
    system.emission().rateOverTime = 50.0F; // one per 0.02 s frame
    // Far longer than the 15 frames (0.3 s) of this test, so no particle dies and the count shows
    // emission alone.
    system.main().startLifetime = 10.0F;
    system.Play();
    Frames(3);
    ASSERT_EQ(system.particleCount(), 3);
    parent.SetActive(false);
    Frames(10);
    EXPECT_EQ(system.particleCount(), 3);
    parent.SetActive(true);
    // Two more frames add two particles to the three; the ten inactive frames are not caught up.
    Frames(2);
    EXPECT_EQ(system.particleCount(), 5);
}

TEST_F(ParticleSystemTest, StopPauseClearAndEmit) {
    ParticleSystem& system = MakeSystem("Smoke");
    system.emission().rateOverTime = 0.0F;
    system.main().startLifetime = 1.0F;
    system.Emit(4);
    EXPECT_EQ(system.particleCount(), 4) << "Emit works on a stopped system";
    system.Play();
    system.Pause();
    // 2 s, twice the lifetime: all four would be gone if pausing did not hold their age.
    Frames(100);
    EXPECT_TRUE(system.isPaused());
    EXPECT_EQ(system.particleCount(), 4) << "a paused system does not age its particles";
    system.Stop();
    EXPECT_FALSE(system.isPlaying());
    EXPECT_FALSE(system.isStopped()) << "its particles still live";
    // Stop ends the pause as well as the emission, so the particles age again and 1.2 s outlasts
    // their 1 s.
    Frames(60);
    EXPECT_TRUE(system.isStopped());
    system.Emit(2);
    // No frame runs after this, so the particles must vanish within the call itself.
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isStopped());
}

TEST_F(ParticleSystemTest, ChildrenFollowThePlayStopAndClearOfTheParent) {
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& child = MakeSystem("Child", &parent.transform());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Stop(false);
    EXPECT_TRUE(child.isPlaying()) << "withChildren false leaves the child";
    // Emitted on the child alone, so a count of 0 after the parent's Clear shows that the call
    // reached the child.
    child.Emit(3);
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
    parent.Play();
    // Without an argument Stop includes the children. No frame has run since Play, so no particle
    // keeps the child from being stopped at once.
    parent.Stop();
    EXPECT_TRUE(child.isStopped());
}

TEST_F(ParticleSystemTest, SimulateFastForwardsAndPauses) {
    ParticleSystem& system = MakeSystem("Burst");
    system.emission().rateOverTime = 0.0F;
    system.emission().bursts = {{0.0F, 5}, {0.5F, 2}};
    system.main().startLifetime = 10.0F;
    system.main().duration = 1.0F;
    system.main().loop = false;
    // Passes both bursts, at 0 s and 0.5 s: 5 + 2 = 7 particles.
    system.Simulate(0.6F);
    EXPECT_EQ(system.particleCount(), 7);
    EXPECT_TRUE(system.isPaused());
    EXPECT_NEAR(system.time(), 0.6F, 1e-4F);
    // Restarts from 0 and drops the earlier particles, so only the burst at 0 s is passed; going
    // on from 0.6 s would have left 7.
    system.Simulate(0.1F);
    EXPECT_EQ(system.particleCount(), 5) << "a restarting simulation begins afresh";
}

// A repeating burst goes again every interval of the cycle, as often as its cycles allow (0: to the cycle's end),
// and starts over with the next cycle.
TEST_F(ParticleSystemTest, ARepeatingBurstGoesAgainEveryIntervalOfTheCycle) {
    // A burst is start time, count, cycles and interval. Every 0.25 s from 0, two at a time: by
    // 0.6 s it has gone at 0, 0.25 and 0.5, giving 6. By 1.5 s without looping it has also gone at
    // 0.75 but not at 1, giving 8. Looping to 1.1 s adds the first burst of the next cycle, giving
    // 10. The three-times case goes at 0.1, 0.3 and 0.5.
    const struct {
        const char* Name;
        ParticleSystem::Burst Burst;
        bool Loop;
        float Seconds;
        int Particles;
    } cases[] = {
        {"once", {0.0F, 2}, false, 0.9F, 2},
        {"without end", {0.0F, 2, 0, 0.25F}, false, 0.6F, 6},
        {"without end, to the cycle's end", {0.0F, 2, 0, 0.25F}, false, 1.5F, 8},
        {"without end, again in the next cycle", {0.0F, 2, 0, 0.25F}, true, 1.1F, 10},
        {"three times", {0.1F, 1, 3, 0.2F}, false, 0.9F, 3},
        {"without end and no interval: once", {0.0F, 2, 0, 0.0F}, false, 0.9F, 2},
        {"twice and no interval: once", {0.0F, 2, 2, 0.0F}, false, 0.9F, 2},
    };
    for (const auto& c : cases) {
        ParticleSystem& system = MakeSystem(c.Name);
        system.emission().rateOverTime = 0.0F;
        system.emission().bursts = {c.Burst};
        // Outlasts the longest simulated time of 1.5 s, so the count is everything ever emitted.
        system.main().startLifetime = 10.0F;
        system.main().duration = 1.0F;
        system.main().loop = c.Loop;
        system.Simulate(c.Seconds);
        EXPECT_EQ(system.particleCount(), c.Particles) << c.Name;
    }
}

TEST_F(ParticleSystemTest, StartColourModes) {
    ParticleSystem& system = MakeSystem("Tinted");
    system.emission().rateOverTime = 0.0F;
    system.main().startColor = Color::red;
    system.Emit(1);
    EXPECT_EQ(system.particles().back().startColor, Color::red);
    // Removes the red particle, whose red and green differ and would fail the loop below.
    system.Clear();
    system.main().startColor = MinMaxGradient(Color::black, Color::white);
    system.Emit(20);
    for (const auto& particle : system.particles()) {
        // Equal channels show that one random factor blends the whole colour; a factor per channel
        // would give tints instead of greys.
        EXPECT_EQ(particle.startColor.r, particle.startColor.g);
        EXPECT_GE(particle.startColor.r, 0.0F);
        EXPECT_LE(particle.startColor.r, 1.0F);
    }
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndRealTime) {
    ParticleSystem& system = MakeSystem("Ambient", nullptr, true);
    EXPECT_TRUE(system.isPlaying());
    system.main().useUnscaledTime = true;
    system.emission().rateOverTime = 50.0F;
    Time::setTimeScale(0.0F);
    Frames(2);
    // The time scale is global, so it is put back to 1 before the test ends.
    Time::setTimeScale(1.0F);
    EXPECT_EQ(system.particleCount(), 2) << "unscaled systems run while the game is paused";
}

TEST_F(ParticleSystemTest, LiveParticlesAreReadIntoABufferAndWrittenBack) {
    ParticleSystem& system = MakeSystem("Storm");
    system.emission().rateOverTime = 0.0F;
    system.main().startSpeed = 1.0F;
    system.main().startLifetime = 1.0F;
    system.main().maxParticles = 4;
    system.transform().setPosition({0, 5, 0});
    system.Play();
    system.Emit(3);
    Frames(1);

    // Read: as many as the buffer holds, oldest first.
    std::vector<ParticleSystem::Particle> buffer(static_cast<std::size_t>(system.main().maxParticles));
    EXPECT_EQ(system.GetParticles(buffer), 3);
    EXPECT_TRUE(buffer[0].position == Vector3(0, 5, 0.02F)); // a frame along its velocity (forward)
    EXPECT_EQ(buffer[3].remainingLifetime, 0.0F);            // the rest of the buffer is left alone
    // A buffer smaller than the particle count limits the read to its own size, and the result is
    // the number written.
    std::vector<ParticleSystem::Particle> small(2);
    EXPECT_EQ(system.GetParticles(small), 2);
    EXPECT_TRUE(small[1].position == buffer[1].position);

    // Write: moved, one given a new velocity, one ended; they live on from there.
    buffer[0].position = {10, 0, 0};
    // Over one frame this moves the particle by -2 * 0.02 = -0.04 in y. The first particle keeps
    // its forward velocity and goes to z = 0.02 from its new place.
    buffer[1].velocity = {0, -2, 0};
    buffer[2].remainingLifetime = 0.0F;
    system.SetParticles(std::span(buffer).first(3));
    // The ended particle still counts until the next frame removes it.
    EXPECT_EQ(system.particleCount(), 3);
    Frames(1);
    ASSERT_EQ(system.particleCount(), 2);
    EXPECT_TRUE(system.particles()[0].position == Vector3(10, 0, 0.02F));
    EXPECT_TRUE(system.particles()[1].position == Vector3(0, 5 - 0.04F, 0.02F));
    // Two frames of ageing: 1 - 2 * 0.02 = 0.96. Writing a particle back does not renew its
    // lifetime.
    EXPECT_NEAR(system.particles()[1].remainingLifetime, 0.96F, 1e-5F);

    LogCapture capture;
    // Two more than maxParticles: the surplus is dropped and logged, and the four kept replace the
    // previous particles instead of joining them.
    system.SetParticles(std::vector<ParticleSystem::Particle>(6, buffer[0]));
    EXPECT_EQ(system.particleCount(), 4);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "6 particles set, at most 4 kept"));
    system.SetParticles({});
    EXPECT_EQ(system.particleCount(), 0);
}

} // namespace
} // namespace Engine::Testing
