/*
 * Lists the balance document's members for reflection, so that JSON reading and the overlay can
 * reach them by name. The names are spelled as in the header, and documents use them as their
 * keys. The header only forward-declares the record classes, so the record headers are included
 * here. The order follows the declarations, which makes the two lists easy to compare when a
 * member is added.
 */
#include "data/balance/GameServerData.h"

#include "data/balance/BalanceRecords.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/LoginRewardServerData.h"
#include "data/meta/ProfileDataCreator.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(GameServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(BalanceVersion);
    VT_FIELD(GameplayBalanceVersion);
    VT_FIELD(ActualSerializationVersion);
    VT_FIELD(CardsData);
    VT_FIELD(CardsMetaData);
    VT_FIELD(ModifierData);
    // The list is typed by a base class; an element such as StunBuffData is created as the class
    // its "$type" names.
    VT_FIELD(BuffData);
    VT_FIELD(ChestsData);
    VT_FIELD(currencyServerDatas);
    VT_FIELD(StoreItemServerDatas);
    VT_FIELD(BattleRewardData);
    VT_FIELD(BotNicknames);
    VT_FIELD(CardDonationData);
    VT_FIELD(ChestControllerData);
    VT_FIELD(TrophyRoadServerData);
    VT_FIELD(VoidtideServerData);
    VT_FIELD(ManaRegenTime);
    VT_FIELD(PlayerServerData);
    VT_FIELD(PrisonData);
    VT_FIELD(RatingServerData);
    VT_FIELD(TeamRatingServerData);
    VT_FIELD(RootTrapData);
    VT_FIELD(SunRayData);
    VT_FIELD(CardUpgradeServerData);
    VT_FIELD(DailyOfferServerData);
    VT_FIELD(SocialNetworksData);
    VT_FIELD(SpecialOfferServerData);
    VT_FIELD(SpecialOfferItemServerDatas);
    VT_FIELD(TutorialStepServerDatas);
    VT_FIELD(GameReviewsWindowData);
    VT_FIELD(StartMatchData);
    VT_FIELD(ChangeNameBalance);
    VT_FIELD(TutorialUIServerData);
    VT_FIELD(TutorialGPServerData);
    VT_FIELD(GiftForFriendData);
    VT_FIELD(WeakDevicesServerData);
    VT_FIELD(AirdropData);
    // Same class as the member above but a record of its own, so a document may carry either one
    // alone.
    VT_FIELD(AirdropDataLocA);
    VT_FIELD(GameServerRegions);
    VT_FIELD(AnalyticParams);
    VT_FIELD(ProfileGenerationData);
    VT_FIELD(StoreBundleBonusDataList);
    VT_FIELD(StoreBundleProfitDataList);
    VT_FIELD(SpecialOfferProfitDataList);
    VT_FIELD(LoginRewardServerData);
    // This and the next two are plain values that cannot be null: a document without them reads as
    // 3, true and Both.
    VT_FIELD(BotRatingChange);
    VT_FIELD(TeamBattleRatingEnabled);
    VT_FIELD(MainGameMode);
}

} // namespace VT::DataContainers
