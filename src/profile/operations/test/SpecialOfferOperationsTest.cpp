/*
 * Exercises the requests that turn offer definitions into a player's personal offers, one at a
 * time and as a list. The fixture builds definitions from plain data, runs requests against an
 * in-memory profile record and gathers the purchase status events as short texts. Definition feeds
 * Add, which runs the request and then passes its result to the completion callback, so the tests
 * see both the edited record and what the caller is told. The list request is run directly,
 * without Add.
 */
#include "profile/operations/OfferOperations.h"

#include "profile/model/SpecialOfferBalanceModel.h"

#include "profile/model/OfferModels.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "data/profile/SpecialOfferBalanceData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using Models::SpecialOfferBalanceModel;
using Models::SpecialOfferType;

using namespace Requests;

struct SpecialOfferTest : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    DataContainers::ProfileData record;
    std::vector<std::string> funnel;

    SpecialOfferTest() {
        // The league position set up here is what the offer cells later report as League 5.
        ThreeLeagues();
        record.LeagueData.emplace();
        record.LeagueData->Number = 1;
        record.LeagueData->StageId = 2;
        PurchaseStatusCollector::Instance().OnLogEvent += [this](const std::string&, std::int32_t,
                                                                 const AnalyticProperties& properties) {
            // Keeps three properties per event, so a new offer with two bundles gives two texts
            // such as "0 bundle_a USD".
            funnel.push_back(Engine::ToText(properties.at("step")) + " " + Engine::ToText(properties.at("offer_id")) +
                             " " + Engine::ToText(properties.at("price_type")));
        };
    }
    static std::shared_ptr<SpecialOfferBalanceModel> Definition(const std::string& id) {
        DataContainers::SpecialOfferBalanceData data;
        data.Id = id;
        data.Type = "booster";
        // The dates are Unix milliseconds held as text and lie one hour apart. Duration counts
        // minutes, so an end taken from the definition and one counted from now cannot be
        // confused.
        data.StartDate = "1700000000000";
        data.EndDate = "1700003600000";
        data.Duration = 30;
        auto& bundles = data.Bundles.emplace(2);
        bundles[0].Id = "bundle_a";
        bundles[0].IapId = "com.game.offer_a";
        bundles[0].SetPriceType(DataContainers::PriceType::USD);
        bundles[1].Id = "bundle_b";
        bundles[1].SetPriceType(DataContainers::PriceType::Gem);
        auto model = std::make_shared<SpecialOfferBalanceModel>();
        model->UpdateFrom(data);
        return model;
    }
    // A false result means the request refused the offer. When added is given, it receives the
    // model passed to the success action; on failure it stays as it was.
    bool Add(const std::string& id, bool force, bool fromNow = false,
             std::shared_ptr<Models::SpecialOfferModel>* added = nullptr) {
        PlayerAddSpecialOffer add;
        add.SpecialOfferId = id;
        add.SpecialOfferBalanceModel = Definition(id);
        add.ForceAdd = force;
        add.FromNow = fromNow;
        add.OnSuccessAction = [added](std::shared_ptr<Models::SpecialOfferModel> model) {
            if (added) {
                *added = std::move(model);
            }
        };
        const bool success = engine.Run(add, record);
        add.OnOperationComplete(success);
        return success;
    }
};

TEST_F(SpecialOfferTest, ADefinitionBecomesAPersonalOfferOnceUnlessForced) {
    auto definition = Definition("offer_1");
    EXPECT_EQ(definition->Type(), SpecialOfferType::Booster);
    EXPECT_EQ(definition->EndDate(), DateTime::UnixEpoch().AddSeconds(1700003600));

    std::shared_ptr<Models::SpecialOfferModel> added;
    EXPECT_TRUE(Add("offer_1", false, false, &added));
    ASSERT_EQ(record.SpecialOffers->size(), 1U);
    // This refers into the record's list, so it must not be read after the clear further down.
    const auto& offer = (*record.SpecialOffers)[0];
    EXPECT_EQ(offer.Id, "offer_1");
    EXPECT_EQ(offer.GUID.size(), 36U);
    EXPECT_TRUE(offer.IsNew);
    EXPECT_EQ(offer.EndDate, TimeUtils::UtcToInnerTime(DateTime::UnixEpoch().AddSeconds(1700003600)));
    // There is one cell per bundle. The definition sets no purchase count, yet the cell comes out
    // with one purchase left.
    ASSERT_EQ(offer.CellData->size(), 2U);
    EXPECT_EQ((*offer.CellData)[0].AppStoreId, "com.game.offer_a");
    EXPECT_EQ((*offer.CellData)[1].PurchasesLeft, 1);
    EXPECT_EQ((*offer.CellData)[1].League, 5) << "bronze III is global stage 5";
    EXPECT_EQ(record.UsedSpecialOffers, (std::vector<std::string>{"offer_1"}));
    ASSERT_NE(added, nullptr) << "the success action gets the offer just added";
    EXPECT_EQ(added->GUID, offer.GUID);
    EXPECT_EQ(funnel, (std::vector<std::string>{"0 bundle_a USD", "0 bundle_b Gem"}));

    EXPECT_FALSE(Add("offer_1", false)) << "given before";
    EXPECT_FALSE(Add("offer_1", true)) << "held: found by its definition id";
    // Clearing the held offers leaves the used list alone, so the next add succeeds only because
    // force overrides that history. The id is then recorded a second time.
    record.SpecialOffers->clear();
    EXPECT_TRUE(Add("offer_1", true, true));
    EXPECT_EQ(record.UsedSpecialOffers, (std::vector<std::string>{"offer_1", "offer_1"}));
    // With FromNow the end is the server time plus the 30 minute duration, and the definition's
    // own end date is ignored.
    EXPECT_EQ((*record.SpecialOffers)[0].EndDate, TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(30)));
}

TEST_F(SpecialOfferTest, AListFailsWholeWhenOneDefinitionWasGivenBefore) {
    record.UsedSpecialOffers = std::vector<std::string>{"offer_2"};
    PlayerAddSpecialOfferList list;
    list.SpecialOfferList = {Definition("offer_1"), Definition("offer_2")};
    bool succeeded = false;
    list.OnSuccessAction = [&] { succeeded = true; };
    EXPECT_FALSE(engine.Run(list, record));
    list.OnOperationComplete(false);
    EXPECT_FALSE(succeeded);

    // A fresh record has no used offers, so the same two definitions now pass.
    record = DataContainers::ProfileData();
    PlayerAddSpecialOfferList fresh;
    fresh.SpecialOfferList = {Definition("offer_1"), Definition("offer_2")};
    EXPECT_TRUE(engine.Run(fresh, record));
    ASSERT_EQ(record.SpecialOffers->size(), 2U);
    // The list counts the end from the server time, although no such flag is set here.
    EXPECT_EQ((*record.SpecialOffers)[1].EndDate, TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(30)));
}

} // namespace
} // namespace VT::ProfileTest
