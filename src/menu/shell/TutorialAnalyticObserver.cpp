/*
 * Fills in a tutorial step's touch count when it brings none, logs the step and sends it to the
 * analytics hub.
 */
#include "menu/shell/TutorialAnalyticObserver.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "menu/shell/WindowAnalytics.h"

#include <cstdint>
#include <string>

namespace VT::Shell {

void TutorialAnalyticObserver::Awake() {
    _instance = this;
}

void TutorialAnalyticObserver::OnDestroy() {
    // A newer observer may have taken the slot already, and it must not be cleared by the old
    // one's destruction.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void TutorialAnalyticObserver::UITutorialSendAnalytics(DataContainers::TutorialStepAnalyticsData data) {
    // With the last sum at 12 and the counter now at 17, the step reports 5 and 17 becomes the new
    // baseline. Without a counter it reports 0. A step with its own count leaves the baseline
    // alone, so those touches fall to the next uncounted step.
    if (!data.CustomNumTry) {
        const GlobalTouchCounter* counter = GlobalTouchCounter::Instance();
        const int sum = counter ? counter->TouchSumm() : _lastTouchSum;
        data.NumTry = sum - _lastTouchSum;
        _lastTouchSum = sum;
    }
    KLogger::LogErrorFormat("Type: {0}. StepKey: {1}. Branch: {2}. NumTry: {3}.", data.TutorialType, data.StepKey,
                            data.Branch, data.NumTry);
    SendEvent(data);
}

void TutorialAnalyticObserver::SendEvent(const DataContainers::TutorialStepAnalyticsData& data) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    AnalyticsProperties properties{{"tutorial_type", data.TutorialType}, {"step_key", data.StepKey}};
    if (!data.Branch.empty()) {
        properties.Set("branch", data.Branch);
    }
    properties.Set("num_try", std::int32_t{data.NumTry});
    hub->LogEvent(IAnalyticsHub::KSTATS, "tutorial", properties);
}

} // namespace VT::Shell
