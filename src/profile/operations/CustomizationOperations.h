#pragma once

// What the player owns and wears: unlocking inventory items (gifts, chests, the shop), buying a customization
// item, marking items seen, equipping, and marking a bought customization offer.

#include "data/meta/SkinServerData.h"
#include "data/profile/DailyOfferData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Adds the item to the inventory when it is not there yet (new, stamped with the server time), puts the
// item's tints first in their offer pools and takes the item out of its own pool. Never refused.
class PlayerUnlockInventoryItemRequest : public AUpdateProfileOperation {
public:
    explicit PlayerUnlockInventoryItemRequest(std::string itemId) : ItemId(std::move(itemId)) {}

    std::string ItemId;

    // The customization offer pool of a rarity: Common 0, Rare 1, Epic and Legendary 2; none otherwise.
    static std::optional<std::size_t> PoolOf(DataContainers::Customization::SkinRarity rarity);

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"Inventory", "CustomizationOfferPools"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Adds, in order, every id not yet owned; no pool changes. Refused for an empty list.
class PlayerUnlockInventoryItemsRequest : public AUpdateProfileOperation {
public:
    std::vector<std::string> Items;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Inventory"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Marks an owned item seen; refused when the item is not owned.
class PlayerSetInventoryItemIsNewRequest : public AUpdateProfileOperation {
public:
    explicit PlayerSetInventoryItemIsNewRequest(std::string itemId) : ItemId(std::move(itemId)) {}

    std::string ItemId;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Inventory"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Charges a Gem price to Gems or a Gold price to Monet, then unlocks the item. Other price types charge
// nothing (store-paid or free items). Refused, charging nothing, when the balance is short.
class PlayerBuyCustomizationItemRequest : public AUpdateProfileOperation {
public:
    PlayerBuyCustomizationItemRequest(std::string itemId, DataContainers::PriceType priceType, float price)
        : ItemId(std::move(itemId)), PriceType(priceType), Price(price) {}

    std::string ItemId;
    DataContainers::PriceType PriceType;
    float Price;
    // The outcome and the amount missing (0 unless the balance was short).
    std::function<void(bool success, float needed)> OnResultAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    float _needed = 0;
};

// Wears an item in the body or weapon slot, a random choice for the slot, or an emote at an index of the
// free-for-all or team list. A slot or index the profile has not is an argument error (the operation fails).
class PlayerSetCustomizationRequest : public AUpdateProfileOperation {
public:
    PlayerSetCustomizationRequest(std::string itemId, DataContainers::Customization::SlotType slot)
        : _itemId(std::move(itemId)), _slotType(slot) {}

    static std::shared_ptr<PlayerSetCustomizationRequest> Random(DataContainers::Customization::SlotType slot);
    static std::shared_ptr<PlayerSetCustomizationRequest> Emote(std::string itemId, std::int32_t gameMode,
                                                                std::int32_t index);

    std::optional<std::vector<std::string>> Fields() const override { return {{"Customization"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    bool _random = false;
    std::string _itemId;
    DataContainers::Customization::SlotType _slotType;
    std::int32_t _index = 0;
    std::int32_t _gameMode = 0;
};

// Records a body tint (or a base body itself) as the chosen tint of its base body, adding or replacing the
// entry. Fails for an id that is not a body item.
class CustomizationSetRecolorRequest : public AUpdateProfileOperation {
public:
    explicit CustomizationSetRecolorRequest(std::string recolorId) : RecolorId(std::move(recolorId)) {}

    std::string RecolorId;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CustomizationChosenRecolors"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Marks the customization offer of the item bought; refused when no offer has that item.
class CustomizationOfferChangePurchasedRequest : public AUpdateProfileOperation {
public:
    explicit CustomizationOfferChangePurchasedRequest(std::string offerId) : OfferId(std::move(offerId)) {}

    std::string OfferId;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Makes the store bundle purchase buy customization items and mark customization offers with the operations
// above. The client calls it at start-up.
void InstallCustomizationOperations();

} // namespace VT::Requests
