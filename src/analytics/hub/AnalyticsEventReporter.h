#pragma once

// Hands an action name that a scene object reports (a control or an animation event calls ReportEvent through
// SendMessage) to whoever listens on AnalyticsAction; a soft reset drops the listeners.

#include "engine/core/MonoBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace VT::AnalyticsClasses {

class AnalyticsEventReporter : public Engine::MonoBehaviour {
    VT_REFLECTABLE(AnalyticsEventReporter);

public:
    using ActionEvent = Engine::Event<void(const std::string& action)>;

    static ActionEvent& AnalyticsAction() { return *s_analyticsAction; }

    void ReportEvent(std::string action);

private:
    static Engine::PerWorld<ActionEvent> s_analyticsAction;
};

} // namespace VT::AnalyticsClasses
