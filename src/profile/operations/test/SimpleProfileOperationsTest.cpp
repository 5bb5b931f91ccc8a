/*
 * Runs the small profile operations one at a time and checks the record, the callbacks and the
 * analytic records they produce. An operation changes the record in UpdateProfile, and its outcome
 * is then passed to OnOperationComplete, so the fixture has one helper for the first part and one
 * for both. RatingTest adds a league road with a fall margin for the rating rules. The tests of
 * analytics and the store attach local listeners or a local store to shared objects, whose
 * lifetimes they have to respect.
 */
#include "profile/operations/SimpleProfileOperations.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/InAppStore.h"
#include "profile/operations/LeagueRequestUtils.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/test/OperationTesting.h"

#include "core/util/TimeUtils.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "sdk/store/AppStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;

struct SimpleOperationsTest : ProfileFixture {
    // Declared first, so it is built before the other members and destroyed after them.
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;

    // Runs the update alone, without the completion action; a test that expects callbacks tied to
    // the outcome needs RunAndComplete.
    bool Run(AUpdateProfileOperation& operation, int frames = 10) { return engine.Run(operation, record, frames); }
    // As the queue does: the outcome goes to the operation's completion action.
    bool RunAndComplete(AUpdateProfileOperation& operation) {
        const bool success = Run(operation);
        // Passed on after a failure as well, since OnFailed and the result actions depend on it.
        operation.OnOperationComplete(success);
        return success;
    }
};

TEST_F(SimpleOperationsTest, LevelStaysInsideTheLevelUpList) {
    // Has to run before the asset is installed, because the highest level is taken from the list.
    PlayerChangeLevelRequest withoutList;
    withoutList.Max = true;
    EXPECT_FALSE(Run(withoutList)) << "no list: no level to reach";
    EXPECT_EQ(record.Level, 0);
    Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
          "\"LevelupExperience\": [0, 100, 250]");
    struct Case {
        std::int32_t level;
        std::int32_t delta;
        bool max;
        std::int32_t expectedLevel;
        std::int32_t expectedExperience;
    };
    // The list has levels 0 to 2. A target outside it is not clamped to the nearest end but goes
    // to level 0: 1 + 2 = 3 and 1 - 2 = -1 both end there. Max ignores the delta and takes the
    // last level.
    const Case cases[] = {{0, 1, false, 1, 100}, {1, 2, false, 0, 0}, {1, -2, false, 0, 0}, {0, 0, true, 2, 250}};
    for (const Case& c : cases) {
        record.Level = c.level;
        // A value that is not in the list, so the check below shows that experience is replaced by
        // the entry of the new level: 100 for level 1, 250 for level 2.
        record.Experience = 7;
        PlayerChangeLevelRequest change;
        change.Delta = c.delta;
        change.Max = c.max;
        EXPECT_TRUE(Run(change));
        EXPECT_EQ(record.Level, c.expectedLevel) << c.level << " + " << c.delta;
        EXPECT_EQ(record.Experience, c.expectedExperience) << c.level << " + " << c.delta;
    }
}

