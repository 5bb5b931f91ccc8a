#include "match/session/GameplayFinishReport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace VT::Gameplay::Model {
namespace {

// The match type a report keeps for each game mode type, at the edges of the team and duel ranges.
TEST(GameplayFinishReport, TheMatchTypeIsTeamBattleForTeamsDuelFromSevenToTenAndFreeForAllElse) {
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "ffa"}, {0, "ffa"},  {1, "teambattle"}, {2, "ffa"},   {3, "ffa"},
        {6, "ffa"},  {7, "duel"}, {8, "duel"},       {10, "duel"}, {11, "ffa"},
    };
    for (const auto& [mode, type] : cases) {
        EXPECT_EQ(GameplayFinishReport::MatchTypeOf(mode), type) << mode;
    }
}

} // namespace
} // namespace VT::Gameplay::Model
