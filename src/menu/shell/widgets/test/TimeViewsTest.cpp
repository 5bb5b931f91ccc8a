/*
 * Checks widgets that count down, format or act on time: a countdown, a presenter that filters
 * repeated renders, text views, a cooldown and an element shown elsewhere for a while. Where time
 * has to pass, the tests advance the fixture's manual clock in frames of a 60th or a quarter of a
 * second, and assert just before and just after a boundary to pin down the frame of a change. The
 * age texts need the English language files and get a fixture of their own.
 */
#include "menu/shell/widgets/TimeViews.h"
#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/widgets/test/WidgetsFixture.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <string>
#include <vector>

namespace VT {
namespace {

// Span(2, 5, 10) is (53 * 60 + 10) * 60 = 191400 seconds; 24.0 makes the arithmetic floating
// point.
TimeSpan Span(int days, int hours, int minutes, int seconds = 0) {
    return TimeSpan::FromSeconds(((days * 24.0 + hours) * 60.0 + minutes) * 60.0 + seconds);
}

struct RecordingView : IRemainTimeView {
    std::vector<TimeSpan> shown;
    void SetText(TimeSpan remainTime) override { shown.push_back(remainTime); }
};

using TimeViewsTest = Testing::WidgetsFixture;

TEST_F(TimeViewsTest, ACountdownReportsEachSecondAndCompletesWhenItRunsOut) {
    auto* timer = Engine::GameObject::Create("Timer").AddComponent<TimerPresenter>();
    std::vector<std::string> log;
    timer->OnTimeChanged += [&](TimeSpan t) { log.push_back(std::to_string(static_cast<int>(t.TotalSeconds()))); };
    timer->OnComplete += [&] { log.push_back("complete"); };
    timer->Run(TimeSpan::FromSeconds(3));
    // 59 frames are 0.98 s, just short of the first step, so the log holds just the opening
    // report.
    driver.Frames(59);
    EXPECT_EQ(log, std::vector<std::string>{"3"});
    driver.Frames(111); // 2.83 s
    EXPECT_EQ(log, (std::vector<std::string>{"3", "2", "1"}));
    // 190 frames are 3.17 s. The end is reported by the completion event, with no report of 0
    // before it.
    driver.Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"3", "2", "1", "complete"}));
    timer->Run(TimeSpan::FromSeconds(5));
    timer->Stop();
    driver.Frames(120);
    // The fifth entry is the opening 5 of the second run; the 2 s after Stop add nothing.
    EXPECT_EQ(log.size(), 5U);
}

// Quarter-second frames land exactly on the whole seconds.
TEST_F(TimeViewsTest, ACountdownStepsInTheFrameThatCompletesItsSecond) {
    auto* timer = Engine::GameObject::Create("Timer").AddComponent<TimerPresenter>();
    std::vector<int> log;
    timer->OnTimeChanged += [&](TimeSpan t) { log.push_back(static_cast<int>(t.TotalSeconds())); };
    timer->Run(TimeSpan::FromSeconds(3));
    // This is 0.75 s, and the next frame brings exactly 1 s. 0.25 has an exact binary form, so
    // rounding cannot shift the step by a frame.
    runtime.RunFrames(3, 0.25);
    EXPECT_EQ(log, std::vector<int>{3});
    runtime.RunFrames(1, 0.25);
    EXPECT_EQ(log, (std::vector<int>{3, 2}));
}

TEST_F(TimeViewsTest, RemainingTimeRendersOnlyWhenItsMagnitudesPartChanges) {
    auto* presenter = Engine::GameObject::Create("Remain").AddComponent<RemainTimePresenter>();
    RecordingView view;
    presenter->_view = &view;
    EXPECT_EQ(presenter->remainTimeState(), RemainTimeState::None);
    struct Step {
        TimeSpan t;
        bool renders;
        RemainTimeState state;
    };
    // The steps share one presenter, so each is compared with the one before it and their order
    // matters. From a day up, days and hours decide: going from 5 h 10 min to 5 h 9 min is silent,
    // going on to 4 h 59 min renders. From an hour up, hours and minutes decide, so 30 extra
    // seconds are silent. Below an hour even an equal time renders again.
    for (const Step& s :
         {Step{Span(2, 5, 10), true, RemainTimeState::GreaterDay},
          Step{Span(2, 5, 9), false, RemainTimeState::GreaterDay},
          Step{Span(2, 4, 59), true, RemainTimeState::GreaterDay},
          Step{Span(0, 3, 10, 5), true, RemainTimeState::GreaterHour},
          Step{Span(0, 3, 10, 4), false, RemainTimeState::GreaterHour},
          Step{Span(0, 0, 59, 59), true, RemainTimeState::Less}, Step{Span(0, 0, 59, 59), true, RemainTimeState::Less},
          // A whole day still counts in days, a whole hour in hours.
          Step{Span(1, 0, 0), true, RemainTimeState::GreaterDay},
          Step{Span(0, 23, 59), true, RemainTimeState::GreaterHour},
          Step{Span(0, 1, 0), true, RemainTimeState::GreaterHour},
          Step{Span(0, 1, 0, 30), false, RemainTimeState::GreaterHour},
          Step{Span(0, 0, 59, 59), true, RemainTimeState::Less}}) {
        const std::size_t before = view.shown.size();
        presenter->UpdateRemainTime(s.t);
        EXPECT_EQ(view.shown.size() - before, s.renders ? 1U : 0U) << s.t.TotalSeconds();
        EXPECT_EQ(presenter->remainTimeState(), s.state) << s.t.TotalSeconds();
    }
}