// Follows one record through four renames, so the gems and the NameIsChanged flag carry over from
// one to the next.
TEST_F(SimpleOperationsTest, FirstRenameIsFreeLaterOnesCostGemsAndFreeRenamesNeverCount) {
    Asset("DataContainers/Server/ChangeNameBalance", "VT.DataContainers.ChangeNameBalance", "\"ChangeNamePrice\": 50");
    Requests::Testing::CurrencyLog log;
    record.Nickname = "first";
    // Exactly one paid rename can be afforded, which makes the third rename reach 0 and the fourth
    // fail.
    record.Gems = 50;
    std::vector<std::string> outcomes;
    const auto rename = [&](const std::string& name, bool free) {
        PlayerChangeNameRequest change;
        change.Name = name;
        change.Free = free;
        // Success reports the name that was replaced and failure a reason, so the outcomes also
        // show that the old name was taken before the write.
        change.OnSuccess = [&](const std::string& previous) { outcomes.push_back("ok " + previous); };
        change.OnFailed = [&](const std::string& reason) { outcomes.push_back("failed " + reason); };
        return RunAndComplete(change);
    };
    EXPECT_TRUE(rename("tutorial", true));
    EXPECT_FALSE(record.NameIsChanged) << "a free rename is not the first change";
    EXPECT_TRUE(rename("second", false));
    EXPECT_TRUE(record.NameIsChanged);
    EXPECT_EQ(record.Gems, 50) << "the first change is free";
    EXPECT_TRUE(rename("third", false));
    EXPECT_EQ(record.Gems, 0) << "exactly the price";
    EXPECT_EQ(record.AnalyticsData.CountOfferInGame, 1);
    EXPECT_FLOAT_EQ(record.AnalyticsData.SpentOfferInGame, 50);
    EXPECT_EQ(record.AnalyticsData.LastOfferInGame, TimeUtils::UtcToUnixSeconds(serverClock.now));
    EXPECT_FALSE(rename("fourth", false));
    EXPECT_EQ(record.Nickname, "third");
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"ok first", "ok tutorial", "ok second", "failed UI_SHOP_NOTIFY_TXT_NOGEMS"}));
    // One record for four renames: the free ones and the refused one leave no trace in the
    // currency log.
    EXPECT_EQ(log.records, (std::vector<std::string>{
                               "item_id=100002 action=spent amount=50 amount_total=50 value=profile window=profile"}));
    EXPECT_EQ(PlayerChangeNameRequest().SenderType(), "VT.Requests.PlayerChangeNameRequest");
    EXPECT_EQ(PlayerChangeUpdateVersion().SenderType(), "VT.Requests.PlayerChangeUpdateVersion");
    // An operation may have no sender type; a rating change gives nullopt, not an empty name.
    EXPECT_EQ(PlayerChangeRatingRequest().SenderType(), std::nullopt);
}

TEST_F(SimpleOperationsTest, OperationsOnTheServerClockWaitUntilItIsKnown) {
    serverClock.initialized = false;
    PlayerChangeRatingRequest change;
    change.Delta = 10;
    // Shared, because the callback lives in the task and is not bound to this scope.
    auto done = std::make_shared<bool>(false);
    // Started by hand instead of through Run, because the clock has to change state while the same
    // task is still waiting.
    auto sequence = change.UpdateProfile(record, [done] { *done = true; });
    // The operation has to hand back a task here, as it cannot finish at once without the clock.
    ASSERT_TRUE(sequence);
    engine.runtime.Tasks().Start(std::move(*sequence));
    for (int i = 0; i < 5; ++i) {
        engine.runtime.RunFrame();
    }
    EXPECT_FALSE(*done);
    EXPECT_EQ(record.RealRating, 0);
    serverClock.initialized = true;
    // One frame after the clock is known is enough, and the change is applied once: 0 + 10 = 10.
    engine.runtime.RunFrame();
    EXPECT_TRUE(*done);
    EXPECT_EQ(record.RealRating, 10);
}

// Adds the league road and a fall margin of 20 points to the fixture. LeagueData is created here
// because Stored() writes through it without a check.
struct RatingTest : SimpleOperationsTest {
    RatingTest() {
        ThreeLeagues("\"FallDelta\": 20");
        PlayerApplication(1);
        record.LeagueData.emplace();
    }
    // Sets rating and league independently, so a test can store a pair that does not match, such
    // as a rating that has dropped below its league.
    void Stored(std::int64_t rating, std::int32_t league, std::int32_t stage) {
        record.RealRating = rating;
        record.LeagueData->Number = league;
        record.LeagueData->StageId = stage;
    }
    bool Change(std::int32_t delta) {
        PlayerChangeRatingRequest change;
        change.Delta = delta;
        return Run(change);
    }
};

