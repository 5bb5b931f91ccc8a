/*
 * Checks the bot and arena records through small JSON texts and through members set by name. Read
 * builds a record from JSON, while SetMember reaches members that the JSON does not fill or that
 * are private. The expectations pin down fallbacks, boundary values and defaults, so a changed
 * default in a record shows up here.
 */
#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "engine/log/Log.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

namespace VT::DataContainers {
namespace {

using Testing::Read;
using Testing::SetMember;

// The name "rune" is listed twice and the first value, 0.7, must win over 9. An unknown name gives
// 0, and the value missing from the JSON keeps its default of -0.2.
TEST(BotRecords, AggressionValuesByName) {
    auto aggression = Read<AI::BotAggressionData>(
        R"({"AgressionParams": [{"Param": "rune", "Value": 0.7}, {"Param": "rune", "Value": 9}]})");
    EXPECT_FLOAT_EQ(aggression.GetAgressionValue("rune"), 0.7F);
    EXPECT_FLOAT_EQ(aggression.GetAgressionValue("other"), 0);
    EXPECT_FLOAT_EQ(aggression.CastDisableAggressionValue, -0.2F);
}

// The bot level is a zero-based index held to the end of the list: in {1, 2, 3}, level 1 gives 2
// and level 10 gives the last, 3. An empty list and one never set both give 0, but a rarity
// outside the enumeration gives 1.
TEST(BotRecords, CardLevelsByRarityAndBotLevel) {
    AI::BotCardLevelProvider levels;
    SetMember(levels, "_epics", NullableList<std::int32_t>(std::vector<std::int32_t>{1, 2, 3}));
    SetMember(levels, "_rares", NullableList<std::int32_t>(std::vector<std::int32_t>{}));
    EXPECT_EQ(levels.GetLevel(CardRarity::Epic, 10), 3);
    EXPECT_EQ(levels.GetLevel(CardRarity::Epic, 1), 2);
    EXPECT_EQ(levels.GetLevel(CardRarity::Rare, 0), 0);
    EXPECT_EQ(levels.GetLevel(CardRarity::Common, 0), 0);
    EXPECT_EQ(levels.GetLevel(static_cast<CardRarity>(9), 0), 1);
}

TEST(BotRecords, QuotesCapsAndRatings) {
    auto profile = Read<AI::BotCommunicationProfile>(R"({"AllowMessages": [{"Allow": true, "Text": 21}]})");
    EXPECT_TRUE(profile.GetById(QuoteId::WellPlayed).Allow);
    // A quote not in the list comes back as a default message, not allowed and with the text
    // Hello.
    const AI::Message missing = profile.GetById(QuoteId::Sorry);
    EXPECT_FALSE(missing.Allow);
    EXPECT_EQ(missing.Text, QuoteId::Hello);

    auto caps =
        Read<BotRatingCapsData>(R"({"Caps": [{"PlayerRating": 1000, "Cap": 3}, {"PlayerRating": 2000, "Cap": 5}]})");
    // The cap comes from the first entry whose PlayerRating is above the given rating. So 999 gets
    // 3, 1000 already moves on to the next entry and gets 5, and 2000, past the last entry, gets
    // 1.
    EXPECT_EQ(caps.GetLimitedBotRating(999), 3);
    EXPECT_EQ(caps.GetLimitedBotRating(1000), 5);
    EXPECT_EQ(caps.GetLimitedBotRating(2000), 1);

    auto rating =
        Read<AI::BotRatingData>(R"({"botDifficultySettings": [{"WinRatingChange": 4, "LoseRatingChange": -2}]})");
    ASSERT_TRUE(rating.BotDifficultySettings);
    ASSERT_EQ(rating.BotDifficultySettings->size(), 1U);
    // The JSON keys differ from the member names: WinRatingChange fills WinRatingDelta, and
    // LoseRatingChange fills LoseRatingDelta.
    EXPECT_EQ((*rating.BotDifficultySettings)[0].WinRatingDelta, 4);
    EXPECT_EQ((*rating.BotDifficultySettings)[0].LoseRatingDelta, -2);
    EXPECT_FLOAT_EQ((*rating.BotDifficultySettings)[0].ManaRegen, 1.5F);
    EXPECT_EQ(rating.DeltaByMax(4), 6);

    // Another renamed key: RecalculatePathTime fills UpdateRandomPositionTime.
    EXPECT_FLOAT_EQ(Read<AI::BotMovementData>(R"({"RecalculatePathTime": 7})").UpdateRandomPositionTime, 7);
    auto scorer = Read<BotSpellScorer>(R"({"isAvoiding": {"Points": 2}, "MultipleEnemiesInRange": {"Points": 1}})");
    EXPECT_FLOAT_EQ(scorer.IsAvoiding.Points, 2);
    // Only Points was given, so Count and Range must keep their defaults.
    EXPECT_EQ(scorer.MultipleEnemiesInRange.Count, 2);
    EXPECT_FLOAT_EQ(scorer.MultipleEnemiesInRange.Range, 5);
}

// Picks count from 1. With {3, 2}, pick 2 gives 2 and later picks repeat the last value, while
// pick 0 gives 0 and logs one error.
TEST(ArenaRecords, ManaPointPicksModesAndAccess) {
    ManaRegenPointData point;
    EXPECT_FLOAT_EQ(point.GetRegentAmount(1), 1);
    EXPECT_FLOAT_EQ(point.GetRegentAmount(5), 1);
    SetMember(point, "_regenByPickCount", std::vector<float>{3, 2});
    EXPECT_FLOAT_EQ(point.GetRegentAmount(2), 2);
    EXPECT_FLOAT_EQ(point.GetRegentAmount(3), 2);
    {
        // The inner block ends the capture right after the one call that should log.
        Engine::LogCapture log;
        EXPECT_FLOAT_EQ(point.GetRegentAmount(0), 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1U);
    }

    EXPECT_TRUE(point.CheckGameMode(-1));
    EXPECT_FALSE(point.CheckGameMode(0)) << "ALL answers for -1 only";
    SetMember(point, "AvaibleGameMode", ManaRegenPointData::GameMode::FFA);
    EXPECT_TRUE(point.CheckGameMode(0));
    EXPECT_FALSE(point.CheckGameMode(1));
    // In these casts the stored value is one above the mode it accepts: 3 accepts mode 2, and 8
    // accepts mode 7.
    SetMember(point, "AvaibleGameMode", static_cast<ManaRegenPointData::GameMode>(3));
    EXPECT_TRUE(point.CheckGameMode(2));
    EXPECT_FALSE(point.CheckGameMode(7));
    SetMember(point, "AvaibleGameMode", static_cast<ManaRegenPointData::GameMode>(8));
    EXPECT_TRUE(point.CheckGameMode(7));

    EXPECT_TRUE(point.HaveAccess(false));
    SetMember(point, "PickUpAccess", ManaRegenPointData::Access::ALLY);
    EXPECT_FALSE(point.HaveAccess(false));
    EXPECT_TRUE(point.HaveAccess(true));
    SetMember(point, "PickUpAccess", ManaRegenPointData::Access::ENEMY);
    EXPECT_TRUE(point.HaveAccess(false));
    // An access value outside the enumeration refuses even an ally.
    SetMember(point, "PickUpAccess", static_cast<ManaRegenPointData::Access>(5));
    EXPECT_FALSE(point.HaveAccess(true));
}

// The underscored tables in the JSON must be ignored on reading, so the mode check fails until
// SetMember fills _modes, and they must stay out of the written keys as well.
TEST(ArenaRecords, PrivateTablesAreNotInTheBackendsJson) {
    auto table = Read<ManaRegenTime>(R"({"GUID": "g", "_modes": [1], "_timePoints": [{"TimeMark": 3}]})");
    EXPECT_EQ(table.GUID, "g");
    EXPECT_FALSE(table.IsAvaibleGameMode(1));
    EXPECT_TRUE(table.TimePoints().empty());
    SetMember(table, "_modes", std::vector<std::int32_t>{0, 1});
    EXPECT_TRUE(table.IsAvaibleGameMode(1));
    EXPECT_EQ(Testing::Keys(Testing::Written(table)), (std::vector<std::string>{"GUID", "ManaRegenTimes"}));

    AirdropData airdrop;
    EXPECT_FLOAT_EQ(airdrop.InitialDelayRange.y, 30);
    EXPECT_EQ(airdrop.CountLimit, 1);
    EXPECT_FLOAT_EQ(HealthPackData{}.HealPercent, 0.25F);
}

// Health is 0 unless the data gives it, and both members must be written back, Id first.
TEST(ArenaRecords, APropRecordCarriesItsHealth) {
    EXPECT_EQ(PropsServerData{}.FullHealth, 0);
    auto prop = Read<PropsServerData>(R"({"Id": "barrel", "FullHealth": 300})");
    EXPECT_EQ(prop.Id, "barrel");
    EXPECT_EQ(prop.FullHealth, 300);
    EXPECT_EQ(Testing::Keys(Testing::Written(prop)), (std::vector<std::string>{"Id", "FullHealth"}));
}

} // namespace
} // namespace VT::DataContainers
