#include "match/session/GameplayFinishReport.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// Each second counts a tick and its loss; a round trip of 0 ms or less is none measured and stays out of its
// centile.
TEST(GameplayFinishReport, ANetworkSampleCountsItsTickAndLossAndOnlyMeasuredRoundTrips) {
    const struct {
        int link;
        int echo;
        std::int64_t links;
        std::int64_t echoes;
    } cases[] = {{-1, -1, 0, 0}, {0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {40, 55, 1, 1}};
    for (const auto& c : cases) {
        GameplayFinishReport report;
        report.AddNetworkSample(c.link, c.echo, 3);
        EXPECT_EQ(report.NetworkTicks, 1) << c.link << " " << c.echo;
        EXPECT_EQ(report.PacketLossSum, 3);
        EXPECT_EQ(report.LinkRTT.Amount(), c.links) << c.link;
        EXPECT_EQ(report.EchoRTT.Amount(), c.echoes) << c.echo;
    }
    GameplayFinishReport report;
    for (int loss : {4, 9, 2}) {
        report.AddNetworkSample(30, 30, loss);
    }
    EXPECT_EQ(report.NetworkTicks, 3);
    EXPECT_EQ(report.PacketLossSum, 15);
    EXPECT_EQ(report.PacketLossMax, 9) << "the highest second's, not the last";
    EXPECT_EQ(report.LinkRTT.Calculate(0.5F), 30);
}

} // namespace
} // namespace VT::Gameplay::Model
