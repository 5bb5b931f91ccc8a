/*
 * Changes what a profile owns and wears, and charges for purchases. Buying checks and reduces the
 * balance, then runs the unlock as a nested operation on the same profile, which adds the
 * inventory entry and updates the offer pools. An operation succeeds by calling onComplete;
 * returning without that call refuses it. The store reaches the purchase and the marking of a
 * bought offer through two factories, which InstallCustomizationOperations has to register first.
 */
#include "profile/operations/CustomizationOperations.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/text/Ascii.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/StoreOperations.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace VT::Requests {

using DataContainers::ProfileData;
using DataContainers::ProfileInventoryItemData;
using DataContainers::TimedPoolData;
using DataContainers::TimedPoolItemData;
using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SkinServerData;
using DataContainers::Customization::SlotType;

namespace {

// Has to cover the highest index PoolOf returns, which is 2.
constexpr std::size_t PoolCount = 3;

// Compares ids exactly, case included, unlike the EqualsIgnoreCase searches further down.
bool Owns(const ProfileData& rod, const std::string& itemId) {
    return std::any_of(rod.Inventory.begin(), rod.Inventory.end(),
                       [&itemId](const ProfileInventoryItemData& entry) { return entry.ItemId == itemId; });
}

ProfileInventoryItemData NewEntry(const std::string& itemId) {
    ProfileInventoryItemData entry;
    entry.ItemId = itemId;
    entry.UnlockedAt = TimeUtils::UtcToUnixSeconds(ServerClock::Now());
    // Stays set until PlayerSetInventoryItemIsNewRequest clears it.
    entry.IsNew = true;
    return entry;
}

// The earliest entry time of the queue; the server time when the queue is empty, so a tint still goes in.
std::string EarliestTimeInPool(const std::vector<TimedPoolItemData>& queue) {
    std::optional<DateTime> earliest;
    for (const TimedPoolItemData& item : queue) {
        const DateTime time = TimeUtils::InnerTimeToUtc(item.TimeInPool);
        if (!earliest || time < *earliest) {
            earliest = time;
        }
    }
    return TimeUtils::UtcToInnerTime(earliest ? *earliest : ServerClock::Now());
}

} // namespace

// Maps a rarity to its position in CustomizationOfferPools. A rarity without a pool gives no
// value, and callers have to test for that before indexing. The numbers are stored in profiles as
// list positions, so changing them would put queued items into the wrong pools.
std::optional<std::size_t> PlayerUnlockInventoryItemRequest::PoolOf(SkinRarity rarity) {
    switch (rarity) {
    case SkinRarity::Common:
        return 0;
    case SkinRarity::Rare:
        return 1;
    case SkinRarity::Epic:
    case SkinRarity::Legendary:
        return 2;
    default:
        return std::nullopt;
    }
}

std::optional<Engine::Task<>> PlayerUnlockInventoryItemRequest::UpdateProfile(ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    // Owning the item already is no failure: no second entry is added, and the pool work below
    // still runs and completes.
    if (!Owns(rod, ItemId)) {
        rod.Inventory.push_back(NewEntry(ItemId));
    }
    // A profile from before the offers holds fewer pools: grow them first, as the offer draw does.
    if (rod.CustomizationOfferPools.size() < PoolCount) {
        rod.CustomizationOfferPools.resize(PoolCount);
    }
    for (const auto& skin : RegistryData::GetDataList<SkinServerData>()) {
        // Looks for the tints of the unlocked item, which may be offered from now on because their
        // base is owned. An item that is no skin's base adds nothing here.
        if (!Engine::EqualsIgnoreCase(skin->BaseSkinId, ItemId)) {
            continue;
        }
        // The tint's own rarity picks the pool, so the tints of one base can end up in different
        // queues.
        const std::optional<std::size_t> pool = PoolOf(skin->Rarity);
        if (!pool) {
            continue;
        }
        auto& queue = rod.CustomizationOfferPools[*pool].ItemsInQueueData;
        if (!queue) {
            queue.emplace();
        }
        TimedPoolItemData tint;
        tint.Key = skin->Id;
        tint.HasBeenUsed = false;
        // Gives the tint the same age as the oldest entry: with entries from 3 and 7 May it gets 3
        // May and does not have to wait behind the whole queue. The time is taken before the tint
        // is added, so it cannot influence itself.
        tint.TimeInPool = EarliestTimeInPool(*queue);
        queue->push_back(std::move(tint));
    }
    // The item itself leaves its pool, since it is now owned and should not be drawn as an offer.
    if (auto item = RegistryData::GetDataById<SkinServerData>(ItemId)) {
        if (const std::optional<std::size_t> pool = PoolOf(item->Rarity)) {
            auto& queue = rod.CustomizationOfferPools[*pool].ItemsInQueueData;
            // A pool without a queue is left as it is, as there is nothing to remove.
            if (queue) {
                auto found = std::find_if(queue->begin(), queue->end(),
                                          [&item](const TimedPoolItemData& entry) { return entry.Key == item->Id; });
                if (found != queue->end()) {
                    queue->erase(found);
                }
            }
        }
    }
    onComplete();
    return std::nullopt;
}

