/*
 * Checks how newly generated offers become "daily_offers" events. Stub controllers raise the rows,
 * a real DailyOfferControllerAdapter relays them, and the observer listens to the adapter and
 * sends to a recording hub. Order matters: the observer must have bound before the adapter is
 * made, so the fixture constructor runs two frames first and tests call MakeAdapter afterwards.
 * The second test turns that order round and also follows adapters and the observer as they are
 * destroyed.
 */
#include "analytics/observers/DailyOffersAnalyticObserver.h"
#include "analytics/observers/test/RecordingHub.h"

#include "core/lifetime/ResetUtility.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Shop::DailyOffers::DailyOfferControllerAdapter;
using Shop::DailyOffers::StoreBundles;
using OfferTexts = std::vector<std::string>;

// A daily-offer controller that only announces rows.
struct OfferSource final : Shop::DailyOffers::IDailyOfferControllerPresenter {
    // Tests invoke this event directly. The overrides below give fixed answers, and `row` stays
    // null because nothing assigns it.
    Engine::Event<void(const StoreBundles&, int)> generated;
    Engine::Event<void()> starting;
    std::shared_ptr<StoreBundles> row;
    Engine::Event<void(const StoreBundles&, int)>& OnNewOffersGenerated() override { return generated; }
    Engine::Event<void()>& OnGenerateOffersStarted() override { return starting; }
    void GenerateCurrentOffers() override {}
    Shop::DailyOffers::State GetState() override { return Shop::DailyOffers::State::None; }
    TimeSpan GetRemainTime() override { return TimeSpan::Zero(); }
    const std::shared_ptr<StoreBundles>& GetCurrentStoreBundleDatas() override { return row; }
};

// An empty `item` leaves the bundle without an item list. Otherwise the list holds the named item
// and a second, default one, which shows that the event is built from the first.
std::shared_ptr<DataContainers::IStoreBundleData> Bundle(const std::string& item, int count, float price,
                                                         DataContainers::PriceType type) {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->SetPrice(price);
    bundle->SetPriceType(type);
    if (!item.empty()) {
        auto first = std::make_shared<DataContainers::ItemData>();
        first->ItemId = item;
        first->Count = count;
        bundle->SetItemList(DataContainers::ItemViewList{first, std::make_shared<DataContainers::ItemData>()});
    }
    return bundle;
}

// The observer over an adapter of one card-offer controller and three customization slots.
struct DailyOffersAnalyticObserverTest : ::testing::Test {
    std::unique_ptr<VT::Testing::ManualRuntime> world = std::make_unique<VT::Testing::ManualRuntime>();
    std::unique_ptr<Testing::RecordingHub> hub = std::make_unique<Testing::RecordingHub>();
    OfferSource cards;
    OfferSource slots[3];
    Engine::GameObject* observer = nullptr;

    DailyOffersAnalyticObserverTest() {
        observer = &Engine::GameObject::Create("AnalyticObservers");
        observer->AddComponent<DailyOffersAnalyticObserver>();
        // Gives the observer time to bind, so that an adapter made from now on is heard.
        Frames(2);
    }
    ~DailyOffersAnalyticObserverTest() override {
        // Runs before the members are destroyed, so the stub controllers that an adapter was
        // constructed with are still there while the world is torn down.
        hub.reset();
        ResetUtility::Reset();
        world.reset();
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.05); }
    DailyOfferControllerAdapter& MakeAdapter() {
        auto* adapter = Engine::GameObject::Create("Offers").AddComponent<DailyOfferControllerAdapter>();
        // The position in the list decides the slot number of a customization offer: `slots[2]` is
        // reported as slot 3.
        adapter->Construct(cards, {&slots[0], &slots[1], &slots[2]});
        return *adapter;
    }
    // "type slot item amount price price_type" of each event.
    OfferTexts Offers() const { return hub->ValueLines("daily_offers"); }
};

