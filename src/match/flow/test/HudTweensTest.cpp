// The HUD's tweens on a manual clock: the fade's defaults, flags and kills, and the cyclic phase.
#include "match/flow/HudTweens.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace VT {
namespace {

// The clock is declared before the runtime because members are initialised in the order of their
// declaration and the runtime is handed the clock.
struct HudTweensTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    // Turns seconds into whole frames by rounding. Cutting off could lose a frame, since 0.05 has
    // no exact binary form: 3.95 / 0.05 may come out just below 79.
    void Seconds(double seconds, double frame = 0.05) {
        runtime.RunFrames(static_cast<int>(std::lround(seconds / frame)), frame);
    }
    // A fade on a fresh group, set before the fade wakes.
    FadeTweener& Fade(bool enabled = true, bool keepInteractable = false) {
        Engine::GameObject& object = Engine::CreateUIObject("Group");
        // An inactive object does not wake its components yet. The enabled flag and the kept-flag
        // setting are thus in place before the fade prepares itself on SetActive(true); set later,
        // they would miss the preparation that hides the group.
        object.SetActive(false);
        object.AddComponent<Engine::CanvasGroup>();
        auto* fade = object.AddComponent<FadeTweener>();
        fade->setEnabled(enabled);
        fade->_dontChangeInteractable = keepInteractable;
        object.SetActive(true);
        return *fade;
    }
};

TEST_F(HudTweensTest, AFadeWaitsFourSecondsThenReachesFullOpacityInAQuarterAndGivesItsFlagsBack) {
    FadeTweener& fade = Fade();
    Engine::CanvasGroup& group = *fade.CanvasGroup();
    EXPECT_FLOAT_EQ(group.alpha(), 0) << "created enabled, it prepares";
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());
    int started = 0;
    fade._onStartEvent.Subscribe([&started] { ++started; });
    ASSERT_NE(fade.StartTweening(), nullptr);
    // The checks straddle the fade's timeline: at 3.95 s it still waits, at 4.05 s it has run a
    // fifth of its 0.25 s, and at 4.3 s it is past its end at 4.25 s.
    Seconds(3.95);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_EQ(started, 0);
    Seconds(0.1);
    EXPECT_EQ(started, 1);
    EXPECT_GT(group.alpha(), 0);
    EXPECT_LT(group.alpha(), 1);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocksRaycasts());
    EXPECT_EQ(fade.ActiveTweener(), nullptr) << "the finished fade is forgotten";
}

TEST_F(HudTweensTest, ADisabledFadeNeitherHidesNorStartsAndAKeptFlagIsNeverTouched) {
    FadeTweener& off = Fade(false);
    EXPECT_FLOAT_EQ(off.CanvasGroup()->alpha(), 1);
    off.Try();
    EXPECT_EQ(off.ActiveTweener(), nullptr);

    FadeTweener& kept = Fade(true, true);
    Engine::CanvasGroup& group = *kept.CanvasGroup();
    EXPECT_TRUE(group.interactable());
    group.setInteractable(false);
    kept.Try();
    // Past the 4.25 s the fade needs, so the completion has run. It gives back the raycast flag
    // and leaves the interactable flag at the false set by hand above.
    Seconds(4.5);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    EXPECT_FALSE(group.interactable()) << "completion leaves the kept flag as it was";
    EXPECT_TRUE(group.blocksRaycasts());
}

TEST_F(HudTweensTest, FadeKillsThePendingOwnFadeSoItsCompletionNeverRuns) {
    FadeTweener& fade = Fade();
    fade.Try();
    // Comes while the own fade is still in its wait. The 5 s that follow go beyond 4.25 s, when
    // that fade would have ended and given the flags back.
    fade.Fade(0, 0.5F);
    EXPECT_EQ(fade.ActiveTweener(), nullptr);
    Seconds(5);
    EXPECT_FLOAT_EQ(fade.CanvasGroup()->alpha(), 0);
    EXPECT_FALSE(fade.CanvasGroup()->interactable()) << "no completion restored the flags";
}

TEST_F(HudTweensTest, ASecondTryBesideAPendingFadeLeavesTheFirstRunning) {
    FadeTweener& fade = Fade();
    const Engine::TweenPtr first = fade.StartTweening();
    Seconds(1);
    const Engine::TweenPtr second = fade.StartTweening();
    EXPECT_TRUE(first->IsActive());
    // Now 4.3 s after the first start and 3.3 s after the second. The first ended at 4.25 s; the
    // second waits until 5 s and has not touched the opacity, so it still reads 1.
    Seconds(3.3);
    EXPECT_FALSE(first->IsActive()) << "the first completed on its own time";
    EXPECT_TRUE(second->IsActive());
    EXPECT_FLOAT_EQ(fade.CanvasGroup()->alpha(), 1);
}

