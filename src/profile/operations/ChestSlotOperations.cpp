/*
 * Takes a battle chest from its first keys to its opening, as steps on the profile record.
 * PlayerSpendKeysRequest fills the slots and nests PlayerAddNextBattleChestRequest where a chest
 * is lacking; a full chest becomes NotAcquired, PlayerAcquireChestRequest starts its timer, and
 * PlayerUnlockChestRequest ends the wait for gems. An operation succeeds by calling onComplete,
 * and returning without that call is how it fails. Chests live by value in the record, so pointers
 * to them are fetched again after a co_await. The short operations at the end finish within the
 * call and return nullopt instead of a task.
 */
#include "profile/operations/ChestSlotOperations.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "profile/model/ChestModel.h"
#include "profile/operations/ChestRequestUtils.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <limits>

namespace VT::Requests {

using DataContainers::ChestData;
using DataContainers::ChestServerData;
using DataContainers::ChestState;
using DataContainers::ProfileData;

namespace {

// Creates an empty card list in the record when there is none, because the chest generators are
// handed a reference to a list.
std::vector<DataContainers::CardData>& SlotCards(ProfileData& rod) {
    return rod.CardsIds ? *rod.CardsIds : rod.CardsIds.emplace();
}

// Slots are identified by the chest's ChestIndex, not by its position in Chests, since the list
// can have gaps in its indexes and any order. The pointer is good until Chests grows or shrinks.
ChestData* SlotChest(ProfileData& rod, std::int32_t index) {
    auto found = std::find_if(rod.Chests.begin(), rod.Chests.end(),
                              [index](const ChestData& chest) { return chest.ChestIndex == index; });
    return found == rod.Chests.end() ? nullptr : &*found;
}

} // namespace

std::optional<Engine::Task<>> PlayerSpendKeysRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Works in two passes: the first shares out the keys on a local copy of the slots, the second
// writes the result to the chests and creates those that are lacking. Creating chests grows
// rod.Chests, so the second pass looks each chest up afresh instead of keeping pointers from the
// first.
Engine::Task<> PlayerSpendKeysRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    auto controller = MetaRegistryData::ChestControllerData();
    const std::int32_t need = controller ? controller->CycleNeedKeyCount : 0;
    struct Slot {
        std::int32_t index = 0;
        std::int32_t keys = 0;
        std::int32_t added = 0;
    };
    std::array<Slot, 4> slots;
    for (std::int32_t i = 0; i < 4; ++i) {
        // Each entry remembers its slot index because sorting separates it from its position. A
        // slot without a chest takes part with zero keys.
        slots[i].index = i;
        if (const ChestData* chest = SlotChest(rod, i)) {
            slots[i].keys = chest->KeysCount;
        }
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.keys > b.keys; });
    std::int64_t pool = rod.CurrentChestKeys;
    for (Slot& slot : slots) {
        if (pool <= 0) {
            break;
        }
        // With need 10, slots holding 7 and 4 and a pool of 8, the first slot gets sum 15, is
        // capped at 10 (3 added) and passes on 5. The second gets sum 9 (5 added), and the pool
        // becomes -1, which ends the loop.
        const std::int64_t sum = slot.keys + pool;
        const auto keys = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::max(need, 0)));
        slot.added = keys - slot.keys;
        slot.keys = keys;
        pool = sum - need;
    }
    for (const Slot& slot : slots) {
        ChestData* chest = SlotChest(rod, slot.index);
        std::int32_t delta = 0;
        if (chest) {
            delta = slot.keys - chest->KeysCount;
            chest->KeysCount = slot.keys;
        } else if (slot.keys >= 1) {
            // The new chest must be told its slot, otherwise it would keep the index the generator
            // gave it and SlotChest would not find it here.
            auto next = std::make_shared<PlayerAddNextBattleChestRequest>();
            next->ChestIndex = slot.index;
            bool added = false;
            co_await Steps::Nested(*this, next, rod, added);
            // Without the chest its keys have no place to go, so the whole operation fails rather
            // than losing them.
            if (!added) {
                co_return;
            }
            if (rod.Chests.empty()) {
                KLogger::LogError("PlayerSpendKeysRequest chestClientData is null");
                continue;
            }
            // The nested operation appends its chest, so the last element is the new one. Its
            // count is set, not added to, and the whole amount counts as this run's gain.
            chest = &rod.Chests.back();
            chest->KeysCount = slot.keys;
            delta = slot.keys;
        } else {
            continue;
        }
        // Reaching the needed count turns the chest into one whose timer can be started. With need
        // 10, a chest filled from 0 to 10 in this run takes its receiving time as NotAcquiredAt,
        // while one going from 7 to 10 (delta 3) takes the current time.
        if (chest->State == ChestState::NotAssembled && chest->KeysCount >= need) {
            chest->State = ChestState::NotAcquired;
            chest->NotAcquiredAt = delta >= need ? chest->ReceivedAt : TimeUtils::UtcToInnerTime(DateTime::UtcNow());
        }
    }
    // Keys left over once all four slots are full are dropped, not kept for later.
    rod.CurrentChestKeys = 0;
    _added = {};
    for (const Slot& slot : slots) {
        // Puts the amounts back into slot order, as slots is still sorted by keys.
        _added[static_cast<std::size_t>(slot.index)] = slot.added;
    }
    onComplete();
}

