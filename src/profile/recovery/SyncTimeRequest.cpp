/*
 * Asks the backend for the time, derives the device's UTC offset at that moment and stores it
 * before calling onComplete.
 */
#include "profile/recovery/SyncTimeRequest.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/ServerTime.h"
#include "core/util/DateTime.h"
#include "data/profile/ProfileData.h"

#include <memory>
#include <utility>

namespace VT::Requests {

std::optional<Engine::Task<>> SyncTimeRequest::UpdateProfile(DataContainers::ProfileData& rod,
                                                             UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> SyncTimeRequest::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    auto service = ServiceManager::GetService<Push::TimeService>();
    if (!service) {
        co_return; // logged by the registry
    }
    // The answer lands in shared state: a task stopped meanwhile leaves nothing behind to write into.
    struct Answer {
        bool Success = false;
        DateTime Time = DateTime::UtcNow();
    };
    auto answer = std::make_shared<Answer>();
    auto operation = service->GetServerTime([answer](bool success, DateTime time) {
        answer->Success = success;
        answer->Time = time;
    });
    // A refused request gives no operation, and awaiting it would dereference a null pointer.
    if (!operation) {
        co_return;
    }
    co_await *operation;
    if (!answer->Success) {
        co_return;
    }
    const DateTime utc = answer->Time;
    // For T = 12:00 UTC, a device two hours ahead has 14:00 and stores 7200000; one five hours
    // behind has 07:00 and stores -18000000. Using the server's time means a wrong device clock
    // doesn't pick the wrong side of a daylight-saving change.
    rod.DeltaLocalTime = (utc.ToLocalTime() - utc).TotalMilliseconds();
    onComplete();
}

void SyncTimeRequest::OnOperationComplete(bool success) {
    if (success) {
        OnSuccess.Invoke();
    }
}

} // namespace VT::Requests
