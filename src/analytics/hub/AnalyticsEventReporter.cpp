/*
 * Passes the action name given to ReportEvent unchanged to the current world's listener list,
 * which is registered with ResetUtility and described for reflection together with the method that
 * fires it.
 */
#include "analytics/hub/AnalyticsEventReporter.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::AnalyticsClasses {

Engine::PerWorld<AnalyticsEventReporter::ActionEvent> AnalyticsEventReporter::s_analyticsAction =
    ResetUtility::Register<AnalyticsEventReporter, AnalyticsEventReporter::ActionEvent>("AnalyticsAction");

VT_DESCRIBE(AnalyticsEventReporter) {
    t.Field<&AnalyticsEventReporter::s_analyticsAction>("AnalyticsAction").Private();
    VT_METHOD(ReportEvent);
}

void AnalyticsEventReporter::ReportEvent(std::string action) {
    s_analyticsAction->Invoke(action);
}

} // namespace VT::AnalyticsClasses
