#pragma once

#include "engine/reflect/HandlerList.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Stores the device's time-zone offset in the profile: DeltaLocalTime, the milliseconds from a UTC time to
// the device's local one at the server's time. The start-up runs it when the stored offset is negative. It
// takes the registry's TimeService (Push::TimeService) when it runs.
class SyncTimeRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"DeltaLocalTime"}}; }

    // Asks the server's time T and, on success, sets DeltaLocalTime to T in the device's time zone minus T,
    // in milliseconds, and completes. Without an answer (no service, refused, failed) the record is left alone
    // and the operation fails.
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    // Raises OnSuccess when the operation succeeded.
    void OnOperationComplete(bool success) override;

    Engine::Event<void()> OnSuccess;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace VT::Requests
