/*
 * Steps the adaptive music system through states, locks, stage changes and tutorial events on a
 * manually advanced clock, and judges it by what the audio recorder logged. The fixture resets the
 * shared application and audio state and registers the events before it creates the music object,
 * then lets a few frames pass. The tests act through the system's static calls, the stage
 * controller or the tutorial components, and compare the recorded parameter writes, one-shots and
 * playing counts. Time moves only through the frame helpers, so delays are checked by counting
 * frames just short of and just past them.
 */
#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "app/audio/UISound.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Paths.h"
#include "engine/time/Clock.h"
#include "platform/music/AdaptiveMusicSystem.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::AudioRecord;
using Engine::AudioSystem;
using Kind = AudioRecord::Kind;

constexpr const char* Menu = "event:/MUSIC/AdaptiveMusic";
constexpr const char* Battle = "event:/MUSIC/defaultBattleMusic";
constexpr const char* Jingle = "event:/MUSIC/Cues/BattleEndJingle";
constexpr const char* MenuApp = "event:/SOUND/base/ui_menu_app";

struct AdaptiveMusicTest : ::testing::Test {
    Engine::Testing::TempDir data;
    // Declared before the runtime because members are initialised in declaration order and the
    // runtime's initialiser reads this pointer.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    ApplicationStageController* stages = nullptr;
    AdaptiveMusicSystem* music = nullptr;

    AdaptiveMusicTest() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
        AudioSystem::Reset();
        // The three music events carry the same parameters, so a state, health or player count can
        // be written to whichever of them is current.
        for (const char* path : {Menu, Battle, "event:/MUSIC/map_2"}) {
            AudioSystem::RegisterEvent(
                {.path = path, .parameters = {{"MusicState", -1}, {"Health", 0}, {"volume", 0}, {"PlayersOnMap", 0}}});
        }
        AudioSystem::RegisterEvent({.path = Jingle, .length = 3, .parameters = {{"BattleEndJingle", 0}}});
        AudioSystem::RegisterEvent({.path = MenuApp, .length = 0.5F});
        ApplicationStageControllerSingleton::Initialize();
        stages = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
        Engine::GameObject& sounds = Engine::GameObject::Create("UISound");
        // The key "ui_menu_app" resolves to the path whose one-shots the intro test counts.
        sounds.AddComponent<UISound>()->_audioEvents = {{"ui_menu_app", AudioEvent(MenuApp)}};
        music = Engine::GameObject::Create("MusicSystem").AddComponent<AdaptiveMusicSystem>();
        Frames(2);
    }
    // The body runs before the members are destroyed, so the quit notice still finds a live
    // runtime, and the data path is cleared before its temporary directory goes.
    ~AdaptiveMusicTest() override {
        Engine::Application::NotifyQuit();
        AudioSystem::Reset();
        Engine::Paths::SetPersistentDataPath({});
    }
    // A frame lasts 0.02 s, so 50 frames make one second.
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
    // The frame run here counts towards a test's timing: a stage change followed by Frames(40) is
    // 41 frames, or 0.82 s.
    void Stage(ApplicationStage stage) {
        stages->Stage(stage);
        Frames(1);
    }
    // The values written to the parameter of the path, in order.
    static std::vector<float> Written(std::string_view path, std::string_view parameter) {
        std::vector<float> values;
        for (const AudioRecord& record : AudioSystem::Recorder().records()) {
            if (record.kind == Kind::ParameterSet && record.path == path && record.parameter == parameter) {
                values.push_back(record.value);
            }
        }
        return values;
    }
};

