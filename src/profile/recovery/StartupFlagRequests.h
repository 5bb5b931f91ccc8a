#pragma once

// The operations of the start-up that switch single profile flags. Neither calls the backend, so neither
// fails.

#include "profile/operations/AUpdateProfileOperation.h"

#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// FirstAppOpen = false.
class FirstAppOpenRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"FirstAppOpen"}}; }
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Notification_Requested = true.
class NotificationUpdateRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"Notification_Requested"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
