/*
 * Follows the sale of surplus card copies from the profile change that reveals them to the coins
 * that fly for them. Updating the model makes a sale appear in the recorder, where it waits until
 * the test applies it. Apply edits the record, hands it to the model and then reports the outcome,
 * after which coins may fly and their values collect in a list. The maximums and prices come from
 * the fixture's data: 20 copies and 20 gold each for the common card, 4 copies and no gold for the
 * rare one.
 */
#include "menu/cards/currency/ExcessCards.h"
#include "menu/cards/currency/test/CurrencyTesting.h"

#include "data/registry/RegistryData.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/CardOperations.h"

#include <utility>

namespace VT::MainMenu::Testing {
namespace {

// Operations are kept: the test applies the ones it looks at, as the persistence queue would.
struct Recorder final : Requests::IProfileOperationQueue {
    std::vector<Requests::ProfileOperationQueue::Entry> entries;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback persisted) override {
        entries.push_back({std::move(operation), std::move(updated), std::move(persisted)});
    }
};

struct ExcessCardsTest : CurrencyFixture {
    Recorder queue;
    // The counter value each landed coin brought, such as 1001, in landing order; its size is the
    // number of coins.
    std::vector<int> landed;

    ExcessCardsTest() {
        Requests::ProfileOperationQueue::Install(queue);
        Flight().CoinFlyEnded += [this](int count, int) { landed.push_back(count); };
    }
    // The queue is uninstalled before the member behind it is destroyed.
    ~ExcessCardsTest() override { Requests::ProfileOperationQueue::Uninstall(queue); }

