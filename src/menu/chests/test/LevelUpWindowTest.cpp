/*
 * Follows a rise of the profile's level until the level-up window has closed. Build makes the menu
 * and attaches counters, and Rise changes the record; the model then raises an event with old and
 * new values and one bar size per step, and the window is queued. It plays once a test calls
 * popups->Turn, to its end or until SkipPressed. Shown levels are one above stored ones, so a
 * stored 2 appears as 3. A test that builds several menus ends each with Teardown and resets the
 * counters it checks.
 */
#include "menu/chests/LevelUpWindow.h"
#include "app/Application.h"
#include "app/Matchmaking.h"
#include "data/localization/Localization.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/chests/test/ChestsTesting.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "profile/model/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::LevelUp {
namespace {

// The level-up window as the chests unit builds it, over a player balance of
// four health and damage entries and five bar sizes.
struct LevelUpWindowTest : Lootbox::Testing::ChestsFixture {
    // The object that carries the window's model, presenter and views. It is null until a menu has
    // been built, and the accessors below depend on it.
    Engine::GameObject* holder = nullptr;
    // The events and the two counters gather over the whole test. Build does not reset them, so a
    // test that loops over cases has to clear what it compares.
    std::vector<PlayerLevelUpEvent> events;
    int ended = 0;
    int closed = 0;

    LevelUpWindowTest() {
        // Health and damage are read at the stored level, the bar size at the shown one. From
        // stored level 2 that gives 120 health, 12 damage and a bar of 70, the entry at index 3.
        // Past the end of a list its last entry counts: 130, 13 and 80.
        Asset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
              R"("Health": [100, 110, 120, 130], "MeleeDamageAmount": [10, 11, 12, 13],)"
              R"( "LevelupExperience": [0, 50, 60, 70, 80])");
    }

    // Fills the profile before the menu exists, so that the given level is the starting point and
    // not a rise. The default leaves the old experience at 80, well apart from the new values that
    // the tests use.
    void Build(int level = 2, int experience = 80) {
        record.Level = level;
        record.Experience = experience;
        record.Nickname = "Rook";
        profile->UpdateFrom(record);
        Engine::GameObject& unit = Menu();
        holder = &unit.transform().Find("LevelUpWindow")->gameObject();
        Model().OnLevelUP().Subscribe([this](const PlayerLevelUpEvent& levelUp) { events.push_back(levelUp); });
        View()._onAnimationEnd.Subscribe([this] { ++ended; });
        View()._onWindowClosed.Subscribe([this] { ++closed; });
        // Lets the model bind to the profile, so that the next Rise is measured from the level
        // given to Build.
        Frames(2);
    }
    // Takes lower and equal levels too. Level and experience arrive in one UpdateFrom, so an event
    // carries the new values of both. Only one frame passes here; callers that look at events or
    // at the pop-up queue run another.
    void Rise(int level, int experience) {
        record.Level = level;
        record.Experience = experience;
        profile->UpdateFrom(record);
        Frames(1);
    }

    // Destroys the whole canvas through the root, because the next Build makes a new one. Until
    // then `holder` points at a dead object, and neither it nor the accessors may be used.
    void Teardown() {
        Engine::Object::DestroyImmediate(&holder->transform().root().gameObject());
        Frames(1);
    }

    // Plays the window's steps until its animation ends (at most `frames` frames): each bar size with the
    // level shown, once each time either changes.
    std::vector<std::pair<int, std::string>> PlaySteps(int frames) {
        // Samples before each frame, so the state at the call is the first entry and the state
        // after the end is not recorded. A change that comes and goes within one frame goes
        // unseen. `ended` has to be 0 on entry, or nothing is played and the list stays empty.
        std::vector<std::pair<int, std::string>> steps;
        for (int frame = 0; frame < frames && ended == 0; ++frame) {
            const std::pair<int, std::string> now{static_cast<int>(Bar().maxValue()), NextLevel()};
            if (steps.empty() || steps.back() != now) {
                steps.push_back(now);
            }
            Frames(1);
        }
        return steps;
    }

    // Looked up again on each call, so after a new Build they follow the new window. They
    // dereference without a check and need a live `holder`.
    LevelUpWindowModel& Model() const { return *holder->GetComponent<LevelUpWindowModel>(); }
    LevelUpWindowPresenter& Presenter() const { return *holder->GetComponent<LevelUpWindowPresenter>(); }
    LevelUpWindowView& View() const { return *holder->GetComponent<LevelUpWindowView>(); }
    LevelUpWindowLvlView& Level() const { return *holder->GetComponent<LevelUpWindowLvlView>(); }
    LevelUpWindowResultView& Result() const { return *holder->GetComponent<LevelUpWindowResultView>(); }
    Engine::Slider& Bar() const { return *holder->GetComponent<LevelUpWindowExpView>()->_slider.Get(); }
    bool WindowShown() const { return View()._window.Get()->activeSelf(); }
    std::string NextLevel() const { return Level()._nextLevelText.Get()->text(); }
    // Starts from -1, which is neither of the two values that the tests expect, 0 and 1. A
    // parameter that could not be read is therefore not taken for one of them.
    float SkipParameter() const {
        float value = -1;
        View()._sequenceSound.Instance().GetParameter("Skip", value);
        return value;
    }
};