void PlayerSpendKeysRequest::OnOperationComplete(bool success) {
    if (success && OnKeysAdded) {
        OnKeysAdded(_added);
    }
}

std::optional<Engine::Task<>> PlayerAddNextBattleChestRequest::UpdateProfile(ProfileData& rod,
                                                                             UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Picks one of four sources for the chest, in order of priority: the two tutorial chests, the
// start chests, then the seeded cycle. The tutorial ones need an empty Chests list, so a player in
// those tutorial states who already holds a chest moves on to the later sources.
Engine::Task<> PlayerAddNextBattleChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    if (rod.Chests.size() >= AddChestRequestBase::ChestSlots) {
        co_return;
    }
    const std::int32_t level = Steps::GlobalStage(rod);
    std::optional<ChestData> chest;
    if (rod.Tutorial_Big_State == 2 && rod.Chests.empty()) {
        chest = ChestServerData::GenerateStartChestWithEpicCard(SlotCards(rod), level);
    } else if (rod.Tutorial_Big_State == 1 && rod.Chests.empty()) {
        chest = ChestServerData::GenerateFirstTutorialTome(SlotCards(rod), level);
    } else if (rod.StartTomesOpen < 10) {
        // The chest is made from the counter before the nested request raises it: at 9 the last
        // start chest is made, the counter becomes 10, and the next call goes to the seeded cycle.
        chest = ChestServerData::GenerateStartChest(SlotCards(rod), rod.StartTomesOpen, level);
        bool counted = false;
        co_await Steps::Nested(*this, std::make_shared<PlayerStartTomesRequest>(), rod, counted);
    } else {
        chest = ChestServerData::GenerateNextChest(SlotCards(rod), rod.RandomSeed, rod.RandomChestOffset,
                                                   rod.RandomRankedChestOffset, rod.RandomLegendaryChestOffset, level,
                                                   DataContainers::ChestSource::BattleChests);
        // Each offset moves by its own rule, and only when a chest was made. At level 7 an epic
        // chest advances the legendary and ranked offsets but not RandomChestOffset; at level 2 an
        // ordinary chest advances RandomChestOffset alone. These positions feed the next
        // GenerateNextChest call, so changing a condition changes which chests follow.
        if (chest) {
            if (level >= 6) {
                ++rod.RandomLegendaryChestOffset;
            }
            if (level >= 3 && chest->Id != ChestServerData::CHEST_TYPE_LEGENDARY) {
                ++rod.RandomRankedChestOffset;
            }
            if (chest->Id != ChestServerData::CHEST_TYPE_SUPERMAGIC &&
                chest->Id != ChestServerData::CHEST_TYPE_LEGENDARY && chest->Id != ChestServerData::CHEST_TYPE_EPIC) {
                ++rod.RandomChestOffset;
            }
        }
    }
    if (!chest) {
        KLogger::LogError("[PlayerAddNextBattleChestRequest] the game data made no chest");
        co_return;
    }
    // The default of -1 leaves the index set by the generator.
    if (ChestIndex >= 0) {
        chest->ChestIndex = ChestIndex;
    }
    // Appending may move the whole list in memory, which invalidates pointers to chests that
    // callers hold.
    rod.Chests.push_back(std::move(*chest));
    onComplete();
}