TEST_F(DailyOffersAnalyticObserverTest, EachNewOfferIsSentFromItsSlotWithItsFirstItemAndRoundedPrice) {
    using P = DataContainers::PriceType;
    MakeAdapter();
    // Sent from index 2 on, with slot = index + 1. The two "skip" bundles lie before the start,
    // index 3 has no item and index 5 is null, so indices 2, 4 and 6 remain and give slots 3, 5
    // and 7.
    const StoreBundles row = {Bundle("skip", 1, 1, P::Gem),       Bundle("skip", 1, 1, P::Gem),
                              Bundle("fire", 3, 2.5F, P::Gold),   Bundle("", 0, 1, P::Gem),
                              Bundle("ice", 1, 3.5F, P::Gem),     nullptr,
                              Bundle("gold", 500, 0.49F, P::FREE)};
    cards.generated.Invoke(row, 2);
    // A customization controller's slot comes from its place among the three, not from the
    // bundle's index, and its second bundle, "cape", is not sent.
    slots[2].generated.Invoke(StoreBundles{Bundle("hat", 1, 10.5F, P::QuestPoint), Bundle("cape", 1, 1, P::Gem)}, 0);
    // An empty row, and below it a row whose bundle has no item, both send nothing.
    slots[0].generated.Invoke(StoreBundles{}, 0);
    slots[1].generated.Invoke(StoreBundles{Bundle("", 0, 1, P::Gem)}, 0);
    // Prices are rounded to the nearest whole number with halves going to the even one: 2.5 gives
    // 2, 3.5 gives 4, 10.5 gives 10, and 0.49 gives 0.
    EXPECT_EQ(Offers(), (OfferTexts{"cards 3 fire 3 2 Gold", "cards 5 ice 1 4 Gem", "cards 7 gold 500 0 FREE",
                                    "customization 3 hat 1 10 QuestPoint"}));
    ASSERT_FALSE(hub->Events().empty());
    std::vector<std::string> keys;
    for (const auto& [key, value] : hub->Events().front().Properties) {
        keys.push_back(key);
    }
    // The properties are compared in order, so moving one fails the test even if its value is
    // right.
    EXPECT_EQ(keys, (std::vector<std::string>{"offers_type", "slot", "item_id", "amount", "price", "price_type"}));
}

TEST_F(DailyOffersAnalyticObserverTest, OnlyAnAdapterMadeAfterTheObserverBoundIsHeardAndOnlyWhileBoth) {
    using P = DataContainers::PriceType;
    const StoreBundles row = {Bundle("fire", 1, 1, P::Gem)};
    // The fixture's observer has already bound, so world and hub are built anew to let an adapter
    // come first.
    world.reset();
    hub.reset();
    ResetUtility::Reset();
    world = std::make_unique<VT::Testing::ManualRuntime>();
    hub = std::make_unique<Testing::RecordingHub>();
    DailyOfferControllerAdapter& early = MakeAdapter();
    Engine::GameObject::Create("AnalyticObservers").AddComponent<DailyOffersAnalyticObserver>();
    Frames(2);
    cards.generated.Invoke(row, 0);
    EXPECT_TRUE(hub->Events().empty()) << "the adapter was there before the observer bound";

    // Destroyed at once rather than at the end of a frame. No frame runs before the next adapter's
    // offer is raised, so the observer must pick that adapter up as it appears.
    Engine::Object::DestroyImmediate(&early.gameObject());
    DailyOfferControllerAdapter& later = MakeAdapter();
    cards.generated.Invoke(row, 0);
    EXPECT_EQ(Offers(), (OfferTexts{"cards 1 fire 1 1 Gem"}));
    Engine::Object::DestroyImmediate(&later.gameObject());
    DailyOfferControllerAdapter& last = MakeAdapter();
    Engine::Object::DestroyImmediate(Engine::GameObject::Find("AnalyticObservers"));
    // Raised on the adapter itself, which is still alive, so the unchanged count comes from the
    // observer having let go.
    last.OnNewOffersGenerated.Invoke(row, 0);
    EXPECT_EQ(hub->Events().size(), 1U) << "the observer's going unbinds the adapter";
}

} // namespace
} // namespace VT::AnalyticsClasses
