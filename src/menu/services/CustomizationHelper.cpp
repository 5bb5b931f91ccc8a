/*
 * Keeps a catalogue of skin records and answers questions about it against the player's inventory.
 * Construct supplies the two adapters and fills the catalogue; without a player adapter the player
 * queries answer empty, false, zero or null. _items holds the records in insertion order and
 * _index maps an id to its position there, with Put adding to both together. GetItem may extend
 * the catalogue from the registry while Find only looks, so methods built on one or the other can
 * see different sets.
 */
#include "menu/services/CustomizationHelper.h"

#include "engine/text/Ascii.h"
#include "profile/model/CustomizationModels.h"

#include <utility>

namespace VT::Customization {

using DataContainers::Customization::SlotType;

// Keeps plain pointers to both adapters, so they must outlive their use here. A second call
// rebuilds the catalogue from nothing.
void CustomizationHelper::Construct(IPlayerClientDataAdapter& playerData, IRegistryDataAdapter& registryData) {
    _playerData = &playerData;
    _registryData = &registryData;
    _items.clear();
    _index.clear();
    for (Item& item : registryData.GetAllSkinServerData()) {
        if (item && !item->GetHide()) {
            Put(std::move(item));
        }
    }
    // Hidden limited items still count for a player who owns them.
    for (const auto& entry : playerData.Inventory().Value()) {
        if (!entry) {
            continue;
        }
        Item item = registryData.GetSkinServerData(entry->ItemId);
        if (item && item->GetHide() && item->GetLimited()) {
            Put(std::move(item));
        }
    }
}

// A known id has its record replaced in place, so the positions stored in _index stay valid. With
// A at 0 and B at 1, putting A again overwrites slot 0, and a new C goes to slot 2.
void CustomizationHelper::Put(Item item) {
    const std::string id = item->GetId();
    if (auto found = _index.find(id); found != _index.end()) {
        _items[found->second] = std::move(item);
        return;
    }
    // The size is read before the push, which makes it the position the new record is about to
    // take.
    _index.emplace(id, _items.size());
    _items.push_back(std::move(item));
}

CustomizationHelper::Item CustomizationHelper::Find(std::string_view itemId) const {
    auto found = _index.find(std::string(itemId));
    return found == _index.end() ? nullptr : _items[found->second];
}

// On a miss the registry is asked, but only a hidden limited item is accepted and added. This
// picks up such items gained after Construct; any other uncatalogued item gives null. Ownership is
// not checked here.
CustomizationHelper::Item CustomizationHelper::GetItem(std::string_view itemId) {
    if (Item item = Find(itemId)) {
        return item;
    }
    Item item = _registryData ? _registryData->GetSkinServerData(itemId) : nullptr;
    if (item && item->GetHide() && item->GetLimited()) {
        Put(item);
        return item;
    }
    return nullptr;
}

// Follows inventory order and repeats an item for repeated entries. Because it uses Find, an entry
// whose item is not in the catalogue is left out, even one that GetItem would add.
std::vector<CustomizationHelper::Item> CustomizationHelper::OwnedItems() const {
    std::vector<Item> owned;
    if (!_playerData) {
        return owned;
    }
    for (const auto& entry : _playerData->Inventory().Value()) {
        if (Item item = entry ? Find(entry->ItemId) : nullptr) {
            owned.push_back(std::move(item));
        }
    }
    return owned;
}

bool CustomizationHelper::InventoryIsNew(std::string_view itemId) const {
    if (_playerData) {
        for (const auto& entry : _playerData->Inventory().Value()) {
            if (entry && entry->ItemId == itemId) {
                // The first entry with exactly this id decides; later duplicates are not looked
                // at.
                return entry->IsNew;
            }
        }
    }
    return false;
}

std::vector<CustomizationHelper::Item> CustomizationHelper::ListBaseItemTints(std::string_view baseItemId) {
    std::vector<Item> tints;
    // Must come before the loop: GetItem can append to _items, which would invalidate an iteration
    // already under way.
    Item base = GetItem(baseItemId);
    if (!base || !base->IsBaseSkin()) {
        return tints;
    }
    for (const Item& item : _items) {
        if (Engine::EqualsIgnoreCase(item->GetBaseSkinId(), baseItemId)) {
            tints.push_back(item);
        }
    }
    return tints;
}

// A base skin can be new through its tints. If the owned base is not new but one of its tints is,
// the answer is true with includingTints and false without it.
bool CustomizationHelper::IsNewItem(std::string_view itemId, bool includingTints) {
    // Ownership comes first, so a new tint does not make a base skin new for a player who lacks
    // that base.
    if (!IsItemUnlocked(itemId)) {
        return false;
    }
    Item item = GetItem(itemId);
    // An unknown item is no base item: its own entry decides.
    if (!item || !item->IsBaseSkin()) {
        return InventoryIsNew(itemId);
    }
    if (InventoryIsNew(itemId)) {
        return true;
    }
    if (includingTints) {
        for (const Item& tint : ListBaseItemTints(itemId)) {
            if (InventoryIsNew(tint->GetId())) {
                return true;
            }
        }
    }
    return false;
}

bool CustomizationHelper::IsItemUnlocked(std::string_view itemId) {
    if (_playerData) {
        for (const auto& entry : _playerData->Inventory().Value()) {
            if (entry && Engine::EqualsIgnoreCase(entry->ItemId, itemId)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<CustomizationHelper::Item> CustomizationHelper::ListPlayerBaseSkins() {
    std::vector<Item> skins;
    for (Item& item : OwnedItems()) {
        if (item->IsBaseSkin() && item->GetSlot() == SlotType::Body) {
            skins.push_back(std::move(item));
        }
    }
    return skins;
}

std::vector<CustomizationHelper::Item> CustomizationHelper::ListPlayerItemsOfType(SlotType slot) {
    std::vector<Item> items;
    for (Item& item : OwnedItems()) {
        if (item->GetSlot() == slot) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool CustomizationHelper::PlayerHasTintsOf(std::string_view itemId) {
    if (!_playerData) {
        return false;
    }
    // Walks the inventory rather than _items, since GetItem may append to _items during the loop.
    for (const auto& entry : _playerData->Inventory().Value()) {
        Item item = entry ? GetItem(entry->ItemId) : nullptr;
        if (item && item->GetBaseSkinId() == itemId) {
            return true;
        }
    }
    return false;
}

CustomizationHelper::Item CustomizationHelper::GetPlayerSkin() {
    const auto& customization = _playerData ? _playerData->Customization().Value() : nullptr;
    if (!customization) {
        return nullptr;
    }
    // With the random option set, the fixed RandomSkinShown id is looked up in place of the stored
    // SkinId; no random choice is made here.
    return GetItem(customization->RandomSkin ? RandomSkinShown : std::string_view(customization->SkinId));
}

CustomizationHelper::Item CustomizationHelper::GetPlayerWeapon() {
    const auto& customization = _playerData ? _playerData->Customization().Value() : nullptr;
    if (!customization) {
        return nullptr;
    }
    return GetItem(customization->RandomWeapon ? RandomWeaponShown : std::string_view(customization->WeaponId));
}

std::size_t CustomizationHelper::CountItems(bool playerItems, const Filter& filter) {
    std::size_t count = 0;
    if (playerItems) {
        if (!_playerData) {
            return 0;
        }
        for (const auto& entry : _playerData->Inventory().Value()) {
            Item item = entry ? GetItem(entry->ItemId) : nullptr;
            // The whole conjunction is the condition of the conditional, so an entry adds one only
            // if its item resolves and passes. An empty filter accepts everything, and repeated
            // entries count repeatedly.
            count += item && (!filter || filter(*item)) ? 1 : 0;
        }
        return count;
    }
    for (const Item& item : _items) {
        count += !filter || filter(*item) ? 1 : 0;
    }
    return count;
}

std::vector<CustomizationHelper::Item> CustomizationHelper::FilterItems(bool playerItems, const Filter& filter) {
    std::vector<Item> items;
    // The conditional yields a temporary vector in both cases, a copy when _items is chosen, so
    // moving out of its elements leaves the catalogue intact. Binding to _items directly would
    // empty its slots.
    for (Item& item : playerItems ? OwnedItems() : _items) {
        if (!filter || filter(*item)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

} // namespace VT::Customization
