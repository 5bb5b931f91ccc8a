/*
 * Checks how chest requests travel from the menu to the profile. A test edits the shared record,
 * pushes it with UpdateFrom, calls the manager, a slot model or the unlocker, and then reads what
 * was sent through Executed and how the profile chests ended up. Sending and finishing are
 * separate steps: Frames advances a little, so a request can be seen in flight, while Settle lets
 * it finish. The first fixture also diverts tutorial requests into its own queue, and the second
 * builds chests whose unlock time is relative to noon.
 */
#include "data/meta/ChestServerData.h"
#include "menu/chests/test/ChestsTesting.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/backend/AsyncOperation.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/ChestSlotOperations.h"
#include "profile/operations/PlayerSendCombinedRequests.h"

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestState;
using DataContainers::ChestType;

struct LootboxManagerModelTest : ChestsFixture {
    LootboxManagerModel* manager = nullptr;
    // Requests handed to the tutorial land here and are not run, so they can be counted while
    // Executed stays unchanged.
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> tutorialQueue;

    LootboxManagerModelTest() {
        manager = Menu().GetComponent<LootboxManagerModel>();
        // The handler captures this fixture but is stored behind a static accessor, so it outlives
        // the test unless it is cleared.
        TutorialSystemAccess::AddTutorialRequest() = [this](std::shared_ptr<Requests::AUpdateProfileOperation> r) {
            tutorialQueue.push_back(std::move(r));
        };
    }
    // Drops the lambda, since a later call would write into the queue of a destroyed fixture.
    ~LootboxManagerModelTest() override { TutorialSystemAccess::AddTutorialRequest() = nullptr; }

    void Keys(std::int32_t keys) {
        record.CurrentChestKeys = keys;
        profile->UpdateFrom(record);
    }
    // State 1 counts as inside the hard tutorial and state 3 as outside it.
    void HardTutorial(bool on) {
        record.Tutorial_Big_State = on ? 1 : 3;
        profile->UpdateFrom(record);
    }
};

// The expected sizes are running totals: 3 keys give one request, the repeated 3 and the two zeros
// add none, and 2 keys bring the total to two. Passing through zero matters, because the later
// balance is lower than the first and must still count as an arrival.
TEST_F(LootboxManagerModelTest, ArrivingKeysAreSpentOnceAndTheResetToZeroSpendsNothing) {
    Keys(3);
    EXPECT_EQ(Executed<Requests::PlayerSpendKeysRequest>().size(), 1U);
    Keys(3);
    EXPECT_EQ(Executed<Requests::PlayerSpendKeysRequest>().size(), 1U) << "3 again is no change";
    Keys(0);
    Keys(0);
    EXPECT_EQ(Executed<Requests::PlayerSpendKeysRequest>().size(), 1U) << "3 to 0 spends nothing";
    Keys(2);
    EXPECT_EQ(Executed<Requests::PlayerSpendKeysRequest>().size(), 2U);
}

// The handler list is fixed when the request is made, not when it finishes. Both handlers are in
// place before Settle completes the unlock, yet just the early one is called.
TEST_F(LootboxManagerModelTest, ARequestCallsBackTheHandlersSubscribedWhenItWasMade) {
    DataContainers::ChestData chest = Chest("c1", 0, 0, {});
    chest.State = ChestState::NotAcquired;
    AddSlotChest(chest);
    int early = 0;
    int late = 0;
    manager->OnLootboxUnlocked() += [&early](ChestPtr) { ++early; };
    manager->LootboxUnlock(ProfileChest("c1"), nullptr, false);
    manager->OnLootboxUnlocked() += [&late](ChestPtr) { ++late; };
    record.Gems = 1000;
    profile->UpdateFrom(record);
    Settle();
    EXPECT_EQ(ProfileChest("c1")->GetState(), ChestState::Unlocked);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0) << "added after the request";
}

