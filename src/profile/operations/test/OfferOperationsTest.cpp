/*
 * Runs special offer and daily offer operations straight against a ProfileData record and checks
 * the edits they leave in it. The fixture pairs that record with a frame-driven engine and a fake
 * server clock, and builds offer definitions whose ids and dates the expectations can derive. Runs
 * within one test share the record, so an earlier edit decides whether a later operation is
 * accepted. The daily offer tests register a fake generator through a static setter, so it has to
 * stay alive while the layout operation runs.
 */
#include "profile/operations/OfferOperations.h"

#include "profile/model/OfferModels.h"
#include "profile/model/SpecialOfferBalanceModel.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "data/profile/SpecialOfferBalanceData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;
using Models::SpecialOfferBalanceModel;

struct OfferOperationsTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;

    // Bundle ids derive from the definition id and a running index: Definition("def", 3) yields
    // def_b0, def_b1 and def_b2. The IapId carries the index alone, so two definitions can both
    // have an iap0.
    static std::shared_ptr<SpecialOfferBalanceModel> Definition(const std::string& id, int bundles,
                                                                const std::string& type = "booster") {
        DataContainers::SpecialOfferBalanceData data;
        data.Id = id;
        data.Type = type;
        // The dates are Unix milliseconds written as text. 1700000000000 is 2023-11-14 22:13:20
        // UTC, and the end lies 3600000 ms, one hour, after it.
        data.StartDate = "1700000000000";
        data.EndDate = "1700003600000";
        // Minutes, counted from the server clock when the list operation adds the offer.
        data.Duration = 90;
        // The emplace gives the optional list a value even when bundles is 0, so that case means
        // an empty list and not a missing one.
        auto& list = data.Bundles.emplace();
        for (int i = 0; i < bundles; ++i) {
            auto& bundle = list.emplace_back();
            bundle.Id = id + "_b" + std::to_string(i);
            bundle.IapId = "iap" + std::to_string(i);
        }
        auto model = std::make_shared<SpecialOfferBalanceModel>();
        model->UpdateFrom(data);
        return model;
    }
    // Runs one add against the shared record and returns the offer handed to OnSuccessAction, or
    // null if the action was not called, so callers can check the verdict and the callback
    // together.
    std::shared_ptr<Models::SpecialOfferModel> Add(const std::string& id, bool force, bool expected) {
        PlayerAddSpecialOffer add;
        add.SpecialOfferId = id;
        add.SpecialOfferBalanceModel = Definition(id, 1);
        add.ForceAdd = force;
        std::shared_ptr<Models::SpecialOfferModel> reported;
        add.OnSuccessAction = [&reported](std::shared_ptr<Models::SpecialOfferModel> model) { reported = model; };
        const bool success = engine.Run(add, record);
        EXPECT_EQ(success, expected) << id;
        // Run stops after UpdateProfile, so the completion step is called by hand with the outcome
        // that Run returned.
        add.OnOperationComplete(success);
        return reported;
    }
};

TEST_F(OfferOperationsTest, ADefinitionReadsUnixMillisecondsAndMakesOneCellPerBundle) {
    auto definition = Definition("def", 3);
    EXPECT_EQ(definition->StartDate(), DateTime(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc));
    EXPECT_EQ(definition->EndDate() - definition->StartDate(), TimeSpan::FromHours(1));
    EXPECT_EQ(definition->Type(), Models::SpecialOfferType::Booster) << "the type ignores case";
    // A type text that matches nothing falls back to Standard instead of failing the update.
    EXPECT_EQ(Definition("x", 0, "nothing")->Type(), Models::SpecialOfferType::Standard);

    const auto offer = definition->CreateData(7);
    // A GUID in text form has 36 characters, 32 hex digits and 4 hyphens. The test compares the
    // length, not a fixed value.
    EXPECT_EQ(offer.GUID.size(), 36U);
    EXPECT_EQ(offer.Id, "def");
    EXPECT_TRUE(offer.IsNew);
    // The offer keeps its end in inner time, so the definition's UTC end goes through the same
    // conversion before the two are compared.
    EXPECT_EQ(offer.EndDate, TimeUtils::UtcToInnerTime(definition->EndDate()));
    // An ASSERT, because the loop below indexes cells 0 to 2.
    ASSERT_EQ(offer.CellData->size(), 3U);
    for (int i = 0; i < 3; ++i) {
        const auto& cell = (*offer.CellData)[i];
        EXPECT_EQ(cell.Id, "def_b" + std::to_string(i));
        EXPECT_EQ(cell.AppStoreId, "iap" + std::to_string(i));
        EXPECT_EQ(cell.League, 7);
        EXPECT_EQ(cell.PurchasesLeft, 1);
        EXPECT_EQ(cell.GUID.size(), 36U);
    }
}

