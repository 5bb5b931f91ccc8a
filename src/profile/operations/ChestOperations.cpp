/*
 * Applies chest changes to the profile record: adding chests, marking the one being opened,
 * harvesting it, and producing the next free, quest or kill chest. Each UpdateProfile either
 * finishes at once and returns nullopt, or returns a coroutine task. Calling onComplete reports
 * that the change went through, and paths that give up return without it. Larger operations run
 * smaller ones on the same record through ExecuteOther, so a harvest also clears the opening mark
 * and can generate the next tome or quest chest. Times written to the record come from
 * ServerClock, which is awaited before it is read.
 */
#include "profile/operations/ChestOperations.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Uuid.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardRequestUtils.h"
#include "profile/operations/ChestRequestUtils.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <stdexcept>

namespace VT::Requests {

using DataContainers::ChestData;
using DataContainers::ChestState;
using DataContainers::ChestType;
using DataContainers::ProfileData;

namespace {

std::int32_t GlobalStage(const ProfileData& rod) {
    return LeagueRequestUtils::GetGlobalStageId(rod.LeagueData ? &*rod.LeagueData : nullptr);
}

// Creates the list when absent, so callers can append through the reference and the new cards land
// in the record.
std::vector<DataContainers::CardData>& Cards(ProfileData& rod) {
    return rod.CardsIds ? *rod.CardsIds : rod.CardsIds.emplace();
}

// An empty slot matches no GUID.
bool Is(const std::optional<ChestData>& single, const std::string& guid) {
    return single && single->GUID == guid;
}

void RemoveByGuid(std::vector<ChestData>& chests, const std::string& guid) {
    std::erase_if(chests, [&](const ChestData& chest) { return chest.GUID == guid; });
}

std::shared_ptr<Models::ChestModel> ModelOf(const ChestData& chest) {
    auto model = std::make_shared<Models::ChestModel>();
    model->UpdateFrom(chest);
    return model;
}

} // namespace

std::optional<Engine::Task<>> SetOpeningChestId::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // A request without a GUID resets the current mark only; OpeningChestList is left as it is.
    if (NewChestGUID.empty()) {
        rod.OpeningChest = DataContainers::OpeningChestData();
    } else if (rod.OpeningChest.GUID.empty()) {
        rod.OpeningChest.GUID = NewChestGUID;
        rod.OpeningChest.Type = NewChestType;
    } else if (rod.OpeningChest.GUID != NewChestGUID) {
        // Another chest already holds the mark, so this one waits in the queue, at most once. With
        // A marked, asking for B twice queues B once, and asking for A again changes nothing.
        auto& queue = rod.OpeningChestList ? *rod.OpeningChestList : rod.OpeningChestList.emplace();
        const bool queued = std::any_of(queue.begin(), queue.end(), [&](const DataContainers::OpeningChestData& entry) {
            return entry.GUID == NewChestGUID;
        });
        if (!queued) {
            DataContainers::OpeningChestData entry;
            entry.GUID = NewChestGUID;
            entry.Type = NewChestType;
            queue.push_back(entry);
        }
    }
    // Reached on every branch, so asking for a chest that is already marked or queued also
    // completes.
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> AddChestRequestBase::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// The record is held by reference across the await, so it must outlive the task.
Engine::Task<> AddChestRequestBase::Run(ProfileData& rod, UpdateComplete onComplete) {
    ChestData chest = GetChest(rod);
    if (_type == ChestType::Bought) {
        rod.BoughtChests.push_back(chest);
    } else if (_type == ChestType::Common && rod.Chests.size() < ChestSlots) {
        rod.Chests.push_back(chest);
    }
    if (_setOpening) {
        auto opening = std::make_shared<SetOpeningChestId>();
        opening->NewChestGUID = chest.GUID;
        opening->NewChestType = _type;
        bool marked = false;
        // The callback writes to a local by reference. That works because this coroutine, and so
        // the local, stays alive while the nested operation is awaited.
        co_await ExecuteOther(opening, rod, [&marked](bool success) { marked = success; });
        if (!marked) {
            co_return;
        }
    }
    onComplete();
}

PlayerCreateAndAddChestRequest::PlayerCreateAndAddChestRequest(
    std::shared_ptr<DataContainers::ChestServerData> chestType, ChestType type, DataContainers::ChestSource source,
    ChestState state, bool setOpening)
    : AddChestRequestBase(type, setOpening), _chestType(std::move(chestType)), _source(source), _state(state) {}

ChestData PlayerCreateAndAddChestRequest::GetChest(ProfileData& rod) {
    if (!_chestType) {
        KLogger::LogError("[PlayerCreateAndAddChestRequest] no chest type was given: an empty chest is added");
        ChestData empty;
        empty.State = _state;
        return empty;
    }
    ChestData chest = ChestRequestUtils::CreateChestData(rod, *_chestType, _source, GlobalStage(rod));
    // The state given to the constructor replaces whatever CreateChestData set.
    chest.State = _state;
    return chest;
}

// NewChestGUID is left unset, which sends SetOpeningChestId down its reset branch; the type is not
// read there.
std::shared_ptr<SetOpeningChestId> PlayerHarvestChestRequest::ClearOpeningChest() {
    auto clear = std::make_shared<SetOpeningChestId>();
    clear->NewChestType = ChestType::Common;
    return clear;
}

std::optional<Engine::Task<>> PlayerHarvestChestRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerHarvestChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // The copy from an earlier run is dropped first, so OnOperationComplete cannot report an old
    // chest.
    _chest.reset();
    ChestData* found = ChestRequestUtils::GetChestData(rod, ChestGUID);
    if (found) {
        _chest = *found;
    }
    std::shared_ptr<DataContainers::ChestServerData> type;
    if (found && found->State == ChestState::Unlocked) {
        type = ChestRequestUtils::GetChestServerData(*found);
    }
    // A chest that is not found, not unlocked or has no server data pays nothing. The opening mark
    // is still cleared and the operation completes, so the mark does not stay on a chest that
    // cannot be harvested.
    if (!type) {
        co_await ExecuteOther(ClearOpeningChest(), rod);
        onComplete();
        co_return;
    }
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    // The record may have moved while the clock was awaited: look it up again.
    found = ChestRequestUtils::GetChestData(rod, ChestGUID);
    // Nothing has been credited at this point, so giving up leaves the record's balances and cards
    // as they were.
    if (!found) {
        co_return;
    }
    ChestData& chest = *found;
    // Analytics name the chest by its own value when it has one, otherwise by its id.
    const std::string value = chest.AnalyticsValue.empty() ? chest.Id : chest.AnalyticsValue;
    const std::optional<std::string> window = Is(rod.QuestChest, chest.GUID) || Is(rod.DailyGiftChest, chest.GUID)
                                                  ? std::optional<std::string>("quest")
                                                  : std::nullopt;
    // Both logs go out before the balances change, since they take the amount held beforehand.
    // With Monet at 100 and 50 in the chest, the log gets 50 and 100, and Monet then becomes 150.
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gold, CurrencyAction::add,
                                                chest.SoftCurrencyAmount, rod.Monet, value, "0", "free", window);
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gems, CurrencyAction::add,
                                                chest.HardCurrencyAmount, rod.Gems, value, "0", "free", window);
    chest.HarvestedAt = TimeUtils::UtcToInnerTime(now);
    chest.State = ChestState::Harvested;
    rod.Gems += chest.HardCurrencyAmount;
    rod.Monet += chest.SoftCurrencyAmount;
    CreditCards(rod, chest, type->GetChestId(), value, window);
    // The copy is taken after the chest is marked harvested and before it is removed. Remove must
    // get this copy: the reference points into the record, and erasing the chest by a GUID stored
    // inside the erased element would read data that is being moved or destroyed.
    _chest = chest;
    bool removed = false;
    co_await Remove(rod, *_chest, removed);
    if (!removed) {
        co_return;
    }
    co_await ExecuteOther(ClearOpeningChest(), rod);
    onComplete();
}