TEST_F(AdaptiveMusicTest, StatesPickTheEventAndTheirParameterValue) {
    ASSERT_EQ(AdaptiveMusicSystem::Instance(), music);
    AdaptiveMusicSystem::SetState(MusicPlayerState::Silent);
    EXPECT_TRUE(Written(Battle, "MusicState").empty()) << "already Silent";
    // Leaving Silent first makes the next call a real change, and that change writes the 5.
    AdaptiveMusicSystem::SetState(MusicPlayerState::Menu);
    AdaptiveMusicSystem::SetState(MusicPlayerState::Silent);
    EXPECT_EQ(Written(Battle, "MusicState"), std::vector<float>{5}) << "Silent is 5 on the battle music";
    EXPECT_EQ(AudioSystem::PlayingCount(Battle), 1);

    const std::size_t healthWrites = Written(Battle, "Health").size();
    AdaptiveMusicSystem::SetState(MusicPlayerState::Menu);
    AdaptiveMusicSystem::SetState(MusicPlayerState::Menu);
    // The two 1s come from the two entries into Menu, before and after Silent; the repeated call
    // adds no third.
    EXPECT_EQ(Written(Menu, "MusicState"), (std::vector<float>{1, 1}));
    EXPECT_EQ(Written(Battle, "Health").size(), healthWrites + 1) << "a repeat resets nothing";
    EXPECT_EQ(Written(Battle, "Health").back(), 10'000);
}

TEST_F(AdaptiveMusicTest, ALockRefusesStatesAndMapsButNotParameters) {
    // The state is set before the lock, so a refused Battle shows as Intro still standing.
    AdaptiveMusicSystem::SetState(MusicPlayerState::Intro);
    AdaptiveMusicSystem::LockState(true);
    AdaptiveMusicSystem::SetState(MusicPlayerState::Battle);
    AdaptiveMusicSystem::SetMap("event:/MUSIC/map_2");
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Intro);
    EXPECT_EQ(AudioSystem::PlayingCount("event:/MUSIC/map_2"), 0);
    AdaptiveMusicSystem::SetAlivePlayers(6);
    AdaptiveMusicSystem::SetBattleEndJingle(BattleState::Lose);
    EXPECT_EQ(Written(Jingle, "BattleEndJingle"), std::vector<float>{3});
    EXPECT_EQ(AudioSystem::PlayingCount(Jingle), 1);

    AdaptiveMusicSystem::LockState(false);
    // The map has to be asked for again once unlocked; one playing instance shows that the refused
    // request did not start a second.
    AdaptiveMusicSystem::SetMap("event:/MUSIC/map_2");
    EXPECT_EQ(AudioSystem::PlayingCount("event:/MUSIC/map_2"), 1);
}

TEST_F(AdaptiveMusicTest, TheFirstMenuArrivalPlaysTheIntroAndBattlesSwitchTheMusic) {
    Stage(ApplicationStage::Ready);
    Stage(ApplicationStage::MainMenu);
    Frames(40);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::OneShot, MenuApp), 0) << "0.82 s after";
    // These ten frames bring the total to 1.02 s, so the jingle has to fall between 0.82 s and
    // 1.02 s after the arrival.
    Frames(10);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::OneShot, MenuApp), 1);
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Intro);

    Stage(ApplicationStage::RemoteBattle);
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Battle);
    Stage(ApplicationStage::MainMenu);
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Menu);
    // 1.2 s is longer than the wait that brought the first jingle, so a second one would have been
    // recorded by now.
    Frames(60);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::OneShot, MenuApp), 1) << "a return plays no jingle";
}

TEST_F(AdaptiveMusicTest, TheTutorialHoldsTheIntroUntilItsFightBegins) {
    TutorialMusicChanger& changer = *Engine::GameObject::Create("Tutorial").AddComponent<TutorialMusicChanger>();
    // Comes before the stage change: with the tutorial started, entering a battle stage leaves the
    // Intro state, and the fight's own event brings both Battle and the map.
    changer.OnTutorialStarted(0);
    Stage(ApplicationStage::LocalBattle);
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Intro);
    changer.OnBattleEntered("event:/MUSIC/map_2");
    EXPECT_EQ(music->CurrentState, MusicPlayerState::Battle);
    EXPECT_EQ(AudioSystem::PlayingCount("event:/MUSIC/map_2"), 1);

    Engine::GameObject::Create("Leave").AddComponent<TutorialLeaveMusicChanger>()->OnTutorialLeft();
    EXPECT_EQ(Written(Jingle, "BattleEndJingle"), std::vector<float>{1});
}

TEST_F(AdaptiveMusicTest, TheLoadingLoopEndsAfterTheFirstTransitionOutOfReady) {
    constexpr const char* Loop = "event:/SOUND/base/ui_load_screen_loop";
    AudioSystem::RegisterEvent({.path = Loop, .fadeOut = 0.5F});
    AudioSystem::RegisterVca("vca:/music");
    Engine::GameObject::Create("Loading").AddComponent<LoadingMusic>();
    Stage(ApplicationStage::Ready);
    // Two seconds in Ready show that time alone does not end the loop.
    Frames(100);
    EXPECT_EQ(AudioSystem::PlayingCount(Loop), 1) << "still Ready";
    auto half = std::make_shared<ApplicationStageTransitionState>(
        ApplicationStageTransitionState{ApplicationStage::Ready, ApplicationStage::MainMenu, 1.5F, 3});
    // A transition value stands for one under way and null for its end. It is published before the
    // stage changes, so the stage is never seen to leave Ready without a transition.
    stages->TransitionStateObservation().Value(half);
    Stage(ApplicationStage::MainMenu);
    Frames(60);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::Stopped, Loop), 0) << "the transition is under way";
    stages->TransitionStateObservation().Value(nullptr);
    // The stop is bracketed within two frames: none after 44 frames (0.88 s), one after 46 (0.92
    // s).
    Frames(44);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::Stopped, Loop), 0) << "0.88 s after it completed";
    Frames(2);
    EXPECT_EQ(AudioSystem::Recorder().Count(Kind::Stopped, Loop), 1);
}

} // namespace
} // namespace VT
