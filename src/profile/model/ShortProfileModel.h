#pragma once

#include "core/util/DateTime.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <cstdint>
#include <string>

namespace VT {

class ProfileModel;

// The summary of a profile shown in lists of other players: the members the backend returns for a short
// profile request.
class ShortProfileModel : public IModel<DataContainers::IProfileData> {
    VT_REFLECTABLE(ShortProfileModel);

public:
    std::string UserId;
    std::string Nickname;
    std::int32_t AvatarId = 0;
    std::int32_t Level = 0;
    DateTime LastSeen;
    DateTime CreatedAt;
    // 0 without a league.
    std::int32_t LeagueNumber = 0;
    std::int32_t LeagueNumberMax = 0;
    std::int32_t LeagueStageId = 0;
    std::int32_t LeagueStageIdMax = 0;
    std::int64_t RealRating = 0;
    DateTime RealRatingUpdatedTime;
    std::string ClanId;
    std::string ClanName;
    bool AllowsSendInvite = false;
    bool AllowsAddThroughProfile = false;
    bool AllowsFindProfileInSearch = false;
    bool AllowsFriendsSeeActivity = false;
    std::int64_t Rating = 0;
    std::int32_t TutorialBigState = 0;
    std::int32_t SerializationVersion = 0;
    bool TeamBattleUnlocked = false;
    DataContainers::NullableList<std::int32_t> GaveGiftsPerDay;

    // A record without an update or creation time (its text empty) was last seen, and created, now.
    void UpdateFrom(const DataContainers::IProfileData& data) override;
    // The summary of a full profile model, from its current values.
    static ShortProfileModel FromProfileModel(const ProfileModel& profile);
};

} // namespace VT