// Merges the chest's cards into the owned ones. The counter is the chest kind's position in each
// card's RandomCardsDropped; a negative one still credits the copies but leaves those counters
// untouched.
void PlayerHarvestChestRequest::CreditCards(ProfileData& rod, const ChestData& chest, std::int32_t counter,
                                            const std::string& value, const std::optional<std::string>& window) {
    if (!chest.Cards) {
        return;
    }
    if (counter < 0) {
        KLogger::LogErrorFormat("[PlayerHarvestChestRequest] chest \"{0}\" is no chest kind: its rare cards are not "
                                "counted",
                                chest.Id);
    }
    // Clamping keeps a negative counter from turning into a huge unsigned index. The resulting 0
    // is not used in that case, because both uses below check the counter first.
    const auto index = static_cast<std::size_t>(std::max(counter, 0));
    std::vector<DataContainers::CardData>& cards = Cards(rod);
    for (const DataContainers::CardItemData& item : *chest.Cards) {
        bool owned = false;
        for (DataContainers::CardData& card : cards) {
            // A true result means the ids match here, the reverse of the C strcmp convention.
            if (!StringExtensions::strcmpic(card.Id, item.Id)) {
                continue;
            }
            owned = true;
            CurrencyRequestUtils::SendCurrencyChangeLog(rod, item.Id, CurrencyAction::add, item.Count, card.Count,
                                                        value, "0", "free", window);
            card.Count += item.Count;
            // The counter goes up once per item that contains a rare, whatever its Count. With
            // counter 2 and no counters stored, the list becomes 0, 0, 0 and then 0, 0, 1.
            if (item.ContainsRare && counter >= 0) {
                CardRequestUtils::ResizeRandomCardsDropped(card, index);
                ++(*card.RandomCardsDropped)[index];
            }
        }
        if (owned) {
            continue;
        }
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, item.Id, CurrencyAction::add, item.Count, 0, value, "0",
                                                    "free", window);
        DataContainers::CardData card;
        card.GUID = Engine::Uuid::NewV4().ToString();
        card.Id = item.Id;
        card.Name = item.Id;
        card.IsNew = true;
        card.Count = item.Count;
        if (counter >= 0) {
            CardRequestUtils::ResizeRandomCardsDropped(card, index);
            (*card.RandomCardsDropped)[index] = item.ContainsRare ? 1 : 0;
        }
        // Appended inside the loop, so a later item with the same id finds this card and adds to
        // it. Two items of one new card with counts 3 and 2 end as a single card with 5 copies.
        cards.push_back(std::move(card));
    }
}

