// The developer overlays in a world on the manual clock: the loggers' five-second lines under their one
// countdown, their switching and single instances, the bar graph's geometry and the hidden-object marker.

#include "devtools/loggers/Loggers.h"
#include "app/audio/AudioEvent.h"
#include "core/scene/ImageSequenceRecorder.h"
#include "devtools/loggers/BarGraph.h"
#include "devtools/loggers/Ping.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace VT::DevTools {
namespace {

// Frames of 0.05 s: the times below fall between frames, never on a tick.
struct LoggersTest : ::testing::Test, Testing::ManualRuntime {
    // Runs the frames for that many seconds more.
    void Advance(double seconds) { Until(now + seconds); }

    // Loggers are installed switched off, so a test that wants to hear sounds needs the Enable as
    // well. Repeated installs change nothing.
    static SoundsLogger& Sounds() {
        InstallLoggers();
        SoundsLogger* logger = SoundsLogger::Instance();
        logger->Enable();
        return *logger;
    }
    // Splits the logger's text into its lines. ShowLine ends each one with a newline, so nothing
    // is left over; text after the last newline would be dropped.
    static std::vector<std::string> Lines(const BaseLogger& logger) {
        std::vector<std::string> lines;
        std::string text = logger.Text();
        // Consumes the local copy from the front, leaving the logger's own text untouched.
        for (std::size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
            lines.push_back(text.substr(0, end));
        }
        return lines;
    }
};

// Lines added between ticks share the countdown's ticks, so a later line may live a little under
// five seconds: the one from 0.6 s leaves at 5 s with the others.
TEST_F(LoggersTest, LinesLeaveOldestFirstAtTheFifthTickOfOneCountdown) {
    SoundsLogger& logger = Sounds();
    // Three lines within the first second: at 0, 0.3 and 0.6 s; the countdown ticks at 1, 2, ... s.
    AudioEvent::OnStart().Invoke("a");
    Advance(0.3);
    AudioEvent::OnStart().Invoke("b");
    Advance(0.3);
    AudioEvent::OnStart().Invoke("c");
    // No tick has happened by 0.6 s, so each timer still has its starting value.
    EXPECT_EQ(logger.Timers(), (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(logger._panelText->text(), "a\nb\nc\n");
    EXPECT_EQ(logger._panelTextBackGround->text(), "<mark=#000000FF>a\nb\nc\n</mark>");
    Advance(4.35); // 4.95 s
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"a", "b", "c"})) << "before the fifth tick";
    // Four ticks have passed, taking 5 down to 1 for all three, whatever fraction of a second each
    // was added at.
    EXPECT_EQ(logger.Timers(), (std::vector<int>{1, 1, 1}));
    Advance(0.1); // 5.05 s
    EXPECT_TRUE(Lines(logger).empty()) << "all three at the fifth tick after the first";
    EXPECT_FALSE(logger.CountdownRunning()) << "the countdown ends with its last line";

    // A line shown while the countdown runs joins it.
    AudioEvent::OnStart().Invoke("d");
    // The first countdown has ended, so d starts a new one whose ticks are counted from about 5.05
    // s. Two of them fall within these 2.5 s.
    Advance(2.5);
    AudioEvent::OnStart().Invoke("e");
    // d has lost two ticks and e none, and e did not restart the countdown.
    EXPECT_EQ(logger.Timers(), (std::vector<int>{3, 5}));
    Advance(2.6); // three ticks on: d's fifth, e's third
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"e"}));
    EXPECT_EQ(logger.Timers(), (std::vector<int>{2}));
    // Two more ticks take e from 2 to 0, about 4.6 s after it was shown.
    Advance(2.0);
    EXPECT_TRUE(Lines(logger).empty());
}

TEST_F(LoggersTest, SwitchingOffClearsAtOnceAndOnAgainShowsEachSoundOnce) {
    SoundsLogger& logger = Sounds();
    AudioEvent::OnStart().Invoke("a");
    // Disable unsubscribes the handlers and then clears the text, the timers and the countdown in
    // one call, with no frame in between.
    logger.Disable();
    EXPECT_EQ(logger.Text(), "");
    EXPECT_EQ(logger._panelText->text(), "");
    EXPECT_TRUE(logger.Timers().empty());
    EXPECT_FALSE(logger.CountdownRunning()) << "the countdown of a cleared logger does not survive";
    AudioEvent::OnStart().Invoke("unheard");
    EXPECT_EQ(logger.Text(), "");
    // The toggle switches the logger on and Enable then repeats it. A second subscription would
    // show b twice.
    logger.SetActive();
    logger.Enable();
    AudioEvent::OnStart().Invoke("b");
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"b"}));
}

