/*
 * Copies the profile record's daily and special offers into models and registers those models'
 * members with the type registry. Each UpdateFrom overwrites its own model from one record, so a
 * model can be reused for another offer. A special offer also carries its cells along, through
 * ModelUtils::UpdateList.
 */
#include "profile/model/OfferModels.h"

#include "core/util/TimeUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ModelUtils.h"

namespace VT::Models {

VT_DESCRIBE(DailyOfferModel) {
    VT_FIELD(GUID);
    VT_FIELD(ItemId);
    VT_FIELD(UnselectCount);
    VT_FIELD(RarityIndex);
    VT_FIELD(OfferType);
    VT_FIELD(Purchased);
    VT_FIELD(LeagueGlobalStageId);
    VT_FIELD(LeagueNumber);
    VT_FIELD(FixedPrice);
    VT_FIELD(IsNew);
}

VT_DESCRIBE(DailyOfferSlotModel) {
    VT_FIELD(DailyOfferRarityList);
}

VT_DESCRIBE(SpecialOfferCellModel) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(AppStoreId);
    VT_FIELD(Purchased);
    VT_FIELD(PurchasesLeft);
    VT_FIELD(League);
}

VT_DESCRIBE(SpecialOfferModel) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(EndDate);
    VT_FIELD(IsNew);
    VT_PROPERTY(CellData, CellData);
}

void DailyOfferModel::UpdateFrom(const DataContainers::IDailyOfferData& data) {
    GUID = data.GetGUID();
    ItemId = data.GetItemId();
    UnselectCount = data.GetUnselectCount();
    RarityIndex = data.GetRarityIndex();
    OfferType = data.GetOfferType();
    Purchased = data.GetPurchased();
    LeagueGlobalStageId = data.GetLeagueGlobalStageId();
    LeagueNumber = data.GetLeagueNumber();
    FixedPrice = data.GetFixedPrice();
    IsNew = data.GetIsNew();
}

void DailyOfferSlotModel::UpdateFrom(const DataContainers::IDailyOfferSlotData& data) {
    // The list stays nullable here, so an absent list remains distinct from an empty one.
    DailyOfferRarityList = data.GetDailyOfferRarityList();
}

void SpecialOfferCellModel::UpdateFrom(const DataContainers::ISpecialOfferCellData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    AppStoreId = data.GetAppStoreId();
    League = data.GetLeague();
    PurchasesLeft = data.GetPurchasesLeft();
    // Worked out from the count and not read from the record, so PurchasesLeft has to be set
    // first: 1 left gives false, 0 gives true.
    Purchased = PurchasesLeft < 1;
}

void SpecialOfferModel::UpdateFrom(const DataContainers::ISpecialOfferData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    IsNew = data.GetIsNew();
    EndDate = TimeUtils::InnerTimeToUtc(data.GetEndDate());
    // Cells are matched by position: when the first of two cells goes, the first model takes over
    // the second cell's data and the last model is dropped.
    ModelUtils::UpdateList(_cellData, data.GetSpecialOfferCells());
}

} // namespace VT::Models
