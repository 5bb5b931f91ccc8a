/*
 * Checks how long a chest takes to unlock, what skipping the wait costs, and how chests are named,
 * found and counted as boosted. The same chest can be read from the stored record through
 * ChestRequestUtils or through a ChestModel filled from that record, and several tests ask both
 * and expect equal answers. The fixture sets up two chest types and a cost rate, and Chest builds
 * records around one fixed time. The search tests fill a ProfileData by hand instead and check
 * which entry wins.
 */
#include "profile/model/ChestModel.h"
#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/ChestRequestUtils.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::ProfileTest {
namespace {

using DataContainers::ChestData;
using DataContainers::ChestSource;
using DataContainers::ChestState;
using Models::ChestModel;
using Requests::ChestRequestUtils;

// The largest 32-bit signed value. It is the expected cost when the chest type is unknown or the
// remaining time is TimeSpan::MaxValue, so neither case can pass for a cheap unlock.
constexpr std::int32_t Unaffordable = 2147483647;

struct ChestTimingTest : ProfileFixture {
    // Passed to the duration calls as an argument, so the expected values do not depend on the day
    // the tests run.
    const DateTime now = DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);

    // The 3600 seconds of 400004 are the one hour expected for its chests whose unlock is not
    // running. The friendly name of 400014 makes its unlock free. The rate 2.0 is charged per ten
    // minutes, so one hour is six spans and costs 12.
    ChestTimingTest() {
        ChestType("400004", "\"UnlockingDuration\": 3600, \"FriendlyName\": \"SILVER\"");
        ChestType("400014", "\"UnlockingDuration\": 900, \"FriendlyName\": \"tutorial_tome_name\"");
        ChestController(2.0F);
    }

    // The id is not checked against the registered types, so a test can also build a chest of an
    // unknown type. The wait began 30 minutes before now and ends 25 minutes after it, which gives
    // 55 minutes in full and 25 remaining.
    ChestData Chest(const std::string& id, ChestState state) const {
        ChestData chest;
        chest.GUID = "g-" + id;
        chest.Id = id;
        chest.State = state;
        chest.AcquiredAt = TimeUtils::UtcToInnerTime(now.AddMinutes(-30));
        chest.UnlockedAt = TimeUtils::UtcToInnerTime(now.AddMinutes(25));
        return chest;
    }
    static std::shared_ptr<ChestModel> ModelOf(const ChestData& chest) {
        auto model = std::make_shared<ChestModel>();
        model->UpdateFrom(chest);
        return model;
    }
};

// Runs each row through both readers. A mismatch in one of them means that the two implementations
// have drifted apart, so a rule changed in one has to be changed in the other.
TEST_F(ChestTimingTest, RecordAndModelGiveTheSameDurationsAndCosts) {
    struct Case {
        const char* id;
        ChestState state;
        TimeSpan full;
        TimeSpan remaining;
        std::int32_t cost;
    };
    const TimeSpan largest = TimeSpan::MaxValue();
    // An Acquired chest takes its full duration from its own two dates, 55 minutes, and not from
    // the 3600 or 900 seconds of its type. The 25 minutes left cost 2.5 x 2 = 5, but 0 for the
    // tutorial tome 400014. Unlocked and Harvested chests have nothing left to wait for, while a
    // NotAssembled one has no finite remainder although its full duration is known.
    const Case cases[] = {
        {"400004", ChestState::NotAcquired, TimeSpan(1, 0, 0), TimeSpan(1, 0, 0), 12},
        {"400004", ChestState::Acquired, TimeSpan(0, 55, 0), TimeSpan(0, 25, 0), 5},
        {"400004", ChestState::Unlocked, TimeSpan(1, 0, 0), TimeSpan::Zero(), 0},
        {"400004", ChestState::Harvested, TimeSpan(1, 0, 0), TimeSpan::Zero(), 0},
        {"400004", ChestState::NotAssembled, TimeSpan(1, 0, 0), largest, Unaffordable},
        {"400014", ChestState::Acquired, TimeSpan(0, 55, 0), TimeSpan(0, 25, 0), 0},
        {"missing", ChestState::Acquired, largest, largest, Unaffordable},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        const ChestData record = Chest(c.id, c.state);
        const auto model = ModelOf(record);
        const TimeSpan recordRemaining = ChestRequestUtils::RemainChestUnlockDuration(record, now);

        EXPECT_EQ(ChestRequestUtils::FullChestUnlockDuration(record), c.full) << c.id << " " << int(c.state);
        EXPECT_EQ(model->FullChestUnlockDuration(), c.full) << c.id << " " << int(c.state);
        EXPECT_EQ(recordRemaining, c.remaining) << c.id << " " << int(c.state);
        EXPECT_EQ(model->RemainChestUnlockDuration(now), c.remaining) << c.id << " " << int(c.state);
        EXPECT_EQ(ChestRequestUtils::RemainChestUnlockCost(record, recordRemaining), c.cost)
            << c.id << " " << int(c.state);
        // The model is given the expected remainder rather than its own result, so a wrong
        // duration does not also show up here as a wrong cost.
        EXPECT_EQ(model->RemainChestUnlockCost(c.remaining), c.cost) << c.id << " " << int(c.state);
    }
}

