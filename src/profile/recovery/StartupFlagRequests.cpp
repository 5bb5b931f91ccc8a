/*
 * Both operations change the record and call onComplete inside the call itself, then return no
 * task, so the flag is already set when completion is reported and there is nothing to wait for.
 */
#include "profile/recovery/StartupFlagRequests.h"

#include "data/profile/ProfileData.h"

namespace VT::Requests {

std::optional<Engine::Task<>> FirstAppOpenRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                 UpdateComplete onComplete) {
    rod.FirstAppOpen = false;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> NotificationUpdateRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                                       UpdateComplete onComplete) {
    rod.Notification_Requested = true;
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
