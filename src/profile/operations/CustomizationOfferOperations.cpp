/*
 * Keeps three rarity pools in the profile and draws the store offers from them. A draw refreshes
 * the pools from the inventory, the current offers and the registry, waits for the server clock,
 * then walks the pools in the slot's order of preference and writes offer and date at the slot's
 * index. The promotion writes dates into the same pools, so it influences later draws. The
 * validation works on the worn items, offers and inventory instead. In all three operations
 * calling onComplete is the sign of success, and ending without it means that the change is
 * refused.
 */
#include "profile/operations/CustomizationOfferOperations.h"

#include "core/util/IdHelper.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Uuid.h"
#include "engine/text/Ascii.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/Formulas.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace VT::Requests {

using DataContainers::DailyOfferData;
using DataContainers::ProfileData;
using DataContainers::TimedPoolItemData;
using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SkinServerData;
using DataContainers::Customization::SlotType;

namespace {

// Serves both as the number of offer slots and as the number of pools, so the lists are resized to
// it before anything is indexed.
constexpr std::size_t SlotCount = 3;

bool HasId(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Accepts a text only if the whole of it is one number: "1200" gives 1200, while an empty text,
// "12a", a leading space or a value too large for 64 bits gives nothing.
std::optional<std::int64_t> ParseNumber(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

// Drops the dots and joins what is left, so "1.20.3" becomes "1203". Blanks are trimmed at the
// ends only; one in the middle stays and makes ParseNumber reject the text.
std::string VersionNumberText(std::string_view version) {
    std::string text;
    for (char c : version) {
        if (c != '.') {
            text.push_back(c);
        }
    }
    // The parameter is unsigned because std::isspace is undefined for negative character values.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse search points just past the last character that is not a blank, so the
    // erase starts there. An all-blank text is already empty by now and nothing more is removed.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

} // namespace

CustomizationOfferGetRequest::CustomizationOfferGetRequest(
    std::int32_t index, std::function<void(const DailyOfferData&, std::int32_t)> onGenerate)
    : _index(index), _onGenerate(std::move(onGenerate)) {
    // Each slot starts with the pool of its own number and falls back to the other two. The throw
    // for other values is also what keeps _index a valid position when Run writes the slot.
    switch (index) {
    case 0:
        _poolQueue = {0, 1, 2};
        break;
    case 1:
        _poolQueue = {1, 0, 2};
        break;
    case 2:
        _poolQueue = {2, 1, 0};
        break;
    default:
        throw std::out_of_range("Offer slot index must be from 0 to 2 inclusively");
    }
}

std::int32_t CustomizationOfferGetRequest::PriceOf(SkinRarity rarity) {
    switch (rarity) {
    case SkinRarity::Basic:
        return 0;
    case SkinRarity::Common:
        return 140;
    case SkinRarity::Rare:
        return 350;
    case SkinRarity::Epic:
        return 800;
    case SkinRarity::Legendary:
        return 1800;
    default:
        throw std::out_of_range("No customization offer price for the rarity");
    }
}

// Collects the owned and offered ids once, then builds the list of eligible ids for each pool and
// lets UpdatePool reconcile the stored queue with it.
void CustomizationOfferGetRequest::UpdatePools(ProfileData& rod, const DateTime& now) {
    std::vector<std::string> excluded;
    std::vector<std::string> ownedBases;
    for (const auto& entry : rod.Inventory) {
        excluded.push_back(entry.ItemId);
        auto item = RegistryData::GetDataById<SkinServerData>(entry.ItemId);
        // Only owned base skins are gathered here, because a tint becomes eligible through its
        // base. An entry the registry does not know still counts as excluded, but opens no tints.
        if (item && item->IsBaseSkin()) {
            ownedBases.push_back(item->Id);
        }
    }
    // Takes in the offer about to be replaced as well, since Run overwrites the slot only after
    // the draw. The item just shown is therefore not eligible for the redraw.
    for (const DailyOfferData& offer : rod.CustomizationOffers) {
        excluded.push_back(offer.ItemId);
    }
    const auto skins = RegistryData::GetDataList<SkinServerData>();
    rod.CustomizationOfferPools.resize(SlotCount);
    for (std::size_t pool = 0; pool < SlotCount; ++pool) {
        std::vector<std::string> eligible;
        for (const auto& skin : skins) {
            // A tint needs its base skin in the inventory, while a base skin needs nothing more.
            // PoolOf gives no value for a rarity without a pool, and an empty optional differs
            // from every index, so such an item is left out of all three pools.
            if (skin->Hide || skin->Slot == SlotType::Emote ||
                IdHelper::Customization::Random::IsRandomSkin(skin->Id) || HasId(excluded, skin->Id) ||
                (!skin->IsBaseSkin() && !HasId(ownedBases, skin->BaseSkinId)) ||
                PlayerUnlockInventoryItemRequest::PoolOf(skin->Rarity) != pool) {
                continue;
            }
            eligible.push_back(skin->Id);
        }
        auto& timed = rod.CustomizationOfferPools[pool];
        // Measured on the queue as stored, before UpdatePool changes it. If the oldest entry dates
        // from 10 March, new items are entered with 9 March and so rank as having waited longer.
        std::optional<DateTime> earliest;
        if (timed.ItemsInQueueData) {
            for (const TimedPoolItemData& item : *timed.ItemsInQueueData) {
                const DateTime time = TimeUtils::InnerTimeToUtc(item.TimeInPool);
                if (!earliest || time < *earliest) {
                    earliest = time;
                }
            }
        }
        // New items join as the oldest: a day before the earliest, or (first filling) long ago.
        const DateTime entry =
            earliest ? earliest->Add(TimeSpan::FromDays(-1)) : now.Add(TimeSpan::FromDays(_initialPoolAge));
        TimedPoolRequestUtils::UpdatePool(timed, eligible, entry);
    }
}

std::optional<Engine::Task<>> CustomizationOfferGetRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // Run takes onComplete by value, so the callback lives in the coroutine across its wait. The
    // profile is held by reference and has to outlive the returned task.
    return Run(rod, std::move(onComplete));
}

Engine::Task<> CustomizationOfferGetRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    rod.CustomizationOffers.resize(SlotCount);
    rod.CustomizationOfferPools.resize(SlotCount);
    // The slot's date is written below: the list grows with the other two.
    rod.CustomizationOfferReceivedDateTime.resize(SlotCount);
    UpdatePools(rod, ServerClock::Now());
    co_await ServerClock::WaitInitialized();
    // Read after the wait and then used for the draw, the queue reset and the slot's date, so that
    // all three rest on the same moment.
    const DateTime now = ServerClock::Now();

    DailyOfferData offer;
    // Stands as the result unless a draw below replaces it.
    offer.GUID = NoItems;
    for (std::size_t poolIndex : _poolQueue) {
        auto& pool = rod.CustomizationOfferPools[poolIndex];
        // An empty pool passes the turn to the next in the queue: slot 1 tries pool 1, then 0,
        // then 2.
        if (!pool.ItemsInQueueData || pool.ItemsInQueueData->empty()) {
            continue;
        }
        std::vector<std::shared_ptr<SkinServerData>> candidates;
        for (const TimedPoolItemData& item : *pool.ItemsInQueueData) {
            // Ids the registry cannot resolve are skipped, so positions in candidates may differ
            // from positions in the queue.
            if (auto skin = RegistryData::GetDataById<SkinServerData>(item.Key)) {
                candidates.push_back(std::move(skin));
            }
        }
        if (!candidates.empty()) {
            const auto drawn = static_cast<std::size_t>(
                Formulas::GetCustomizationOfferItemIndex(candidates, pool, now, static_cast<float>(Sigma)));
            // The clamp keeps any index the formula returns inside the list: with 5 candidates a
            // result of 5 becomes 4. Subtracting 1 cannot wrap, as the list is not empty here.
            const auto& item = candidates[std::min(drawn, candidates.size() - 1)];
            // The entry is named by its id, not by the drawn index, because the queue may hold
            // entries that candidates left out.
            TimedPoolRequestUtils::ResetTimeInQueue(pool, item->Id, now);
            offer.GUID = Engine::Uuid::NewV4().ToString();
            offer.ItemId = item->Id;
            offer.OfferType = DataContainers::DailyOfferType::Customization;
            offer.FixedPrice = DataContainers::Price{DataContainers::PriceType::Gem, PriceOf(item->Rarity)};
            offer.IsNew = true;
        }
        break;
    }
    // Written in every case, so a draw without result replaces the old offer too, and the date is
    // stamped either way.
    rod.CustomizationOffers[static_cast<std::size_t>(_index)] = offer;
    rod.CustomizationOfferReceivedDateTime[static_cast<std::size_t>(_index)] = TimeUtils::UtcToInnerTime(now.Date());
    // Kept for OnOperationComplete, which runs later and has no access to this local offer.
    _drawn = offer;
    onComplete();
}

void CustomizationOfferGetRequest::OnOperationComplete(bool success) {
    // The callback gets the offer only after success, so a listener never sees one from a failed
    // operation.
    if (success && _onGenerate) {
        _onGenerate(_drawn, _index);
    }
}

std::optional<Engine::Task<>> PlayerPromoteNewCustomizationItemsRequest::UpdateProfile(ProfileData& rod,
                                                                                       UpdateComplete onComplete) {
    const std::optional<std::int64_t> stored = ParseNumber(rod.UpdateVersion);
    const std::optional<std::int64_t> current = ParseNumber(VersionNumberText(_applicationVersion));
    // Equal versions are refused as well: a stored "1200" stops application version "1.20.0",
    // while "1190" lets it through. UpdateVersion is only read here, so the condition stays true
    // until something else raises it.
    if (!stored || !current || *stored >= *current) {
        return std::nullopt;
    }
    const std::string time = TimeUtils::UtcToInnerTime(ServerClock::Now().Add(TimeSpan::FromDays(-100)));
    rod.CustomizationOfferPools.resize(SlotCount);
    const auto data = MetaRegistryData::CustomizationServerData();
    if (data && data->PromotedItemIds) {
        for (const std::string& id : *data->PromotedItemIds) {
            auto item = RegistryData::GetDataById<SkinServerData>(id);
            if (!item) {
                continue;
            }
            // Any rarity not named here goes to pool 0, so the index is always valid for the three
            // pools.
            const std::size_t pool = item->Rarity == SkinRarity::Rare                                            ? 1
                                     : item->Rarity == SkinRarity::Epic || item->Rarity == SkinRarity::Legendary ? 2
                                                                                                                 : 0;
            auto& queue = rod.CustomizationOfferPools[pool].ItemsInQueueData;
            if (!queue) {
                queue.emplace();
            }
            // An item already queued is redated rather than added again, and the comparison
            // ignores case so that a different spelling of the id makes no second entry.
            auto found = std::find_if(queue->begin(), queue->end(), [&id](const TimedPoolItemData& entry) {
                return Engine::EqualsIgnoreCase(entry.Key, id);
            });
            if (found == queue->end()) {
                // The result of insert has to be taken over, since growing the vector may
                // invalidate the earlier iterator.
                found = queue->insert(queue->end(), TimedPoolItemData{});
                found->Key = id;
            }
            found->TimeInPool = time;
        }
    }
    onComplete();
    return std::nullopt;
}

PlayerValidateCustomizationRequest::PlayerValidateCustomizationRequest() {
    for (const auto& skin : RegistryData::GetDataList<SkinServerData>()) {
        // A hidden item stays known if it is limited, so players keep it. One that is hidden and
        // not limited is treated like an id missing from the data.
        if (!skin->Hide || skin->Limited) {
            _knownIds.push_back(skin->Id);
        }
    }
    if (auto defaults = ProfileRegistryData::DefaultPlayerProfile()) {
        const auto& customization = defaults->GetProfileData().Customization;
        // A missing default list becomes an empty one, and with it the emote check for that mode
        // covers no positions.
        _defaultFFA = customization.EmotesFFA.value_or(std::vector<std::string>());
        _defaultTeam = customization.EmotesTeam.value_or(std::vector<std::string>());
        _defaultDuel = customization.EmotesDuel.value_or(std::vector<std::string>());
    }
}

bool PlayerValidateCustomizationRequest::IsKnown(const std::string& id) const {
    return HasId(_knownIds, id);
}

std::optional<Engine::Task<>> PlayerValidateCustomizationRequest::UpdateProfile(ProfileData& rod,
                                                                                UpdateComplete onComplete) {
    bool changed = false;
    auto& customization = rod.Customization;
    // A worn id the data does not know goes; an id already gone is no change.
    const auto wear = [&](std::string& id, bool& random) {
        const bool known = IsKnown(id);
        // A slot whose id is unknown falls back to the random choice.
        random = !known;
        if (!known && !id.empty()) {
            id.clear();
            changed = true;
        }
    };
    wear(customization.SkinId, customization.RandomSkin);
    wear(customization.WeaponId, customization.RandomWeapon);
    const auto emotes = [&](DataContainers::NullableList<std::string>& list, const std::vector<std::string>& defaults) {
        if (!list) {
            return;
        }
        auto& entries = *list;
        // Stops at the shorter list, because a position without a default has nothing to be
        // replaced with.
        for (std::size_t i = 0; i < entries.size() && i < defaults.size(); ++i) {
            if (entries[i].empty() || IsKnown(entries[i])) {
                continue;
            }
            // If the default is already worn elsewhere, that place is emptied so the emote is not
            // worn twice. With defaults {a, b} and worn {x, a}, x unknown, the result is {a,
            // empty}. The clearing has to come before the write, or the search could find the new
            // entry itself.
            auto taken = std::find(entries.begin(), entries.end(), defaults[i]);
            if (taken != entries.end()) {
                taken->clear();
            }
            entries[i] = defaults[i];
            changed = true;
        }
    };
    emotes(customization.EmotesFFA, _defaultFFA);
    emotes(customization.EmotesTeam, _defaultTeam);
    emotes(customization.EmotesDuel, _defaultDuel);
    for (DailyOfferData& offer : rod.CustomizationOffers) {
        if (!offer.ItemId.empty() && !IsKnown(offer.ItemId)) {
            // The offer is reset in place instead of erased, because its position in the list is
            // its slot number.
            offer = DailyOfferData();
            offer.GUID = CustomizationOfferGetRequest::NoItems;
            changed = true;
        }
    }
    // The size before the erase is the only way the code notices that entries were removed.
    const std::size_t owned = rod.Inventory.size();
    std::erase_if(rod.Inventory, [this](const auto& entry) { return !IsKnown(entry.ItemId); });
    changed = changed || rod.Inventory.size() != owned;
    if (!changed) {
        return std::nullopt;
    }
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
