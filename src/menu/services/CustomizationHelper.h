#pragma once

// Which skins, weapons and emotes exist, which the player owns, which are new and what the player wears:
// the one question point of the customization screens, the hero podium and the trophy road's skin cells.

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace VT::Customization {

class ICustomizationHelper {
public:
    using Item = std::shared_ptr<DataContainers::Customization::ISkinServerData>;
    using Filter = std::function<bool(const DataContainers::Customization::ISkinServerData&)>;

    virtual ~ICustomizationHelper() = default;
    // The tints of a base item (its id compared without letter case); empty for a tint or an unknown id.
    virtual std::vector<Item> ListBaseItemTints(std::string_view baseItemId) = 0;
    virtual bool IsNewItem(std::string_view itemId, bool includingTints) = 0;
    // Owned, the id compared without letter case.
    virtual bool IsItemUnlocked(std::string_view itemId) = 0;
    virtual std::vector<Item> ListPlayerBaseSkins() = 0;
    virtual std::vector<Item> ListPlayerItemsOfType(DataContainers::Customization::SlotType slot) = 0;
    virtual bool PlayerHasTintsOf(std::string_view itemId) = 0;
    virtual Item GetItem(std::string_view itemId) = 0;
    virtual Item GetPlayerSkin() = 0;
    virtual Item GetPlayerWeapon() = 0;
    // A null filter passes every item.
    virtual std::size_t CountItems(bool playerItems, const Filter& filter) = 0;
    virtual std::vector<Item> FilterItems(bool playerItems, const Filter& filter) = 0;
};

// The item table is every skin the game data does not hide, and the hidden limited items the player owns
// when the helper is constructed; other hidden limited items join it when first asked for. Owned items are
// taken in inventory order.
class CustomizationHelper : public Engine::MonoBehaviour, public ICustomizationHelper, public Engine::IInjectable {
    VT_INJECTABLE(CustomizationHelper);

public:
    // What a random skin or weapon choice shows.
    static constexpr std::string_view RandomSkinShown = "skin_01_03_01";
    static constexpr std::string_view RandomWeaponShown = "weapon_035";

    void Construct(IPlayerClientDataAdapter& playerData, IRegistryDataAdapter& registryData);

    std::vector<Item> ListBaseItemTints(std::string_view baseItemId) override;
    bool IsNewItem(std::string_view itemId, bool includingTints) override;
    bool IsItemUnlocked(std::string_view itemId) override;
    std::vector<Item> ListPlayerBaseSkins() override;
    std::vector<Item> ListPlayerItemsOfType(DataContainers::Customization::SlotType slot) override;
    bool PlayerHasTintsOf(std::string_view itemId) override;
    Item GetItem(std::string_view itemId) override;
    Item GetPlayerSkin() override;
    Item GetPlayerWeapon() override;
    std::size_t CountItems(bool playerItems, const Filter& filter) override;
    std::vector<Item> FilterItems(bool playerItems, const Filter& filter) override;

private:
    void Put(Item item);
    // The table's item, without the hidden-item fallback.
    Item Find(std::string_view itemId) const;
    // The owned items the table holds, in inventory order.
    std::vector<Item> OwnedItems() const;
    // The IsNew of the inventory entry of exactly that id; false without one.
    bool InventoryIsNew(std::string_view itemId) const;

    IPlayerClientDataAdapter* _playerData = nullptr;
    IRegistryDataAdapter* _registryData = nullptr;
    // In the order the items joined; the index by id.
    std::vector<Item> _items;
    std::unordered_map<std::string, std::size_t> _index;
};

} // namespace VT::Customization
