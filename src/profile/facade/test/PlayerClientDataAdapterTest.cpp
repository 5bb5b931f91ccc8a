/*
 * Checks the client data adapter from both sides: what it reads out of the current profile model
 * and which operations its writes put on the queue. The fixture keeps a plain record, and Hold
 * turns it into the model the adapter reads. Writes are caught by a RecordingQueue, so nothing
 * changes until a test runs the queued operation against the record and passes the result to
 * ProfileUpdated, which is when completions are heard. Assertions on writes therefore look at the
 * record, while assertions on reads look at the adapter or the model.
 */
#include "profile/facade/PlayerClientDataAdapter.h"

#include "data/meta/SkinServerData.h"
#include "data/profile/StoreBundleData.h"
#include "profile/model/Profile.h"
#include "profile/model/SpecialOfferBalanceModel.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/OfferOperations.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/operations/StoreOperations.h"
#include "profile/operations/test/OperationTesting.h"

#include "data/profile/ProfileData.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using Models::SpecialOfferBalanceModel;
using Models::SpecialOfferType;

struct AdapterTest : ProfileFixture {
    // Declared first, so it is built before the engine and the record and destroyed after them.
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    DataContainers::ProfileData record;

    // The league test relies on these leagues; its stored number 1 is one of them.
    AdapterTest() { ThreeLeagues(); }

