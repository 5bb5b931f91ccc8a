/*
 * Applies the tutorial's scripted changes to the profile record. Plain requests edit rod inside
 * UpdateProfile, call onComplete and return no task. The two chest requests return the coroutine
 * Run, which prepares a chest, awaits a nested PlayerAddChestRequest and calls onComplete only if
 * that chest was added; OnOperationComplete then hands the slot found in Run to the caller's
 * callback. Stage text that does not parse or a missing chest type is logged and ends the request
 * without onComplete.
 */
#include "profile/operations/TutorialOperations.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/ChestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "profile/operations/ChestRequestUtils.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <charconv>

namespace VT::Requests {

using DataContainers::ProfileData;

namespace {

// The tutorial stage that ends its compulsory part (the login reward service's required step).
constexpr std::int32_t RequiredTutorialStep = 2;

// The chest is taken by value so that the coroutine owns it while suspended. The flag added
// belongs to the awaiting Run, whose frame stays alive until this task ends.
Engine::Task<> AddTutorialChest(AUpdateProfileOperation& self, ProfileData& rod, DataContainers::ChestData chest,
                                DataContainers::ChestType type, bool& added) {
    co_await Steps::Nested(self, std::make_shared<PlayerAddChestRequest>(std::move(chest), type), rod, added);
}

} // namespace

// Stages below 2 leave the date alone. Going from 1 to 3 with no date writes it, a later 4 keeps
// it, and a return to 2 overwrites it.
void TutorialSaveBigStepRequest::SaveBigStep(ProfileData& rod, std::int32_t stage) {
    rod.Tutorial_Big_State = stage;
    if (stage == RequiredTutorialStep || (stage > RequiredTutorialStep && rod.TutorialFinishingDate.empty())) {
        rod.TutorialFinishingDate = TimeUtils::UtcToInnerTime(ServerClock::UtcNow());
    }
}

std::optional<Engine::Task<>> TutorialSaveBigStepRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    SaveBigStep(rod, StepId);
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> TutorialSaveStepRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    rod.UI_Tutorial_Step = UITutorialStepId;
    if (TutorialBigStepId) {
        std::int32_t stage = 0;
        const std::string& text = *TutorialBigStepId;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stage);
        // The whole text must be the number: "2" passes, while "2a" stops early at the letter.
        // Empty text, a leading space or plus sign, and a value beyond 32 bits are rejected as
        // well.
        if (error != std::errc() || end != text.data() + text.size()) {
            KLogger::LogErrorFormat("[TutorialSaveStepRequest] the big step \"{0}\" is no whole number", text);
            return std::nullopt;
        }
        TutorialSaveBigStepRequest::SaveBigStep(rod, stage);
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> TutorialUpdateRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // Sets the stage directly, without SaveBigStep, so the finishing date stays as it was whatever
    // the stage.
    rod.Tutorial_Big_State = TutorialBigState;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> TutorialResetRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // The finishing date survives the reset; a later jump past stage 2 therefore keeps it, while
    // reaching exactly stage 2 rewrites it.
    rod.Tutorial_Big_State = 0;
    rod.UI_Tutorial_Step = FirstStep;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> TutorialAddChestKeyRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    rod.CurrentChestKeys += KeyCount;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> TutorialAddActiveCardsRequest::UpdateProfile(ProfileData& rod,
                                                                           UpdateComplete onComplete) {
    auto& active = rod.ActiveCardsIds ? *rod.ActiveCardsIds : rod.ActiveCardsIds.emplace();
    for (const std::string& id : AddedCardIds) {
        // Duplicates are skipped before the size check, so a card already in a full deck logs no
        // error. With five active cards and two new ones, the first becomes the sixth and the
        // second is logged and dropped; the request still completes.
        if (std::find(active.begin(), active.end(), id) != active.end()) {
            continue;
        }
        if (active.size() < MaxActiveCards) {
            active.push_back(id);
        } else {
            KLogger::LogError("GAME_LOG: out of bounds active cards ids");
        }
    }
    auto& decks = rod.ActiveCardsSet ? *rod.ActiveCardsSet : rod.ActiveCardsSet.emplace();
    // Fewer than three decks get the missing ones, so the first three always mirror the active deck.
    if (decks.size() < 3) {
        decks.resize(3);
    }
    // Each of the three decks is replaced whole, its name included, with numbers 1 to 3 passed for
    // the default names. Decks from the fourth on are untouched.
    for (std::size_t i = 0; i < 3; ++i) {
        DataContainers::CardSetData deck;
        deck.Cards = active;
        deck.Name = Steps::DefaultDeckName(static_cast<std::int32_t>(i) + 1);
        decks[i] = std::move(deck);
    }
    onComplete();
    return std::nullopt;
}

std::int32_t TutorialAddTomeRequest::FreeSlot(const ProfileData& rod) {
    // With chests in slots 0, 1 and 3 this returns 2. A result of 0 can mean either a free slot 0
    // or a full set, so it does not prove that there is room.
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        if (std::none_of(rod.Chests.begin(), rod.Chests.end(),
                         [slot](const DataContainers::ChestData& chest) { return chest.ChestIndex == slot; })) {
            return slot;
        }
    }
    return 0;
}