TEST_F(LevelUpWindowTest, ARiseRaisesTheShownLevelsWithOneBarStepPerLevelAndClampsPastTheLists) {
    struct Case {
        int from;
        int to;
        std::optional<PlayerLevelUpEvent> expected;
    };
    // The stored rise from 2 to 3. LevelSteps has one bar for the level gained, 70, and one more,
    // 80, that is filled only as far as the new experience.
    PlayerLevelUpEvent one;
    one.OldLVL = 3;
    one.NewLVL = 4;
    one.OldEXP = 80;
    one.NewEXP = 15;
    one.OldMaxHP = 120;
    one.NewMaxHP = 130;
    one.OldBaseDamage = 12;
    one.NewBaseDamage = 13;
    one.LevelSteps = {70, 80};
    PlayerLevelUpEvent two = one;
    two.NewLVL = 5;
    // There is no bar size after 80, so further steps repeat it. Health and damage have also
    // reached their last entries, which is why `two` and `three` keep the values copied from
    // `one`.
    two.LevelSteps = {70, 80, 80};
    PlayerLevelUpEvent three = one;
    three.NewLVL = 6;
    three.LevelSteps = {70, 80, 80, 80};
    // In the last two cases the level stays or falls. They must raise nothing, although the
    // experience still changes from 80 to 15.
    const Case cases[] = {{2, 3, one}, {2, 4, two}, {2, 5, three}, {2, 2, std::nullopt}, {2, 1, std::nullopt}};
    for (const Case& c : cases) {
        events.clear();
        Build(c.from, 80);
        EXPECT_TRUE(events.empty()) << "the first binding raises nothing";
        Rise(c.to, 15);
        Frames(1);
        if (!c.expected) {
            EXPECT_TRUE(events.empty()) << c.from << " to " << c.to;
        } else {
            ASSERT_EQ(events.size(), 1U) << c.from << " to " << c.to;
            const PlayerLevelUpEvent& e = events.front();
            EXPECT_EQ(e.Nickname, "Rook");
            EXPECT_EQ(std::make_pair(e.OldLVL, e.NewLVL), std::make_pair(c.expected->OldLVL, c.expected->NewLVL));
            EXPECT_EQ(std::make_pair(e.OldEXP, e.NewEXP), std::make_pair(80, 15));
            EXPECT_EQ(std::make_pair(e.OldMaxHP, e.NewMaxHP),
                      std::make_pair(c.expected->OldMaxHP, c.expected->NewMaxHP));
            EXPECT_EQ(std::make_pair(e.OldBaseDamage, e.NewBaseDamage),
                      std::make_pair(c.expected->OldBaseDamage, c.expected->NewBaseDamage));
            EXPECT_EQ(e.LevelSteps, c.expected->LevelSteps) << c.from << " to " << c.to;
            // DeltaLVL counts the bar fills and not the levels gained: from shown 3 to 4 it is 2,
            // one for each of the entries 70 and 80.
            EXPECT_EQ(e.DeltaLVL(), static_cast<int>(c.expected->LevelSteps.size()));
        }
        Teardown();
    }
}

TEST_F(LevelUpWindowTest, TheWindowQueuesFirstAndARiseWhileItIsOpenOnlyReplacesWhatItShows) {
    Build();
    Rise(3, 15);
    Frames(1);
    ASSERT_EQ(popups->Added.size(), 1U);
    EXPECT_EQ(popups->Added.front()->Priority(), Shell::Priority::LevelUpWindow);
    EXPECT_FALSE(WindowShown()) << "waits for its turn";
    ASSERT_TRUE(popups->Turn());
    Frames(1);
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(View()._playerName.Get()->text(), "Rook");

    // Stored level 4 is shown as 5. The window has already had its turn, so the rise goes straight
    // into its content and Added keeps its single entry.
    Rise(4, 5);
    Frames(1);
    EXPECT_EQ(popups->Added.size(), 1U) << "not queued again while open";
    EXPECT_EQ(View().Content().NewLVL, 5);

    Presenter().HideWindow();
    EXPECT_FALSE(Presenter().Opened());
    // HideWindow ends Opened() at once, but the window object stays until its fade is over. Its
    // state and the closed counter are therefore read only after a wait.
    Seconds(1.0);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(closed, 1);
}