    // Replaces the whole card list, so the record holds just this one card, and the update lets a
    // surplus be noticed at once.
    void Own(const std::string& id, int count) {
        record.CardsIds.emplace();
        auto& card = record.CardsIds->emplace_back();
        card.Id = id;
        card.Count = count;
        profile->UpdateFrom(record);
    }
    // Needs an earlier Own: it changes the first card of a list that must already exist.
    void Copies(int count) {
        (*record.CardsIds)[0].Count = count;
        profile->UpdateFrom(record);
    }
    // Null when the index is past the end or the operation there is of another kind.
    Requests::PlayerSellExcessCardsRequest* Sale(std::size_t index) const {
        return index < queue.entries.size()
                   ? dynamic_cast<Requests::PlayerSellExcessCardsRequest*>(queue.entries[index].Operation.get())
                   : nullptr;
    }
    // Runs the queued sale on the record and hands the model its edit, with the outcome.
    bool Apply(std::size_t index) {
        // The index must hold a sale, as the result is used unchecked. The flag is shared because
        // the callback keeps its own hold on it.
        auto done = std::make_shared<bool>(false);
        std::optional<Engine::Task<>> sequence = Sale(index)->UpdateProfile(record, [done] { *done = true; });
        // The edit may come back as a task or be finished already; a task gets two frames to
        // complete.
        if (sequence) {
            runtime.Tasks().Start(std::move(*sequence));
            Frames(2);
        }
        if (*done) {
            profile->UpdateFrom(record);
        }
        // Reported after the model has the new balance, and for a failed edit too, since the
        // outcome is what ends the wait for this sale.
        queue.entries[index].ProfileUpdated(*done);
        return *done;
    }
};

TEST_F(ExcessCardsTest, OnlyCopiesAboveTheMaximumAreSold) {
    for (const auto& [count, sold] : {std::pair{19, false}, std::pair{20, false}, std::pair{21, true}}) {
        queue.entries.clear();
        // Each round starts again from a fresh record with 1000 gold.
        record = {};
        record.Monet = 1000;
        Own("200002", count);
        EXPECT_EQ(queue.entries.size(), sold ? 1U : 0U) << count;
        if (sold) {
            EXPECT_EQ(Sale(0)->CardId, "200002");
            EXPECT_EQ(Sale(0)->MaxCount, 20);
            EXPECT_EQ(Sale(0)->CurrencyId, "gold");
            EXPECT_TRUE(Apply(0));
        }
    }
}

TEST_F(ExcessCardsTest, WhileASaleIsPendingNothingMoreIsSentAndItPaysTheCopiesItFinds) {
    Own("200002", 21);
    ASSERT_EQ(queue.entries.size(), 1U);
    // The sale was queued at 21 copies but counts them when it runs: 23 - 20 = 3 copies at 20 gold
    // make 60, and the balance goes to 1060.
    Copies(23);
    EXPECT_EQ(queue.entries.size(), 1U) << "a second notice before the sale applies sends nothing";

    ASSERT_TRUE(Apply(0));
    EXPECT_EQ(profile->GetCard("200002")->Count().Value(), 20);
    EXPECT_EQ(profile->Monet().Value(), 1060) << "the three copies found when it applied";
    // The sale leaves exactly 20 copies, so the update that follows it finds nothing more to sell.
    EXPECT_EQ(queue.entries.size(), 1U);
    EXPECT_TRUE(Coins().IsShowing());
    EXPECT_EQ(Coins().Text()->text(), "1000") << "the counter starts from the balance before the payment";
    Seconds(3);
    // 60 gold over 40 coins is 1.5 each on average, so coins differ in worth, but the last one
    // must land on the exact balance.
    ASSERT_EQ(landed.size(), 40U) << "60 gold flies as 40 coins";
    EXPECT_EQ(landed.front(), 1001);
    EXPECT_EQ(landed.back(), 1060);
    EXPECT_EQ(Coins().Text()->text(), "1060");
    // The flight used 40 pieces while the registry's record says 50; writing the 40 into that
    // shared record would change it for everyone who reads it.
    EXPECT_EQ(RegistryData::GetDataById<DataContainers::CurrencyServerData>("gold")->ShardCount, 50)
        << "the shared gold record keeps its piece count";

    Copies(22);
    ASSERT_EQ(queue.entries.size(), 2U) << "once the sale is through, new surplus is sold again";
    EXPECT_TRUE(Apply(1));
}

TEST_F(ExcessCardsTest, OneCoinFliesPerGoldUpToFortyAndAFailedSaleFliesNothing) {
    Own("200002", 25);
    ASSERT_EQ(queue.entries.size(), 1U);
    // The failure is reported without applying the sale, so no gold is paid and the pending state
    // ends.
    queue.entries[0].ProfileUpdated(false);
    Seconds(2);
    EXPECT_TRUE(landed.empty());
    EXPECT_FALSE(Coins().IsShowing());

    int balance = 1000;
    for (const auto& [surplus, coins] : {std::pair{1, 20U}, std::pair{2, 40U}, std::pair{3, 40U}}) {
        landed.clear();
        Copies(20 + surplus);
        // The failed sale stays in the list as the first entry, so one surplus copy makes two
        // entries, two make three and three make four.
        ASSERT_EQ(queue.entries.size(), static_cast<std::size_t>(surplus) + 1U) << surplus;
        ASSERT_TRUE(Apply(queue.entries.size() - 1));
        // The balance runs 1020, 1060, 1120. The payments of 20, 40 and 60 gold give 20, 40 and
        // again 40 coins.
        balance += 20 * surplus;
        Seconds(3);
        EXPECT_EQ(landed.size(), coins) << surplus << " copies";
        ASSERT_FALSE(landed.empty());
        EXPECT_EQ(landed.back(), balance);
    }
}

// The fifth rare copy is still taken away; it is only the missing payment that keeps the coins and
// the counter from appearing.
TEST_F(ExcessCardsTest, ASaleWorthNoGoldFliesNothing) {
    Own("200003", 5);
    ASSERT_EQ(queue.entries.size(), 1U);
    EXPECT_EQ(Sale(0)->MaxCount, 4);
    ASSERT_TRUE(Apply(0));
    EXPECT_EQ(profile->GetCard("200003")->Count().Value(), 4);
    Seconds(2);
    EXPECT_TRUE(landed.empty());
    EXPECT_FALSE(Coins().IsShowing());
}

TEST_F(ExcessCardsTest, AReplacedProfileIsCheckedAtOnceAndTheOldModelNoLonger) {
    Own("200002", 20);
    ASSERT_TRUE(queue.entries.empty());
    DataContainers::ProfileData next;
    next.Monet = 300;
    auto& card = next.CardsIds.emplace().emplace_back();
    card.Id = "200002";
    card.Count = 22;
    auto replacement = std::make_shared<ProfileModel>();
    // The replacement has its 22 copies before it becomes current, so the sale below can only come
    // from the check made at the switch.
    replacement->UpdateFrom(next);
    Profile::Instance()->CurrentProfile(replacement);
    ASSERT_EQ(queue.entries.size(), 1U) << "the new profile's surplus is sold as it comes";
    EXPECT_EQ(Sale(0)->CardId, "200002");
    EXPECT_EQ(Sale(0)->MaxCount, 20);

    // The fixture still points at the old model, so these 25 copies reach that one and not the
    // replacement.
    Copies(25);
    Frames(1);
    EXPECT_EQ(queue.entries.size(), 1U) << "the old model's copies are no longer watched";
}

// No record is written for this id, so there is no maximum to compare with, and even 500 copies
// queue no sale.
TEST_F(ExcessCardsTest, ACardWithoutDataIsLoggedAndKept) {
    Own("299999", 500);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CardServerData is null! CardId: 299999"));
    EXPECT_TRUE(queue.entries.empty());
}

} // namespace
} // namespace VT::MainMenu::Testing
