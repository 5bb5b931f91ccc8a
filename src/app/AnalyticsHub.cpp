/*
 * Defines the per-world slot for the installed hub, registered with a null initial value, and
 * describes it for reflection.
 */
#include "app/AnalyticsHub.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

Engine::PerWorld<IAnalyticsHub*> AnalyticsHub::_hub =
    ResetUtility::Register<AnalyticsHub, IAnalyticsHub*>("_hub", [] { return static_cast<IAnalyticsHub*>(nullptr); });

VT_DESCRIBE(AnalyticsHub) {
    VT_FIELD(_hub).Private();
}

} // namespace VT
