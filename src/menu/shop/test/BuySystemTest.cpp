/*
 * Runs purchases against doubles of the player and the platform store and compares what comes out
 * with expected lists. The fixture turns the buy component's events into lines of text in `heard`,
 * and keeps the properties of each logged purchase event in `sent`. A purchase stays in flight
 * until the test ends it: `player.Answer` settles the ones paid in game currency, `iap.completed`
 * the ones paid through the platform. The outcome table shares one fixture between its cases, so
 * its loop resets the catalogue, the doubles and both recordings before each run.
 */
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/test/ShopDoubles.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "profile/operations/InAppStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;

// Members are built in the order declared, so the doubles exist before the object whose component
// is constructed with them. The destructor destroys that object first, while the doubles are still
// alive.
struct BuySystemTest : Testing::WorldFixture {
    Testing::PlayerDouble player;
    Testing::IAPDouble iap;
    Engine::GameObject& object = Engine::GameObject::Create("BuySystem");
    BuySystem* buy = object.AddComponent<BuySystem>();
    BuySystemAnalytics* analytics = object.AddComponent<BuySystemAnalytics>();
    // Every event in the order raised.
    std::vector<std::string> heard;
    std::vector<Requests::AnalyticProperties> sent;

    BuySystemTest() {
        // The component gets the shared catalogue instance, the same one the outcome table later
        // empties of "gold" and "gems". This comes before the first `Buy`, which needs the store,
        // the player and the catalogue.
        buy->Construct(iap, player, DataContainers::StoreBundleDataContainer::Instance());
        buy->OnActive() += [this](bool active) { heard.push_back(active ? "active" : "inactive"); };
        buy->OnComplete() += [this](const std::string& id, BuyState state) {
            heard.push_back(std::string("complete ") + id + " " + ToText(state));
        };
        buy->OnPurchaseStarted() +=
            [this](const DataContainers::IStoreBundleData& bundle) { heard.push_back("started " + bundle.GetId()); };
        buy->OnPurchaseCompleted() += [this](bool success, const DataContainers::IStoreBundleData& bundle) {
            heard.push_back(std::string("completed ") + (success ? "true " : "false ") + bundle.GetId());
        };
        Requests::PurchaseStatusCollector::Instance().OnLogEvent +=
            [this](const std::string& id, std::int32_t, const Requests::AnalyticProperties& data) {
                EXPECT_EQ(id, "purchase");
                sent.push_back(data);
            };
    }
    // Before the doubles it listens to go.
    ~BuySystemTest() override { Engine::Object::DestroyImmediate(&object); }
    // `As` gives a null pointer when the value holds another type. The marker text then makes the
    // comparison fail with a readable message instead of reading through null.
    static std::string Text(const Requests::AnalyticProperties& data, const char* key) {
        const std::string* text = data.at(key).As<std::string>();
        return text ? *text : std::string("<not text>");
    }
    // Reduces the sent events to their step values, so one comparison checks how many were sent,
    // which ones and in what order.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& each : sent) {
            steps.push_back(Text(each, "step"));
        }
        return steps;
    }
};

using Events = std::vector<std::string>;

