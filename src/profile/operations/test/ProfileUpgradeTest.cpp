/*
 * Checks how an old profile record is brought up to the current format. The fixture installs
 * balance data with 6 as the current version; a test then gives the record an older state and
 * either converts its cards directly or runs the upgrade request on the engine. One run carries
 * the record through the remaining versions, so a test that reuses the record sets
 * SerializationVersion back first. Two of the steps come from factories kept outside the request,
 * which the last test installs and clears again.
 */
#include "profile/operations/ProfileUpgrade.h"

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "data/balance/BalanceRegistryData.h"
#include "data/balance/GameServerData.h"
#include "data/profile/ProfileData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using namespace Requests;
using DataContainers::ProfileData;

// Succeeds and tells what it was asked.
class DoneStep : public AUpdateProfileOperation {
public:
    // The list is held by reference and must outlive the step, while the name is the step's own
    // copy.
    DoneStep(std::vector<std::string>& ran, std::string name) : _ran(ran), _name(std::move(name)) {}
    std::optional<Engine::Task<>> UpdateProfile(ProfileData&, UpdateComplete onComplete) override {
        _ran.push_back(_name);
        // Success is reported through the callback; the nullopt that follows says there is no task
        // left to run.
        onComplete();
        return std::nullopt;
    }

private:
    std::vector<std::string>& _ran;
    std::string _name;
};

struct ProfileUpgradeTest : ProfileFixture {
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    ProfileData record;

    ProfileUpgradeTest() {
        auto balance = std::make_shared<DataContainers::GameServerData>();
        // Upgrade() takes an older record to this version and answers false once the record has
        // it.
        balance->ActualSerializationVersion = 6;
        (void)BalanceRegistryData::SetDynamic(balance);
    }
    // Creates the card list on first use, so a test that has set CardsIds to nullopt starts again
    // at index 0.
    void Own(const std::string& id, int level, int count) {
        auto& card = record.CardsIds ? *record.CardsIds : record.CardsIds.emplace();
        auto& added = card.emplace_back();
        added.Id = id;
        added.Level = level;
        added.Count = count;
    }
    const DataContainers::CardData& CardAt(std::size_t i) const { return (*record.CardsIds)[i]; }
    // False has two meanings here: the record is already current, or a step it needs cannot run
    // yet.
    bool Upgrade(int tutorialBigState = 0) {
        PlayerUpProfileRequest upgrade;
        upgrade.TutorialBigState = tutorialBigState;
        return engine.Run(upgrade, record);
    }
};

TEST_F(ProfileUpgradeTest, GenerationZeroConvertsTheCardsAndTheBotRating) {
    Own("200017", 1, 10);
    Own("200012", 3, 5);
    Own("200002", 4, 7);
    // The conversion works in place and keeps the order of the list, so CardAt(i) is still the
    // card added i-th.
    PlayerUpProfileRequest::ConvertCardLevels(record);
    EXPECT_EQ(CardAt(0).Level, 0);
    EXPECT_EQ(CardAt(0).Count, 3) << "10 x 0.212 rounded up";
    EXPECT_EQ(CardAt(1).Level, 5);
    EXPECT_EQ(CardAt(1).Count, 24);
    EXPECT_EQ(CardAt(2).Count, 7);

    // The pairs agree with rating / 420 rounded to the nearest whole number and capped at 10: 630
    // / 420 = 1.5 gives 2, 4199 / 420 = 9.998 gives 10, and 5000 stays at 10.
    for (auto [rating, bot] : {std::pair{420, 1}, {421, 1}, {2100, 5}, {4199, 10}, {5000, 10}, {630, 2}}) {
        EXPECT_EQ(PlayerUpProfileRequest::BotRatingOf(rating), bot) << rating;
    }
}

TEST_F(ProfileUpgradeTest, GenerationFiveKeepsTheCopiesThatTheTablesCannotConvert) {
    // The first list is the common table, the second the rare one, both read at level + 1. Card
    // 200013 at level 3 gives 7 / common[4] x rare[2] = 7 / 10 x 4 = 2.8, stored as 3 copies at
    // level 1.
    UpgradeCounts("[1, 2, 4, 0, 10]", "[1, 2, 4, 8, 20]", "[1]", "[1]");
    record.SerializationVersion = 5;
    Own("200014", 1, 9);
    Own("200013", 3, 7);          // 7 / common[4] x rare[2] = 2.8
    Own("200009", 0, 5);          // 5 / rare[1] x common[3]: a zero entry
    Own("200031", 1, 2000000000); // 2e9 / rare[2] x common[4]: no int holds it
    PlayerUpProfileRequest::ConvertCardLevels(record);
    EXPECT_EQ(CardAt(0).Count, 1);
    EXPECT_EQ(CardAt(0).Level, 0);
    EXPECT_EQ(CardAt(1).Count, 3);
    EXPECT_EQ(CardAt(1).Level, 1);
    EXPECT_EQ(CardAt(2).Count, 0) << "multiplying by a zero entry is fine";
    // 2000000000 / 4 x 10 = 5000000000 exceeds the int maximum of 2147483647. The count then stays
    // as it was, but the level still moves from 1 to 3.
    EXPECT_EQ(CardAt(3).Count, 2000000000) << "kept, logged";
    EXPECT_EQ(CardAt(3).Level, 3);

    record.CardsIds = std::nullopt;
    Own("200013", 2, 6); // 6 / common[3] = 6 / 0
    PlayerUpProfileRequest::ConvertCardLevels(record);
    EXPECT_EQ(CardAt(0).Count, 6) << "a zero divisor keeps the copies";
}