TEST(SpecialOfferCellBalanceModelTest, ThePriceTypeIgnoresCaseAndDefaultsToGems) {
    DataContainers::SpecialOfferCellBalanceData data;
    data.Id = "cell";
    data.PriceCount = 2.5F;
    // The first entry spells out std::pair and so fixes the element type; the other braces convert
    // to it. "coins" matches no price type and therefore gives Gem.
    for (auto [text, type] : {std::pair{"gold", DataContainers::PriceType::Gold},
                              {"USD", DataContainers::PriceType::USD},
                              {"coins", DataContainers::PriceType::Gem}}) {
        data.PriceType = text;
        Models::SpecialOfferCellBalanceModel cell;
        cell.UpdateFrom(data);
        EXPECT_EQ(cell.PriceType, type) << text;
        // 2.5 has an exact float representation, so plain equality is enough.
        EXPECT_EQ(cell.PriceCount, 2.5F);
        EXPECT_EQ(cell.Id, "cell");
    }
}

// Two separate checks are at work: UsedSpecialOffers remembers the ids that were added, while
// SpecialOffers holds the offers present now. ForceAdd gets past the first and not the second.
TEST_F(OfferOperationsTest, AnOfferIsAddedOncePerIdAndNeverTwiceForOneDefinition) {
    auto first = Add("def", false, true);
    ASSERT_NE(first, nullptr) << "the callback gets the offer just added";
    ASSERT_EQ(record.SpecialOffers->size(), 1U);
    EXPECT_EQ(first->GUID, (*record.SpecialOffers)[0].GUID);
    EXPECT_EQ(Add("def", false, false), nullptr) << "the id is used";
    EXPECT_EQ(Add("def", true, false), nullptr) << "forced, yet an offer of the definition is held";

    // With the held offer gone but its id still used, a forced add passes. The id is appended
    // again although it is already listed, and the two refused adds left no entry, hence exactly
    // two "def".
    record.SpecialOffers->clear();
    ASSERT_NE(Add("def", true, true), nullptr);
    EXPECT_EQ(record.UsedSpecialOffers, (std::vector<std::string>{"def", "def"}));
}

TEST_F(OfferOperationsTest, AListFailsWholeOnOneUsedOrHeldDefinition) {
    // Nothing is held here, so the refusal comes from the used id alone.
    record.UsedSpecialOffers = std::vector<std::string>{"b"};
    PlayerAddSpecialOfferList list;
    list.SpecialOfferList = {Definition("a", 1), Definition("b", 1)};
    EXPECT_FALSE(engine.Run(list, record)) << "the second definition is used; the first is dropped with the edit";

    // Run edits the record in place and rolls nothing back, so the next case starts from an empty
    // record.
    record = ProfileData();
    list.SpecialOfferList = {Definition("a", 2), Definition("c", 1)};
    ASSERT_TRUE(engine.Run(list, record));
    ASSERT_EQ(record.SpecialOffers->size(), 2U);
    // CreateData sets the definition's own EndDate, in 2023; the offers of the list operation end
    // at the server's now plus 90 minutes instead.
    EXPECT_EQ((*record.SpecialOffers)[0].EndDate, TimeUtils::UtcToInnerTime(serverClock.now.AddMinutes(90)));
    list.ForceAdd = true;
    list.SpecialOfferList = {Definition("a", 1)};
    EXPECT_FALSE(engine.Run(list, record)) << "held, even when forced";
}