std::optional<Engine::Task<>> PlayerStartTomesRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    ++rod.StartTomesOpen;
    onComplete();
    return std::nullopt;
}

// Refusals made before the clock wait call onComplete and so count as success; the one after it
// fails.
std::optional<Engine::Task<>> PlayerAcquireChestRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAcquireChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Clears the result of an earlier run, so that OnOperationComplete can't report a stale chest.
    _chest.reset();
    if (std::any_of(rod.Chests.begin(), rod.Chests.end(),
                    [](const ChestData& chest) { return chest.State == ChestState::Acquired; })) {
        KLogger::LogError("[PlayerAcquireChestRequest] - Acquired chest exists right now");
        onComplete();
        co_return;
    }
    // Looks through the slot chests and then the free tome; chests of other kinds can't have their
    // timer started here. It is a lambda because the search has to be repeated after the wait.
    auto find = [&rod, this]() -> ChestData* {
        for (ChestData& chest : rod.Chests) {
            if (chest.GUID == ChestGUID) {
                return &chest;
            }
        }
        return rod.FreeTome && rod.FreeTome->GUID == ChestGUID ? &*rod.FreeTome : nullptr;
    };
    ChestData* chest = find();
    if (!chest) {
        KLogger::LogError("[PlayerAcquireChestRequest] - There no NotAcquired Chest");
        onComplete();
        co_return;
    }
    // Copied before the state check, so a refusal below still hands the unchanged chest to
    // OnSuccess. The two refusals above leave it empty, and OnSuccess is not called.
    _chest = *chest;
    if (chest->State != ChestState::NotAcquired) {
        KLogger::LogError("[PlayerAcquireChestRequest] - There no NotAcquired Chest");
        onComplete();
        co_return;
    }
    if (!RegistryData::GetDataById<ChestServerData>(chest->Id)) {
        KLogger::LogError("[PlayerAcquireChestRequest] - Chest server data doesn't exist");
        onComplete();
        co_return;
    }
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    // The record may have changed while the clock was awaited, so the old pointer is not reused; a
    // chest that is gone by now fails the operation.
    chest = find();
    if (!chest) {
        co_return;
    }
    // Asked for before the times and state are overwritten, because the answer depends on them.
    // With a duration of 3 hours and a server time of 10:00, UnlockedAt becomes 13:00; the local
    // push time adds the same 3 hours to the local clock instead, so the notification follows the
    // device.
    const TimeSpan duration = ChestRequestUtils::FullChestUnlockDuration(*chest);
    chest->AcquiredAt = TimeUtils::UtcToInnerTime(now);
    chest->UnlockedAt = TimeUtils::UtcToInnerTime(now.Add(duration));
    chest->UnlockedAtForLocalPush = TimeUtils::UtcToInnerTime(ServerClock::LocalNow().Add(duration));
    chest->State = ChestState::Acquired;
    _chest = *chest;
    onComplete();
}

void PlayerAcquireChestRequest::OnOperationComplete(bool success) {
    if (success && _chest && OnSuccess) {
        OnSuccess(Steps::ModelOf(*_chest));
    }
}