TEST_F(RatingTest, RatingNeverFallsBelowZeroAndRankedChestsOpenOnceAt600) {
    record.RealRating = 30;
    record.TrophyRoadRating = 30;
    record.PreviousSeasonRealRating = 30;
    // 30 - 40 would be -10; the three ratings stop at 0 instead.
    EXPECT_TRUE(Change(-40));
    EXPECT_EQ(record.RealRating, 0);
    EXPECT_EQ(record.TrophyRoadRating, 0);
    EXPECT_EQ(record.PreviousSeasonRealRating, 0);
    EXPECT_EQ(record.RealRatingUpdatedTime, TimeUtils::UtcToInnerTime(serverClock.now));

    // Starts just below the threshold, so that 590 + 9 = 599 and 599 + 1 = 600 test both sides of
    // it.
    Stored(590, 1, 2);
    EXPECT_TRUE(Change(9));
    EXPECT_FALSE(record.RankedChestsUnlocked) << "599";
    EXPECT_TRUE(Change(1));
    EXPECT_TRUE(record.RankedChestsUnlocked) << "600";
    EXPECT_EQ(record.MaximumTypedRating, 600);
    EXPECT_EQ(record.TrophyRoadRating, 600);
    // The rating falls to 550, yet the unlocked chests, the trophy road rating and the maximum
    // stay as they were reached at 600.
    EXPECT_TRUE(Change(-50));
    EXPECT_TRUE(record.RankedChestsUnlocked) << "never cleared by a loss";
    EXPECT_EQ(record.TrophyRoadRating, 600) << "the trophy road rating only follows the rating up";
    EXPECT_EQ(record.MaximumTypedRating, 600);
}

TEST_F(RatingTest, PromotionAboveTheStoredStageDemotionOnlyPastTheFallMargin) {
    struct Case {
        std::int64_t rating;
        std::int32_t delta;
        std::int32_t league;
        std::int32_t stage;
    };
    // Stored: bronze I (300..399); its demotion bound is 300 - 20 = 280.
    const Case cases[] = {
        {390, 20, 1, 1},  // promoted to bronze II
        {310, -30, 1, 0}, // 280: in wood III, but not past the margin
        {310, -31, 0, 2}, // 279: demoted
        {350, 260, 2, 0}, // 610: promoted across a league
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rating << " + " << c.delta);
        // Back to league 1, stage 0 for each case, so that the results do not depend on the order
        // of the cases.
        Stored(c.rating, 1, 0);
        // Also reset per case, so the value 2 checked after the loop can only come from the last
        // one, where 350 + 260 = 610 reaches league 2.
        record.MaxAchievedLeagueId = 1;
        EXPECT_TRUE(Change(c.delta));
        EXPECT_EQ(record.LeagueData->Number, c.league);
        EXPECT_EQ(record.LeagueData->StageId, c.stage);
    }
    EXPECT_EQ(record.MaxAchievedLeagueId, 2);
    EXPECT_TRUE(record.TeamBattleUnlocked) << "the applied league unlocks team battles";
}

TEST_F(RatingTest, StoredLeagueIsValidWhileTheRatingHasNotFallenPastTheMargin) {
    // The columns are rating, stored league, stored stage and the expected answer. The margin
    // works downwards only: 285 passes because it is not under 300 - 20 = 280, while 450 is
    // refused although it lies above the stored stage.
    const std::tuple<std::int64_t, std::int32_t, std::int32_t, bool> cases[] = {
        {350, 1, 0, true},  // the rating's own league
        {285, 1, 0, true},  // below, within the margin
        {279, 1, 0, false}, // below, past the margin
        {450, 1, 0, false}, // a rating above the stored league
        {50, 7, 0, false},  // a stored league the road does not have
    };
    for (const auto& [rating, league, stage, valid] : cases) {
        Stored(rating, league, stage);
        EXPECT_EQ(LeagueRequestUtils::LeagueDataIsValid(record), valid) << rating << " in " << league;
    }
    DataContainers::LeagueData league;
    league.Number = 2;
    league.StageId = 1;
    // Stages are counted through the whole road from zero: 2 x 3 + 1 = 7.
    EXPECT_EQ(LeagueRequestUtils::GetGlobalStageId(&league), 7) << "three stages a league";
}