TEST_F(LevelUpWindowTest, RisesWhileTheWindowWaitsForItsTurnQueueItOnceAndShowFromTheFirstOldLevelToTheLast) {
    struct Case {
        int second; // the level of the second rise, from 3
        int newShown;
        std::vector<std::int32_t> steps;
    };
    // From 2 (shown 3) to 3, then on: one, two or three levels more.
    for (const Case& c : {Case{4, 5, {70, 80, 80}}, Case{5, 6, {70, 80, 80, 80}}, Case{6, 7, {70, 80, 80, 80, 80}}}) {
        SCOPED_TRACE(c.second);
        ended = 0;
        Build();
        Rise(3, 15);
        Frames(1);
        ASSERT_EQ(popups->Added.size(), 1U);
        Rise(c.second, 5);
        Frames(1);
        EXPECT_EQ(popups->Added.size(), 1U) << "queued once";
        // The two rises share the bar at which they meet. For a second rise to 4, {70, 80} and
        // {80, 80} join to {70, 80, 80}. The old values come from the first rise, the new ones
        // from the second, and the experience of 15 in between is dropped.
        const PlayerLevelUpEvent& content = View().Content();
        EXPECT_EQ(std::make_pair(content.OldLVL, content.NewLVL), std::make_pair(3, c.newShown));
        EXPECT_EQ(std::make_pair(content.OldEXP, content.NewEXP), std::make_pair(80, 5));
        EXPECT_EQ(std::make_pair(content.OldMaxHP, content.NewMaxHP), std::make_pair(120, 130));
        EXPECT_EQ(content.LevelSteps, c.steps);
        ASSERT_TRUE(popups->Turn());
        EXPECT_FALSE(popups->Turn()) << "one showing";
        // Skipping puts up the end state at once, so the last level can be read without running
        // the play.
        Presenter().SkipPressed();
        EXPECT_EQ(NextLevel(), std::to_string(c.newShown));

        Presenter().HideWindow();
        Seconds(1.0);
        // The window has been shown, so no waiting rise is left to join. After a second rise to 4,
        // this one goes from shown 5 to shown 6, and OldLVL must be 5 and not the first old level
        // of 3.
        Rise(c.second + 1, 0);
        Frames(1);
        EXPECT_EQ(popups->Added.size(), 2U) << "a rise after the showing queues the window again";
        EXPECT_EQ(View().Content().OldLVL, c.newShown) << "and shows from where the last showing ended";
        // The window was just queued again and gets no turn before Teardown destroys it. Clearing
        // both lists keeps its dead pointer away from the next case's Turn and its count out of
        // Added.
        popups->Added.clear();
        popups->Waiting.clear();
        Teardown();
    }
}

TEST_F(LevelUpWindowTest, BindingToAProfileThatComesLaterRaisesNothingForItsCurrentLevel) {
    // Taken away before the menu is built, so the model starts with nothing to bind to. Level 2
    // reaches it only when the profile is set again below.
    Profile::Instance()->CurrentProfile(nullptr);
    record.Level = 2;
    profile->UpdateFrom(record);
    Engine::GameObject& unit = Menu();
    holder = &unit.transform().Find("LevelUpWindow")->gameObject();
    Model().OnLevelUP().Subscribe([this](const PlayerLevelUpEvent& levelUp) { events.push_back(levelUp); });
    Frames(2);
    Profile::Instance()->CurrentProfile(profile);
    Frames(3);
    EXPECT_TRUE(events.empty()) << "the current level is delivered as no change";
    EXPECT_TRUE(popups->Added.empty());
    Rise(3, 15);
    Frames(1);
    EXPECT_EQ(events.size(), 1U) << "bound: the next rise raises";
}

TEST_F(LevelUpWindowTest, TwoRisesInOneFrameRaiseOneEventFromTheFirstOldLevel) {
    Build();
    // Rise is not used here, because it runs a frame between two updates. Both updates land before
    // the next frame, so the event goes from stored 2 to stored 4, and the 3 in between raises
    // none of its own.
    record.Level = 3;
    profile->UpdateFrom(record);
    record.Level = 4;
    record.Experience = 15;
    profile->UpdateFrom(record);
    Frames(2);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(std::make_pair(events.front().OldLVL, events.front().NewLVL), std::make_pair(3, 5));
    EXPECT_EQ(events.front().LevelSteps, (std::vector<std::int32_t>{70, 80, 80}));
    EXPECT_EQ(popups->Added.size(), 1U);
}

