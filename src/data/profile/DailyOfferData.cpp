/*
 * Registers prices, daily offers with their slots, and special offers with their cells for
 * reflection.
 */
#include "data/profile/DailyOfferData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(Price) {
    VT_FIELD(Type);
    VT_FIELD(Count);
}

VT_DESCRIBE(DailyOfferData) {
    VT_FIELD(GUID);
    VT_FIELD(ItemId);
    VT_FIELD(UnselectCount);
    VT_FIELD(RarityIndex);
    VT_FIELD(OfferType);
    VT_FIELD(Purchased);
    VT_FIELD(LeagueGlobalStageId);
    VT_FIELD(LeagueNumber);
    // Optional, so an offer without a fixed price stays distinct from one priced at 0 gems.
    VT_FIELD(FixedPrice);
    VT_FIELD(IsNew);
}

VT_DESCRIBE(DailyOfferSlotData) {
    VT_FIELD(DailyOfferRarityList);
}

VT_DESCRIBE(SpecialOfferCellData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(AppStoreId);
    VT_FIELD(League);
    VT_FIELD(PurchasesLeft);
}

VT_DESCRIBE(SpecialOfferData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(EndDate);
    // One list has three names: CellData in C++, CellClientDatas in JSON and SpecialOfferCells in
    // the view.
    VT_FIELD(CellData).JsonName("CellClientDatas");
    VT_FIELD(IsNew);
}

} // namespace VT::DataContainers
