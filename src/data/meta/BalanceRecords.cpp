// Registrations of the small balance records: login rewards, gifts, friends, names, clans, level-ups.

#include "data/json/DataAssets.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/LoginRewardServerData.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

namespace VT::DataContainers::LoginReward {

VT_DESCRIBE(LoginRewardData) {
    VT_FIELD(Id);
    VT_FIELD(Amount);
}

// The records with the DataAsset base are the ones also passed to VT_DATA_ASSET. Entry types such
// as LoginRewardData have no such base and are just described.
VT_DESCRIBE(LoginRewardServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ActionLengthDays);
    VT_FIELD(Rewards);
}
VT_DATA_ASSET(LoginRewardServerData);

} // namespace VT::DataContainers::LoginReward

namespace VT::DataContainers {

VT_DESCRIBE(GiftBalanceData) {
    VT_FIELD(ItemId);
    VT_FIELD(Count);
}

VT_DESCRIBE(FriendGiftBalanceData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Gifts);
}
VT_DATA_ASSET(FriendGiftBalanceData);

VT_DESCRIBE(FriendItemViewData) {
    VT_BASE(Engine::DataAsset);
    // The two backgrounds and the icons carry both ignore marks, for JSON and for merging; the
    // colours and texts below carry neither.
    VT_FIELD(FriendBackground).JsonIgnore().MergeIgnore();
    VT_FIELD(InviteBackground).JsonIgnore().MergeIgnore();
    VT_FIELD(PlaceIcons).JsonIgnore().MergeIgnore();
    VT_FIELD(OnlineTextColor);
    VT_FIELD(OfflineTextColor);
    VT_FIELD(InvitedTextColor);
    VT_FIELD(InSquadTextColor);
    VT_FIELD(BattlingTextColor);
    VT_FIELD(UnknownTextColor);
    VT_FIELD(SearchingTextColor);
    VT_FIELD(OnlineText);
    VT_FIELD(OfflineText);
    VT_FIELD(InvitedText);
    VT_FIELD(InSquadText);
    VT_FIELD(PlayingFFAText);
    VT_FIELD(PlayingDUELText);
    VT_FIELD(PlayingTeamText);
    VT_FIELD(UnknownText);
    VT_FIELD(SearchingText);
}
VT_DATA_ASSET(FriendItemViewData);

VT_DESCRIBE(FriendsSearchSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MinRating);
    VT_FIELD(MaxRating);
    VT_FIELD(DeltaRating);
    VT_FIELD(DefaultDeltaRating);
    VT_FIELD(SearchingCount);
}
VT_DATA_ASSET(FriendsSearchSettings);

VT_DESCRIBE(ChangeNameBalance) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ChangeNamePrice);
}
VT_DATA_ASSET(ChangeNameBalance);

VT_DESCRIBE(ClanCreationData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MinimumRatingStep);
    VT_FIELD(RatingMin);
    VT_FIELD(RatingMax);
    VT_FIELD(ClanCreateCost);
}
VT_DATA_ASSET(ClanCreationData);

// The nested entry type has a description of its own, apart from the window record that holds a
// list of them.
VT_DESCRIBE(LevelUpWindowData::UnlockedParameters) {
    VT_FIELD(Level);
    VT_FIELD(Parameters);
}

VT_DESCRIBE(LevelUpWindowData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(LevelUnlockedParameters);
}
VT_DATA_ASSET(LevelUpWindowData);

// Looks for an exact level and returns the first match. With entries for levels 2 and 5, level 5
// finds the second entry and level 3 gives null, not the nearest one. The result points into this
// record, so the caller must not free it or keep it after the list changes.
const NullableList<std::string>* LevelUpWindowData::GetLevelUnlockedParameters(std::int32_t level) const {
    if (LevelUnlockedParameters) {
        for (const auto& entry : *LevelUnlockedParameters) {
            if (entry.Level == level) {
                // The list pointed to is itself nullable, so a non-null result does not promise
                // that it holds values.
                return &entry.Parameters;
            }
        }
    }
    return nullptr;
}

} // namespace VT::DataContainers
