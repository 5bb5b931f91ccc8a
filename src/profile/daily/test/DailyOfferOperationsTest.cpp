/*
 * Checks how the row of daily offers is generated, extended, overridden and marked as bought. The
 * fixture writes cards whose first letter gives their rarity, one gift bundle and a balance asset,
 * then reloads so the requests see them. Get runs the normal or the league-up generation on the
 * shared record, and Row reads back the item ids in order. The remaining tests apply the
 * developer, purchase and tutorial requests to a row, either one generated first or one filled by
 * hand. Generation also keeps counters and a previous list in the record, and these are checked
 * along with the row.
 */
#include "profile/daily/DailyOfferOperations.h"

#include "profile/daily/test/DailyTesting.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::DailyOfferData;
using DataContainers::DailyOfferType;

struct DailyOfferOperationsTest : DailyFixture {
    DailyOfferOperationsTest() {
        // Common 0, Rare 1, Epic 2, Legendary 3.
        for (const char* id : {"c1", "c2", "c3", "c4", "c5", "c6"}) {
            Card(id, 0);
        }
        for (const char* id : {"r1", "r2", "r3", "r4"}) {
            Card(id, 1);
        }
        Card("e1", 2);
        Card("e2", 2);
        Card("l1", 3);
        // These two cards must never be offered: one is hidden, the other opens in league 5,
        // beyond the leagues 0 and 1 used here. They stay registered in all tests, so a filter
        // that stops working shows up as an unexpected id.
        Card("hidden", 0, 0, R"("Hide": true)");
        Card("later", 0, 5);
        Asset("DataContainers/Server/Store/Bundles/Gift1", "VT.DataContainers.StoreBundleData", R"("Id": "gift1")");
        Balance();
    }
    // Slots: 3 in league 0, 6 from league 1 on.
    void Balance(int giftFrequency = 0, int specialFrequency = 0, const std::string& specials = "[\"CARD\"]") const {
        // A test calls Balance again to change the frequencies. Both default to 0, which keeps
        // gifts and specials out, so a row then consists of ordinary cards only.
        Asset("DataContainers/Server/DailyOffer/DailyOfferServerData", "VT.DataContainers.DailyOfferServerData",
              R"("OfferCountByLeague": [{"League": 0, "OfferCount": 3}, {"League": 1, "OfferCount": 6}],
                 "CardSigma": 1, "CardRarityWeight": [1, 1, 1], "CardRarityFictitious": [0, 0, 0],
                 "GiftsStoreItemDataList": [{"$ref": "DataContainers/Server/Store/Bundles/Gift1"}],
                 "GiftSigma": 1, "SpecialGiftsSigma": 1, "GiftFrequency": )" +
                  std::to_string(giftFrequency) + R"(, "SpecialGiftFrequency": )" + std::to_string(specialFrequency) +
                  R"(, "SpecialGiftIds": )" + specials);
        // Needed after writing assets; a test that changes an asset and then calls Balance relies
        // on this reload too.
        Reload();
    }
    bool Get(bool byLeagueUp = false) {
        DailyOfferGetRequest get;
        get.ByLeagueUp = byLeagueUp;
        return engine.Run(get, record);
    }
    std::vector<std::string> Row() const {
        std::vector<std::string> ids;
        // A record without a list yields an empty row here, not an access to a missing value.
        for (const auto& offer : record.DailyOfferCurrentList.value_or(std::vector<DailyOfferData>{})) {
            ids.push_back(offer.ItemId);
        }
        return ids;
    }
    // Reads the rarity from the first letter, so it is meaningful only for the fixture's card ids:
    // anything else, \"gift1\" included, comes out as 3. It is static so that a lambda without
    // captures can call it.
    static int Rarity(const std::string& id) { return id[0] == 'c' ? 0 : id[0] == 'r' ? 1 : id[0] == 'e' ? 2 : 3; }
};

