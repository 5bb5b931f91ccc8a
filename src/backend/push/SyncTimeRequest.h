#pragma once

#include "data/profile/ProfileData.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// The profile operation that stores the device's time-zone offset in the profile: DeltaLocalTime, the
// milliseconds from a UTC time to the device's local one at the server's time. The start-up runs it when the
// stored offset is negative. It follows the profile operations' contract (the persistence queue runs
// UpdateProfile on a copy of the profile record, then OnOperationComplete) and takes the registry's
// TimeService (Push::TimeService) when it runs. Main thread only.
class SyncTimeRequest {
public:
    // The profile members it changes.
    std::optional<std::vector<std::string>> Fields() const { return std::vector<std::string>{"DeltaLocalTime"}; }

    // Asks the server's time T (the device's UTC time until it answers) and, on success, sets the record's
    // DeltaLocalTime to T in the device's time zone minus T, in milliseconds, then calls onComplete. Without
    // an answer (no service, refused, failed) the record is left alone and onComplete is not called.
    Engine::Task<> UpdateProfile(DataContainers::ProfileData& record, std::function<void()> onComplete);
    // Raises OnSuccess when the operation succeeded.
    void OnOperationComplete(bool success);

    Engine::Event<void()> OnSuccess;
};

} // namespace VT::Requests
