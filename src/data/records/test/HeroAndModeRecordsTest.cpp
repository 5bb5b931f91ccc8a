/*
 * Covers the hero balance, the game mode conversions and configs, the integer range and the map
 * records. The hero tests set lists directly on a fresh record and check the answers together with
 * the errors logged for lists that are too short. The mode tests fix the numbers and names
 * exchanged with the backend, and the fallback config for a mode that isn't listed. The map tests
 * check which entry wins when several match.
 */
#include "data/records/GameModeRecords.h"
#include "data/records/MapRecords.h"
#include "data/records/PlayerServerData.h"
#include "engine/log/Log.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

namespace VT::DataContainers {
namespace {

using Testing::Read;

TEST(PlayerServerData, HealthAnswersAreBoundedBelowAndOutsideTheListLogged) {
    PlayerServerData hero;
    hero.Health = std::vector<std::int32_t>{2000, 900, 2200, 2600};
    EXPECT_EQ(hero.GetHealth(0), 2000);
    // The listed 900 is below the floor of 1000, so the floor is returned.
    EXPECT_EQ(hero.GetHealth(1), 1000) << "MinimalHealth";
    EXPECT_EQ(hero.GetSpiritHealth(0), 400);
    // Spirit health grows in proportion to health, starting from 400: 400 * 2600 / 2000 = 520.
    EXPECT_EQ(hero.GetSpiritHealth(3), 520);

    Engine::LogCapture log;
    // Index 4 is one past the end, and the 3v3 list was never set. Both answer with the floor and
    // log one error each, so a bad level doesn't stop the caller.
    EXPECT_EQ(hero.GetHealth(4), 1000);
    EXPECT_EQ(hero.Get3v3Health(0), 1000);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2U);
}

TEST(PlayerServerData, SpiritHealthWithoutAPositiveFirstHealthIsUnscaled) {
    Engine::LogCapture log;
    PlayerServerData hero;
    // The floor is lowered to 0 so that it can't lift the first health above zero. The scaling
    // divides by that first value, so here the base 400 is returned unscaled and an error is
    // logged.
    hero.MinimalHealth = 0;
    hero.Health = std::vector<std::int32_t>{0, 500};
    EXPECT_EQ(hero.GetSpiritHealth(1), 400);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "level-0 health"));
}

TEST(PlayerServerData, FictitiousRatingFollowsTheCurve) {
    PlayerServerData hero;
    // Up to 1800 the rating is shown as it is. From there each stretch counts less: half up to
    // 2400, a quarter up to 3200 and a tenth beyond. For 4000 that is 1800 + 300 + 200 + 80 =
    // 2380.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1000, 1000}, {1800, 1800}, {2000, 1900}, {2400, 2100},
                                                           {3000, 2250}, {3200, 2300}, {4000, 2380}};
    for (auto [real, shown] : cases) {
        EXPECT_EQ(hero.GetFictitiousRating(real), shown) << real;
    }

    Engine::LogCapture log;
    hero.FictitiousRatingCoefK = std::vector<float>{0.5F};
    // Only the first stretch still has a slope, so 3000 gives 1800 + 300 = 2100.
    EXPECT_EQ(hero.GetFictitiousRating(3000), 2100) << "missing slopes add nothing";
    hero.FictitiousRatingMax = std::vector<std::int64_t>{};
    // Without any bounds there is no curve, and the real rating is returned.
    EXPECT_EQ(hero.GetFictitiousRating(3000), 3000);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2U);
}

TEST(PlayerServerData, MaxLevelColoursAndFormerNames) {
    PlayerServerData hero;
    EXPECT_EQ(hero.GetMaxLevel(), 0);
    hero.LevelupExperience = std::vector<std::int32_t>{0, 10, 20};
    // The top level is the number of entries, not the last index.
    EXPECT_EQ(hero.GetMaxLevel(), 3);
    hero.PlayerColors = std::vector<Engine::Color>{Engine::Color::red};
    EXPECT_EQ(hero.GetPlayerColors().size(), 1U);
    // GetPlayerColors keeps the list it made on its first call, so edits to PlayerColors after
    // that are not seen.
    hero.PlayerColors->push_back(Engine::Color::blue);
    EXPECT_EQ(hero.GetPlayerColors().size(), 1U) << "made once";

    // The JSON name differs from the member name: MoveSpeed fills theMs.
    EXPECT_FLOAT_EQ(Read<PlayerMovementData>(R"({"MoveSpeed": 6.5})").theMs, 6.5F);
}

