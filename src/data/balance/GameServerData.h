/*
 * Holds one balance document in memory: version values, lists of records, single records and a few
 * plain settings. Lists and single records start null, which marks them as not carried, while the
 * plain values start at usable defaults. Records are held by shared pointer, so the overlay can
 * take over an object of the document as it is, which it does for a tutorial step without a
 * built-in match.
 */
#pragma once

// The backend's balance document. The overlay lays every record it carries over the built-in record of the same
// kind (BalanceRegistryData::SetDynamic); a member left out or null changes nothing.

#include "data/profile/RecordView.h"
#include "data/records/GameModeRecords.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
class CardDonationData;
}

namespace VT::DataContainers {

// A declaration is enough for a shared pointer member; code that reads a record's own members must
// include that record's header.
class AirdropData;
class AnalyticParamsData;
class BattleRewardData;
class BotNicknames;
class BuffData;
class CardMetaData;
class CardUpgradeServerData;
class ChangeNameBalance;
class ChestControllerData;
class ChestServerData;
class CurrencyServerData;
class DailyOfferServerData;
class FriendGiftBalanceData;
class GameReviewsWindowData;
class GameServerRegionsServerData;
class ManaRegenTime;
class ModifierServerData;
class PlayerServerData;
class PrisonData;
class ProfileGenerationData;
class RatingServerData;
class RootTrapData;
class SocialNetworksData;
class SpecialOfferProfitData;
class SpecialOfferServerData;
class StartMatchData;
class StoreBundleBonusData;
class StoreBundleData;
class StoreBundleProfitData;
class SunRayData;
class TeamRatingServerData;
class TutorialGPServerData;
class TutorialStepServerDataNew;
class TutorialUIServerData;
class VoidtideServerData;
class WeakDevicesServerData;
class WeaponCardServerData;
namespace TrophyRoad {
class TrophyRoadServerData;
}
namespace LoginReward {
class LoginRewardServerData;
}

class GameServerData : public Engine::DataAsset {
    VT_REFLECTABLE(GameServerData);

public:
    // Null and empty differ here: a null list was not carried, an empty one was. The elements are
    // pointers too, so they can be null on their own.
    template <class T> using Records = NullableList<std::shared_ptr<T>>;

    std::string BalanceVersion;
    std::string GameplayBalanceVersion;
    std::int32_t ActualSerializationVersion = 0;
    // Matched to the built-in cards by Id. A card without a built-in match is passed over, so a
    // document can tune cards but not add them.
    Records<WeaponCardServerData> CardsData;
    Records<CardMetaData> CardsMetaData;
    // Tunes a modifier's own values only. The Buffs inside an entry have no effect; buffs are
    // tuned through BuffData below, by their own Id, even when nested in another buff.
    Records<ModifierServerData> ModifierData;
    // Each element names its class in "$type".
    Records<DataContainers::BuffData> BuffData;
    Records<ChestServerData> ChestsData;
    Records<CurrencyServerData> currencyServerDatas;
    Records<StoreBundleData> StoreItemServerDatas;
    // Where a member has the name of its class, the type is written with its namespace, since the
    // plain name would mean the member inside this class.
    std::shared_ptr<DataContainers::BattleRewardData> BattleRewardData;
    std::shared_ptr<DataContainers::BotNicknames> BotNicknames;
    std::shared_ptr<VT::CardDonationData> CardDonationData;
    std::shared_ptr<DataContainers::ChestControllerData> ChestControllerData;
    std::shared_ptr<TrophyRoad::TrophyRoadServerData> TrophyRoadServerData;
    std::shared_ptr<DataContainers::VoidtideServerData> VoidtideServerData;
    std::shared_ptr<DataContainers::ManaRegenTime> ManaRegenTime;
    std::shared_ptr<DataContainers::PlayerServerData> PlayerServerData;
    std::shared_ptr<DataContainers::PrisonData> PrisonData;
    std::shared_ptr<DataContainers::RatingServerData> RatingServerData;
    std::shared_ptr<DataContainers::TeamRatingServerData> TeamRatingServerData;
    std::shared_ptr<DataContainers::RootTrapData> RootTrapData;
    std::shared_ptr<DataContainers::SunRayData> SunRayData;
    std::shared_ptr<DataContainers::CardUpgradeServerData> CardUpgradeServerData;
    std::shared_ptr<DataContainers::DailyOfferServerData> DailyOfferServerData;
    std::shared_ptr<DataContainers::SocialNetworksData> SocialNetworksData;
    // Offers may share an Id; an entry then changes only the first built-in offer that has it.
    Records<DataContainers::SpecialOfferServerData> SpecialOfferServerData;
    Records<StoreBundleData> SpecialOfferItemServerDatas;
    // Unlike cards and offers, a step without a built-in match is added at the end of the steps.
    Records<TutorialStepServerDataNew> TutorialStepServerDatas;
    std::shared_ptr<DataContainers::GameReviewsWindowData> GameReviewsWindowData;
    std::shared_ptr<DataContainers::StartMatchData> StartMatchData;
    std::shared_ptr<DataContainers::ChangeNameBalance> ChangeNameBalance;
    std::shared_ptr<DataContainers::TutorialUIServerData> TutorialUIServerData;
    std::shared_ptr<DataContainers::TutorialGPServerData> TutorialGPServerData;
    std::shared_ptr<FriendGiftBalanceData> GiftForFriendData;
    std::shared_ptr<DataContainers::WeakDevicesServerData> WeakDevicesServerData;
    std::shared_ptr<DataContainers::AirdropData> AirdropData;
    // A second record of the AirdropData class. The two can even share an Id, so the member, not
    // the key, decides which built-in record is changed.
    std::shared_ptr<DataContainers::AirdropData> AirdropDataLocA;
    std::shared_ptr<GameServerRegionsServerData> GameServerRegions;
    std::shared_ptr<AnalyticParamsData> AnalyticParams;
    std::shared_ptr<DataContainers::ProfileGenerationData> ProfileGenerationData;
    Records<StoreBundleBonusData> StoreBundleBonusDataList;
    Records<StoreBundleProfitData> StoreBundleProfitDataList;
    Records<SpecialOfferProfitData> SpecialOfferProfitDataList;
    std::shared_ptr<LoginReward::LoginRewardServerData> LoginRewardServerData;
    // Also the answer of the registry's accessor before any document is applied.
    std::int32_t BotRatingChange = 3;
    bool TeamBattleRatingEnabled = true;
    DataContainers::MainGameMode MainGameMode = DataContainers::MainGameMode::Both;
};

} // namespace VT::DataContainers