// Adds several items at once without touching the pools. They catch up at the next UpdatePools,
// which leaves out owned items and admits the tints of owned bases.
std::optional<Engine::Task<>> PlayerUnlockInventoryItemsRequest::UpdateProfile(ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    if (Items.empty()) {
        return std::nullopt;
    }
    for (const std::string& id : Items) {
        // Checked against the growing inventory, so an id listed twice in Items is added once.
        if (!Owns(rod, id)) {
            rod.Inventory.push_back(NewEntry(id));
        }
    }
    onComplete();
    return std::nullopt;
}

// Clears the mark on the first matching entry and succeeds even if it was already cleared. An item
// that is not owned refuses the operation.
std::optional<Engine::Task<>> PlayerSetInventoryItemIsNewRequest::UpdateProfile(ProfileData& rod,
                                                                                UpdateComplete onComplete) {
    for (ProfileInventoryItemData& entry : rod.Inventory) {
        if (Engine::EqualsIgnoreCase(entry.ItemId, ItemId)) {
            entry.IsNew = false;
            onComplete();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerBuyCustomizationItemRequest::UpdateProfile(ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerBuyCustomizationItemRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Reset because OnOperationComplete reports it in every case: a value above 0 means the
    // balance was too low.
    _needed = 0;
    // Points into the profile itself, so one check and one deduction serve both currencies.
    std::int32_t* balance = nullptr;
    const char* currency = nullptr;
    if (PriceType == DataContainers::PriceType::Gem) {
        balance = &rod.Gems;
        currency = CurrencyRequestUtils::Gems;
    } else if (PriceType == DataContainers::PriceType::Gold) {
        balance = &rod.Monet;
        currency = CurrencyRequestUtils::Gold;
    }
    if (balance) {
        if (Price > static_cast<float>(*balance)) {
            // With a price of 350 and a balance of 300 the shortfall is 50. The return comes
            // before any change to the profile, and without onComplete the purchase is refused.
            _needed = Price - static_cast<float>(*balance);
            co_return;
        }
        const auto charge = static_cast<std::int32_t>(Price);
        // Logged ahead of the deduction, so the total sent is the balance before the purchase: 350
        // out of 1000 gems gives amount 350 and total 1000. A price of 0 sends no record, as
        // amounts below 1 are dropped.
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, currency, CurrencyAction::spent, charge, *balance, ItemId,
                                                    std::string("0"), std::string());
        *balance -= charge;
    }
    bool unlocked = false;
    // The lambda may hold a reference to unlocked because the local lives in the coroutine, which
    // stays suspended until the nested operation is done.
    co_await ExecuteOther(std::make_shared<PlayerUnlockInventoryItemRequest>(ItemId), rod,
                          [&unlocked](bool success) { unlocked = success; });
    // The purchase counts as done only if the unlock reported success.
    if (unlocked) {
        onComplete();
    }
}

void PlayerBuyCustomizationItemRequest::OnOperationComplete(bool success) {
    if (OnResultAction) {
        OnResultAction(success, _needed);
    }
}

// Leaves the id empty, since UpdateProfile takes the one to store from the customization data.
std::shared_ptr<PlayerSetCustomizationRequest> PlayerSetCustomizationRequest::Random(SlotType slot) {
    auto request = std::make_shared<PlayerSetCustomizationRequest>(std::string(), slot);
    request->_random = true;
    return request;
}

// Mode and index are stored unchecked; UpdateProfile tests them against the profile's lists.
std::shared_ptr<PlayerSetCustomizationRequest>
PlayerSetCustomizationRequest::Emote(std::string itemId, std::int32_t gameMode, std::int32_t index) {
    auto request = std::make_shared<PlayerSetCustomizationRequest>(std::move(itemId), SlotType::Emote);
    request->_gameMode = gameMode;
    request->_index = index;
    return request;
}

std::optional<Engine::Task<>> PlayerSetCustomizationRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    auto& customization = rod.Customization;
    const auto data = MetaRegistryData::CustomizationServerData();
    switch (_slotType) {
    case SlotType::Emote: {
        // Free-for-all 1 and team battle 2; the screens set no duel emotes.
        auto& list = _gameMode == 1 ? customization.EmotesFFA : customization.EmotesTeam;
        // The line above has bound the team list for every mode but 1, so this test has to come
        // before the list is used.
        if (_gameMode != 1 && _gameMode != 2) {
            KLogger::LogErrorFormat("[PlayerSetCustomizationRequest] no emotes are set for game mode {0}", _gameMode);
            return std::nullopt;
        }
        // The order matters: the list must exist before its size is read, and a negative index has
        // to be ruled out before the cast turns it into a huge one. An emote can replace an
        // existing position but never lengthen the list.
        if (!list || _index < 0 || static_cast<std::size_t>(_index) >= list->size()) {
            KLogger::LogErrorFormat("[PlayerSetCustomizationRequest] emote index {0} is outside the list", _index);
            return std::nullopt;
        }
        (*list)[static_cast<std::size_t>(_index)] = _itemId;
        break;
    }
    case SlotType::Body:
        customization.RandomSkin = _random;
        // Flag and id are set together so they cannot disagree. For a random choice without
        // customization data the id is stored empty.
        customization.SkinId = _random ? (data ? data->RandomSkinId : std::string()) : _itemId;
        break;
    case SlotType::Weapon:
        customization.RandomWeapon = _random;
        customization.WeaponId = _random ? (data ? data->RandomWeaponId : std::string()) : _itemId;
        break;
    default:
        KLogger::LogErrorFormat("[PlayerSetCustomizationRequest] slot {0} cannot be set",
                                static_cast<std::int32_t>(_slotType));
        return std::nullopt;
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> CustomizationSetRecolorRequest::UpdateProfile(ProfileData& rod,
                                                                            UpdateComplete onComplete) {
    const auto item = RegistryData::GetDataById<SkinServerData>(RecolorId);
    if (!item || item->Slot != SlotType::Body) {
        KLogger::LogErrorFormat("[CustomizationSetRecolorRequest] {0} is not a body item", RecolorId);
        return std::nullopt;
    }
    // The choice is filed under the base skin, so each base has one. Tint B of base A stores A to
    // B; picking A itself later has no base id, uses its own and overwrites that with A to A.
    const std::string& base = item->BaseSkinId.empty() ? item->Id : item->BaseSkinId;
    rod.CustomizationChosenRecolors[base] = item->Id;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> CustomizationOfferChangePurchasedRequest::UpdateProfile(ProfileData& rod,
                                                                                      UpdateComplete onComplete) {
    for (DataContainers::DailyOfferData& offer : rod.CustomizationOffers) {
        // Despite its name, OfferId is matched against the item id of the offer and not against
        // its GUID. The first match is marked, and no match refuses the operation.
        if (offer.ItemId == OfferId) {
            offer.Purchased = true;
            onComplete();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void InstallCustomizationOperations() {
    StorePurchaseSteps::SetSkinPurchase([](const std::string& skinId, DataContainers::PriceType priceType, float price,
                                           std::function<void(bool, float)> onResult) {
        auto buy = std::make_shared<PlayerBuyCustomizationItemRequest>(skinId, priceType, price);
        // The callback is attached before the operation is handed out, so it is in place when
        // OnOperationComplete reports the result.
        buy->OnResultAction = std::move(onResult);
        return buy;
    });
    StorePurchaseSteps::SetCustomizationOfferMark(
        [](const std::string& offerId) { return std::make_shared<CustomizationOfferChangePurchasedRequest>(offerId); });
}

} // namespace VT::Requests
