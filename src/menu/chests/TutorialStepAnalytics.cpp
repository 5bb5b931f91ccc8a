/*
 * Chooses who reports a tutorial step anew on each call to Instance, with nothing cached between
 * steps. An installed reporter goes before that choice; Install keeps a plain pointer without
 * owning it, so it must stay valid while installed, and installing null brings the default choice
 * back. The hub route changes a copy of the step, leaving the caller's data as it was.
 */
#include "menu/chests/TutorialStepAnalytics.h"

#include "menu/shell/TutorialAnalyticObserver.h"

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
    DataContainers::TutorialStepAnalyticsData counted = data;
    // A NumTry given without CustomNumTry would pass for counted touches, so it goes out as 0.
    if (!counted.CustomNumTry) {
        counted.NumTry = 0;
    }
    Shell::TutorialAnalyticObserver::SendEvent(counted);
}

} // namespace VT::MainMenu::Lootbox