std::optional<Engine::Task<>> PlayerUnlockChestRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Unlike starting a timer, every refusal here fails the operation. A chest whose timer was never
// started is accepted as well as one that is counting down, and the price follows from the time
// remaining in either case.
Engine::Task<> PlayerUnlockChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    _chest.reset();
    ChestData* chest = ChestRequestUtils::GetChestData(rod, ChestGUID);
    if (!chest || chest->State == ChestState::Unlocked || chest->State == ChestState::Harvested ||
        chest->State == ChestState::NotAssembled || !RegistryData::GetDataById<ChestServerData>(chest->Id)) {
        co_return;
    }
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    chest = ChestRequestUtils::GetChestData(rod, ChestGUID);
    if (!chest) {
        co_return;
    }
    const TimeSpan remaining = ChestRequestUtils::RemainChestUnlockDuration(*chest, now);
    const std::int32_t cost = ChestRequestUtils::RemainChestUnlockCost(*chest, remaining);
    // Checked before anything is changed, so a refusal leaves the record as it was. The callback
    // gets the shortfall: a cost of 30 with 12 gems reports 18.
    if (rod.Gems < cost) {
        if (OnNotEnoughGems) {
            OnNotEnoughGems(cost - rod.Gems);
        }
        co_return;
    }
    if (cost >= 1) {
        // Logged before the gems are taken, so rod.Gems here is the balance before the purchase.
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gems, CurrencyAction::spent, cost,
                                                    rod.Gems, chest->Id);
        auto analytics = std::make_shared<UpdateAnalyticsDataRequest>();
        // The request carries new totals, not increments, so they are computed from the record's
        // present values.
        analytics->CountOfferInGame = rod.AnalyticsData.CountOfferInGame + 1;
        analytics->SpentOfferInGame = rod.AnalyticsData.SpentOfferInGame + static_cast<float>(cost);
        analytics->LastOfferInGame = static_cast<std::int32_t>(TimeUtils::UtcToUnixSeconds(now));
        co_await ExecuteOther(analytics, rod);
        // Found again after the nested run, and before the gems are taken, so a chest that has
        // vanished costs nothing.
        chest = ChestRequestUtils::GetChestData(rod, ChestGUID);
        if (!chest) {
            co_return;
        }
        rod.Gems -= std::clamp(cost, 0, std::numeric_limits<std::int32_t>::max());
    }
    // A chest unlocked without its timer ever started has no start time yet and gets the present
    // one; a running chest keeps its real start.
    if (chest->AcquiredAt.empty() || TimeUtils::InnerTimeToUtc(chest->AcquiredAt) == DateTime::MinValue()) {
        chest->AcquiredAt = TimeUtils::UtcToInnerTime(now);
    }
    chest->UnlockedAt = TimeUtils::UtcToInnerTime(now);
    chest->State = ChestState::Unlocked;
    // The copy is what OnSuccess reports, so it must be taken after the last change to the chest.
    _chest = *chest;
    if (SaveOpeningChest) {
        auto opening = std::make_shared<SetOpeningChestId>();
        opening->NewChestGUID = ChestGUID;
        opening->NewChestType = DataContainers::ChestType::Common;
        bool marked = false;
        co_await Steps::Nested(*this, opening, rod, marked);
        // The mark is part of the operation: if it can't be set, the unlock fails as a whole.
        if (!marked) {
            co_return;
        }
    }
    onComplete();
}

void PlayerUnlockChestRequest::OnOperationComplete(bool success) {
    if (success && _chest && OnSuccess) {
        OnSuccess(Steps::ModelOf(*_chest));
    }
}

std::optional<Engine::Task<>> PutOpeningChestFromQueue::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (rod.OpeningChestList && !rod.OpeningChestList->empty()) {
        // The entry is copied out before erase destroys it. Whatever OpeningChest held is
        // overwritten, so the current chest must be finished with by then.
        rod.OpeningChest = rod.OpeningChestList->front();
        rod.OpeningChestList->erase(rod.OpeningChestList->begin());
        onComplete();
    }
    return std::nullopt;
}

void PutOpeningChestFromQueue::OnOperationComplete(bool success) {
    // Called on failure too, so the caller also learns that the queue was empty.
    if (OnSuccess) {
        OnSuccess(success);
    }
}

std::optional<Engine::Task<>> PlayerAddGettedChestCountRequest::UpdateProfile(ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    ++rod.GettedTomesCount;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeAnimatedChestsRequest::UpdateProfile(ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    // An empty chest list returns before the version is set, so the migration is still due on a
    // later call; once the version is 1 it does not run again. Both cases end as failures because
    // nothing was changed.
    if (rod.Chests.empty() || rod.ChestDataVersion >= 1) {
        return std::nullopt;
    }
    auto& animated = rod.AnimatedChests ? *rod.AnimatedChests : rod.AnimatedChests.emplace();
    for (const ChestData& chest : rod.Chests) {
        if (chest.Animated) {
            animated.push_back(chest.GUID);
        }
    }
    rod.ChestDataVersion = 1;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeChestAnimationStatusRequest::UpdateProfile(ProfileData& rod,
                                                                                     UpdateComplete onComplete) {
    const bool held = std::any_of(rod.Chests.begin(), rod.Chests.end(),
                                  [this](const ChestData& chest) { return chest.GUID == GUID; });
    // Needs a chest held in the slots and an existing AnimatedChests list, which is not created
    // here. Otherwise the operation fails without a change.
    if (held && rod.AnimatedChests) {
        rod.AnimatedChests->push_back(GUID);
        onComplete();
    }
    return std::nullopt;
}

} // namespace VT::Requests