TEST(GameModeType, ConvertsToAndFromTheBackendNames) {
    // Names must match exactly, including case: "duel" gives 0 just as an unknown or empty name
    // does. Three TEAM3x3 names share mode 1, so converting back can't restore which one it was.
    const std::pair<const char*, std::int32_t> fromServices[] = {{"TUTORIAL1x5", 4},
                                                                 {"TUTORIAL2x4", 5},
                                                                 {"TUTORIAL3x3", 6},
                                                                 {"TEAM3x3", 1},
                                                                 {"TEAM3x3PVE", 1},
                                                                 {"TEAM3x3SILVER", 1},
                                                                 {"DUEL", 7},
                                                                 {"DUEL_PVE", 8},
                                                                 {"DUEL_PVE_FAST", 9},
                                                                 {"DUEL_MASTER", 10},
                                                                 {"duel", 0},
                                                                 {"FFA", 0},
                                                                 {"", 0}};
    for (auto [name, mode] : fromServices) {
        EXPECT_EQ(VT::GameModeType::FromServices(name), mode) << name;
    }
    // Numbers without a backend name, including 2, 3 and negative ones, become FFA.
    const std::pair<std::int32_t, const char*> toServices[] = {{0, "FFA"},          {1, "TEAM3x3"},     {2, "FFA"},
                                                               {3, "FFA"},          {4, "TUTORIAL1x5"}, {7, "DUEL"},
                                                               {10, "DUEL_MASTER"}, {11, "FFA"},        {-1, "FFA"}};
    for (auto [mode, name] : toServices) {
        EXPECT_EQ(VT::GameModeType::ToServices(mode), name) << mode;
    }
    // The duel modes are 7 to 10; 6 and 11 check the numbers just outside.
    EXPECT_TRUE(VT::GameModeType::IsDuel(8));
    EXPECT_FALSE(VT::GameModeType::IsDuel(6));
    EXPECT_FALSE(VT::GameModeType::IsDuel(11));
    EXPECT_TRUE(VT::GameModeType::IsTeamBattle(1));
    EXPECT_FALSE(VT::GameModeType::IsTeamBattle(0));
}

TEST(GameModeServerData, AnUnlistedModeGetsTheDefaultConfig) {
    auto modes = Read<GameModeServerData>("{}");
    Testing::SetMember(modes, "Configs", std::vector<GameModeConfig>{GameModeConfig{}});
    // The listed config is a default one, found under mode 0 with 3 lives. The fallback has 1
    // life, so the two can be told apart.
    EXPECT_EQ(modes.GetConfig(0).Respawn.LifeCount, 3);

    const GameModeConfig fallback = modes.GetConfig(7);
    // The fallback reports mode 1 although 7 was asked for, so a caller can't rely on Mode
    // matching its request.
    EXPECT_EQ(fallback.Mode, 1);
    EXPECT_EQ(fallback.Respawn.LifeCount, 1);
    EXPECT_FLOAT_EQ(fallback.Respawn.RespawnTime, 0);
    EXPECT_TRUE(fallback.Feature.RuneSystem);
    ASSERT_TRUE(fallback.Feature.MagicBoxPoint);
    EXPECT_FLOAT_EQ(fallback.Feature.MagicBoxPoint->CaptureRadius, 3);
    // The copy in fallback keeps the first point alive, so the second can't reuse its address.
    // Separate points mean that a change made by one caller doesn't reach another.
    EXPECT_NE(modes.GetConfig(7).Feature.MagicBoxPoint, fallback.Feature.MagicBoxPoint) << "new on every call";
}

TEST(MinMaxInt, ContainsBothEnds) {
    AI::MinMaxInt range{2, 4};
    EXPECT_TRUE(range.Contains(2));
    EXPECT_TRUE(range.Contains(4));
    EXPECT_FALSE(range.Contains(5));
    for (int i = 0; i < 20; ++i) {
        const int drawn = range.Random();
        // Random leaves out the upper end although Contains includes it, so 4 is never drawn from
        // 2 to 4.
        EXPECT_TRUE(drawn == 2 || drawn == 3);
    }
}

TEST(MapRecords, LookUpsByIdentifierAndMode) {
    auto maps = Read<MapViewData>(R"({"Maps": [{"Id": "Arena_Ice"}, {"Id": "arena_ice"}]})");
    // Case is ignored, so both maps match and the first in the list wins. The result points into
    // Maps and is valid only while that vector isn't changed.
    EXPECT_EQ(maps.GetById("ARENA_ICE"), &maps.Maps[0]);
    EXPECT_EQ(maps.GetById("Arena_Fire"), nullptr);

    MapSoundData sound;
    sound.FFA = std::make_shared<IntensityByCircle>();
    sound.TEAM = std::make_shared<IntensityByCircle>();
    sound.DUEL = std::make_shared<IntensityByCircle>();
    EXPECT_EQ(sound.ByMode(7), sound.DUEL);
    EXPECT_EQ(sound.ByMode(1), sound.TEAM);
    // Only mode 7 gets the duel sound; mode 8 falls to FFA even though GameModeType::IsDuel
    // accepts it.
    EXPECT_EQ(sound.ByMode(8), sound.FFA);

    auto plan = Read<IntensityByCircle>(R"({"Options": [{"Circle": 1, "RemainTime": 5, "Intensity": 0.5},
        {"Circle": 2, "RemainTime": 1}, {"Circle": 1, "RemainTime": 3, "Intensity": 1}]})");
    // Entries of circle 1 come back as pairs of remaining time and intensity, in document order
    // and not sorted.
    EXPECT_EQ(plan.GetIntensity(1), (std::vector<std::pair<float, float>>{{5.0F, 0.5F}, {3.0F, 1.0F}}));
}

} // namespace
} // namespace VT::DataContainers
