/*
 * Checks what ChestAnalyticObserver sends as chests arrive, start unlocking, unlock and open, and
 * when it asks for the idle time to be reset. Tests drive it in two ways: through the manager's
 * calls, or by changing `record` and passing it to the profile, whose models the observer follows.
 * Events land in a fake hub and idle resets among the executed requests, so the hub can be read at
 * once after a profile update while the resets need a Settle. The last tests cover the adapter
 * between manager and observers, and the tutorial step of the opening window.
 */
#include "menu/chests/test/ChestsTesting.h"

#include "app/AnalyticsHub.h"
#include "core/util/DateTime.h"
#include "core/util/TimeUtils.h"
#include "engine/ui/Input.h"
#include "menu/chests/ChestAnalyticObserver.h"
#include "menu/chests/TutorialStepAnalytics.h"
#include "menu/shell/MenuShellInstaller.h"
#include "profile/operations/ProfileFlagOperations.h"

#include <limits>
#include <string_view>

namespace VT::MainMenu::Lootbox::Testing {
namespace {

using DataContainers::ChestSource;
using DataContainers::ChestState;
using DataContainers::ChestType;

// Checks the service and name of every event it gets, so an event of another kind fails the test
// that caused it, even one that does not look at Events.
struct LootboxStreamHub final : IAnalyticsHub {
    std::vector<AnalyticsProperties> Events;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        EXPECT_EQ(service, IAnalyticsHub::KSTATS);
        EXPECT_EQ(eventName, "stream_lootbox");
        Events.push_back(properties);
    }
};

// Chest "400003" is a slot chest of an hour that is no farming chest.
struct ChestAnalyticObserverTest : ChestsFixture {
    LootboxStreamHub hub;
    LootboxManagerModel* manager = nullptr;

    // The template of \"400003\" is put in place before the registry loads, and the idle time is
    // in the profile before the menu is built. That time is 11:00, one hour before the 12:00 that
    // the resets in these tests carry.
    ChestAnalyticObserverTest() {
        Asset("DataContainers/Server/Chests/400003", "ChestServerData",
              R"("Id": "400003", "GUID": "tome_knight", "UnlockingDuration": 3600)");
        RegistryData::LoadOnlyMenuObjects();
        AnalyticsHub::Install(hub);
        record.AnalyticsData.IdleChestTimeUnix = UnixAt(11, 0);
        profile->UpdateFrom(record);
        manager = Menu().GetComponent<LootboxManagerModel>();
    }
    // The hub is a member of this fixture, so it is taken out of AnalyticsHub before it is
    // destroyed.
    ~ChestAnalyticObserverTest() override { AnalyticsHub::Uninstall(hub); }

    // Gives whole Unix seconds on the fixed day the chest times below use, so a reset can be
    // compared with a clock time such as UnixAt(12, 0).
    static std::int64_t UnixAt(int hour, int minute) {
        return (DateTime(2024, 6, 1, hour, minute, 0, 0, DateTimeKind::Utc) - DateTime::UnixEpoch()).Ticks() /
               TimeSpan::TicksPerSecond;
    }
    // `guid` names the chest in the profile and `id` its template, which is what the events report
    // as item_id. The index counts from 0, while the reported places count from 1.
    static DataContainers::ChestData SlotChest(const std::string& guid, const std::string& id, std::int32_t index,
                                               ChestState state, ChestSource source = ChestSource::BattleChests) {
        DataContainers::ChestData chest = Chest(guid, 0, 0, {}, id);
        chest.State = state;
        chest.ChestIndex = index;
        chest.Source = source;
        return chest;
    }
    // A slot chest in slot 0 unlocking for the hour from 11:30.
    void AddUnlockingChest(const std::string& guid, const std::string& id,
                           ChestSource source = ChestSource::BattleChests) {
        DataContainers::ChestData chest = SlotChest(guid, id, 0, ChestState::Acquired, source);
        chest.AcquiredAt = "2024-06-01T11:30:00Z";
        chest.UnlockedAt = "2024-06-01T12:30:00Z";
        AddSlotChest(chest);
    }
    // An update that carries no idle time is listed as -1 and not skipped, so an unexpected
    // request shows up in the comparison.
    std::vector<std::int64_t> IdleResets() const {
        std::vector<std::int64_t> resets;
        for (const auto& request : Executed<Requests::UpdateAnalyticsDataRequest>()) {
            resets.push_back(request->IdleChestTimeUnix.value_or(-1));
        }
        return resets;
    }
};

// Index 1 is reported as \"battle_key_2\" and fills slot_2, index 3 fills slot_4, and the two free
// slots read \"0\". The chest still collecting keys takes part in the list like the waiting one.
// Texts() is compared as a whole, so a change in the order of the properties fails the test too.
TEST_F(ChestAnalyticObserverTest, AStartedUnlockReportsTheIdleTimeAndTheSlotsAsTheyAre) {
    AddSlotChest(SlotChest("waiting", "400003", 1, ChestState::NotAcquired));
    AddSlotChest(SlotChest("other", "400001", 3, ChestState::NotAssembled));
    manager->LootboxAcquire(ProfileChest("waiting"));
    Settle();
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Texts(), (AnalyticTexts{{"action", "start"},
                                                    {"item_id", "400003"},
                                                    {"slot_placed", "battle_key_2"},
                                                    {"slot_1", "0"},
                                                    {"slot_2", "400003"},
                                                    {"slot_3", "0"},
                                                    {"slot_4", "400001"},
                                                    {"time_left", "3600"}}));
}

