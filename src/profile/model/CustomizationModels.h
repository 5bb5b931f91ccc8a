#pragma once

// The profile's customization, inventory and in-app purchase models, as the profile model holds them.
// Owned by the online-services work, which gives them their behaviour; here each mirrors its record under
// the record's member names, which is what filling the profile model and converting it back need.

#include "data/profile/IAPTransactionData.h"
#include "data/profile/ProfileCustomizationData.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VT::Models {

class ProfileCustomizationModel : public IModel<DataContainers::IProfileCustomizationData> {
    VT_REFLECTABLE(ProfileCustomizationModel);

public:
    std::string SkinId;
    std::string WeaponId;
    std::string GhostId;
    DataContainers::NullableList<std::string> EmotesFFA;
    DataContainers::NullableList<std::string> EmotesTeam;
    DataContainers::NullableList<std::string> EmotesDuel;
    bool RandomSkin = false;
    bool RandomWeapon = false;
    bool RandomGhost = false;
    // (old, new) as an update stores a different skin or weapon id, before the members after it are stored.
    Engine::Event<void(std::string, std::string)> OnSkinIdChanged;
    Engine::Event<void(std::string, std::string)> OnWeaponIdChanged;

    void UpdateFrom(const DataContainers::IProfileCustomizationData& data) override;
};

class ProfileInventoryItemModel : public IModel<DataContainers::IProfileInventoryItemData> {
    VT_REFLECTABLE(ProfileInventoryItemModel);

public:
    std::string ItemId;
    std::int64_t UnlockedAt = 0;
    bool IsNew = false;

    void UpdateFrom(const DataContainers::IProfileInventoryItemData& data) override;
};

class IAPTransactionModel : public IModel<DataContainers::IIAPTransactionData> {
    VT_REFLECTABLE(IAPTransactionModel);

public:
    std::string GUID;
    std::string TransactionId;
    std::int32_t Status = 0;
    std::optional<DataContainers::IAPPurchaseAnalyticsData> AnalyticsData;
    std::string InternalData;
    std::string Receipt;
    std::string VendorResponse;

    void UpdateFrom(const DataContainers::IIAPTransactionData& data) override;
};

} // namespace VT::Models
