/*
 * Drives AudioEvent, UISound and UISoundPlayer against the engine's AudioSystem and checks the
 * calls its recorder kept. A test starts from reset global state with three registered events, and
 * time is advanced by running frames of a fixed step on a manual clock. The UISound tests build on
 * the same fixture and add a filled sound table before their bodies run. Assertions read either
 * the recorded history, which tells what was requested, or the live instance, which tells what
 * holds now.
 */
#include "app/audio/AudioEvent.h"
#include "app/audio/UISound.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::AudioRecord;
using Engine::AudioSystem;
using Kind = AudioRecord::Kind;

constexpr const char* Loop = "event:/SOUND/base/ui_load_screen_loop";
constexpr const char* Turret = "event:/SOUND/turret";
constexpr const char* Click = "event:/SOUND/base/ui_click_button";

struct AudioEventTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    // The resets come first so that nothing left by an earlier test mixes with the three
    // registrations.
    AudioEventTest() {
        Engine::Application::Reset();
        ResetUtility::Reset();
        AudioSystem::Reset();
        // The loop has no length and no sustain point, the turret can be held half a second into
        // its two seconds, and the click simply runs for 0.2 seconds. The cue tests rely on these
        // differences.
        AudioSystem::RegisterEvent({.path = Loop, .fadeOut = 1, .parameters = {{"volume", 0}}});
        AudioSystem::RegisterEvent({.path = Turret, .length = 2, .sustainPoint = 0.5F});
        AudioSystem::RegisterEvent({.path = Click, .length = 0.2F});
    }
    ~AudioEventTest() override {
        // Quit is announced before the audio state is reset; the runtime and clock members are
        // destroyed after this body.
        Engine::Application::NotifyQuit();
        AudioSystem::Reset();
    }
    // Keeps the recorder's order, so back() is the newest record for the path. The result is a
    // copy: fetch it again after further calls, and use back() only when at least one record
    // exists.
    static std::vector<AudioRecord> Of(std::string_view path) {
        std::vector<AudioRecord> found;
        for (const AudioRecord& record : AudioSystem::Recorder().records()) {
            if (record.path == path) {
                found.push_back(record);
            }
        }
        return found;
    }
    // With steps of 0.02 seconds, 30 frames advance the time by 0.6 seconds.
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
};

TEST_F(AudioEventTest, AParameterSetBeforePlayHoldsOnTheSameInstance) {
    AudioEvent music(Loop);
    std::vector<std::string> started;
    AudioEvent::OnStart() += [&](std::string path) { started.push_back(path); };
    music.SetParameter("volume", 1);
    music.Play();
    const auto records = Of(Loop);
    // Exactly two records in this order show that the parameter was set before the start and that
    // Play did not set it again.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].kind, Kind::ParameterSet);
    EXPECT_EQ(records[1].kind, Kind::Started);
    float volume = 0;
    music.Instance().GetParameter("volume", volume);
    EXPECT_EQ(volume, 1);
    EXPECT_EQ(AudioSystem::PlayingCount(Loop), 1) << "one instance";
    EXPECT_EQ(started, std::vector<std::string>{Loop});

    music.Release();
    music.EventPath = Turret;
    music.Play();
    EXPECT_EQ(AudioSystem::PlayingCount(Turret), 1) << "a released event plays its new path";
}

TEST_F(AudioEventTest, PlacementFollowsOnlyAnAttachedObject) {
    Engine::GameObject& hero = Engine::GameObject::Create("Hero");
    hero.transform().setPosition({3, 0, 4});
    AudioEvent step(Loop);
    step.Play();
    EXPECT_EQ(Of(Loop).back().position, Engine::Vector3::zero);
    // Still unattached, so the given position is used as it is.
    step.Play({1, 2, 3});
    Engine::Vector3 where;
    step.Instance().Get3DAttributes(where);
    EXPECT_EQ(where, Engine::Vector3(1, 2, 3));

    step.AttachToObject(hero);
    // While attached, the hero's position (3, 0, 4) wins over the argument (9, 9, 9).
    step.Play({9, 9, 9});
    step.Instance().Get3DAttributes(where);
    EXPECT_EQ(where, Engine::Vector3(3, 0, 4));
    step.Stop(true);
    step.Play({5, 5, 5});
    step.Instance().Get3DAttributes(where);
    EXPECT_EQ(where, Engine::Vector3(5, 5, 5)) << "the stop detached it";
}

TEST_F(AudioEventTest, AFailedCueFadesOutAndAnUnknownPathStaysSilent) {
    AudioEvent loop(Loop);
    loop.Play();
    // The loop has no sustain point to leave, so the cue fails and the event is stopped with a
    // fade instead.
    loop.TriggerCue();
    EXPECT_EQ(Of(Loop).back().kind, Kind::Stopped);
    EXPECT_EQ(Of(Loop).back().stopMode, Engine::StopMode::AllowFadeout);

    AudioEvent turret(Turret);
    turret.Play();
    // 0.6 seconds is past the sustain point at 0.5 but well short of the length of 2, so IsPlaying
    // is false because of the hold and not because the event ended.
    Frames(30);
    EXPECT_FALSE(turret.IsPlaying()) << "held at its sustain point";
    turret.TriggerCue();
    EXPECT_TRUE(turret.IsPlaying());
    EXPECT_EQ(Of(Turret).back().kind, Kind::CueTriggered);

    Engine::LogCapture log;
    AudioEvent missing("event:/SOUND/none");
    // Setting a parameter is enough to log the unknown path; Play is not needed.
    missing.SetParameter("x", 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "event:/SOUND/none"));
    EXPECT_FALSE(missing.IsPlaying());
}

struct UISoundTest : AudioEventTest {
    UISound* sound = nullptr;
    UISoundTest() {
        Engine::GameObject& object = Engine::GameObject::Create("UISound");
        // The table is filled while the object is inactive, so it is complete when the object is
        // activated and the first frame runs.
        object.SetActive(false);
        sound = object.AddComponent<UISound>();
        sound->_audioEvents = {{"ui_click_button", AudioEvent(Click)}, {"ui_empty", AudioEvent()}};
        object.SetActive(true);
        Frames(1);
    }
};

TEST_F(UISoundTest, AOneShotIdPlaysOncePerFrame) {
    ASSERT_EQ(UISound::Instance(), sound);
    UISoundPlayer& player = *Engine::GameObject::Create("Button").AddComponent<UISoundPlayer>();
    // No frame runs inside this loop, so three requests for the click count as one. The missing id
    // and the empty entry must leave that count alone.
    for (int i = 0; i < 3; ++i) {
        player.Play("ui_click_button");
        sound->PlayOneShot("ui_missing");
        sound->PlayOneShot("ui_empty");
    }
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::OneShot, Click), 1);
    Frames(1);
    sound->PlayOneShot("ui_click_button");
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::OneShot, Click), 2) << "a new frame";
    EXPECT_EQ(sound->GetEvent("ui_empty"), nullptr);
    EXPECT_EQ(sound->GetEvent("ui_missing"), nullptr);
}

TEST_F(UISoundTest, ASecondTableLogsAndTheFirstStays) {
    Engine::LogCapture log;
    Engine::GameObject::Create("Other").AddComponent<UISound>();
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of UISound singleton!"));
    EXPECT_EQ(UISound::Instance(), sound);
    // No frame runs before the next check, so the instance has to be cleared during the
    // destruction itself.
    Engine::Object::DestroyImmediate(&sound->gameObject());
    EXPECT_EQ(UISound::Instance(), nullptr);
}

} // namespace
} // namespace VT