// The client assembles its menu hidden and shows it later: the observer still follows the adapter made beside it.
TEST_F(ChestAnalyticObserverTest, AMenuAssembledHiddenReportsAStartedUnlockOnceShown) {
    // The constructor has already built a visible menu. It is removed at once, not at the end of
    // the frame, so that its components are gone before the hidden ones are added; `manager` then
    // has to be taken from the new menu, as the old pointer no longer holds.
    Engine::Object::DestroyImmediate(Engine::GameObject::Find("MenuCanvas"));
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    canvas.SetActive(false);
    AddCurrencyFlights(canvas);
    manager = AddChests(canvas).GetComponent<LootboxManagerModel>();
    // Showing the canvas and letting one frame pass brings the components to life before the
    // unlock is started, which is the event the observer could miss if it had not found its
    // adapter.
    canvas.SetActive(true);
    Frames(1);
    AddSlotChest(SlotChest("waiting", "400003", 1, ChestState::NotAcquired));
    manager->LootboxAcquire(ProfileChest("waiting"));
    Settle();
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Texts().front(), (std::pair<std::string, std::string>{"action", "start"}));
}

// The row's `action` is null when no event may be sent. A chest of unknown source is then silent
// but still resets the idle time, so the two do not depend on each other. The farming chest is the
// other way round: its unlock counts as an arrival with 0 seconds and leaves the idle time alone.
// A second chest still unlocking also keeps it from being reset.
TEST_F(ChestAnalyticObserverTest, AnUnlockReportsASpeedUpOrAFarmingChestsArrivalAndResetsTheIdleTimeWhenNoneUnlocks) {
    const struct {
        const char* id;
        ChestSource source;
        bool otherUnlocking;
        const char* action;
        const char* timeLeft;
        bool reset;
    } cases[] = {
        // Half of the hour was left: the unlock saved 30 minutes.
        {"400003", ChestSource::BattleChests, false, "speed_up", "1800", true},
        {"400003", ChestSource::BattleChests, true, "speed_up", "1800", false},
        {"400003", ChestSource::Unknown, false, nullptr, nullptr, true},
        {"400001", ChestSource::BattleChests, false, "receive", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.otherUnlocking ? " beside an unlocking chest" : ""));
        hub.Events.clear();
        // Every case starts from the same state: old requests would be counted by IdleResets, old
        // chests would fill the slots, and the gems pay for the early unlock.
        queue.Executed.clear();
        record.Chests.clear();
        record.Gems = 50;
        AddUnlockingChest("paid", c.id, c.source);
        if (c.otherUnlocking) {
            // Two at once only as the profile holds them; the model refuses to start a second.
            DataContainers::ChestData other = SlotChest("busy", "400003", 1, ChestState::Acquired);
            other.AcquiredAt = "2024-06-01T11:50:00Z";
            other.UnlockedAt = "2024-06-01T12:50:00Z";
            AddSlotChest(other);
        }
        manager->LootboxUnlock(ProfileChest("paid"), nullptr, false);
        Settle();
        ASSERT_EQ(ProfileChest("paid")->GetState(), ChestState::Unlocked);
        if (c.action) {
            ASSERT_EQ(hub.Events.size(), 1U);
            EXPECT_EQ(hub.Events[0].Text("action"), c.action);
            EXPECT_EQ(hub.Events[0].Text("time_left"), c.timeLeft);
            EXPECT_EQ(hub.Events[0].Text("item_id"), c.id);
        } else {
            EXPECT_TRUE(hub.Events.empty());
        }
        // At 12:00 the chest due at 12:30 has 1800 seconds left, and the reset carries the moment
        // of the unlock, not the time the chest would have been ready.
        EXPECT_EQ(IdleResets(), c.reset ? std::vector<std::int64_t>{UnixAt(12, 0)} : std::vector<std::int64_t>{});
    }
}

