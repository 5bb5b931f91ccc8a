#pragma once

// The flying gems of a gem pack bought in the platform store: prepared before the purchase, flown into the
// gem counter when it succeeds, dropped when it fails.

#include "engine/core/MonoBehaviour.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"

#include <optional>

namespace VT::DataContainers {
class ChestServerData;
class CurrencyServerData;
} // namespace VT::DataContainers

namespace VT::Shop {

class IStoreBundleBuyView {
public:
    virtual ~IStoreBundleBuyView() = default;
    virtual void InitView() = 0;
    virtual void PrepareCurrencyAnimation(const DataContainers::CurrencyServerData* currency, int count,
                                          int initialCount, bool restore) = 0;
    virtual void PrepareChestAnimation(const DataContainers::ChestServerData* chest, bool restore) = 0;
    virtual void PlaySuccessAnimation() = 0;
    virtual void PlayFailedAnimation() = 0;
};

class StoreCurrencyBundleBuyView : public Engine::MonoBehaviour, public IStoreBundleBuyView {
public:
    static constexpr const char* PurchaseCompleteSound = "shop_purchase_complete";

    void InitView() override { _animationParams.reset(); }
    // A restored purchase flies from the tile, a new one from the zero point.
    void PrepareCurrencyAnimation(const DataContainers::CurrencyServerData* currency, int count, int initialCount,
                                  bool restore) override;
    void PrepareChestAnimation(const DataContainers::ChestServerData*, bool) override {}
    void PlaySuccessAnimation() override;
    void PlayFailedAnimation() override;
    bool Prepared() const { return _animationParams.has_value(); }

private:
    std::optional<MainMenu::BuyCurrencyAnimation::CurrencyAnimationParams> _animationParams;
};

} // namespace VT::Shop
