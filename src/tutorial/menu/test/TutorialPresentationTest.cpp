/*
 * Checks the visible side of the menu tutorial: the speaking character, the helper that chooses a
 * side, the arrow, the switched objects and the timer. The cases put components on one canvas,
 * fill their underscore fields directly and compare state, counters or recorded calls. Time moves
 * by running frames, so a delay is checked by stopping just short of its end and then going past
 * it. The character presenter runs against a view that records calls, and the real character view
 * is checked by its anchors, alpha and text.
 */
#include "tutorial/menu/TutorialPresentation.h"
#include "tutorial/menu/TutorialSystem.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Tutorial {
namespace {

// Keeps the calls in order and animates nothing, so comparing Calls with a list also proves that
// no further call was made.
struct RecordingPersonView final : ITutorialPersonView {
    std::vector<std::string> Calls;
    // The flag becomes part of the text, so a presenter that passes the wrong panel state fails
    // the comparison.
    void ShowAnimation(const std::string& text, bool showed) override {
        Calls.push_back("ShowAnimation " + text + (showed ? " shown" : " hidden"));
    }
    void KillAnimation() override { Calls.push_back("KillAnimation"); }
    void SetText(const std::string& text) override { Calls.push_back("SetText " + text); }
    void ShowPerson() override { Calls.push_back("ShowPerson"); }
    void HidePerson() override { Calls.push_back("HidePerson"); }
    void ShowText() override { Calls.push_back("ShowText"); }
    void HideText() override { Calls.push_back("HideText"); }
};

// Members are built in declaration order: the runtime takes the clock, and the canvas is created
// once the runtime exists. Keep that order.
struct TutorialPresentationTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas");

    TutorialPresentationTest() {
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
    }
    // The cast drops the fraction and the added frame carries time past the requested end: 0.3
    // gives 18 + 1 = 19 frames, about 0.317 seconds. A check before a deadline must leave room for
    // that frame.
    void Frames(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60) + 1, 1.0 / 60); }

    // A character view as the menu builds one: a figure and a speech panel with a label.
    TutorialPersonView& PersonView() {
        Engine::GameObject& person = Engine::CreateUIChild(canvas, "Person");
        auto* view = person.AddComponent<TutorialPersonView>();
        Engine::GameObject& figure = Engine::CreateUIChild(person, "Figure");
        Engine::GameObject& speech = Engine::CreateUIChild(person, "Speech");
        view->_personPanelRectTr = &Engine::RectOf(figure);
        view->_textPanelRectTr = &Engine::RectOf(speech);
        view->_personCanvasGroup = figure.AddComponent<Engine::CanvasGroup>();
        view->_textCanvasGroup = speech.AddComponent<Engine::CanvasGroup>();
        view->_text = Engine::CreateUIChild(speech, "Text").AddComponent<Engine::Text>();
        // Both panels end on the same To anchors but come from different sides: the figure from x
        // 1.1, right of its target at 0.1, and the speech from y -0.4, below its target at 0.
        view->_animationData = {.HideDuration = 0.2F,
                                .ShowDuration = 0.3F,
                                .ToAnchorMin = {0.1F, 0.0F},
                                .ToAnchorMax = {0.9F, 0.4F},
                                .PersonFromAnchorMin = {1.1F, 0.0F},
                                .PersonFromAnchorMax = {1.9F, 0.4F},
                                .TextFromAnchorMin = {0.1F, -0.4F},
                                .TextFromAnchorMax = {0.9F, 0.0F}};
        return *view;
    }
};