// The chest has been ready since 11:00 and is opened at 12:00, so 3600 seconds are reported. For
// gifts, the trophy road and offers the same times are ignored and -1 is sent, although the chest
// carries them.
TEST_F(ChestAnalyticObserverTest, AnOpeningReportsTheTimeItWaitedUnlockedExceptForBoughtAndGivenChests) {
    const struct {
        ChestSource source;
        const char* timeLeft;
    } cases[] = {{ChestSource::BattleChests, "3600"},
                 {ChestSource::Quests, "3600"},
                 {ChestSource::Gifts, "-1"},
                 {ChestSource::TrophyRoad, "-1"},
                 {ChestSource::Offers, "-1"}};
    for (const auto& c : cases) {
        hub.Events.clear();
        record.Chests.clear();
        DataContainers::ChestData chest = SlotChest("ready", "400003", 2, ChestState::Unlocked, c.source);
        chest.AcquiredAt = "2024-06-01T10:00:00Z";
        chest.UnlockedAt = "2024-06-01T11:00:00Z";
        AddSlotChest(chest);
        manager->LootboxHarvest(ProfileChest("ready"), ChestType::Common);
        Settle();
        ASSERT_EQ(hub.Events.size(), 1U);
        EXPECT_EQ(hub.Events[0].Text("action"), "end");
        EXPECT_EQ(hub.Events[0].Text("time_left"), c.timeLeft);
    }
}

// The unlock itself must go through without a hub: the chest ends as Acquired, so reporting does
// not stand in the way of the game.
TEST_F(ChestAnalyticObserverTest, NothingIsSentWhileAnalyticsIsNotUp) {
    AnalyticsHub::Uninstall(hub);
    AddSlotChest(SlotChest("waiting", "400003", 0, ChestState::NotAcquired));
    manager->LootboxAcquire(ProfileChest("waiting"));
    Settle();
    EXPECT_TRUE(hub.Events.empty());
    EXPECT_EQ(ProfileChest("waiting")->GetState(), ChestState::Acquired);
}

// Takes a farming chest through both of its reports. With a hub its unlock would send \"receive\"
// and its opening \"end\"; without one both are dropped, and the chest still becomes Unlocked and
// can be harvested.
TEST_F(ChestAnalyticObserverTest, AnUnlockAndAnOpeningWhileAnalyticsIsNotUpSendNothing) {
    Settle();
    AnalyticsHub::Uninstall(hub);
    record.Gems = 50;
    AddUnlockingChest("farmed", "400001");
    manager->LootboxUnlock(ProfileChest("farmed"), nullptr, false);
    Settle();
    ASSERT_EQ(ProfileChest("farmed")->GetState(), ChestState::Unlocked);
    manager->LootboxHarvest(ProfileChest("farmed"), ChestType::Common);
    Settle();
    EXPECT_TRUE(hub.Events.empty());
    EXPECT_TRUE(IdleResets().empty());
    AnalyticsHub::Install(hub);
}

