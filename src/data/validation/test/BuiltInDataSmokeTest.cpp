// The built-in data driven through the code that reads it: every generator and look-up runs over every
// league stage without logging an error, and yields what its callers expect.

#include "data/adapter/ProfileRegistryData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/ProfileDataCreator.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/ChestData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VT::DataContainers {
namespace {

// Written out here and not read from the trophy road, so it has to be kept in step with the data:
// 11 * 3 = 33 gives the levels 0 to 32.
constexpr std::int32_t StageCount = 33; // 11 leagues of 3 stages

// Sets the resources root and the registry's shared holder before a test and resets both after it.
// They outlive a single test, so without this the records loaded by one test could be seen by the
// next.
class BuiltInDataSmokeTest : public ::testing::Test {
protected:
    BuiltInDataSmokeTest() {
        Engine::Resources::SetRoot((std::filesystem::path(VT_SOURCE_DIR) / "resources").string());
        RegistryData::Holder() = RegistryData::DataHolder();
    }
    ~BuiltInDataSmokeTest() override {
        RegistryData::Holder() = RegistryData::DataHolder();
        Engine::Resources::SetRoot({});
    }

    // The cards a new player owns.
    std::vector<CardData> StarterCards() {
        auto profile = ProfileRegistryData::DefaultPlayerProfile();
        // EXPECT only notes the failure and goes on, so the return below has to handle the null
        // profile itself. ASSERT cannot be used here, since it needs a function that returns void.
        EXPECT_TRUE(profile);
        return profile ? profile->GetProfileData().CardsIds.value_or(std::vector<CardData>{}) : std::vector<CardData>{};
    }

    // Levels below Error pass. Entries at or above it fail one by one with their message, so a
    // single run shows them all.
    static void ExpectNoErrors(const Engine::LogCapture& log, const std::string& what) {
        for (const Engine::LogEntry& entry : log.Entries()) {
            EXPECT_TRUE(entry.Level < Engine::LogLevel::Error) << what << ": " << entry.Message;
        }
    }

    static void ExpectCards(const std::optional<ChestData>& chest, const std::string& what) {
        // On an empty optional ASSERT leaves only this helper, which protects the dereferences
        // below; the calling test goes on with its next chest.
        ASSERT_TRUE(chest.has_value()) << what;
        EXPECT_TRUE(chest->Cards && !chest->Cards->empty()) << what << " (" << chest->Id << ") holds no card";
    }
};

TEST_F(BuiltInDataSmokeTest, EveryChestGeneratesAtEveryStage) {
    // Declared before the starter cards are read, so that errors logged while their profile loads
    // count too.
    Engine::LogCapture log;
    std::vector<CardData> cards = StarterCards();
    ExpectCards(ChestServerData::GenerateFirstTutorialTome(cards, 0), "first tutorial tome");
    ExpectCards(ChestServerData::GenerateStartChestWithEpicCard(cards, 0), "start chest with an epic card");
    for (std::int32_t open = 0; open < 4; ++open) {
        ExpectCards(ChestServerData::GenerateStartChest(cards, open, 0), "start chest " + std::to_string(open));
    }
    // Kept outside the loop, as are seed and questIndex further down, so that anything the
    // generator writes back to it reaches the next call.
    std::uint8_t startQuestChests = 0;
    for (int i = 0; i < 2; ++i) {
        ExpectCards(ChestServerData::GenerateStartQuestChest(cards, startQuestChests, 0), "start quest chest");
    }

    // Over the 33 stages this asks for 33 * 24 = 792 battle chests, 33 free tomes and 33 * 12 =
    // 396 quest chests.
    for (std::int32_t level = 0; level < StageCount; ++level) {
        const std::string at = " at stage " + std::to_string(level);
        for (std::int32_t index = 0; index < 24; ++index) {
            ExpectCards(
                ChestServerData::GenerateNextChest(cards, 7, index, index, index, level, ChestSource::BattleChests),
                "battle chest " + std::to_string(index) + at);
        }
        ExpectCards(ChestServerData::GenerateFreeTome(cards, 7, level, level), "free tome" + at);
        std::int32_t seed = 11;
        std::int32_t questIndex = 0;
        for (int i = 0; i < 12; ++i) {
            ExpectCards(ChestServerData::GenerateNextQuestChest(cards, seed, questIndex, level, false),
                        "quest chest" + at);
        }
        // Opens the chest records directly as well, so a chest that the generators above happen
        // not to pick is still tried at each stage.
        for (const auto& chest : RegistryData::GetDataList<ChestServerData>()) {
            ExpectCards(chest->GetStandardChest(cards, level, ChestSource::Unknown), "chest " + chest->Id + at);
        }
    }
    ExpectNoErrors(log, "chest generation");
}

TEST_F(BuiltInDataSmokeTest, EveryRatingFindsItsLeagueAndEveryLeagueFillsItsLeaderboard) {
    Engine::LogCapture log;
    auto road = MetaRegistryData::TrophyRoadServerData();
    ASSERT_TRUE(road);
    const auto& leagues = road->GetAllLeaguesExceptTutorial();
    ASSERT_FALSE(leagues.empty());
    // A league's place in the list is the Id that the look-up must return for its ratings.
    for (std::int32_t number = 0; number < static_cast<std::int32_t>(leagues.size()); ++number) {
        const auto& stages = leagues[static_cast<std::size_t>(number)]->Stages;
        // Protects the dereferences and the back() call below, which need at least one stage.
        ASSERT_TRUE(stages && !stages->empty());
        for (std::size_t stage = 0; stage < stages->size(); ++stage) {
            // Both ends of a stage are tried, where an off-by-one shows: for a stage of 100 to 199
            // the ratings 100 and 199 must both give this league and this stage index.
            for (std::int32_t rating : {(*stages)[stage].X1, (*stages)[stage].X2}) {
                const TrophyRoad::League league = road->GetLeague(rating);
                EXPECT_EQ(league.Id, number) << "rating " << rating;
                EXPECT_EQ(league.StageId, static_cast<std::int32_t>(stage)) << "rating " << rating;
            }
        }
        const std::int64_t top = stages->back().X2;
        const auto profiles = ProfileDataCreator(5).GetProfilesData(10, number, top);
        ASSERT_EQ(profiles.size(), 10U) << "league " << number;
        for (const ProfileData& profile : profiles) {
            EXPECT_FALSE(profile.Nickname.empty()) << "league " << number;
            // A profile without the list counts as 0 cards through value_or, so it fails the check
            // and the loop goes on to the next profile.
            EXPECT_EQ(profile.ActiveCardsIds.value_or(std::vector<std::string>{}).size(), 6U) << "league " << number;
        }
    }
    ExpectNoErrors(log, "league look-ups and generated profiles");
}

} // namespace
} // namespace VT::DataContainers
