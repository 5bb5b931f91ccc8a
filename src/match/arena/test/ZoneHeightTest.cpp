/*
 * Checks how the zone's height moves through its stages on the server and how clients keep up with
 * it. Begin takes the schedule, starts a match with two clients and keeps the server's BaseLava,
 * while each client is asked for its own copy. Tests wait for a stage, step a known number of
 * seconds and compare the height with the share of the fall that has passed. Both sides run their
 * own timer, so the cases also cover late joining, resuming and the end of the fight, where the
 * two could drift apart.
 */
#include "match/arena/BaseLava.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/Application.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/RingHexSystemModel.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Testing::Peer;

struct ZoneHeightTest : ArenaMatch {
    Peer* first = nullptr;
    RingHexSystemModel* rings = nullptr;
    BaseLava* lava = nullptr;

    // The schedule must be in ringData before the zone is spawned. Stage n moves from heights[n -
    // 1] to heights[n] within fallFor[n - 1] seconds, so heights needs one entry more than the
    // other two lists.
    void Begin(std::vector<float> fallIn, std::vector<float> fallFor, std::vector<float> heights) {
        ringData = std::make_shared<DataContainers::RingHexSystemData>();
        ringData->GroundFallTime = std::move(fallIn);
        ringData->TimesChangeState = std::move(fallFor);
        ringData->StageProgress = std::move(heights);
        StartMatch();
        rings = SpawnZone();
        lava = server->Run([&] { return rings->GetComponent<BaseLava>(); });
        first = &Join("u1");
        Join("u2");
        UntilInProgress();
    }
    // Gives null while the peer has no zone yet. HeightOn uses the result unchecked, so call that
    // only once the zone exists on the peer.
    static BaseLava* LavaOn(Peer& peer) {
        return peer.Run([] { return Engine::Object::FindObjectOfType<BaseLava>(); });
    }
    static float HeightOn(Peer& peer) {
        BaseLava* local = LavaOn(peer);
        return peer.Run([&] { return local->Position(); });
    }
    // Steps until the server's zone is in the stage.
    void UntilStage(int stage) {
        // Also passes when the stage has already gone by. The limit of 3000 frames is 50 seconds,
        // enough for the short schedules used here.
        ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return lava->_stage.Get() >= stage; }); }, 3000));
    }
    // Turns seconds into whole frames at 60 a second, so 1.5 becomes 90.
    void Seconds(float seconds) { harness->Step(static_cast<int>(std::lround(seconds * 60.0F))); }
};

TEST_F(ZoneHeightTest, ClientsFollowTheFallWithTheTimerResetBeforeTheStage) {
    Begin({2, 2}, {3, 3}, {0, 1, 2});
    BaseLava* local = LavaOn(*first);
    std::vector<float> timerAtFall;
    first->Run([&] {
        // A marker the timer would not hold by itself this early; reading 0 in the handler proves
        // the reset came first.
        local->_timer = 50;
        RingHexSystemModel::Instance()->EventOnGroundFallOnClient.Subscribe(
            [&](std::int32_t, std::int32_t) { timerAtFall.push_back(local->_timer); });
    });
    UntilStage(1);
    harness->Step(2);
    EXPECT_EQ(timerAtFall, std::vector<float>{0}) << "the start of the fall reached the client before the stage";
    Seconds(1.5F);
    // 1.5 of 3 seconds is half of the way from 0 to 1. The tolerance covers the few frames by
    // which stage and timer may differ.
    EXPECT_NEAR(HeightOn(*first), 0.5F, 0.05F);
    EXPECT_NEAR(HeightOn(*server), 0.5F, 0.05F);
    Seconds(2);
    for (Peer* peer : {server, first}) {
        EXPECT_FLOAT_EQ(HeightOn(*peer), 1);
        // At height 1 the radius has lost a third of the 20 m it can shrink: 25 - 6.67 = 18.33.
        EXPECT_NEAR(peer->Run([] { return LavaChecker::Instance()->Radius(); }), 25 - 20.0F / 3.0F, 1e-3F);
    }
    EXPECT_TRUE(server->Run([&] { return lava->ReachedTargetPosition(); }));
}

// After 1 of 4 seconds the height is 3 + (1 - 3) * 0.25 = 2.5. Starting from any other entry would
// miss this value.
TEST_F(ZoneHeightTest, AFallingZoneMovesFromItsStagesStartEntryWithoutAJump) {
    Begin({2}, {4}, {3, 1});
    UntilStage(1);
    Seconds(1);
    for (Peer* peer : {server, first}) {
        EXPECT_NEAR(HeightOn(*peer), 2.5F, 0.05F) << "a quarter of the way from 3 down to 1";
    }
}

