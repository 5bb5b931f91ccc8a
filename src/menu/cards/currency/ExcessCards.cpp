/*
 * Watches the copy counts of the current profile's cards and sells copies above the limit for
 * gold. Start waits for the profile holder and a profile, Observe subscribes to the card
 * collection, and CardAdded subscribes to each card's count; every route ends in CheckCount. That
 * sends at most one sale per card id at a time, and a successful result goes to AddGold, which
 * flies the coins. Each subscription is paired with a removal in Release, CardRemoved or
 * OnDestroy, and _callbackDict keeps the delegates needed for it.
 */
#include "menu/cards/currency/ExcessCards.h"

#include "core/observables/ObservableCollection.h"
#include "core/observables/ReadOnlyObservable.h"
#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Ref.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VT::MainMenu {

using DataContainers::CurrencyServerData;
using DataContainers::PriceType;

// A coroutine, because the holder and its profile may both appear later than this component.
void CardsChecker::Start() {
    StartCoroutine(WaitForProfile());
}

Engine::Task<> CardsChecker::WaitForProfile() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    _holder = Profile::Instance();
    // Subscribed before the second wait, so a profile that arrives during it is not missed.
    _holder->OnCurrentProfileChanged += {this, &CardsChecker::CurrentProfileChanged};
    Engine::WaitUntil profile([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await profile;
    // A change heard meanwhile is followed already.
    if (const auto& current = Profile::Instance()->CurrentProfile(); current != _profileObservation) {
        Observe(current);
    }
}

// The old profile is ignored because Release works from _profileObservation. A null new profile
// just ends the observation.
void CardsChecker::CurrentProfileChanged(std::shared_ptr<ProfileModel>, std::shared_ptr<ProfileModel> newProfile) {
    // A new login or a reset: the old model's cards are no longer the player's; the new one's are checked now.
    Observe(std::move(newProfile));
}

void CardsChecker::Observe(std::shared_ptr<ProfileModel> profile) {
    // Must come before the assignment: Release unsubscribes through the profile that the next line
    // replaces.
    Release();
    _profileObservation = std::move(profile);
    if (!_profileObservation) {
        return;
    }
    auto& cards = _profileObservation->CardsIds();
    cards.OnElementAdded() += {this, &CardsChecker::CardAdded};
    cards.OnElementRemoved() += {this, &CardsChecker::CardRemoved};
    // A copy, since CardAdded can start a sale and the collection must not change under the loop.
    // A card that was also announced through the event is turned away by CardAdded.
    const std::vector<std::shared_ptr<Models::CardModel>> owned = cards.Value();
    for (const auto& card : owned) {
        CardAdded(card);
    }
}

void CardsChecker::Release() {
    // No profile means no subscriptions, so calling this twice does no harm.
    if (!_profileObservation) {
        return;
    }
    auto& cards = _profileObservation->CardsIds();
    cards.OnElementAdded() -= {this, &CardsChecker::CardAdded};
    cards.OnElementRemoved() -= {this, &CardsChecker::CardRemoved};
    for (auto& [card, callback] : _callbackDict) {
        card->Count().OnChanged() -= callback;
    }
    _callbackDict.clear();
    _profileObservation.reset();
}

// The delegates carry a pointer to this object, so the holder and the cards must drop them before
// it goes. The holder may already be gone.
void CardsChecker::OnDestroy() {
    if (Profile* holder = _holder.Get()) {
        holder->OnCurrentProfileChanged -= {this, &CardsChecker::CurrentProfileChanged};
    }
    _holder = nullptr;
    Release();
}

void CardsChecker::CardAdded(std::shared_ptr<Models::CardModel> card) {
    // A second subscription would check each change twice, while the map could keep only one
    // delegate for removal.
    if (!card || _callbackDict.contains(card)) {
        return;
    }
    // The callback lives in the card's own event, where a shared pointer would make the card keep
    // itself alive.
    std::weak_ptr<Models::CardModel> weak = card;
    CountChanged callback = [this, weak](std::int32_t, std::int32_t count) {
        if (auto model = weak.lock()) {
            CheckCount(model, count);
        }
    };
    card->Count().OnChanged() += callback;
    _callbackDict.emplace(card, callback);
    // A surplus that already exists raises no change event, so it is checked once here.
    CheckCount(card, card->Count().Value());
}

void CardsChecker::CardRemoved(std::shared_ptr<Models::CardModel> card) {
    auto found = _callbackDict.find(card);
    if (found == _callbackDict.end()) {
        return;
    }
    card->Count().OnChanged() -= found->second;
    _callbackDict.erase(found);
}

void CardsChecker::CheckCount(const std::shared_ptr<Models::CardModel>& card, std::int32_t count) {
    auto type = RegistryData::GetDataById<DataContainers::CardServerData>(card->Id);
    if (!type) {
        KLogger::LogError("CardServerData is null! CardId: " + card->Id);
        return;
    }
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!balance) {
        return;
    }
    // The limit is looked up for the level after the current one: a card at level 3 uses the value
    // for 4. A count equal to the limit is kept; with a limit of 50, 51 is the first count that
    // sells.
    const std::int32_t max = balance->GetCardMaxCountByLevel(type->Rarity(), card->Level().Value() + 1);
    if (count <= max || _pending.contains(card->Id)) {
        return;
    }
    // Looked up once and kept; the first gold entry in the list wins.
    if (!_currServerData) {
        for (const auto& currency : RegistryData::GetDataList<CurrencyServerData>()) {
            if (currency && currency->PriceType == PriceType::Gold) {
                _currServerData = currency;
                break;
            }
        }
    }
    if (!_currServerData) {
        KLogger::LogError("[CardsChecker] the game data has no gold currency: the copies of " + card->Id +
                          " above its maximum are kept");
        return;
    }
    // Marked before Execute, so count changes caused by the sale itself stop at the check above,
    // and a result that arrives at once finds the id to erase.
    _pending.insert(card->Id);
    auto sale = std::make_shared<Requests::PlayerSellExcessCardsRequest>();
    sale->CardId = card->Id;
    sale->MaxCount = max;
    sale->CurrencyId = _currServerData->Id;
    // The result may come after this component or the card is gone, so neither is held strongly.
    Engine::Ref<CardsChecker> self = this;
    std::weak_ptr<Models::CardModel> weak = card;
    sale->OnResultAction = [self, weak, id = card->Id](bool success, std::int32_t gold) {
        CardsChecker* checker = self.Get();
        if (!checker) {
            return;
        }
        // Erased on failure too, so that a later count change can try again. A failure does not
        // recheck at once, which would resend the same sale in a loop.
        checker->_pending.erase(id);
        if (!success) {
            return;
        }
        if (gold > 0) {
            checker->AddGold(gold);
        }
        // Copies that came while the sale ran.
        if (auto model = weak.lock(); model && checker->_callbackDict.contains(model)) {
            checker->CheckCount(model, model->Count().Value());
        }
    };
    sale->Execute();
}

void CardsChecker::AddGold(std::int32_t gold) {
    // The shared record keeps its own piece count.
    CurrencyServerData currency = *_currServerData;
    // One coin per gold up to the cap: 3 gold fly as 3 coins, 500 gold as 40.
    currency.ShardCount = std::clamp(gold, 1, MaxFlyingCoins);
    // The balance is taken to include the payment: 1500 after a payment of 200 starts the counter
    // at 1300.
    const std::int32_t balance = _profileObservation ? _profileObservation->Monet().Value() : gold;
    const std::int32_t initial = balance - gold;
    // The counter and the flight are only the show. If either is absent its part is skipped, and
    // the sale stands.
    if (FakeCoinsPanelView* counter = FakeCoinsPanelView::Instance()) {
        counter->Show(initial);
    }
    if (BuyCurrencyAnimation* animation = BuyCurrencyAnimation::Instance()) {
        animation->Animate(animation->CreateAnimation(Engine::Vector2{0, 0}, currency, initial, gold), false);
    }
}

} // namespace VT::MainMenu
