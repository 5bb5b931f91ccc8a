// The daily offers over the built-in game data: every place of a row gets an offer, in every league, on
// every day and whatever the draws (a place left empty logs an error line the demos fail on).

#include "profile/daily/DailyOfferOperations.h"

#include "profile/daily/test/DailyTesting.h"

#include "data/profile/ProfileData.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace VT::ProfileTest {
namespace {

using DataContainers::DailyOfferData;

struct DailyOfferBuiltInDataTest : DailyFixture {
    DailyOfferBuiltInDataTest() {
        Engine::Resources::SetRoot((std::filesystem::path(VT_SOURCE_DIR) / "resources").string());
        Reload();
    }
};

TEST_F(DailyOfferBuiltInDataTest, EveryPlaceIsFilledInEveryLeagueOnEveryDay) {
    const DateTime start = serverClock.now;
    // A new player first (league 0), then a player who has just reached each later league.
    for (int league = 0; league <= 10; ++league) {
        for (int seed = 0; seed < 12; ++seed) {
            Engine::Random::InitState(seed * 7919 + league);
            record = DataContainers::ProfileData();
            record.LeagueData.emplace().Number = league;
            record.MaxAchievedLeagueId = league;
            for (int day = 0; day < 21; ++day) {
                serverClock.now = start.AddDays(day);
                const std::string at = "league " + std::to_string(league) + ", seed " + std::to_string(seed) +
                                       ", day " + std::to_string(day);
                Requests::DailyOfferGetRequest get;
                ASSERT_TRUE(engine.Run(get, record)) << at;
                ASSERT_TRUE(errors.lines.empty()) << at << ": " << errors.lines.front();
                std::set<std::string> cards;
                for (const DailyOfferData& offer : *record.DailyOfferCurrentList) {
                    if (offer.OfferType == DataContainers::DailyOfferType::Card) {
                        ASSERT_TRUE(cards.insert(offer.ItemId).second) << at << ": " << offer.ItemId << " twice";
                    }
                }
            }
            serverClock.now = start;
        }
    }
}

} // namespace
} // namespace VT::ProfileTest