// The place to remove from is chosen by the request's own ChestType, not by the chest. The result
// starts as true and can only turn false through a nested operation, in which case Run stops
// before completing.
Engine::Task<> PlayerHarvestChestRequest::Remove(ProfileData& rod, const ChestData& chest, bool& removed) {
    removed = true;
    switch (ChestType) {
    case ChestType::Common:
        // The free tome is harvested as a Common chest too, so its GUID tells it apart from the
        // chests in the slots.
        if (Is(rod.FreeTome, chest.GUID)) {
            // The date and the emptied slot must both be in place before the nested request runs.
            // That request gives up while FreeTome is filled, and it takes an empty date to mean
            // that no tome was opened yet, which would unlock the next one at once.
            rod.DateOfOpeningOfTheLastTome = TimeUtils::UtcToInnerTime(ServerClock::Now());
            rod.FreeTome.reset();
            co_await ExecuteOther(std::make_shared<PlayerProcessFreeChestRequest>(), rod,
                                  [&removed](bool success) { removed = success; });
        } else {
            RemoveByGuid(rod.Chests, chest.GUID);
            // AnimatedChests holds GUIDs, so the harvested chest's entry goes with it.
            if (rod.AnimatedChests) {
                std::erase(*rod.AnimatedChests, chest.GUID);
            }
        }
        break;
    case ChestType::Bought:
        RemoveByGuid(rod.BoughtChests, chest.GUID);
        break;
    case ChestType::Kill:
        RemoveByGuid(rod.ChestsForKills, chest.GUID);
        break;
    case ChestType::Quest:
        // The slot is emptied first because the nested request creates a chest only when there is
        // none; otherwise it would just try to unlock the old one.
        rod.QuestChest.reset();
        co_await ExecuteOther(std::make_shared<DailyQuestProcessChestRequest>(), rod,
                              [&removed](bool success) { removed = success; });
        break;
    case ChestType::Gift:
        rod.DailyGiftChest.reset();
        break;
    }
}

void PlayerHarvestChestRequest::OnOperationComplete(bool success) {
    if (!success) {
        return;
    }
    if (!_chest) {
        KLogger::LogException(std::runtime_error("PlayerHarvestChestRequest - chest data is null"));
        return;
    }
    if (OnSuccess) {
        // The model is built from the saved copy, as the chest may already be gone from the
        // record.
        OnSuccess(ModelOf(*_chest));
    }
}