std::optional<Engine::Task<>> TutorialAddTomeRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> TutorialAddTomeRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    if (!ChestData) {
        KLogger::LogError("[TutorialAddTomeRequest] no chest type was given");
        co_return;
    }
    DataContainers::ChestData chest = ChestRequestUtils::CreateChestData(
        rod, *ChestData, DataContainers::ChestSource::BattleChests, Steps::GlobalStage(rod));
    // Replaces the state CreateChestData gave the chest; the receiving time then doubles as the
    // time it became not acquired.
    chest.State = DataContainers::ChestState::NotAcquired;
    chest.KeysCount = 3;
    chest.NotAcquiredAt = chest.ReceivedAt;
    // Looked up before the nested request runs, so the slot reflects the chests held before this
    // one is added.
    _slot = FreeSlot(rod);
    bool added = false;
    co_await AddTutorialChest(*this, rod, std::move(chest), ChestType, added);
    if (added) {
        onComplete();
    }
}

void TutorialAddTomeRequest::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete(_slot);
    }
}

std::optional<Engine::Task<>> TutorialNewTomeStepRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> TutorialNewTomeStepRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Clearing has to come before FreeSlot below: with no chests left it returns 0, the same slot
    // that ChestIndex is given.
    if (WithClear) {
        rod.Chests.clear();
    }
    // The key balance is zeroed with or without WithClear.
    rod.CurrentChestKeys = 0;
    auto type = RegistryData::GetDataById<DataContainers::ChestServerData>(ChestId);
    if (!type) {
        KLogger::LogErrorFormat("[TutorialNewTomeStepRequest] the chest type \"{0}\" is not in the game data", ChestId);
        co_return;
    }
    DataContainers::ChestData chest = ChestRequestUtils::CreateChestData(
        rod, *type, DataContainers::ChestSource::BattleChests, Steps::GlobalStage(rod));
    chest.State = DataContainers::ChestState::NotAcquired;
    chest.NotAcquiredAt = chest.ReceivedAt;
    auto& items = chest.Cards ? *chest.Cards : chest.Cards.emplace();
    // Drops any cards CreateChestData put in, so the chest holds exactly the scripted ones in
    // their given order. The currency amounts below are overwritten for the same reason, and a
    // count left at 0 means none of that currency.
    items.clear();
    for (const auto& [id, count] : Cards) {
        DataContainers::CardItemData& item = items.emplace_back();
        item.Id = id;
        item.Count = count;
    }
    chest.SoftCurrencyAmount = SoftCurrencyCount;
    chest.HardCurrencyAmount = HardCurrencyCount;
    chest.KeysCount = 3;
    chest.ChestIndex = 0;
    _slot = TutorialAddTomeRequest::FreeSlot(rod);
    bool added = false;
    co_await AddTutorialChest(*this, rod, std::move(chest), DataContainers::ChestType::Common, added);
    // If the nested request did not add the chest, onComplete is not called.
    if (added) {
        onComplete();
    }
}

void TutorialNewTomeStepRequest::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete(_slot);
    }
}

} // namespace VT::Requests
