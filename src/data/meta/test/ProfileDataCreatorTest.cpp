/*
 * Tests how invented player profiles are generated from a seed, a league and a maximum rating. The
 * fixture supplies two leagues of three stages, level and count ranges, nicknames, avatars and
 * cards, chosen so that each generated field has a narrow set of valid values. The tests then
 * check that results repeat for a seed, stay within those ranges and shrink sensibly when cards
 * run out. The last test works on the range lists alone, without assets.
 */
#include "data/meta/ProfileDataCreator.h"
#include "engine/log/Log.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace VT::MetaTest {
namespace {

using DataContainers::ProfileData;
using DataContainers::ProfileDataCreator;
using DataContainers::ProfileGenerationData;

struct ProfileDataCreatorTest : MetaFixture {
    // The ratings run without gaps from 0 to 299 in league 0 and from 300 to 599 in league 1, 100
    // per stage. The level lists have six entries, one for each stage across both leagues.
    ProfileDataCreatorTest() {
        Asset(
            "DataContainers/Server/TrophyRoad/Leagues/Bronze", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
            R"("GUID": "bronze", "Number": 0, "Stages": [{"X1": 0, "X2": 99}, {"X1": 100, "X2": 199}, {"X1": 200, "X2": 299}])");
        Asset(
            "DataContainers/Server/TrophyRoad/Leagues/Silver", "VT.DataContainers.TrophyRoad.NewLeagueServerData",
            R"("GUID": "silver", "Number": 1, "Stages": [{"X1": 300, "X2": 399}, {"X1": 400, "X2": 499}, {"X1": 500, "X2": 599}])");
        Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData",
              "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
              R"("StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/Bronze"},
                                     {"$ref": "DataContainers/Server/TrophyRoad/Leagues/Silver"}])");
        // The lists differ in length on purpose. The play counts have one entry that serves every
        // stage, and the maximum for kills has one entry against six minimums.
        Asset("DataContainers/Server/ProfileGenerationData", "VT.DataContainers.ProfileGenerationData",
              R"("Level_Min": [1, 2, 3, 4, 5, 6], "Level_Max": [3, 4, 5, 6, 7, 8],
                 "PlaysCount_Min": [10], "PlaysCount_Max": [500],
                 "KillsCount_Min": [7, 7, 7, 7, 7, 7], "KillsCount_Max": [7])");
        Nicknames(R"(["Ann", "Bo", "Cy"])");
        Avatars(4);
        // Seven cards are open from league 0, and card7 only from league 2. With a deck of six,
        // that leaves the draw just one spare card.
        for (int i = 0; i < 8; ++i) {
            Card("card" + std::to_string(i), 0, i < 7 ? 0 : 2);
        }
        // Both cards belong to league 0, so only their flags can keep them out of a deck.
        Card("hidden", 0, 0, "\"Hide\": true");
        Card("soon", 0, 0, "\"IsComingSoon\": true");
        Localize(R"("NAME_card0": "Zero", "NAME_card1": "One", "NAME_card2": "Two", "NAME_card3": "Three",
                    "NAME_card4": "Four", "NAME_card5": "Five", "NAME_card6": "Six")");
    }
};