TEST(JoinedLevelUpsTest, OnlyARiseFromTheWaitingOnesNewLevelJoinsIt) {
    PlayerLevelUpEvent earlier;
    earlier.OldLVL = 3;
    earlier.NewLVL = 4;
    earlier.OldEXP = 80;
    earlier.LevelSteps = {70, 80};
    PlayerLevelUpEvent later;
    later.OldLVL = 4;
    later.NewLVL = 5;
    later.OldEXP = 15;
    later.NewEXP = 5;
    later.LevelSteps = {80, 90};
    // The last bar of `earlier` and the first bar of `later` are the same bar, 80, so it is kept
    // once: two steps and two steps give three.
    const PlayerLevelUpEvent joined = JoinedLevelUps(earlier, later);
    EXPECT_EQ(std::make_pair(joined.OldLVL, joined.NewLVL), std::make_pair(3, 5));
    EXPECT_EQ(std::make_pair(joined.OldEXP, joined.NewEXP), std::make_pair(80, 5));
    EXPECT_EQ(joined.LevelSteps, (std::vector<std::int32_t>{70, 80, 90}));
    // The waiting rise ends at 4. Starting at 3 would overlap it and starting at 5 would leave a
    // level out; in neither case may the steps be joined.
    for (const int gap : {3, 5}) {
        later.OldLVL = gap;
        EXPECT_EQ(JoinedLevelUps(earlier, later).OldLVL, gap) << "not contiguous: the later rise alone";
    }
}

TEST_F(LevelUpWindowTest, APlayFillsTheBarOncePerLevelWithABurstBetweenAndEndsOnTheNewExperienceAndTheResult) {
    Build();
    Rise(4, 15);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    const auto steps = PlaySteps(400);
    ASSERT_EQ(ended, 1);
    // The level text changes while the bar still has its old size, so each level gained gives two
    // entries. The third fill, to 15 of 80, adds none, because size and text remain {80, "5"}.
    // Before the first burst the text is empty.
    const std::vector<std::pair<int, std::string>> expected{{70, ""}, {70, "4"}, {80, "4"}, {80, "5"}};
    EXPECT_EQ(steps, expected) << "fill to 70, burst to 4, fill to 80, burst to 5, last fill";
    EXPECT_FLOAT_EQ(Bar().value(), 15.0F) << "the last fill stops at the new experience and stays";
    EXPECT_FLOAT_EQ(Result()._resultGroup.Get()->alpha(), 1.0F);
    EXPECT_EQ(Result()._hitPoints.ValueDisplay.Get()->text(), "120 > 130");
    EXPECT_EQ(Result()._baseDamage.ValueDisplay.Get()->text(), "12 > 13");
}

TEST_F(LevelUpWindowTest, AThreeLevelRiseRaisesTheShownLevelAfterEachOfItsFirstThreeFills) {
    // Stored 1 to 4 is shown as 2 to 5 and takes the bars 60, 70, 80 and 80 again. Of these four
    // fills only the first three end in a burst. The experience given to Build has to lie within
    // the first bar: 30 of 60.
    Build(1, 30);
    Rise(4, 15);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    const auto steps = PlaySteps(600);
    ASSERT_EQ(ended, 1);
    const std::vector<std::pair<int, std::string>> expected{{60, ""}, {60, "3"}, {70, "3"},
                                                            {70, "4"}, {80, "4"}, {80, "5"}};
    EXPECT_EQ(steps, expected) << "fill to 60, burst to 3, fill to 70, burst to 4, fill to 80, burst to 5, last fill";
    EXPECT_FLOAT_EQ(Bar().value(), 15.0F);
}

TEST_F(LevelUpWindowTest, ANewExperienceAboveTheLastBarFillsItOnlyToItsEndOverTheWholeFill) {
    Build(2, 10);
    Rise(3, 200);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    Engine::GameObject* effect = holder->GetComponent<LevelUpWindowExpView>()->_sliderEffect.Get();
    ASSERT_NE(effect, nullptr);
    int fullWhileFilling = 0;
    bool lastFill = false;
    // Counts the frames of the last fill in which the bar is already full while its effect is
    // still on. A fill aimed at 200 would reach the bar's end at 80 early and stand there for many
    // frames; one aimed at 80 gets there only as it finishes, hence at most one.
    for (int frame = 0; frame < 600 && ended == 0; ++frame) {
        Frames(1);
        // The rise from shown 3 to 4 has a single burst, so the text "4" marks the start of the
        // last fill. The flag stays set once it has been raised.
        lastFill = lastFill || NextLevel() == "4";
        if (lastFill && effect->activeSelf() && Bar().value() >= Bar().maxValue()) {
            ++fullWhileFilling;
        }
    }
    ASSERT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(Bar().value(), Bar().maxValue());
    EXPECT_LE(fullWhileFilling, 1) << "the fill runs to the bar's end, not to 200 past it";
}

