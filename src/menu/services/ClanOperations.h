#pragma once

// The profile operations of clans and squads: the clan the profile names, the clan and squad last left,
// founding a clan, card donations and the time of the next card request.

#include "data/messages/ChatTypeHelper.h"
#include "data/profile/RecordView.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {
class HelpNotificationModel;
}

namespace VT::Requests {

// A balance list's entry for a global league stage: a stage past the list's end takes its last entry, one
// below its start the first; 0 for an empty list.
std::int32_t StageEntry(const DataContainers::NullableList<std::int32_t>& list, std::int32_t stage);

class PlayerChangeClanRequest : public AUpdateProfileOperation {
public:
    // None clears them.
    std::optional<std::string> ClanId;
    std::optional<std::string> ClanName;

    std::optional<std::vector<std::string>> Fields() const override { return {{"ClanId", "ClanName"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class ChangePrevClanId : public AUpdateProfileOperation {
public:
    std::string ClanId;
    std::optional<std::vector<std::string>> Fields() const override { return {{"PrevClanId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class ChangePrevSquadId : public AUpdateProfileOperation {
public:
    std::string SquadId;
    std::optional<std::vector<std::string>> Fields() const override { return {{"PrevSquadId"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Founds a clan for CLAN_CREATE_COST gold, from level 2; every refusal tells ResultAction why. The founding
// sends name, country and description; the banner, minimum rating and access type are then applied to the
// new clan as its first edit.
class PlayerCreateClan : public AUpdateProfileOperation {
public:
    static constexpr std::int32_t CLAN_CREATE_COST = 1000;
    using Result = std::function<void(bool success, const std::string& textKey, std::optional<std::int32_t> extra)>;

    std::string ClanName;
    std::string ClanDescription;
    std::string ClanBannerId;
    std::string Country;
    std::int32_t MinimumRating = 0;
    DataContainers::ClanAccessType AccessType = DataContainers::ClanAccessType::Public;
    Result ResultAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    void Tell(const std::string& key, std::optional<std::int32_t> extra = std::nullopt) const;
};

// Gives cards to a clan-mate's card request within the daily and per-request limits, for gold and
// experience. Every refusal drops the whole edit, a daily reset made in the same run included.
class PlayerClanDonateRequest : public AUpdateProfileOperation {
public:
    enum class OpResult : std::int32_t {
        NOT_ENOUGH_CARDS = 0,
        DAILY_LIMIT = 1,
        PER_REQUEST_LIMIT = 2,
        SERVER_ERROR = 3,
        OK = 4
    };

    std::shared_ptr<Models::HelpNotificationModel> HelpNotification;
    std::int32_t DonateAmount = 1;
    std::int32_t SoftReward = 0;
    std::int32_t ExpReward = 0;
    OpResult Result = OpResult::SERVER_ERROR;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// The earliest time of the player's next card request: the server's time plus the request delay.
class PlayerNextClanHelpTimeUpdateRequest : public AUpdateProfileOperation {
public:
    std::optional<std::int32_t> MinutesOverride;

    std::optional<std::vector<std::string>> Fields() const override { return {{"NextHelpRequestDateTime"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace VT::Requests
