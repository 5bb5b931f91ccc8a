#pragma once

// Purchases for game currency (chests, card copies, currency items), the store bundle purchase that composes
// them, and adding and spending currency.

#include "data/profile/ChestData.h"
#include "data/profile/DailyOfferData.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {
class IStoreBundleData;
}

namespace VT::Requests {

// Buys one chest, which arrives unlocked in BoughtChests. Fails when the balance does not cover the price.
class PlayerBuyStandardChestRequest : public AUpdateProfileOperation {
public:
    std::string ChestId;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    float Price = 0;
    std::string PurchaseGUID;
    DataContainers::ChestSource ChestSource = DataContainers::ChestSource::Unknown;
    // The outcome and the amount missing.
    std::function<void(bool, float)> OnResultAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    float _missing = 0;
};

// Buys Count chests one by one, each paid, and queues each for opening; any failure drops them all.
class PlayerBuyAndHarvestStandardChestRequest : public AUpdateProfileOperation {
public:
    std::string ChestId;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    float Price = 0;
    std::string PurchaseGUID;
    DataContainers::ChestSource ChestSource = DataContainers::ChestSource::Unknown;
    std::int32_t Count = 0;
    bool ByOffer = false;
    std::string OfferId;
    // Only the first chest is paid: the price is a whole bundle's (the store purchase's).
    bool ChargeOnce = false;
    std::function<void(bool, float)> OnResultAction;

    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    float _missing = 0;
};

// Buys copies of a card. Lacking currency it succeeds without change and reports false with the missing amount.
class PlayerBuyCardRequest : public AUpdateProfileOperation {
public:
    std::string CardId;
    std::int32_t Count = 0;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    std::optional<std::string> PriceTypeLocal;
    float Price = 0;
    bool ByOffer = false;
    std::string OfferId;
    std::string Source = "Unknown";
    std::function<void(bool, float)> OnResultAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    float _missing = 0;
};

// Pays for a currency item and grants the currency of its record.
class PlayerBuyCurrencyRequest : public AUpdateProfileOperation {
public:
    std::string CurrencyId;
    std::optional<std::string> ItemId;
    std::int32_t Count = 0;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    std::optional<std::string> PriceTypeLocal;
    float Price = 0;
    bool ByOffer = false;
    std::string OfferId;
    std::function<void()> OnPreResultAction;
    std::function<void(bool, float)> OnResultAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    float _needed = 0;
};

class PlayerAddCurrencyRequest : public AUpdateProfileOperation {
public:
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    std::int32_t Count = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Monet", "Gems"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerSpendMoneyRequest : public AUpdateProfileOperation {
public:
    explicit PlayerSpendMoneyRequest(std::int32_t amount) : _amount(amount) {}

    std::optional<std::vector<std::string>> Fields() const override { return {{"Monet"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    std::int32_t _amount;
};

// The purchases a store bundle composes that other features own: marking the daily or customization offer a
// bundle came from, and buying a customization skin. Each makes the nested operation; while one is not set,
// the stand-in fails (logged), so nothing is granted unmarked or unpaid. Soft-reset state.
class StorePurchaseSteps {
    VT_REFLECTABLE(StorePurchaseSteps);

public:
    using OfferMark = std::function<std::shared_ptr<AUpdateProfileOperation>(const std::string& offerId)>;
    using SkinPurchaseMaker = std::function<std::shared_ptr<AUpdateProfileOperation>(
        const std::string& skinId, DataContainers::PriceType priceType, float price,
        std::function<void(bool, float)> onResult)>;

    static void SetDailyOfferMark(OfferMark make) { _dailyOfferMark = std::move(make); }
    static void SetCustomizationOfferMark(OfferMark make) { _customizationOfferMark = std::move(make); }
    static void SetSkinPurchase(SkinPurchaseMaker make) { _skinPurchase = std::move(make); }

    static std::shared_ptr<AUpdateProfileOperation> DailyOfferMark(const std::string& offerId);
    static std::shared_ptr<AUpdateProfileOperation> CustomizationOfferMark(const std::string& offerId);
    static std::shared_ptr<AUpdateProfileOperation> SkinPurchase(const std::string& skinId,
                                                                 DataContainers::PriceType priceType, float price,
                                                                 std::function<void(bool, float)> onResult);

private:
    static OfferMark _dailyOfferMark;
    static OfferMark _customizationOfferMark;
    static SkinPurchaseMaker _skinPurchase;
};

// Buys a store bundle: one nested purchase per item kind (card, chest, currency, skin), then the mark of the
// offer it came from, all as one edit, with the purchase funnel's steps "2" and "3". The bundle's price is
// charged once, by the first item's purchase; in-app bundles (USD) are granted without charge.
class PlayerBuyStoreItemRequest : public AUpdateProfileOperation {
public:
    std::shared_ptr<DataContainers::IStoreBundleData> StoreBundleData;
    std::optional<std::string> PriceTypeLocal;
    // Success (and nothing missing), and the amount missing.
    std::function<void(bool, float)> OnCompleted;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    const std::string _step2 = "2";
    const std::string _step3 = "3";
    float _needed = 0;
};

} // namespace VT::Requests