TEST_F(DailyOfferOperationsTest, ADayHasPassedAfterTwentyFourHours) {
    const DateTime start(2024, 6, 1, 23, 0, 0, 0, DateTimeKind::Utc);
    // From 23:00, 23.9 hours lead to 22:54 on the next date, which is still too early. Elapsed
    // time decides, not the calendar, and a clock that went back 30 hours does not count as a
    // passed day either.
    EXPECT_FALSE(DailyOfferGetRequest::DayPassed(start.AddHours(23.9), start)) << "a new date is not enough";
    EXPECT_TRUE(DailyOfferGetRequest::DayPassed(start.AddHours(24), start));
    EXPECT_FALSE(DailyOfferGetRequest::DayPassed(start.AddHours(-30), start));
}

TEST_F(DailyOfferOperationsTest, TheGiftDayIsOnePerPeriodTheSameForAPlayer) {
    std::int64_t unused = 0;
    std::set<std::int64_t> days;
    for (std::int64_t day = 700; day < 707; ++day) {
        // Starts at 0 for each day, because the call writes to it on the gift day and a
        // carried-over mark could influence the following days.
        std::int64_t previous = 0;
        days.insert(DailyOfferGetRequest::GetRandomDay(day, 7, previous));
    }
    ASSERT_EQ(days.size(), 1U) << "every day of a period names the same gift day";
    const std::int64_t giftDay = *days.begin();
    EXPECT_GE(giftDay, 700);
    EXPECT_LT(giftDay, 707);
    std::int64_t previous = 0;
    EXPECT_EQ(DailyOfferGetRequest::GetRandomDay(giftDay, 7, previous), giftDay);
    // Periods are numbered by whole division: days 700 to 706 with a frequency of 7 all belong to
    // period 700 / 7 = 100.
    EXPECT_EQ(previous, 100) << "the gift day marks its period";
    EXPECT_EQ(DailyOfferGetRequest::GetRandomDay(giftDay, 7, previous), giftDay)
        << "a second generation on the gift day itself, in the marked period, still names it";
    EXPECT_EQ(previous, 100);
    // Day 695 falls in period 695 / 7 = 99, which lies before the marked 100, so the answer is -1.
    EXPECT_EQ(DailyOfferGetRequest::GetRandomDay(695, 7, previous), -1) << "an earlier period has none";
    EXPECT_EQ(DailyOfferGetRequest::GetRandomDay(700, 0, unused), -1) << "a frequency of 0 has none";
}

TEST_F(DailyOfferOperationsTest, TheRowFollowsTheLeagueAndEachSlotsRarityCeiling) {
    record.MaxAchievedLeagueId = 1;
    EXPECT_TRUE(Get());
    const auto row = Row();
    ASSERT_EQ(row.size(), 6U);
    EXPECT_EQ(std::set<std::string>(row.begin(), row.end()).size(), 6U) << "no card twice";
    int commons = 0;
    for (const auto& id : row) {
        EXPECT_NE(id, "hidden");
        EXPECT_NE(id, "later") << "unlocked in a later league";
        EXPECT_LT(Rarity(id), 3) << "no legendary outside the special place";
        commons += Rarity(id) == 0 ? 1 : 0;
    }
    EXPECT_GE(commons, 1) << "slot 0 offers a common card";
    // Neighbours are compared strictly, by rarity and then by id, so two equal ids side by side
    // would fail here as well.
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_TRUE(Rarity(row[i - 1]) < Rarity(row[i]) ||
                    (Rarity(row[i - 1]) == Rarity(row[i]) && row[i - 1] < row[i]))
            << "sorted by rarity, then id";
    }
    EXPECT_EQ(record.DailyOfferRaritySlotList->size(), 6U);
    // The stored stamp is the date with its time of day cut off, not the moment of the run.
    EXPECT_EQ(record.DailyOfferGettedDateTime, TimeUtils::UtcToInnerTime(serverClock.now.Date()));
    ASSERT_TRUE(record.DailyOfferPrevList);
    EXPECT_EQ(record.DailyOfferPrevList->size(), 6U);
    // Each listed card counts how often it was passed over: being offered leaves it at 0, being
    // left out of this first row brings it to 1.
    for (const auto& item : *record.DailyOfferCardList) {
        const bool offered = std::find(row.begin(), row.end(), item.ItemId) != row.end();
        EXPECT_EQ(item.UnselectCount, offered ? 0 : 1) << item.ItemId;
    }
    EXPECT_FALSE(Get(true)) << "a league-up run fails with a full row";
}

