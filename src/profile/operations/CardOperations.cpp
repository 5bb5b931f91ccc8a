/*
 * Holds the profile operations on cards and decks: upgrading, adding and selling cards, and
 * selecting, filling, naming and locking decks. UpdateProfile edits the given record and calls
 * onComplete once the edit went through; ending without that call is how a failure is reported.
 * Plain edits finish on the spot and return no sequence. Upgrading and selling return a coroutine
 * that runs further operations on the same record through Steps::Nested. ActiveCardsIds is the
 * working list of cards, and the deck operations copy between it and the decks in ActiveCardsSet.
 */
#include "profile/operations/CardOperations.h"

#include "core/util/TextFormat.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardRequestUtils.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/StoreOperations.h"

#include <algorithm>
#include <memory>

namespace VT::Requests {

using DataContainers::CardData;
using DataContainers::CardServerData;
using DataContainers::CardSetData;
using DataContainers::ProfileData;

namespace {

// Null when the record has no such card. The cast is sound because the record itself is not const
// here; callers edit the card through this pointer.
CardData* OwnedCard(ProfileData& rod, const std::string& cardId) {
    return const_cast<CardData*>(CardRequestUtils::GetCard(rod, cardId));
}

// Null stands for an index that names no deck: with two decks, 0 and 1 give a deck while -1 and 2
// give null, as does a record without a deck list. The pointer leads into the vector, so it must
// not be kept while decks are added.
CardSetData* Deck(ProfileData& rod, std::int32_t index) {
    if (!rod.ActiveCardsSet || index < 0 || static_cast<std::size_t>(index) >= rod.ActiveCardsSet->size()) {
        return nullptr;
    }
    return &(*rod.ActiveCardsSet)[static_cast<std::size_t>(index)];
}

} // namespace

// Six cards, one more than the five at which PlayerUpdateActiveCardsSet still refills a deck, so a
// deck filled from here is left alone on the next run.
const std::vector<std::string> PlayerUpdateActiveCardsSet::DEFAULT_CARDS = {"200002", "200026", "200003",
                                                                            "200017", "200011", "200009"};

// Judges the live profile model by copying what the other overload reads, the gold and this one
// card, into a temporary record. If that overload comes to read another member, it must be copied
// here too. Without a profile the record is empty, so the check fails for want of the card.
bool PlayerUpgradeCardRequest::CanExecute() const {
    Profile* holder = Profile::Instance();
    if (!holder || !holder->CurrentProfile()) {
        return CanExecute(ProfileData());
    }
    const ProfileModel& model = *holder->CurrentProfile();
    ProfileData view;
    view.Monet = model.Monet().Value();
    if (auto card = model.GetCard(CardId)) {
        CardData& copy = view.CardsIds.emplace().emplace_back();
        copy.Id = card->Id;
        copy.Level = card->Level().Value();
        copy.Count = card->Count().Value();
    }
    return CanExecute(view);
}

// The first failed check decides which callback runs: card unknown or not owned, highest level
// reached, too few copies, then too little gold. The record is not changed, but the callbacks run
// on each call, so asking twice notifies twice.
bool PlayerUpgradeCardRequest::CanExecute(const ProfileData& record) const {
    auto type = RegistryData::GetDataById<CardServerData>(CardId);
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    // An unknown type leaves the card null as well, so the test below covers both and type can be
    // used freely after it.
    const CardData* card = type ? CardRequestUtils::GetCard(record, type->Id) : nullptr;
    auto needDuplicate = [this](const char* key) {
        if (OnNeedDuplicate) {
            OnNeedDuplicate(key);
        }
        return false;
    };
    if (!card || !balance) {
        return needDuplicate(NeedDuplicate);
    }
    const auto rarity = type->Rarity();
    const std::int32_t level = card->Level;
    // Must come before the lookups for level + 1, so that a card at its highest level does not ask
    // for costs beyond the table.
    if (level >= balance->GetMaxLevel(rarity)) {
        return needDuplicate(NeedMaxLevel);
    }
    // Costs are filed under the level to be reached: a card at level 3 is measured against the
    // figures for level 4.
    if (card->Count < balance->GetCardCountToUpgrade(rarity, level + 1)) {
        return needDuplicate(NeedDuplicate);
    }
    const std::int32_t price = balance->GetGoldCountToUpgrade(rarity, level + 1);
    // Gold equal to the price is enough. With a price of 100 and 60 gold, the callback gets 100
    // and the missing 40.
    if (record.Monet < price) {
        if (OnNeedGold) {
            OnNeedGold(price, price - record.Monet);
        }
        return false;
    }
    return true;
}

std::optional<Engine::Task<>> PlayerUpgradeCardRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// The callback is moved into the coroutine, but the record is held by reference and has to outlive
// the sequence.
Engine::Task<> PlayerUpgradeCardRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    Profile* holder = Profile::Instance();
    // With a live profile the model is judged and not the record; the record is asked only when
    // there is none. A passed check therefore does not prove that this record has the card, hence
    // the null test below.
    if (!(holder && holder->CurrentProfile() ? CanExecute() : CanExecute(rod))) {
        co_return;
    }
    auto type = RegistryData::GetDataById<CardServerData>(CardId);
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    CardData* card = OwnedCard(rod, type->Id);
    if (!card) {
        co_return;
    }
    const auto rarity = type->Rarity();
    const std::int32_t level = card->Level;
    const std::int32_t copies = balance->GetCardCountToUpgrade(rarity, level + 1);
    const std::int32_t gold = balance->GetGoldCountToUpgrade(rarity, level + 1);
    // Logged before the subtraction, so the log call gets the gold as it was before the price came
    // off. The copies below follow the same order.
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gold, CurrencyAction::spent, gold, rod.Monet,
                                                card->Id, std::nullopt, std::nullopt, "collection");
    rod.Monet -= gold;
    const std::int32_t experience = balance->GetExperience(rarity, level + 1);
    // Runs before the card changes and passes the old level; OnUpgraded passes the new one
    // afterwards.
    if (OnUpgradeStart) {
        OnUpgradeStart(type->Id, level, experience);
    }
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, card->Id, CurrencyAction::spent, copies, card->Count, card->Id,
                                                std::nullopt, std::nullopt, "collection");
    card->Count -= copies;
    card->Level = level + 1;
    if (OnUpgraded) {
        OnUpgraded(card->Id, level + 1);
    }
    // The experience for the new level is granted as a nested operation on the same record. The
    // upgrade succeeds only if this does: otherwise onComplete is not called, although gold,
    // copies and level have already been changed in the record.
    auto grant = std::make_shared<PlayerAddExperienceRequest>();
    grant->PlayerLevel = rod.Level;
    grant->AddedExperience = experience;
    bool granted = false;
    co_await Steps::Nested(*this, grant, rod, granted);
    if (granted) {
        onComplete();
    }
}

