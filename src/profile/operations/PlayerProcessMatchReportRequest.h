#pragma once

#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace VT::Requests {

// Applies one finished match's report to the profile: rating (duels, and team battles when they are rated),
// analytics, keys, gold and kills, today's wins, the bot-rating streaks, the amulet counter and the last
// results. A nested step that fails drops the whole edit.
class PlayerProcessMatchReportRequest : public AUpdateProfileOperation {
public:
    std::string MatchID;
    std::int32_t Place = 0;
    std::int32_t RatingDelta = 0;
    std::int32_t CoinsDelta = 0;
    std::int32_t KillCount = 0;
    std::int32_t AmuletsChange = 0;
    std::int32_t AssistsCount = 0;
    bool Died = false;
    std::int32_t CurrentMode = 0;
    bool Abandoned = false;
    std::int32_t BotRatingDelta = 0;
    // Once the save holding the change was accepted.
    std::function<void()> OnCompleted;

    // The amulets the kill chests can hold: KillsNeedCount for every kill chest that is Unlocked or Harvested
    // and not being opened.
    static std::int32_t GetAmuletsCapacity(const DataContainers::ProfileData& rod);

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationPersisted() override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    void UpdateAmulets(DataContainers::ProfileData& rod) const;
};

} // namespace VT::Requests