TEST_F(LootboxManagerModelTest, InTheHardTutorialAcquireAndHarvestWaitForTheTutorialAndUnlockOnlyWhenItRecords) {
    AddSlotChest(Chest("c1", 0, 0, {}));
    HardTutorial(true);
    manager->LootboxAcquire(ProfileChest("c1"));
    manager->LootboxHarvest(ProfileChest("c1"), ChestType::Common);
    manager->LootboxUnlock(ProfileChest("c1"), nullptr, false);
    EXPECT_EQ(tutorialQueue.size(), 2U);
    EXPECT_EQ(Executed<Requests::PlayerUnlockChestRequest>().size(), 1U) << "without recording: sent at once";
    manager->LootboxUnlock(ProfileChest("c1"), nullptr, true);
    // This has to be an ASSERT, because index 2 below would read past the end of a shorter queue.
    ASSERT_EQ(tutorialQueue.size(), 3U);
    auto queued = std::dynamic_pointer_cast<Requests::PlayerUnlockChestRequest>(tutorialQueue[2]);
    ASSERT_NE(queued, nullptr);
    EXPECT_TRUE(queued->SaveOpeningChest);
    // The total is still 1 from the direct unlock above, which shows that the recorded one went to
    // the queue alone.
    EXPECT_EQ(Executed<Requests::PlayerUnlockChestRequest>().size(), 1U);
    EXPECT_EQ(Executed<Requests::PlayerHarvestChestRequest>().size(), 0U);

    HardTutorial(false);
    // With the tutorial over, the same call bypasses the queue, so this is the first harvest to be
    // executed.
    manager->LootboxHarvest(ProfileChest("c1"), ChestType::Common);
    EXPECT_EQ(Executed<Requests::PlayerHarvestChestRequest>().size(), 1U);
}

TEST_F(LootboxManagerModelTest, HeldTutorialRequestsGoOutTogetherInTheOrderTheyWereMade) {
    // With no handler to take them, tutorial requests are gathered by the profile side and leave
    // as one combined request.
    TutorialSystemAccess::AddTutorialRequest() = nullptr;
    AddSlotChest(Chest("c1", 0, 0, {}));
    HardTutorial(true);
    int unlocked = 0;
    manager->OnLootboxUnlocked() += [&unlocked](ChestPtr) { ++unlocked; };
    manager->LootboxAcquire(ProfileChest("c1"));
    manager->LootboxUnlock(ProfileChest("c1"), nullptr, true);
    manager->LootboxHarvest(ProfileChest("c1"), ChestType::Common);
    EXPECT_TRUE(Executed<Requests::PlayerSendCombinedRequests>().empty()) << "held until the frame ends";
    // One frame is enough to send the batch but not to apply it, which is why the unlocked counter
    // is still 0 at the end.
    Frames(1);
    auto combined = Executed<Requests::PlayerSendCombinedRequests>();
    ASSERT_EQ(combined.size(), 1U);
    std::vector<std::string> order;
    for (const auto& request : combined[0]->Requests) {
        order.push_back(request.QueuedRequest->ClassName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"PlayerAcquireChestRequest", "PlayerUnlockChestRequest",
                                               "PlayerHarvestChestRequest"}));
    EXPECT_EQ(unlocked, 0) << "nothing is reported before they are applied";
}

// A chest in NotAcquired leaves the answer false; one in Acquired turns it true even though the
// other is still waiting.
TEST_F(LootboxManagerModelTest, OneAcquiredChestMakesTheSlotsBusy) {
    EXPECT_FALSE(manager->CheckLootboxOpen()) << "no chests";
    DataContainers::ChestData waiting = Chest("a", 0, 0, {});
    waiting.State = ChestState::NotAcquired;
    AddSlotChest(waiting);
    EXPECT_FALSE(manager->CheckLootboxOpen());
    DataContainers::ChestData unlocking = Chest("b", 0, 0, {});
    unlocking.State = ChestState::Acquired;
    AddSlotChest(unlocking);
    EXPECT_TRUE(manager->CheckLootboxOpen());
}

// With a need of 4 the accepted range runs from 4 up to but not including 8: 3 is short, 4 and 7
// pass, and 8 already falls outside the cycle.
TEST_F(LootboxManagerModelTest, KeysAreCollectedForExactlyOneCycle) {
    auto* model = Engine::GameObject::Create("Slot").AddComponent<LootboxModel>();
    model->Construct(*manager, *RegistryDataAdapter::Instance());
    ASSERT_EQ(model->GetCycleNeedKeyCount(), 4);
    for (const auto& [keys, collected] :
         {std::pair{3, false}, std::pair{4, true}, std::pair{7, true}, std::pair{8, false}}) {
        EXPECT_EQ(model->KeysIsCollected(keys), collected) << keys;
    }
    // Construct is skipped here, so the need stays 0. The range from 0 up to 0 is empty, so even 0
    // keys must not count as a finished cycle.
    auto* unbalanced = Engine::GameObject::Create("Slot").AddComponent<LootboxModel>();
    ASSERT_EQ(unbalanced->GetCycleNeedKeyCount(), 0);
    for (int keys : {0, 1, 4}) {
        EXPECT_FALSE(unbalanced->KeysIsCollected(keys)) << "need 0, keys " << keys;
    }
}

