/*
 * Makes tweens and sequences, steps simulated time in quarter seconds and checks what they wrote,
 * which callbacks ran and whether they are still active. In the fixture tests most tweens write
 * through a pointer into a test variable and move on when Frames runs the runtime, while Kill,
 * Goto, Restart and Rewind act at once, between frames. Calls that shape a tween mostly come
 * before its first frame, because playing begins with the next update. The last two tests use no
 * fixture and build their own worlds or runtimes, since they check what becomes of tweens when
 * their owner ends.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tasks/Task.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Frames of a quarter second: exact in binary, so times add up without rounding.
struct TweenTest : ::testing::Test {
    static constexpr double Dt = 0.25;
    // Must stay above runtime: members are initialised in the order of declaration, and runtime is
    // built from this clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::vector<std::string> trace;
    float value = 0.0F;

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
    // The getter and setter keep a bare pointer, so the variable must outlive any frame that still
    // runs the tween. Without a target the tween works on value, and two such tweens at the same
    // time would overwrite each other.
    std::shared_ptr<Tweener> Float(float end, float duration, float* target = nullptr) {
        float* v = target ? target : &value;
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
    }
    // Adds the tween's callbacks to the trace under a label.
    void Trace(Tween& tween, const std::string& label) {
        // The label is captured by copy, so callers may pass a temporary string; the trace is
        // reached through this and belongs to the fixture.
        tween.OnStart([this, label] { trace.push_back(label + ".start"); })
            .OnUpdate([this, label] { trace.push_back(label + ".update"); })
            .OnStepComplete([this, label] { trace.push_back(label + ".step"); })
            .OnComplete([this, label] { trace.push_back(label + ".complete"); })
            .OnKill([this, label] { trace.push_back(label + ".kill"); });
    }
};

// From 2 to 6 in one second, the first quarter gives 2 + 4 x 0.25 = 3. The shared pointer keeps
// the tween object readable after the library has killed it, which the last two checks rely on.
TEST_F(TweenTest, RunsFromTheStartValueToTheEndOnTheFrameClock) {
    value = 2.0F;
    auto tween = Float(6.0F, 1.0F);
    tween->SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(value, 2.0F) << "nothing happens before the first tween update";
    Frames();
    EXPECT_FLOAT_EQ(value, 3.0F);
    EXPECT_TRUE(tween->IsPlaying());
    Frames(3);
    EXPECT_FLOAT_EQ(value, 6.0F);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive()) << "auto-killed on completion";
}

// Half way, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    auto tween = Float(1.0F, 1.0F);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.75F);
}

// Half a second takes two frames: the first gives start and update, the second update, step,
// complete and kill. The third frame is there to show that nothing follows the kill.
TEST_F(TweenTest, CallbacksOfOneTweenRunInAFixedOrder) {
    auto tween = Float(1.0F, 0.5F);
    Trace(*tween, "t");
    Frames(3);
    EXPECT_THAT(trace, ElementsAre("t.start", "t.update", "t.update", "t.step", "t.complete", "t.kill"));
}

TEST_F(TweenTest, SequenceCallbackOrderIsExact) {
    float a = 0.0F;
    float b = 0.0F;
    auto first = Float(1.0F, 0.5F, &a);
    auto second = Float(1.0F, 0.5F, &b);
    Trace(*first, "A");
    Trace(*second, "B");
    auto sequence = Tweens::NewSequence();
    sequence->Append(first).AppendCallback([this] { trace.push_back("cb@0.5"); }).Append(second);
    sequence->InsertCallback(0.0F, [this] { trace.push_back("cb@0"); });
    Trace(*sequence, "S");
    Frames(4);
    // At 0.5 the frame both finishes A and starts B, with the seam callback in between, so B has
    // its start and a first update at zero elapsed time. The nested tweens report complete but no
    // kill; just the sequence does.
    EXPECT_THAT(trace,
                // Items at the same time run in the order they were added: A before the callback at 0.
                ElementsAre("S.start", "A.start", "A.update", "cb@0", "S.update",                // 0.25
                            "A.update", "A.step", "A.complete", "cb@0.5", "B.start", "B.update", // 0.5
                            "S.update",                                                          //
                            "B.update", "S.update",                                              // 0.75
                            "B.update", "B.step", "B.complete", "S.update", "S.step", "S.complete", "S.kill"));
    EXPECT_FLOAT_EQ(a, 1.0F);
    EXPECT_FLOAT_EQ(b, 1.0F);
    EXPECT_FLOAT_EQ(sequence->Duration(), 1.0F);
}

// Before the prepend, a lies at 0 to 1, b at 0 to 0.5, c at 0.25 to 0.5, and the interval ends at
// 1.5. Prepending d moves all of them by its 0.5 seconds: a to 0.5 to 1.5, b to 0.5 to 1, c to
// 0.75 to 1, and the total becomes 2.
TEST_F(TweenTest, JoinInsertPrependAndIntervalsPlaceItemsOnTheTimeline) {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
    auto sequence = Tweens::NewSequence();
    sequence->Append(Float(1, 1, &a)).Join(Float(1, 0.5F, &b)).AppendInterval(0.5F).Insert(0.25F, Float(1, 0.25F, &c));
    sequence->Prepend(Float(1, 0.5F, &d));
    sequence->SetEase(Ease::Linear);
    for (auto& tween : {&a, &b, &c, &d}) {
        *tween = 0;
    }
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.0F);
    Frames(2); // 0.5: the prepended tween is done, the rest start now
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_FLOAT_EQ(a, 0);
    Frames(1); // 0.75
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_FLOAT_EQ(c, 0) << "inserted at 0.25 of the old timeline: 0.75 of the new one";
    Frames(2); // 1.25
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 1);
    Frames(3); // 2.0
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_TRUE(sequence->IsComplete());
}

// The values are those after each quarter second of two half-second loops. The second one, at 0.5,
// falls exactly on the loop boundary and shows which side wins: Restart is already back at 0,
// while Yoyo and Incremental stand at 1. After the last loop Restart stays at the end value
// instead of jumping back.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        std::vector<float> values;
    };
    const Case cases[] = {
        {LoopType::Restart, {0.5F, 0.0F, 0.5F, 1.0F}},
        {LoopType::Yoyo, {0.5F, 1.0F, 0.5F, 0.0F}},
        {LoopType::Incremental, {0.5F, 1.0F, 1.5F, 2.0F}},
    };
    for (const Case& c : cases) {
        value = 0;
        auto tween = Float(1.0F, 0.5F);
        tween->SetEase(Ease::Linear).SetLoops(2, c.type);
        int steps = 0;
        tween->OnStepComplete([&steps] { ++steps; });
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            Frames();
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values) << static_cast<int>(c.type);
        // The end of the last loop counts as a step too, so two loops give two calls, not one.
        EXPECT_EQ(steps, 2);
        EXPECT_TRUE(tween->IsComplete());
    }
}

// 41 frames are 10.25 seconds, which is 20 whole loops of 0.5 and half of another. After an even
// number of yoyo loops the tween runs forward again, hence 0.5 on the way up; a frame more or less
// would land on an end point.
TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    auto tween = Float(1.0F, 0.5F);
    tween->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    Frames(41);
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_EQ(tween->CompletedLoops(), 20);
    EXPECT_FLOAT_EQ(value, 0.5F);
    tween->Complete();
    EXPECT_TRUE(tween->IsActive()) << "an endless tween cannot complete";
    EXPECT_TRUE(std::isinf(tween->Duration()));
}

// The delay counts in the tween's own time: a quarter second passes before the time scale drops to
// 0, the four stopped frames add nothing, and the next frame completes the 0.5 seconds and raises
// OnStart. Two further frames cover the duration.
TEST_F(TweenTest, DelayAndTimeScale) {
    auto scaled = Float(1.0F, 0.5F);
    float unscaledValue = 0.0F;
    auto unscaled = Float(1.0F, 0.5F, &unscaledValue);
    unscaled->SetUpdate(true);
    scaled->SetDelay(0.5F);
    bool started = false;
    scaled->OnStart([&started] { started = true; });
    Frames(1);
    EXPECT_FALSE(started) << "still in its delay";
    EXPECT_FLOAT_EQ(value, 0.0F);
    Time::setTimeScale(0.0F);
    Frames(4);
    // Put back before the checks, because the scaled tween needs running game time for the rest of
    // the test.
    Time::setTimeScale(1.0F);
    EXPECT_FLOAT_EQ(value, 0.0F) << "game time stood still";
    EXPECT_FLOAT_EQ(unscaledValue, 1.0F) << "real-time tweens ran on";
    Frames(1);
    EXPECT_TRUE(started);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 1.0F);
}

TEST_F(TweenTest, PauseRestartRewindGotoAndAutoKillOff) {
    auto tween = Float(1.0F, 1.0F);
    tween->SetEase(Ease::Linear).SetAutoKill(false).Pause();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.0F) << "created paused";
    tween->Play();
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.5F);
    // Goto writes the value at that time without waiting for a frame and leaves the tween paused,
    // so Play is needed to go on from there.
    tween->Goto(0.25F);
    EXPECT_FLOAT_EQ(value, 0.25F);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play();
    Frames(4);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive()) << "auto-kill off keeps a completed tween";
    // Restart and Rewind both put the start value back at once. Restart then plays, giving 0.25
    // after one frame, while Rewind stays at 0 until it is played again. Both work on the finished
    // tween because auto-kill is off.
    tween->Restart();
    EXPECT_FLOAT_EQ(value, 0.0F);
    Frames();
    EXPECT_FLOAT_EQ(value, 0.25F);
    tween->Rewind();
    EXPECT_FLOAT_EQ(value, 0.0F);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.0F) << "rewound and paused";
}

TEST_F(TweenTest, TheDefaultSwitchesDecideWhetherNewTweensPlayAndAreKilled) {
    // Restores the defaults however the test ends.
    struct Restore {
        ~Restore() {
            Tweens::SetDefaultAutoPlay(AutoPlay::All);
            Tweens::SetDefaultAutoKill(true);
        }
    } restore;
    EXPECT_EQ(Tweens::DefaultAutoPlay(), AutoPlay::All);
    EXPECT_TRUE(Tweens::DefaultAutoKill());

    struct Case {
        AutoPlay autoPlay;
        bool tweenerPlays;
        bool sequencePlays;
    };
    const Case cases[] = {
        {AutoPlay::All, true, true},
        {AutoPlay::AutoPlayTweeners, true, false},
        {AutoPlay::AutoPlaySequences, false, true},
        {AutoPlay::None, false, false},
    };
    // The single tweener and the sequence are made under the same setting, so each row shows that
    // the two flags act separately. The later Play calls show that a tween which did not start by
    // itself is waiting, not dead.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.autoPlay));
        Tweens::SetDefaultAutoPlay(c.autoPlay);
        float single = 0.0F;
        float nested = 0.0F;
        auto tweener = Float(1.0F, 1.0F, &single);
        auto sequence = Tweens::NewSequence();
        sequence->Append(Float(1.0F, 1.0F, &nested)); // plays as its sequence does
        Frames(1);
        EXPECT_EQ(single > 0.0F, c.tweenerPlays);
        EXPECT_EQ(nested > 0.0F, c.sequencePlays);
        EXPECT_EQ(tweener->IsPlaying(), c.tweenerPlays);
        tweener->Play();
        sequence->Play();
        Frames(1);
        EXPECT_GT(single, 0.0F);
        EXPECT_GT(nested, 0.0F);
        // The tweens point at single and nested, which go out of scope with this round; left
        // running, they would write to dead variables in the next round's frames.
        Tweens::KillAll();
    }

    // Built with both switches off, then the defaults restored: the sequence waits and survives its end,
    // so it is replayed from the start every time; tweens made afterwards play and die as usual.
    Tweens::SetDefaultAutoPlay(AutoPlay::None);
    // Both switches are read when a tween is made, so they must be set before NewSequence;
    // restoring them afterwards leaves swing as it was built.
    Tweens::SetDefaultAutoKill(false);
    auto swing = Tweens::NewSequence();
    swing->Append(Float(1.0F, 0.5F));
    Tweens::SetDefaultAutoPlay(AutoPlay::All);
    Tweens::SetDefaultAutoKill(true);
    EXPECT_FALSE(swing->autoKill());
    for (int replay = 0; replay < 2; ++replay) {
        swing->Restart();
        EXPECT_FLOAT_EQ(value, 0.0F);
        Frames(1);
        EXPECT_FLOAT_EQ(value, 0.75F); // half way, OutQuad
        // Half a second would take one more frame; the second runs past the end, to show that the
        // finished sequence stays active for the next Restart.
        Frames(2);
        EXPECT_TRUE(swing->IsComplete());
        EXPECT_TRUE(swing->IsActive());
    }
    auto after = Float(2.0F, 0.25F, &value);
    EXPECT_TRUE(after->autoKill());
    Frames(1);
    EXPECT_FALSE(after->IsActive());
}

// Kill alone leaves the value at 10 x 0.25 = 2.5 and skips OnComplete. Both tweens set the same
// flag, so it has to be checked as false before the second one is finished. That one is killed
// before its first frame and still reaches its end value.
TEST_F(TweenTest, CompleteAndKillWithOrWithoutCompletion) {
    auto stopped = Float(10.0F, 1.0F);
    stopped->SetEase(Ease::Linear);
    bool completed = false;
    stopped->OnComplete([&completed] { completed = true; });
    Frames();
    stopped->Kill();
    EXPECT_FLOAT_EQ(value, 2.5F) << "a kill stops where it is";
    EXPECT_FALSE(completed);

    float other = 0;
    auto finished = Float(10.0F, 1.0F, &other);
    finished->OnComplete([&completed] { completed = true; });
    finished->Kill(true);
    EXPECT_FLOAT_EQ(other, 10.0F);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(finished->IsActive());
}

// The kill comes at 0.25, before the callback at 1.0 is due. Callbacks placed on the timeline with
// AppendCallback are skipped, but OnComplete handlers still run, for the nested tween and for the
// sequence. Code that must run on a completing kill therefore belongs in OnComplete.
TEST_F(TweenTest, KillingASequenceWithCompletionDropsItsPendingCallbacks) {
    float a = 0;
    bool launched = false;
    bool nestedCompleted = false;
    auto nested = Float(1.0F, 1.0F, &a);
    nested->OnComplete([&nestedCompleted] { nestedCompleted = true; });
    auto sequence = Tweens::NewSequence();
    sequence->Append(nested).AppendCallback([&launched] { launched = true; });
    bool sequenceCompleted = false;
    sequence->OnComplete([&sequenceCompleted] { sequenceCompleted = true; });
    Frames();
    sequence->Kill(true);
    EXPECT_FLOAT_EQ(a, 1.0F) << "the tweens land in their end state";
    EXPECT_FALSE(launched) << "the sequence's own callbacks are dropped";
    EXPECT_TRUE(nestedCompleted);
    EXPECT_TRUE(sequenceCompleted);
    EXPECT_FALSE(nested->IsActive());
}

TEST_F(TweenTest, ARestartingSequenceBeginsEachCycleFromTheStartValues) {
    // The pulsing glow: alpha up with scale up, alpha down, a pause, repeat.
    float alpha = 0;
    float scale = 0.6F;
    auto sequence = Tweens::NewSequence();
    // The second alpha tween gives only its end value; it takes its start when its turn comes, at
    // 0.5, where alpha is already 1. Read when the sequence was built, it would have been 0 and
    // the fade down would not move.
    sequence->Append(Float(1.0F, 0.5F, &alpha)).Join(Float(1.0F, 0.5F, &scale)).Append(Float(0.0F, 0.25F, &alpha));
    sequence->AppendInterval(0.25F).SetLoops(-1, LoopType::Restart);
    Frames(3); // 0.75: alpha back down, scale stays up
    EXPECT_FLOAT_EQ(alpha, 0.0F);
    EXPECT_FLOAT_EQ(scale, 1.0F);
    Frames(1); // 1.0: the second cycle starts: scale jumps back
    EXPECT_FLOAT_EQ(scale, 0.6F);
    Frames(2); // 1.5
    EXPECT_FLOAT_EQ(alpha, 1.0F);
    EXPECT_FLOAT_EQ(scale, 1.0F);
    EXPECT_EQ(sequence->CompletedLoops(), 1);
}

// On the way back the nested tween retraces its own curve. After three frames it stands at half
// its time, where OutQuad gives 0.75; easing afresh from 1 down to 0 would give 0.25 there.
TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    auto sequence = Tweens::NewSequence();
    sequence->Append(Float(1.0F, 0.5F)).SetLoops(2, LoopType::Yoyo);
    sequence->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 1.0F);
    Frames(1);
    EXPECT_NEAR(value, 0.75F, 1e-6F) << "OutQuad of the nested tween at half way back";
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.0F);
    EXPECT_TRUE(sequence->IsComplete());
}

// The zero-length tween takes no room, so inner starts at 0 as well and both report in the first
// frame, in the order they were appended. The interval inside inner holds the outer callback back
// to 0.5, the second frame.
TEST_F(TweenTest, NestedSequencesAndZeroLengthItems) {
    std::vector<std::string> order;
    auto inner = Tweens::NewSequence();
    inner->AppendCallback([&order] { order.push_back("inner"); }).AppendInterval(0.5F);
    auto outer = Tweens::NewSequence();
    float alpha = 0;
    auto instant = Float(1.0F, 0.0F, &alpha);
    instant->OnComplete([&order] { order.push_back("instant"); });
    outer->Append(instant).Append(inner).AppendCallback([&order] { order.push_back("outer"); });
    outer->OnComplete([&order] { order.push_back("done"); });
    Frames();
    EXPECT_FLOAT_EQ(alpha, 1.0F) << "a zero-length tween lands at the first update";
    EXPECT_THAT(order, ElementsAre("instant", "inner"));
    Frames();
    EXPECT_THAT(order, ElementsAre("instant", "inner", "outer", "done"));

    auto empty = Tweens::NewSequence();
    bool emptyDone = false;
    empty->OnComplete([&emptyDone] { emptyDone = true; });
    EXPECT_FALSE(emptyDone);
    Frames();
    EXPECT_TRUE(emptyDone) << "an empty sequence completes at the next tween update";
}

// A tween that has already started and a null pointer are refused with an error each. The endless
// one is accepted with a warning, counted as a single loop of one second, since otherwise nothing
// after it could have a place on the timeline.
TEST_F(TweenTest, SequencesRefuseTweensThatCannotJoin) {
    LogCapture log;
    auto started = Float(1.0F, 1.0F);
    Frames();
    auto sequence = Tweens::NewSequence();
    sequence->Append(started).Append(nullptr);
    auto endless = Float(1.0F, 1.0F);
    endless->SetLoops(-1);
    sequence->Append(endless);
    EXPECT_FLOAT_EQ(sequence->Duration(), 1.0F) << "only the endless tween joined, as one loop";
    EXPECT_EQ(log.Count(LogLevel::Error), 2U);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1U);
    Frames();
    sequence->Append(Float(1.0F, 1.0F));
    EXPECT_EQ(log.Count(LogLevel::Error), 3U) << "no items once it has started";
}

// Each kill returns 1 because the other tween has a different mark: a has the target, b just the
// id. With completion asked for, b lands on 1 although no frame has run.
TEST_F(TweenTest, TargetsIdsAndLinks) {
    int target = 0;
    auto a = Float(1.0F, 1.0F);
    a->SetTarget(&target);
    float other = 0;
    auto b = Float(1.0F, 1.0F, &other);
    b->SetId("pulse");
    EXPECT_TRUE(Tweens::IsTweening(&target));
    EXPECT_EQ(Tweens::Kill(&target), 1);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&target));
    EXPECT_EQ(Tweens::KillById("pulse", true), 1);
    EXPECT_FLOAT_EQ(other, 1.0F);

    GameObject& go = GameObject::Create("Mover");
    auto move = Tweens::MoveTo(go.transform(), {10, 0, 0}, 1.0F);
    bool killed = false;
    move->OnKill([&killed] { killed = true; });
    Frames();
    // The shortcut's target is the transform, not the game object, so queries need the transform's
    // address.
    EXPECT_TRUE(Tweens::IsTweening(&go.transform()));
    Object::DestroyImmediate(&go);
    Frames();
    EXPECT_TRUE(killed) << "a tween ends with the object it is linked to";
    EXPECT_FALSE(move->IsActive());
}

TEST_F(TweenTest, TransformShortcutsAndRotationModes) {
    GameObject& go = GameObject::Create("Spinner");
    Transform& t = go.transform();
    // As numbers, the z angle runs from 0 to -360, and half way -180 reads back as 180. In Fast
    // mode below, the same end angles equal the present rotation, so the object does not turn at
    // all.
    Tweens::LocalRotateTo(t, {0, 0, -360}, 1.0F, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(t.localRotation().eulerAngles().z, 180.0F, 1e-3F) << "half of a full clockwise turn";
    Frames(2);
    EXPECT_NEAR(Quaternion::Angle(t.localRotation(), Quaternion::identity), 0.0F, 1e-2F);

    Tweens::RotateTo(t, {0, 0, -360}, 1.0F, RotateMode::Fast)->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::identity), 0.0F, 1e-2F) << "the shortest way is no turn";

    // Each incremental loop adds another 90 degrees about the world's y axis to where the last one
    // ended, so two loops make 180.
    Tweens::RotateTo(t, {0, 90, 0}, 0.5F, RotateMode::WorldAxisAdd)->SetLoops(2, LoopType::Incremental);
    Frames(4);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 180, 0)), 0.0F, 1e-2F);

    Tweens::ScaleTo(t, 2.0F, 0.5F);
    Tweens::LocalMoveTo(t, {1, 2, 3}, 0.5F);
    Frames(2);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(t.localPosition(), Vector3(1, 2, 3));

    auto punch = Tweens::PunchScale(t, {0.5F, 0.5F, 0.5F}, 1.0F);
    Frames(1);
    EXPECT_FALSE(t.localScale() == Vector3(2, 2, 2)) << "swinging";
    Frames(3);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2)) << "a punch ends where it began";

    // The object has no parent, so its world position is the (1, 2, 3) set locally above. The
    // bound of 3 x 1.06 = 3.18 leaves a little room above the strength.
    Tweens::ShakePosition(t, 1.0F, 3.0F);
    Frames(1);
    EXPECT_GT(Vector3::Distance(t.position(), {1, 2, 3}), 0.0F);
    EXPECT_LE(Vector3::Distance(t.position(), {1, 2, 3}), 3.0F * 1.06F);
    Frames(3);
    EXPECT_EQ(t.position(), Vector3(1, 2, 3));
}

// The curve already reaches 1 at half time, so value is 10 there and would go on to 20. The
// function ease jumps as soon as progress is 0.5, since the comparison is strict: 0 after one
// frame, 1 after two. Its tween keeps running although no caller holds a pointer to it.
TEST_F(TweenTest, CustomEasesFromCurvesAndFunctions) {
    auto curve = Float(10.0F, 1.0F);
    curve->SetEase(AnimationCurve::Linear(0, 0, 1, 2)); // overshoots to twice the distance
    Frames(2);
    EXPECT_FLOAT_EQ(value, 10.0F);
    float stepped = 0;
    Float(1.0F, 1.0F, &stepped)->SetEase([](float t) { return t < 0.5F ? 0.0F : 1.0F; });
    Frames(1);
    EXPECT_FLOAT_EQ(stepped, 0.0F);
    Frames(1);
    EXPECT_FLOAT_EQ(stepped, 1.0F);
}

class Awaiter : public MonoBehaviour {
public:
    TweenPtr tween;
    bool done = false;
    // Reads tween when it runs, so the member has to be set before StartCoroutine.
    Task<> Run() {
        co_await tween->WaitForCompletion();
        done = true;
    }
};

TEST_F(TweenTest, TasksAwaitCompletionInTheSameFrame) {
    auto* awaiter = GameObject::Create("Awaiter").AddComponent<Awaiter>();
    awaiter->tween = Float(1.0F, 0.5F);
    awaiter->StartCoroutine(awaiter->Run());
    Frames();
    EXPECT_FALSE(awaiter->done);
    Frames();
    EXPECT_TRUE(awaiter->done) << "tweens update before tasks resume";

    // Ten seconds cannot pass in one frame, so just the kill can have ended this wait.
    auto* killedWait = GameObject::Create("Killed").AddComponent<Awaiter>();
    float other = 0;
    killedWait->tween = Float(1.0F, 10.0F, &other);
    killedWait->StartCoroutine(killedWait->Run());
    killedWait->tween->Kill();
    Frames();
    EXPECT_TRUE(killedWait->done) << "a killed tween ends the wait";
}

// The exception is thrown in both frames and never leaves RunFrames, or the test itself would
// fail; the value still reaches its end.
TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheTweenGoesOn) {
    LogCapture log;
    auto tween = Float(1.0F, 0.5F);
    tween->OnUpdate([] { throw std::runtime_error("boom"); });
    Frames(2);
    EXPECT_FLOAT_EQ(value, 1.0F);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

// Run makes the tween inside that world, and only that world's frames move it: two on the server
// give 0.5, one on the client 0.25. The client sits in a unique_ptr so that it can be ended early,
// while the returned pointer keeps the tween object alive to be asked afterwards. ActiveCount is
// also per world, so it is read through Run.
TEST(TweenLoopTest, EachWorldRunsItsOwnTweensAndDropsThemWhenItEnds) {
    float onServer = 0;
    float onClient = 0;
    World server(std::make_shared<ManualClock>());
    auto client = std::make_unique<World>(std::make_shared<ManualClock>());
    server.Run([&] {
        Tweens::To([&] { return onServer; }, [&](float v) { onServer = v; }, 1.0F, 1.0F)->SetEase(Ease::Linear);
    });
    TweenPtr tween = client->Run([&] {
        TweenPtr made = Tweens::To([&] { return onClient; }, [&](float v) { onClient = v; }, 1.0F, 1.0F);
        made->SetEase(Ease::Linear);
        return made;
    });
    server.RunFrames(2, 0.25);
    client->RunFrames(1, 0.25);
    EXPECT_FLOAT_EQ(onServer, 0.5F);
    EXPECT_FLOAT_EQ(onClient, 0.25F);
    EXPECT_EQ(server.Run([] { return Tweens::ActiveCount(); }), 1);
    client.reset();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(server.Run([] { return Tweens::ActiveCount(); }), 1);
}

// The old tween lasts 10 seconds and has run for 0.25, so it cannot have ended by itself. It is
// checked after the second runtime exists and has a tween of its own; the count of 1 is then the
// fresh one alone.
TEST(TweenLoopTest, ANewRuntimeDropsTheTweensOfTheOldOne) {
    float value = 0;
    TweenPtr old;
    {
        Runtime first{std::make_shared<ManualClock>()};
        old = Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0F, 10.0F);
        first.RunFrames(1, 0.25);
        ASSERT_TRUE(old->IsActive());
    }
    Runtime second{std::make_shared<ManualClock>()};
    auto fresh = Tweens::To([] { return 0.0F; }, [](float) {}, 1.0F, 1.0F);
    EXPECT_FALSE(old->IsActive()) << "dropped without callbacks";
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

} // namespace
} // namespace Engine::Testing
