/*
 * Runs the requests that draw a chain of daily gifts, bring one gift at a time to its due time and
 * pay it out, all against a profile record held in memory. Draw fills CurrentDailyGiftList,
 * Process turns an acquiring gift into an acquired one once its time has come, and Claim pays a
 * gift and starts the wait for the next. The tests share the fixture's record and serverClock, so
 * they move time by assigning serverClock.now between calls. Several tests skip Draw and build the
 * list by hand to start from an exact state.
 */
#include "profile/daily/DailyGiftOperations.h"

#include "profile/daily/test/DailyTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::DailyQuestGiftData;
using DataContainers::GiftState;

struct DailyGiftOperationsTest : DailyFixture {
    DailyGiftOperationsTest() {
        Common(R"("GiftCount": 3, "GiftSigma": 1)");
        // The three records pay different amounts (10 with 2 points, 4 with 3 points, an item with
        // 5 points), so a line in the currency log shows which gift was paid. All wait 60 seconds.
        Gift("gold", 1, R"("PriceType": 1, "Amount": [10], "QuestPoints": 2, "Weight": 1, "AcquiringDuration": 60)");
        Gift("gems", 1, R"("PriceType": 0, "Amount": [4], "QuestPoints": 3, "Weight": 1, "AcquiringDuration": 60)");
        Gift("chest", 2, R"("ItemId": "400009", "QuestPoints": 5, "Weight": 1, "AcquiringDuration": 60)");
    }

    // The record keeps times as strings, so an expected time goes through the same conversion and
    // is compared as text.
    std::string Stamp(const DateTime& at) const { return TimeUtils::UtcToInnerTime(at); }
    bool Draw(bool ignoreChecks = false) {
        DailyQuestGiftGetRequest get;
        get.IgnoreChecks = ignoreChecks;
        return engine.Run(get, record);
    }
    std::vector<GiftState> States() const {
        std::vector<GiftState> states;
        for (const auto& gift : *record.CurrentDailyGiftList) {
            states.push_back(gift.State);
        }
        return states;
    }
    bool Process(const std::string& guid) {
        DailyQuestProcessGiftRequest process;
        process.GiftGUID = guid;
        return engine.Run(process, record);
    }
    bool Claim(const std::string& guid) {
        DailyQuestGiftClaimRequest claim;
        claim.GiftGUID = guid;
        return engine.Run(claim, record);
    }
    // The list must hold a value and the index must lie inside it, as neither is checked.
    // Declaring this overload hides the fixture's Gift that the constructor calls, hence the using
    // declaration after it.
    DailyQuestGiftData& Gift(std::size_t index) { return (*record.CurrentDailyGiftList)[index]; }
    using DailyFixture::Gift;
};

TEST_F(DailyGiftOperationsTest, ANewChainIsDrawnOnlyOnADaysFirstCheckWhenTheOldOneIsIdle) {
    EXPECT_TRUE(Draw());
    ASSERT_EQ(record.CurrentDailyGiftList->size(), 3U);
    EXPECT_EQ(States(), (std::vector<GiftState>{GiftState::Acquiring, GiftState::NotAcquired, GiftState::NotAcquired}));
    EXPECT_EQ(Gift(0).AcquiredAt, Stamp(serverClock.now)) << "the first gift is takeable at once";
    std::set<std::string> ids;
    for (const auto& gift : *record.CurrentDailyGiftList) {
        ids.insert(gift.Id);
        EXPECT_EQ(gift.GUID.size(), 36U);
        EXPECT_EQ(gift.ReceivedAt, Stamp(serverClock.now));
    }
    EXPECT_EQ(ids.size(), 3U) << "no gift twice in a chain";
    EXPECT_EQ(record.DailyGiftGetDateTime, Stamp(serverClock.now));
    EXPECT_EQ(record.DailyGiftClaimDateTime, Stamp(serverClock.now));

    // A copy, because the redraw further down replaces the gift this GUID belongs to.
    const std::string first = Gift(0).GUID;
    serverClock.now = serverClock.now.AddDays(1);
    EXPECT_TRUE(Draw()) << "the check succeeds, keeping a chain that is not idle";
    EXPECT_EQ(Gift(0).GUID, first);
    EXPECT_EQ(record.DailyGiftGetDateTime, Stamp(serverClock.now));

    EXPECT_TRUE(Draw(true)) << "IgnoreChecks redraws in the middle of a chain";
    EXPECT_NE(Gift(0).GUID, first);

    // With every gift claimed the chain counts as idle, so from here on only the day of its
    // drawing protects it.
    for (auto& gift : *record.CurrentDailyGiftList) {
        gift.State = GiftState::Claimed;
    }
    const std::string claimed = Gift(0).GUID;
    serverClock.now = serverClock.now.AddHours(1);
    EXPECT_TRUE(Draw()) << "a chain drawn today is not replaced today";
    EXPECT_EQ(Gift(0).GUID, claimed);
    // Now 25 hours after the forced draw, so both conditions for a new chain are met: a day has
    // passed and nothing is left to claim.
    serverClock.now = serverClock.now.AddDays(1);
    EXPECT_TRUE(Draw());
    EXPECT_NE(Gift(0).GUID, claimed) << "a day later the claimed chain makes way";
}