    // The profile holder (made once) with a new model of the record.
    std::shared_ptr<ProfileModel> Hold() {
        // Later calls in a test find the same holder and just swap its model, so a test may call
        // Hold again after editing the record.
        Profile* holder = Profile::Instance();
        if (!holder) {
            holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        holder->CurrentProfile(model);
        return model;
    }
};

TEST_F(AdapterTest, ProfileReadsAreNoneOrDefaultsBeforeAProfileExists) {
    IPlayerClientDataAdapter& adapter = PlayerClientDataAdapter::Instance();
    EXPECT_EQ(&adapter, &PlayerClientDataAdapter::Instance());
    // Reads that return a pointer can say "no profile" with null. Gold returns a reference, so
    // below it has to give a default observable of value 0 and logs an error instead.
    EXPECT_EQ(adapter.Tokens(), nullptr);
    EXPECT_EQ(adapter.QuestChest(), nullptr);
    EXPECT_EQ(adapter.DailyGifts(), nullptr);
    EXPECT_EQ(adapter.DailyQuests(), nullptr);
    // Made before the Gold read, so that the error logged by that read is caught.
    Engine::LogCapture log;
    EXPECT_EQ(adapter.Gold().Value(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "there is no current profile"));

    // Held here, the disposed facade cannot hand its address on to the next one.
    auto held = std::make_shared<PlayerClientDataAdapter>();
    PlayerClientDataAdapter::SetInstance(held);
    ASSERT_EQ(&PlayerClientDataAdapter::Instance(), held.get());
    PlayerClientDataAdapter::Dispose();
    EXPECT_NE(&PlayerClientDataAdapter::Instance(), held.get()) << "a new facade after Dispose";
}

TEST_F(AdapterTest, RenamedReadsGiveTheModelsMembers) {
    record.Monet = 120;
    record.QuestPoints = 7;
    record.KillsForChest = 4;
    record.Gems = 9;
    auto model = Hold();
    IPlayerClientDataAdapter& adapter = PlayerClientDataAdapter::Instance();
    EXPECT_EQ(&adapter.Gold(), &model->Monet()) << "the observable itself, for subscribing";
    EXPECT_EQ(adapter.Gold().Value(), 120);
    ASSERT_NE(adapter.Tokens(), nullptr);
    EXPECT_EQ(adapter.Tokens()->Value(), 7);
    EXPECT_EQ(adapter.AmuletCount().Value(), 4);
    // Addresses are compared here too: a copy with equal contents would pass a value check, but
    // subscribers to it would miss the model's changes.
    EXPECT_EQ(&adapter.AmuletLootboxList(), &model->ChestsForKills());
    EXPECT_EQ(&adapter.DailyGifts()->Value(), &model->CurrentDailyGiftList().Value());
    EXPECT_EQ(adapter.Gems().Value(), 9);
}

// With the stored stage starting at 300, the stored league holds down to 300 - 50 = 250. At 249
// the shown league and stage come from the rating instead: league 0, stage 2, and at 150 league 0,
// stage 1.
TEST_F(AdapterTest, TheStoredLeagueIsShownUntilTheRatingIsMoreThanFiftyBelowItsStage) {
    record.LeagueData.emplace();
    record.LeagueData->Number = 1; // bronze I: 300..399
    const std::tuple<std::int64_t, std::int32_t, std::int32_t> cases[] = {
        {350, 1, 0}, {250, 1, 0}, {249, 0, 2}, {150, 0, 1}};
    for (const auto& [rating, league, stage] : cases) {
        record.RealRating = rating;
        // Holds a fresh model for each row, which is what brings the new rating to the adapter.
        Hold();
        IPlayerClientDataAdapter& adapter = PlayerClientDataAdapter::Instance();
        EXPECT_EQ(adapter.GetLeagueNumber(), league) << rating;
        EXPECT_EQ(adapter.GetLeagueStage(), stage) << rating;
        // The range stays that of the stored league, 300 to 399, even in the rows where the shown
        // league has dropped to 0.
        EXPECT_EQ(adapter.GetLeagueRange(), std::make_pair(300, 399));
    }
    // Read while the rating of the last row, 150, is still held: the name also follows the stored
    // league, not the shown one.
    EXPECT_EQ(PlayerClientDataAdapter::Instance().GetLeagueName(), "bronze_name");
}

TEST_F(AdapterTest, WritesAreOperationsWhoseCallbacksRun) {
    Hold();
    Requests::Testing::RecordingQueue queue;
    IPlayerClientDataAdapter& adapter = PlayerClientDataAdapter::Instance();
    // Filled after Hold on purpose: the operations work on the record they are run with, not on
    // the model held above.
    record.SpecialOffers.emplace(2);
    (*record.SpecialOffers)[0].Id = "offer_a";
    (*record.SpecialOffers)[0].IsNew = true;
    (*record.SpecialOffers)[1].Id = "offer_b";
    int removed = 0;
    adapter.RemoveSpecialOfferList({"offer_b"}, [&] { ++removed; });
    adapter.ChangeSpecialOfferStatus({"offer_a"});
    adapter.ChangeAllKills(3);
    adapter.CheatChangeRating(-10);
    adapter.SetLastPublicationDateTime(DateTime(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    std::shared_ptr<Models::ChestModel> opened;
    adapter.LootboxHarvest("g1", DataContainers::ChestType::Bought, [&](auto chest) { opened = std::move(chest); });
    // One entry for each of the six writes above. None has been run yet, so the record is still as
    // it was set up.
    ASSERT_EQ(queue.Entries.size(), 6U);
    Requests::Testing::FakeServerClock serverClock;
    // The chest joins the record after its harvest was queued, which shows that the operation
    // looks up "g1" when it runs and not when it is made.
    record.BoughtChests.emplace_back();
    record.BoughtChests.back().GUID = "g1";
    record.BoughtChests.back().Id = "400004";
    for (auto& entry : queue.Entries) {
        // Run applies the operation to the record and gives its result; ProfileUpdated takes that
        // result on to the completion passed to the adapter.
        entry.ProfileUpdated(engine.Run(*entry.Operation, record));
    }
    EXPECT_EQ(removed, 1) << "the removal's completion runs";
    EXPECT_EQ(record.SpecialOffers->size(), 1U);
    // With offer_b removed, index 0 is still offer_a, the one whose status was changed.
    EXPECT_FALSE((*record.SpecialOffers)[0].IsNew) << "a seen offer is no longer new";
    EXPECT_EQ(record.KillsForChest, 3);
    // A change of -10 stops at 0 and does not leave a negative rating.
    EXPECT_EQ(record.RealRating, 0);
    EXPECT_EQ(record.LastNewsPublicationDateTime, DateTime(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    ASSERT_NE(opened, nullptr) << "a chest not yet unlocked is handed back unopened";
    EXPECT_EQ(opened->GUID, "g1");
    // The Create calls return the request for the caller to run, so these checks look at its type
    // and flags, and the queue has to stay at six entries.
    auto created = adapter.CreateLootboxHarvestRequest("g2", DataContainers::ChestType::Common, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerHarvestChestRequest>(created), nullptr);
    auto unlock = std::dynamic_pointer_cast<Requests::PlayerUnlockChestRequest>(
        adapter.CreateLootboxUnlockRequest("g2", nullptr, nullptr, true, true));
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->SaveOpeningChest);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerAcquireChestRequest>(
                  adapter.CreateLootboxAcquireRequest("g2", nullptr)),
              nullptr);
    EXPECT_EQ(queue.Entries.size(), 6U) << "a created request is not executed";
    adapter.AcquireLootbox("g2", nullptr);
    adapter.UnlockChest("g2", nullptr, nullptr, false, false);
    adapter.PlayerSpendKeys(nullptr);
    // Stops the test before the indexing below if an entry is missing. Entries 6, 7 and 8 are the
    // acquire, the unlock and the key spending, in call order.
    ASSERT_EQ(queue.Entries.size(), 9U);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerSpendKeysRequest>(queue.Entries[8].Operation), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerAcquireChestRequest>(queue.Entries[6].Operation), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerUnlockChestRequest>(queue.Entries[7].Operation), nullptr);
}

// Three ways of adding the same definition, run in order. The plain one succeeds because offer_1
// is new, the forced one succeeds although it was given before, and the list has nothing left to
// add, so its action stays silent.
TEST_F(AdapterTest, AddedSpecialOffersReachTheirSuccessActions) {
    Hold();
    Requests::Testing::RecordingQueue queue;
    Requests::Testing::FakeServerClock serverClock;
    DataContainers::SpecialOfferBalanceData data;
    data.Id = "offer_1";
    data.Duration = 60;
    auto definition = std::make_shared<SpecialOfferBalanceModel>();
    definition->UpdateFrom(data);
    IPlayerClientDataAdapter& adapter = PlayerClientDataAdapter::Instance();
    std::vector<std::string> results;
    adapter.AddNewSpecialOffer(definition, [&](auto offer) { results.push_back("one " + offer->Id); });
    adapter.ForceAddNewSpecialOffer(definition, [&](auto offer) { results.push_back("forced " + offer->Id); });
    adapter.AddNewSpecialOfferList({definition}, [&] { results.push_back("list"); });
    ASSERT_EQ(queue.Entries.size(), 3U);
    for (auto& entry : queue.Entries) {
        entry.ProfileUpdated(engine.Run(*entry.Operation, record));
        // Empties the current offers between runs, so a refusal in a later run comes from
        // UsedSpecialOffers and not from an offer still on show.
        record.SpecialOffers->clear();
    }
    EXPECT_EQ(results, (std::vector<std::string>{"one offer_1", "forced offer_1"}))
        << "the list's definition was given before";
    // One entry from the plain addition and one from the forced addition; the list adds none.
    EXPECT_EQ(record.UsedSpecialOffers->size(), 2U);
}

// The wait is a task that queues its operation on one frame and ends on a frame after the result
// has been delivered, so frames and ProfileUpdated have to alternate in this order.
TEST_F(AdapterTest, WaitingForAnAmuletChestEndsOnceItsOperationIsApplied) {
    Hold();
    Requests::Testing::RecordingQueue queue;
    Requests::Testing::FakeServerClock serverClock;
    ChestType("400020", "\"UnlockingDuration\": 600");
    // A limit of one chest lets the first wait fill the list and the second one run into the
    // limit.
    Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
          "\"KillsChestDataId\": \"400020\", \"KillsMaxChests\": 1");
    // Shared with the wrapped task, which sets it when the wait is over; it is put back to false
    // before the second wait.
    auto ended = std::make_shared<bool>(false);
    engine.runtime.Tasks().Start(Requests::Testing::OperationRuntime::Wrap(
        PlayerClientDataAdapter::Instance().WaitPlayerAddAmuletChest(), ended));
    engine.runtime.RunFrame();
    ASSERT_EQ(queue.Entries.size(), 1U);
    EXPECT_FALSE(*ended) << "queued, not applied";
    queue.Entries[0].ProfileUpdated(engine.Run(*queue.Entries[0].Operation, record));
    engine.runtime.RunFrame();
    EXPECT_TRUE(*ended);
    ASSERT_EQ(record.ChestsForKills.size(), 1U);
    EXPECT_EQ(record.ChestsForKills[0].State, DataContainers::ChestState::Acquired);
    // Equal times although the chest type has an unlocking duration of 600: the first chest skips
    // that wait.
    EXPECT_EQ(record.ChestsForKills[0].UnlockedAt, record.ChestsForKills[0].AcquiredAt) << "the first opens at once";

    // A full list fails the next one; the wait ends all the same.
    *ended = false;
    engine.runtime.Tasks().Start(Requests::Testing::OperationRuntime::Wrap(
        PlayerClientDataAdapter::Instance().WaitPlayerAddAmuletChest(), ended));
    engine.runtime.RunFrame();
    ASSERT_EQ(queue.Entries.size(), 2U);
    queue.Entries[1].ProfileUpdated(engine.Run(*queue.Entries[1].Operation, record));
    engine.runtime.RunFrame();
    EXPECT_TRUE(*ended);
    // Still one chest, so the wait ended on the failed result without anything being added.
    EXPECT_EQ(record.ChestsForKills.size(), 1U);
}

} // namespace
} // namespace VT::ProfileTest

