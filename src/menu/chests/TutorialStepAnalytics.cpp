#include "menu/chests/TutorialStepAnalytics.h"

#include "app/AnalyticsHub.h"

#include <string>

namespace VT::MainMenu::Lootbox {

namespace {

ITutorialStepAnalytics*& Installed() {
    static ITutorialStepAnalytics* observer = nullptr;
    return observer;
}

} // namespace

ITutorialStepAnalytics& ITutorialStepAnalytics::Instance() {
    static HubTutorialStepAnalytics hub;
    return Installed() ? *Installed() : hub;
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
        properties["branch"] = data.Branch;
    }
    properties["num_try"] = std::to_string(data.CustomNumTry ? data.NumTry : 0);
    hub->LogEvent(IAnalyticsHub::KSTATS, "tutorial", properties);
}

} // namespace VT::MainMenu::Lootbox
