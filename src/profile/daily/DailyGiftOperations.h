#pragma once

// The daily gift chain: drawn on the first day check of a day once the last chain is claimed to its end,
// its gifts becoming takeable one after another, each claim starting the wait of the next.

#include "core/util/DateTime.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <functional>
#include <optional>
#include <string>

namespace VT::Requests {

// Draws a new chain when the old one is idle and no chain was drawn and no gift claimed today (or always,
// with IgnoreChecks). Always succeeds.
class DailyQuestGiftGetRequest : public AUpdateProfileOperation {
public:
    std::function<void()> OnSuccess;
    bool IgnoreChecks = false;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    void UpdateGifts(DataContainers::ProfileData& rod, const DateTime& now) const;
};

// Moves the gift one state on: its wait starts, it is acquired once due, it is claimed. Fails for an
// unknown gift and for an acquiring gift not yet due.
class DailyQuestProcessGiftRequest : public AUpdateProfileOperation {
public:
    std::string GiftGUID;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Grants the gift and its quest points, claims it and starts the wait of the next gift of the chain
// (the first after the last). Fails for an unknown gift or when a step fails.
class DailyQuestGiftClaimRequest : public AUpdateProfileOperation {
public:
    std::string GiftGUID;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace VT::Requests