TEST_F(SimpleOperationsTest, DeckIndexOutsideTheFiveDecksFailsAndTheOwnerNamesTheDeck) {
    // Deck 1 is the active one. The test fills a deck that is not active first and this one last,
    // to show that ActiveCardsIds follows the active deck alone.
    record.ActiveSetIndex = 1;
    record.ActiveCardsSet.emplace(5);
    (*record.ActiveCardsSet)[2].Name = "mine";
    // The first index past the end and the first one below zero.
    for (std::int32_t index : {5, -1}) {
        PlayerFillCardSetRequest fill;
        fill.Index = index;
        fill.Cards = {"200001"};
        EXPECT_FALSE(Run(fill)) << index;
    }
    // Index 4 is within the five decks but now has no entry. The operation has to fail without
    // growing the list; deck 2 and its name survive the resize.
    record.ActiveCardsSet->resize(3);
    PlayerFillCardSetRequest missing;
    missing.Index = 4;
    EXPECT_FALSE(Run(missing)) << "a deck the profile lacks";
    EXPECT_EQ(record.ActiveCardsSet->size(), 3U);
    PlayerFillCardSetRequest copy;
    copy.Index = 2;
    copy.Cards = {"200001", "200002"};
    EXPECT_TRUE(Run(copy));
    EXPECT_EQ((*record.ActiveCardsSet)[2].Name, "mine") << "no owner: the name stays";
    EXPECT_FALSE(record.ActiveCardsIds) << "not the active deck";
    PlayerFillCardSetRequest shared;
    shared.Index = 1;
    shared.OwnerNickname = "Ann";
    shared.Cards = {"200003"};
    int completed = 0;
    shared.OnComplete = [&] { ++completed; };
    EXPECT_TRUE(RunAndComplete(shared));
    EXPECT_EQ((*record.ActiveCardsSet)[1].Name, "Ann's deck");
    // Filling the active deck also copies its cards to ActiveCardsIds, which was still unset after
    // deck 2 was filled.
    EXPECT_EQ(record.ActiveCardsIds, (std::vector<std::string>{"200003"}));
    EXPECT_EQ(completed, 1);
}

TEST_F(SimpleOperationsTest, LoginRewardDayAdvancesAfterAClaimUpToSix) {
    // The columns are the claimed day, the unlocked day and the expected unlocked day. The day
    // moves on only when the unlocked one has been claimed: 0/0 gives 1, while 2/3 waits at 3 and
    // a profile without a claim stays at 0. Day 6 is the last, so 6/6 stays.
    const std::tuple<std::optional<std::int32_t>, std::int32_t, std::int32_t> cases[] = {
        {std::nullopt, 0, 0}, {0, 0, 1}, {2, 3, 3}, {6, 6, 6}, {7, 6, 6}};
    for (const auto& [acquired, unlocked, expected] : cases) {
        record.AcquiredLoginRewardDay = acquired;
        record.UnlockedLoginRewardDay = unlocked;
        PlayerLoginCountSinceTutorial login;
        bool ran = false;
        // Called during Run, without the separate completion call that other tests make through
        // RunAndComplete.
        login.OnComplete = [&] { ran = true; };
        EXPECT_TRUE(Run(login));
        EXPECT_TRUE(ran);
        EXPECT_EQ(record.UnlockedLoginRewardDay, expected) << acquired.value_or(-1) << "/" << unlocked;
    }
    EXPECT_EQ(record.LastLrWindowShowDate, TimeUtils::UtcToInnerTime(serverClock.now));
}

