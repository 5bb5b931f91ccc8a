#include "menu/chests/test/ChestsTesting.h"

#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestSlotOperations.h"

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestType;

// A profile whose chests were recorded for opening before the menu came up.
struct CheckContinueChestHarvestTest : ChestsFixture {
    CheckContinueChestHarvest* check = nullptr;
    ChestHarvestWindow* window = nullptr;

    void Record(const std::string& opening, std::vector<std::string> queued = {}) {
        record.OpeningChest.GUID = opening;
        record.OpeningChest.Type = ChestType::Bought;
        auto& list = record.OpeningChestList.emplace();
        for (const auto& guid : queued) {
            list.emplace_back().GUID = guid;
            list.back().Type = ChestType::Bought;
        }
        profile->UpdateFrom(record);
    }
    void Start() {
        Menu();
        check = CheckContinueChestHarvest::Instance();
        window = ChestHarvestWindow::Instance();
        Settle(2);
    }
    // Plays the opening on screen to the end: every page, then the tap that takes the rewards.
    void TakeRewards() {
        Seconds(1.0);
        for (int tap = 0; tap < 10 && window->ChestObservation().Value(); ++tap) {
            window->OnClick();
            Seconds(4.0);
        }
        Settle();
    }
    std::size_t Turns() const { return popups->Added.size(); }
};

TEST_F(CheckContinueChestHarvestTest, ARecordedChestIsOfferedOnceAtStartUpAndPlaysFromItsFirstPage) {
    AddBoughtChest(Chest("a", 2, 30, {}));
    Record("a");
    Start();
    ASSERT_EQ(Turns(), 1U);
    EXPECT_EQ(popups->Added[0]->Priority(), Shell::Priority::CheckContinueChestHarvest);
    EXPECT_EQ(static_cast<int>(popups->Added[0]->Priority()), 5);
    popups->Turn();
    Frames(1);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "a");
    EXPECT_EQ(window->ChestType(), ChestType::Bought) << "the recorded type";
    EXPECT_EQ(window->QueuedPages(), 3U) << "gems, gold, result";
    EXPECT_TRUE(Executed<Requests::SetOpeningChestId>().empty()) << "a replay is not recorded again";
    EXPECT_TRUE(check->Opened()) << "the turn lasts until the opening ends";
    TakeRewards();
    EXPECT_FALSE(check->Opened());
}

TEST_F(CheckContinueChestHarvestTest, OfflineNothingIsOfferedUntilTheInternetComesBack) {
    internet.StatusValue.Value(ConnectionStatus::No);
    AddBoughtChest(Chest("a", 2, 0, {}));
    Record("a");
    Start();
    EXPECT_EQ(Turns(), 0U);
    internet.StatusValue.Value(ConnectionStatus::Yes);
    Frames(2);
    EXPECT_EQ(Turns(), 1U);
}

TEST_F(CheckContinueChestHarvestTest, ATurnThatCannotShowItsChestReleasesTheQueueAndTheChestComesBackOnline) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    Record("a");
    Start();
    ASSERT_EQ(Turns(), 1U);
    internet.StatusValue.Value(ConnectionStatus::No);
    popups->Turn();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(check->Opened()) << "the queue goes on at once";
    internet.StatusValue.Value(ConnectionStatus::Yes);
    Frames(2);
    ASSERT_EQ(Turns(), 2U);
    popups->Turn();
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(CheckContinueChestHarvestTest, QueuedChestsAreMovedUpOneAfterAnotherAsEachIsHarvested) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("", {"a", "b"});
    Start();
    EXPECT_EQ(profile->OpeningChest().GUID, "a");
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    TakeRewards();
    EXPECT_EQ(profile->OpeningChest().GUID, "b") << "the harvest report moved up the next";
    ASSERT_EQ(Turns(), 2U);
    popups->Turn();
    Frames(1);
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "b");
    TakeRewards();
    EXPECT_EQ(Executed<Requests::PlayerHarvestChestRequest>().size(), 2U);
    EXPECT_EQ(ProfileChest("a"), nullptr);
    EXPECT_EQ(ProfileChest("b"), nullptr);
}

TEST_F(CheckContinueChestHarvestTest, ATurnThatComesWhileTheLastOpeningStillClosesOpensItsChestWhenTheCloseEnds) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("", {"a", "b"});
    Start();
    ASSERT_TRUE(popups->Turn());
    Seconds(1.0);
    for (int tap = 0; tap < 10 && window->QueuedPages() > 0; ++tap) {
        window->OnClick();
        Seconds(4.0);
    }
    window->OnClick();
    // The harvest is applied, the next chest moved up and queued, and its turn given, all within the close.
    Settle(2);
    ASSERT_EQ(Turns(), 2U);
    ASSERT_TRUE(window->IsOpen() && !window->ChestObservation().Value()) << "the close of a still runs";
    ASSERT_TRUE(popups->Turn());
    Seconds(1.0);
    ASSERT_NE(window->ChestObservation().Value(), nullptr) << "the queue would be held with nothing on screen";
    EXPECT_EQ(window->ChestObservation().Value()->GUID, "b");
    EXPECT_TRUE(check->Opened());
    TakeRewards();
    EXPECT_FALSE(check->Opened());
    EXPECT_EQ(ProfileChest("b"), nullptr);
}

TEST_F(CheckContinueChestHarvestTest, AStaleRecordIsLoggedClearedAndTheNextMovedUp) {
    AddBoughtChest(Chest("b", 3, 0, {}));
    Record("gone", {"b"});
    Start();
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GAME_LOG: Cannot find tome with guid: gone"));
    EXPECT_FALSE(check->Opened());
    Settle();
    EXPECT_EQ(profile->OpeningChest().GUID, "b");
    EXPECT_EQ(Turns(), 2U);
}

TEST_F(CheckContinueChestHarvestTest, ATurnWhileTheWindowShowsAnotherChestEndsWithThatOpening) {
    AddBoughtChest(Chest("a", 2, 0, {}));
    Start();
    window->Harvest(ProfileChest("a"), ChestType::Bought);
    Settle(1);
    check->CheckOpeningChest();
    ASSERT_EQ(Turns(), 1U);
    popups->Turn();
    EXPECT_TRUE(check->Opened());
    TakeRewards();
    EXPECT_FALSE(check->Opened());
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