// The kind is looked up in the registry by the id in the chest record. The default id resolves to
// "tome_adept", while "499999" finds nothing and gives the same empty string as a slot without a
// chest.
TEST_F(LootboxManagerModelTest, TheSlotNamesItsChestKindFromTheRecord) {
    AddSlotChest(Chest("known", 0, 0, {}));
    AddSlotChest(Chest("unknown", 0, 0, {}, "499999"));
    auto* model = Engine::GameObject::Create("Slot").AddComponent<LootboxModel>();
    model->Construct(*manager, *RegistryDataAdapter::Instance());
    EXPECT_EQ(model->GetLootboxType(), "") << "an empty slot";
    EXPECT_EQ(model->GetBalance(), nullptr);
    model->Unlock();
    // Settling before the check means that a request sent some frames later would be caught too.
    Settle();
    EXPECT_TRUE(Executed<Requests::PlayerUnlockChestRequest>().empty()) << "an empty slot unlocks nothing";
    model->SetData(ProfileChest("known"));
    EXPECT_EQ(model->GetLootboxType(), "tome_adept");
    model->SetData(ProfileChest("unknown"));
    EXPECT_EQ(model->GetLootboxType(), "");
}

TEST_F(LootboxManagerModelTest, TheSlotAnswersForItsChestAndFollowsItsStateAndKeys) {
    DataContainers::ChestData chest = Chest("c1", 0, 0, {});
    chest.State = ChestState::Acquired;
    chest.KeysCount = 1;
    AddSlotChest(chest);
    auto* model = Engine::GameObject::Create("Slot").AddComponent<LootboxModel>();
    model->Construct(*manager, *RegistryDataAdapter::Instance());
    model->SetData(ProfileChest("c1"));
    EXPECT_EQ(model->GetGuid(), "c1");
    EXPECT_EQ(model->GetName(), ProfileChest("c1")->GetChestName());
    EXPECT_EQ(model->GetState(), ChestState::Acquired);
    EXPECT_EQ(model->GetKeysCount(), 1);
    ASSERT_NE(model->GetBalance(), nullptr);
    EXPECT_EQ(model->GetBalance()->GUID, "tome_adept");

    std::vector<std::pair<ChestState, ChestState>> states;
    // Both delegates are kept in named variables because the same ones are passed again to unbind
    // further down.
    ValueChangedDelegate<ChestState> onState = [&states](ChestState from, ChestState to) {
        states.emplace_back(from, to);
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    ValueChangedDelegate<std::int32_t> onKeys = [&keys](std::int32_t from, std::int32_t to) {
        keys.emplace_back(from, to);
    };
    // The first call carries the current state as both old and new value, hence the expected pair
    // of Acquired and Acquired.
    model->BindToState(onState);
    model->BindToKeysCount(onKeys);
    EXPECT_EQ(states, (std::vector<std::pair<ChestState, ChestState>>{{ChestState::Acquired, ChestState::Acquired}}))
        << "the state is told at once";
    EXPECT_TRUE(keys.empty()) << "the keys only when they change";
    // The record holds one chest, so index 0 is the one this slot shows. State and keys change in
    // a single update, and each delegate reports its own old and new value.
    record.Chests[0].State = ChestState::Unlocked;
    record.Chests[0].KeysCount = 2;
    profile->UpdateFrom(record);
    EXPECT_EQ(states.back(), (std::pair{ChestState::Acquired, ChestState::Unlocked}));
    EXPECT_EQ(keys, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}}));
    model->UnbindFromState(onState);
    model->UnbindFromKeysCount(onKeys);
    // Both values change again after unbinding, so sizes still at 2 and 1 prove that neither
    // delegate was called.
    record.Chests[0].State = ChestState::Harvested;
    record.Chests[0].KeysCount = 3;
    profile->UpdateFrom(record);
    EXPECT_EQ(states.size(), 2U);
    EXPECT_EQ(keys.size(), 1U);
}

// Fixture that builds chests with a known time left, runs the unlocker over them and counts its
// completion callbacks.
struct LootboxUnlockerTest : ChestsFixture {
    LootboxUnlocker* unlocker = nullptr;
    int completed = 0;

