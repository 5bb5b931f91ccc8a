/*
 * Reads the version from the request manager's settings, or from default-constructed settings when
 * there is no request manager, so callers need no check.
 */
#include "analytics/hub/AnalyticsVersions.h"

#include "backend/client/BackendSettings.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"

namespace VT::AnalyticsClasses {

std::string ApplicationVersion() {
    const RequestManager* requests = ServiceManager::GetRequestManager();
    return requests ? requests->Settings().ApplicationVersion : BackendSettings{}.ApplicationVersion;
}

} // namespace VT::AnalyticsClasses
