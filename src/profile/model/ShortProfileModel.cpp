/*
 * Fills the short summary of a profile from either of two sources: a data record, or a full
 * profile model already in memory. Both paths set the same fields, so a new field has to be added
 * to both as well as to the reflection list. They differ in the times: the record carries them as
 * text that must be converted, while the model holds them ready. The result is a set of copied
 * values that does not follow later changes of its source.
 */
#include "profile/model/ShortProfileModel.h"

#include "core/util/TimeUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ProfileModel.h"

namespace VT {

VT_DESCRIBE(ShortProfileModel) {
    VT_FIELD(UserId);
    VT_FIELD(Nickname);
    VT_FIELD(AvatarId);
    VT_FIELD(Level);
    VT_FIELD(LastSeen);
    VT_FIELD(CreatedAt);
    VT_FIELD(LeagueNumber);
    VT_FIELD(LeagueNumberMax);
    VT_FIELD(LeagueStageId);
    VT_FIELD(LeagueStageIdMax);
    VT_FIELD(RealRating);
    VT_FIELD(RealRatingUpdatedTime);
    VT_FIELD(ClanId);
    VT_FIELD(ClanName);
    VT_FIELD(AllowsSendInvite);
    VT_FIELD(AllowsAddThroughProfile);
    VT_FIELD(AllowsFindProfileInSearch);
    VT_FIELD(AllowsFriendsSeeActivity);
    VT_FIELD(Rating);
    VT_FIELD(TutorialBigState);
    VT_FIELD(SerializationVersion);
    VT_FIELD(TeamBattleUnlocked);
    VT_FIELD(GaveGiftsPerDay);
}

namespace {

// The record's texts cannot be absent, only empty: an empty time is taken as absent.
DateTime TimeOrNow(const std::string& text) {
    // The clock is read anew on each call, so a record lacking both times can get slightly
    // different values for LastSeen and CreatedAt.
    return text.empty() ? DateTime::Now() : TimeUtils::InnerTimeToUtc(text);
}

} // namespace

void ShortProfileModel::UpdateFrom(const DataContainers::IProfileData& data) {
    UserId = data.GetUserId();
    Nickname = data.GetNickname();
    AvatarId = data.GetAvatarId();
    RealRating = data.GetRealRating();
    // This time has no fallback to now: its text goes to the conversion even when empty.
    RealRatingUpdatedTime = TimeUtils::InnerTimeToUtc(data.GetRealRatingUpdatedTime());
    Level = data.GetLevel();
    LastSeen = TimeOrNow(data.GetUpdatedAt());
    CreatedAt = TimeOrNow(data.GetCreatedAt());
    // The league may be null. The zeros are then assigned explicitly, because this model may still
    // hold the league of an earlier record.
    const DataContainers::ILeagueData* league = data.GetLeague();
    LeagueNumber = league ? league->GetNumber() : 0;
    LeagueNumberMax = league ? league->GetMaxLeagueNumber() : 0;
    LeagueStageId = league ? league->GetStageId() : 0;
    LeagueStageIdMax = league ? league->GetMaxLeagueStageId() : 0;
    ClanId = data.GetClanId();
    ClanName = data.GetClanName();
    AllowsSendInvite = data.GetAllowsSendInvite();
    AllowsAddThroughProfile = data.GetAllowsAddThroughProfile();
    AllowsFindProfileInSearch = data.GetAllowsFindProfileInSearch();
    AllowsFriendsSeeActivity = data.GetAllowsFriendsSeeActivity();
    Rating = data.GetRating();
    TutorialBigState = data.GetTutorial_Big_State();
    SerializationVersion = data.GetSerializationVersion();
    TeamBattleUnlocked = data.GetTeamBattleUnlocked();
    GaveGiftsPerDay = data.GetGaveGiftsPerDay();
}

// Starts from a new summary, so fields not assigned below keep the defaults given in the class.
ShortProfileModel ShortProfileModel::FromProfileModel(const ProfileModel& profile) {
    ShortProfileModel summary;
    summary.UserId = profile.UserId;
    summary.Nickname = profile.Nickname().Value();
    summary.AvatarId = profile.AvatarId().Value();
    summary.RealRating = profile.RealRating().Value();
    summary.Level = profile.Level().Value();
    summary.RealRatingUpdatedTime = profile.RealRatingUpdatedTime;
    // LastSeen is the profile's update time here too, matching UpdateFrom.
    summary.LastSeen = profile.UpdatedAt;
    summary.CreatedAt = profile.CreatedAt;
    // No else branch is needed: without a league the four numbers stay at their initial 0, the
    // same result UpdateFrom gives.
    if (const auto& league = profile.League().Value()) {
        summary.LeagueNumber = league->Number().Value();
        summary.LeagueNumberMax = league->MaxLeagueNumber;
        summary.LeagueStageId = league->StageId().Value();
        summary.LeagueStageIdMax = league->MaxLeagueStageId;
    }
    summary.ClanId = profile.ClanId().Value();
    summary.ClanName = profile.ClanName;
    summary.AllowsSendInvite = profile.AllowsSendInvite;
    summary.AllowsAddThroughProfile = profile.AllowsAddThroughProfile;
    summary.AllowsFindProfileInSearch = profile.AllowsFindProfileInSearch;
    summary.AllowsFriendsSeeActivity = profile.AllowsFriendsSeeActivity;
    summary.Rating = profile.Rating;
    summary.TutorialBigState = profile.TutorialBigState().Value();
    summary.SerializationVersion = profile.SerializationVersion;
    summary.TeamBattleUnlocked = profile.TeamBattleUnlocked().Value();
    summary.GaveGiftsPerDay = profile.GaveGiftsPerDay;
    return summary;
}

} // namespace VT
