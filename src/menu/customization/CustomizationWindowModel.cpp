/*
 * Answers the customization window's queries by asking the helper each time, and turns profile
 * changes into typed events. Construct supplies the collaborators, Initialize attaches to the
 * inventory and to the current customization model, and OnDestroy detaches again. In between, a
 * new inventory entry or a changed worn id is resolved to an item through the helper before
 * listeners hear of it. The setters send requests and leave this object's fields untouched.
 */
#include "menu/customization/CustomizationWindowModel.h"

#include "profile/operations/CustomizationOperations.h"

#include <utility>

namespace VT::MainMenuClasses::Customization::Model {

using DataContainers::Customization::ISkinServerData;
using DataContainers::Customization::SlotType;
using Helper = VT::Customization::CustomizationHelper;

namespace {

// A recolor names its base through a non-empty base id, so a body without one is itself a base. A
// body whose base id is "x" fails the test.
bool IsBaseBody(const ISkinServerData& item) {
    return item.GetSlot() == SlotType::Body && item.GetBaseSkinId().empty();
}

} // namespace

void CustomizationWindowModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                         IRegistryDataAdapter& registryDataAdapter,
                                         VT::Customization::ICustomizationHelper& helper) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
    _helper = &helper;
}

void CustomizationWindowModel::Initialize() {
    if (!_playerClientDataAdapter) {
        return;
    }
    // Dropping earlier subscriptions first lets Initialize run again without a change being
    // handled twice; a repeat call also moves the id handlers to the model the adapter holds by
    // then.
    Unsubscribe();
    _inventory.Follow(*_playerClientDataAdapter, {this, &CustomizationWindowModel::InventoryItemAdded});
    _customization = _playerClientDataAdapter->Customization().Value();
    if (_customization) {
        _customization->OnSkinIdChanged += {this, &CustomizationWindowModel::SkinIdChanged};
        _customization->OnWeaponIdChanged += {this, &CustomizationWindowModel::WeaponIdChanged};
    }
}

// Detaches from the stored model rather than asking the adapter again, since the adapter may hold
// a different one by now. The reset makes a second call skip the id handlers.
void CustomizationWindowModel::Unsubscribe() {
    _inventory.Leave();
    if (_customization) {
        _customization->OnSkinIdChanged -= {this, &CustomizationWindowModel::SkinIdChanged};
        _customization->OnWeaponIdChanged -= {this, &CustomizationWindowModel::WeaponIdChanged};
        _customization.reset();
    }
}

void CustomizationWindowModel::OnDestroy() {
    Unsubscribe();
}

void CustomizationWindowModel::InventoryItemAdded(std::shared_ptr<Models::ProfileInventoryItemModel> entry) {
    if (!entry || !_helper) {
        return;
    }
    // The entry is used for its id alone; one the helper cannot resolve is dropped, so added-item
    // listeners receive no null from here.
    Item item = _helper->GetItem(entry->ItemId);
    if (!item) {
        return;
    }
    // The slot is read before the item is moved into the event. An emote entry, for example,
    // reaches OnEmoteAdded alone, and a slot outside these three raises nothing.
    switch (item->GetSlot()) {
    case SlotType::Body:
        OnSkinAdded.Invoke(std::move(item));
        break;
    case SlotType::Weapon:
        OnWeaponAdded.Invoke(std::move(item));
        break;
    case SlotType::Emote:
        OnEmoteAdded.Invoke(std::move(item));
        break;
    default:
        break;
    }
}

void CustomizationWindowModel::SkinIdChanged(std::string oldValue, std::string newValue) {
    // Compares old and new so that a rewrite of the same id stays silent: "a" to "b" raises the
    // event with the item for "b", while "a" to "a" or "a" to an empty id raises nothing.
    if (!newValue.empty() && newValue != oldValue && _helper) {
        OnUsedSkinChangedEvent.Invoke(_helper->GetItem(newValue));
    }
}

void CustomizationWindowModel::WeaponIdChanged(std::string oldValue, std::string newValue) {
    if (!newValue.empty() && newValue != oldValue && _helper) {
        OnUsedWeaponChangedEvent.Invoke(_helper->GetItem(newValue));
    }
}

std::vector<CustomizationWindowModel::Item> CustomizationWindowModel::GetBaseBodiesData() {
    return _helper ? _helper->ListPlayerBaseSkins() : std::vector<Item>{};
}

std::vector<CustomizationWindowModel::Item> CustomizationWindowModel::GetBodiesData() {
    return _helper ? _helper->ListPlayerItemsOfType(SlotType::Body) : std::vector<Item>{};
}

std::vector<CustomizationWindowModel::Item> CustomizationWindowModel::GetWeaponsData() {
    return _helper ? _helper->ListPlayerItemsOfType(SlotType::Weapon) : std::vector<Item>{};
}

std::vector<CustomizationWindowModel::Item> CustomizationWindowModel::GetEmotesData() {
    return _helper ? _helper->ListPlayerItemsOfType(SlotType::Emote) : std::vector<Item>{};
}