TEST_F(LevelUpWindowTest, TheBarsLoopSoundPlaysAgainOnlyOnceTheBarHasMovedByMoreThanItsThreshold) {
    Build();
    auto& view = *holder->GetComponent<LevelUpWindowExpView>();
    EXPECT_FLOAT_EQ(view._soundThreshold, 0.05F);
    // Shortens the fill to 0.5 s, which is 16 frames of 1/32 s.
    for (auto& [name, parameter] : holder->GetComponent<ParameterControllerView>()->_parameters) {
        if (name == "SliderChange") {
            parameter.duration = 0.5F;
        }
    }
    // An even fill of a bar of 16 in frames of 1/32 s moves it by exactly 1/16 a frame.
    const Engine::Ease ease = Engine::Tweens::DefaultEase();
    // The default ease is global. It is put back after the loop, or tests that run later would
    // tween linearly too.
    Engine::Tweens::SetDefaultEase(Engine::Ease::Linear);
    constexpr float Step = 1.0F / 16.0F;
    // Just below 1/16, each of the 16 frames moves the bar far enough for a sound. At exactly 1/16
    // one frame is not more than the threshold, so it takes two frames per sound and 8 plays, as
    // it does just above. All the numbers are sums of powers of two, so no rounding decides the
    // middle case.
    const struct {
        float threshold;
        int plays;
    } cases[] = {{Step - 1.0F / 1024.0F, 16}, {Step, 8}, {Step + 1.0F / 1024.0F, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        view._soundThreshold = c.threshold;
        view.LevelExperience(16);
        view.CurrentProgress(0);
        view.TargetEXP(16);
        view.Stays(true);
        // The recorder keeps earlier plays, so each case compares the difference and not the
        // total.
        const auto before = Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot,
                                                                 view._loopSound.EventPath);
        view.StartCoroutine(view.Animation());
        // 24 frames are 0.75 s, longer than the 0.5 s fill. The 8 frames after its end must add no
        // sound.
        Frames(24, 1.0 / 32.0);
        EXPECT_FLOAT_EQ(Bar().value(), 16.0F);
        EXPECT_EQ(Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot, view._loopSound.EventPath) -
                      before,
                  c.plays);
    }
    Engine::Tweens::SetDefaultEase(ease);
}

TEST_F(LevelUpWindowTest, ClearingTheResultTakesAwayEveryUnlockedRowItHolds) {
    Build();
    // This local is the group that holds the rows, and it hides the fixture's member of the same
    // name for the rest of the test.
    Engine::GameObject& holder = Result()._unlockedParamsGroup.Get()->gameObject();
    for (const int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        for (int row = 0; row < count; ++row) {
            Engine::CreateUIChild(holder, "Row");
        }
        ASSERT_EQ(holder.transform().childCount(), count);
        Result().Clear();
        // The rows are counted only after a frame, since their destruction need not have taken
        // effect when Clear returns.
        Frames(1);
        EXPECT_EQ(holder.transform().childCount(), 0);
    }
}

TEST_F(LevelUpWindowTest, SkippingJumpsToTheEndOncePerShowingAndMarksTheSound) {
    Build();
    Rise(4, 15);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    // Far enough in to interrupt a running play, yet before its end, as the next check confirms.
    Seconds(0.4);
    ASSERT_EQ(ended, 0);
    Presenter().SkipPressed();
    Presenter().SkipPressed();
    EXPECT_EQ(ended, 1) << "a second press does nothing";
    EXPECT_FLOAT_EQ(SkipParameter(), 1.0F);
    EXPECT_EQ(NextLevel(), "5");
    EXPECT_FLOAT_EQ(Bar().maxValue(), 80.0F);
    EXPECT_FLOAT_EQ(Bar().value(), 15.0F);
    EXPECT_FLOAT_EQ(Level()._titleGroup.Get()->alpha(), 1.0F);
    EXPECT_FLOAT_EQ(Level()._nextLevelGroup.Get()->alpha(), 1.0F);
    Seconds(3.0);
    EXPECT_EQ(ended, 1) << "the play task stopped";
    EXPECT_FLOAT_EQ(Bar().value(), 15.0F) << "no tween jumps the end state back";

    // Called directly on the presenter; the way from the matchmaking state to the sound has a test
    // of its own below.
    Presenter().OnMatchFound();
    EXPECT_FLOAT_EQ(SkipParameter(), 0.0F);

    Presenter().HideWindow();
    Seconds(1.0);
    Rise(5, 0);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    // A new showing has to clear the flag. If it stayed set, the press below would count as a
    // second press of the first showing, and `ended` would remain 1.
    EXPECT_FALSE(Presenter().Skipped());
    Presenter().SkipPressed();
    EXPECT_EQ(ended, 2) << "the next showing skips again";
}