// The lists fix two rules of order. A success raises "completed true" before "inactive", while a
// refused game-currency purchase raises "inactive" before "completed false". A purchase that ends
// before it starts raises neither "started" nor "completed", and sends no analytics.
TEST_F(BuySystemTest, EachOutcomeRaisesItsEventsInOrderAndLeavesTheShopIdle) {
    struct Case {
        const char* name;
        std::function<void(BuySystemTest&)> run;
        Events events;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"platform store offline",
         [](BuySystemTest& t) {
             t.iap.connected = false;
             t.buy->Buy("gems");
         },
         {"active", "complete gems Failed", "inactive"},
         {}},
        {"game currency bought",
         [](BuySystemTest& t) {
             t.buy->Buy("gold");
             // The answer is what ends the purchase. Step "2" belongs to the start of a
             // game-currency purchase and is sent even if it is refused later; step "3" is sent on
             // success alone.
             t.player.Answer(true, 0.0F);
         },
         {"active", "started gold", "complete gold Success", "completed true gold", "inactive"},
         {"2", "3"}},
        {"a shortfall of 150",
         [](BuySystemTest& t) {
             t.buy->Buy("gold");
             // A refusal with a positive shortfall ends as `Need` and not `Failed`. The next case
             // repeats it with 1, and the two after that show that 0 and -1 both count as a plain
             // failure.
             t.player.Answer(false, 150.0F);
         },
         {"active", "started gold", "complete gold Need", "inactive", "completed false gold"},
         {"2"}},
        {"a shortfall of 1",
         [](BuySystemTest& t) {
             t.buy->Buy("gold");
             t.player.Answer(false, 1.0F);
         },
         {"active", "started gold", "complete gold Need", "inactive", "completed false gold"},
         {"2"}},
        {"refused without a shortfall",
         [](BuySystemTest& t) {
             t.buy->Buy("gold");
             t.player.Answer(false, 0.0F);
         },
         {"active", "started gold", "complete gold Failed", "inactive", "completed false gold"},
         {"2"}},
        {"refused with a shortfall of -1",
         [](BuySystemTest& t) {
             t.buy->Buy("gold");
             t.player.Answer(false, -1.0F);
         },
         {"active", "started gold", "complete gold Failed", "inactive", "completed false gold"},
         {"2"}},
        {"an id the catalogue lacks",
         [](BuySystemTest& t) { t.buy->Buy("nowhere"); },
         {"active", "complete nowhere Failed", "inactive"},
         {}},
        {"an offer bought already",
         [](BuySystemTest& t) {
             // The mark is not among the things the loop resets, so it may outlast this case. The
             // next case that buys "gold" sets it to false itself before buying.
             MarkBought("gold", true);
             t.buy->Buy("gold");
         },
         {"active", "complete gold Failed", "inactive"},
         {}},
        {"an offer whose record says not bought",
         [](BuySystemTest& t) {
             // A record exists here but says false, and the purchase goes through. What blocks an
             // offer is the recorded value, not the presence of a record.
             MarkBought("gold", false);
             t.buy->Buy("gold");
             t.player.Answer(true, 0.0F);
         },
         {"active", "started gold", "complete gold Success", "completed true gold", "inactive"},
         {"2", "3"}},
        {"the platform store answers in other letter case",
         [](BuySystemTest& t) {
             t.buy->Buy("gems");
             // The completion is matched without regard to letter case, yet the events carry
             // "gems" as the catalogue spells it, not the spelling the platform sent.
             t.iap.completed.Invoke("GEMS", IAPBuyState::Success);
         },
         {"active", "complete gems Success", "completed true gems", "inactive"},
         {"3"}},
        {"the platform store fails",
         [](BuySystemTest& t) {
             t.buy->Buy("gems");
             // A platform failure raises no "completed false", unlike a refused game-currency
             // purchase.
             t.iap.completed.Invoke("gems", IAPBuyState::Failed);
         },
         {"active", "complete gems Failed", "inactive"},
         {}},
        {"a completion whose id only begins with the one in flight",
         [](BuySystemTest& t) {
             t.buy->Buy("gems");
             // This success must be passed over. If a matching beginning were enough, the purchase
             // would end here as `Success`, and the failure on the next line would come too late
             // to give the expected list.
             t.iap.completed.Invoke("gemsx", IAPBuyState::Success);
             t.iap.completed.Invoke("gems", IAPBuyState::Failed);
         },
         {"active", "complete gems Failed", "inactive"},
         {}},
        {"a restore of the purchase in flight",
         [](BuySystemTest& t) {
             t.buy->Buy("gems");
             // The purchase is already in flight, so the restore must not count as a second one:
             // "active" is heard once, and a single completion brings the shop back to idle.
             t.iap.restoreStarted.Invoke("gems");
             t.iap.completed.Invoke("gems", IAPBuyState::Success);
         },
         {"active", "complete gems Success", "completed true gems", "inactive"},
         {"3"}},
        {"a restore of an earlier run's purchase",
         [](BuySystemTest& t) {
             // No `Buy` came first. The restore alone makes the shop busy, and the completion
             // finds its bundle in the catalogue by id.
             t.iap.restoreStarted.Invoke("gems");
             t.iap.completed.Invoke("gems", IAPBuyState::Success);
         },
         {"active", "complete gems Success", "completed true gems", "inactive"},
         {"3"}},
        {"a completion never started and not sold",
         [](BuySystemTest& t) {
             // The id is not in the catalogue, so no outcome can be raised, but the busy state
             // begun by the restore still has to end.
             t.iap.restoreStarted.Invoke("gone");
             t.iap.completed.Invoke("gone", IAPBuyState::Success);
         },
         {"active", "inactive"},
         {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DataContainers::StoreBundleDataContainer::Instance().RemoveBundle("gold");
        DataContainers::StoreBundleDataContainer::Instance().RemoveBundle("gems");
        Sell(Bundle("gold", PriceType::Gem, 60, {{"gold_pack", 1000}}));
        Sell(Bundle("gems", PriceType::USD, 0, {{"gems_pack", 500}}, true));
        iap.connected = true;
        heard.clear();
        sent.clear();
        // Drops purchases still waiting, so that an answer in this case cannot settle one left by
        // an earlier case.
        player.buys.clear();
        Engine::LogCapture log;
        each.run(*this);
        EXPECT_EQ(heard, each.events);
        EXPECT_EQ(Steps(), each.steps);
        EXPECT_FALSE(buy->IsActive());
        EXPECT_TRUE(player.buys.empty()) << "nothing is left waiting";
    }
}

TEST_F(BuySystemTest, OverlappingPurchasesStayBusyUntilTheLastEnds) {
    Sell(Bundle("gold", PriceType::Gem, 60, {{"gold_pack", 1000}}));
    Sell(Bundle("gems", PriceType::USD, 0, {{"gems_pack", 500}}, true));
    buy->Buy("gold");
    buy->Buy("gems");
    // Three purchases now overlap, two of them for the same id. They must be tracked separately,
    // since the first gold answer may not end the second gold purchase.
    buy->Buy("gold");
    ASSERT_EQ(iap.purchases, std::vector<std::string>{"gems"});
    player.Answer(true, 0.0F);
    iap.completed.Invoke("gems", IAPBuyState::Success);
    EXPECT_TRUE(buy->IsActive()) << "the second gold purchase is still in flight";
    player.Answer(false, 20.0F);
    EXPECT_FALSE(buy->IsActive());
    // The busy state spans from the first `Buy` to the third outcome, so each edge is heard once
    // although three purchases began and ended.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "active"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "inactive"), 1);
    EXPECT_EQ(heard.back(), "completed false gold");
}

TEST_F(BuySystemTest, AnUnknownCompletionIsLoggedAndRaisesNoOutcome) {
    Engine::LogCapture log;
    // No restore was announced for this id, so not even "active" is heard; the error in the log is
    // the one trace it leaves.
    iap.completed.Invoke("gone", IAPBuyState::Success);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[IAP]: BuySystem.NotifyCompletion: storeBundleData is null Success"));
    EXPECT_EQ(heard, Events{});
    buy->Buy("nowhere");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "nowhere"));
}

