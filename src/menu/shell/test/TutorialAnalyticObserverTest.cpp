/*
 * Checks what the tutorial observer sends to analytics for a step: its type, key, optional branch
 * and number of touches. Simulated taps raise the global touch counter, the observer turns them
 * into a count since the last counted step, and a recording hub keeps the properties that arrive.
 * The hub has to be installed for anything to be recorded.
 */
#include "menu/shell/TutorialAnalyticObserver.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/test/ShellFixture.h"

#include "app/AnalyticsHub.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Input.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Shell {
namespace {

// The checks sit inside the event handler, so an event for another service or under another name
// fails the test that caused it, even if that test looks at the steps alone.
struct TutorialStepsHub final : IAnalyticsHub {
    std::vector<AnalyticsProperties> Steps;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        EXPECT_EQ(service, IAnalyticsHub::KSTATS);
        EXPECT_EQ(eventName, "tutorial");
        Steps.push_back(properties);
    }
};

struct TutorialAnalyticObserverTest : Testing::ShellFixture {
    TutorialStepsHub hub;
    // Declared before the two components because their initialisers add them to this object, and
    // members are initialised in the order of declaration.
    Engine::GameObject& layer = Engine::GameObject::Create("DialogWindows");
    GlobalTouchCounter* counter = layer.AddComponent<GlobalTouchCounter>();
    TutorialAnalyticObserver* observer = layer.AddComponent<TutorialAnalyticObserver>();

    TutorialAnalyticObserverTest() { AnalyticsHub::Install(hub); }
    // One test uninstalls the hub itself, so there this call comes as the second one for the same
    // hub.
    ~TutorialAnalyticObserverTest() override { AnalyticsHub::Uninstall(hub); }

    void Taps(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::Input::BeginTouch(0, {10.0F, 10.0F});
            Frames(1);
            Engine::Input::EndTouch(0);
            Frames(2);
        }
    }
    static DataContainers::TutorialStepAnalyticsData Step(const std::string& key, const std::string& branch,
                                                          std::optional<int> ownCount = std::nullopt) {
        DataContainers::TutorialStepAnalyticsData step;
        step.TutorialType = "interface";
        step.StepKey = key;
        step.Branch = branch;
        step.CustomNumTry = ownCount.has_value();
        // 99 marks a count that must not be used: with CustomNumTry false it would turn up in
        // num_try if the observer read this field regardless.
        step.NumTry = ownCount.value_or(99);
        return step;
    }
};

TEST_F(TutorialAnalyticObserverTest, EachStepCountsTheTouchesSinceTheLastCountedStepUnlessItGivesItsOwn) {
    ASSERT_EQ(TutorialAnalyticObserver::Instance(), observer);
    Frames(1);
    // The running touch totals at the four steps are 3, 3, 5 and 6. Step 3 sends its own 7, so
    // step 4 is still measured from the total of 3 and sends 6 - 3 = 3.
    const struct {
        int taps;
        DataContainers::TutorialStepAnalyticsData step;
        const char* numTry;
    } cases[] = {
        {3, Step("1", "open"), "3"},
        {0, Step("2", "open"), "0"},
        {2, Step("3", "open", 7), "7"},
        // The step with its own count left the kept sum where it was.
        {1, Step("4", "open"), "3"},
    };
    for (const auto& c : cases) {
        Taps(c.taps);
        observer->UITutorialSendAnalytics(c.step);
    }
    ASSERT_EQ(hub.Steps.size(), 4U);
    for (std::size_t i = 0; i < hub.Steps.size(); ++i) {
        EXPECT_EQ(hub.Steps[i].Text("num_try"), cases[i].numTry) << "step " << cases[i].step.StepKey;
    }
}

TEST_F(TutorialAnalyticObserverTest, TheStepIsLoggedAndSentWithItsBranchOnlyWhenItHasOne) {
    Engine::LogCapture log;
    observer->UITutorialSendAnalytics(Step("6", "early_open"));
    observer->UITutorialSendAnalytics(Step("7", ""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Type: interface. StepKey: 6. Branch: early_open. NumTry: 0."));
    ASSERT_EQ(hub.Steps.size(), 2U);
    EXPECT_EQ(
        hub.Steps[0].Texts(),
        (AnalyticTexts{{"tutorial_type", "interface"}, {"step_key", "6"}, {"branch", "early_open"}, {"num_try", "0"}}));
    // The key has to be absent, not present with an empty text.
    EXPECT_FALSE(hub.Steps[1].Contains("branch"));
    // The collector takes the count as a number.
    EXPECT_TRUE(hub.Steps[0].Find("num_try")->Is<std::int32_t>());
}

TEST_F(TutorialAnalyticObserverTest, NothingIsSentBeforeAnalyticsStartsAndTheInstanceGoesWithTheObserver) {
    AnalyticsHub::Uninstall(hub);
    observer->UITutorialSendAnalytics(Step("1", "open"));
    EXPECT_TRUE(hub.Steps.empty());
    Engine::Object::DestroyImmediate(observer);
    EXPECT_EQ(TutorialAnalyticObserver::Instance(), nullptr);
}

} // namespace
} // namespace VT::Shell
