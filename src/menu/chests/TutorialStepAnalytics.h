#pragma once

// How the chest opening window reports its hard-tutorial step: through the menu's tutorial analytics
// observer, which counts the touches since the previous step. Without one (a menu built without its dialog
// layer) the step goes straight to the analytics hub as the "tutorial" event, with no touch count.

#include "data/meta/TutorialStepServerData.h"

namespace VT::MainMenu::Lootbox {

class ITutorialStepAnalytics {
public:
    virtual ~ITutorialStepAnalytics() = default;
    virtual void UITutorialSendAnalytics(const DataContainers::TutorialStepAnalyticsData& data) = 0;

    // The installed reporter; else the menu's observer while there is one; else the hub stand-in.
    static ITutorialStepAnalytics& Instance();
    static void Install(ITutorialStepAnalytics* observer);
};

// Logs the step to the analytics hub: "tutorial_type", "step_key", "branch" when not empty, and "num_try"
// (the step's own count when it gives one, else 0). Nothing is sent while analytics has not started.
class HubTutorialStepAnalytics final : public ITutorialStepAnalytics {
public:
    void UITutorialSendAnalytics(const DataContainers::TutorialStepAnalyticsData& data) override;
};

} // namespace VT::MainMenu::Lootbox
