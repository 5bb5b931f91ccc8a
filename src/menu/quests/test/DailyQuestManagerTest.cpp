// The daily quest manager against a held profile, a server clock the test sets and a queue the test settles:
// the order of the day's checks, the day timer, the gift countdown and the progress it hands on.
#include "menu/quests/DailyQuestManager.h"

#include "menu/quests/test/QuestTesting.h"

#include "app/SessionStores.h"
#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "profile/daily/DailyGiftOperations.h"
#include "profile/daily/DailyQuestOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::QuestTest {
namespace {

using MainMenu::DailyQuestManager;

// Writes each push as one line, such as "menu 1->2/5 NAME_menu" for GUID, old and new progress,
// total and name. ShowView is counted apart, so a test can tell how often the view opened from how
// much it was given.
struct Presenter final : Engine::MonoBehaviour, MainMenu::IQuestProgressPresenter {
    std::vector<std::string> pushed;
    int shown = 0;
    void PushData(const MainMenu::QuestProgressData& data) override {
        pushed.push_back(data.GUID + " " + std::to_string(data.From) + "->" + std::to_string(data.To) + "/" +
                         std::to_string(data.Total) + " " + data.Name);
    }
    void ShowView() override { ++shown; }
};

// Swaps the base fixture's queue for one that records the name of each operation handed to it. A
// test either settles operations by index, to stop a check between two steps, or sets settleAtOnce
// to let it run through.
struct DailyQuestManagerTest : QuestFixture {
    HoldingQueue holding;
    ManualServerClock serverClock;
    DailyQuestManager* manager = nullptr;

    DailyQuestManagerTest() {
        // The base fixture has already installed its own queue, so that one is taken out before
        // the holding queue goes in.
        Requests::ProfileOperationQueue::Uninstall(queue);
        Requests::ProfileOperationQueue::Install(holding);
        AppSession::GetInstance().IsFirstRun(false);
    }
    ~DailyQuestManagerTest() override {
        // Before the clock it follows goes.
        if (DailyQuestManager* live = DailyQuestManager::Instance()) {
            // Looks up the live instance and not the manager member, which stays null if a test
            // ends before Start has set it.
            Engine::Object::DestroyImmediate(&live->gameObject());
        }
        // The queue leaves after the manager, so it is still installed for anything the manager
        // does while being destroyed, and before the holding member itself is gone.
        Requests::ProfileOperationQueue::Uninstall(holding);
    }