TEST_F(BuySystemTest, AnalyticsNameTheSingleItemOrTheBundle) {
    struct Case {
        std::shared_ptr<DataContainers::StoreBundleData> bundle;
        std::string offerId;
        std::int32_t amount;
        std::string bundleId;
    };
    // The last argument makes this a platform purchase. With three items no single one can name
    // the offer, so the bundle's own id is expected, with an amount of 1.
    auto three = Bundle("offer", PriceType::Gem, 90, {{"gems_pack", 10}, {"gold_pack", 20}, {"chest", 1}}, true);
    const std::vector<Case> cases = {
        {Bundle("gold", PriceType::Gem, 60, {{"gold_pack", 500}}), "gold_pack", 500, "0"},
        {three, "offer", 1, "product.offer"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.bundle->Id);
        Sell(each.bundle);
        sent.clear();
        buy->Buy(each.bundle->Id);
        if (each.bundle->IsIap) {
            iap.completed.Invoke(each.bundle->Id, IAPBuyState::Success);
        } else {
            player.Answer(true, 0.0F);
        }
        // Stops the test here when nothing was sent, because `back` on an empty vector is
        // undefined.
        ASSERT_FALSE(sent.empty());
        const Requests::AnalyticProperties& last = sent.back();
        EXPECT_EQ(Text(last, "step"), "3");
        EXPECT_EQ(Text(last, "offer_id"), each.offerId);
        EXPECT_EQ(*last.at("amount").As<std::int32_t>(), each.amount);
        EXPECT_EQ(Text(last, "bundle_id"), each.bundleId);
        EXPECT_EQ(Text(last, "offer_type"), "server") << "no registry record names the item's kind";
        // A platform purchase reports 4.99 and not the 90 set on the bundle; a game-currency one
        // reports the bundle's own price, 60.
        EXPECT_FLOAT_EQ(*last.at("price").As<float>(), each.bundle->IsIap ? 4.99F : 60.0F);
    }
}

} // namespace
} // namespace VT::Shop
