#pragma once

// The registry's typed accessors of the meta records. The registry cannot name these types (they are
// built on it), so its accessors for them live here; each is the registry's single-record, list or array
// rule at the record's resource path.

#include <memory>
#include <string_view>
#include <vector>

namespace VT::DataContainers {
class ChestControllerData;
class DailyOfferServerData;
class SpecialOfferServerData;
class SpecialOfferCellServerData;
class StoreBundleData;
class BattleRewardData;
class RatingServerData;
class TeamRatingServerData;
class ProfileGenerationData;
class LevelUpWindowData;
class ChangeNameBalance;
class FriendGiftBalanceData;
class TutorialUIServerData;
class TutorialGPServerData;
class TutorialStepServerDataNew;
class DailyQuestGameplayServerData;
class UILeagueData;
namespace TrophyRoad {
class TrophyRoadServerData;
class LeagueMetaData;
} // namespace TrophyRoad
namespace LoginReward {
class LoginRewardServerData;
}
namespace Customization {
class CustomizationServerData;
class SkinMeta;
} // namespace Customization
namespace New {
class StoreServerData;
}
} // namespace VT::DataContainers

namespace VT {

class MetaRegistryData {
public:
    // One record each ("DataContainers/Server/..." unless noted).
    static std::shared_ptr<DataContainers::ChestControllerData> ChestControllerData();
    static std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadServerData> TrophyRoadServerData();
    static std::shared_ptr<DataContainers::DailyOfferServerData> DailyOfferServerData();
    static std::shared_ptr<DataContainers::BattleRewardData> BattleRewardData();
    static std::shared_ptr<DataContainers::RatingServerData> RatingServerData();
    static std::shared_ptr<DataContainers::TeamRatingServerData> TeamRatingServerData();
    static std::shared_ptr<DataContainers::ProfileGenerationData> ProfileGenerationData();
    static std::shared_ptr<DataContainers::LevelUpWindowData> LevelUpWindowData();
    static std::shared_ptr<DataContainers::ChangeNameBalance> ChangeNameBalance();
    static std::shared_ptr<DataContainers::FriendGiftBalanceData> FriendGiftData();
    static std::shared_ptr<DataContainers::TutorialUIServerData> TutorialUIServerData();
    static std::shared_ptr<DataContainers::TutorialGPServerData> TutorialGPServerData();
    static std::shared_ptr<DataContainers::DailyQuestGameplayServerData> DailyQuestGameplayServerData();
    static std::shared_ptr<DataContainers::Customization::CustomizationServerData> CustomizationServerData();
    static std::shared_ptr<DataContainers::LoginReward::LoginRewardServerData> LoginRewardServerData();
    // "DataContainers/Application/League/UILeagueData".
    static std::shared_ptr<DataContainers::UILeagueData> UILeagueData();
    static std::shared_ptr<DataContainers::New::StoreServerData> GetStoreServerData();

    // Folder lists: the cached list itself, loaded again while it is empty.
    static std::vector<std::shared_ptr<DataContainers::SpecialOfferServerData>>& SpecialOfferServerData();
    static std::vector<std::shared_ptr<DataContainers::SpecialOfferCellServerData>>& SpecialOfferItemServerData();
    static std::vector<std::shared_ptr<DataContainers::StoreBundleData>>& SpecialOfferBundleDatas();
    static std::vector<std::shared_ptr<DataContainers::TutorialStepServerDataNew>>& TutorialStepServerData();

    // Folder arrays: loaded once, even when empty.
    static const std::vector<std::shared_ptr<DataContainers::Customization::SkinMeta>>& SkinCardMetaData();
    static const std::vector<std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData>>& LeagueMetaData();
    static std::shared_ptr<DataContainers::Customization::SkinMeta> GetSkinCardMetaById(std::string_view id);
    static std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id);
};

} // namespace VT
