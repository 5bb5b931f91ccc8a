/*
 * Describes the customization, inventory and purchase models to reflection and fills each from its
 * record. Most members are plainly assigned, but the skin and weapon ids go through a helper that
 * raises an event when the value differs, so handlers run in the middle of an update.
 */
#include "profile/model/CustomizationModels.h"

#include "engine/reflect/TypeBuilder.h"

#include <utility>

namespace VT::Models {

VT_DESCRIBE(ProfileCustomizationModel) {
    VT_FIELD(SkinId);
    VT_FIELD(WeaponId);
    VT_FIELD(GhostId);
    VT_FIELD(EmotesFFA);
    VT_FIELD(EmotesTeam);
    VT_FIELD(EmotesDuel);
    VT_FIELD(RandomSkin);
    VT_FIELD(RandomWeapon);
    VT_FIELD(RandomGhost);
}

VT_DESCRIBE(ProfileInventoryItemModel) {
    VT_FIELD(ItemId);
    VT_FIELD(UnlockedAt);
    VT_FIELD(IsNew);
}

VT_DESCRIBE(IAPTransactionModel) {
    VT_FIELD(GUID);
    VT_FIELD(TransactionId);
    VT_FIELD(Status);
    VT_FIELD(AnalyticsData);
    VT_FIELD(InternalData);
    VT_FIELD(Receipt);
    VT_FIELD(VendorResponse);
}

namespace {

// Replaces the member and reports the change. An equal value returns early, so refilling from an
// unchanged record raises nothing.
void Store(std::string& member, const std::string& value, const Engine::Event<void(std::string, std::string)>& changed) {
    if (member == value) {
        return;
    }
    // The new value is in place before the event goes out: going from "a" to "b", handlers receive
    // ("a", "b") and already read "b" from the model.
    std::string old = std::exchange(member, value);
    changed.Invoke(std::move(old), member);
}

} // namespace

void ProfileCustomizationModel::UpdateFrom(const DataContainers::IProfileCustomizationData& data) {
    // The order shows to handlers: when the skin event fires, WeaponId and the members after it
    // still hold the previous record's values.
    Store(SkinId, data.GetSkinId(), OnSkinIdChanged);
    Store(WeaponId, data.GetWeaponId(), OnWeaponIdChanged);
    GhostId = data.GetGhostId();
    EmotesFFA = data.GetEmotesFFA();
    EmotesTeam = data.GetEmotesTeam();
    EmotesDuel = data.GetEmotesDuel();
    RandomSkin = data.GetRandomSkin();
    RandomWeapon = data.GetRandomWeapon();
    RandomGhost = data.GetRandomGhost();
}

void ProfileInventoryItemModel::UpdateFrom(const DataContainers::IProfileInventoryItemData& data) {
    ItemId = data.GetItemId();
    UnlockedAt = data.GetUnlockedAt();
    IsNew = data.GetIsNew();
}

void IAPTransactionModel::UpdateFrom(const DataContainers::IIAPTransactionData& data) {
    GUID = data.GetGUID();
    TransactionId = data.GetTransactionId();
    Status = data.GetStatus();
    const DataContainers::IIAPPurchaseAnalyticsData* analytics = data.GetPurchaseAnalytics();
    // The analytics are optional in the record. Without them the copy from an earlier update must
    // be dropped, or it would be paired with the new transaction.
    if (!analytics) {
        AnalyticsData.reset();
    } else {
        // emplace replaces an earlier value with a fresh one, so nothing of the old analytics
        // remains. The fields are then copied one by one through the record's interface.
        DataContainers::IAPPurchaseAnalyticsData& copy = AnalyticsData.emplace();
        copy.Price = analytics->GetPrice();
        copy.PriceType = analytics->GetPriceType();
        copy.OfferType = analytics->GetOfferType();
        copy.OfferId = analytics->GetOfferId();
        copy.BundleId = analytics->GetBundleId();
        copy.Amount = analytics->GetAmount();
        copy.LocalPrice = analytics->GetLocalPrice();
    }
    InternalData = data.GetInternalData();
    Receipt = data.GetReceipt();
    VendorResponse = data.GetVendorResponse();
}

} // namespace VT::Models