TEST_F(SimpleOperationsTest, SpecialOffersCountDownTheFirstCellAndRemoveByIdWhateverTheResult) {
    // Both offers hold a bundle with the same id, so the purchase has to choose between them. The
    // reference is used only up to the removals, which shorten the list.
    auto& offers = record.SpecialOffers.emplace(2);
    offers[0].Id = "offer_a";
    offers[0].CellData.emplace(1);
    (*offers[0].CellData)[0].Id = "bundle_1";
    (*offers[0].CellData)[0].PurchasesLeft = 1;
    offers[1].Id = "offer_b";
    offers[1].CellData.emplace(1);
    (*offers[1].CellData)[0].Id = "bundle_1";
    (*offers[1].CellData)[0].PurchasesLeft = 1;

    PlayerPurchaseSpecialOfferBundle buy;
    buy.BundleId = "bundle_1";
    EXPECT_TRUE(Run(buy));
    EXPECT_EQ((*offers[0].CellData)[0].PurchasesLeft, 0);
    EXPECT_EQ((*offers[1].CellData)[0].PurchasesLeft, 1) << "only the first cell with the id";
    // Differs from the stored id in case alone. No cell matches, so the purchase fails, whereas
    // removing an unknown offer below succeeds.
    PlayerPurchaseSpecialOfferBundle unknown;
    unknown.BundleId = "BUNDLE_1";
    EXPECT_FALSE(Run(unknown)) << "ids compare exactly";

    int results = 0;
    PlayerRemoveSpecialOffer none;
    none.OfferId = "offer_z";
    none.OnResultAction = [&] { ++results; };
    EXPECT_TRUE(RunAndComplete(none));
    PlayerRemoveSpecialOfferList list;
    // An unknown id in the list does not stop the others: offer_b goes, offer_z is passed over.
    list.OfferIds = {"offer_b", "offer_z"};
    list.OnResultAction = [&] { ++results; };
    EXPECT_TRUE(RunAndComplete(list));
    // A second completion call on the same request, this time with a failure; it brings the count
    // from 2 to 3.
    list.OnOperationComplete(false);
    EXPECT_EQ(results, 3) << "the result action runs after a failure too";
    ASSERT_EQ(record.SpecialOffers->size(), 1U);
    EXPECT_EQ((*record.SpecialOffers)[0].Id, "offer_a");
}

// Marks two offers as seen and follows the records sent for the bundles of the one that has a
// definition.
TEST_F(SimpleOperationsTest, SeenOffersSendOneFunnelRecordPerBundleWithTheStoresCurrency) {
    Asset("DataContainers/Server/SpecialOffers/offer_a", "VT.DataContainers.SpecialOfferServerData",
          "\"Id\": \"offer_a\", \"Cells\": [\"bundle_iap\", \"bundle_gems\", \"bundle_missing\"]");
    // Registers a bundle priced in USD. The third cell, bundle_missing, is left unregistered on
    // purpose and must yield no record.
    const auto bundle = [](const std::string& id, const std::string& iap, float price) {
        auto data = std::make_shared<DataContainers::StoreBundleData>();
        data->Id = id;
        data->IapId = iap;
        data->Price = price;
        data->SetPriceType(DataContainers::PriceType::USD);
        DataContainers::StoreBundleDataContainer::Instance().AddBundleData(data);
    };
    bundle("bundle_iap", "com.game.offer", 4.99F);
    bundle("bundle_gems", "", 100);
    Sdk::ScriptedAppStore store;
    // The store lists the product in EUR at 5.5. The record takes the currency from here but keeps
    // the bundle's own price, 4.99; the bundle without a product id stays with USD.
    store.Products.push_back({"com.game.offer", "EUR", 5.5});
    InAppStore::Install(&store, nullptr);
    std::vector<std::string> funnel;
    // The listener flattens a record to one line of text, so the comparison covers the order of
    // the properties as well as their values.
    PurchaseStatusCollector::Instance().OnLogEvent +=
        [&](const std::string& name, std::int32_t, const AnalyticProperties& properties) {
            std::string line = name;
            for (const auto& [key, value] : properties) {
                line += " " + key + "=" + Engine::ToText(value);
            }
            funnel.push_back(line);
        };
    auto& offers = record.SpecialOffers.emplace(2);
    offers[0].Id = "offer_a";
    offers[0].IsNew = true;
    offers[1].Id = "offer_b";
    offers[1].IsNew = true;
    PlayerChangeSpecialOfferStatusRequest seen;
    seen.IsNew = false;
    seen.NewOffers = {"offer_a", "offer_b"};
    EXPECT_TRUE(Run(seen));
    EXPECT_FALSE(offers[0].IsNew);
    // Only offer_a has an asset behind it, so offer_b adds nothing to the funnel.
    EXPECT_FALSE(offers[1].IsNew) << "an offer without a definition is still marked";
    EXPECT_EQ(funnel,
              (std::vector<std::string>{"purchase price=4.99 price_type=EUR offer_type=server offer_id=bundle_iap "
                                        "bundle_id=com.game.offer amount=1 step=1",
                                        "purchase price=100 price_type=USD offer_type=server offer_id=bundle_gems "
                                        "bundle_id= amount=1 step=1"}));
    // The store is a local object registered by pointer, so it is taken out before it is
    // destroyed.
    InAppStore::Install(nullptr, nullptr);
}