// Chests with an index from 0 to 3 get their own slot, and others go into the first free one. In
// the first row \"b\" with index 7 lands in slot 1, between \"a\" and \"c\". In the second, \"d\"
// with -1 takes slot 2 and is therefore named battle_key_3. With four slots full, \"e\" is left
// out of the list and named by its own index, 4 + 1. Of two chests with index 3, the later one
// stays.
TEST_F(ChestAnalyticObserverTest, TheSlotListFillsFreeSlotsWithChestsOutsideThemAndLeavesOutWhatDoesNotFit) {
    const struct {
        std::vector<std::pair<std::string, std::int32_t>> chests;
        std::vector<std::string> slots;
        std::string placedOfLast;
    } cases[] = {
        {{{"a", 0}, {"b", 7}, {"c", 2}}, {"a", "b", "c", "0"}, "battle_key_3"},
        {{{"a", 0}, {"b", 1}, {"c", 3}, {"d", -1}}, {"a", "b", "d", "c"}, "battle_key_3"},
        {{{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}}, {"a", "b", "c", "d"}, "battle_key_5"},
        {{{"a", 3}, {"b", 3}}, {"0", "0", "0", "b"}, "battle_key_4"},
        // Slot 0 is a slot: its chest takes it, also after one from outside took it first.
        {{{"a", -1}, {"b", 0}}, {"b", "0", "0", "0"}, "battle_key_1"},
        {{{"a", 2}, {"b", 0}}, {"b", "0", "a", "0"}, "battle_key_1"},
    };
    for (const auto& c : cases) {
        record.Chests.clear();
        // The same text serves as guid and template id, because the slot list holds template ids
        // and the rows can then name chests by single letters.
        for (const auto& [id, index] : c.chests) {
            AddSlotChest(SlotChest(id, id, index, ChestState::NotAssembled));
        }
        EXPECT_EQ(ChestAnalyticObserver::GetSlotsIds(*profile), c.slots);
        // The place is asked for the chest added last, so the row's order decides which chest
        // placedOfLast speaks of.
        EXPECT_EQ(ChestAnalyticObserver::GetSlotPlaced(*profile, *profile->Chests().Value().back()), c.placedOfLast);
    }
}

// An unknown source gives the bare index, \"5\" and not 6, unlike the battle_key names. A value
// outside the enum is treated the same way, so a source this client does not know still yields a
// text. Offers is the one row where the name of the source is appended.
TEST_F(ChestAnalyticObserverTest, EachSourceNamesItsPlace) {
    const struct {
        ChestSource source;
        const char* placed;
    } cases[] = {{ChestSource::Unknown, "5"},
                 {ChestSource::AmuletChests, "battle_amulet"},
                 {ChestSource::DailyOffers, "shop_daily"},
                 {ChestSource::Offers, "shop_offer_Offers"},
                 {ChestSource::Instant, "shop_instant"},
                 {ChestSource::Gifts, "support_gift"},
                 {ChestSource::DailyGifts, "quest_daily"},
                 {ChestSource::Quests, "quest_token"},
                 {ChestSource::TrophyRoad, "trophy_road"},
                 {static_cast<ChestSource>(42), "5"}};
    for (const auto& c : cases) {
        Models::ChestModel chest;
        chest.ChestIndex = 5;
        chest.Source = c.source;
        EXPECT_EQ(ChestAnalyticObserver::GetSlotPlaced(*profile, chest), c.placed);
    }
}

// A chest received the given seconds ago by the device's clock, in the profile's time text.
std::string SecondsAgo(int seconds) {
    return TimeUtils::UnixSecondsToInnerTime(TimeUtils::UtcToUnixSeconds(DateTime::UtcNow()) - seconds);
}

// The device's clock may pass a second boundary between the chest's making and its report.
void ExpectWaited(const AnalyticsProperties& event, int seconds) {
    const int reported = std::stoi(event.Text("time_left"));
    EXPECT_GE(reported, seconds);
    EXPECT_LE(reported, seconds + 2);
}