TEST_F(TimeViewsTest, TheChestViewShowsTheDurationText) {
    Engine::GameObject& go = Element("Chest", {100.0F, 20.0F});
    auto* text = go.AddComponent<Engine::Text>();
    auto* view = go.AddComponent<ChestRemainTimeView>();
    view->_remainText = text;
    const std::string d = Localization::GetText("UI_PROFILE_PROFILE_TXT_TIME_DAY");
    const std::string h = Localization::GetText("TIME_HOUR");
    const std::string s = Localization::GetText("TIME_SECOND");
    // The view lowercases what it shows. The unsigned char cast is needed because tolower is
    // undefined for negative values other than EOF.
    auto lower = [](std::string value) {
        for (char& c : value) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return value;
    };
    view->SetText(Span(1, 0, 0));
    // The leading day count has no padding, while the hours have two digits and appear even at
    // zero.
    EXPECT_EQ(text->text(), lower("1" + d + " 00" + h));
    view->SetText(TimeSpan::FromSeconds(45));
    EXPECT_EQ(text->text(), lower("45" + s));
    view->SetText(TimeSpan::FromSeconds(5));
    EXPECT_EQ(text->text(), lower("05" + s));
}

// A window's countdown starts before the window is first shown, so its view is told times before it wakes.
TEST_F(TimeViewsTest, TheCaptionedViewShowsItsCaptionEvenWhenToldATimeBeforeItWakes) {
    Engine::GameObject& holder = Element("Window", {100.0F, 20.0F});
    // Under an inactive holder the components added below do not wake until SetActive(true).
    holder.SetActive(false);
    Engine::GameObject& go = Engine::CreateUIChild(holder, "Remain");
    auto* view = go.AddComponent<RemainTimeView>();
    view->_remainTextKey = "TIME_HOUR";
    view->_remainTextFormat = "[{0}] {1}";
    view->_remainText = go.AddComponent<Engine::Text>();
    view->SetText(TimeSpan::FromSeconds(5));
    const std::string caption = Localization::GetText("TIME_HOUR");
    const std::string seconds = "05" + Localization::GetText("TIME_SECOND");
    auto lower = [](std::string value) {
        for (char& c : value) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return value;
    };
    // The caption keeps its own case; the lowercasing applies to the time part.
    EXPECT_EQ(view->_remainText.Get()->text(), "[" + caption + "] " + lower(seconds));
    holder.SetActive(true);
    view->SetText(TimeSpan::FromSeconds(4));
    EXPECT_EQ(view->_remainText.Get()->text(),
              "[" + caption + "] " + lower("04" + Localization::GetText("TIME_SECOND")));
}

TEST_F(TimeViewsTest, TheCooldownLetsOneActionThroughPerPeriod) {
    auto* tracker = Engine::GameObject::Create("Cooldown").AddComponent<CooldownTracker>();
    tracker->_cooldownTime = 2.0F;
    tracker->_notReadyText = "Wait {0} s, {0}";
    int actions = 0;
    tracker->OnActionIsReady = [&] { ++actions; };
    driver.Frames(150); // 2.5 s since start
    tracker->TryAction();
    EXPECT_EQ(actions, 1);
    driver.Frames(30);
    // The action at 2.5 s passed and began a new period; 0.5 s into it this one is refused with
    // 1.5 s left.
    tracker->TryAction();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(tracker->IsReady());
    EXPECT_EQ(tracker->NotReadyMessage(), "Wait 1.5 s, 1.5");
    std::vector<std::string> toasts;
    // ShowToast is static and this lambda refers to a local, so it is cleared right after use;
    // otherwise a later refusal would write to a dead vector.
    CooldownTracker::ShowToast = [&](const std::string& text, const std::string& source) {
        toasts.push_back(source + ": " + text);
    };
    tracker->TryAction();
    CooldownTracker::ShowToast = nullptr;
    EXPECT_EQ(toasts, (std::vector<std::string>{"CooldownTracker: Wait 1.5 s, 1.5"}));
    // 30 + 91 = 121 frames since the action that passed: one frame beyond 2 s, as exactly 2 s is
    // still too early.
    driver.Frames(91);
    tracker->TryAction();
    EXPECT_EQ(actions, 2);
}

