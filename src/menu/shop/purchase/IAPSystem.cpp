/*
 * Runs real-money purchases through the in-app store and reports restores, the purchases the store
 * credits by itself, to the shop through the same completion and busy signals. Restores arrive as
 * store events once the system has subscribed; a purchase starts in Purchase and comes back
 * through a callback. Both end in Finish. The lists of running buys link the two paths: a restore
 * that belongs to a running buy is dropped, so one payment is not reported twice. ProductInformer
 * answers price and currency questions from the same store.
 */
#include "menu/shop/purchase/IAPSystem.h"

#include "core/util/KLogger.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/IAPTransactionData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/text/Ascii.h"
#include "profile/operations/InAppStore.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace VT::Shop {

// ---- IAPSystem ----

bool IAPSystem::IsConnected() const {
    const Model::APData* store = Model::APData::Instance();
    return store && store->IsConnected();
}

void IAPSystem::Start() {
    if (!_store) {
        if (Model::APData* store = Model::APData::Instance()) {
            Subscribe(*store);
        }
    }
}

void IAPSystem::Update() {
    // The store instance may appear after Start, so the subscription is tried again each frame
    // until it succeeds.
    if (!_store) {
        if (Model::APData* store = Model::APData::Instance()) {
            Subscribe(*store);
        }
    }
}

void IAPSystem::OnDestroy() {
    Unsubscribe();
}

void IAPSystem::Subscribe(Model::APData& store) {
    // Set before the replay below, and it also stops Update from subscribing a second time, which
    // would double each report.
    _store = &store;
    store.OnRestoreStarted += {this, &IAPSystem::OnAPDataRestoreStarted};
    store.OnRestoreCompleted += {this, &IAPSystem::OnAPDataRestoreCompleted};
    store.OnPurchaseFailing += {this, &IAPSystem::OnAPDataPurchaseFailing};
    // A restore may have run before the shop was built (at the login, before the menu): it is told now.
    for (const Model::APData::UnheardRestore& restore : store.HearRestores()) {
        // The replay uses the live handlers, so the start is told before its end. A restore with
        // neither outcome stays in the open list until a later store event ends it.
        OnAPDataRestoreStarted(restore.Id);
        if (restore.Outcome == Model::APData::UnheardRestore::End::Completed) {
            OnAPDataRestoreCompleted(restore.Id);
        } else if (restore.Outcome == Model::APData::UnheardRestore::End::Failed) {
            EndUnfinishedRestore(restore.Id);
        }
    }
}

void IAPSystem::Unsubscribe() {
    if (Model::APData* store = _store.Get()) {
        store->OnRestoreStarted -= {this, &IAPSystem::OnAPDataRestoreStarted};
        store->OnRestoreCompleted -= {this, &IAPSystem::OnAPDataRestoreCompleted};
        store->OnPurchaseFailing -= {this, &IAPSystem::OnAPDataPurchaseFailing};
        store->StopHearingRestores();
    }
    _store = nullptr;
}

bool IAPSystem::IsBuying(const std::string& id) const {
    if (std::find(_buying.begin(), _buying.end(), id) != _buying.end()) {
        return true;
    }
    // The store credits a buy through whichever bundle first sells its product, whose id may differ: a restore
    // of a bundle selling the product being bought is that buy's own.
    const auto restored = DataContainers::StoreBundleDataContainer::Instance().GetItemData(id);
    // Without a product id there is nothing to compare, so an unknown bundle or one not sold
    // through the store counts as not being bought.
    if (!restored || restored->GetIapId().empty()) {
        return false;
    }
    // For example, while a bundle with product "gems.100" is being bought, a restore of another
    // bundle whose product is "Gems.100" matches here and is treated as part of that buy.
    return std::any_of(_buyingProducts.begin(), _buyingProducts.end(),
                       [&](const std::string& product) { return Engine::EqualsIgnoreCase(product, restored->GetIapId()); });
}

void IAPSystem::OnAPDataRestoreStarted(const std::string& id) {
    KLogger::Log("OnAPDataRestoreStarted: " + id);
    // The in-app store credits a purchase of this run through the same pending-purchase run: the buy's own
    // result tells its end, so its restore is not a second purchase.
    if (IsBuying(id)) {
        return;
    }
    // Duplicates are kept: two starts of one id make two entries, and each end removes one.
    _openRestores.push_back(id);
    _onRestoreStarted.Invoke(id);
    _onActive.Invoke(true);
}

void IAPSystem::OnAPDataRestoreCompleted(const std::string& id) {
    KLogger::Log("OnAPDataRestoreCompleted: " + id);
    // This mirrors the check at the start: a restore dropped there must be dropped here too, or
    // the shop would hear an end without a start.
    if (id.empty() || IsBuying(id)) {
        return;
    }
    if (auto found = std::find(_openRestores.begin(), _openRestores.end(), id); found != _openRestores.end()) {
        _openRestores.erase(found);
    }
    Finish(id, true);
}

void IAPSystem::OnAPDataPurchaseFailing(const Model::APData::Result& result) {
    // A run of pending purchases that ends reports each restore it left open as a failure without a product:
    // that restore is over for now (its purchase waits for the next run), so the shop is no longer busy.
    if (!result.Product && result.state == Model::APData::State::Failed && !_openRestores.empty()) {
        EndUnfinishedRestore(_openRestores.front());
    }
    // The reason is passed on for each failing result, whether or not it also ended a restore.
    _onFailed.Invoke(result.reason);
}

