#include "data/profile/SpecialOfferBalanceData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(SpecialOfferBalanceData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(TitleId).JsonName("titleId");
    VT_FIELD(DescriptionId).JsonName("descriptionId");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(StartDate).JsonName("startDate");
    VT_FIELD(EndDate).JsonName("endDate");
    VT_FIELD(Duration).JsonName("duration");
    VT_FIELD(Destroy).JsonName("destroy");
    VT_FIELD(Bundles).JsonName("cells");
}

VT_DESCRIBE(SpecialOfferCellBalanceData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(AppStoreId).JsonName("appStoreId");
    VT_FIELD(LocalizationId).JsonName("localizationId");
    VT_FIELD(LocalizationArgs).JsonName("localizationArgs");
    VT_FIELD(PriceCount).JsonName("priceCount");
    VT_FIELD(PriceType).JsonName("priceType");
    VT_FIELD(ValueMultiplier).JsonName("valueMultiplayer");
    VT_FIELD(ShowValueMultiplier).JsonName("showValueMultiplier");
    VT_FIELD(ItemIds).JsonName("itemIds");
}

} // namespace VT::DataContainers