TEST_F(OfferOperationsTest, BuyingACellCountsDownTheFirstOfferHoldingIt) {
    // Both offers come from equal definitions, so each holds a cell named a_b0, and the cell id
    // given to the purchase cannot tell them apart.
    auto first = Definition("a", 1)->CreateData(0);
    auto second = Definition("a", 1)->CreateData(0);
    record.SpecialOffers = std::vector<DataContainers::SpecialOfferData>{first, second};
    (*(*record.SpecialOffers)[0].CellData)[0].PurchasesLeft = 0;
    PlayerBuySpecialOffer buy;
    buy.SpecialOfferCellId = "a_b0";
    ASSERT_TRUE(engine.Run(buy, record));
    // The first match is taken whatever its PurchasesLeft: the cell already at 0 drops to -1 and
    // the second offer keeps its 1.
    EXPECT_EQ((*(*record.SpecialOffers)[0].CellData)[0].PurchasesLeft, -1);
    EXPECT_EQ((*(*record.SpecialOffers)[1].CellData)[0].PurchasesLeft, 1);
    buy.SpecialOfferCellId = "none";
    EXPECT_FALSE(engine.Run(buy, record));
}

} // namespace
} // namespace VT::ProfileTest

namespace VT::ProfileTest {
namespace {

// Gives the gift list one offer per item and counts the steps it was asked for.
struct FakeGenerator : Requests::IDailyOfferGenerator {
    std::vector<std::string> steps;

