/*
 * Checks that ResetUtility::Reset clears the static match state of the world it runs in. Statics
 * are read and written inside World::Run, which selects the world they belong to, so one test can
 * hold two independent sets of them. The first test dirties the statics by hand and compares them
 * with their defaults after the reset; the second lets a real join set the client's controller and
 * then resets.
 */
#include "core/lifetime/ResetUtility.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "match/session/GameSession.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionAvatar.h"
#include "testing/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

TEST(MatchSoftReset, ASoftResetReturnsTheMatchStaticsOfItsWorldToTheirDefaults) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "client");
    Engine::World other(std::make_shared<Engine::ManualClock>(), "server");
    // The same value, 7, goes into the second world, so a reset that reached beyond its own world
    // would show in the last check.
    other.Run([] { GameSession::GameModeTypeStatic(7); });
    world.Run([] {
        GameSession::GameModeTypeStatic(7);
        GameSession::NormalLeavingGame(true);
        GameSession::GameSessionTerminated().Subscribe([] {});
        PlayerController::Spectator(true);
        PlayerController::LastGameLiftPlayerSessionId("psess-1");
        PlayerController::OnPlayerControllerEnters().Subscribe([](PlayerController*) {});
        SessionAvatar::OnPlayerCreated().Subscribe([](SessionAvatar*) {});
        SessionAvatar::PlayersByNetIds()[7] = nullptr;

        Engine::LogCapture capture;
        ResetUtility::Reset();
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0U) << "every registration names a described static";
        EXPECT_EQ(GameSession::GameModeTypeStatic(), 0);
        EXPECT_FALSE(GameSession::NormalLeavingGame());
        EXPECT_TRUE(GameSession::GameSessionTerminated().Empty());
        EXPECT_FALSE(PlayerController::Spectator());
        EXPECT_EQ(PlayerController::LastGameLiftPlayerSessionId(), "");
        EXPECT_TRUE(PlayerController::OnPlayerControllerEnters().Empty());
        EXPECT_TRUE(SessionAvatar::OnPlayerCreated().Empty());
        EXPECT_TRUE(SessionAvatar::PlayersByNetIds().empty());
    });
    EXPECT_EQ(other.Run([] { return GameSession::GameModeTypeStatic(); }), 7) << "another world keeps its own";
}

TEST(MatchSoftReset, AClientForgetsItsOwnControllerOfTheLastMatch) {
    MatchTest::Modes() = MatchTest::ModeSettings{};
    Engine::Testing::WorldHarness harness(MatchTest::MatchOptions());
    Engine::Testing::Peer& server = harness.StartServer();
    MatchTest::StartSession(server);
    Engine::Testing::Peer& client = MatchTest::Join(harness, "u1");
    // ASSERT stops the test if the controller does not appear; otherwise the null check after the
    // reset would pass with nothing to clear.
    ASSERT_TRUE(harness.StepUntil([&] { return client.Run([] { return PlayerController::My() != nullptr; }); }, 300));
    client.Run([] {
        ResetUtility::Reset();
        EXPECT_EQ(PlayerController::My(), nullptr);
    });
}

} // namespace
} // namespace VT