TEST_F(TimeViewsTest, AnActionIsRefusedUntilTheCooldownHasPassedAndAnElementComesHomeOnlyAfterItsTime) {
    auto* tracker = Engine::GameObject::Create("Cooldown").AddComponent<CooldownTracker>();
    tracker->_cooldownTime = 2.0F;
    Engine::GameObject& home = Element("Home", {100, 100});
    Engine::GameObject& away = Element("Away", {100, 100});
    Engine::GameObject& badge = Element("Badge", {10, 10}, &home.transform());
    auto* displacer = badge.AddComponent<TemporalDisplacer>();
    displacer->_destination = &away.transform();
    displacer->_secondsToShow = 2.0F;
    tracker->ResetTimer();
    displacer->Displace();
    // Quarter-second frames: the eighth ends exactly at the end of both times.
    runtime.RunFrames(8, 0.25);
    EXPECT_FALSE(tracker->IsReady()) << "the cooldown has only just run out";
    EXPECT_FALSE(displacer->atHome()) << "its time has only just run out";
    // The ninth frame makes it 2.25 s; both limits must be exceeded, not just reached.
    runtime.RunFrames(1, 0.25);
    EXPECT_TRUE(tracker->IsReady());
    EXPECT_TRUE(displacer->atHome());
}

TEST_F(TimeViewsTest, TheDisplacerShowsItsElementAwayForAWhileThenPutsItBack) {
    Engine::GameObject& home = Element("Home", {100, 100});
    Engine::GameObject& away = Element("Away", {100, 100});
    Engine::GameObject& holder = Element("Holder", {10, 10});
    holder.transform().setPosition({300, 200, 0});
    Engine::GameObject& badge = Element("Badge", {10, 10}, &home.transform());
    badge.transform().setLocalPosition({5, 6, 0});
    auto* displacer = badge.AddComponent<TemporalDisplacer>();
    displacer->_destination = &away.transform();
    // Parent and position come from different objects: the badge is hung under Away but placed
    // where Holder is.
    displacer->_holder = &holder.transform();

    displacer->Displace();
    driver.Frames();
    EXPECT_EQ(badge.transform().parent(), &away.transform());
    EXPECT_EQ(badge.transform().position(), Engine::Vector3(300, 200, 0)) << "it follows the holder";
    driver.Frames(90);
    // The badge is away during this call, which must not record the away parent and position as
    // its home.
    displacer->Displace(); // renews the time at 1.5 s
    driver.Frames(90);
    // 1.5 s after the renewal, 3 s after the first call, it is still away; 40 frames later, at
    // 2.17 s, the default time has run out.
    EXPECT_FALSE(displacer->atHome());
    driver.Frames(40);
    EXPECT_TRUE(displacer->atHome());
    EXPECT_EQ(badge.transform().parent(), &home.transform());
    EXPECT_EQ(badge.transform().localPosition(), Engine::Vector3(5, 6, 0));
}

// The game's own language files in English.
struct TimeSpanTextViewTest : Testing::WidgetsFixture {
    Engine::Testing::TempDir data;
    // The root and the data path are set before the soft reset and the language after it, so that
    // the language is chosen from the files of this root.
    TimeSpanTextViewTest() {
        ResetUtility::Reset();
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        // The languages are looked up again in this root.
        Testing::SimulateSoftReset();
        Localization::SetLanguage("English");
    }
    // These settings are global, so they are put back for the tests that follow. The body runs
    // before the data member is destroyed, so by then the path no longer points at its directory.
    ~TimeSpanTextViewTest() override {
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Paths::SetPersistentDataPath({});
        Engine::Resources::SetRoot({});
    }
};

TEST_F(TimeSpanTextViewTest, PastExactlySevenDaysTheSkippingViewShowsWeekOrMore) {
    struct Case {
        TimeSpan age;
        bool skip;
        const char* prefix;
        const char* text;
    };
    // Exactly 7 days still gets the normal text; one second more and the skipping view stops
    // counting. Without skip the count goes on, as 8 days shows. A prefix goes on a line of its
    // own, and the text after it starts in lower case.
    for (const Case& c :
         {Case{Span(7, 0, 0), true, "", "1 week ago"}, Case{Span(7, 0, 0, 1), true, "", "A week ago or more"},
          Case{Span(8, 0, 0), false, "", "1 week, 1 day ago"},
          Case{Span(0, 0, 3), true, "Last seen", "Last seen\n3 min ago"},
          Case{Span(0, 0, 0, 10), false, "Last seen", "Last seen\njust now"},
          Case{Span(9, 0, 0), true, "Last seen", "Last seen\na week ago or more"}}) {
        EXPECT_EQ(TimeSpanTextView::AgeText(c.age, c.skip, c.prefix), c.text) << c.text;
    }
}

TEST_F(TimeSpanTextViewTest, AnEpochTimeShowsItsAgeAgainstTheDeviceClockWithoutAnInformer) {
    Engine::GameObject& go = Element("Age", {100.0F, 20.0F});
    auto* view = go.AddComponent<TimeSpanTextView>();
    view->_timeText = go.AddComponent<Engine::Text>();
    // 2 min 30 s is half a minute from either neighbour, so the time the test takes to run does
    // not change the text. SetTime is given milliseconds since the epoch.
    const auto ago = (DateTime::UtcNow() - DateTime::UnixEpoch()) - Span(0, 0, 2, 30);
    view->SetTime(static_cast<std::int64_t>(ago.TotalMilliseconds()));
    EXPECT_EQ(view->_timeText->text(), "2 min ago");
}

} // namespace
} // namespace VT