// Sends one step and both kinds of ending through the same sender, with its fields changed in
// between.
TEST_F(SimpleOperationsTest, APurchasesSenderKeepsItsFirstValuesAndReportsOnlyAFailedEnd) {
    std::vector<std::string> funnel;
    std::int32_t stamped = 0;
    // Kept in a named delegate because Unsubscribe needs the same object that was subscribed.
    Engine::Delegate<void(const std::string&, std::int32_t, const AnalyticProperties&)> listener{
        [&](const std::string& name, std::int32_t time, const AnalyticProperties& properties) {
            stamped = time;
            std::string line = name;
            for (const auto& [key, value] : properties) {
                line += " " + key + "=" + Engine::ToText(value);
            }
            funnel.push_back(line);
        }};
    PurchaseStatusCollector::Instance().OnLogEvent.Subscribe(listener);
    TransactionStatusSender sender;
    sender.Price = 2;
    sender.PriceType = "USD";
    sender.OfferType = "ruby";
    sender.OfferId = "gems_1";
    sender.BundleId = "com.game.gems1";
    sender.Amount = 80;
    // The first step fixes the values for the rest of the purchase. The 9 and the 1 assigned after
    // it never show up in a record, so the failed ending still carries price 2 and amount 80.
    sender.TransactionStep("2");
    sender.Price = 9;
    sender.Amount = 1;
    // A successful ending sends nothing, which is why the funnel holds two records for three
    // calls.
    sender.TransactionComplete(true);
    sender.TransactionComplete(false);
    // The listener writes to locals of this test, so it must be detached before they go out of
    // scope.
    PurchaseStatusCollector::Instance().OnLogEvent.Unsubscribe(listener);
    const std::string values = "purchase price=2 price_type=USD offer_type=ruby offer_id=gems_1 "
                               "bundle_id=com.game.gems1 amount=80 step=";
    EXPECT_EQ(funnel, (std::vector<std::string>{values + "2", values + "failed"}));
    // The clock is read again after the record was stamped, so a small difference is allowed.
    EXPECT_NEAR(stamped, TimeUtils::UtcToUnixSeconds(ServerClock::UtcNow()), 2) << "the server clock in seconds";
}

// Succeeds or not as told, and records what ran.
class Step : public AUpdateProfileOperation {
public:
    bool Succeed = true;
    // Has to be set before the step runs, since both methods write through it without a check.
    std::vector<std::string>* Trace = nullptr;
    std::string Name;