TEST_F(LevelUpWindowTest, TheSkipAreaTakesTapsWhileTheStepsRunAndTheCloseButtonShowsOnceTheyEnded) {
    Build();
    Engine::Button& skip = *holder->transform().Find("Window/SkipArea")->gameObject().GetComponent<Engine::Button>();
    Engine::GameObject& close = holder->transform().Find("Window/Content/CloseButton")->gameObject();
    // Gives the pair of skip area taking taps and close button active. In the states checked below
    // the two are never on together.
    const auto controls = [&] { return std::pair{skip.interactable(), close.activeSelf()}; };
    // Both passes use the same window without a Teardown. Anything left over from the first
    // showing, such as an active close button, would fail the first check of the second.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Rise(4 + showing, 15);
        Frames(1);
        ASSERT_TRUE(popups->Turn());
        Frames(1);
        EXPECT_EQ(controls(), std::pair(false, false)) << "neither while the window appears";
        // Waits for the state and not for a fixed time, with a limit of 200 frames, which is 4 s.
        for (int frame = 0; frame < 200 && !skip.interactable(); ++frame) {
            Frames(1);
        }
        EXPECT_EQ(controls(), std::pair(true, false)) << "the steps run";
        skip.onClick().Invoke();
        EXPECT_EQ(controls(), std::pair(false, true)) << "skipped to the end";
        close.GetComponent<Engine::Button>()->onClick().Invoke();
        Seconds(1.0);
        EXPECT_FALSE(WindowShown());
        EXPECT_EQ(controls(), std::pair(false, false)) << "closed";
    }
}

TEST_F(LevelUpWindowTest, BeingPutIntoAMatchLetsTheSequenceSoundEnd) {
    Engine::GameObject& application = Engine::GameObject::Create("Application");
    // The application and its matchmaking exist before the window is built, so the presenter can
    // find them from its first frame.
    auto* matchmaking = application.AddComponent<VT::Matchmaking>();
    application.AddComponent<ApplicationSingleton>();
    Build();
    Rise(4, 15);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    Seconds(0.4);
    Presenter().SkipPressed();
    ASSERT_FLOAT_EQ(SkipParameter(), 1.0F);
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_FLOAT_EQ(SkipParameter(), 1.0F) << "searching is no match yet";
    matchmaking->State(MatchmakingState::Placing);
    EXPECT_FLOAT_EQ(SkipParameter(), 0.0F);
}

TEST_F(LevelUpWindowTest, TheLevelTextTakesTheWideMoveFromShownLevelTenPlayedOrSkipped) {
    struct Case {
        int level;
        float x;
        bool skip;
    };
    // The old shown level decides, which is the stored one plus one. Stored 8 is shown as 9 and
    // keeps LevelTextMove, ending at -60; stored 9 is shown as 10 and takes LevelTextMove2, ending
    // at -80. The new level does not count: the rise from stored 8 arrives at a shown 10 and still
    // uses the narrow move.
    for (const Case& c : {Case{8, -60.0F, false}, Case{9, -80.0F, false}, Case{10, -80.0F, false},
                          Case{8, -60.0F, true}, Case{9, -80.0F, true}, Case{10, -80.0F, true}}) {
        SCOPED_TRACE(c.skip ? "skipped" : "played");
        ended = 0;
        Build(c.level, 0);
        Rise(c.level + 1, 0);
        Frames(1);
        ASSERT_TRUE(popups->Turn());
        if (c.skip) {
            Seconds(0.4);
            ASSERT_EQ(ended, 0);
            Presenter().SkipPressed();
        }
        // Long enough for the whole play. After a skip, the same wait shows that no tween left
        // running moves the text away from where the skip put it.
        Seconds(6.0);
        ASSERT_EQ(ended, 1);
        EXPECT_EQ(Level().MoveName(), c.level + 1 > 9 ? "LevelTextMove2" : "LevelTextMove");
        EXPECT_FLOAT_EQ(Level()._currentLevelText.Get()->transform().localPosition().x, c.x)
            << "shown level " << c.level + 1;
        popups->Added.clear();
        Teardown();
    }
}

TEST_F(LevelUpWindowTest, TheTitleTheResultsLabelsAndTheCloseButtonSayWhatTheyAre) {
    root.Write("Localization/English.json", R"({"Culture": "en-US", "UI_LEVELUP_TXT_TITLE": "Level up!",)"
                                            R"( "UI_LEVELUP_TXT_HEALTH": "Health", "UI_LEVELUP_TXT_DAMAGE": "Damage",)"
                                            R"( "UI_LEVELUP_BTN_CONTINUE": "Continue"})");
    // The loaded assets are dropped after the file is rewritten, as a copy of the earlier language
    // file, which has no texts, could otherwise still be used.
    Engine::Resources::UnloadAll();
    (void)Localization::SetDynamic(nullptr);
    Build();
    Rise(3, 15);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    Frames(1);
    Presenter().SkipPressed();
    const auto text = [&](const char* path) {
        return holder->transform().Find(path)->gameObject().GetComponent<Engine::Text>()->text();
    };
    EXPECT_EQ(text("Window/Content/Level/Title/Text"), "Level up!");
    EXPECT_EQ(text("Window/Content/Result/HitPointsLabel"), "Health");
    EXPECT_EQ(text("Window/Content/Result/BaseDamageLabel"), "Damage");
    EXPECT_EQ(text("Window/Content/CloseButton/Caption"), "Continue");
}