TEST_F(HudTweensTest, TheCyclicPhaseIsSecondsIntoTheCycleThroughTheNumberedEasing) {
    Engine::GameObject& object = Engine::CreateUIObject("Pulse");
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    auto* pulse = object.AddComponent<CyclicFadeTweener>();
    // The curve shows the eased phase itself.
    pulse->FadeCurve = Engine::AnimationCurve::Linear(0, 0, 4, 4);
    pulse->Duration = 2;
    EXPECT_EQ(pulse->_ease, 17);
    // The timer stands at 1.5 and goes into the easing as 1.5, not as 1.5 / 2. The next call
    // brings it to 2.5, which wraps at the duration of 2 and leaves 0.5.
    EXPECT_FLOAT_EQ(pulse->Advance(1.5F), Engine::EvaluateEase(Engine::Ease::OutQuad, 1.5F))
        << "with a duration of 2 the easing gets values up to 2";
    EXPECT_FLOAT_EQ(pulse->Advance(1.0F), Engine::EvaluateEase(Engine::Ease::OutQuad, 0.5F)) << "wrapped, not divided";

    // Changes of 0.02 or less are held back until they add up past it.
    pulse->_timer = 0;
    pulse->_ease = 0;
    pulse->Duration = 100;
    pulse->FadeCurve = Engine::AnimationCurve::Linear(0, 0, 100, 100);
    group->setAlpha(0.5F);
    pulse->_alpha = 0;
    const auto frame = [&](double seconds) { runtime.RunFrames(1, seconds); };
    frame(0.015);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5F);
    frame(0.015);
    EXPECT_NEAR(group->alpha(), 0.03F, 1e-4);
}

TEST_F(HudTweensTest, ASlideIsListedWhileItLivesAndMovesFromItsStartAfterItsDelay) {
    Engine::GameObject& object = Engine::CreateUIObject("Slide");
    auto* slide = object.AddComponent<AnchoredPositionMove>();
    ASSERT_EQ(AnchoredPositionMove::AnchoredPositionMoves().size(), 1U);
    slide->from = {0, -100};
    slide->to = {0, 0};
    slide->duration = 1;
    slide->delay = 0.5F;
    // Preparing puts the piece at its start at once, before the delay of 0.5 s runs. The movement
    // then lasts 1 s, so at 1.55 s it has arrived.
    slide->PrepareTween();
    auto& rect = dynamic_cast<Engine::RectTransform&>(object.transform());
    EXPECT_EQ(rect.anchoredPosition(), Engine::Vector2(0, -100));
    slide->StartTweening();
    Seconds(0.5);
    EXPECT_EQ(rect.anchoredPosition(), Engine::Vector2(0, -100));
    Seconds(1.05);
    EXPECT_EQ(rect.anchoredPosition(), Engine::Vector2(0, 0));
    Engine::Object::Destroy(&object);
    // Destroy takes effect with a frame, so one has to run before the list can be seen empty.
    runtime.RunFrames(1, 0.05);
    EXPECT_TRUE(AnchoredPositionMove::AnchoredPositionMoves().empty());
}

TEST_F(HudTweensTest, ASoftResetEmptiesTheSlidesListAndTheNextSlideStartsItAgain) {
    Engine::GameObject& before = Engine::CreateUIObject("Before");
    before.AddComponent<AnchoredPositionMove>();
    ASSERT_EQ(AnchoredPositionMove::AnchoredPositionMoves().size(), 1U);
    ResetUtility::Reset();
    EXPECT_TRUE(AnchoredPositionMove::AnchoredPositionMoves().empty()) << "emptied even while its slide lives";
    Engine::GameObject& after = Engine::CreateUIObject("After");
    auto* next = after.AddComponent<AnchoredPositionMove>();
    // The size of 1 shows that the list starts afresh with the new slide, although the earlier one
    // is still alive at this point and is destroyed only afterwards.
    ASSERT_EQ(AnchoredPositionMove::AnchoredPositionMoves().size(), 1U);
    EXPECT_EQ(AnchoredPositionMove::AnchoredPositionMoves().front().Get(), next);
    Engine::Object::Destroy(&before);
    runtime.RunFrames(1, 0.05);
    EXPECT_EQ(AnchoredPositionMove::AnchoredPositionMoves().size(), 1U)
        << "an earlier slide's end leaves the new list be";
}

} // namespace
} // namespace VT