std::optional<Engine::Task<>> PlayerAddManyCardsRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    // A count of zero or less changes nothing and ends as a failure.
    if (Count > 0) {
        CardRequestUtils::AddCard(rod, CardId, Count);
        onComplete();
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerChangeCardCountRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (CardData* card = OwnedCard(rod, CardId)) {
        // Sets the count outright instead of adding to it, which is how the sale below cuts a card
        // down to MaxCount.
        card->Count = Count;
        onComplete();
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerSellExcessCardsRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerSellExcessCardsRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Cleared at the start and set only after the payment went through, because
    // OnOperationComplete reads it once the sequence has ended.
    _paid = 0;
    auto type = RegistryData::GetDataById<CardServerData>(CardId);
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    const CardData* card = OwnedCard(rod, CardId);
    // Having exactly MaxCount copies leaves nothing to sell, and this too ends as a failure.
    if (!type || !balance || !card || card->Count <= MaxCount) {
        co_return;
    }
    // Worked out before the nested operation lowers the card's count. With 130 copies and a
    // MaxCount of 100, 30 are removed; at a price of 5 each, 150 gold is paid.
    const std::int32_t removed = card->Count - MaxCount;
    CurrencyRequestUtils::SendCurrencyChangeLog(rod, card->Id, CurrencyAction::spent, removed, card->Count, card->Id);
    auto copies = std::make_shared<PlayerChangeCardCountRequest>();
    copies->CardId = CardId;
    copies->Count = MaxCount;
    bool changed = false;
    co_await Steps::Nested(*this, copies, rod, changed);
    // The copies go first, and no gold is paid unless they were taken.
    if (!changed) {
        co_return;
    }
    const std::int32_t gold = balance->GetCardPrice(type->Rarity()) * removed;
    // The payout reuses the currency purchase, with a price of 0 and no offer.
    auto payment = std::make_shared<PlayerBuyCurrencyRequest>();
    payment->CurrencyId = CurrencyId;
    payment->Count = gold;
    payment->PriceType = DataContainers::PriceType::Gold;
    payment->PriceTypeLocal = Steps::PriceTypeName(DataContainers::PriceType::Gold);
    payment->Price = 0;
    payment->ByOffer = false;
    payment->OfferId = "";
    bool paid = false;
    co_await Steps::Nested(*this, payment, rod, paid);
    if (paid) {
        _paid = gold;
        onComplete();
    }
}

void PlayerSellExcessCardsRequest::OnOperationComplete(bool success) {
    // Runs on failure too, with an amount of 0, so the listener hears of each outcome.
    if (OnResultAction) {
        OnResultAction(success, success ? _paid : 0);
    }
}

std::optional<Engine::Task<>> CollectionChangeCardStatusRequest::UpdateProfile(ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    if (CardData* card = OwnedCard(rod, CardId)) {
        card->IsNew = IsNew;
        onComplete();
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> CollectionChangeActiveCardRequest::UpdateProfile(ProfileData& rod,
                                                                               UpdateComplete onComplete) {
    auto& active = rod.ActiveCardsIds ? *rod.ActiveCardsIds : rod.ActiveCardsIds.emplace();
    // Without FromId a card is to be added. A list that already has six is refused here, before
    // anything has been changed.
    if (!FromId && active.size() > 5) {
        return std::nullopt;
    }
    if (!FromId) {
        // Turns adding into replacing: the placeholder is appended, then found and overwritten
        // below. With a and b active and ToId c, the list ends as a, b, c.
        active.push_back(NewPlaceholder);
    }
    const std::string from = FromId.value_or(NewPlaceholder);
    // Only the first match is replaced, and a FromId that is not in the list ends as a failure.
    auto position = std::find(active.begin(), active.end(), from);
    if (position == active.end()) {
        return std::nullopt;
    }
    *position = ToId;
    // Copies the list into the selected deck; otherwise switching to another deck and back, which
    // reloads from the deck, would lose the change. An index that names no deck skips the copy and
    // the operation still succeeds.
    if (CardSetData* deck = Deck(rod, rod.ActiveSetIndex)) {
        deck->Cards = active;
    }
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> CollectionChangeActiveCardSetRequest::UpdateProfile(ProfileData& rod,
                                                                                  UpdateComplete onComplete) {
    if (CardSetData* deck = Deck(rod, Index)) {
        rod.ActiveSetIndex = Index;
        // A deck without a card list gives an empty active list, not a missing one.
        rod.ActiveCardsIds = deck->Cards ? *deck->Cards : std::vector<std::string>();
        onComplete();
    }
    return std::nullopt;
}

void CollectionChangeActiveCardSetRequest::OnOperationComplete(bool success) {
    // Stays silent on failure, unlike the sale above; the lock operation below does the same.
    if (success && OnComplete) {
        OnComplete();
    }
}

std::optional<Engine::Task<>> CollectionChangeCardSetLockedRequest::UpdateProfile(ProfileData& rod,
                                                                                  UpdateComplete onComplete) {
    if (CardSetData* deck = Deck(rod, Index)) {
        deck->Locked = Locked;
        onComplete();
    }
    return std::nullopt;
}

void CollectionChangeCardSetLockedRequest::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete();
    }
}

std::optional<Engine::Task<>> CollectionChangeCardSetNameRequest::UpdateProfile(ProfileData& rod,
                                                                                UpdateComplete onComplete) {
    if (CardSetData* deck = Deck(rod, Index)) {
        // An empty name is accepted here, but PlayerUpdateActiveCardsSet replaces it with the
        // default when it next runs.
        deck->Name = CardSetName;
        onComplete();
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> CollectionChangeSortModeRequest::UpdateProfile(ProfileData& rod,
                                                                             UpdateComplete onComplete) {
    // The id is stored without a lookup, so this operation has no failing case.
    rod.CollectionSortModeId = SortModeId;
    onComplete();
    return std::nullopt;
}

std::optional<Engine::Task<>> PlayerUpdateActiveCardsSet::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    if (Steps::HardTutorialIsActive(rod)) {
        return std::nullopt;
    }
    auto& decks = rod.ActiveCardsSet ? *rod.ActiveCardsSet : rod.ActiveCardsSet.emplace();
    // Repairs the first DeckCount decks and appends those that are missing; further decks are left
    // as they are.
    for (std::int32_t i = 0; i < DeckCount; ++i) {
        if (static_cast<std::size_t>(i) < decks.size()) {
            // Fetched anew on each pass, since emplace_back may move the vector's elements.
            CardSetData& deck = decks[static_cast<std::size_t>(i)];
            // A deck of five cards or fewer is replaced as a whole and not topped up, so the cards
            // in it are dropped.
            if (!deck.Cards || deck.Cards->size() <= 5) {
                deck.Cards = DEFAULT_CARDS;
            }
            if (deck.Name.empty()) {
                deck.Name = Steps::DefaultDeckName(i + 1);
            }
        } else {
            CardSetData& deck = decks.emplace_back();
            // Numbering starts at 1, so the deck at index 0 gets cardset_guid_1. If formatting
            // yields nothing, the GUID stays empty.
            deck.GUID = TryFormatValues("cardset_guid_{0}", i + 1).value_or("");
            // Only newly made decks start locked; an existing deck keeps its state.
            deck.Locked = true;
            deck.Cards = DEFAULT_CARDS;
            deck.Name = Steps::DefaultDeckName(i + 1);
        }
    }
    // Reached even when no deck needed repair, so that case counts as a success.
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