TEST_F(ProfileUpgradeTest, LaterGenerationsRunInTurnToTheLast) {
    record.SerializationVersion = 4;
    record.Tutorial_Big_State = 9;
    record.RealRating = 1234;
    record.AcquiredLoginRewardDay = 3;
    ASSERT_TRUE(Upgrade(7));
    EXPECT_EQ(record.Tutorial_Big_State, 3);
    EXPECT_EQ(record.SerializationVersion, 6);
    EXPECT_EQ(record.TrophyRoadRating, 1234);
    EXPECT_EQ(record.PreviousSeasonRealRating, 1234);
    EXPECT_FALSE(record.AcquiredLoginRewardDay.has_value());
    EXPECT_EQ(record.UnlockedLoginRewardDay, -1);
    EXPECT_FALSE(record.TutorialFinishingDate.empty()) << "stage 3 is past the required one";
    EXPECT_FALSE(Upgrade()) << "already current: nothing to do";

    // The previous run left the record at 6, so version and stage are set back per pair. A shown
    // state of 0 leaves the stored stage 9 alone, while 2 replaces it with 1.
    for (auto [shown, stage] : {std::pair{2, 1}, {0, 9}}) {
        record.SerializationVersion = 4;
        record.Tutorial_Big_State = 9;
        ASSERT_TRUE(Upgrade(shown));
        EXPECT_EQ(record.Tutorial_Big_State, stage) << shown;
    }

    // Eleven completed quests get the extra entry at the end of the list, ten do not, which fixes
    // the threshold between them.
    for (auto [completed, appended] : {std::pair{11, true}, {10, false}}) {
        record.SerializationVersion = 3;
        record.CompletedBasicQuestList = std::vector<std::string>(static_cast<std::size_t>(completed), "q");
        ASSERT_TRUE(Upgrade());
        EXPECT_EQ(record.CompletedBasicQuestList->back() == "beginners_bookseller", appended) << completed;
    }
}

TEST_F(ProfileUpgradeTest, TheQuestAndGiftStepsWaitForTheirFeatures) {
    record.SerializationVersion = 1;
    record.Tutorial_Big_State = 1;
    record.CurrentDailyQuestList.emplace(2);
    (*record.CurrentDailyQuestList)[0].Id = "beginners_use_taunt";
    (*record.CurrentDailyQuestList)[0].GUID = "q1";
    (*record.CurrentDailyQuestList)[1].Id = "Beginners_Collect_Cards";
    (*record.CurrentDailyQuestList)[1].Progress = 4;
    // Without a factory for quest removal the upgrade stops, and the version stays at 1 so that a
    // later run can try again.
    EXPECT_FALSE(Upgrade()) << "no quest removal yet";
    EXPECT_EQ(record.SerializationVersion, 1);

    std::vector<std::string> ran;
    ProfileUpgradeSteps::SetQuestRemoval(
        [&ran](const std::string& guid) { return std::make_shared<DoneStep>(ran, "remove " + guid); });
    ProfileUpgradeSteps::SetWeeklyGiftsStats([&ran] { return std::make_shared<DoneStep>(ran, "gifts"); });
    record.Chests.resize(1);
    record.Chests[0].Id = "Tome_Free_Tutorial_2";
    ASSERT_TRUE(Upgrade());
    // DoneStep only records its name, so the first quest is still in the list and the second one
    // is still found at index 1 below.
    EXPECT_EQ(ran, (std::vector<std::string>{"remove q1", "gifts"}));
    EXPECT_EQ((*record.CurrentDailyQuestList)[1].Progress, 0);
    EXPECT_EQ(record.Chests[0].Id, "400015");
    EXPECT_EQ(record.SerializationVersion, 6);
    // The factories capture the local list by reference, so they are cleared before it goes out of
    // scope.
    ProfileUpgradeSteps::SetQuestRemoval(nullptr);
    ProfileUpgradeSteps::SetWeeklyGiftsStats(nullptr);
}

} // namespace
} // namespace VT::ProfileTest