std::optional<Engine::Task<>> PlayerProcessFreeChestRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerProcessFreeChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    const DateTime tomorrow = ServerClock::Tomorrow();
    const DateTime local = ServerClock::LocalNow();
    const std::int64_t fraction = local.Ticks() % TimeSpan::TicksPerSecond;
    // The next local midnight, keeping the fraction of the current second. Local time 14:30:05.25
    // gives 00:00:00.25 on the following day.
    const DateTime localMidnight = local.Date().Add(TimeSpan(fraction)).Add(TimeSpan::FromDays(1));
    // Checked after the await, since a tome may have been stored in the meantime. A tome already
    // in place is not replaced.
    if (rod.FreeTome) {
        co_return;
    }
    // The generator gets the old offset and the record keeps the next one, so successive tomes use
    // different offsets. From 4, this tome uses 4 and the record holds 5.
    const std::int32_t index = rod.RandomFreeTomeOffSet++;
    std::optional<ChestData> tome =
        DataContainers::ChestServerData::GenerateFreeTome(Cards(rod), rod.RandomSeedFreeTome, index, GlobalStage(rod));
    if (!tome) {
        KLogger::LogError("[PlayerProcessFreeChestRequest] the game data gives no free tome");
        co_return;
    }
    ++rod.FreeTomesOpen;
    // With no opening date recorded, the tome is unlocked straight away and counts as the first of
    // a cycle.
    if (rod.DateOfOpeningOfTheLastTome.empty()) {
        tome->UnlockedAtForLocalPush = TimeUtils::UtcToInnerTime(local);
        tome->UnlockedAt = TimeUtils::UtcToInnerTime(now);
        tome->State = ChestState::Unlocked;
        rod.FreeTomesOpen = 1;
    } else if (rod.FreeTomesOpen >= TomesInCycle) {
        rod.FreeTomesOpen = 1;
        tome->AcquiredAt = TimeUtils::UtcToInnerTime(now);
        tome->UnlockedAt = TimeUtils::UtcToInnerTime(tomorrow);
        tome->UnlockedAtForLocalPush = TimeUtils::UtcToInnerTime(localMidnight);
        tome->State = ChestState::Acquired;
    } else {
        // Within a cycle the tome waits its own full duration. The same duration is added to
        // server and local time, so both unlock times describe the same wait.
        const TimeSpan duration = ChestRequestUtils::FullChestUnlockDuration(*tome);
        tome->AcquiredAt = TimeUtils::UtcToInnerTime(now);
        tome->UnlockedAt = TimeUtils::UtcToInnerTime(now.Add(duration));
        tome->UnlockedAtForLocalPush = TimeUtils::UtcToInnerTime(local.Add(duration));
        tome->State = ChestState::Acquired;
    }
    rod.FreeTome = std::move(tome);
    onComplete();
}

void PlayerProcessFreeChestRequest::OnOperationComplete(bool success) {
    if (!success || !OnGenerateFreeTome) {
        return;
    }
    Profile* holder = Profile::Instance();
    if (holder && holder->CurrentProfile()) {
        // The tome comes from the current profile's model rather than from the record, so without
        // a loaded profile the callback is not called.
        OnGenerateFreeTome(holder->CurrentProfile()->FreeTome().Value());
    }
}

