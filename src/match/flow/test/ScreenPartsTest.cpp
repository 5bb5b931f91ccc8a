// The letterbox's table of screens and views, the screen's sleep during a search, the ping meter's levels,
// smoothing and silence before the round trip is known, and the last ten seconds' number.
#include "match/flow/ScreenParts.h"
#include "match/flow/Counters.h"
#include "match/flow/duel/TopNotifier.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "match/session/GameSession.h"

#include "app/settings/GlobalSettings.h"
#include "core/net/NetworkPeers.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetworkClient.h"
#include "engine/time/Clock.h"
#include "engine/transport/SimulatedTransport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using View = ScreenLimitter::CameraType;

// Checks small screen helpers one at a time, each built by hand on a manual clock: the letterbox,
// the ping meter, the sleep control and the final countdown. Their inputs are shared objects found
// from outside, such as the settings, the profile, the network client, the application and the
// session. A test therefore puts these in place first and only then initialises the helper or lets
// it run a frame. Results are read from UI components or from the engine's screen state.
struct ScreenPartsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    // Declared after the runtime so that the object is created with the runtime already up. Tests
    // change the camera view here before a letterbox reads it.
    GlobalSettings* settings = Engine::GameObject::Create("Settings").AddComponent<GlobalSettings>();

    // The ping test points the global peers at a client that lives on its own stack, so the normal
    // source is put back after each test.
    ~ScreenPartsTest() override { NetworkPeers::UseConnectionManager(); }

    // The root's size plays the part of the screen. Initialize is left to the caller, who may
    // first have to change a setting or subscribe to the tablet event.
    ScreenLimitter& Limiter(float width, float height) {
        Engine::GameObject& object = Engine::CreateUIObject("Limiter");
        dynamic_cast<Engine::RectTransform&>(object.transform()).setSizeDelta({width, height});
        auto* limiter = object.AddComponent<ScreenLimitter>();
        limiter->_topLimitter = Engine::CreateUIObject("Top", &object.transform()).AddComponent<Engine::Image>();
        limiter->_botLimitter = Engine::CreateUIObject("Bottom", &object.transform()).AddComponent<Engine::Image>();
        runtime.RunFrames(1, 0.05);
        return *limiter;
    }
};

TEST_F(ScreenPartsTest, TheBarsAndTheCameraOffsetFollowTheScreensShapeAndTheView) {
    struct Case {
        float Width;
        float Height;
        View Setting;
        bool Tablet;
        float Bar;
        Engine::Vector3 Offset;
    };
    const Engine::Vector3 none{0, 0, 0};
    const Engine::Vector3 tabletWide{0, 5.3F, -3.1F};
    const Engine::Vector3 phoneUltra{0, 3.53F, -2.03F};
    // Each bar is a share of the screen's height. A 2048 wide picture at 16:9 is 1152 high, so of
    // 1536 there are 384 left over, 192 for each bar, which is 0.125. The ultra-wide bar matches a
    // picture of 19.5:9: 1920 wide gives about 886 of 1080, or 0.0897 for each bar.
    for (const Case& entry : std::vector<Case>{
             {2048, 1536, View::Wide, true, 0.125F, tabletWide},
             {1920, 1080, View::Wide, false, 0, none},
             {1920, 1080, View::FullScreen, false, 0, none},
             {1920, 1080, View::UltraWide, false, 0.0897F, phoneUltra},
             // 1.7777 is cut to 1.77: a 16:9 phone, not a tablet.
             {1777.7F, 1000, View::Wide, false, 0, none},
         }) {
        SCOPED_TRACE(std::to_string(entry.Width) + "x" + std::to_string(entry.Height));
        settings->CameraSetting().CameraViewType(entry.Setting);
        ScreenLimitter& limiter = Limiter(entry.Width, entry.Height);
        int tablets = 0;
        // The event is raised during Initialize, so a later subscription would miss it. The
        // counter also shows that it comes once and not repeatedly.
        limiter.OnIPad.Subscribe([&tablets] { ++tablets; });
        limiter.Initialize();
        EXPECT_EQ(limiter.IsIPad(), entry.Tablet);
        EXPECT_EQ(tablets, entry.Tablet ? 1 : 0);
        EXPECT_NEAR(limiter.LimitterHeight(), entry.Bar, 1e-4);
        EXPECT_NEAR(limiter.StillOffset().y, entry.Offset.y, 1e-4);
        EXPECT_NEAR(limiter.StillOffset().z, entry.Offset.z, 1e-4);
        if (entry.Bar > 0) {
            const auto& top = dynamic_cast<Engine::RectTransform&>(limiter._topLimitter->transform());
            // For the tablet this is 0.125 * 1536 = 192 units. Shifting the bar by its own height
            // puts it fully beyond the edge.
            EXPECT_NEAR(top.sizeDelta().y, limiter.LimitterHeight() * entry.Height, 0.01);
            EXPECT_NEAR(top.anchoredPosition().y, limiter.LimitterHeight() * entry.Height, 0.01)
                << "just outside the screen";
            EXPECT_FLOAT_EQ(limiter._topLimitter->color().a, 0);
        }
        Engine::Object::Destroy(&limiter.gameObject());
    }
}