TEST_F(ChestTimingTest, TheCostIsTheCeilingOfTheRateTimesTheTenMinuteSpans) {
    const auto model = ModelOf(Chest("400004", ChestState::Acquired));
    struct Case {
        TimeSpan remaining;
        std::int32_t cost;
    };
    // One second over 25 minutes already raises the cost from 5 to 6, and a single second costs 1.
    // Rounding is towards positive infinity for negative times too: -20 minutes is -2 spans and
    // gives -4, with no clamp at zero. Seven days are 1008 spans and cost 2016.
    const Case cases[] = {
        {TimeSpan(0, 25, 0), 5},   {TimeSpan(0, 25, 1), 6}, {TimeSpan(0, 0, 1), 1},       {TimeSpan::Zero(), 0},
        {TimeSpan(0, -20, 0), -4}, {TimeSpan(0, 10, 0), 2}, {TimeSpan(7, 0, 0, 0), 2016},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model->RemainChestUnlockCost(c.remaining), c.cost) << c.remaining.TotalSeconds() << " s";
    }
}

// The remainder is not cut off at zero, so callers must treat any value up to zero as free instead
// of comparing with zero exactly. Five minutes late is -0.5 spans, which the formula turns into
// -1.
TEST_F(ChestTimingTest, AnAcquiredChestPastItsUnlockTimeHasANegativeRemainderAndIsFree) {
    ChestData chest = Chest("400004", ChestState::Acquired);
    chest.UnlockedAt = TimeUtils::UtcToInnerTime(now.AddMinutes(-5));
    const TimeSpan remaining = ChestRequestUtils::RemainChestUnlockDuration(chest, now);
    EXPECT_EQ(remaining, TimeSpan(0, -5, 0));
    EXPECT_LE(ChestRequestUtils::RemainChestUnlockCost(chest, remaining), 0);
}

// No type 400099 is set up here. Each reader gets its own LogCapture scope, so a message written
// by one cannot satisfy the check for the other.
TEST_F(ChestTimingTest, AMissingTypeIsLoggedWithTheReadersOwnMessage) {
    const ChestData chest = Chest("400099", ChestState::Acquired);
    {
        Engine::LogCapture log;
        // With a known type one minute would cost 1, so this result comes from the missing type
        // and not from the time.
        EXPECT_EQ(ChestRequestUtils::RemainChestUnlockCost(chest, TimeSpan(0, 1, 0)), Unaffordable);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                 "Сундук с идентификатором \"400099\" не присутствует в мировых данных"));
    }
    {
        Engine::LogCapture log;
        EXPECT_EQ(ModelOf(chest)->GetChestServerData(), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Chest with id \"400099\" is not present in RegistryData"));
    }
}

// Type 400014 is named through its friendly name, which is written in lower case while the
// localization key is in upper case. The silver chest ignores its friendly name SILVER: level 4
// selects the league text, and the stage II fills the {0}.
TEST_F(ChestTimingTest, NamesAreTheTutorialTomeOrTheLeagueAndStageOfTheLevel) {
    ThreeLeagues();
    Localize(R"("TUTORIAL_TOME_NAME": "Starter tome", "UI_BATTLE_TOMES_TXT_BRONZE_NAME": "Bronze {0}")");
    ChestData tome = Chest("400014", ChestState::NotAcquired);
    ChestData silver = Chest("400004", ChestState::NotAcquired);
    silver.Level = 4;
    EXPECT_EQ(ChestRequestUtils::GetChestName(tome), "Starter tome") << "the friendly name ignores case";
    EXPECT_EQ(ModelOf(tome)->GetChestName(), "Starter tome");
    EXPECT_EQ(ChestRequestUtils::GetChestName(silver), "Bronze II");
    EXPECT_EQ(ModelOf(silver)->GetChestName(), "Bronze II");
}

// The free tome and a chest in the list share the GUID "same", and the list entry wins although
// the tome was set first.
TEST_F(ChestTimingTest, GetChestDataSearchesTheListsBeforeTheSingleChests) {
    DataContainers::ProfileData record;
    record.FreeTome = Chest("400014", ChestState::NotAcquired);
    record.FreeTome->GUID = "same";
    record.ChestsForKills.push_back(Chest("400004", ChestState::NotAcquired));
    record.ChestsForKills.back().GUID = "same";
    record.QuestChest = Chest("400004", ChestState::Acquired);
    record.QuestChest->GUID = "quest";

    ASSERT_NE(ChestRequestUtils::GetChestData(record, "same"), nullptr);
    // Addresses are compared because the result points into the record itself. Such a pointer no
    // longer holds once the list reallocates or the record is gone.
    EXPECT_EQ(ChestRequestUtils::GetChestData(record, "same"), &record.ChestsForKills.back());
    EXPECT_EQ(ChestRequestUtils::GetChestData(record, "quest"), &*record.QuestChest);
    EXPECT_EQ(ChestRequestUtils::GetChestData(record, "none"), nullptr);
    EXPECT_EQ(ChestRequestUtils::GetChestData(record, "SAME"), nullptr) << "ordinal comparison";
}