TEST_F(DailyOfferOperationsTest, ALeagueUpRunAppendsTheNewSlotsAndNeverAGift) {
    Balance(1); // a gift every day
    EXPECT_TRUE(Get());
    auto row = Row();
    ASSERT_EQ(row.size(), 3U);
    EXPECT_EQ(row.front(), "gift1") << "the gift takes place 0";
    record.MaxAchievedLeagueId = 1;
    // Puts the field back to 0 before the second run, so that a value left by the first is not
    // what keeps another gift away.
    record.DailyOfferGiftPrevRange = 0;
    EXPECT_TRUE(Get(true));
    const auto grown = Row();
    ASSERT_EQ(grown.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(grown.begin(), grown.begin() + 3), row) << "the first slots stay";
    // Places 3 to 5 are the ones added when the league raises the count from 3 to 6. A gift is due
    // every day here, yet none may land in them.
    for (std::size_t i = 3; i < grown.size(); ++i) {
        EXPECT_NE(grown[i], "gift1");
    }
}

TEST_F(DailyOfferOperationsTest, ALegendarySpecialTakesTheLastPlace) {
    record.LeagueData.emplace().Number = 1;
    record.MaxAchievedLeagueId = 1;
    // A special every day and no gifts. The only entry in the list of specials is CARD, and l1 is
    // the only legendary card, so the last place is certain.
    Balance(0, 1);
    EXPECT_TRUE(Get());
    const auto row = Row();
    ASSERT_EQ(row.size(), 6U);
    EXPECT_EQ(row.back(), "l1");
    EXPECT_EQ(record.DailyOfferCurrentList->back().OfferType, DailyOfferType::Special);
}

TEST_F(DailyOfferOperationsTest, TooFewCardsGiveAShorterRowAndAnError) {
    // Leaves c1 as the only eligible card. The hidden, the later and the legendary card are still
    // registered, so a row of just c1 also proves that none of them is used to fill a gap.
    for (const char* id : {"c2", "c3", "c4", "c5", "c6", "r1", "r2", "r3", "r4", "e1", "e2"}) {
        RemoveAsset(std::string("DataContainers/Server/Cards/") + id);
    }
    Reload();
    EXPECT_TRUE(Get());
    EXPECT_EQ(Row(), (std::vector<std::string>{"c1"})) << "one common card for three common slots";
    EXPECT_TRUE(errors.Has("GAME_LOG: DAILY_OFFER_ERROR"));
}

TEST_F(DailyOfferOperationsTest, TheDeveloperRequestForcesAGiftOrASpecialIntoTheRow) {
    EXPECT_TRUE(Get());
    const auto cards = Row();
    ASSERT_EQ(cards.size(), 3U);
    // Both frequencies are 0, so the gift and the special can only come from these requests. The
    // second one works on the row the first one left: the gift stays in front, one card remains
    // and the last card gives way.
    DailyOfferTestRequest gift;
    gift.DailyOfferType = DailyOfferType::Gift;
    EXPECT_TRUE(engine.Run(gift, record));
    auto row = Row();
    ASSERT_EQ(row.size(), 3U);
    EXPECT_EQ(row[0], "gift1") << "in place of the first card";
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
              std::vector<std::string>(cards.begin() + 1, cards.end()));

    DailyOfferTestRequest special;
    special.DailyOfferType = DailyOfferType::Special;
    EXPECT_TRUE(engine.Run(special, record));
    row = Row();
    ASSERT_EQ(row.size(), 3U);
    EXPECT_EQ(row.front(), "gift1");
    EXPECT_EQ(row.back(), "l1") << "the legendary card takes the last place";
    ASSERT_TRUE(record.DailyOfferPrevList);
    EXPECT_EQ(record.DailyOfferPrevList->size(), 3U);
}