std::optional<Engine::Task<>> DailyQuestProcessChestRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Does one of two jobs by the state of the slot: an existing quest chest is unlocked if the points
// suffice, and an empty slot gets a new chest. Unlocking and creating therefore take separate
// runs.
Engine::Task<> DailyQuestProcessChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    if (rod.QuestChest) {
        ChestData& chest = *rod.QuestChest;
        auto type = ChestRequestUtils::GetChestServerData(chest);
        // The Acquired check keeps an unlocked chest from charging the points again. With 120
        // points and a need of 100 the chest unlocks and 20 remain; with 99 nothing changes, yet
        // the operation still completes.
        if (type && chest.State == ChestState::Acquired && rod.QuestPoints >= type->QuestPointNeedCount) {
            CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::QuestPoints, CurrencyAction::spent,
                                                        type->QuestPointNeedCount, rod.QuestPoints, type->Id,
                                                        std::nullopt, std::nullopt, "quest");
            rod.QuestPoints -= type->QuestPointNeedCount;
            chest.UnlockedAt = TimeUtils::UtcToInnerTime(now);
            chest.State = ChestState::Unlocked;
        }
        onComplete();
        co_return;
    }
    const std::int32_t level = GlobalStage(rod);
    std::optional<ChestData> chest;
    if (rod.StartQuestChestOpen <= 1) {
        chest = DataContainers::ChestServerData::GenerateStartQuestChest(Cards(rod), rod.StartQuestChestOpen, level);
    }
    // Used once the start chests are over, and also when the start generator gives nothing.
    if (!chest) {
        chest = DataContainers::ChestServerData::GenerateNextQuestChest(Cards(rod), rod.QuestChestRandomSeed,
                                                                        rod.QuestChestRandomOffset, level, ShowLogs);
    }
    // When neither generator gives a chest the slot stays empty and OnChestCreated is not called,
    // but the operation completes all the same.
    if (chest) {
        chest->AcquiredAt = TimeUtils::UtcToInnerTime(now);
        chest->State = ChestState::Acquired;
        rod.QuestChest = std::move(chest);
        if (OnChestCreated) {
            OnChestCreated();
        }
    }
    onComplete();
}

std::optional<Engine::Task<>> PlayerAddKillChestRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerAddKillChestRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    auto controller = MetaRegistryData::ChestControllerData();
    if (!controller) {
        KLogger::LogError("[PlayerAddKillChestRequest] there is no chest controller data");
        co_return;
    }
    // The limit is clamped before the cast, because a negative one would become a huge unsigned
    // number. A limit of -1 counts as 0, so no chest is added.
    if (rod.ChestsForKills.size() >= static_cast<std::size_t>(std::max(controller->KillsMaxChests, 0))) {
        co_return;
    }
    auto type = RegistryData::GetDataById<DataContainers::ChestServerData>(controller->KillsChestDataId);
    if (!type) {
        KLogger::LogErrorFormat("[PlayerAddKillChestRequest] the kill chest type \"{0}\" is missing",
                                controller->KillsChestDataId);
        co_return;
    }
    ChestData chest = type->GetStandardChest(Cards(rod), GlobalStage(rod), DataContainers::ChestSource::AmuletChests);
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    const DateTime local = ServerClock::LocalNow();
    if (!rod.ChestsForKills.empty()) {
        const ChestData& last = rod.ChestsForKills.back();
        // Kill chests unlock one after another, so the new one also waits out what is left of the
        // last one's time. With 10 minutes left there and an UnlockingDuration of 1800 seconds, it
        // unlocks 40 minutes from now. A last chest that is already unlocked adds nothing.
        const TimeSpan carry =
            last.State == ChestState::Unlocked ? TimeSpan() : TimeUtils::InnerTimeToUtc(last.UnlockedAt) - now;
        const TimeSpan duration = TimeSpan::FromSeconds(type->UnlockingDuration) + carry;
        chest.AcquiredAt = TimeUtils::UtcToInnerTime(now);
        chest.UnlockedAt = TimeUtils::UtcToInnerTime(now.Add(duration));
        chest.UnlockedAtForLocalPush = TimeUtils::UtcToInnerTime(local.Add(duration));
    } else {
        // With no chest ahead of it, the unlock time equals the time of acquiring, so there is no
        // wait.
        chest.AcquiredAt = TimeUtils::UtcToInnerTime(now);
        chest.UnlockedAt = chest.AcquiredAt;
        chest.UnlockedAtForLocalPush = TimeUtils::UtcToInnerTime(local);
    }
    // Set on both branches: even a chest with no wait is stored as Acquired, not Unlocked.
    chest.State = ChestState::Acquired;
    rod.ChestsForKills.push_back(std::move(chest));
    onComplete();
}

std::optional<Engine::Task<>> SetChestIndexRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    ChestData* chest = ChestRequestUtils::GetChestData(rod, ChestGUID);
    // An unknown GUID returns without completing and leaves the record unchanged.
    if (!chest) {
        return std::nullopt;
    }
    chest->ChestIndex = ChestIndex;
    onComplete();
    return std::nullopt;
}

void SetChestIndexRequest::OnOperationComplete(bool success) {
    // Despite its name, the callback runs on failure too and is told the outcome.
    if (OnSuccess) {
        OnSuccess(success);
    }
}

} // namespace VT::Requests
