#pragma once

#include "engine/core/MonoBehaviour.h"
#include "menu/shop/purchase/BuyWindow.h"

namespace VT::Shop {

// The customization buy window's content until the customization screens bring theirs (the item's information
// cell, the buy and OK buttons): the window still shows the price and buys through the buy system.
class UnbuiltBuyCustomizationContent : public Engine::MonoBehaviour, public IBuyItemPresenter {
public:
    void CreateItem(IStoreBundleModel& /*model*/) override {}
    void Prepare() override {}
    void Success() override {}
    void Fail() override {}
    void Dispose() override {}
};

} // namespace VT::Shop