// The two runs ask for 10 and 20 profiles, so the test also shows that the number requested does
// not alter the earlier profiles.
TEST_F(ProfileDataCreatorTest, TheSameSeedGivesTheSameNeighbours) {
    const auto first = ProfileDataCreator(42).GetProfilesData(10, 1, 550);
    const auto second = ProfileDataCreator(42).GetProfilesData(20, 1, 550);
    ASSERT_EQ(first.size(), 10U);
    ASSERT_EQ(second.size(), 20U);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const ProfileData& a = first[i];
        const ProfileData& b = second[i];
        EXPECT_EQ(a.UserId, b.UserId);
        EXPECT_EQ(a.Nickname, b.Nickname);
        EXPECT_EQ(a.RealRating, b.RealRating);
        EXPECT_EQ(a.ActiveCardsIds, b.ActiveCardsIds);
        EXPECT_EQ(a.Level, b.Level);
        EXPECT_EQ(a.FakeProfileData.PlayTime, b.FakeProfileData.PlayTime);
        EXPECT_EQ(a.FakeProfileData.TotalWinsCount, b.FakeProfileData.TotalWinsCount);
        ids.insert(a.UserId);

        EXPECT_TRUE(a.IsFakeProfile);
        ASSERT_EQ(a.UserId.size(), 6U);
        EXPECT_EQ(a.UserId[0], '0');
        EXPECT_GE(a.RealRating, 300);
        // The maximum is exclusive: 549 is the highest rating that can appear, although the last
        // stage reaches 599.
        EXPECT_LT(a.RealRating, 550);
        ASSERT_TRUE(a.LeagueData);
        EXPECT_EQ(a.LeagueData->Number, 1);
        EXPECT_EQ(a.LeagueData->StageId, a.RealRating < 400 ? 0 : (a.RealRating < 500 ? 1 : 2));
        EXPECT_TRUE(a.Nickname == "Ann" || a.Nickname == "Bo" || a.Nickname == "Cy") << a.Nickname;
        EXPECT_GE(a.AvatarId, 0);
        EXPECT_LT(a.AvatarId, 4);
        // Level by global stage 3 + stage: in [4 + stage, 6 + stage).
        EXPECT_GE(a.Level, 4 + a.LeagueData->StageId);
        // For a rating of 450 the stage is 1 and the global stage is 4, so the lists give the
        // bounds 5 and 7, and the level is 5 or 6.
        EXPECT_LT(a.Level, 6 + a.LeagueData->StageId);
        EXPECT_EQ(a.FakeProfileData.KillsCount, 7); // equal bounds
        EXPECT_GE(a.FakeProfileData.PlayTime, 10);
        EXPECT_LT(a.FakeProfileData.PlayTime, 500);

        ASSERT_TRUE(a.ActiveCardsIds);
        const auto& deck = *a.ActiveCardsIds;
        ASSERT_EQ(deck.size(), 6U);
        // A set drops repeats, so a size of six proves that no card occurs twice in the deck.
        EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), 6U);
        for (const auto& id : deck) {
            EXPECT_TRUE(id != "card7" && id != "hidden" && id != "soon") << id;
        }
        ASSERT_TRUE(a.ActiveCardsSet);
        ASSERT_EQ(a.ActiveCardsSet->size(), 3U);
        // The third of the three sets repeats the active deck and has no name, so the two have to
        // stay equal if either changes.
        EXPECT_EQ((*a.ActiveCardsSet)[2].Cards, a.ActiveCardsIds);
        EXPECT_TRUE((*a.ActiveCardsSet)[2].Name.empty());
        EXPECT_EQ(a.FakeProfileData.FavouriteSpell.empty(), false);
    }
    // Ten profiles need only six different identifiers, which leaves room for a few repeats among
    // the random values.
    EXPECT_GT(ids.size(), 5U);
    EXPECT_NE(ProfileDataCreator(43).GetProfilesData(1, 1, 550)[0].UserId, first[0].UserId);
}

TEST_F(ProfileDataCreatorTest, AMaximumAtTheLeaguesLowerBoundGivesThatRating) {
    // League 1 starts at 300, so the range [300, 300) is empty, and its lower bound is used
    // instead of failing.
    const auto profiles = ProfileDataCreator(7).GetProfilesData(3, 1, 300);
    for (const ProfileData& profile : profiles) {
        EXPECT_EQ(profile.RealRating, 300);
    }
}

TEST_F(ProfileDataCreatorTest, TooFewQualifyingCardsGiveWhatThereIsAndALoggedError) {
    // League 0 allows card0 to card6 (card7 is from league 2): seven cards, so cut the list to four.
    for (int i = 4; i < 8; ++i) {
        RemoveAsset("DataContainers/Server/Cards/card" + std::to_string(i));
    }
    // The removals count only after a reload, so it has to come before the profiles are generated.
    Reload();
    Engine::LogCapture log;
    const auto profiles = ProfileDataCreator(3).GetProfilesData(2, 0, 250);
    ASSERT_EQ(profiles.size(), 2U);
    // With fewer cards than a deck needs, all of them are taken in their listed order. The
    // favourite spell is then the localized name of card0.
    EXPECT_EQ(*profiles[0].ActiveCardsIds, (std::vector<std::string>{"card0", "card1", "card2", "card3"}));
    EXPECT_EQ(profiles[0].FakeProfileData.FavouriteSpell, "Zero");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Only 4 cards qualify"));

    for (int i = 0; i < 4; ++i) {
        RemoveAsset("DataContainers/Server/Cards/card" + std::to_string(i));
    }
    Reload();
    const auto empty = ProfileDataCreator(3).GetProfilesData(1, 0, 250);
    // With no cards left the deck is present but empty, and the favourite spell is an empty text.
    // A profile is still returned.
    EXPECT_TRUE(empty[0].ActiveCardsIds->empty());
    EXPECT_TRUE(empty[0].FakeProfileData.FavouriteSpell.empty());
}

TEST(ProfileGenerationDataTest, RangesAreClampedToEachListOnItsOwn) {
    ProfileGenerationData data;
    data.DaysCount_Min = std::vector<int>{5, 10, 20};
    // One entry shorter than the minimum list, so index 2 uses its own minimum, 20, with the last
    // maximum, 11.
    data.DaysCount_Max = std::vector<int>{6, 11};
    EXPECT_EQ(data.GetDaysCount(-3), 5); // the first entries: [5, 6)
    EXPECT_EQ(data.GetDaysCount(1), 10); // [10, 11)
    // The max list ends first: its last entry, 11, below the lower bound; the draw counts down from 20.
    const int days = data.GetDaysCount(2);
    // With the bounds reversed, the start of 20 can be drawn and the end of 11 cannot, which
    // leaves 12 to 20.
    EXPECT_GT(days, 11);
    EXPECT_LE(days, 20);
    data.DaysCount_Max = std::vector<int>{6, 11, 20};
    EXPECT_EQ(data.GetDaysCount(7), 20); // past both ends: [20, 20)
}

} // namespace
} // namespace VT::MetaTest
