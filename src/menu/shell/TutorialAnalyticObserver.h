#pragma once

// Reports each tutorial step a menu window hands it as the "tutorial" analytics event, with the touches
// counted since the step before. It lives on the dialog layer, so it is kept across scenes like the touch
// counter it reads.

#include "data/meta/TutorialStepServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

namespace VT::Shell {

class TutorialAnalyticObserver : public Engine::MonoBehaviour {
public:
    // Set when it wakes, cleared when it goes.
    static TutorialAnalyticObserver* Instance() { return _instance->Get(); }

    // A step without its own count reports the touches since the previous such step. Nothing is sent
    // while analytics has not started.
    void UITutorialSendAnalytics(DataContainers::TutorialStepAnalyticsData data);
    // The "tutorial" event of a counted step: its branch only when it has one, "num_try" as a number.
    static void SendEvent(const DataContainers::TutorialStepAnalyticsData& data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int _lastTouchSum = 0;
    static inline Engine::PerWorld<Engine::Ref<TutorialAnalyticObserver>> _instance;
};

} // namespace VT::Shell
