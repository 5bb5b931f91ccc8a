/*
 * Turns the emote ids in the profile into items by looking them up through the customization
 * helper, and fills a slot by sending a request. Initialize starts following the inventory, and
 * from then until Release each added emote is announced through OnEmoteAdded. Without the adapter
 * or the helper, the reads return empty results.
 */
#include "menu/customization/EmoteCardsPanelModel.h"

#include "profile/operations/CustomizationOperations.h"

#include <utility>

namespace VT::MainMenuClasses::Customization::Model {

using DataContainers::Customization::ISkinServerData;
using DataContainers::Customization::SlotType;

namespace {

bool IsEmote(const ISkinServerData& item) {
    return item.GetSlot() == SlotType::Emote;
}

} // namespace

void EmoteCardsPanelModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                     VT::Customization::ICustomizationHelper& helper) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _helper = &helper;
}

void EmoteCardsPanelModel::Initialize() {
    if (!_playerClientDataAdapter) {
        return;
    }
    _inventory.Follow(*_playerClientDataAdapter, {this, &EmoteCardsPanelModel::InventoryItemAdded});
}

void EmoteCardsPanelModel::Release() {
    _inventory.Leave();
}

void EmoteCardsPanelModel::OnDestroy() {
    // The follower holds a handler that names this object, so it must be dropped before the object
    // goes away, even if nobody called Release.
    Release();
}

void EmoteCardsPanelModel::InventoryItemAdded(std::shared_ptr<Models::ProfileInventoryItemModel> entry) {
    if (!entry || !_helper) {
        return;
    }
    // Entries of other kinds and ids for which the helper has no item are dropped here, so
    // listeners receive only real emotes.
    if (Item item = _helper->GetItem(entry->ItemId); item && IsEmote(*item)) {
        OnEmoteAdded.Invoke(std::move(item));
    }
}

void EmoteCardsPanelModel::SetFFAEmote(const std::string& emoteId, std::int32_t slotIndex) {
    // Only sends the request. The slots are read from the profile the adapter holds, so this call
    // by itself does not alter what GetFFAEmotesIds returns.
    Requests::PlayerSetCustomizationRequest::Emote(emoteId, FFAMode, slotIndex)->Execute();
}

void EmoteCardsPanelModel::SetTeamBattleEmote(const std::string& emoteId, std::int32_t slotIndex) {
    Requests::PlayerSetCustomizationRequest::Emote(emoteId, TeamBattleMode, slotIndex)->Execute();
}

std::vector<EmoteCardsPanelModel::Item> EmoteCardsPanelModel::GetAllEmotesIds() {
    return _helper ? _helper->ListPlayerItemsOfType(SlotType::Emote) : std::vector<Item>{};
}

std::vector<EmoteCardsPanelModel::Item>
EmoteCardsPanelModel::Slots(const DataContainers::NullableList<std::string> Models::ProfileCustomizationModel::*list) {
    // Sized up front so that every return path gives six entries and callers can index 0 to 5
    // without a check.
    std::vector<Item> slots(SlotCount);
    const std::shared_ptr<Models::ProfileCustomizationModel> customization =
        _playerClientDataAdapter ? _playerClientDataAdapter->Customization().Value() : nullptr;
    if (!customization || !((*customization).*list) || !_helper) {
        return slots;
    }
    const std::vector<std::string>& ids = *((*customization).*list);
    // A profile may name an emote the player does not own: every known emote is a candidate.
    const std::vector<Item> candidates = _helper->FilterItems(false, IsEmote);
    // Stops at the shorter of the two: of eight ids the first six are used, and with four ids
    // slots 4 and 5 stay empty.
    for (std::size_t index = 0; index < SlotCount && index < ids.size(); ++index) {
        for (const Item& candidate : candidates) {
            // The position in the id list is the slot index, so an unknown id leaves a gap instead
            // of moving later emotes forward. Candidates are not used up, so an id listed twice
            // fills both slots.
            if (candidate->GetId() == ids[index]) {
                slots[index] = candidate;
                break;
            }
        }
    }
    return slots;
}

std::vector<EmoteCardsPanelModel::Item> EmoteCardsPanelModel::GetFFAEmotesIds() {
    return Slots(&Models::ProfileCustomizationModel::EmotesFFA);
}

std::vector<EmoteCardsPanelModel::Item> EmoteCardsPanelModel::GetTeamBattleEmotesIds() {
    return Slots(&Models::ProfileCustomizationModel::EmotesTeam);
}

std::size_t EmoteCardsPanelModel::GetPlayerEmotesCount() {
    // True limits the count to the items the player owns; GetAllEmotesCount passes false to count
    // the rest as well.
    return _helper ? _helper->CountItems(true, IsEmote) : 0;
}

std::size_t EmoteCardsPanelModel::GetAllEmotesCount() {
    return _helper ? _helper->CountItems(false, IsEmote) : 0;
}

} // namespace VT::MainMenuClasses::Customization::Model
