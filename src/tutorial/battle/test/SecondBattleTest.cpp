#include "tutorial/battle/SecondBigStep.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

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
            WorldReferences::SpecialBotToCenter() = score;
            EXPECT_EQ(SecondBigStep::BotLeavesRune(), on) << score;
            EXPECT_EQ(SecondBigStep::BotToCenter(), on) << score;
        }
    });
}

// The trap waits its 8 s first, one half-second check at a time, and only then asks for the player 3 m away
// from its spawn; a player still near the spawn keeps it waiting.
TEST(SecondBattleTest, TheTrapSpringsOnceItsDelayIsOverAndThePlayerHasLeftTheSpawn) {
    const auto checksUntilSprung = [](const std::vector<float>& distances) {
        float timer = SecondBigStep::TrapDelay;
        for (std::size_t check = 0; check < distances.size(); ++check) {
            if (SecondBigStep::TrapTick(timer, distances[check])) {
                return static_cast<int>(check) + 1;
            }
        }
        return 0;
    };
    // Far away from the start: the first check that can spring it is the one at 8 s, the sixteenth.
    EXPECT_EQ(checksUntilSprung(std::vector<float>(40, 10)), 16);
    for (const auto& [distance, sprung] : {std::pair{2.99F, false}, std::pair{3.0F, true}, std::pair{3.01F, true}}) {
        std::vector<float> distances(16, 10);
        distances.back() = distance;
        EXPECT_EQ(checksUntilSprung(distances) == 16, sprung) << distance << " m at the 8 s check";
    }
    // Near the spawn for 20 s, then 3 m away: the first check after the move springs it.
    std::vector<float> stays(40, 1);
    stays.push_back(3.5F);
    EXPECT_EQ(checksUntilSprung(stays), 41);
}

// The bot's hand is arranged by the deck: each deck card's entry is where the hand holds it.
TEST(SecondBattleTest, TheBotsHandOrderFindsEachDeckCardInTheHand) {
    const std::vector<std::string> deck{"200002", "200026", "200003", "200017", "200011", "200009"};
    for (const auto& [cards, order] :
         {std::pair{deck, std::vector<int>{0, 1, 2, 3, 4, 5}},
          std::pair{std::vector<std::string>{"200009", "200011", "200017", "200003", "200026", "200002"},
                    std::vector<int>{5, 4, 3, 2, 1, 0}},
          std::pair{std::vector<std::string>{"200026", "200002", "200003", "200017", "200011", "200009"},
                    std::vector<int>{1, 0, 2, 3, 4, 5}}}) {
        EXPECT_EQ(SecondBigStep::HandOrder(deck, cards), order) << testing::PrintToString(cards);
    }
}

struct SecondBattleScriptTest : testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    SecondBigStep* script = nullptr;
    std::vector<std::string> reports;
    int warnings = 0;

    template <class F> void Run(F&& body) {
        runtime.Run([&] {
            ResetUtility::Reset();
            Engine::GameObject& root = Engine::GameObject::Create("Script");
            script = root.AddComponent<SecondBigStep>();
            Engine::GameObject& report = Engine::GameObject::Create("SuddenDeathInfo");
            script->_suddenDeathInfoAnalytic = report.AddComponent<GameplayTutorialAnalytics>();
            script->_suddenDeathInfoAnalytic->OnAnalyticsSended.Subscribe([this](const std::string&, const std::string&,
                                                                                 const std::string& branch,
                                                                                 int) { reports.push_back(branch); });
            script->OnShowSuddenDeathTimer.AddListener([this] { ++warnings; });
            body();
        });
    }
};

// The warning comes 60 s before sudden death, only while watched, and once; its report says whether the bot
// was knocked down before.
TEST_F(SecondBattleScriptTest, TheSuddenDeathWarningComesSixtySecondsAheadOnce) {
    Run([this] {
        script->_duelResurrectSuddenDeathTime = 150;
        script->CheckSuddenDeathWarning(95);
        EXPECT_EQ(warnings, 0) << "not watched yet";
        script->WatchSuddenDeath();
        for (const auto& [elapsed, shown] :
             {std::pair{89.9F, 0}, std::pair{90.0F, 1}, std::pair{90.1F, 1}, std::pair{120.0F, 1}}) {
            script->CheckSuddenDeathWarning(elapsed);
            EXPECT_EQ(warnings, shown) << "after " << elapsed << " s of the duel";
        }
        EXPECT_FALSE(script->SuddenDeathWaiting());
        EXPECT_EQ(reports, std::vector<std::string>{"script2"}) << "the bot was never knocked down";
    });
}

// The health pack step's report at the rune's coming keeps its branch: a later report of the step names it too.
TEST_F(SecondBattleScriptTest, TheHealthPackReportStoresItsBranch) {
    Run([this] {
        auto* analytics = Engine::GameObject::Create("HealthPack").AddComponent<GameplayTutorialAnalytics>();
        analytics->AnalyticsData.Branch = "scene";
        analytics->OnAnalyticsSended.Subscribe([this](const std::string&, const std::string&, const std::string& branch,
                                                      int) { reports.push_back(branch); });
        script->_healPackAnalytic = analytics;
        script->CreateRune();
        analytics->Send();
        EXPECT_EQ(reports, (std::vector<std::string>{"none", "none"})) << "no pack was picked up";
    });
}

// The first ring fall only opens the shrinking; every later one takes the bot off the rune.
TEST_F(SecondBattleScriptTest, OnlyTheRingFallsAfterTheFirstSendTheBotAtThePlayer) {
    Run([this] {
        for (const bool leavesRuneAfter : {true, false, false}) {
            SecondBigStep::BotLeavesRune(true);
            script->OnPlayZoneFall();
            EXPECT_EQ(SecondBigStep::BotLeavesRune(), leavesRuneAfter);
        }
    });
}

} // namespace
} // namespace VT::Tutorial
