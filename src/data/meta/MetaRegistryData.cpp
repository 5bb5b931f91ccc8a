/*
 * Gives typed access to the meta records by pairing a record type with its resource path and
 * handing both to RegistryData. Three of its rules are used: GetOrLoad for a single record,
 * GetOrLoadList for a folder whose cached list callers may change, and GetOrLoadArray for a folder
 * they may just read. The two lookups by identifier search the arrays and so go through the same
 * loading. No state is kept here; loading and caching belong to RegistryData. The record headers
 * are included because the class's own header merely forward-declares the types, while the
 * templates are instantiated here.
 */
#include "data/meta/MetaRegistryData.h"

#include "data/meta/BattleRewardData.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/LeagueServerData.h"
#include "data/meta/LoginRewardServerData.h"
#include "data/meta/ProfileDataCreator.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/StoreServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/profile/StoreBundleData.h"
#include "data/registry/RegistryData.h"

namespace VT {

namespace DC = DataContainers;

namespace {
// Shared by the three special offer lists below. Their calls differ by record type alone, so
// moving the folder moves all three together.
constexpr std::string_view SpecialOffers = "DataContainers/Server/SpecialOffers";
}

// The method bears the name of the record class, and inside the class scope the bare name means
// the method. The type is therefore written with DC:: here and in the accessors like it.
std::shared_ptr<DC::ChestControllerData> MetaRegistryData::ChestControllerData() {
    return RegistryData::GetOrLoad<DC::ChestControllerData>("DataContainers/Server/ChestControllerData");
}

// The pointer has to be tested before use: ProfileDataCreator treats null as the record missing
// from the data, logs it and goes on without a league position.
std::shared_ptr<DC::TrophyRoad::TrophyRoadServerData> MetaRegistryData::TrophyRoadServerData() {
    return RegistryData::GetOrLoad<DC::TrophyRoad::TrophyRoadServerData>(
        "DataContainers/Server/TrophyRoad/TrophyRoadServerData");
}

std::shared_ptr<DC::DailyOfferServerData> MetaRegistryData::DailyOfferServerData() {
    return RegistryData::GetOrLoad<DC::DailyOfferServerData>("DataContainers/Server/DailyOffer/DailyOfferServerData");
}

std::shared_ptr<DC::BattleRewardData> MetaRegistryData::BattleRewardData() {
    return RegistryData::GetOrLoad<DC::BattleRewardData>("DataContainers/Server/BattleRewardData");
}

std::shared_ptr<DC::RatingServerData> MetaRegistryData::RatingServerData() {
    return RegistryData::GetOrLoad<DC::RatingServerData>("DataContainers/Server/RatingServerData");
}

std::shared_ptr<DC::TeamRatingServerData> MetaRegistryData::TeamRatingServerData() {
    return RegistryData::GetOrLoad<DC::TeamRatingServerData>("DataContainers/Server/TeamRatingServerData");
}

// Requested again for every generated profile. Null is handled there as well, by falling back on
// an empty record.
std::shared_ptr<DC::ProfileGenerationData> MetaRegistryData::ProfileGenerationData() {
    return RegistryData::GetOrLoad<DC::ProfileGenerationData>("DataContainers/Server/ProfileGenerationData");
}

std::shared_ptr<DC::LevelUpWindowData> MetaRegistryData::LevelUpWindowData() {
    return RegistryData::GetOrLoad<DC::LevelUpWindowData>("DataContainers/Server/LevelUpWindowData");
}

std::shared_ptr<DC::ChangeNameBalance> MetaRegistryData::ChangeNameBalance() {
    return RegistryData::GetOrLoad<DC::ChangeNameBalance>("DataContainers/Server/ChangeNameBalance");
}

// The record is called GiftForFriend in the data, unlike its class, so the path cannot be derived
// from the type.
std::shared_ptr<DC::FriendGiftBalanceData> MetaRegistryData::FriendGiftData() {
    return RegistryData::GetOrLoad<DC::FriendGiftBalanceData>("DataContainers/Server/Currencies/GiftForFriend");
}

std::shared_ptr<DC::TutorialUIServerData> MetaRegistryData::TutorialUIServerData() {
    return RegistryData::GetOrLoad<DC::TutorialUIServerData>(
        "DataContainers/Server/TutorialSteps/TutorialUIServerData");
}

std::shared_ptr<DC::TutorialGPServerData> MetaRegistryData::TutorialGPServerData() {
    return RegistryData::GetOrLoad<DC::TutorialGPServerData>(
        "DataContainers/Server/TutorialSteps/TutorialGPServerData");
}

std::shared_ptr<DC::DailyQuestGameplayServerData> MetaRegistryData::DailyQuestGameplayServerData() {
    return RegistryData::GetOrLoad<DC::DailyQuestGameplayServerData>(
        "DataContainers/Server/DailyQuests/DailyQuestGameplayServerData");
}

std::shared_ptr<DC::Customization::CustomizationServerData> MetaRegistryData::CustomizationServerData() {
    return RegistryData::GetOrLoad<DC::Customization::CustomizationServerData>(
        "DataContainers/Server/Customization/CustomizationServerData");
}

std::shared_ptr<DC::LoginReward::LoginRewardServerData> MetaRegistryData::LoginRewardServerData() {
    return RegistryData::GetOrLoad<DC::LoginReward::LoginRewardServerData>(
        "DataContainers/Server/LoginRewardServerData");
}

std::shared_ptr<DC::UILeagueData> MetaRegistryData::UILeagueData() {
    return RegistryData::GetOrLoad<DC::UILeagueData>("DataContainers/Application/League/UILeagueData");
}

std::shared_ptr<DC::New::StoreServerData> MetaRegistryData::GetStoreServerData() {
    return RegistryData::GetOrLoad<DC::New::StoreServerData>("DataContainers/Server/Store/StoreServerData");
}

// The reference is to the registry's own list, so an entry added or removed by one caller is seen
// by the next. Clearing the list makes the next call load the folder again.
std::vector<std::shared_ptr<DC::SpecialOfferServerData>>& MetaRegistryData::SpecialOfferServerData() {
    return RegistryData::GetOrLoadList<DC::SpecialOfferServerData>(SpecialOffers);
}

std::vector<std::shared_ptr<DC::SpecialOfferCellServerData>>& MetaRegistryData::SpecialOfferItemServerData() {
    return RegistryData::GetOrLoadList<DC::SpecialOfferCellServerData>(SpecialOffers);
}

std::vector<std::shared_ptr<DC::StoreBundleData>>& MetaRegistryData::SpecialOfferBundleDatas() {
    return RegistryData::GetOrLoadList<DC::StoreBundleData>(SpecialOffers);
}

// The steps have a subfolder of their own; the two single tutorial records above lie directly in
// TutorialSteps.
std::vector<std::shared_ptr<DC::TutorialStepServerDataNew>>& MetaRegistryData::TutorialStepServerData() {
    return RegistryData::GetOrLoadList<DC::TutorialStepServerDataNew>("DataContainers/Server/TutorialSteps/Steps");
}

// Const, so callers cannot add or drop entries as they can with the lists above. An empty result
// is kept too, so records that appear in the folder later are not picked up by calling again.
const std::vector<std::shared_ptr<DC::Customization::SkinMeta>>& MetaRegistryData::SkinCardMetaData() {
    return RegistryData::GetOrLoadArray<DC::Customization::SkinMeta>("DataContainers/Server/Customization/Skins/Meta");
}

const std::vector<std::shared_ptr<DC::TrophyRoad::LeagueMetaData>>& MetaRegistryData::LeagueMetaData() {
    return RegistryData::GetOrLoadArray<DC::TrophyRoad::LeagueMetaData>("DataContainers/Server/TrophyRoad/Meta");
}

// Goes through the accessor instead of the path, so the array is loaded if this is its first use
// and the path is written in one place.
std::shared_ptr<DC::Customization::SkinMeta> MetaRegistryData::GetSkinCardMetaById(std::string_view id) {
    return RegistryData::FindById(SkinCardMetaData(), id);
}

std::shared_ptr<DC::TrophyRoad::LeagueMetaData> MetaRegistryData::GetLeagueMetaDataById(std::string_view id) {
    return RegistryData::FindById(LeagueMetaData(), id);
}

} // namespace VT