    // The profile, and normally the trigger system, exist before the manager; passing false shows
    // the manager waiting for the trigger system. The closing half second gives the first check
    // time to run.
    void Start(bool withTriggers = true) {
        HoldProfile();
        if (withTriggers) {
            MainMenu::AddQuestTriggerSystem(Engine::GameObject::Create("Application"));
        }
        manager = &MainMenu::AddDailyQuestManager(Engine::GameObject::Create("MenuCanvas"));
        // Set before any frame runs, so the manager reads the test's clock from its first frame
        // on. The lambda keeps a pointer to this fixture, which is why the destructor removes the
        // manager itself.
        manager->_serverClock = [this] { return static_cast<IServerTimeInformer*>(&serverClock); };
        Quarters(2);
    }
    // Frames of a quarter second: sums of them are exact.
    void Quarters(int count) { runtime.RunFrames(count, 0.25); }
    // The removal of repeated quests is the first operation of a check, so counting it counts the
    // checks begun.
    int Checks() const { return holding.Count("DailyQuestRemoveRepeatingRequest"); }
};

TEST_F(DailyQuestManagerTest, TheCheckQueuesItsStepsInOrderEachWaitingForTheOneBefore) {
    Start(false);
    EXPECT_TRUE(holding.handed.empty()) << "waits for the trigger system";
    MainMenu::AddQuestTriggerSystem(Engine::GameObject::Create("Application"));
    Frames(2);
    // Both are handed over although neither has settled. The chest step is the first that the
    // check waits for.
    EXPECT_EQ(holding.handed,
              (std::vector<std::string>{"DailyQuestRemoveRepeatingRequest", "DailyQuestProcessChestRequest"}))
        << "the removal is not waited for";
    // The first check is still open at its chest step, so this call must start nothing.
    manager->CheckAll();
    Frames(2);
    EXPECT_EQ(Checks(), 1) << "one check at a time";

    // Indexes follow the order of handing over: 0 is the removal, 1 the chest, 2 the quest fetch,
    // 3 the gift fetch and 4 the completion of deleted quests. Index 0 is never settled, and the
    // check still ends.
    holding.Settle(1, false);
    Frames(2);
    ASSERT_EQ(holding.handed.back(), "DailyQuestGetRequest") << "a failed step does not stop the check";
    holding.Settle(2, false);
    Frames(2);
    // Marking quests as received belongs to a successful fetch. After the failed one the check
    // goes straight on to the gifts.
    EXPECT_EQ(holding.Count("DailyQuestChangeReceivedRequest"), 0) << "a failed fetch updates nothing";
    ASSERT_EQ(holding.handed.back(), "DailyQuestGiftGetRequest");
    holding.Settle(3, true);
    Frames(2);
    ASSERT_EQ(holding.handed.back(), "DailyQuestCompleteDeleted");
    EXPECT_TRUE(manager->Checking());
    holding.Settle(4, true);
    Frames(2);
    EXPECT_FALSE(manager->Checking());
    // With the check finished, the same call that was ignored before now starts a second one.
    manager->CheckAll();
    Frames(1);
    EXPECT_EQ(Checks(), 2);
}

TEST_F(DailyQuestManagerTest, AFetchedQuestListIsMarkedReceivedAndShownOutsideTheQuestsWindow) {
    QuestRecord("qa", "KILL_ENEMY");
    QuestRecord("qb", "KILL_ENEMY");
    AddQuest("a", "qa");
    AddQuest("b", "qb");
    // Operations settle as they are handed over, so the whole check runs within Start and its
    // requests can be read right after it.
    holding.settleAtOnce = true;
    Start();
    const auto received = holding.Last<Requests::DailyQuestChangeReceivedRequest>();
    ASSERT_NE(received, nullptr);
    // The quests were in the profile before the fetch, and the request names them by GUID in list
    // order, not by the ids of their static data.
    EXPECT_EQ(received->QuestIds, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(received->Received);
}

// Pairs a starting second with the quarter-second frames left to midnight: from 23:59:57 there are
// 3 seconds, which is 12 quarters.
struct MidnightCase {
    int second;   // of 23:59
    int quarters; // until the check
};

TEST_F(DailyQuestManagerTest, TheDayTimerRunsTheCheckAtTheServersNextMidnight) {
    holding.settleAtOnce = true;
    Start();
    ASSERT_EQ(Checks(), 1) << "the start's check";
    int checks = 1;
    for (const MidnightCase& c : {MidnightCase{57, 12}, MidnightCase{58, 8}, MidnightCase{59, 4}}) {
        SCOPED_TRACE(c.second);
        // A synchronisation restarts the day timer from the clock's time.
        serverClock.Set(DateTime(2026, 3, 10, 23, 59, c.second));
        serverClock.updated.Invoke();
        // For second 57 this runs 11 quarters, or 2.75 seconds, and stops at 23:59:59.75. The next
        // quarter lands exactly on midnight, so a timer off by a single frame fails one of the two
        // checks.
        Quarters(c.quarters - 1);
        EXPECT_EQ(Checks(), checks) << "a quarter before midnight";
        Quarters(1);
        EXPECT_EQ(Checks(), ++checks) << "at midnight";
        Quarters(1);
        EXPECT_EQ(Checks(), checks) << "once";
        // The midnight just passed began 11 March, so the one being counted to is the start of 12
        // March.
        EXPECT_EQ(manager->LastTomorrowTime(), DateTime(2026, 3, 12)) << "the count goes on to the next midnight";
        // Back to the day before, as a synchronisation on the same day would find it.
        serverClock.Set(DateTime(2026, 3, 10, 12, 0, 0));
        serverClock.updated.Invoke();
        // Read again because setting the clock back to the day before may run a check of its own,
        // which must not count against the next case.
        checks = Checks();
    }
}

// The day change's own quest fetch restarts the timer: it must keep counting to the following midnight.
TEST_F(DailyQuestManagerTest, AfterADayChangeTheDayTimerRunsTheNextCheckAtTheFollowingMidnight) {
    holding.settleAtOnce = true;
    Start();
    serverClock.Set(DateTime(2026, 3, 10, 23, 59, 58));
    serverClock.updated.Invoke();
    Quarters(8);
    ASSERT_EQ(Checks(), 2);
    // A day has 86400 seconds of four quarters each. Running one quarter less stops just before
    // the second midnight, with the count still at the two checks from the start and the first
    // midnight.
    Quarters(86400 * 4 - 1);
    EXPECT_EQ(Checks(), 2) << "a quarter before the following midnight";
    Quarters(1);
    EXPECT_EQ(Checks(), 3);
    EXPECT_EQ(manager->LastTomorrowTime(), DateTime(2026, 3, 13));
}

TEST_F(DailyQuestManagerTest, AClockSynchronisationOnALaterDayRunsTheCheckAtOnce) {
    holding.settleAtOnce = true;
    Start();
    ASSERT_EQ(Checks(), 1);
    serverClock.Set(DateTime(2026, 3, 10, 18, 0, 0));
    serverClock.updated.Invoke();
    Frames(2);
    EXPECT_EQ(Checks(), 1) << "the same day";
    // The clock jumps past midnight with no timer reaching it. The check must come from comparing
    // days, since counting frames could not bring it here.
    serverClock.Set(DateTime(2026, 3, 11, 9, 0, 0));
    serverClock.updated.Invoke();
    Frames(2);
    EXPECT_EQ(Checks(), 2);
}

TEST_F(DailyQuestManagerTest, RemovingACompletedBeginnerQuestFetchesTheNextQuests) {
    Asset("DataContainers/Server/DailyQuests/Quests/begin", "VT.DataContainers.DailyQuestServerData",
          R"("Id": "begin", "Type": 1, "TriggerName": "X", "Easy": [1])");
    QuestRecord("std", "Y");
    // Both quests are completed, so their type is the one difference that matters: "begin" has
    // type 1, while the other is a standard quest.
    AddQuest("b", "begin").Completed = true;
    AddQuest("s", "std").Completed = true;
    holding.settleAtOnce = true;
    Start();
    ASSERT_EQ(Checks(), 1);
    // Index 1 is the standard quest, as b was added first. Its removal must not run a check,
    // whereas clearing the rest takes out the beginner quest and does.
    record.CurrentDailyQuestList->erase(record.CurrentDailyQuestList->begin() + 1);
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(Checks(), 1) << "a standard quest";
    record.CurrentDailyQuestList->clear();
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(Checks(), 2) << "a beginner quest";
}

// A replaced profile is the one whose team-battle unlock and acquiring gift the manager follows.
TEST_F(DailyQuestManagerTest, AReplacedProfileIsTheOneTheUnlockAndTheGiftCountdownFollow) {
    auto& gift = record.CurrentDailyGiftList.emplace().emplace_back();
    gift.GUID = "gift";
    gift.Id = "gift";
    holding.settleAtOnce = true;
    Start();
    // Keeps the old model alive after the replacement, so the test can still change it and see
    // whether the manager is listening.
    const std::shared_ptr<ProfileModel> old = profile;
    auto replaced = std::make_shared<ProfileModel>();
    replaced->UpdateFrom(record);
    Profile::Instance()->CurrentProfile(replaced);
    Frames(2);
    // Taken after the replacement, because a new profile may itself lead to a check.
    const int checks = Checks();
    serverClock.Set(DateTime(2026, 3, 10, 12, 0, 0));

    // One changed copy serves both models. Given to the old one it must have no effect; given to
    // the new one it must start one check for the unlock and one countdown for the gift.
    DataContainers::ProfileData changed = record;
    changed.TeamBattleUnlocked = true;
    changed.CurrentDailyGiftList->at(0).State = DataContainers::GiftState::Acquiring;
    // The gift stores its time as inner time, so the server's UTC time plus 60 seconds is
    // converted first.
    changed.CurrentDailyGiftList->at(0).AcquiredAt = TimeUtils::UtcToInnerTime(serverClock.Now().AddSeconds(60));
    old->UpdateFrom(changed);
    Frames(2);
    EXPECT_EQ(Checks(), checks) << "the replaced model";
    EXPECT_EQ(manager->AcquiringGift(), nullptr) << "the replaced model";
    replaced->UpdateFrom(changed);
    Frames(2);
    EXPECT_EQ(Checks(), checks + 1);
    EXPECT_EQ(manager->AcquiringGift(), replaced->CurrentDailyGiftList().Value().at(0));
}

// Holds the seconds left for the last gift, the values the countdown should announce, and the
// quarters until the gift is processed.
struct CountdownCase {
    int remaining;
    std::vector<double> raised;
    int quartersToProcess;
};

TEST_F(DailyQuestManagerTest, OneAcquiringCountdownRunsForTheLastAcquiringGiftThenProcessesIt) {
    record.CurrentDailyGiftList.emplace();
    for (const char* guid : {"first", "last"}) {
        auto& gift = record.CurrentDailyGiftList->emplace_back();
        gift.GUID = guid;
        gift.Id = "gift";
    }
    holding.settleAtOnce = true;
    Start();
    // The start's operations settle at once, but from here on they are held, so the processing
    // request stays open until the test settles it.
    holding.settleAtOnce = false;
    std::vector<double> raised;
    manager->GiftRemainedTimeChanged.Subscribe([&raised](TimeSpan left) { raised.push_back(left.TotalSeconds()); });
    // Each gift that turns Acquiring restarts the one countdown, in list order: the last one keeps it.
    const std::vector<CountdownCase> cases = {
        {3, {100, 3, 2, 1}, 12},
        {1, {100, 1}, 4},
        {0, {100}, 0},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.remaining);
        raised.clear();
        // Both logs are emptied, so the count of one request below belongs to this case alone.
        holding.held.clear();
        holding.handed.clear();
        serverClock.Set(DateTime(2026, 3, 10, 12, 0, 0));
        for (auto& gift : *record.CurrentDailyGiftList) {
            gift.State = DataContainers::GiftState::Acquiring;
            gift.AcquiredAt =
                TimeUtils::UtcToInnerTime(serverClock.Now().AddSeconds(gift.GUID == "first" ? 100 : c.remaining));
        }
        profile->UpdateFrom(record);
        // With no time left there is no countdown to look at and no frame to wait for, so that
        // case goes straight to the request.
        if (c.quartersToProcess > 0) {
            ASSERT_NE(manager->AcquiringGift(), nullptr);
            EXPECT_EQ(manager->AcquiringGift()->GUID, "last");
            Quarters(c.quartersToProcess - 1);
            EXPECT_EQ(holding.Count("DailyQuestProcessGiftRequest"), 0) << "a quarter before the end";
            Quarters(1);
        }
        ASSERT_EQ(holding.Count("DailyQuestProcessGiftRequest"), 1);
        EXPECT_EQ(holding.Last<Requests::DailyQuestProcessGiftRequest>()->GiftGUID, "last");
        EXPECT_EQ(raised, c.raised);
        // The processing request is the newest one held. Once it succeeds, the manager lets go of
        // the gift.
        holding.Settle(holding.held.size() - 1, true);
        Quarters(1);
        EXPECT_EQ(manager->AcquiringGift(), nullptr);
        // The countdown starts when a gift turns Acquiring, so both gifts go back to NotAcquired
        // to make the next case a change again.
        for (auto& gift : *record.CurrentDailyGiftList) {
            gift.State = DataContainers::GiftState::NotAcquired;
        }
        profile->UpdateFrom(record);
    }
}

// A synchronisation restarts the countdown for acquiring gifts only; a removed gift's state starts nothing;
// the countdown waits for the server clock.
TEST_F(DailyQuestManagerTest, TheCountdownFollowsOnlyAcquiringGiftsOfTheListAndWaitsForTheClock) {
    record.CurrentDailyGiftList.emplace();
    for (const char* guid : {"acquiring", "waiting"}) {
        auto& gift = record.CurrentDailyGiftList->emplace_back();
        gift.GUID = guid;
        gift.Id = "gift";
    }
    holding.settleAtOnce = true;
    Start();
    holding.settleAtOnce = false;
    serverClock.Set(DateTime(2026, 3, 10, 12, 0, 0));
    record.CurrentDailyGiftList->at(0).State = DataContainers::GiftState::Acquiring;
    record.CurrentDailyGiftList->at(0).AcquiredAt = TimeUtils::UtcToInnerTime(serverClock.Now().AddSeconds(60));
    profile->UpdateFrom(record);
    // The synchronisation goes over the gifts again. If it took the last gift whatever its state,
    // "waiting" would replace "acquiring" here.
    serverClock.updated.Invoke();
    ASSERT_NE(manager->AcquiringGift(), nullptr);
    EXPECT_EQ(manager->AcquiringGift()->GUID, "acquiring") << "the gift after it is not acquiring";

    // Gone from the list, a gift that turns acquiring is not followed.
    const auto removed = profile->CurrentDailyGiftList().Value().at(1);
    record.CurrentDailyGiftList->erase(record.CurrentDailyGiftList->begin() + 1);
    profile->UpdateFrom(record);
    DataContainers::DailyQuestGiftData data;
    data.GUID = "waiting";
    data.Id = "gift";
    data.State = DataContainers::GiftState::Acquiring;
    data.AcquiredAt = record.CurrentDailyGiftList->at(0).AcquiredAt;
    // The profile no longer reaches the removed gift, so it is updated directly through the
    // pointer kept above. A subscription left on it would make it the followed gift.
    removed->UpdateFrom(data);
    EXPECT_EQ(manager->AcquiringGift()->GUID, "acquiring");

    // Until the clock is known the countdown announces nothing.
    std::vector<double> raised;
    manager->GiftRemainedTimeChanged.Subscribe([&raised](TimeSpan left) { raised.push_back(left.TotalSeconds()); });
    serverClock.initialized = false;
    serverClock.updated.Invoke();
    // Two seconds pass while the clock is not initialised, enough for several announcements if the
    // countdown did not wait. One quarter after the clock is back, the first one arrives.
    Quarters(8);
    EXPECT_TRUE(raised.empty());
    serverClock.initialized = true;
    Quarters(1);
    ASSERT_FALSE(raised.empty());
}

TEST_F(DailyQuestManagerTest, MenuProgressShowsAtOnceAndMatchProgressWhenTheMenuAsksForIt) {
    // Both quests need 5 points but differ in game mode: 0 shows its progress at once, 2 waits for
    // CheckProgress. The quest "nodata" points to an id without static data.
    QuestRecord("menu", "X", 5, R"("GameMode": 0)");
    QuestRecord("ffa", "Y", 5, R"("GameMode": 2)");
    AddQuest("menu", "menu", 2);
    AddQuest("ffa", "ffa", 3);
    AddQuest("nodata", "missing", 1);
    holding.settleAtOnce = true;
    Start();
    auto* presenter = Engine::GameObject::Create("Progress").AddComponent<Presenter>();
    MainMenu::QuestWindowInstances::ProgressPresenter.Set(presenter);
    // Drops the start's operations, so the requests found below come from the progress events.
    holding.handed.clear();

    MainMenu::DailyQuestTriggerSystem::Instance()->OnQuestProgressChanged.Invoke("menu", 1, 2);
    MainMenu::DailyQuestTriggerSystem::Instance()->OnQuestProgressChanged.Invoke("ffa", 2, 3);
    EXPECT_EQ(presenter->pushed, (std::vector<std::string>{"menu 1->2/5 NAME_menu"})) << "game modes wait";
    EXPECT_EQ(presenter->shown, 1);
    EXPECT_EQ(holding.Last<Requests::DailyQuestChangeHasChangesRequest>()->QuestIds, std::vector<std::string>{"menu"});

    presenter->pushed.clear();
    // The menu quest's old progress now equals its progress of 2, so nothing of it is unseen and
    // CheckProgress passes over it.
    record.CurrentDailyQuestList->at(0).OldProgress = 2;
    profile->UpdateFrom(record);
    manager->CheckProgress();
    // The waiting quest is shown from its stored old progress, 0, up to 3, and not from the 2 that
    // the trigger event named.
    EXPECT_EQ(presenter->pushed, (std::vector<std::string>{"ffa 0->3/5 NAME_ffa"}));
    EXPECT_EQ(presenter->shown, 2);
    EXPECT_EQ(holding.Last<Requests::DailyQuestChangeHasChangesRequest>()->QuestIds,
              (std::vector<std::string>{"ffa", "nodata"}))
        << "a quest without game data is still marked seen";

    // With old and current progress equal everywhere, the next call must neither open the view nor
    // queue a request.
    for (auto& quest : *record.CurrentDailyQuestList) {
        quest.OldProgress = quest.Progress;
    }
    profile->UpdateFrom(record);
    const int queued = static_cast<int>(holding.handed.size());
    manager->CheckProgress();
    EXPECT_EQ(presenter->shown, 2) << "nothing unseen";
    EXPECT_EQ(static_cast<int>(holding.handed.size()), queued);
    // The slot outlives this test, so the presenter is taken out before its object goes.
    MainMenu::QuestWindowInstances::ProgressPresenter.Set(nullptr);
}

TEST_F(DailyQuestManagerTest, ASecondManagerIsRefusedAndTheFirstFillsTheStartUpSlot) {
    Start();
    Engine::LogCapture log;
    auto* second = Engine::GameObject::Create("Other").AddComponent<DailyQuestManager>();
    EXPECT_TRUE(log.Contains("Duplicate instance of DailyQuestManager singleton!"));
    EXPECT_EQ(DailyQuestManager::Instance(), manager);
    EXPECT_EQ(Shell::MenuServiceInstances::DailyQuestManager.Get(), manager);
    // Destroying the refused manager must leave the start-up slot alone; clearing it without
    // checking the owner would cut off the first manager.
    Engine::Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(Shell::MenuServiceInstances::DailyQuestManager.Get(), manager);
}

} // namespace
} // namespace VT::QuestTest