std::vector<CustomizationWindowModel::Item> CustomizationWindowModel::GetBodyChosenRecolors() {
    std::vector<Item> chosen;
    if (!_helper || !_playerClientDataAdapter) {
        return chosen;
    }
    const std::map<std::string, std::string>& recolors = _playerClientDataAdapter->CustomizationChosenRecolors();
    // Yields one entry per player base, in the helper's order. With bases A and B and a stored
    // choice of A2 for A, the ids looked up are A2 and B, because a base without a choice stands
    // for itself.
    for (const Item& base : _helper->ListPlayerBaseSkins()) {
        auto found = recolors.find(base->GetId());
        chosen.push_back(_helper->GetItem(found == recolors.end() ? base->GetId() : found->second));
    }
    return chosen;
}

CustomizationWindowModel::Item CustomizationWindowModel::GetUsedBodySkinData() {
    return _helper ? _helper->GetPlayerSkin() : nullptr;
}

CustomizationWindowModel::Item CustomizationWindowModel::GetUsedWeaponSkinData() {
    return _helper ? _helper->GetPlayerWeapon() : nullptr;
}

CustomizationWindowModel::Item CustomizationWindowModel::GetRandomBodyCard() {
    return _helper ? _helper->GetItem(Helper::RandomSkinShown) : nullptr;
}

CustomizationWindowModel::Item CustomizationWindowModel::GetRandomWeaponCard() {
    return _helper ? _helper->GetItem(Helper::RandomWeaponShown) : nullptr;
}

CustomizationWindowModel::Item CustomizationWindowModel::GetBaseData(const Item& item) {
    // An item without a base id counts as its own base, and null passes straight through.
    if (!item || item->GetBaseSkinId().empty()) {
        return item;
    }
    for (const Item& base : GetBaseBodiesData()) {
        if (base->GetId() == item->GetBaseSkinId()) {
            return base;
        }
    }
    // Reached when the named base is not among the player's bases, so callers must allow for null
    // even when they pass a real item.
    return nullptr;
}

void CustomizationWindowModel::SetUsedBodySkin(const Item& item) {
    if (item) {
        std::make_shared<Requests::PlayerSetCustomizationRequest>(item->GetId(), SlotType::Body)->Execute();
    }
}

void CustomizationWindowModel::SetUsedWeaponSkin(const Item& item) {
    if (item) {
        std::make_shared<Requests::PlayerSetCustomizationRequest>(item->GetId(), SlotType::Weapon)->Execute();
    }
}

void CustomizationWindowModel::SetRandomBodySkin() {
    // Raised first: its listeners still see the previous choice.
    OnRandomSkinUsedEvent.Invoke();
    Requests::PlayerSetCustomizationRequest::Random(SlotType::Body)->Execute();
}

void CustomizationWindowModel::SetRandomWeaponSkin() {
    // Raised before the request, in the same order as for bodies, so listeners run before the
    // weapon choice is sent.
    OnRandomWeaponUsedEvent.Invoke();
    Requests::PlayerSetCustomizationRequest::Random(SlotType::Weapon)->Execute();
}

void CustomizationWindowModel::SetBodyChosenRecolor(const Item& item) {
    if (item) {
        std::make_shared<Requests::CustomizationSetRecolorRequest>(item->GetId())->Execute();
    }
}

std::size_t CustomizationWindowModel::GetPlayerBaseBodiesCount() {
    return _helper ? _helper->CountItems(true, IsBaseBody) : 0;
}

std::size_t CustomizationWindowModel::GetPlayerWeaponsCount() {
    return _helper ? _helper->CountItems(true, [](const ISkinServerData& item) {
        return item.GetSlot() == SlotType::Weapon;
    })
                   : 0;
}

std::size_t CustomizationWindowModel::GetAllBaseBodiesCount() {
    // The random card would otherwise be counted as a body to collect: five matching entries with
    // that card among them give 4.
    return _helper ? _helper->CountItems(false, [](const ISkinServerData& item) {
        return IsBaseBody(item) && item.GetId() != Helper::RandomSkinShown;
    })
                   : 0;
}

std::size_t CustomizationWindowModel::GetAllWeaponsCount() {
    return _helper ? _helper->CountItems(false, [](const ISkinServerData& item) {
        return item.GetSlot() == SlotType::Weapon && item.GetId() != Helper::RandomWeaponShown;
    })
                   : 0;
}

std::shared_ptr<DataContainers::Customization::ISkinMetaData>
CustomizationWindowModel::GetSkinMeta(std::string_view itemId) {
    return _registryDataAdapter ? _registryDataAdapter->GetSkinMetaData(itemId) : nullptr;
}

bool CustomizationWindowModel::IsNewItem(std::string_view itemId) {
    return _helper && _helper->IsNewItem(itemId, false);
}

} // namespace VT::MainMenuClasses::Customization::Model
