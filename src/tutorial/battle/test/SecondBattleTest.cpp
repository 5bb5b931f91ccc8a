#include "tutorial/battle/SecondBigStep.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "match/bots/behaviours/WorldReferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace VT::Tutorial {
namespace {

// The win's report joins whether the player killed (a knock-down is no kill) and whether its shield came up.
TEST(SecondBattleTest, TheWinsReportNamesTheKillAndTheShield) {
    for (const auto& [kills, shield, branch] :
         {std::tuple{0, false, "kill0_withoutshield"}, std::tuple{1, false, "kill2_withoutshield"},
          std::tuple{2, true, "kill2_withshield"}, std::tuple{0, true, "kill0_withshield"}}) {
        EXPECT_EQ(SecondBigStep::WinBranch(kills, shield), branch) << kills << " kills, shield " << shield;
    }
    EXPECT_EQ(SecondBigStep::SuddenDeathBranch(true), "kill1");
    EXPECT_EQ(SecondBigStep::SuddenDeathBranch(false), "kill0");
    EXPECT_EQ(SecondBigStep::SuddenDeathInfoBranch(true), "script1");
    EXPECT_EQ(SecondBigStep::SuddenDeathInfoBranch(false), "script2");
}

// The bot's movement switches are the scores the tutorial's scorers read: on is exactly their top score, and
// the script's switches leave the third one alone.
TEST(SecondBattleTest, TheBotsSwitchesAreOnOnlyAtTheTopScore) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([] {
        ResetUtility::Reset();
        SecondBigStep::BotToCenter(true);
        SecondBigStep::BotLeavesRune(false);
        EXPECT_EQ(WorldReferences::SpecialBotToCenter(), 20000);
        EXPECT_EQ(WorldReferences::BotsToRing(), 0);
        EXPECT_EQ(WorldReferences::SpecialBotToPosition(), 0);
        for (const auto& [score, on] : {std::pair{19999, false}, std::pair{20000, true}, std::pair{20001, false}}) {
            WorldReferences::BotsToRing() = score;
            EXPECT_EQ(SecondBigStep::BotLeavesRune(), on) << score;
        }
    });
}

} // namespace
} // namespace VT::Tutorial
