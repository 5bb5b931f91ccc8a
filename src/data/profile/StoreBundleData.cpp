#include "data/profile/StoreBundleData.h"

#include "data/json/DataAssets.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

ItemViewList& StoreBundleData::GetItemList() {
    if (!_itemListInterface) {
        ItemViewList& views = _itemListInterface.emplace();
        if (_itemList) {
            views.assign(_itemList->begin(), _itemList->end());
        }
    }
    return *_itemListInterface;
}

BonusViewList& StoreBundleBonusData::GetBonusList() {
    if (!_bonusDataInterfaceList) {
        BonusViewList& views = _bonusDataInterfaceList.emplace();
        if (_bonusList) {
            views.assign(_bonusList->begin(), _bonusList->end());
        }
    }
    return *_bonusDataInterfaceList;
}

VT_DESCRIBE(ItemData) {
    VT_FIELD(GUID);
    VT_FIELD(ItemId);
    VT_FIELD(Count);
}

VT_DESCRIBE(BonusData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(Count);
}

VT_DESCRIBE(StoreBundleData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(_priceType).Private().JsonName("PriceType");
    VT_FIELD(Name);
    VT_FIELD(IapId);
    VT_FIELD(Price);
    VT_FIELD(IapPrice);
    VT_FIELD(IsIap);
    VT_FIELD(Type);
    VT_FIELD(_itemList);
    VT_INTERNAL(_itemListInterface);
}
VT_DATA_ASSET(StoreBundleData);

VT_DESCRIBE(StoreBundleBonusData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(_bonusList);
    VT_INTERNAL(_bonusDataInterfaceList);
}
VT_DATA_ASSET(StoreBundleBonusData);

VT_DESCRIBE(StoreBundlePurchasedData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_FIELD(Purchased);
}

VT_DESCRIBE(StoreBundleTypeData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_FIELD(OfferId);
    VT_FIELD(Type);
}

VT_DESCRIBE(StoreBundleAnalyticsData) {
    VT_FIELD(Id);
    VT_FIELD(ByOffer);
    VT_FIELD(OfferId);
    VT_FIELD(ReasonItemId);
}

VT_DESCRIBE(SpecialOfferProfitData) {
    VT_BASE(Identified);
    VT_FIELD(Profit);
}
VT_DATA_ASSET(SpecialOfferProfitData);

VT_DESCRIBE(StoreBundleProfitData) {
    VT_BASE(Identified);
    VT_FIELD(Profit);
}
VT_DATA_ASSET(StoreBundleProfitData);

} // namespace VT::DataContainers