TEST_F(ScreenPartsTest, ATabletsFirstRunWritesTheWideView) {
    // The view starts as something other than Wide, so Wide below can only have been written by
    // Initialize.
    settings->CameraSetting().CameraViewType(View::FullScreen);
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(DataContainers::ProfileData{});
    ASSERT_TRUE(profile->IsFirstRun());
    // The profile has to be current before Initialize, which looks at its first-run flag.
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    ScreenLimitter& limiter = Limiter(2048, 1536);
    limiter.Initialize();
    EXPECT_EQ(settings->CameraSetting().CameraViewType(), View::Wide);
    EXPECT_NEAR(limiter.LimitterHeight(), 0.125F, 1e-4);
}

TEST_F(ScreenPartsTest, ThePingLevelsTurnAt151And351AndEmptySamplesPullTheMeanDown) {
    // Each pair sits on the two sides of a threshold: 150 and 350 still belong to the better
    // level. A higher level means a shorter round trip.
    for (const auto& [ping, level] : std::vector<std::pair<int, int>>{{0, 3}, {150, 3}, {151, 2}, {350, 2}, {351, 1}}) {
        EXPECT_EQ(PingMeter::Level(ping), level) << ping;
    }
    EXPECT_EQ(PingMeter::Smooth({100, 100, 100}, 100), 100);
    // The plain mean of these five entries would be 20, so the expected 8 rules out replacing the
    // smoothing with a simple average.
    EXPECT_EQ(PingMeter::Smooth({100, 0, 0, 0, 0}, 100), 8) << "the unfilled entries weigh in at 0";
}

TEST_F(ScreenPartsTest, APingMeterTakesNoSampleBeforeTheRoundTripIsKnownAndShowsZeroUntilThen) {
    const auto meter = [] {
        Engine::GameObject& object = Engine::CreateUIObject("Ping");
        auto* ping = object.AddComponent<PingMeter>();
        ping->_pingText = Engine::CreateUIObject("Text", &object.transform()).AddComponent<Engine::Text>();
        return ping;
    };
    PingMeter* alone = meter();
    // Four seconds without a client leave the text untouched, which differs from the "0" shown
    // once a client is active.
    runtime.RunFrames(40, 0.1);
    EXPECT_EQ(alone->_pingText->text(), "") << "without a networking client it never updates";

    // Connecting where nobody answers: active, with no round trip measured.
    Engine::SimulatedNetwork network(clock);
    Engine::NetworkClient client;
    ASSERT_EQ(client.Connect(network.CreateTransport("10.0.0.2"), "10.0.0.1", 7777), Engine::NetworkError::Ok);
    ASSERT_TRUE(client.Active());
    // The client must be in use before the next meter runs its first frame.
    NetworkPeers::Use(nullptr, &client);
    PingMeter* unknown = meter();
    runtime.RunFrames(1, 0.1);
    EXPECT_EQ(unknown->_pingText->text(), "0");
    // Level 0 lies outside the 1 to 3 that Level returns. Treating the unknown round trip as 0 ms
    // would show level 3, the best one.
    EXPECT_EQ(unknown->ShownLevel(), 0);
    runtime.RunFrames(40, 0.1);
    EXPECT_EQ(unknown->SampleCount(), 0) << "an unknown round trip is no sample of 0 ms";
    EXPECT_EQ(unknown->_pingText->text(), "0");
    EXPECT_EQ(unknown->ShownLevel(), 0);
}

