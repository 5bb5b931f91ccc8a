/*
 * Checks the audio system from the outside: playback state, fades, parameters, mixer volume,
 * one-shots, emitters and resets. Tests share a fixture that fills the process-wide system with
 * known buses, VCAs and events, then steps a Runtime in fixed frames, so durations become frame
 * counts. Results are read back through instance handles, the recorder's list of what happened,
 * and captured log lines.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using Kind = AudioRecord::Kind;

// AudioSystem is reached through static calls, so its state would outlive a test; the fixture
// resets it on the way in and on the way out.
struct AudioTest : ::testing::Test {
    // Seconds per frame: an event of 0.5 s therefore lasts five frames.
    static constexpr double Dt = 0.1;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Must stay below `clock`, since members initialise in declaration order and this one takes
    // the clock. It also exists before the constructor body registers anything, which matters
    // because a new Runtime starts with an empty mixer.
    Runtime runtime{clock};

    AudioTest() {
        AudioSystem::Reset();
        AudioSystem::RegisterBus("bus:/Music");
        // Nested under bus:/Music, so a test can change the parent and watch the effect on an
        // event routed to the child.
        AudioSystem::RegisterBus("bus:/Music/Jingles");
        AudioSystem::RegisterVca("vca:/music");
        AudioSystem::RegisterVca("vca:/ambient");
        Register("event:/PLAYER/hud/interface_ping_arrow", 0.5F);
        // No length is set here: the tests rely on this event looping until it is stopped.
        AudioEventDescription music;
        music.path = "event:/MUSIC/menu";
        music.bus = "bus:/Music/Jingles";
        music.vcas = {"vca:/music"};
        music.fadeOut = 0.3F;
        music.parameters = {{"Intensity", 0.0F}};
        AudioSystem::RegisterEvent(music);
        AudioEventDescription turret;
        turret.path = "event:/PLAYER/ability/turret_loop";
        turret.length = 2.0F;
        // Playback holds at 0.5 s until a cue, leaving 1.5 s of the 2 s to play afterwards.
        turret.sustainPoint = 0.5F;
        AudioSystem::RegisterEvent(turret);
        Register("snapshot:/Pause", 0.0F);
    }
    ~AudioTest() override { AudioSystem::Reset(); }

    static void Register(const char* path, float length) {
        AudioEventDescription d;
        d.path = path;
        d.length = length;
        AudioSystem::RegisterEvent(d);
    }
    // Uses EXPECT because GoogleTest's ASSERT macros return without a value and cannot be used in
    // a function that returns one. After a failure the caller still receives the handle and
    // carries on.
    static EventInstance Create(const char* path) {
        EventInstance instance;
        EXPECT_EQ(AudioSystem::CreateInstance(path, instance), AudioResult::Ok);
        return instance;
    }
    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
};

TEST_F(AudioTest, AnInstancePlaysForItsAuthoredLengthOnRealTime) {
    EventInstance ping = Create("event:/PLAYER/hud/interface_ping_arrow");
    EXPECT_FALSE(ping.IsPlaying());
    ASSERT_EQ(ping.Start(), AudioResult::Ok);
    EXPECT_TRUE(ping.IsPlaying());
    // With scaled time at zero, only real time can move the instance on: four frames give 0.4 s,
    // still short of 0.5.
    Time::setTimeScale(0.0F);
    Frames(4);
    Time::setTimeScale(1.0F);
    EXPECT_TRUE(ping.IsPlaying()) << "0.4 s of 0.5, even with the game paused";
    Frames();
    // Seeded with a value other than the expected one, so a query that wrote nothing would fail
    // the check.
    PlaybackState state = PlaybackState::Playing;
    ping.GetPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Stopped);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::Ended, "event:/PLAYER/hud/interface_ping_arrow"), 1);
    EXPECT_TRUE(ping.IsValid()) << "not released, so it can be started again";
    ping.Start();
    EXPECT_EQ(AudioSystem::PlayingCount("event:/PLAYER/hud/interface_ping_arrow"), 1);
}

TEST_F(AudioTest, StopWithAndWithoutFadeOutAndRelease) {
    EventInstance music = Create("event:/MUSIC/menu");
    music.Start();
    // Two seconds of frames, far longer than the 0.3 s fade-out used below.
    Frames(20);
    EXPECT_TRUE(music.IsPlaying()) << "a loop plays until stopped";
    music.Stop(StopMode::AllowFadeout);
    PlaybackState state = PlaybackState::Playing;
    music.GetPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Stopping);
    // A fading instance no longer counts as playing, whereas a sustaining one does.
    EXPECT_FALSE(music.IsPlaying());
    // Released in the middle of the fade, to show that the handle stays valid until the sound has
    // ended.
    music.Release();
    EXPECT_TRUE(music.IsValid()) << "a released instance lives until it has stopped";
    // 0.4 s, one frame more than the fade needs.
    Frames(4);
    EXPECT_FALSE(music.IsValid()) << "gone after its 0.3 s fade-out";
    EXPECT_EQ(music.Start(), AudioResult::InvalidHandle);

    EventInstance again = Create("event:/MUSIC/menu");
    again.Start();
    again.Stop(StopMode::Immediate);
    // `state` still holds Stopping from the first half, so Stopped has to come from this call.
    again.GetPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Stopped);
    const auto& records = AudioSystem::Recorder().records();
    EXPECT_EQ(records.back().kind, Kind::Stopped);
    EXPECT_EQ(records.back().stopMode, StopMode::Immediate);
}

TEST_F(AudioTest, SustainPointHoldsUntilTheCue) {
    EventInstance turret = Create("event:/PLAYER/ability/turret_loop");
    turret.Start();
    // Two seconds, the event's whole length, yet the timeline must be parked at 0.5.
    Frames(20);
    PlaybackState state = PlaybackState::Playing;
    turret.GetPlaybackState(state);
    EXPECT_EQ(state, PlaybackState::Sustaining);
    EXPECT_TRUE(turret.IsPlaying());
    EXPECT_FLOAT_EQ(turret.timelinePosition(), 0.5F);
    EXPECT_EQ(turret.TriggerCue(), AudioResult::Ok);
    // 1.4 s of the remaining 1.5, which puts the timeline near 1.9. The two frames after that pass
    // the end, so neither check sits exactly on the boundary.
    Frames(14);
    EXPECT_TRUE(turret.IsPlaying());
    Frames(2);
    EXPECT_FALSE(turret.IsPlaying()) << "the rest of its 2 s after the cue";
}

TEST_F(AudioTest, ParametersLocalAndGlobal) {
    LogCapture log;
    EventInstance music = Create("event:/MUSIC/menu");
    // Not the authored default of 0, so the read below proves that the value was written.
    float value = -1.0F;
    ASSERT_EQ(music.GetParameter("Intensity", value), AudioResult::Ok);
    EXPECT_FLOAT_EQ(value, 0.0F);
    EXPECT_EQ(music.SetParameter("Intensity", 0.75F), AudioResult::Ok);
    music.GetParameter("Intensity", value);
    EXPECT_FLOAT_EQ(value, 0.75F);
    EXPECT_EQ(music.SetParameter("Tempo", 1.0F), AudioResult::ParameterNotFound);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no parameter 'Tempo'"));
    AudioSystem::SetGlobalParameter("MusicState", 2.0F);
    EXPECT_FLOAT_EQ(AudioSystem::GetGlobalParameter("MusicState"), 2.0F);
    // A global that was never set reads as zero.
    EXPECT_FLOAT_EQ(AudioSystem::GetGlobalParameter("Never"), 0.0F);
    // Only the accepted Intensity change counts: neither the rejected Tempo nor the global
    // parameter adds a record under this event.
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::ParameterSet, "event:/MUSIC/menu"), 1);
}

TEST_F(AudioTest, BusesAndVcasByPath) {
    EventInstance music = Create("event:/MUSIC/menu");
    music.Start();
    Bus jingles;
    Bus musicBus;
    Vca vca;
    ASSERT_EQ(AudioSystem::GetBus("bus:/Music/Jingles", jingles), AudioResult::Ok);
    ASSERT_EQ(AudioSystem::GetBus("bus:/Music", musicBus), AudioResult::Ok);
    ASSERT_EQ(AudioSystem::GetVca("vca:/music", vca), AudioResult::Ok);
    music.SetVolume(0.5F);
    musicBus.SetVolume(0.5F);
    vca.SetVolume(0.8F);
    // Instance, parent bus and VCA multiply: 0.5 * 0.5 * 0.8 = 0.2. The child bus is left at its
    // initial volume and does not alter the product.
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(music), 0.2F);
    musicBus.SetMute(true);
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(music), 0.0F);
    musicBus.SetMute(false);

    musicBus.SetPaused(true);
    Frames(5);
    EXPECT_FLOAT_EQ(music.timelinePosition(), 0.0F) << "a paused parent bus pauses the instance";
    musicBus.SetPaused(false);
    Frames(5);
    // Only the five frames after unpausing count, 5 * 0.1 = 0.5; the tolerance absorbs rounding
    // from adding the steps.
    EXPECT_NEAR(music.timelinePosition(), 0.5F, 1e-4F);

    // Called on the parent, though the instance plays on the child bus.
    musicBus.StopAllEvents(StopMode::Immediate);
    EXPECT_FALSE(music.IsPlaying());

    // Capturing starts here so that the count at the end covers only the failures below.
    LogCapture log;
    Bus missing;
    EXPECT_EQ(AudioSystem::GetBus("bus:/Nope", missing), AudioResult::BusNotFound);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.SetVolume(1.0F), AudioResult::BusNotFound);
    Vca missingVca;
    EXPECT_EQ(AudioSystem::GetVca("vca:/sfx", missingVca), AudioResult::VcaNotFound);
    EXPECT_FALSE(AudioSystem::RegisterVca("bus:/wrong"));
    // Four calls above fail but three errors are expected, so one of them has to fail without
    // logging.
    EXPECT_EQ(log.Count(LogLevel::Error), 3U);
}

TEST_F(AudioTest, OneShotsAndSnapshotsAreRecorded) {
    GameObject& arrow = GameObject::Create("Arrow");
    arrow.transform().setPosition({1, 2, 3});
    ASSERT_EQ(AudioSystem::PlayOneShotAttached("event:/PLAYER/hud/interface_ping_arrow", arrow), AudioResult::Ok);
    ASSERT_EQ(AudioSystem::PlayOneShot("event:/PLAYER/hud/interface_ping_arrow", {4, 5, 6}), AudioResult::Ok);
    EventInstance pause = Create("snapshot:/Pause");
    pause.Start();
    EXPECT_TRUE(AudioSystem::IsPlaying("snapshot:/Pause"));

    const AudioRecorder& recorder = AudioSystem::Recorder();
    EXPECT_EQ(recorder.Played("event:/PLAYER/hud/interface_ping_arrow"), 2);
    // Each path appears once, in order of first play, even though the ping was played twice.
    EXPECT_THAT(recorder.PlayedPaths(), ElementsAre("event:/PLAYER/hud/interface_ping_arrow", "snapshot:/Pause"));
    // Index 0 is the attached one-shot because it was played first; registering events leaves no
    // records.
    const AudioRecord& attached = recorder.records()[0];
    EXPECT_EQ(attached.kind, Kind::OneShot);
    EXPECT_EQ(attached.attachedInstanceId, arrow.GetInstanceID());
    EXPECT_EQ(attached.position, Vector3(1, 2, 3));
    EXPECT_EQ(recorder.records()[1].position, Vector3(4, 5, 6));

    EXPECT_EQ(AudioSystem::PlayingCount("event:/PLAYER/hud/interface_ping_arrow"), 2);
    // 0.6 s outlasts the 0.5 s event. One-shots hand back no instance, so they have to end by
    // themselves.
    Frames(6);
    EXPECT_EQ(AudioSystem::PlayingCount("event:/PLAYER/hud/interface_ping_arrow"), 0);

    LogCapture log;
    EXPECT_EQ(AudioSystem::PlayOneShot("event:/missing"), AudioResult::EventNotFound);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Event not found: event:/missing"));
    // The path's prefix is checked: "sound:/" is refused.
    EXPECT_FALSE(AudioSystem::RegisterEvent(AudioEventDescription{"sound:/x"}));
}

TEST_F(AudioTest, EmitterFollowsItsObjectAndStopsWhenDestroyed) {
    GameObject& turret = GameObject::Create("Turret");
    auto* emitter = turret.AddComponent<AudioEmitter>();
    emitter->setEventPath("event:/MUSIC/menu");
    ASSERT_TRUE(emitter->Play());
    EXPECT_TRUE(emitter->IsPlaying());
    // Moved after Play, so the new position can only reach the instance through the frame that
    // follows.
    turret.transform().setPosition({7, 0, 0});
    Frames();
    Vector3 position;
    emitter->instance().Get3DAttributes(position);
    EXPECT_EQ(position, Vector3(7, 0, 0));
    // Copied before the destruction, because the emitter goes with its object and cannot be asked
    // afterwards.
    EventInstance instance = emitter->instance();
    Object::DestroyImmediate(&turret);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::Stopped, "event:/MUSIC/menu"), 1);
    // Destruction stops first and releases second, so Released is the last record while the
    // instance is still fading.
    EXPECT_EQ(AudioSystem::Recorder().records().back().kind, Kind::Released);
    Frames(4);
    EXPECT_FALSE(instance.IsValid()) << "released once its fade-out ended";

    auto* broken = GameObject::Create("Broken").AddComponent<AudioEmitter>();
    broken->setEventPath("event:/none");
    LogCapture log;
    EXPECT_FALSE(broken->Play());
}

TEST_F(AudioTest, ResetForgetsEverything) {
    // The temporary handle is gone after this statement, yet the sound plays on: a handle does not
    // own its instance.
    Create("event:/MUSIC/menu").Start();
    ASSERT_TRUE(AudioSystem::IsPlaying("event:/MUSIC/menu"));
    AudioSystem::Reset();
    EXPECT_FALSE(AudioSystem::HasEvent("event:/MUSIC/menu"));
    EXPECT_TRUE(AudioSystem::Recorder().records().empty());
    Bus master;
    // The root bus is available after a reset without being registered.
    EXPECT_EQ(AudioSystem::GetBus("bus:/", master), AudioResult::Ok);
}

// A plain TEST, because the fixture's own Reset would hide whether the change of Runtime clears
// the mixer.
TEST(AudioLoopTest, ANewFrameLoopStartsFromACleanMixer) {
    {
        // The inner scope destroys this Runtime, with the click still playing, before the second
        // is built.
        Runtime first{std::make_shared<ManualClock>()};
        ASSERT_TRUE(AudioSystem::RegisterEvent(AudioEventDescription{"event:/UI/click"}));
        EventInstance click;
        AudioSystem::CreateInstance("event:/UI/click", click);
        click.Start();
    }
    Runtime second{std::make_shared<ManualClock>()};
    EXPECT_FALSE(AudioSystem::HasEvent("event:/UI/click"));
    EXPECT_EQ(AudioSystem::PlayingCount("event:/UI/click"), 0);
    EXPECT_TRUE(AudioSystem::Recorder().records().empty());
}

} // namespace
} // namespace Engine::Testing