// Sounds that start without an audio event of the game's own: an emitter's play and the one-shots.
TEST_F(LoggersTest, EmittersAndOneShotsShowTheirPathsWhileTheLoggerIsOn) {
    // Registers one event for each way of starting a sound used below, so that a path in the log
    // tells which way it came from.
    for (const char* path : {"event:/emitted", "event:/shot", "event:/attached"}) {
        Engine::AudioEventDescription description;
        description.path = path;
        description.length = 1.0F;
        Engine::AudioSystem::RegisterEvent(description);
    }
    SoundsLogger& logger = Sounds();
    Engine::GameObject& source = Engine::GameObject::Create("Source");
    auto* emitter = source.AddComponent<Engine::AudioEmitter>();
    emitter->setEventPath("event:/emitted");
    // The ASSERT inside returns from the lambda only, so a failed Play skips the two one-shots but
    // not the rest of the test.
    const auto play = [&] {
        ASSERT_TRUE(emitter->Play());
        Engine::AudioSystem::PlayOneShot("event:/shot");
        Engine::AudioSystem::PlayOneShotAttached("event:/attached", source);
    };
    play();
    // Lines stand in the order the sounds were started, one for each of the three.
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"event:/emitted", "event:/shot", "event:/attached"}));
    logger.Disable();
    play();
    EXPECT_TRUE(Lines(logger).empty()) << "off: nothing heard";
    // The second Enable finds the logger already subscribed to all three events and must leave
    // them alone.
    logger.Enable();
    logger.Enable();
    Engine::AudioSystem::PlayOneShot("event:/shot");
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"event:/shot"})) << "subscribed once";
}

TEST_F(LoggersTest, ASecondLoggerOfAKindRemovesItselfAndTheFirstKeepsWorking) {
    SoundsLogger& first = Sounds();
    // Capturing starts before the second logger exists, because the error is logged while its
    // component is being added.
    Engine::LogCapture log;
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    other.AddComponent<SoundsLogger>();
    // Lets frames pass before the duplicate's object is looked up by name and expected to be gone.
    Advance(0.1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of SoundsLogger singleton!"));
    EXPECT_EQ(SoundsLogger::Instance(), &first);
    EXPECT_EQ(Engine::GameObject::Find("Other"), nullptr);
    // The duplicate was destroyed on its switched-off path, which clears only its own text; the
    // first logger's subscription must still deliver.
    AudioEvent::OnStart().Invoke("a");
    EXPECT_EQ(Lines(first), (std::vector<std::string>{"a"}));
    EXPECT_NE(Engine::GameObject::Find(SoundsLogger::ObjectName), nullptr) << "found by its name";
}

// The lines are given to ShowInfo directly. The logger is still switched off, but IsActive is
// tested in Update and not in ShowInfo, so both overloads add their line.
TEST_F(LoggersTest, TheInterfaceLoggerShowsTheSelectedObjectWithItsParentOnce) {
    InstallLoggers();
    EventSystemLogger& logger = *EventSystemLogger::Instance();
    logger.ShowInfo("Play", "Menu");
    logger.ShowInfo("a line");
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{
                                 std::string(EventSystemLogger::SceneObjectLabel) + "Play. Parent: Menu", "a line"}));
}

// A drawn bar reduced to its lower left corner and its size, which is easier to compare than four
// vertices.
struct Quad {
    float Left, Bottom, Width, Height;
};

// Reads the vertices back in fours. The fourth of each group is the bottom-left corner; the width
// comes from the top edge and the height from the left one.
std::vector<Quad> QuadsOf(const BarGraph& graph) {
    std::vector<Quad> quads;
    const auto& v = graph.Vertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        quads.push_back({v[i + 3].x, v[i + 3].y, v[i + 1].x - v[i].x, v[i].y - v[i + 3].y});
    }
    return quads;
}