    LootboxUnlockerTest() {
        unlocker = Engine::GameObject::Create("Unlocker").AddComponent<LootboxUnlocker>();
        unlocker->Construct(serverClock, PlayerClientDataAdapter::Instance());
    }
    // Builds a chest due minutesLeft after 12:00 on a fixed day, so zero means just due and a
    // negative value means overdue.
    static DataContainers::ChestData Kill(const std::string& guid, ChestState state, int minutesLeft) {
        DataContainers::ChestData chest = Chest(guid, 0, 0, {});
        chest.State = state;
        chest.AcquiredAt = "2024-06-01T10:00:00Z";
        // Minutes since midnight: -5 gives 715, or 11:55, and 1 gives 721, or 12:01. The hour is
        // printed without padding, so minutesLeft has to stay between -120 and 719 to keep a
        // two-digit hour on the same day.
        const int minutes = 12 * 60 + minutesLeft;
        chest.UnlockedAt = "2024-06-01T" + std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") +
                           std::to_string(minutes % 60) + ":00Z";
        return chest;
    }
    std::vector<ChestPtr> List(std::vector<DataContainers::ChestData> chests) {
        for (auto& chest : chests) {
            AddSlotChest(std::move(chest));
        }
        // Returns what the whole profile holds, including chests added by earlier calls in the
        // same test, not just those passed in.
        return profile->Chests().Value();
    }
    void Run(std::vector<ChestPtr> list) {
        unlocker->UnlockProcess(std::move(list), [this] { ++completed; });
    }
    // The facade's unlock operations sent so far, by chest.
    std::vector<std::string> Sent() const {
        std::vector<std::string> guids;
        for (const auto& request : Executed<Requests::PlayerUnlockChestRequest>()) {
            // These expectations run whenever a test reads the list, so each unlock it sees is
            // also checked for not being recorded and for carrying no handler for missing gems.
            EXPECT_FALSE(request->SaveOpeningChest);
            EXPECT_FALSE(request->OnNotEnoughGems);
            guids.push_back(request->ChestGUID);
        }
        return guids;
    }
};

// The chest "open" is five minutes past its time but already Unlocked, so it is passed over, and
// "later" has a minute to go. That leaves "due" and "past", with the second sent after the first
// has finished.
TEST_F(LootboxUnlockerTest, OnlyExpiredChestsAreUnlockedInListOrderOneAtATimeThroughTheProfile) {
    Run(List({Kill("open", ChestState::Unlocked, -5), Kill("due", ChestState::Acquired, 0),
              Kill("later", ChestState::Acquired, 1), Kill("past", ChestState::Acquired, -1)}));
    Frames(3);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"due"})) << "the time at zero is up; the next waits";
    EXPECT_EQ(completed, 0);
    Settle();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"due", "past"}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ProfileChest("due")->GetState(), ChestState::Unlocked);
    EXPECT_EQ(ProfileChest("past")->GetState(), ChestState::Unlocked);
    EXPECT_EQ(ProfileChest("later")->GetState(), ChestState::Acquired);
    EXPECT_EQ(record.Gems, 50) << "an expired chest costs nothing";
}

// The chest is already a minute overdue, so the uninitialized clock is the one thing holding the
// request back. Once the flag is set, two frames are enough to send it.
TEST_F(LootboxUnlockerTest, NothingIsSentBeforeTheServerTimeIsKnown) {
    serverClock.initialized = false;
    Run(List({Kill("due", ChestState::Acquired, -1)}));
    Frames(3);
    EXPECT_TRUE(Sent().empty());
    serverClock.initialized = true;
    Frames(2);
    EXPECT_EQ(Sent().size(), 1U);
}

TEST_F(LootboxUnlockerTest, AListWithNothingDueOrNothingAtAllCompletesOnceTheServerTimeIsKnown) {
    // The empty list has to come first: chests stay in the profile between rounds, so in the other
    // order it would no longer be empty.
    const std::vector<std::vector<DataContainers::ChestData>> lists = {
        {}, {Kill("open", ChestState::Unlocked, -5), Kill("later", ChestState::Acquired, 1)}};
    for (const auto& list : lists) {
        // Both rounds share one fixture, so the counter and the clock are put back before each
        // run.
        completed = 0;
        serverClock.initialized = false;
        Run(List(list));
        Frames(2);
        EXPECT_EQ(completed, 0);
        serverClock.initialized = true;
        Frames(2);
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(Sent().empty());
    }
}

// The unlocker waits for its request to end, not for it to succeed. If a refusal were ignored, the
// run would hang and the callback would not come.
TEST_F(LootboxUnlockerTest, AnUnlockRefusedForAChestNoLongerUnlockableStillEndsTheWait) {
    Run(List({Kill("due", ChestState::Acquired, -1)}));
    // The request has to be in flight before the state changes. An already Unlocked chest would be
    // passed over and no refusal would happen.
    Frames(2);
    ASSERT_EQ(Sent().size(), 1U);
    // Another run unlocked it meanwhile: this run's request is refused.
    record.Chests[0].State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    Settle();
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