TEST_F(DailyOfferOperationsTest, BuyingMarksTheFirstOfferOfTheItem) {
    // Two offers with the same item id, to show that one purchase marks one offer and leaves the
    // duplicate for sale.
    record.DailyOfferCurrentList.emplace(2);
    (*record.DailyOfferCurrentList)[0].ItemId = "c1";
    (*record.DailyOfferCurrentList)[1].ItemId = "c1";
    DailyOfferChangePurchasedRequest bought;
    bought.DailyOfferId = "c1";
    EXPECT_TRUE(engine.Run(bought, record));
    EXPECT_TRUE((*record.DailyOfferCurrentList)[0].Purchased);
    EXPECT_FALSE((*record.DailyOfferCurrentList)[1].Purchased);
    DailyOfferChangePurchasedRequest unknown;
    unknown.DailyOfferId = "zz";
    EXPECT_FALSE(engine.Run(unknown, record));
    // The time is stored exactly as the text that was passed in.
    DPUTime time;
    time.Time = "2024-06-01T12:00:00.000Z";
    EXPECT_TRUE(engine.Run(time, record));
    EXPECT_EQ(record.DPUTime, time.Time);
}

} // namespace
} // namespace VT::ProfileTest

namespace VT::ProfileTest {
namespace {

TEST_F(DailyOfferOperationsTest, TheTutorialsShopStepLaysOutTheGiftFirstWithTheDailyOffersOwnSteps) {
    Asset("DataContainers/Server/Store/Bundles/Gift1", "VT.DataContainers.StoreBundleData",
          R"("Id": "gift1", "Type": 2)");
    Balance();
    ASSERT_TRUE(Get());
    const auto cards = Row();
    ASSERT_EQ(cards.size(), 3U);
    // Keeps the counters as they were after the normal run, since the tutorial request changes
    // them in place.
    std::map<std::string, std::int32_t> passedOver;
    for (const auto& item : *record.DailyOfferCardList) {
        passedOver[item.ItemId] = item.UnselectCount;
    }
    // Has to run before Install, as it expects the failure that comes with no steps in place.
    TutorialDailyOfferGetRequest withoutSteps;
    EXPECT_FALSE(engine.Run(withoutSteps, record)) << "no steps installed yet";
    DailyOfferSteps::Install();
    TutorialDailyOfferGetRequest layout;
    ASSERT_TRUE(engine.Run(layout, record));
    const auto row = Row();
    ASSERT_EQ(row.size(), 3U);
    EXPECT_EQ(row[0], "gift1") << "the gift takes the first card's place";
    std::vector<std::string> rest(row.begin() + 1, row.end());
    // The gift pushes out cards[0], so the cards expected behind it are the other two.
    std::vector<std::string> expected(cards.begin() + 1, cards.end());
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return Rarity(a) != Rarity(b) ? Rarity(a) < Rarity(b) : a < b;
    });
    EXPECT_EQ(rest, expected) << "cards by rarity, then id";
    for (const auto& item : *record.DailyOfferCardList) {
        const bool shown = std::find(row.begin(), row.end(), item.ItemId) != row.end();
        // The card pushed out by the gift was shown before and is not shown now, so its count
        // rises by one, as it does for each card that was already left out. The two cards still in
        // the row keep theirs.
        EXPECT_EQ(item.UnselectCount, passedOver[item.ItemId] + (shown ? 0 : 1)) << item.ItemId;
    }
    for (const auto& offer : *record.DailyOfferCurrentList) {
        EXPECT_EQ(offer.UnselectCount, 0);
        EXPECT_FALSE(offer.Purchased);
    }
    EXPECT_EQ(record.DailyOfferPrevList->size(), 3U);
}

} // namespace
} // namespace VT::ProfileTest