TEST_F(ChestAnalyticObserverTest, ASlotChestArrivingWaitingReportsHowLongAgoItCameAndTheFirstIdleOneResetsTheIdleTime) {
    // Lets the start-up requests finish first, so that they do not mix with those the arriving
    // chests cause.
    Settle();
    DataContainers::ChestData first = SlotChest("first", "400003", 0, ChestState::NotAcquired);
    // Equal times mark a chest that came in ready to wait. The first row of the silent table has
    // an hour between the two, and no arrival is reported for it.
    first.ReceivedAt = first.NotAcquiredAt = SecondsAgo(100);
    AddSlotChest(first);
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Text("action"), "receive");
    EXPECT_EQ(hub.Events[0].Text("item_id"), "400003");
    EXPECT_EQ(hub.Events[0].Text("slot_placed"), "battle_key_1");
    EXPECT_EQ(hub.Events[0].Text("slot_1"), "400003");
    ExpectWaited(hub.Events[0], 100);
    Settle();
    // The wait above comes from the device's clock, while the reset carries the 12:00 of the
    // game's clock.
    EXPECT_EQ(IdleResets(), std::vector<std::int64_t>{UnixAt(12, 0)});

    // A second waiting chest is no longer the first to wait in idle slots.
    DataContainers::ChestData second = SlotChest("second", "400003", 1, ChestState::NotAcquired);
    second.ReceivedAt = second.NotAcquiredAt = SecondsAgo(0);
    AddSlotChest(second);
    ASSERT_EQ(hub.Events.size(), 2U);
    EXPECT_EQ(hub.Events[1].Text("slot_placed"), "battle_key_2");
    Settle();
    // Still the one reset from the first chest: the second reported its arrival but found a chest
    // already waiting.
    EXPECT_EQ(IdleResets().size(), 1U);

    const struct {
        const char* name;
        const char* id;
        ChestState state;
        const char* received;
        const char* notAcquired;
    } silent[] = {
        {"made waiting earlier", "400003", ChestState::NotAcquired, "2024-06-01T10:00:00Z", "2024-06-01T11:00:00Z"},
        {"without its times", "400003", ChestState::NotAcquired, "", ""},
        {"still collecting keys", "400003", ChestState::NotAssembled, "2024-06-01T10:00:00Z", "2024-06-01T10:00:00Z"},
        {"a farming chest", "400001", ChestState::NotAcquired, "2024-06-01T10:00:00Z", "2024-06-01T10:00:00Z"},
    };
    for (const auto& c : silent) {
        SCOPED_TRACE(c.name);
        hub.Events.clear();
        record.Chests.clear();
        // The emptied list is applied before the chest is added again. Otherwise the profile would
        // see \"silent\" as the chest it already holds, and the case would pass without any
        // arrival having taken place.
        profile->UpdateFrom(record);
        DataContainers::ChestData chest = SlotChest("silent", c.id, 2, c.state);
        chest.ReceivedAt = c.received;
        chest.NotAcquiredAt = c.notAcquired;
        AddSlotChest(chest);
        EXPECT_TRUE(hub.Events.empty());
    }
}

// A chest that is Unlocked no longer uses the time, so the waiting one starts a new idle span and
// one reset is sent. An Acquired chest is still unlocking, so nothing is idle and none is sent.
TEST_F(ChestAnalyticObserverTest, AWaitingChestBesideAnOpenableOneIsTheOnlyOneWaitingAndResetsTheIdleTime) {
    for (const ChestState other : {ChestState::Unlocked, ChestState::Acquired}) {
        SCOPED_TRACE(static_cast<int>(other));
        record.Chests.clear();
        profile->UpdateFrom(record);
        Settle();
        // Read before \"other\" comes, so the difference covers both arrivals: one reset in total
        // for the Unlocked case, and none for the Acquired one.
        const std::size_t before = IdleResets().size();
        AddSlotChest(SlotChest("other", "400003", 1, other));
        Settle();
        DataContainers::ChestData waiting = SlotChest("waiting", "400003", 0, ChestState::NotAcquired);
        waiting.ReceivedAt = waiting.NotAcquiredAt = SecondsAgo(0);
        AddSlotChest(waiting);
        Settle();
        EXPECT_EQ(IdleResets().size() - before, other == ChestState::Unlocked ? 1U : 0U)
            << "no idle time while a chest unlocks";
    }
}