    // Registration follows this object's lifetime: the destructor clears the static generator, so
    // a later test does not reach one that is gone.
    FakeGenerator() { Requests::TutorialDailyOfferGetRequest::SetGenerator(this); }
    ~FakeGenerator() override { Requests::TutorialDailyOfferGetRequest::SetGenerator(nullptr); }
    // Records how many pool items the operation passed and leaves offers with a fresh empty list,
    // so the operation finds a list but no gift in it.
    void UpgradeDailyOfferItems(Offers& offers, const std::vector<std::pair<std::string, std::int32_t>>& items,
                                DataContainers::DailyOfferType, std::int32_t, std::int32_t) override {
        steps.push_back("upgrade " + std::to_string(items.size()));
        offers.emplace();
    }
    void SetDailyOffersUnselectCount(const Offers&, Offers&) override { steps.push_back("unselect"); }
    void Sort(Offers&) override { steps.push_back("sort"); }
};

TEST_F(OfferOperationsTest, TheTutorialLayoutResetsTheCurrentOffersAndCopiesThemToThePreviousOnes) {
    Requests::TutorialDailyOfferGetRequest layout;
    EXPECT_FALSE(engine.Run(layout, record)) << "no daily offer generator yet";

    FakeGenerator generator;
    record.DailyOfferCurrentList.emplace(2);
    (*record.DailyOfferCurrentList)[0].ItemId = "kept";
    (*record.DailyOfferCurrentList)[0].Purchased = true;
    (*record.DailyOfferCurrentList)[1].UnselectCount = 4;
    ASSERT_TRUE(engine.Run(layout, record));
    // The pool is empty here, hence "upgrade 0". The unselect step runs twice, once before and
    // once after the sort.
    EXPECT_EQ(generator.steps, (std::vector<std::string>{"upgrade 0", "unselect", "sort", "unselect"}));
    EXPECT_EQ((*record.DailyOfferCurrentList)[0].ItemId, "kept") << "no chest bundle: position 0 stays";
    EXPECT_FALSE((*record.DailyOfferCurrentList)[0].Purchased);
    // The fake's unselect step changes nothing, so the drop from 4 to 0 is the operation's own
    // reset.
    EXPECT_EQ((*record.DailyOfferCurrentList)[1].UnselectCount, 0);
    ASSERT_TRUE(record.DailyOfferPrevList.has_value());
    EXPECT_EQ(record.DailyOfferPrevList->size(), 2U);
    EXPECT_EQ((*record.DailyOfferPrevList)[0].ItemId, "kept");
}

// Gives the gift list the pool's items, as the generator's upgrade step does.
struct PoolGenerator : FakeGenerator {
    // Unlike the base, it appends to a list that is already there and records no step. Both
    // branches of the conditional yield a reference to the list inside offers, so the items land
    // in the caller's data.
    void UpgradeDailyOfferItems(Offers& offers, const std::vector<std::pair<std::string, std::int32_t>>& items,
                                DataContainers::DailyOfferType type, std::int32_t, std::int32_t) override {
        auto& list = offers ? *offers : offers.emplace();
        for (const auto& [id, rarity] : items) {
            auto& item = list.emplace_back();
            item.ItemId = id;
            item.RarityIndex = rarity;
            item.OfferType = type;
        }
    }
};

// The tutorial's gift takes the first place of the row, also on a day whose draw left the row empty, where there is
// no first place to take.
TEST_F(OfferOperationsTest, TheTutorialsGiftTakesTheFirstPlaceOfTheRowEvenOfAnEmptyOne) {
    // Two bundles of different Type go into the gift list, Tome ahead of Cards. Each case below
    // expects tome to take the place and cards to stay out of the row.
    Asset("DataContainers/Server/Store/Bundles/Cards", "VT.DataContainers.StoreBundleData",
          R"("Id": "cards", "Type": 1)");
    Asset("DataContainers/Server/Store/Bundles/Tome", "VT.DataContainers.StoreBundleData",
          R"("Id": "tome", "Type": 2)");
    Asset("DataContainers/Server/DailyOffer/DailyOfferServerData", "VT.DataContainers.DailyOfferServerData",
          R"("GiftsStoreItemDataList": [{"$ref": "DataContainers/Server/Store/Bundles/Tome"},)"
          R"( {"$ref": "DataContainers/Server/Store/Bundles/Cards"}])");
    Reload();
    PoolGenerator generator;
    // Each case pairs the row before the run with the ids expected after it. Of two cards the
    // first is replaced and the second stays; an empty row and an unset one both end up with the
    // gift as their single entry.
    const std::vector<std::pair<std::optional<std::vector<std::string>>, std::vector<std::string>>> cases = {
        {std::vector<std::string>{"card_a", "card_b"}, {"tome", "card_b"}},
        {std::vector<std::string>{}, {"tome"}},
        {std::nullopt, {"tome"}},
    };
    for (const auto& [row, expected] : cases) {
        // Clears what the previous case left, including the copied DailyOfferPrevList.
        record = {};
        if (row) {
            auto& current = record.DailyOfferCurrentList.emplace();
            for (const std::string& id : *row) {
                current.emplace_back().ItemId = id;
            }
        }
        Requests::TutorialDailyOfferGetRequest layout;
        ASSERT_TRUE(engine.Run(layout, record));
        std::vector<std::string> ids;
        // An unset list is read as an empty one, so a missing row shows up as a plain mismatch of
        // ids. The temporary returned by value_or lives until the loop ends.
        for (const auto& offer : record.DailyOfferCurrentList.value_or(std::vector<DataContainers::DailyOfferData>{})) {
            ids.push_back(offer.ItemId);
        }
        // 99 marks the unset row in the failure text, as 0 is already the size of the empty one.
        EXPECT_EQ(ids, expected) << (row ? row->size() : 99);
    }
}

} // namespace
} // namespace VT::ProfileTest
