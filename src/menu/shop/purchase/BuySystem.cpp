/*
 * Takes a purchase from a bundle id to its outcome event. Buy looks the bundle up, lists it as
 * active and hands it to the in-app system or to the profile's BuyStoreItem; both answers end in
 * NotifyCompletion, which raises the events, takes the bundle off the list and ends the busy state
 * once the list is empty. In-app completions come back by id and are matched to the active list
 * first, then to the catalogue. The analytics component sits on the same object, hears the started
 * and completed events and sends them as log properties.
 */
#include "menu/shop/purchase/BuySystem.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/text/Ascii.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/operations/InAppStore.h"

#include <algorithm>

namespace VT::Shop {

namespace {

// Gives the text sent as price_type; a value outside the enum reads as Gem.
const char* PriceTypeName(DataContainers::PriceType type) {
    switch (type) {
    case DataContainers::PriceType::Gem:
        return "Gem";
    case DataContainers::PriceType::Gold:
        return "Gold";
    case DataContainers::PriceType::USD:
        return "USD";
    case DataContainers::PriceType::FREE:
        return "FREE";
    case DataContainers::PriceType::QuestPoint:
        return "QuestPoint";
    }
    return "Gem";
}

} // namespace

// A value outside the enum reads as Failed, so the log formatter is never given a null string.
const char* ToText(BuyState state) {
    switch (state) {
    case BuyState::Success:
        return "Success";
    case BuyState::Failed:
        return "Failed";
    case BuyState::Need:
        return "Need";
    }
    return "Failed";
}

void BuySystem::Construct(IIAPSystem& iapSystem, IPlayerClientDataAdapter& playerClientDataAdapter,
                          DataContainers::IStoreBundleDataContainer& storeBundleDataContainer) {
    // A repeated call lets go of the former system first; otherwise its completions would still
    // reach this object, and the same system passed twice would report each outcome twice.
    if (_iapSystem) {
        _iapSystem->OnCompleted() -= {this, &BuySystem::OnCompletedIAPHandler};
        _iapSystem->OnRestoreStarted() -= {this, &BuySystem::OnIapRestoreStarted};
    }
    _iapSystem = &iapSystem;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _storeBundleDataContainer = &storeBundleDataContainer;
    _iapSystem->OnCompleted() += {this, &BuySystem::OnCompletedIAPHandler};
    _iapSystem->OnRestoreStarted() += {this, &BuySystem::OnIapRestoreStarted};
}

void BuySystem::OnDestroy() {
    // The null pointer afterwards marks the handlers as detached, so a second call does nothing.
    if (_iapSystem) {
        _iapSystem->OnCompleted() -= {this, &BuySystem::OnCompletedIAPHandler};
        _iapSystem->OnRestoreStarted() -= {this, &BuySystem::OnIapRestoreStarted};
        _iapSystem = nullptr;
    }
}

// Listeners hear changes only: a second Buy while the first still runs raises no second true.
void BuySystem::SetActive(bool value) {
    if (_isActive == value) {
        return;
    }
    _isActive = value;
    _onActive.Invoke(value);
}

void BuySystem::Buy(const std::string& id) {
    SetActive(true);
    std::shared_ptr<DataContainers::IStoreBundleData> bundle =
        _storeBundleDataContainer ? _storeBundleDataContainer->GetItemData(id) : nullptr;
    if (!bundle) {
        // Callers pass catalogue ids only; a stray one must not leave the shop busy.
        KLogger::LogError("[IAP]: BuySystem.Buy: no store bundle " + id);
        _onComplete.Invoke(id, BuyState::Failed);
        // With another purchase still running, the busy state is left for that one to end.
        if (_activePurchases.empty()) {
            SetActive(false);
        }
        return;
    }
    // Listed before the purchase starts, because the outcome can arrive inside BuyBundle, for
    // instance when the store is not connected. NotifyCompletion must find the entry then, or the
    // shop would stay busy.
    _activePurchases.push_back(bundle);
    BuyBundle(bundle);
}

void BuySystem::BuyBundle(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) {
    if (bundle->GetIsIap()) {
        if (!_iapSystem || !_iapSystem->IsConnected()) {
            NotifyCompletion(bundle, BuyState::Failed);
            return;
        }
        // The answer comes through OnCompletedIAPHandler, by id and not by this pointer.
        _iapSystem->Purchase(bundle);
        return;
    }
    // An offer bought already is not sold twice: nothing is charged.
    if (auto purchased = _storeBundleDataContainer->GetBundlePurchasedData(bundle->GetId());
        purchased && purchased->GetPurchased()) {
        KLogger::LogError("[IAP]: BuySystem.Buy: " + bundle->GetId() + " is bought already");
        NotifyCompletion(bundle, BuyState::Failed);
        return;
    }
    // Comes after the bought-already check, so a refused bundle reports no start.
    _onPurchaseStarted.Invoke(*bundle);
    if (!_playerClientDataAdapter) {
        // A needed amount of zero makes this outcome Failed, not Need.
        OnGameCurrencyResult(bundle, false, 0.0F);
        return;
    }
    // The answer may come after this object is destroyed; the callback holds a Ref and asks it for
    // a live object instead of using this.
    Engine::Ref<BuySystem> self(this);
    _playerClientDataAdapter->BuyStoreItem(bundle, [self, bundle](bool success, float needAmount) {
        if (BuySystem* live = self.Get()) {
            live->OnGameCurrencyResult(bundle, success, needAmount);
        }
    });
}

void BuySystem::OnGameCurrencyResult(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle, bool success,
                                     float needAmount) {
    // The needed amount tells a short balance from other failures: false with 40 gives Need, false
    // with 0 gives Failed.
    const BuyState state = success ? BuyState::Success : needAmount > 0.0F ? BuyState::Need : BuyState::Failed;
    NotifyCompletion(bundle, state);
    // NotifyCompletion raises the completed event only for a success, so the unsuccessful end is
    // raised here and the two never double.
    if (!success) {
        _onPurchaseCompleted.Invoke(false, *bundle);
    }
}

// Both purchase roads end here. A null bundle is logged and raises no event, but the busy check at
// the end still runs.
void BuySystem::NotifyCompletion(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle, BuyState state) {
    if (!bundle) {
        KLogger::LogErrorFormat("[IAP]: {0}.{1}: {2} is null {3}", "BuySystem", "NotifyCompletion", "storeBundleData",
                                ToText(state));
    } else {
        _onComplete.Invoke(bundle->GetId(), state);
        if (state == BuyState::Success) {
            _onPurchaseCompleted.Invoke(true, *bundle);
        }
        // Searched only after the events, since a handler may call Buy and grow the list, which
        // would invalidate an earlier iterator. One entry goes at a time: a bundle listed twice
        // keeps the shop busy until its second outcome.
        if (auto found = std::find(_activePurchases.begin(), _activePurchases.end(), bundle);
            found != _activePurchases.end()) {
            _activePurchases.erase(found);
        }
    }
    if (_activePurchases.empty()) {
        SetActive(false);
    }
}

void BuySystem::OnCompletedIAPHandler(const std::string& id, IAPBuyState state) {
    std::shared_ptr<DataContainers::IStoreBundleData> bundle;
    for (const auto& active : _activePurchases) {
        // The store's id may differ from the catalogue's in letter case. The events later carry
        // the bundle's own id, so listeners can compare exactly.
        if (Engine::EqualsIgnoreCase(active->GetId(), id)) {
            bundle = active;
            break;
        }
    }
    // A completion without an active entry is looked up in the catalogue and listed, so that
    // NotifyCompletion treats it like a pressed purchase.
    if (!bundle && _storeBundleDataContainer) {
        bundle = _storeBundleDataContainer->GetItemData(id);
        if (bundle) {
            _activePurchases.push_back(bundle);
        }
    }
    NotifyCompletion(bundle, state == IAPBuyState::Success ? BuyState::Success : BuyState::Failed);
}

void BuySystem::OnIapRestoreStarted(const std::string& id) {
    SetActive(true);
    if (!_storeBundleDataContainer) {
        return;
    }
    // A bundle already listed is not added again, as one completion takes off only one entry.
    if (auto bundle = _storeBundleDataContainer->GetItemData(id);
        bundle && std::find(_activePurchases.begin(), _activePurchases.end(), bundle) == _activePurchases.end()) {
        _activePurchases.push_back(bundle);
    }
}

// ---- analytics ----

void BuySystemAnalytics::SetRegistryDataAdapter(IRegistryDataAdapter& registryDataAdapter) {
    _registryDataAdapter = &registryDataAdapter;
}

void BuySystemAnalytics::Awake() {
    // Only a buy system on this same object is heard; without one the component stays silent.
    _purchaseReporter = gameObject().GetComponent<BuySystem>();
    if (_purchaseReporter) {
        _purchaseReporter->OnPurchaseStarted() += [this](const DataContainers::IStoreBundleData& bundle) {
            Send(START_STEP, const_cast<DataContainers::IStoreBundleData&>(bundle));
        };
        _purchaseReporter->OnPurchaseCompleted() +=
            [this](bool success, const DataContainers::IStoreBundleData& bundle) {
                // An unsuccessful end sends nothing; the log then holds the start step alone.
                if (success) {
                    Send(END_STEP, const_cast<DataContainers::IStoreBundleData&>(bundle));
                }
            };
    }
}

void BuySystemAnalytics::OnDestroy() {
    // The reporter lives on this object and goes with it; its handler lists go too.
    _purchaseReporter = nullptr;
}

// The record's class decides the type, not the item itself. No items, a null item, no registry or
// an unknown id all give "server" too.
std::string BuySystemAnalytics::OfferType(DataContainers::IStoreBundleData& bundle) const {
    const DataContainers::ItemViewList& items = bundle.GetItemList();
    if (items.size() != 1 || !items[0]) {
        return SPECIAL_OFFER_TYPE;
    }
    if (!_registryDataAdapter) {
        return SPECIAL_OFFER_TYPE;
    }
    // The predicate accepts any record, so the id alone selects.
    const auto record =
        _registryDataAdapter->GetDataById(items[0]->GetItemId(), [](const Identified&) { return true; });
    if (!record) {
        return SPECIAL_OFFER_TYPE;
    }
    if (dynamic_cast<const DataContainers::CardServerData*>(record.get())) {
        return CARD_OFFER_TYPE;
    }
    if (dynamic_cast<const DataContainers::ChestServerData*>(record.get())) {
        return CHEST_OFFER_TYPE;
    }
    // Gold is the one currency told apart; a currency record of any other price type counts as
    // "ruby".
    if (const auto* currency = dynamic_cast<const DataContainers::CurrencyServerData*>(record.get())) {
        return currency->PriceType == DataContainers::PriceType::Gold ? GOLD_OFFER_TYPE : GEM_OFFER_TYPE;
    }
    // A customization item and any other kind sells as an offer of its own.
    return SPECIAL_OFFER_TYPE;
}

void BuySystemAnalytics::Send(const std::string& step, DataContainers::IStoreBundleData& bundle) {
    const DataContainers::ItemViewList& items = bundle.GetItemList();
    const bool single = items.size() == 1 && items[0];
    Requests::AnalyticProperties properties;
    properties.emplace_back("step", Engine::Any(step));
    // The price comes from the field that matches the way the bundle is paid for.
    properties.emplace_back("price", Engine::Any(bundle.GetIsIap() ? bundle.GetIapPrice() : bundle.GetPrice()));
    properties.emplace_back("price_type", Engine::Any(std::string(PriceTypeName(bundle.GetPriceType()))));
    properties.emplace_back("offer_type", Engine::Any(OfferType(bundle)));
    // One item with count 500 is sent under the item's id with amount 500; a bundle of three items
    // is sent under its own id with amount 1.
    properties.emplace_back("offer_id", Engine::Any(single ? items[0]->GetItemId() : bundle.GetId()));
    properties.emplace_back("bundle_id", Engine::Any(bundle.GetIapId().empty() ? std::string("0") : bundle.GetIapId()));
    properties.emplace_back("amount", Engine::Any(single ? items[0]->GetCount() : std::int32_t{1}));
    Requests::PurchaseStatusCollector::Instance().SendAnalyticLog(EVENT_ID, properties);
}

} // namespace VT::Shop