// The change from NotAssembled to NotAcquired is reported as the arrival, on the same chest in the
// profile. Its time counts from ReceivedAt, 30 seconds ago, and not from NotAcquiredAt, which is
// now. A farming chest going through the same change sends nothing.
TEST_F(ChestAnalyticObserverTest, AChestCollectingKeysReportsItsArrivalWhenItBecomesReadyToStart) {
    Settle();
    const struct {
        const char* id;
        std::size_t events;
    } cases[] = {{"400003", 1U}, {"400001", 0U}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        hub.Events.clear();
        record.Chests.clear();
        profile->UpdateFrom(record);
        DataContainers::ChestData chest = SlotChest("keys", c.id, 0, ChestState::NotAssembled);
        chest.ReceivedAt = SecondsAgo(30);
        AddSlotChest(chest);
        ASSERT_TRUE(hub.Events.empty());
        record.Chests.back().State = ChestState::NotAcquired;
        record.Chests.back().NotAcquiredAt = SecondsAgo(0);
        profile->UpdateFrom(record);
        ASSERT_EQ(hub.Events.size(), c.events);
        if (c.events != 0U) {
            EXPECT_EQ(hub.Events[0].Text("action"), "receive");
            ExpectWaited(hub.Events[0], 30);
        }
    }
    // A chest taken out of the slots is no longer followed.
    hub.Events.clear();
    DataContainers::ChestData gone = SlotChest("gone", "400003", 1, ChestState::NotAssembled);
    AddSlotChest(gone);
    // Holding the model keeps it alive after the profile drops the chest, so its handlers can
    // still be counted. One fewer means that the observer has let go of it.
    const auto model = ProfileChest("gone");
    const std::size_t followers = model ? model->State().VtHandlers().size() : 0U;
    record.Chests.pop_back();
    profile->UpdateFrom(record);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->State().VtHandlers().size(), followers - 1);
}

// These three chests are outside the slots and have index -1, so their place comes from their
// source. The quest chest and the kill chest are silent while Acquired and report when Unlocked;
// the daily gift reports as soon as it is there. Only the quest chest gives a time: from 11:00 to
// 11:20 makes 1200 seconds.
TEST_F(ChestAnalyticObserverTest, TheQuestTheDailyGiftAndAKillChestReportTheirArrival) {
    Settle();
    // The quest chest arrives when it unlocks, after the time it took.
    DataContainers::ChestData quest = SlotChest("quest", "400003", -1, ChestState::Acquired, ChestSource::Quests);
    quest.AcquiredAt = "2024-06-01T11:00:00Z";
    quest.UnlockedAt = "2024-06-01T11:20:00Z";
    record.QuestChest = quest;
    profile->UpdateFrom(record);
    EXPECT_TRUE(hub.Events.empty());
    record.QuestChest->State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Text("action"), "receive");
    EXPECT_EQ(hub.Events[0].Text("slot_placed"), "quest_token");
    EXPECT_EQ(hub.Events[0].Text("time_left"), "1200");

    // The daily gift chest when it comes; the same chest again, or none, is no arrival.
    hub.Events.clear();
    record.DailyGiftChest = SlotChest("gift", "400003", -1, ChestState::Unlocked, ChestSource::DailyGifts);
    profile->UpdateFrom(record);
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Text("slot_placed"), "quest_daily");
    EXPECT_EQ(hub.Events[0].Text("time_left"), "0");
    // Changing the contents under the same guid updates the gift that was already reported, and
    // removing it brings an empty value. Neither may add an event, so the count stays at 1.
    record.DailyGiftChest->SoftCurrencyAmount = 5;
    profile->UpdateFrom(record);
    record.DailyGiftChest.reset();
    profile->UpdateFrom(record);
    EXPECT_EQ(hub.Events.size(), 1U);

    // A kill chest when it unlocks.
    hub.Events.clear();
    record.ChestsForKills.push_back(SlotChest("kill", "400002", -1, ChestState::Acquired, ChestSource::AmuletChests));
    profile->UpdateFrom(record);
    EXPECT_TRUE(hub.Events.empty());
    record.ChestsForKills.back().State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Text("item_id"), "400002");
    EXPECT_EQ(hub.Events[0].Text("slot_placed"), "battle_amulet");
    EXPECT_EQ(hub.Events[0].Text("time_left"), "0");
}