// Both the single OpeningChest and the optional list count. The list is left unset for the first
// two checks, so the search has to cope with its absence.
TEST_F(ChestTimingTest, OpeningChestsAreFoundInTheRecord) {
    DataContainers::ProfileData record;
    record.OpeningChest.GUID = "opening";
    EXPECT_TRUE(ChestRequestUtils::IsOpeningChest(record, "opening"));
    EXPECT_FALSE(ChestRequestUtils::IsOpeningChest(record, "queued")) << "a missing list holds nothing";
    record.OpeningChestList.emplace(1).front().GUID = "queued";
    EXPECT_TRUE(ChestRequestUtils::IsOpeningChest(record, "queued"));
}

// The search runs through the cells of all offers in order. The first offer has no matching GUID,
// and the second has two, of which the earlier one with league 1 decides. Without a match the
// result falls back to the player's own LeagueData.
TEST_F(ChestTimingTest, ABoughtChestTakesTheLeagueOfItsOfferCell) {
    ThreeLeagues();
    DataContainers::ProfileData record;
    auto& league = record.LeagueData.emplace();
    league.Number = 2;
    league.StageId = 1;
    auto& offers = record.SpecialOffers.emplace(2);
    offers[0].CellData.emplace(1).front().GUID = "other";
    auto& cells = offers[1].CellData.emplace(2);
    cells[0].GUID = "bought";
    cells[0].League = 1;
    cells[1].GUID = "bought";
    cells[1].League = 2;

    EXPECT_EQ(ChestRequestUtils::GetLeagueFromSpecialOfferData(record, "bought"), 1) << "the first matching cell";
    EXPECT_EQ(ChestRequestUtils::GetLeagueFromSpecialOfferData(record, "unknown"), 7) << "the global league stage";
}

TEST_F(ChestTimingTest, OnlyBattleChestsUnlockedEarlyOrAtOnceAreBoosted) {
    struct Case {
        ChestSource source;
        ChestState state;
        int unlockedAfterMinutes;
        bool boosted;
        TimeSpan saved;
    };
    // AcquiredAt is now, so the minutes are the real wait, set against the one hour of the type.
    // Opening after 30 minutes saves 30, after 60 nothing, and at once the whole hour. An Acquired
    // chest with no wait is boosted but reports no saved time, since only the Unlocked rows give
    // one. The same early unlock from Offers does not count.
    const Case cases[] = {
        {ChestSource::BattleChests, ChestState::Unlocked, 30, true, TimeSpan(0, 30, 0)},
        {ChestSource::BattleChests, ChestState::Unlocked, 60, false, TimeSpan::Zero()},
        {ChestSource::BattleChests, ChestState::Unlocked, 0, true, TimeSpan(1, 0, 0)},
        {ChestSource::BattleChests, ChestState::Acquired, 60, false, TimeSpan::Zero()},
        {ChestSource::BattleChests, ChestState::Acquired, 0, true, TimeSpan::Zero()},
        {ChestSource::Offers, ChestState::Unlocked, 30, false, TimeSpan::Zero()},
    };
    for (const Case& c : cases) {
        ChestData chest = Chest("400004", c.state);
        chest.Source = c.source;
        chest.AcquiredAt = TimeUtils::UtcToInnerTime(now);
        chest.UnlockedAt = TimeUtils::UtcToInnerTime(now.AddMinutes(c.unlockedAfterMinutes));
        const auto model = ModelOf(chest);
        EXPECT_EQ(model->IsBoosted(), c.boosted)
            << int(c.source) << " " << int(c.state) << " " << c.unlockedAfterMinutes;
        EXPECT_EQ(model->GetBoostedTime(), c.saved)
            << int(c.source) << " " << int(c.state) << " " << c.unlockedAfterMinutes;
    }
}

TEST_F(ChestTimingTest, TheModelMirrorsTheRecord) {
    ChestData chest = Chest("400004", ChestState::Acquired);
    chest.KeysCount = 2;
    chest.Cards.emplace(2);
    (*chest.Cards)[0].Id = "c1";
    (*chest.Cards)[1].Id = "c2";
    ChestModel model;
    int stateChanges = 0;
    // Subscribed before the first UpdateFrom, so the step from the initial state to Acquired is
    // the one change counted. The second, identical update must stay silent.
    model.State().OnChanged() += [&](ChestState, ChestState) { ++stateChanges; };
    model.UpdateFrom(chest);
    model.UpdateFrom(chest);
    EXPECT_EQ(stateChanges, 1) << "only a real change is announced";
    EXPECT_EQ(model.KeysCount().Value(), 2);
    ASSERT_EQ(model.Cards().size(), 2u);
    EXPECT_EQ(model.Cards()[1]->Id, "c2");
    EXPECT_EQ(model.UnlockedAt, now.AddMinutes(25));
    // The record has no harvest date, and the model shows that as MinValue. Code that reads
    // HarvestedAt has to test for it before doing arithmetic.
    EXPECT_EQ(model.HarvestedAt, DateTime::MinValue());
}

} // namespace
} // namespace VT::ProfileTest
