/*
 * Checks how a purchase record is enriched on its way to analytics and how the profile's spending
 * counters move with it. A test fills the counters, raises a record on the purchase collector, and
 * then looks at two results: the event at the hub, which carries the counters from before the
 * purchase, and the queued profile update, which carries the new ones. Step "3" is the completed
 * purchase; step "1" passes through without touching the counters. The operations are kept, not
 * run, so the profile changes only when a test changes it.
 */
#include "analytics/observers/PurchaseObserver.h"

#include "analytics/hub/Analytics.h"
#include "analytics/hub/AnalyticsServices.h"
#include "analytics/hub/KStatsClient.h"
#include "analytics/hub/TimeMaster.h"
#include "analytics/hub/test/RecordingService.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Paths.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "sdk/attribution/RecordingSink.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

// The smallest float above 0: the near-equality's absolute floor is eight of them.
constexpr float Tiny = std::numeric_limits<float>::denorm_min();

// Keeps the profile operations, running none.
struct KeptOperations final : Requests::IProfileOperationQueue {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
    // Drops both callbacks, so a test sees what was asked for and no answer ever comes back to the
    // profile.
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        operations.push_back(std::move(operation));
    }
};

// The observer beside a ready hub (the server's kind: one sink), a profile whose analytics block the test
// fills, and a queue that keeps the profile operations.
struct PurchaseObserverTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    // Shared between the fixture and the hub, so the test can still read the events after handing
    // it over.
    std::shared_ptr<Testing::RecordingService> sink = std::make_shared<Testing::RecordingService>();
    // Installed by reference, so it has to be uninstalled before the fixture goes away.
    KeptOperations queue;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        TimeMaster::SetDeviceClock([] { return TimeUtils::UnixSecondsToUtc(1'900'000'000); });
        Engine::GameObject& object = Engine::GameObject::Create("Analytics");
        // The object is inactive while its component is configured, so that both settings are in
        // place when it becomes active.
        object.SetActive(false);
        auto* hub = object.AddComponent<Analytics>();
        hub->ServerRole = true;
        hub->SaveImmediately = false;
        object.SetActive(true);
        sink->Logging(true);
        hub->AddService(Analytics::Service::KSTATS, sink);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        // The queue and the profile are in place before the observer is created, as it uses both
        // when a purchase arrives.
        Requests::ProfileOperationQueue::Install(queue);
        Engine::GameObject::Create("Observers").AddComponent<PurchaseObserver>();
        world->runtime.RunFrames(3, 0.05);
        // Drops what the hub sent while starting, so the tests begin with an empty record.
        sink->Recorded.Clear();
    }
    void TearDown() override {
        // The queue is taken out first, while the objects that might still use it are about to be
        // reset.
        Requests::ProfileOperationQueue::Uninstall(queue);
        ResetUtility::Reset();
        world.reset();
        TimeMaster::SetDeviceClock(nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    // Sets first and last price to the same value, as the tests tell them apart in the update. The
    // 4 matches with bots give the update something to set back to 0.
    void Spent(float dollars, float firstPrice, std::int32_t banks) {
        DataContainers::ProfileData record;
        record.AnalyticsData.SpentDollars = dollars;
        record.AnalyticsData.PriceFirst = firstPrice;
        record.AnalyticsData.PriceLast = firstPrice;
        record.AnalyticsData.CountBank = banks;
        record.AnalyticsData.MatchesWithBots = 4;
        profile->UpdateFrom(record);
    }
    // Builds the seven properties of a valid record. The price is passed as Any because its stored
    // type matters: a float is accepted, a double or an integer is not. Amount stands last so that
    // a test can remove it with pop_back.
    static Requests::AnalyticProperties Record(const std::string& step, Engine::Any price, const std::string& priceType,
                                               const std::string& offerType) {
        return {{"step", step},
                {"price", std::move(price)},
                {"price_type", priceType},
                {"offer_type", offerType},
                {"offer_id", std::string("o-1")},
                {"bundle_id", std::string("b-1")},
                {"amount", std::int32_t{1}}};
    }
    // Raises the record as the store's collector does. Its time equals the fixed device clock and
    // turns up again as the time of the last purchase.
    void Send(const Requests::AnalyticProperties& record) {
        Requests::PurchaseStatusCollector::Instance().OnLogEvent.Invoke("purchase", 1'900'000'000, record);
    }
    // Expects exactly one operation since the queue was last cleared. The cast to a reference
    // throws if the operation is of another type, so a wrong kind cannot pass unnoticed.
    Requests::UpdateAnalyticsDataRequest& Update() {
        EXPECT_EQ(queue.operations.size(), 1U);
        return dynamic_cast<Requests::UpdateAnalyticsDataRequest&>(*queue.operations.back());
    }
    // The purchase events among what the hub sent (it sends its own session events too).
    std::vector<Sdk::RecordedEvent> Purchases() const {
        std::vector<Sdk::RecordedEvent> purchases;
        for (const Sdk::RecordedEvent& event : sink->Recorded.Events()) {
            if (event.EventId == "purchase") {
                purchases.push_back(event);
            }
        }
        return purchases;
    }
    // Names the counters the observer appended to the latest purchase. It needs at least one
    // purchase, so callers assert the count first.
    std::vector<std::string> AddedKeys() const {
        std::vector<std::string> keys;
        const auto properties = Purchases().back().Properties;
        // The hub's own properties follow, from "local_timestamp" on.
        for (std::size_t i = 7; i < properties.size() && properties[i].first != "local_timestamp"; ++i) {
            keys.push_back(properties[i].first);
        }
        return keys;
    }
};

// With 10 spent and 3 banks before, a pack for 4.99 is sent with count_bank 3, while the update
// asks for 4 banks and 14.99 spent.
TEST_F(PurchaseObserverTest, ABoughtGemPackCarriesTheCountersFromBeforeAndMovesThemOn) {
    Spent(10.0F, 2.0F, 3);
    Send(Record("3", 4.99F, "USD", "ruby"));
    ASSERT_EQ(Purchases().size(), 1U);
    EXPECT_EQ(AddedKeys(), (std::vector<std::string>{"spent_dollars", "price_last", "price_first", "spent_bank",
                                                     "count_bank", "last_bank"}));
    EXPECT_EQ(Purchases()[0].Property("count_bank"), "3");
    Requests::UpdateAnalyticsDataRequest& update = Update();
    EXPECT_EQ(update.CountBank, 4);
    EXPECT_FLOAT_EQ(update.SpentDollars.value_or(0), 14.99F);
    EXPECT_FLOAT_EQ(update.PriceLast.value_or(0), 4.99F);
    // The profile already has a first price of 2, so the update leaves this field unset instead of
    // overwriting it.
    EXPECT_FALSE(update.PriceFirst) << "not the first purchase";
    // A purchase starts the count of matches with bots again: it was 4 in the profile.
    EXPECT_EQ(update.MatchesWithBots, 0);
    EXPECT_EQ(update.LastBank, 1'900'000'000);
}

TEST_F(PurchaseObserverTest, WhatACompletedPurchaseChangesDependsOnItsPriceAndOffer) {
    struct Case {
        const char* name;
        float price;
        const char* priceType;
        const char* offerType;
        // The first price already in the profile, which decides whether this purchase counts as
        // the first.
        float oldFirstPrice;
        std::vector<std::string> added;
        // An empty optional here and below means that the update must leave that counter alone,
        // which is different from setting it to 0.
        std::optional<float> firstPrice;
        std::optional<std::int32_t> offersReal;
        std::optional<std::int32_t> offersInGame;
    };
    const std::vector<Case> cases = {
        {"first real purchase",
         1.99F,
         "EUR",
         "chest",
         0.0F,
         {"spent_dollars", "price_last", "price_first"},
         1.99F,
         std::nullopt,
         std::nullopt},
        {"special offer",
         9.99F,
         "USD",
         "server",
         1.0F,
         {"spent_dollars", "price_last", "price_first", "spent_offer_real", "count_offer_real", "last_offer_real"},
         std::nullopt,
         1,
         std::nullopt},
        {"paid with gems", 50.0F, "Gem", "server", 0.0F, {}, std::nullopt, std::nullopt, 1},
        {"gems at no price", 0.0F, "Gem", "server", 0.0F, {}, std::nullopt, std::nullopt, std::nullopt},
        {"paid with gold", 50.0F, "Gold", "chest", 0.0F, {}, std::nullopt, std::nullopt, std::nullopt},
        {"free", 0.0F, "FREE", "chest", 0.0F, {}, std::nullopt, std::nullopt, std::nullopt},
        {"real money at no price", 0.0F, "USD", "ruby", 0.0F, {}, std::nullopt, std::nullopt, std::nullopt},
        // A first price within the float tolerance of 0 is none yet; one step past it is a price.
        {"first price within the tolerance",
         1.0F,
         "USD",
         "chest",
         Tiny * 7,
         {"spent_dollars", "price_last", "price_first"},
         1.0F,
         std::nullopt,
         std::nullopt},
        {"first price past the tolerance",
         1.0F,
         "USD",
         "chest",
         Tiny * 8,
         {"spent_dollars", "price_last", "price_first"},
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other counters start at 0, so a counted offer shows as 1 in the update.
        Spent(0.0F, c.oldFirstPrice, 0);
        // Update expects a single operation, so the one of the case before has to go.
        queue.operations.clear();
        sink->Recorded.Clear();
        Send(Record("3", c.price, c.priceType, c.offerType));
        ASSERT_EQ(Purchases().size(), 1U);
        // Real money at a price adds the spending keys, and a "server" offer its three offer keys
        // as well. Gems, gold and free purchases add none, even where a gem offer moves the
        // in-game counter.
        EXPECT_EQ(AddedKeys(), c.added);
        // Each case queues an update, including the free ones and those at no price; there the
        // fields checked below stay unset.
        Requests::UpdateAnalyticsDataRequest& update = Update();
        EXPECT_EQ(update.PriceFirst, c.firstPrice);
        EXPECT_EQ(update.CountOfferReal, c.offersReal);
        EXPECT_EQ(update.CountOfferInGame, c.offersInGame);
    }
}

TEST_F(PurchaseObserverTest, OtherStepsGoOnUnchangedAndMalformedRecordsAreDropped) {
    // A step on the way reaches the hub with its seven properties alone and queues no update.
    Send(Record("1", 4.99F, "USD", "ruby"));
    ASSERT_EQ(Purchases().size(), 1U);
    EXPECT_TRUE(AddedKeys().empty());
    EXPECT_TRUE(queue.operations.empty());

    Requests::AnalyticProperties withoutAmount = Record("3", 4.99F, "USD", "ruby");
    // Removes the amount, the last property of the record.
    withoutAmount.pop_back();
    // The types are matched exactly: 4.99 without the F is a double and is refused like the
    // integer 5, with no conversion to float.
    for (const Requests::AnalyticProperties& malformed :
         {Record("3", 4.99, "USD", "ruby"), Record("3", std::int32_t{5}, "USD", "ruby"), withoutAmount}) {
        Send(malformed);
    }
    // The one purchase left is the step "1" sent at the start.
    EXPECT_EQ(Purchases().size(), 1U);
    EXPECT_TRUE(queue.operations.empty());
}

// A counter the record already names takes the value from before in its own place; with no profile loaded a
// record, completed or not, is dropped.
TEST_F(PurchaseObserverTest, ACounterTheRecordNamesIsOverwrittenInPlaceAndNoProfileDropsTheRecord) {
    Spent(10.0F, 2.0F, 3);
    Requests::AnalyticProperties named = Record("3", 4.99F, "USD", "ruby");
    // Puts the counter at index 1, among the record's own properties, and with a text where the
    // observer would write a number.
    named.insert(named.begin() + 1, {"count_bank", Engine::Any(std::string("stale"))});
    Send(named);
    ASSERT_EQ(Purchases().size(), 1U);
    const auto properties = Purchases()[0].Properties;
    ASSERT_GT(properties.size(), 1U);
    EXPECT_EQ(properties[1].first, "count_bank");
    EXPECT_EQ(Purchases()[0].Property("count_bank"), "3");
    // Counts the names to make sure the counter was replaced and not appended a second time.
    std::size_t namings = 0;
    for (const auto& [key, value] : properties) {
        namings += key == "count_bank" ? 1 : 0;
    }
    EXPECT_EQ(namings, 1U);

    sink->Recorded.Clear();
    queue.operations.clear();
    // Takes the profile away while the component and the observer stay, so the records below meet
    // an observer without counters to read.
    Engine::Object::FindObjectOfType<Profile>()->CurrentProfile(nullptr);
    Send(Record("3", 4.99F, "USD", "ruby"));
    Send(Record("1", 4.99F, "USD", "ruby"));
    EXPECT_TRUE(Purchases().empty());
    EXPECT_TRUE(queue.operations.empty());
}

// A completed purchase has the collector send its queue at once; a funnel step before it waits for the interval.
TEST_F(PurchaseObserverTest, OnlyACompletedPurchaseHasTheCollectorSendAtOnce) {
    // Set before the collector is created and unset only after it has been removed, so it is never
    // without this host while in use.
    setenv(kstats::KStats::HostSetting, "127.0.0.1:9", 1); // nothing listens there
    Analytics& hub = *Analytics::Instance();
    // The recording sink has no send timer to look at, so a real collector takes its place.
    ASSERT_TRUE(hub.RemoveService(Analytics::Service::KSTATS));
    auto collector = std::make_shared<KStats>("dev", "android", 20, 30.0F);
    collector->Logging(true);
    hub.AddService(Analytics::Service::KSTATS, collector);
    // A timer above 0 means that the collector is waiting. This has to hold at the start, or the 0
    // expected later would prove nothing.
    ASSERT_GT(collector->Client().SendTimer(), 0.0F);
    Send(Record("1", 4.99F, "USD", "ruby"));
    EXPECT_GT(collector->Client().SendTimer(), 0.0F) << "a step on the way waits";
    Send(Record("3", 0.0F, "FREE", "chest"));
    // At 0 the next send is due. The price does not matter here, only that the purchase is
    // completed.
    EXPECT_EQ(collector->Client().SendTimer(), 0.0F) << "even a free purchase is sent at once";
    ASSERT_TRUE(hub.RemoveService(Analytics::Service::KSTATS));
    unsetenv(kstats::KStats::HostSetting);
}

} // namespace
} // namespace VT::AnalyticsClasses