// Asking for 5 gifts with 3 records still succeeds: the chain stops at 3 and the shortage is only
// logged.
TEST_F(DailyGiftOperationsTest, TooFewGiftRecordsGiveAShorterChainAndAnError) {
    Common(R"("GiftCount": 5, "GiftSigma": 1)");
    EXPECT_TRUE(Draw());
    EXPECT_EQ(record.CurrentDailyGiftList->size(), 3U);
    EXPECT_TRUE(errors.Has("only 3 distinct gifts of 5"));
}

TEST_F(DailyGiftOperationsTest, AnAcquiringGiftIsDueWithinASecondOfItsTime) {
    struct Case {
        double secondsEarly;
        bool due;
    };
    // The limit is strict: with exactly 1 second left the gift is not due, with 0.5 seconds left
    // it is. A time already 5 seconds past is due as well.
    for (const Case& c : {Case{2, false}, Case{1, false}, Case{0.5, true}, Case{0, true}, Case{-5, true}}) {
        // A fresh one-gift list for each case, so the state reached in one case does not leak into
        // the next.
        record.CurrentDailyGiftList.emplace(1);
        Gift(0).GUID = "g";
        Gift(0).Id = "gold";
        Gift(0).State = GiftState::Acquiring;
        Gift(0).AcquiredAt = Stamp(serverClock.now.AddSeconds(c.secondsEarly));
        EXPECT_EQ(Process("g"), c.due) << c.secondsEarly << " s early";
        EXPECT_EQ(Gift(0).State, c.due ? GiftState::Acquired : GiftState::Acquiring);
    }
    EXPECT_FALSE(Process("missing"));
    // The GUID still matches, so the request finds the gift and fails on its record instead; the
    // error names the record's id.
    Gift(0).Id = "gone";
    EXPECT_FALSE(Process("g")) << "a gift without its record is not read";
    EXPECT_TRUE(errors.Has("\"gone\""));
}

TEST_F(DailyGiftOperationsTest, AnAcquiredChestGiftPlacesItsChestUnlocked) {
    ChestType("400009");
    record.CurrentDailyGiftList.emplace(1);
    Gift(0).GUID = "g";
    Gift(0).Id = "chest";
    Gift(0).ItemId = "400009";
    Gift(0).State = GiftState::Acquiring;
    Gift(0).AcquiredAt = Stamp(serverClock.now);
    // Puts the last claim an hour before now so that the two stamps differ: the chest counts as
    // acquired at that claim and as unlocked at the time of processing.
    record.DailyGiftClaimDateTime = Stamp(serverClock.now.AddHours(-1));
    EXPECT_TRUE(Process("g"));
    ASSERT_TRUE(record.DailyGiftChest);
    EXPECT_EQ(record.DailyGiftChest->Id, "400009");
    EXPECT_EQ(record.DailyGiftChest->State, DataContainers::ChestState::Unlocked);
    EXPECT_EQ(record.DailyGiftChest->AcquiredAt, record.DailyGiftClaimDateTime);
    EXPECT_EQ(record.DailyGiftChest->UnlockedAt, Stamp(serverClock.now));
}

TEST_F(DailyGiftOperationsTest, AClaimGrantsTheGiftAndReadiesTheNextWrappingToTheFirst) {
    record.CurrentDailyGiftList.emplace(3);
    const char* ids[] = {"gold", "gems", "chest"};
    for (std::size_t i = 0; i < 3; ++i) {
        Gift(i).GUID = "g" + std::to_string(i);
        Gift(i).Id = ids[i];
    }
    // Gift 1 keeps its default state, which makes its later change to Acquiring the work of the
    // claim alone.
    Gift(0).State = GiftState::Acquired;
    Gift(2).State = GiftState::Claimed;
    Gift(2).ItemId = "400009";
    record.Monet = 7;
    record.QuestPoints = 1;
    EXPECT_TRUE(Claim("g0"));
    EXPECT_EQ(record.Monet, 17);
    EXPECT_EQ(record.QuestPoints, 3);
    // Each log line holds the amount and then the balance before the change: 10 on top of 7 gives
    // 17, and 2 points on top of 1 give 3.
    EXPECT_EQ(currency, (std::vector<std::string>{"100001 add 10 7 gold quest", "100005 add 2 1 gold quest"}));
    EXPECT_EQ(States(), (std::vector<GiftState>{GiftState::Claimed, GiftState::Acquiring, GiftState::Claimed}));
    EXPECT_EQ(Gift(0).ClaimedAt, Stamp(serverClock.now));
    EXPECT_EQ(Gift(1).AcquiredAt, Stamp(serverClock.now.AddSeconds(60))) << "due its wait after the claim";
    EXPECT_EQ(record.DailyGiftClaimDateTime, Stamp(serverClock.now));

    // Claiming index 2 wraps to index 0, which is already claimed and must stay so. Gift 1 is left
    // Acquired to show that a claim touches no gift but its own and the one after it.
    Gift(1).State = GiftState::Acquired;
    Gift(2).State = GiftState::Acquired;
    currency.clear();
    EXPECT_TRUE(Claim("g2")) << "the last gift's claim processes the first, already claimed";
    EXPECT_EQ(currency, (std::vector<std::string>{"100005 add 5 3 chest quest"})) << "a chest gift grants points only";
    EXPECT_EQ(States(), (std::vector<GiftState>{GiftState::Claimed, GiftState::Acquired, GiftState::Claimed}));
    EXPECT_FALSE(Claim("missing"));
}

} // namespace
} // namespace VT::ProfileTest