namespace VT::ProfileTest {
namespace {

// The weapon slot of the skin decides which customization field is written, here WeaponId. The
// purchase is checked for passing on the same bundle object and for calling its callback once.
TEST_F(AdapterTest, EquippingASkinWearsItInItsSlotAndBuyingABundleReportsItsOutcome) {
    Hold();
    Requests::Testing::RecordingQueue queue;
    IPlayerClientDataAdapter& adapter = PlayerClientDataAdapter::Instance();
    DataContainers::Customization::SkinServerData weapon;
    weapon.Id = "weapon_07";
    weapon.Slot = DataContainers::Customization::SlotType::Weapon;
    adapter.EquipSkin(weapon);
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    bundle->Id = "bundle_x";
    std::vector<std::string> heard;
    adapter.BuyStoreItem(bundle, [&](bool success, float) { heard.push_back(success ? "bought" : "refused"); });
    ASSERT_EQ(queue.Entries.size(), 2U);
    EXPECT_NE(std::dynamic_pointer_cast<Requests::PlayerSetCustomizationRequest>(queue.Entries[0].Operation), nullptr);
    auto buy = std::dynamic_pointer_cast<Requests::PlayerBuyStoreItemRequest>(queue.Entries[1].Operation);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->StoreBundleData, bundle);
    EXPECT_TRUE(engine.Run(*queue.Entries[0].Operation, record));
    EXPECT_EQ(record.Customization.WeaponId, "weapon_07");
    // Completes the request directly instead of through the queue entry. The callback counts
    // whether it hears "bought" or "refused", so the test does not depend on the bundle being
    // purchasable.
    buy->OnOperationComplete(engine.Run(*buy, record));
    EXPECT_EQ(heard.size(), 1U);
}

} // namespace
} // namespace VT::ProfileTest
