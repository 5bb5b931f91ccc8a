#pragma once

// The small profile operations: single profile values, the analytics counters, the backend's pending
// commands, and a forced whole-profile save.

#include "core/util/DateTime.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// LastDateTimeInApp = dateTime, as server time text.
class PlayerSetLastDateTimeInApp : public AUpdateProfileOperation {
public:
    DateTime dateTime;

    std::optional<std::vector<std::string>> Fields() const override { return {{"LastDateTimeInApp"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerSetPreferredTeam : public AUpdateProfileOperation {
public:
    std::string PreferredTeam;

    std::optional<std::vector<std::string>> Fields() const override { return {{"PreferredTeam"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Counts a won match toward the rate-the-game window; the count stops at the window's MatchesCount. Fails
// for a defeat, at the count, or (logged) without the window's game data.
class PlayerSetWinCountForRateWindow : public AUpdateProfileOperation {
public:
    bool IsVictory = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"WinCount"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The three chest offsets = Offset.
class SetRandomOffsetRequest : public AUpdateProfileOperation {
public:
    std::int32_t Offset = 0;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"RandomChestOffset", "RandomRankedChestOffset", "RandomLegendaryChestOffset"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// AnalyticsData.LastClientVersion = Version.
class UpdateLastClientVersion : public AUpdateProfileOperation {
public:
    std::string Version;

    std::optional<std::vector<std::string>> Fields() const override { return {{"AnalyticsData"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Whether other players may send the player team invites.
class PlayerChangeAllowsSendInviteRequest : public AUpdateProfileOperation {
public:
    bool AllowSendInvite = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"AllowsSendInvite"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The three privacy choices; `onCompleted` runs once the change has succeeded.
class PlayerChangePrivacySettingsRequest : public AUpdateProfileOperation {
public:
    PlayerChangePrivacySettingsRequest(bool allowsAddThroughProfile, bool allowsFindProfileInSearch,
                                       bool allowsFriendsSeeActivity, std::function<void()> onCompleted = nullptr)
        : _allowsAddThroughProfile(allowsAddThroughProfile), _allowsFindProfileInSearch(allowsFindProfileInSearch),
          _allowsFriendsSeeActivity(allowsFriendsSeeActivity), _onCompleted(std::move(onCompleted)) {}

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"AllowsAddThroughProfile", "AllowsFindProfileInSearch", "AllowsFriendsSeeActivity"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    bool _allowsAddThroughProfile;
    bool _allowsFindProfileInSearch;
    bool _allowsFriendsSeeActivity;
    std::function<void()> _onCompleted;
};

// Marks the profile's first verified in-app purchase.
class FirstInApp : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"FirstInApp"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Marks the first opening of the store window in the analytics record; the whole profile is saved.
class PlayerFirstBankOpenRequest : public AUpdateProfileOperation {
public:
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Writes into AnalyticsData every value that is given (an empty text is a value); the others stay.
class UpdateAnalyticsDataRequest : public AUpdateProfileOperation {
public:
    std::optional<std::string> AB_TestId;
    std::optional<std::string> AB_TestGroup;
    std::optional<std::string> FirstClientVersion;
    std::optional<std::string> LastClientVersion;
    std::optional<std::string> NetworkName;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> Country;
    std::optional<std::int32_t> MatchNum;
    std::optional<std::int32_t> FFA_First;
    std::optional<std::int32_t> FFA_Second;
    std::optional<std::int32_t> FFA_Third;
    std::optional<std::int32_t> FFA_Fourth;
    std::optional<std::int32_t> FFA_Fifth;
    std::optional<std::int32_t> FFA_Sixth;
    std::optional<std::int32_t> FFA_Abandons;
    std::optional<std::int32_t> FFA_Kills;
    std::optional<std::int32_t> FFA_Assists;
    std::optional<std::int32_t> FFA_Deaths;
    std::optional<std::int32_t> TeamWins;
    std::optional<std::int32_t> TeamLosses;
    std::optional<std::int32_t> TeamAbandons;
    std::optional<std::int32_t> TeamKills;
    std::optional<std::int32_t> TeamAssists;
    std::optional<std::int32_t> TeamDeaths;
    std::optional<std::int32_t> CountBank;
    std::optional<std::int32_t> CountOfferReal;
    std::optional<std::int32_t> CountOfferInGame;
    std::optional<std::int32_t> LastBank;
    std::optional<std::int32_t> LastOfferReal;
    std::optional<std::int32_t> LastOfferInGame;
    std::optional<std::int32_t> TotalDonations;
    std::optional<std::int32_t> TotalRequests;
    std::optional<std::int32_t> LastMatch;
    std::optional<std::int32_t> MatchesWithBots;
    std::optional<float> SpentDollars;
    std::optional<float> SpentBank;
    std::optional<float> SpentOfferReal;
    std::optional<float> SpentOfferInGame;
    std::optional<float> PriceFirst;
    std::optional<float> PriceLast;
    std::optional<std::int64_t> IdleChestTimeUnix;

    // The record of gems spent in the game: one more in-game offer, the gems added to the spent total, the
    // server's time now.
    static std::shared_ptr<UpdateAnalyticsDataRequest> InGameSpend(const DataContainers::ProfileData& rod,
                                                                   std::int32_t gems);

    std::optional<std::vector<std::string>> Fields() const override { return {{"AnalyticsData"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Applies the backend's pending commands ("RealRating", "Nickname"; "forceUpdate" and "forceUpdateFields"
// are known and change nothing; others are skipped). Succeeds even when the command request fails, so
// the (possibly unchanged) values are saved.
class UpdateFromCommandRequest : public AUpdateProfileOperation {
public:
    // (operation success and command request success, the handled command names in the backend's order).
    Engine::Event<void(bool success, const std::vector<std::string>& handledCommands)> OnRequestComplete;

    std::optional<std::vector<std::string>> Fields() const override { return {{"RealRating", "Nickname"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    bool _requestSucceeded = false;
    std::vector<std::string> handledCommands;
};

// A whole-profile save that one instance at a time can ask for: while one's save has not been accepted,
// further ones fail and add nothing.
class SaveProfile : public AUpdateProfileOperation {
    VT_REFLECTABLE(SaveProfile);

public:
    // Soft-reset state, false at start.
    static bool AlreadySaving;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationPersisted() override;
};

} // namespace VT::Requests