TEST_F(LevelUpWindowTest, AParameterMissingFromTheTableIsLoggedAndItsStepSkipped) {
    Build();
    // A reference, so the view's own table is edited. This happens before the rise, so the play is
    // what meets the missing names.
    auto& table = holder->GetComponent<ParameterControllerView>()->_parameters;
    std::erase_if(table,
                  [](const auto& entry) { return entry.first == "SliderChange" || entry.first == "LevelTextMove"; });
    Rise(3, 15);
    Frames(1);
    ASSERT_TRUE(popups->Turn());
    Seconds(6.0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"SliderChange\" is not configured"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"LevelTextMove\" is not configured"));
    EXPECT_EQ(ended, 1) << "the play goes on without the missing steps";
    EXPECT_EQ(NextLevel(), "4");
    // With its parameter in place the move would have carried the text to the left; without it, x
    // keeps its prepared value of 0.
    EXPECT_FLOAT_EQ(Level()._currentLevelText.Get()->transform().localPosition().x, 0.0F)
        << "the text stays where it was prepared";
}

TEST_F(LevelUpWindowTest, AWindowMissingOneOfItsScenePartsStillPlaysSkipsAndCloses) {
    // Each case takes one part away after the window has been built. In most entries the view's
    // reference is cleared, while the window group and the spin effect are destroyed themselves,
    // so that whatever referred to them finds them gone.
    const struct {
        const char* part;
        std::function<void(LevelUpWindowTest&)> remove;
    } cases[] = {
        {"content panel", [](LevelUpWindowTest& t) { t.View()._contentPanel = nullptr; }},
        {"content group", [](LevelUpWindowTest& t) { t.View()._contentGroup = nullptr; }},
        {"window group",
         [](LevelUpWindowTest& t) { Engine::Object::DestroyImmediate(t.holder->GetComponent<Engine::CanvasGroup>()); }},
        {"up arrow", [](LevelUpWindowTest& t) { t.Level()._upArrow = nullptr; }},
        {"title group", [](LevelUpWindowTest& t) { t.Level()._titleGroup = nullptr; }},
        {"title text", [](LevelUpWindowTest& t) { t.Level()._titleText = nullptr; }},
        {"current level text", [](LevelUpWindowTest& t) { t.Level()._currentLevelText = nullptr; }},
        {"next level group", [](LevelUpWindowTest& t) { t.Level()._nextLevelGroup = nullptr; }},
        {"spin effect",
         [](LevelUpWindowTest& t) {
             Engine::Object::DestroyImmediate(&t.Level()._spinAnimations.front().Get()->gameObject());
         }},
        {"result group", [](LevelUpWindowTest& t) { t.Result()._resultGroup = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        ended = 0;
        closed = 0;
        Build();
        c.remove(*this);
        // The same incomplete window is shown twice. First it plays to its end, from stored 2 to
        // 4, shown as 5; then it is skipped, from 4 to 5, shown as 6. The counters are not reset
        // in between, so they read 1 and then 2.
        for (const bool skip : {false, true}) {
            Rise(skip ? 5 : 4, 15);
            Frames(1);
            ASSERT_TRUE(popups->Turn());
            if (skip) {
                Seconds(0.4);
                Presenter().SkipPressed();
            } else {
                Seconds(6.0);
            }
            EXPECT_EQ(ended, skip ? 2 : 1);
            EXPECT_EQ(NextLevel(), skip ? "6" : "5");
            Presenter().HideWindow();
            Seconds(1.0);
            EXPECT_EQ(closed, skip ? 2 : 1);
        }
        popups->Added.clear();
        Teardown();
    }
}

TEST_F(LevelUpWindowTest, TheTitleEndsAtTheScaleOfItsLastConfiguredStep) {
    // The title shrinks first and then grows. With both steps, or with only the growing one, it
    // ends at 1.0. Without the growing step it stays at 0.9, where the shrinking left it, and with
    // neither it is not scaled and remains at 1.0.
    const struct {
        std::vector<std::string> missing;
        float scale;
    } cases[] = {{{}, 1.0F},
                 {{"TitleTextUpscale"}, 0.9F},
                 {{"TitleTextDownscale"}, 1.0F},
                 {{"TitleTextDownscale", "TitleTextUpscale"}, 1.0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing.size() == 1 ? c.missing.front() : std::to_string(c.missing.size()) + " missing");
        ended = 0;
        Build();
        std::erase_if(holder->GetComponent<ParameterControllerView>()->_parameters, [&c](const auto& entry) {
            return std::find(c.missing.begin(), c.missing.end(), entry.first) != c.missing.end();
        });
        Rise(3, 15);
        Frames(1);
        ASSERT_TRUE(popups->Turn());
        Seconds(6.0);
        ASSERT_EQ(ended, 1);
        EXPECT_FLOAT_EQ(Level()._titleText.Get()->localScale().x, c.scale);
        popups->Added.clear();
        Teardown();
    }
}

TEST_F(LevelUpWindowTest, UnlockedRowsFollowTheResultAndEitherGroupMissingLeavesTheOtherToPlay) {
    // The registration is global, so it is taken back at the end of the test. Each row needs a
    // child named "Caption" with a text, which is where the unlocked name is looked for below.
    Engine::ObjectTemplates::Register("Tests/UnlockedRow", [](Engine::GameObject& root) {
        Engine::CreateUIChild(root, "Caption").AddComponent<Engine::Text>();
    });
    // The steps: the result's appear (0.3 s), a pause (0.4 s), its fade (0.2 s), a pause (0.2 s) and the unlocked
    // rows' appear (0.3 s); a group that is missing has no fade to wait for.
    const struct {
        const char* missing;
        // The value -1 marks a group that the case takes away. The checks at the end skip a
        // missing group, so -1 is not compared with any alpha.
        float resultAlpha;
        float unlockedAlpha;
        int rows;
        // The length of the steps that remain: 0.3 + 0.4 + 0.2 + 0.2 + 0.3 = 1.4 s with both
        // groups, 1.1 s without the rows' appearance, and 0.4 + 0.2 + 0.3 = 0.9 s without the
        // result's appearance and fade.
        double seconds;
    } cases[] = {{"", 0.0F, 1.0F, 2, 1.4}, {"unlocked group", 0.0F, -1.0F, 0, 1.1}, {"result group", -1.0F, 1.0F, 2, 0.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        Build();
        LevelUpWindowResultView& result = Result();
        result._unlockedParamTemplate = "Tests/UnlockedRow";
        // Kept before the view's reference may be cleared. The group itself lives on, and its
        // children must still be counted to show that no row was added.
        Engine::CanvasGroup* const unlocked = result._unlockedParamsGroup.Get();
        if (std::string(c.missing) == "unlocked group") {
            result._unlockedParamsGroup = nullptr;
        } else if (std::string(c.missing) == "result group") {
            result._resultGroup = nullptr;
        }
        result.Prepare({100, 110, 10, 11, std::vector<std::string>{"Dash", "Shield"}});
        ASSERT_EQ(unlocked->transform().childCount(), c.rows);
        if (c.rows > 0) {
            // Index 1 is the second row, so finding "Shield" there shows that the rows keep the
            // order of the names.
            Engine::Transform* caption = unlocked->transform().GetChild(1)->Find("Caption");
            EXPECT_EQ(caption->gameObject().GetComponent<Engine::Text>()->text(), "Shield");
        }
        Engine::TaskHandle play = result.StartCoroutine(result.Animation());
        // Checked 0.1 s before the expected end and 0.1 s after it, so a step that is missing or
        // run twice falls outside these bounds.
        Seconds(c.seconds - 0.1);
        EXPECT_TRUE(play.IsRunning());
        Seconds(0.2);
        EXPECT_FALSE(play.IsRunning()) << "the steps end";
        if (Engine::CanvasGroup* group = result._resultGroup.Get()) {
            EXPECT_FLOAT_EQ(group->alpha(), c.resultAlpha) << "it fades out for the unlocked rows";
        }
        if (Engine::CanvasGroup* group = result._unlockedParamsGroup.Get()) {
            EXPECT_FLOAT_EQ(group->alpha(), c.unlockedAlpha);
        }
        Teardown();
    }
    Engine::ObjectTemplates::Unregister("Tests/UnlockedRow");
}

TEST_F(LevelUpWindowTest, TheWindowClosesOnceItHasFadedOutOrAtOnceWithoutItsGroup) {
    for (const bool group : {true, false}) {
        SCOPED_TRACE(group ? "with its group" : "without");
        closed = 0;
        Build();
        if (!group) {
            Engine::Object::DestroyImmediate(holder->GetComponent<Engine::CanvasGroup>());
        }
        Rise(3, 15);
        Frames(1);
        ASSERT_TRUE(popups->Turn());
        Seconds(6.0);
        Presenter().HideWindow();
        // Half of the fade. With the group the window is not closed yet; without it there is
        // nothing to fade and it has closed already. After 0.3 s in all, both must have reported
        // the closing exactly once.
        Seconds(0.1);
        EXPECT_EQ(closed, group ? 0 : 1) << "the fade takes 0.2 s";
        Seconds(0.2);
        EXPECT_EQ(closed, 1);
        popups->Added.clear();
        Teardown();
    }
}

TEST_F(LevelUpWindowTest, APresenterThatNeverGotItsModelGoesQuietly) {
    Engine::GameObject& object = Engine::CreateUIObject("LonePresenter");
    // Added alone, without the model and the views that usually share its object, so it has
    // nothing to detach from when it is destroyed. There is no EXPECT: the test passes when the
    // frames and the destruction run through.
    object.AddComponent<LevelUpWindowPresenter>();
    Frames(1);
    Engine::Object::DestroyImmediate(&object);
    Frames(1);
}

} // namespace
} // namespace VT::MainMenu::LevelUp