TEST_F(ScreenPartsTest, TheScreenStaysAwakeExactlyWhileASearchRunsAcrossApplicationInstances) {
    using Engine::SleepTimeout;
    // The object stays off until both components are on it, so they come on together and the
    // application finds its matchmaking beside it.
    const auto application = [](const char* name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(false);
        auto* matchmaking = object.AddComponent<Matchmaking>();
        object.AddComponent<ApplicationSingleton>();
        object.SetActive(true);
        return matchmaking;
    };
    Matchmaking* first = application("First");
    first->State(MatchmakingState::Searching);
    // An arbitrary value that matches neither expected one, so the reading below must come from
    // the controller.
    Engine::Screen::setSleepTimeout(12);
    auto* controller = Engine::GameObject::Create("Dimming").AddComponent<ScreenDimmingController>();
    runtime.RunFrames(1, 0.05);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), SleepTimeout::NeverSleep) << "the search under way when it starts";
    // Only None hands the screen back to the system. It appears twice so that the next busy state
    // has to switch the value again, while Placing and Complete just have to keep it.
    for (const auto& [state, timeout] : std::vector<std::pair<MatchmakingState, int>>{
             {MatchmakingState::None, SleepTimeout::SystemSetting},
             {MatchmakingState::Preparing, SleepTimeout::NeverSleep},
             {MatchmakingState::SearchRequested, SleepTimeout::NeverSleep},
             {MatchmakingState::None, SleepTimeout::SystemSetting},
             {MatchmakingState::Searching, SleepTimeout::NeverSleep},
             {MatchmakingState::Placing, SleepTimeout::NeverSleep},
             {MatchmakingState::Complete, SleepTimeout::NeverSleep},
         }) {
        first->State(state);
        EXPECT_EQ(Engine::Screen::sleepTimeout(), timeout) << static_cast<int>(state);
    }

    // A new application instance: the old search lets go, the new one's state rules.
    Matchmaking* second = application("Second");
    EXPECT_EQ(Engine::Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    first->State(MatchmakingState::Searching);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), SleepTimeout::SystemSetting) << "the old instance is no longer heard";
    second->State(MatchmakingState::Searching);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), SleepTimeout::NeverSleep);

    Engine::Object::Destroy(&controller->gameObject());
    runtime.RunFrames(1, 0.05);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), SleepTimeout::SystemSetting) << "gone, it gives the screen back";
    // Passing through None makes Searching a real change of state, which a controller still
    // listening would answer with NeverSleep.
    second->State(MatchmakingState::None);
    second->State(MatchmakingState::Searching);
    EXPECT_EQ(Engine::Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(ScreenPartsTest, TheLastSecondsNumberTakesOneToTenRestartsItsPopAndFadesAfterOneAndGoesAtTheEnd) {
    auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
    Engine::GameObject& object = Engine::CreateUIObject("Countdown");
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    auto* countdown = object.AddComponent<Countdown>();
    countdown->_text = Engine::CreateUIObject("Number", &object.transform()).AddComponent<Engine::Text>();
    for (int i = 0; i < 10; ++i) {
        // The red channel marks the index, so a colour can be traced back to its entry: number 3
        // uses entry 2, which is 0.2.
        countdown->_colors.push_back(Engine::Color{0.1F * static_cast<float>(i), 0, 0, 1});
    }
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddLayer("Base").AddState("Number", 1.0F);
    countdown->_animator = object.AddComponent<Engine::Animator>();
    countdown->_animator->setRuntimeAnimatorController(controller);
    // Half a second into a state of one second, the animation is well past its start. Without this
    // a restart could not be told from one that never moved.
    runtime.RunFrames(10, 0.05);
    ASSERT_GT(countdown->_animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3F);

    // The nearest values outside 1 to 10, for which the ten colours have no entry. They must leave
    // the text empty.
    for (const int ignored : {0, 11}) {
        countdown->SetTime(ignored);
        EXPECT_EQ(countdown->_text->text(), "") << ignored;
    }
    countdown->SetTime(3);
    runtime.RunFrames(1, 0.05);
    EXPECT_EQ(countdown->_text->text(), "3");
    EXPECT_FLOAT_EQ(countdown->_text->color().r, 0.2F);
    EXPECT_LT(countdown->_animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1F) << "played from its start";

    countdown->SetTime(1);
    // 19 frames make 0.95 s, just short of the hold of one second. The 8 frames after them reach
    // 1.35 s, past the 1.3 s at which the fade ends.
    runtime.RunFrames(19, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "held for a second";
    runtime.RunFrames(8, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 0) << "then out over 0.3 s";

    // Made visible again because the fade has already brought it to 0. Otherwise the last check
    // would pass without the session's end doing anything.
    group->setAlpha(1);
    session->State = GameSessionState::PreFinished;
    // One frame is enough for the countdown to notice the session's state, hide itself and switch
    // itself off.
    runtime.RunFrames(1, 0.05);
    EXPECT_FALSE(countdown->enabled());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

} // namespace
} // namespace VT