void IAPSystem::EndUnfinishedRestore(const std::string& id) {
    if (auto found = std::find(_openRestores.begin(), _openRestores.end(), id); found != _openRestores.end()) {
        _openRestores.erase(found);
        KLogger::LogWarning("[IAP] - the restore of " + id + " ended unfinished");
        Finish(id, false);
    }
}

void IAPSystem::Finish(const std::string& id, bool success) {
    // The result goes out before the busy signal is lifted, so completion handlers run while the
    // shop still counts as active.
    _onCompleted.Invoke(id, success ? IAPBuyState::Success : IAPBuyState::Failed);
    _onActive.Invoke(false);
}

void IAPSystem::Purchase(std::shared_ptr<DataContainers::IStoreBundleData> bundle) {
    // Raised before the product lookup, so the early failure below also pairs it with the lowering
    // in Finish. The bundle must not be null.
    _onActive.Invoke(true);
    Model::APData* store = Model::APData::Instance();
    const std::optional<Sdk::StoreProduct> product = store ? store->TryGetProduct(bundle->GetIapId()) : std::nullopt;
    if (!product) {
        Finish(bundle->GetId(), false);
        return;
    }
    const DataContainers::ItemViewList& items = bundle->GetItemList();
    // Exactly one item that is set goes the gem way, with its own id and count: a pack of 500 is
    // sent as "ruby" with amount 500. Anything else, such as two items, is sent as "server" with
    // the bundle's id and amount 1.
    const bool single = items.size() == 1 && items[0];
    Requests::TransactionStatusSender sender;
    sender.Price = bundle->GetIapPrice();
    sender.PriceType = product->IsoCurrencyCode;
    sender.OfferType = single ? "ruby" : "server";
    sender.OfferId = single ? items[0]->GetItemId() : bundle->GetId();
    // This is the store's product id, not the bundle's own id, which for offers goes into OfferId.
    sender.BundleId = bundle->GetIapId();
    sender.Amount = single ? items[0]->GetCount() : 1;
    DataContainers::IAPPurchaseAnalyticsData analytics;
    analytics.Price = sender.Price;
    analytics.PriceType = sender.PriceType;
    analytics.OfferType = sender.OfferType;
    analytics.OfferId = sender.OfferId;
    analytics.BundleId = sender.BundleId;
    analytics.Amount = sender.Amount;
    // The local price is the store's, while Price above is the one the bundle carries.
    analytics.LocalPrice = product->LocalizedPrice;
    // Shared by the two callbacks below, so both work on the same sender and it outlives this
    // call.
    auto steps = std::make_shared<Requests::TransactionStatusSender>(sender);
    // The store may answer after this component is destroyed; the reference then yields null and
    // the answer is ignored.
    Engine::Ref<IAPSystem> self(this);
    const std::string id = bundle->GetId();
    // Both entries are added before the store is called, so that a restore event raised during the
    // buy is recognised. The two lists run in parallel: the same index means the same purchase.
    _buying.push_back(id);
    _buyingProducts.push_back(bundle->GetIapId());
    auto finished = [self, id](bool success) {
        if (IAPSystem* live = self.Get()) {
            if (auto found = std::find(live->_buying.begin(), live->_buying.end(), id); found != live->_buying.end()) {
                // The product goes first because its index is computed from the iterator that the
                // next erase invalidates. If the id is found at index 1, the product at index 1 is
                // removed.
                live->_buyingProducts.erase(live->_buyingProducts.begin() + (found - live->_buying.begin()));
                live->_buying.erase(found);
            }
            // Called after the entries are gone, so a handler that starts a new purchase or
            // restore does not meet this one as still running.
            live->Finish(id, success);
        }
    };
    auto complete = [steps](bool success) { steps->TransactionComplete(success); };
    auto step = [steps](const std::string& text) { steps->TransactionStep(text); };
    if (single) {
        store->BuyGem(
            bundle->GetIapId(), items[0]->GetCount(), analytics, [finished](bool success, float) { finished(success); },
            nullptr, complete, step);
        return;
    }
    // Set before the store call, and only for offers; the single-item path returns above without
    // touching it.
    Engine::PlayerPrefs::SetInt(Model::APData::HasActivePurchase, 1);
    store->BuySpecialOffer(bundle->GetIapId(), analytics, bundle, finished, nullptr, complete, step);
}

// ---- ProductInformer ----

bool ProductInformer::APDataIsConnected() const {
    const Model::APData* store = Model::APData::Instance();
    return store && store->IsConnected();
}

bool ProductInformer::APDataIsNull() const {
    return Model::APData::Instance() == nullptr;
}

void ProductInformer::Update() {
    if (!_told && APDataIsConnected()) {
        // Marked before the event, so it is raised once, and a later loss of connection or
        // reconnection is not reported.
        _told = true;
        _onConnected.Invoke(true);
    }
}

Sdk::StoreProduct ProductInformer::Product(const std::string& productId) const {
    const Model::APData* store = Model::APData::Instance();
    std::optional<Sdk::StoreProduct> product = store ? store->TryGetProduct(productId) : std::nullopt;
    if (!product) {
        // A missing store and an unknown product end in the same exception, which GetPrice and
        // GetIsoCode let through to their callers.
        throw std::invalid_argument("Product with id = " + productId + " is not found");
    }
    return *product;
}

float ProductInformer::GetPrice(const std::string& productId) const {
    // A float holds about seven significant digits, so a price of 1234567.89 comes back as
    // 1234567.875.
    return static_cast<float>(Product(productId).LocalizedPrice);
}

std::string ProductInformer::GetIsoCode(const std::string& productId) const {
    return Product(productId).IsoCurrencyCode;
}

} // namespace VT::Shop
