#include "menu/chests/TutorialStepAnalytics.h"

#include "app/AnalyticsHub.h"
#include "menu/shell/TutorialAnalyticObserver.h"

#include <string>

namespace VT::MainMenu::Lootbox {

namespace {

ITutorialStepAnalytics*& Installed() {
    static ITutorialStepAnalytics* observer = nullptr;
    return observer;
}

// Hands the step to the menu's observer.
class ObserverTutorialStepAnalytics final : public ITutorialStepAnalytics {
public:
    void UITutorialSendAnalytics(const DataContainers::TutorialStepAnalyticsData& data) override {
        if (Shell::TutorialAnalyticObserver* observer = Shell::TutorialAnalyticObserver::Instance()) {
            observer->UITutorialSendAnalytics(data);
        }
    }
};

} // namespace

ITutorialStepAnalytics& ITutorialStepAnalytics::Instance() {
    static ObserverTutorialStepAnalytics observer;
    static HubTutorialStepAnalytics hub;
    if (Installed()) {
        return *Installed();
    }
    return Shell::TutorialAnalyticObserver::Instance() ? static_cast<ITutorialStepAnalytics&>(observer) : hub;
}

void ITutorialStepAnalytics::Install(ITutorialStepAnalytics* observer) {
    Installed() = observer;
}

void HubTutorialStepAnalytics::UITutorialSendAnalytics(const DataContainers::TutorialStepAnalyticsData& data) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    AnalyticsProperties properties{{"tutorial_type", data.TutorialType}, {"step_key", data.StepKey}};
    if (!data.Branch.empty()) {
        properties.Set("branch", data.Branch);
    }
    properties.Set("num_try", std::to_string(data.CustomNumTry ? data.NumTry : 0));
    hub->LogEvent(IAnalyticsHub::KSTATS, "tutorial", properties);
}

} // namespace VT::MainMenu::Lootbox
