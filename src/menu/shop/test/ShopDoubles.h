/*
 * Stands in for the shop's neighbours, so that a test decides when and how a purchase ends. The
 * profile double queues store buys with their callbacks until Answer runs the oldest, the
 * platform-store and buy-system doubles note ids and leave their events for the test to raise, and
 * the harvest double counts openings. WorldFixture gives a test a runtime on a manual clock and
 * clears the process-wide bundle catalogue before and after it; its static helpers build bundles
 * and put them, or purchase records, into that catalogue.
 */
#pragma once

#include "core/lifetime/ResetUtility.h"
#include "core/observables/ReadOnlyObservable.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/purchase/BuySystem.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::Shop::Testing {

// The profile as the shop reads it: balances, and the store operation answered by the test.
struct PlayerDouble final : PlayerClientDataAdapter {
    ObservedProperty<std::int32_t> gems{0};
    ObservedProperty<std::int32_t> gold{0};
    // Bundle ids with their callbacks in call order. An entry stays until Answer takes it, so the
    // size is the number of purchases still in flight.
    std::vector<std::pair<std::string, std::function<void(bool, float)>>> buys;

    void BuyStoreItem(std::shared_ptr<DataContainers::IStoreBundleData> bundle,
                      std::function<void(bool success, float needed)> onCompleted) override {
        buys.emplace_back(bundle->GetId(), std::move(onCompleted));
    }
    ReadOnlyObservable<std::int32_t>& Gems() override { return gems; }
    ReadOnlyObservable<std::int32_t>& Gold() override { return gold; }
    // Answers the oldest open buy.
    void Answer(bool success, float needed) {
        // Needs an open buy, since front() on an empty vector is undefined. The entry leaves the
        // list before the callback runs, because the callback may start another buy and append to
        // the same vector.
        auto answer = std::move(buys.front().second);
        buys.erase(buys.begin());
        answer(success, needed);
    }
};

// The platform-store side as the buy system hears it.
struct IAPDouble final : IIAPSystem {
    Engine::Event<void(bool)> active;
    Engine::Event<void(const std::string&, IAPBuyState)> completed;
    Engine::Event<void(const std::string&)> restoreStarted;
    Engine::Event<void(Sdk::PurchaseFailureReason)> failed;
    bool connected = true;
    std::vector<std::string> purchases;

    Engine::Event<void(bool)>& OnActive() override { return active; }
    Engine::Event<void(const std::string&, IAPBuyState)>& OnCompleted() override { return completed; }
    Engine::Event<void(const std::string&)>& OnRestoreStarted() override { return restoreStarted; }
    Engine::Event<void(Sdk::PurchaseFailureReason)>& OnFailed() override { return failed; }
    bool IsConnected() const override { return connected; }
    void Purchase(std::shared_ptr<DataContainers::IStoreBundleData> bundle) override {
        purchases.push_back(bundle->GetId());
    }
};

// One client world on the manual clock, with an empty catalogue.
// The chest opening window: counts the openings asked of it.
struct HarvestDouble final : Shell::IChestHarvestWindow {
    int openings = 0;
    bool open = false;
    bool IsOpen() const override { return open; }
    void HarvestOpening() override { ++openings; }
    void Harvest(std::shared_ptr<Models::ChestModel>, DataContainers::ChestType) override {}
};

struct WorldFixture : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Built from clock, so clock has to stay declared above it.
    Engine::Runtime runtime{clock};

    // A base constructor finishes before the members of a derived fixture are initialised, so the
    // components those members add meet a reset application and catalogue.
    WorldFixture() {
        Engine::Application::Reset();
        ResetUtility::Reset();
        DataContainers::StoreBundleDataContainer::Instance().Dispose();
    }
    // Derived fixtures destroy their objects in their own destructors, which run before this one.
    ~WorldFixture() override {
        Engine::Application::NotifyQuit();
        DataContainers::StoreBundleDataContainer::Instance().Dispose();
        ResetUtility::Reset();
    }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }

    // A bundle of the given items (id, count).
    static std::shared_ptr<DataContainers::StoreBundleData>
    Bundle(const std::string& id, DataContainers::PriceType priceType, float price,
           const std::vector<std::pair<std::string, int>>& items, bool iap = false) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = id;
        bundle->Name = id;
        bundle->SetPriceType(priceType);
        bundle->Price = price;
        bundle->IsIap = iap;
        // With the id pack the product id becomes product.pack, while Price keeps the caller's
        // value.
        if (iap) {
            bundle->IapId = "product." + id;
            bundle->IapPrice = 4.99F;
        }
        DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>> list{
            std::vector<std::shared_ptr<DataContainers::ItemData>>{}};
        // Order and repeats are kept: {x, 3}, {y, 4}, {x, 9} gives three entries, on which the
        // tests of repeated items rely.
        for (const auto& [itemId, count] : items) {
            auto item = std::make_shared<DataContainers::ItemData>();
            item->ItemId = itemId;
            item->Count = count;
            list->push_back(item);
        }
        bundle->SetItemList(std::move(list));
        return bundle;
    }
    static std::shared_ptr<DataContainers::StoreBundleData> Sell(std::shared_ptr<DataContainers::StoreBundleData> b) {
        DataContainers::StoreBundleDataContainer::Instance().AddBundleData(b);
        return b;
    }
    static void MarkBought(const std::string& id, bool bought) {
        auto purchased = std::make_shared<DataContainers::StoreBundlePurchasedData>();
        purchased->Id = id;
        // With bought false a record exists that says no, which differs from having no record at
        // all.
        purchased->Purchased = bought;
        DataContainers::StoreBundleDataContainer::Instance().AddBundlePurchasedData(purchased);
    }
};

// Records what is bought; a test raises the outcome itself.
struct BuySystemDouble final : IBuySystem {
    Engine::Event<void(bool)> active;
    Engine::Event<void(const std::string&, BuyState)> complete;
    std::vector<std::string> bought;
    Engine::Event<void(bool)>& OnActive() override { return active; }
    Engine::Event<void(const std::string&, BuyState)>& OnComplete() override { return complete; }
    void Buy(const std::string& id) override { bought.push_back(id); }
};

} // namespace VT::Shop::Testing