// A repeated Show or Hide must reach neither the view nor the listeners, and HideText(false)
// changes the view without raising OnHide.
TEST_F(TutorialPresentationTest, ACharactersShowsAndHidesAreIdempotentAndOnlyASoundedHideIsHeard) {
    RecordingPersonView view;
    auto* person = canvas.AddComponent<TutorialPersonPresenter>();
    person->_view = &view;
    int shows = 0;
    int hides = 0;
    person->OnShow() += [&] { ++shows; };
    person->OnHide() += [&] { ++hides; };
    struct Case {
        std::function<void()> Act;
        std::vector<std::string> Calls;
        int Shows;
        int Hides;
        bool PersonShowed;
        bool TextShowed;
    };
    // The rows depend on their order, as the presenter keeps its state between them. One Show
    // makes two view calls but raises OnShow once; the later ShowText raises it again although the
    // person stayed shown.
    const std::vector<Case> cases{
        {[&] { person->Hide(true); }, {}, 0, 0, false, false},
        {[&] { person->Show(); }, {"ShowPerson", "ShowText"}, 1, 0, true, true},
        {[&] { person->Show(); }, {}, 0, 0, true, true},
        {[&] { person->HideText(false); }, {"HideText"}, 0, 0, true, false},
        {[&] { person->ShowAnimation("KEY"); }, {"ShowAnimation KEY hidden"}, 0, 0, true, false},
        {[&] { person->ShowText(); }, {"ShowText"}, 1, 0, true, true},
        {[&] { person->ShowAnimation("KEY"); }, {"ShowAnimation KEY shown"}, 0, 0, true, true},
        {[&] { person->Hide(true); }, {"HidePerson", "HideText"}, 0, 1, false, false},
        {[&] { person->Hide(true); }, {}, 0, 0, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Calls and counts are cleared before the act, so a row states what it causes alone.
        view.Calls.clear();
        shows = hides = 0;
        cases[i].Act();
        EXPECT_EQ(view.Calls, cases[i].Calls);
        EXPECT_EQ(shows, cases[i].Shows);
        EXPECT_EQ(hides, cases[i].Hides);
        EXPECT_EQ(person->PersonShowed(), cases[i].PersonShowed);
        EXPECT_EQ(person->TextShowed(), cases[i].TextShowed);
    }
}

TEST_F(TutorialPresentationTest, TheHelperShowsOneSideHidingTheOtherSilentlyAndRelaysTheSounds) {
    RecordingPersonView rightView;
    RecordingPersonView leftView;
    auto* right = canvas.AddComponent<TutorialPersonPresenter>();
    auto* left = canvas.AddComponent<TutorialPersonPresenter>();
    right->_view = &rightView;
    left->_view = &leftView;
    auto* helperView = canvas.AddComponent<TutorialHelperView>();
    int showed = 0;
    int hided = 0;
    helperView->_onPersonShowed.emplace_back([&] { ++showed; });
    helperView->_onPersonHided.emplace_back([&] { ++hided; });
    auto* helper = canvas.AddComponent<TutorialHelperPresenter>();
    helper->_view = helperView;
    helper->_rightPerson = right;
    helper->_leftPerson = left;
    // The callbacks and both persons are set before this frame, as a helper that ran earlier would
    // meet empty fields.
    runtime.RunFrame();

    helper->ShowLeftHelper("LEFT");
    // The old text change is stopped first, and the new text is in place before the panels appear.
    EXPECT_EQ(leftView.Calls, (std::vector<std::string>{"KillAnimation", "SetText LEFT", "ShowPerson", "ShowText"}));
    helper->ShowHelper("RIGHT");
    EXPECT_FALSE(left->PersonShowed());
    EXPECT_TRUE(right->TextShowed());
    EXPECT_EQ(showed, 2);
    EXPECT_EQ(hided, 0) << "the side put away for the other is hidden without sound";
    helper->HideHelper();
    EXPECT_EQ(hided, 1);
    helper->ShowRightHelper("AGAIN");
    helper->SetHideDelay(1.0F);
    // 55 frames, about 0.92 seconds, stay inside the one second delay; the 13 frames below bring
    // it to about 1.13.
    Frames(0.9);
    EXPECT_TRUE(right->PersonShowed());
    Frames(0.2);
    EXPECT_FALSE(right->PersonShowed()) << "hidden once the delay has passed";
    EXPECT_EQ(hided, 2);
}

TEST_F(TutorialPresentationTest, TheCharacterViewSlidesAndFadesItsPanelsToTheirAnchors) {
    TutorialPersonView& view = PersonView();
    const TutorialPersonAnimationData& data = view._animationData;
    view.ShowPerson();
    // Checked before a frame has run: ShowPerson itself must put the panel at its start anchors
    // with alpha 0, or the old position would show for a moment.
    EXPECT_EQ(view._personPanelRectTr->anchorMin(), data.PersonFromAnchorMin);
    EXPECT_FLOAT_EQ(view._personCanvasGroup->alpha(), 0.0F);
    // Waits are taken from the view's own data, so a changed duration in PersonView moves them
    // along.
    Frames(data.ShowDuration);
    EXPECT_EQ(view._personPanelRectTr->anchorMin(), data.ToAnchorMin);
    EXPECT_EQ(view._personPanelRectTr->anchorMax(), data.ToAnchorMax);
    EXPECT_FLOAT_EQ(view._personCanvasGroup->alpha(), 1.0F);
    EXPECT_TRUE(view._personCanvasGroup->blocksRaycasts());
    view.ShowText();
    Frames(data.ShowDuration);
    EXPECT_EQ(view._textPanelRectTr->anchorMax(), data.ToAnchorMax);
    EXPECT_FLOAT_EQ(view._textCanvasGroup->alpha(), 1.0F);
    view.HidePerson();
    Frames(data.HideDuration);
    EXPECT_EQ(view._personPanelRectTr->anchorMax(), data.PersonFromAnchorMax);
    EXPECT_FLOAT_EQ(view._personCanvasGroup->alpha(), 0.0F);
    EXPECT_FALSE(view._personCanvasGroup->blocksRaycasts()) << "a hidden character lets taps through";
    EXPECT_FLOAT_EQ(view._textCanvasGroup->alpha(), 1.0F) << "the speech panel has tweens of its own";
}

// A shown panel fades out, swaps the text and fades in again. A hidden one has nothing to fade, so
// it takes the text without that wait.
TEST_F(TutorialPresentationTest, ChangingTheShownTextHidesWaitsThenShowsTheNewTextAndAHiddenPanelTakesItAtOnce) {
    TutorialPersonView& view = PersonView();
    const TutorialPersonAnimationData& data = view._animationData;
    view.SetText("OLD");
    view.ShowText();
    Frames(data.ShowDuration);
    view.ShowAnimation("NEW", true);
    // Half the hide time is 7 frames, about 0.12 of 0.2 seconds: the fade is under way and the
    // swap must not have happened.
    Frames(data.HideDuration * 0.5);
    EXPECT_EQ(view._text->text(), "OLD");
    EXPECT_LT(view._textCanvasGroup->alpha(), 1.0F) << "fading out first";
    Frames(data.HideDuration + data.ShowDuration);
    EXPECT_EQ(view._text->text(), "NEW");
    EXPECT_FLOAT_EQ(view._textCanvasGroup->alpha(), 1.0F);

    TutorialPersonView& hidden = PersonView();
    hidden.ShowAnimation("AT_ONCE", false);
    // 4 frames are far shorter than the 0.2 second hide, so a change that waited for a fade would
    // fail here.
    Frames(0.05);
    EXPECT_EQ(hidden._text->text(), "AT_ONCE");
    // Passing true sends the change down the waiting path even though this panel was not shown;
    // the kill then arrives before the swap.
    hidden.ShowAnimation("LATER", true);
    runtime.RunFrame();
    hidden.KillAnimation();
    EXPECT_FALSE(hidden.ChangingText());
    Frames(1.0);
    EXPECT_EQ(hidden._text->text(), "AT_ONCE") << "a killed change shows no text later";
}

TEST_F(TutorialPresentationTest, TheArrowStartsHiddenRestartsWhenShownAgainAndClearCancelsADelayedShow) {
    Engine::GameObject& arrow = Engine::CreateUIChild(canvas, "Arrow");
    auto* view = arrow.AddComponent<TutorialArrowView>();
    view->_arrowIcon = Engine::CreateUIChild(arrow, "Icon").AddComponent<Engine::Image>();
    view->_delay = 0.5F;
    auto* sparks = Engine::CreateUIChild(arrow, "Sparks").AddComponent<Engine::ParticleSystem>();
    // The null slot checks that starting and stopping the effects gets past an empty entry.
    view->_effects = {sparks, nullptr};
    arrow.AddComponent<TutorialArrowPresenter>()->_view = view;
    Engine::Image& icon = *view->_arrowIcon;
    runtime.RunFrame();
    Frames(0.1);
    EXPECT_FALSE(icon.enabled());
    EXPECT_FLOAT_EQ(icon.color().a, 0.0F);

    view->Show();
    Frames(TutorialArrowView::FadeInDuration);
    EXPECT_TRUE(icon.enabled());
    EXPECT_FLOAT_EQ(icon.color().a, 1.0F);
    EXPECT_TRUE(sparks->isPlaying());
    Frames(0.3);
    // The size reached by the pulse is the mark for the restart: the next Show has to bring the
    // scale below it within one frame.
    const float grown = icon.transform().localScale().x;
    EXPECT_GT(grown, 1.0F);
    view->Show();
    runtime.RunFrame();
    EXPECT_LT(icon.transform().localScale().x, grown) << "a second show starts the pulse again";

    view->Hide();
    runtime.RunFrame();
    EXPECT_FALSE(icon.enabled());
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1.0F);
    EXPECT_FALSE(sparks->isPlaying());
    view->ShowWithDelay();
    // 25 frames, about 0.42 seconds, stay inside the 0.5 second delay; 13 more reach about 0.63.
    Frames(0.4);
    EXPECT_FALSE(icon.enabled());
    Frames(0.2);
    EXPECT_TRUE(icon.enabled()) << "shown once the delay has passed";
    view->Hide();
    view->ShowWithDelay();
    EXPECT_TRUE(view->DelayedShowPending());
    view->Clear();
    // Twice the delay passes, so a show still waiting would have come out by now.
    Frames(1.0);
    EXPECT_FALSE(icon.enabled());
    EXPECT_FALSE(view->DelayedShowPending());
}