TEST_F(ZoneHeightTest, TheHeightTakesItsEndValueInTheLastHalfPercentAndArrivesOnTheNextFrame) {
    Begin({1}, {10}, {0, 1});
    UntilStage(1);
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return lava->_timer >= 9.9F; }); }, 1200));
    EXPECT_LT(HeightOn(*server), 1);
    // 9.95 of 10 seconds is 99.5 %, where the height jumps to its end value. The step from 9.9
    // takes about three frames, so 10 are plenty.
    ASSERT_TRUE(harness->StepUntil([&] { return server->Run([&] { return lava->_timer >= 9.95F; }); }, 10));
    server->Run([&] {
        EXPECT_LT(lava->_timer, 10);
        EXPECT_FLOAT_EQ(lava->Position(), 1);
        EXPECT_FALSE(lava->ReachedTargetPosition());
    });
    // The timer is still short of 10 after this frame, so arrival follows from the height and not
    // from the full time.
    harness->Step(1);
    EXPECT_TRUE(server->Run([&] { return lava->ReachedTargetPosition(); }));
}

TEST_F(ZoneHeightTest, TheHeightFreezesOnceTheMatchLeavesItsFight) {
    Begin({1}, {4}, {0, 2});
    UntilStage(1);
    Seconds(1);
    server->Run([&] { session->State = GameSessionState::PreFinished; });
    // The client must have received the new state before the heights are sampled, as until then
    // its zone keeps moving.
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            return first->Run([] { return GameSession::Instance()->State.Get() == GameSessionState::PreFinished; });
        },
        60));
    const float server0 = HeightOn(*server);
    const float client0 = HeightOn(*first);
    Seconds(1);
    EXPECT_FLOAT_EQ(HeightOn(*server), server0);
    EXPECT_FLOAT_EQ(HeightOn(*first), client0);
    // About 0.5 of the 2 units were covered, so the zone stopped in the middle of a fall and not
    // at its end.
    EXPECT_LT(server0, 1.0F);
}

TEST_F(ZoneHeightTest, ALateJoinerStartsAtTheSettledHeightAndCatchesUpWithTheServersTimer) {
    Begin({1, 1, 1}, {1, 1, 8}, {0, 1, 2, 3});
    UntilStage(3);
    // Three of the last stage's 8 seconds put the server at about 2.375 when the client joins.
    Seconds(3);
    Peer& late = harness->AddClient("late");
    float firstHeight = -1;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            BaseLava* local = LavaOn(late);
            if (local) {
                firstHeight = late.Run([&] { return local->Position(); });
            }
            return local != nullptr;
        },
        60));
    harness->Step(1);
    firstHeight = HeightOn(late);
    EXPECT_GT(firstHeight, 2.0F) << "not back at the first stage's height";
    Seconds(2);
    // A timer started from zero on joining would lag by at least 3/8 = 0.375, which is more than
    // the tolerance allows.
    EXPECT_NEAR(HeightOn(late), HeightOn(*server), 0.2F) << "moving on with the server's stage clock";
    EXPECT_GT(HeightOn(late), firstHeight);
}

TEST_F(ZoneHeightTest, AResumedClientAsksForTheZoneStateAtMostOnceASecond) {
    Begin({1}, {1}, {0, 1});
    UntilStage(1);
    // The one-second fall is over, so nothing but an answer from the server moves the client's
    // height away from the wrong value.
    Seconds(2);
    BaseLava* local = LavaOn(*first);
    // Puts a wrong height on the client, pauses and resumes it, and returns the height six frames
    // later: 1 if the server answered, -5 if not.
    auto wrongThenResume = [&] {
        first->Run([&] {
            local->Position(-5);
            Engine::Application::NotifyPause(true);
            Engine::Application::NotifyPause(false);
        });
        harness->Step(6);
        return HeightOn(*first);
    };
    EXPECT_FLOAT_EQ(wrongThenResume(), 1) << "the server's answer puts the height right";
    EXPECT_FLOAT_EQ(wrongThenResume(), -5) << "a second request within a second is not answered";
    Seconds(1);
    EXPECT_FLOAT_EQ(wrongThenResume(), 1);
    first->Run([&] {
        local->Position(-5);
        Engine::Application::NotifyPause(true);
    });
    harness->Step(6);
    EXPECT_FLOAT_EQ(HeightOn(*first), -5) << "pausing asks nothing";
}

} // namespace
} // namespace VT::ArenaTest