    std::optional<Engine::Task<>> UpdateProfile(ProfileData& rod, UpdateComplete onComplete) override {
        // Happens before the outcome is decided, so a failing step has changed the record too.
        rod.Monet += 1;
        Trace->push_back("run " + Name);
        // A failure is expressed by leaving the callback out; the return value is the same either
        // way.
        if (Succeed) {
            onComplete();
        }
        return std::nullopt;
    }
    // The outcome is appended as a digit, so a successful step a gives "complete a1" and a failed
    // b gives "complete b0".
    void OnOperationComplete(bool success) override { Trace->push_back("complete " + Name + std::to_string(success)); }
};
// Same behaviour under another type name, so that SenderType can be seen to name the parts by
// their type.
class OtherStep : public Step {};

// Runs the same three parts twice, first with the middle one failing and then with all of them
// succeeding.
TEST_F(SimpleOperationsTest, CombinedOperationsStopAtTheFirstFailureAndNameTheirParts) {
    std::vector<std::string> trace;
    // Takes the pointer as auto so that it accepts both step types. The actions capture the name
    // by value because the parameter is gone when they run, and the trace by reference because it
    // outlives them.
    const auto step = [&](auto made, const std::string& name, bool succeed) {
        made->Trace = &trace;
        made->Name = name;
        made->Succeed = succeed;
        PlayerSendCombinedRequests::Request request;
        request.QueuedRequest = made;
        request.OnPrevAction = [&trace, name] { trace.push_back("prev " + name); };
        request.OnAfterAction = [&trace, name] { trace.push_back("after " + name); };
        return request;
    };
    PlayerSendCombinedRequests failing;
    failing.Requests = {step(std::make_shared<Step>(), "a", true), step(std::make_shared<OtherStep>(), "b", false),
                        step(std::make_shared<Step>(), "c", true)};
    bool completed = false;
    failing.OnComplete = [&] { completed = true; };
    EXPECT_FALSE(RunAndComplete(failing));
    EXPECT_FALSE(completed);
    // A part goes through prev, run, complete and after. The failing b still gets its completion
    // call, but no after action, and c is not touched at all, not even by its prev action.
    EXPECT_EQ(trace, (std::vector<std::string>{"prev a", "run a", "complete a1", "after a", "prev b", "run b",
                                               "complete b0"}));
    // A space follows a part unless it is the last in the list. The run ended at b, so the text
    // stops after b's space and c is not named.
    EXPECT_EQ(failing.SenderType(), "Step OtherStep ");

    PlayerSendCombinedRequests passing;
    passing.Requests = {step(std::make_shared<Step>(), "a", true), step(std::make_shared<OtherStep>(), "b", true),
                        step(std::make_shared<Step>(), "c", true)};
    // The flag is still false from the failed run, so finding it true shows that this run set it.
    passing.OnComplete = [&] { completed = true; };
    EXPECT_TRUE(RunAndComplete(passing));
    EXPECT_TRUE(completed);
    EXPECT_EQ(passing.SenderType(), "Step OtherStep Step");
    EXPECT_FALSE(passing.Fields()) << "a combined operation saves the whole profile";
}

// The three calls differ in amount and in how many optional values they give, and two records come
// out.
TEST_F(SimpleOperationsTest, CurrencyRecordsKeepTheirMemberOrderAndSkipAmountsBelowOne) {
    Requests::Testing::CurrencyLog log;
    // An amount of 0 is dropped even though the total of 10 and a value are given.
    CurrencyRequestUtils::SendCurrencyChangeLog(record, "100001", CurrencyAction::add, 0, 10, "400004");
    CurrencyRequestUtils::SendCurrencyChangeLog(record, "200017", CurrencyAction::add, 3, 4, "400004", "0", "free",
                                                "quest");
    // Values that are not passed are left out of the record altogether, so it ends after
    // amount_total instead of listing empty members.
    CurrencyRequestUtils::SendCurrencyChangeLog(record, "100002", CurrencyAction::spent, 5, 9);
    EXPECT_EQ(log.records,
              (std::vector<std::string>{
                  "item_id=200017 action=add amount=3 amount_total=4 value=400004 price=0 price_type=free window=quest",
                  "item_id=100002 action=spent amount=5 amount_total=9"}));
}

} // namespace
} // namespace VT::ProfileTest