TEST_F(TutorialPresentationTest, TheSwitchedObjectsFollowTheHardTutorial) {
    auto profile = std::make_shared<ProfileModel>();
    DataContainers::ProfileData record;
    record.Tutorial_Big_State = 1;
    profile->UpdateFrom(record);
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    Engine::GameObject& shown = Engine::GameObject::Create("Shown");
    Engine::GameObject& hidden = Engine::GameObject::Create("Hidden");
    auto* view = canvas.AddComponent<TutorialObjectsEnablerView>();
    view->_activateObjects = {&shown, nullptr};
    view->_deactivateObjects = {&hidden};
    canvas.AddComponent<TutorialObjectsEnablerPresenter>()->_view = view;
    runtime.RunFrame();
    // After the first value the states change sides at every step, so the objects are switched in
    // both directions. No frame runs between UpdateFrom and the checks: the switch must happen
    // within the update.
    for (std::int32_t state : {1, 2, 0, 3}) {
        SCOPED_TRACE(state);
        record.Tutorial_Big_State = state;
        profile->UpdateFrom(record);
        const bool hard = state < 2;
        EXPECT_EQ(shown.activeSelf(), hard);
        EXPECT_EQ(hidden.activeSelf(), !hard);
    }
}

// Starts do not replace one another, and a wait keeps the duration set when it began. The starts
// at 0, 0.52 and 0.52 seconds with durations 1, 1 and 3 end near 1, 1.52 and 3.52.
TEST_F(TutorialPresentationTest, EveryTimerStartCompletesItsOwnWaitAndALaterDurationOnlyLaterStarts) {
    struct Completions final : ITutorialTimerView {
        int Count = 0;
        void OnTimerComplete() override { ++Count; }
    } completions;
    auto* timer = canvas.AddComponent<TutorialTimerPresenter>();
    timer->_view = &completions;
    timer->SetDuration(1.0F);
    timer->StartTimer();
    Frames(0.5);
    timer->StartTimer();
    timer->SetDuration(3.0F);
    timer->StartTimer();
    // 31 + 28 = 59 frames stop just short of one second. The later runs reach about 1.1, 1.62 and
    // 3.63 seconds, passing one end each.
    Frames(0.45);
    EXPECT_EQ(completions.Count, 0);
    Frames(0.1);
    EXPECT_EQ(completions.Count, 1);
    Frames(0.5);
    EXPECT_EQ(completions.Count, 2);
    Frames(2.0);
    EXPECT_EQ(completions.Count, 3);
}

} // namespace
} // namespace VT::MainMenu::Tutorial
