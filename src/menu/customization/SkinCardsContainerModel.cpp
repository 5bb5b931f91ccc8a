/*
 * Answers a grid's questions about unlock times, tints, new markers and base skins from the
 * player's inventory and the customization helper. The sort mode is the only state of its own; the
 * rest is asked for afresh at each call. Before Construct, these queries answer not owned, false
 * or null.
 */
#include "menu/customization/SkinCardsContainerModel.h"

#include "data/meta/CustomizationServerData.h"
#include "profile/model/CustomizationModels.h"
#include "profile/operations/CustomizationOperations.h"

#include <memory>

namespace VT::MainMenuClasses::Customization::Model {

void SkinCardsContainerModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                        VT::Customization::ICustomizationHelper& helper) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _helper = &helper;
}

// From START (-1) the presses give Rarity (0), Name (1) and UnlockedAt (2); the next value, 3,
// wraps to Rarity, so END is never stored.
void SkinCardsContainerModel::Sort() {
    auto next = static_cast<std::int32_t>(_currentSortMode) + 1;
    if (next > static_cast<std::int32_t>(SortMode::UnlockedAt)) {
        next = static_cast<std::int32_t>(SortMode::Rarity);
    }
    _currentSortMode = static_cast<SortMode>(next);
}

// A fresh model holds START but reads as Name, so the first Sort is seen as a change from Name to
// Rarity.
SortMode SkinCardsContainerModel::GetSortMode() {
    return _currentSortMode == SortMode::START || _currentSortMode == SortMode::END ? SortMode::Name
                                                                                    : _currentSortMode;
}

std::int64_t SkinCardsContainerModel::GetCardUnlockedDate(std::string_view itemId) {
    if (!_playerClientDataAdapter) {
        return NotOwnedDate;
    }
    // Scans the whole inventory per call, skips null entries and takes the first match.
    for (const auto& entry : _playerClientDataAdapter->Inventory().Value()) {
        if (entry && entry->ItemId == itemId) {
            return entry->UnlockedAt;
        }
    }
    return NotOwnedDate;
}

bool SkinCardsContainerModel::PlayerHasTintsOf(std::string_view itemId) {
    return _helper && _helper->PlayerHasTintsOf(itemId);
}

bool SkinCardsContainerModel::IsNewItem(std::string_view itemId, bool includingTints) {
    return _helper && _helper->IsNewItem(itemId, includingTints);
}

void SkinCardsContainerModel::SetItemStatus(const std::string& itemId) {
    std::make_shared<Requests::PlayerSetInventoryItemIsNewRequest>(itemId)->Execute();
}

SkinCardsContainerModel::Item SkinCardsContainerModel::GetBaseSkin(std::string_view itemId) {
    if (!_helper) {
        return nullptr;
    }
    return _helper->GetItem(DataContainers::Customization::CustomizationHelper::GetBaseSkinId(itemId));
}

} // namespace VT::MainMenuClasses::Customization::Model