// The observer has to move its handler from one model to the next. The first chest loses exactly
// one handler when it goes, and the second is checked to be a new model, so its \"receive\" shows
// that the handler was put on again.
TEST_F(ChestAnalyticObserverTest, AQuestChestThatGoesIsNoLongerFollowedAndTheNextOneIs) {
    Settle();
    record.QuestChest = SlotChest("first", "400003", -1, ChestState::Acquired, ChestSource::Quests);
    profile->UpdateFrom(record);
    const auto first = profile->QuestChest().Value();
    const std::size_t followers = first->State().VtHandlers().size();
    ASSERT_GE(followers, 1U);
    record.QuestChest.reset();
    profile->UpdateFrom(record);
    EXPECT_EQ(first->State().VtHandlers().size(), followers - 1);
    record.QuestChest = SlotChest("second", "400003", -1, ChestState::Acquired, ChestSource::Quests);
    profile->UpdateFrom(record);
    ASSERT_NE(profile->QuestChest().Value(), first);
    record.QuestChest->State = ChestState::Unlocked;
    profile->UpdateFrom(record);
    ASSERT_EQ(hub.Events.size(), 1U);
    EXPECT_EQ(hub.Events[0].Text("slot_placed"), "quest_token");
}

// The chest models belong to the profile and outlive the observer, so a handler left on them would
// call into a destroyed component. The quest chest and the kill chest are followed one by one, and
// each must lose one handler.
TEST_F(ChestAnalyticObserverTest, AnObserverThatGoesLeavesTheProfilesChestsAlone) {
    Settle();
    DataContainers::ChestData quest = SlotChest("quest", "400003", -1, ChestState::Acquired, ChestSource::Quests);
    record.QuestChest = quest;
    record.ChestsForKills.push_back(SlotChest("kill", "400002", -1, ChestState::Acquired, ChestSource::AmuletChests));
    profile->UpdateFrom(record);
    const auto questChest = profile->QuestChest().Value();
    const auto killChest = profile->ChestsForKills().Value().back();
    const std::size_t questFollowers = questChest->State().VtHandlers().size();
    const std::size_t killFollowers = killChest->State().VtHandlers().size();
    ASSERT_GE(questFollowers, 1U);
    ASSERT_GE(killFollowers, 1U);
    // Only the observer is destroyed; the manager and the rest of the menu stay. The frame that
    // follows lets the teardown run before the handlers are counted.
    Engine::Object::Destroy(manager->gameObject().GetComponent<ChestAnalyticObserver>());
    Frames(1);
    EXPECT_EQ(questChest->State().VtHandlers().size(), questFollowers - 1);
    EXPECT_EQ(killChest->State().VtHandlers().size(), killFollowers - 1);
    // All three changes would send an arrival if the observer were still there, as the test of
    // these chests above shows, so an empty hub covers the profile's own lists as well as the
    // models.
    record.QuestChest->State = ChestState::Unlocked;
    record.ChestsForKills.back().State = ChestState::Unlocked;
    record.DailyGiftChest = SlotChest("gift", "400003", -1, ChestState::Unlocked, ChestSource::DailyGifts);
    profile->UpdateFrom(record);
    EXPECT_TRUE(hub.Events.empty());
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Both ends of the 32-bit range are
// still accepted, while 2147483648, one past the upper end, gives -1 and is neither clamped nor
// wrapped round.
TEST(ChestAnalyticTimeLeft, WholeSecondsRoundHalvesToEvenAndWhatDoesNotFitIsMinusOne) {
    const struct {
        double seconds;
        std::int32_t expected;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {2.49, 2},
                 {2147483647.0, 2147483647},
                 {-2147483648.0, std::numeric_limits<std::int32_t>::min()},
                 {2147483648.0, -1},
                 {2147483904.0, -1},
                 {-3.0e9, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChestAnalyticObserver::CorrectTimeLeft(c.seconds), c.expected) << c.seconds;
    }
}

// Records each instance change and whether the adapter was subscribed to the manager then.
struct InstanceWatch {
    LootboxManagerModel* Manager = nullptr;
    std::vector<std::pair<LootboxManagerModelAdapter*, LootboxManagerModelAdapter*>> Changes;
    std::vector<bool> Subscribed;
    void Changed(LootboxManagerModelAdapter* from, LootboxManagerModelAdapter* to) {
        Changes.emplace_back(from, to);
        // Snapshot() is null while the event has no handler, so this tells on which side of the
        // subscription the change was announced.
        Subscribed.push_back(Manager->OnLootboxAcquired().Snapshot() != nullptr);
    }
};

// Built on the plain fixture, without a menu, so the adapter made here is the only one whose
// changes are recorded. Expected are null to adapter while the manager has no handler yet, then
// adapter to null while the handler is still there. Whoever follows the instance thus learns of
// the adapter before it can relay anything, and lets go of it before it stops relaying.
TEST_F(ChestsFixture, TheAdapterAnnouncesItselfBeforeItSubscribesAndGoesBeforeItUnsubscribes) {
    InstanceWatch watch;
    watch.Manager = Engine::GameObject::Create("Manager").AddComponent<LootboxManagerModel>();
    LootboxManagerModelAdapter::OnInstanceChanged() += {&watch, &InstanceWatch::Changed};
    Engine::GameObject& object = Engine::GameObject::Create("Adapter");
    auto* adapter = object.AddComponent<LootboxManagerModelAdapter>();
    adapter->Construct(*watch.Manager);
    int relayed = 0;
    adapter->OnLootboxAcquired += [&relayed](ChestPtr) { ++relayed; };
    watch.Manager->OnLootboxAcquired().Invoke(nullptr);
    Engine::Object::DestroyImmediate(&object);
    // Invoked once more after the adapter is gone: `relayed` has to stay at 1, and a handler left
    // behind would be called on a destroyed object.
    watch.Manager->OnLootboxAcquired().Invoke(nullptr);
    // The event is static and `watch` is local, so the handler comes off before the assertions,
    // which may leave the test early.
    LootboxManagerModelAdapter::OnInstanceChanged() -= {&watch, &InstanceWatch::Changed};
    ASSERT_EQ(watch.Changes.size(), 2U);
    EXPECT_EQ(watch.Changes[0], std::make_pair(static_cast<LootboxManagerModelAdapter*>(nullptr), adapter));
    EXPECT_EQ(watch.Changes[1], std::make_pair(adapter, static_cast<LootboxManagerModelAdapter*>(nullptr)));
    EXPECT_EQ(watch.Subscribed, (std::vector<bool>{false, true}));
    EXPECT_EQ(relayed, 1);
    EXPECT_FALSE(watch.Manager->OnLootboxAcquired().Snapshot()) << "gone, it left the manager";
}

// The opening window's tutorial step, as the running menu reports it: through the dialog layer's observer,
// which counts the touches since the last step.
struct TutorialStepHub final : IAnalyticsHub {
    std::vector<AnalyticsProperties> Steps;
    // Other events are let through unchecked, as the dialog layer may log some of its own.
    void LogEvent(int, std::string_view eventName, const AnalyticsProperties& properties) override {
        if (eventName == "tutorial") {
            Steps.push_back(properties);
        }
    }
};

// The step gives no count of its own, so \"2\" can only come from the two touches the observer
// saw. Had the step gone straight to the hub, num_try would read \"0\", which is how the test
// tells the two routes apart.
TEST_F(ChestsFixture, TheOpeningsTutorialStepGoesThroughTheDialogLayersObserverWithItsTouches) {
    TutorialStepHub hub;
    AnalyticsHub::Install(hub);
    Shell::RegisterDialogTemplates();
    Shell::AddDialogLayer(Engine::CreateUIObject("DialogWindows"));
    Frames(1);
    for (int tap = 0; tap < 2; ++tap) {
        // Begin and end of a touch lie in different frames, so the observer can see each tap as a
        // press of its own and not as one that is over before it looks.
        Engine::Input::BeginTouch(0, {10.0F, 10.0F});
        Frames(1);
        Engine::Input::EndTouch(0);
        Frames(2);
    }
    DataContainers::TutorialStepAnalyticsData step;
    step.TutorialType = "interface";
    step.StepKey = "6";
    step.Branch = "open";
    ITutorialStepAnalytics::Instance().UITutorialSendAnalytics(step);
    // Taken out before the first ASSERT, since a failing one returns at once and would leave
    // AnalyticsHub with a hub that no longer exists.
    AnalyticsHub::Uninstall(hub);
    ASSERT_EQ(hub.Steps.size(), 1U);
    EXPECT_EQ(hub.Steps[0].Text("num_try"), "2");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Type: interface. StepKey: 6. Branch: open. NumTry: 2."));
}

} // namespace
} // namespace VT::MainMenu::Lootbox::Testing