TEST_F(LoggersTest, TheBarGraphDrawsEachSetsBarsSideBySideScaledToTheLargestValue) {
    Engine::GameObject& object = Engine::GameObject::Create("Graph");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->setSizeDelta({100, 50});
    rect->setPivot({0, 0});
    auto* graph = object.AddComponent<BarGraph>();
    // The second series has no value for the second set, so three quads are expected and not four.
    graph->Bars = {{"first", Engine::Color::red, {1, 2}}, {"second", Engine::Color::blue, {2}}};
    graph->Rebuild();
    // Sets 48 wide, bars (48 - 4) / 2 = 22.
    const std::vector<Quad> quads = QuadsOf(*graph);
    ASSERT_EQ(quads.size(), 3U);
    // The largest value is 2, so the value 1 is 50 * 1 / 2 = 25 high. The second bar starts at 22
    // + 4 = 26 and the second set at 48 + 4 = 52.
    const float expected[3][4] = {{0, 0, 22, 25}, {26, 0, 22, 50}, {52, 0, 22, 50}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(quads[i].Left, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].Bottom, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[i].Width, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(quads[i].Height, expected[i][3]) << i;
    }
    // Each quad repeats the pattern 0, 1, 2, 0, 2, 3 with 4 added for every quad before it.
    EXPECT_EQ(graph->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    std::vector<Engine::Color> colours(12, Engine::Color::red);
    // Quads are drawn set by set, so the blue series comes second, as vertices 4 to 7, between the
    // two red bars.
    std::fill(colours.begin() + 4, colours.begin() + 8, Engine::Color::blue);
    EXPECT_EQ(graph->Colors(), colours) << "each quad in its bar's colour";

    // A centred pivot moves everything by half the rectangle.
    rect->setPivot({0.5F, 0.5F});
    graph->Rebuild();
    // The corner moves to -100 * 0.5 = -50 and -50 * 0.5 = -25.
    EXPECT_FLOAT_EQ(QuadsOf(*graph)[0].Left, -50);
    EXPECT_FLOAT_EQ(QuadsOf(*graph)[0].Bottom, -25);
}

TEST_F(LoggersTest, OverlappingBarsStepUpAndRightBySpacingWithinTheirSet) {
    Engine::GameObject& object = Engine::GameObject::Create("Graph");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    rect->setSizeDelta({100, 50});
    rect->setPivot({0, 0});
    auto* graph = object.AddComponent<BarGraph>();
    graph->BarSetAlignment = BarSetAlignments::Overlap;
    graph->Bars = {{"first", Engine::Color::red, {1, 2}}, {"second", Engine::Color::blue, {2}}};
    graph->Rebuild();
    // Bars 48 - 4 = 44 wide, each less 4 high; the set starts 4 up and each next bar 4 right and 4 down.
    const std::vector<Quad> quads = QuadsOf(*graph);
    ASSERT_EQ(quads.size(), 3U);
    // The value 1 gives 25 - 4 = 21 and the value 2 gives 50 - 4 = 46. In the first set the second
    // bar spans 4 to 48, which uses up the set's width exactly.
    const float expected[3][4] = {{0, 4, 44, 21}, {4, 0, 44, 46}, {52, 4, 44, 46}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(quads[i].Left, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].Bottom, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[i].Width, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(quads[i].Height, expected[i][3]) << i;
    }
}

TEST_F(LoggersTest, ABarGraphWithoutBarsValuesOrAnyNonZeroValueDrawsNothing) {
    Engine::GameObject& object = Engine::GameObject::Create("Graph");
    object.AddComponent<Engine::RectTransform>()->setSizeDelta({100, 50});
    auto* graph = object.AddComponent<BarGraph>();
    // No series at all, a series without values, and series holding only zeros: each leaves Draw
    // by one of its two early returns.
    const std::vector<std::vector<Bar>> cases = {
        {},
        {{"empty", Engine::Color::red, {}}},
        {{"zeros", Engine::Color::red, {0, 0}}, {"zero", Engine::Color::blue, {0}}}};
    for (const auto& bars : cases) {
        // A graph that does draw comes first, so the checks below also prove that Rebuild drops
        // the old mesh when Draw returns early.
        graph->Bars = {{"old", Engine::Color::red, {1}}};
        graph->Rebuild();
        ASSERT_FALSE(graph->Vertices().empty());
        graph->Bars = bars;
        graph->Rebuild();
        EXPECT_TRUE(graph->Vertices().empty()) << bars.size();
        EXPECT_TRUE(graph->Triangles().empty());
    }
    // The largest value counts as zero below a millionth.
    for (const auto& [largest, drawn] :
         std::vector<std::pair<float, bool>>{{5e-7F, false}, {1e-6F, true}, {2e-6F, true}}) {
        // The comparison is strict, so exactly 1e-6 is drawn while 5e-7 is not. The bar's height
        // is relative to the largest value, so even a tiny one fills the rectangle.
        graph->Bars = {{"small", Engine::Color::red, {largest}}};
        graph->Rebuild();
        EXPECT_EQ(!graph->Vertices().empty(), drawn) << largest;
    }
}

TEST_F(LoggersTest, PingKeepsItsLatestSamplesUpToItsCapacity) {
    auto* ping = Engine::GameObject::Create("Ping").AddComponent<Ping>();
    // Set below the number of samples, so that the fourth one pushes out the first.
    ping->Capacity = 3;
    std::deque<float> samples;
    for (const float value : {1.0F, 2.0F, 3.0F, 4.0F}) {
        ping->Enqueue(samples, value);
    }
    EXPECT_EQ(samples, (std::deque<float>{2, 3, 4}));
}

TEST_F(LoggersTest, TheCheatMarkerKeepsItsObjectHidden) {
    Engine::GameObject& buttons = Engine::GameObject::Create("Buttons");
    buttons.AddComponent<Cheat>();
    // Already hidden with no frame run, since Awake does it while the component is added.
    EXPECT_FALSE(buttons.activeSelf());
    // Stands in for other code showing the object; the next Update has to undo it.
    buttons.SetActive(true);
    Advance(0.1);
    EXPECT_FALSE(buttons.activeSelf()) << "hidden again in the frame it was found shown";
}

TEST_F(LoggersTest, TheRecordLabelNamesWhatTheRecorderIsDoing) {
    Engine::GameObject& button = Engine::GameObject::Create("RecordVideo");
    auto* text = button.AddComponent<RecordVideoText>();
    text->Label = button.AddComponent<Engine::Text>();
    // The label is written only on a click, so each state below needs its own OnClick before the
    // text is read.
    text->OnClick();
    EXPECT_EQ(text->Label->text(), "Start Record") << "no recorder";
    auto* recorder = Engine::GameObject::Create("Recorder").AddComponent<ImageSequenceRecorder>();
    ASSERT_EQ(ImageSequenceRecorder::Instance(), recorder);
    // Goes both ways, to show that the label follows the recorder's state at the click instead of
    // alternating.
    for (const bool recording : {true, false}) {
        recorder->IsRecording = recording;
        text->OnClick();
        EXPECT_EQ(text->Label->text(), recording ? "Stop Record" : "Start Record");
    }
}

TEST_F(LoggersTest, QuestLinesLiveFiveSecondsOldestFirstAndKeepArrivingWhileSwitchedOff) {
    QuestLogger& logger = QuestLogger::Install();
    // The second call returns at the instance check, so there is one logger and one set of panels.
    EXPECT_EQ(&QuestLogger::Install(), &logger) << "one instance";
    logger.Enable();
    logger.Disable();
    logger.Enable(); // subscribed once, whatever the switching
    MainMenu::DailyQuestTriggerSystem::OnQuestTrigger().Invoke("q1", 2, 5);
    // Two ticks pass, leaving q1 at 3 when q2 arrives with 5.
    Advance(2.5);
    MainMenu::DailyQuestTriggerSystem::OnQuestTrigger().Invoke("q2", 1, 3);
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"QuestId: q1. Progress: 2/5", "QuestId: q2. Progress: 1/3"}));
    EXPECT_EQ(logger._panelTextBackGround->text(), "<mark=#000000FF>" + logger.Text() + "</mark>");
    // Three more ticks end q1 and bring q2 down to 2.
    Advance(3.0);
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"QuestId: q2. Progress: 1/3"})) << "the first goes first";
    // Clears the text and stops the countdown but leaves the quest subscription in place, unlike
    // the sounds logger.
    logger.Disable();
    EXPECT_TRUE(logger.Text().empty());
    // Reaches ShowInfo through that subscription, and the cleared logger starts a new countdown
    // for it.
    MainMenu::DailyQuestTriggerSystem::OnQuestTrigger().Invoke("q3", 1, 1);
    EXPECT_EQ(Lines(logger), (std::vector<std::string>{"QuestId: q3. Progress: 1/1"})) << "still subscribed";
}

} // namespace
} // namespace VT::DevTools
