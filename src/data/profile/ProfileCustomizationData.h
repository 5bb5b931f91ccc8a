/*
 * Holds the equipment, the chosen customization and the unlocked items as value records behind
 * interfaces. The getters are read-only except for the emote lists, which also have overloads
 * returning a changeable reference to the record's own list. The constness of the caller's
 * reference decides which overload runs: IProfileData returns a const IProfileCustomizationData,
 * so readers of the profile view get the read-only one.
 */
#pragma once

// The profile's equipment, chosen customization and unlocked customization items.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

class IEquipmentData {
public:
    virtual ~IEquipmentData() = default;
    VT_VIEW(const std::string&, BodyId);
    VT_VIEW(const std::string&, WeaponId);
};

class EquipmentData : public IEquipmentData {
    VT_REFLECTABLE(EquipmentData);

public:
    std::string BodyId;
    // A different field from the WeaponId of ProfileCustomizationData; the two records share the
    // name, and nothing here keeps them equal.
    std::string WeaponId;

    VT_VIEW_OF(BodyId)
    VT_VIEW_OF(WeaponId)
};

class IProfileCustomizationData {
public:
    virtual ~IProfileCustomizationData() = default;
    VT_VIEW(const std::string&, SkinId);
    VT_VIEW(const std::string&, WeaponId);
    VT_VIEW(const std::string&, GhostId);
    VT_VIEW(bool, RandomSkin);
    VT_VIEW(bool, RandomWeapon);
    VT_VIEW(bool, RandomGhost);
    // The emote lists can be changed through the view.
    virtual const NullableList<std::string>& GetEmotesFFA() const = 0;
    // Chosen for a non-const reference even when the caller only reads, since overload resolution
    // goes by the constness of the object.
    virtual NullableList<std::string>& GetEmotesFFA() = 0;
    virtual const NullableList<std::string>& GetEmotesTeam() const = 0;
    virtual NullableList<std::string>& GetEmotesTeam() = 0;
    virtual const NullableList<std::string>& GetEmotesDuel() const = 0;
    virtual NullableList<std::string>& GetEmotesDuel() = 0;
};

// The chosen customization, with the emotes per mode.
class ProfileCustomizationData : public IProfileCustomizationData {
    VT_REFLECTABLE(ProfileCustomizationData);

public:
    std::string SkinId;
    std::string WeaponId;
    std::string GhostId;
    NullableList<std::string> EmotesFFA;
    NullableList<std::string> EmotesTeam;
    NullableList<std::string> EmotesDuel;
    // Pick at random each match.
    bool RandomSkin = false;
    // The flags stand beside SkinId, WeaponId and GhostId and setting one does not clear the
    // identifier, so code that picks an item has to look at both.
    bool RandomWeapon = false;
    bool RandomGhost = false;

    // Both overloads are written out because each overrides its own pure virtual. They return the
    // same member, so a change made through the non-const one is seen through the other.
    const NullableList<std::string>& GetEmotesFFA() const override { return EmotesFFA; }
    NullableList<std::string>& GetEmotesFFA() override { return EmotesFFA; }
    const NullableList<std::string>& GetEmotesTeam() const override { return EmotesTeam; }
    NullableList<std::string>& GetEmotesTeam() override { return EmotesTeam; }
    const NullableList<std::string>& GetEmotesDuel() const override { return EmotesDuel; }
    NullableList<std::string>& GetEmotesDuel() override { return EmotesDuel; }

    VT_VIEW_OF(SkinId)
    VT_VIEW_OF(WeaponId)
    VT_VIEW_OF(GhostId)
    VT_VIEW_OF(RandomSkin)
    VT_VIEW_OF(RandomWeapon)
    VT_VIEW_OF(RandomGhost)
};

class IProfileInventoryItemData {
public:
    virtual ~IProfileInventoryItemData() = default;
    VT_VIEW(const std::string&, ItemId);
    VT_VIEW(std::int64_t, UnlockedAt);
    VT_VIEW(bool, IsNew);
};

// One unlocked customization item.
class ProfileInventoryItemData : public IProfileInventoryItemData {
    VT_REFLECTABLE(ProfileInventoryItemData);

public:
    std::string ItemId;
    // When it was unlocked.
    std::int64_t UnlockedAt = 0;
    bool IsNew = false;

    VT_VIEW_OF(ItemId)
    VT_VIEW_OF(UnlockedAt)
    VT_VIEW_OF(IsNew)
};

} // namespace VT::DataContainers
