/*
 * Plays matches on a server world, some with a client or as a host, and checks when the session
 * changes state, how its timers run and what the peers are shown. A test starts a match with
 * chosen durations, puts avatars straight on the server and advances everything by frames; session
 * and avatar state is then read or altered inside Run, in the world it belongs to. Frame counts
 * are match time: at the default step of Start, 60 frames are one second. A duration far beyond
 * the stepped time, such as 100 s, rules out a time-out as the cause of a transition.
 */
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/transport/ConnectionConfig.h"
#include "match/session/KnownPlayer.h"
#include "match/session/SessionAvatar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

struct GameSessionTest : MatchFixture {

    // The frame time sets how much match time a step covers: 60 steps make a second at the
    // default, 4 at 0.25, which keeps tests of several minutes short.
    void Start(ModeSettings modes, std::int32_t type = 0, double frameTime = 1.0 / 60.0) {
        StartMatch({.Modes = modes, .Type = type, .FrameTime = frameTime});
    }
    // An avatar on the server, connected, initialised and ready unless told otherwise.
    TestAvatar* AddAvatar(const std::string& userId, bool ready = true) {
        // The flags are set before Spawn, so the session cannot meet a half-prepared avatar. With
        // ready false the avatar is still initialised but neither connected nor ready. The
        // returned pointer belongs to the server's world, so later changes to it go through
        // server->Run as well.
        return server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(AvatarTemplate);
            auto* avatar = object->GetComponent<TestAvatar>();
            avatar->_userId = userId;
            avatar->_isInitialized = true;
            avatar->_isConnected = ready;
            avatar->_isReady = ready;
            server->Server()->Spawn(*object);
            return avatar;
        });
    }
    GameSessionState State() {
        return server->Run([&] { return session->State.Get(); });
    }
    // Takes a pointer to member, so one helper reads whichever synchronised timer a test names,
    // for example &GameSession::RemainGameDuration.
    float Remain(Engine::SyncVar<float> GameSession::*member) {
        return server->Run([&] { return (session->*member).Get(); });
    }
};

TEST_F(GameSessionTest, CreatedCountsDownOnlyOnceSomePlayerIsConnectedInitialisedAndReady) {
    Start({.Created = 2, .MaximumPlayers = 6});
    TestAvatar* waiting = AddAvatar("u1", false);
    // 300 frames are 5 s, well over the 2 s of Created, so a clock that ran without a ready player
    // would have left the state by now.
    harness->Step(300);
    EXPECT_EQ(State(), GameSessionState::Created);
    EXPECT_FLOAT_EQ(Remain(&GameSession::RemainCreatedDuration), 2.0F) << "nobody ready: the clock stands";

    server->Run([&] {
        waiting->_isConnected = true;
        waiting->_isReady = true;
    });
    // One second of the two has to pass here: the state must still be Created with the timer below
    // 2. The 120 frames allowed below cover the second that is left, with one to spare.
    harness->Step(60);
    EXPECT_EQ(State(), GameSessionState::Created) << "one of six, and the count-down runs";
    EXPECT_LT(Remain(&GameSession::RemainCreatedDuration), 2.0F);
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::PreStart; }, 120))
        << "the time-out starts the match with whoever is there";
}

TEST_F(GameSessionTest, EnoughReadyPlayersOrTwoWithForceStartLeaveCreatedAtOnce) {
    struct Case {
        bool force;
        int ready;
        GameSessionState expected;
    };
    // With room for three, two ready players are too few unless the start is forced, one is too
    // few even then, and three start without force. Created lasts 100 s and three frames are
    // stepped, so the time-out plays no part in the result.
    for (const Case& c : {Case{false, 2, GameSessionState::Created}, Case{true, 2, GameSessionState::PreStart},
                          Case{true, 1, GameSessionState::Created}, Case{false, 3, GameSessionState::PreStart}}) {
        Start({.Created = 100, .MaximumPlayers = 3});
        server->Run([&] { session->IsForceStartGame = c.force; });
        for (int i = 0; i < c.ready; ++i) {
            AddAvatar("u" + std::to_string(i));
        }
        // An avatar that is present but not ready. In the case of two ready without force it makes
        // three avatars in all, so a session that counted avatars instead of ready ones would
        // start wrongly.
        AddAvatar("late", false);
        harness->Step(3);
        EXPECT_EQ(State(), c.expected) << "force " << c.force << ", ready " << c.ready;
    }
}

TEST_F(GameSessionTest, AvatarsAppearFourAndAHalfSecondsAfterPreStartStaggeredOnEveryClient) {
    Start({.Created = 100, .PreStart = 1, .MaximumPlayers = 4});
    Peer& client = harness->AddClient("watcher");
    for (int i = 0; i < 4; ++i) {
        AddAvatar("u" + std::to_string(i));
    }
    double preStartAt = 0;
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::PreStart; }, 10));
    preStartAt = server->Run([] { return Engine::Time::timeAsDouble(); });
    // Seven seconds cover the last appearance: 4.5 s for the first and three gaps of 0.25 s put
    // the fourth near 5.25 s.
    harness->Step(60 * 7);
    const std::vector<double> at = client.Run([] { return AppearedAt(); });
    ASSERT_EQ(at.size(), 4U);
    // The appearance is timed in the client's world and PreStart in the server's, so this
    // difference relies on both clocks showing the same time.
    const double first = at[0] - preStartAt - 4.5;
    EXPECT_NEAR(first, 0.01, 2.0 / 60) << "the call comes 4.5 s after PreStart, past the 1 s pre-start";
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_NEAR(at[i] - at[0], 0.25 * static_cast<double>(i), 1.5 / 60) << i;
    }
    EXPECT_TRUE(server->Run([] { return AppearedAt().empty(); })) << "the dedicated server shows nothing";
}

TEST_F(GameSessionTest, TheTutorialsForcedAppearanceShowsEachAliveAvatarTwiceOneAfterAnother) {
    StartMatch({.Host = true});
    AddAvatar("a");
    AddAvatar("b");
    TestAvatar* dead = AddAvatar("c");
    // Marked dead before ForceAppear is called, so the avatar is spawned like the others and its
    // alive flag alone keeps it out of the expected lines.
    server->Run([&] { dead->_isAlive = false; });
    harness->Step(2);
    server->Run([&] { session->ForceAppear(); });
    harness->Step(20);
    // After 20 frames a single appearance is logged, which shows that the avatars come one after
    // another; showing both at once would already give "appear b".
    EXPECT_EQ(server->Run([] { return Seen(); }), (std::vector<std::string>{"appear a"}));
    harness->Step(120);
    std::vector<std::string> seen = server->Run([] { return Seen(); });
    // Sorting leaves the order of the repeats open and checks the counts: two appearances for each
    // living avatar.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"appear a", "appear a", "appear b", "appear b"}))
        << "only the alive, and the task is over";
}

// Names the peer's own avatar, as its local start does.
struct OwnAvatar : SessionAvatar {
    using SessionAvatar::SetMy;
};

TEST_F(GameSessionTest, ADevelopersBotStandsTwoUnitsInFrontOfTheOwnAvatarFacingItsWay) {
    StartMatch({.Host = true});
    TestAvatar* mine = AddAvatar("a");
    server->Run([&] {
        // Clears the own avatar first, so the refusal below does not depend on what an earlier
        // start has set.
        OwnAvatar::SetMy(nullptr);
        EXPECT_FALSE(session->SpawnBotInFrontOfMe(true)) << "no avatar of its own";
        // A yaw of 90 degrees turns forward from +z to +x, so two units ahead of (1, 0, 1) is (3,
        // 0, 1). A bot placed along the world's z axis would end at z = 3 and fail.
        mine->transform().setPosition({1, 0, 1});
        mine->transform().setRotation(Engine::Quaternion::Euler(0, 90, 0));
        OwnAvatar::SetMy(mine);
        ASSERT_TRUE(session->SpawnBotInFrontOfMe(true));
        // The new bot is read as the last known player, so this relies on SpawnBotInFrontOfMe
        // appending to the list.
        const KnownPlayer& bot = *session->GetKnownPlayers().back();
        EXPECT_TRUE(bot.IsBot && bot.HasFixedSpawn && !bot.AutoShoot);
        EXPECT_NEAR(bot.FixedSpawnPosition.x, 3, 1e-4);
        EXPECT_NEAR(bot.FixedSpawnPosition.z, 1, 1e-4);
        EXPECT_NEAR(Engine::Quaternion::Angle(bot.FixedSpawnRotation, Engine::Quaternion::Euler(0, 90, 0)), 0, 0.01);
    });
}

TEST_F(GameSessionTest, AClientPresentAtTheSessionsSpawnWaitsForTheServersModeType) {
    Modes() = {.Created = 1000, .MaximumPlayers = 6};
    // The harness is built by hand instead of through Start because the order is the point: the
    // client joins first and the session is created afterwards. The client then holds a session
    // before it knows the mode type, and must wait for it without logging that no mode exists.
    harness = std::make_unique<WorldHarness>(MatchOptions());
    server = &harness->StartServer();
    Peer& early = harness->AddClient("early");
    Engine::LogCapture capture;
    session = StartSession(*server, 7);
    harness->Step(5);
    EXPECT_FALSE(capture.Contains("no game mode"));
    EXPECT_EQ(early.Run([] {
        GameMode* mode = GameSession::Instance()->GetGameMode();
        // The -1 stands for no mode, so a client that has not built one yet fails the comparison
        // with 7 instead of dereferencing null.
        return mode ? mode->Type() : -1;
    }),
              7);
}

TEST_F(GameSessionTest, TimeFrozenStopsEveryTimerAndTransition) {
    Start({.Created = 100, .PreStart = 1, .Game = 1, .PreFinish = 1, .Finish = 1, .MaximumPlayers = 2});
    AddAvatar("u1");
    AddAvatar("u2");
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::InProgress; }, 120));
    server->Run([&] { session->TimeFrozen = true; });
    const float remain = Remain(&GameSession::RemainGameDuration);
    // 600 frames are 10 s against a fight of 1 s. If the freeze missed the fight's timer or its
    // transition, the state would have moved on long before.
    harness->Step(600);
    EXPECT_EQ(State(), GameSessionState::InProgress);
    EXPECT_FLOAT_EQ(Remain(&GameSession::RemainGameDuration), remain);
    server->Run([&] { session->TimeFrozen = false; });
    // Once unfrozen, at most 1 s of fight, 1 s of PreFinish and 1 s of Finish remain, about 180
    // frames, so 400 are ample. It also shows that the frozen timer resumes rather than restarting
    // the match.
    EXPECT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::Ended; }, 400));
}

TEST_F(GameSessionTest, DuelSuddenDeathTellsClientsOfOvertimeOnlyWithTwoAlive) {
    // MaximumPlayers equals the number of avatars, so both rounds start as soon as all are ready
    // and differ just in how many are alive when sudden death comes.
    for (int alive : {2, 3}) {
        Start({.Type = 7, .Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = alive}, 7, 0.25);
        Peer& client = harness->AddClient("watcher");
        for (int i = 0; i < alive; ++i) {
            AddAvatar("u" + std::to_string(i));
        }
        ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::InProgress; }, 40));
        // At 0.25 s a frame these 820 frames are 205 s of fighting. Game lasts 1000 s, so the
        // fight's own end cannot come first.
        harness->Step(4 * 205);
        EXPECT_TRUE(server->Run([&] { return session->HadSuddenDeath; }));
        std::vector<std::string> seen = client.Run([] { return Seen(); });
        // State changes are logged among the same lines; they are dropped so that the comparison
        // covers the order of the appearances and announcements alone.
        std::erase_if(seen, [](const std::string& line) { return line.rfind("state", 0) == 0; });
        std::vector<std::string> expected = {"start-enabling", "appear u0", "appear u1"};
        if (alive == 3) {
            expected.push_back("appear u2");
        }
        expected.push_back("sudden death");
        if (alive == 2) {
            expected.push_back("overtime");
        }
        EXPECT_EQ(seen, expected) << alive << " alive";
        // Holds for three alive too: the client knows of the sudden death in both rounds, and the
        // overtime line depends on the number alive.
        EXPECT_TRUE(client.Run([] { return GameSession::Instance()->IsDuelResurrectSuddenDeath(); }));
    }
}

TEST_F(GameSessionTest, OutsideDuelsTheSuddenDeathTimerNeverMoves) {
    Start({.Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = 2}, 0, 0.25);
    AddAvatar("u1");
    AddAvatar("u2");
    // 210 s, longer than the 205 s that bring sudden death to a duel in the test above, so a timer
    // that ran in this mode would show.
    harness->Step(4 * 210);
    EXPECT_FLOAT_EQ(server->Run([&] { return session->DuelResurrectSuddenDeathTime(); }), 0.0F);
    EXPECT_FALSE(server->Run([&] { return session->HadSuddenDeath; }));
}

TEST_F(GameSessionTest, ASecondSessionIsRefusedAndInertAndTheFirstsEndRaisesTerminated) {
    Start({});
    Engine::LogCapture capture;
    int terminated = 0;
    Engine::GameObject* second = server->Run([&] {
        GameSession::GameSessionTerminated().Subscribe([&] { ++terminated; });
        Engine::GameObject* made = Engine::Object::Instantiate(SessionTemplate);
        EXPECT_EQ(GameSession::Instance(), session);
        EXPECT_TRUE(capture.Contains("Two GameSessions can't exist at the same time."));
        return made;
    });
    // Gives the refused session frames in which it could start a mode or send its type, so the
    // checks below are not passed merely because it had no time to act.
    harness->Step(2);
    server->Run([&] {
        const GameSession* refused = second->GetComponent<GameSession>();
        EXPECT_EQ(refused->GetGameMode(), nullptr) << "a refused session starts nothing";
        EXPECT_FALSE(refused->IsGameModeTypeSend.Get());
        // The refused session goes first: its end must neither clear the instance nor raise the
        // event, both of which belong to the first session. DestroyImmediate takes effect within
        // the call, so the results can be checked on the next lines.
        Engine::Object::DestroyImmediate(second);
        EXPECT_EQ(GameSession::Instance(), session);
        EXPECT_EQ(terminated, 0);
        Engine::Object::DestroyImmediate(&session->gameObject());
        EXPECT_EQ(GameSession::Instance(), nullptr);
    });
    EXPECT_EQ(terminated, 1);
}

TEST_F(GameSessionTest, AModeTypeWithoutAGameModeLogsAndStaysInCreated) {
    // Capturing begins before Start because the message may be logged while the session starts.
    Engine::LogCapture capture;
    // A type the scene data defines no mode for.
    Start({.Created = 1, .MaximumPlayers = 1}, 99);
    AddAvatar("u1");
    // Both ways out of Created would be open by now: the one player needed is ready, and 200
    // frames exceed the 1 s time-out. The missing mode is what holds the state.
    harness->Step(200);
    EXPECT_EQ(State(), GameSessionState::Created);
    EXPECT_TRUE(capture.Contains("no game mode of type 99"));
    EXPECT_EQ(server->Run([&] { return session->GetGameMode(); }), nullptr);
}

TEST_F(GameSessionTest, ForcingTheEndFromOutsideEndsTheFightAtTheNextFrame) {
    Start({.Created = 100, .PreStart = 1, .Game = 100, .MaximumPlayers = 2});
    AddAvatar("u1");
    AddAvatar("u2");
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::InProgress; }, 120));
    server->Run([&] { session->RemainGameDuration = 0.0F; });
    harness->Step(1);
    EXPECT_EQ(State(), GameSessionState::PreFinished);
    EXPECT_EQ(server->Run([&] { return session->HasWinner(); }), false) << "two alive: time ran out, no winner";
}

TEST_F(GameSessionTest, TheFightsEndLogsTheFramesItRanAndTheProcesssCpuOverThem) {
    Engine::LogCapture log;
    Start({.Created = 100, .PreStart = 1, .Game = 100, .MaximumPlayers = 2});
    AddAvatar("u1");
    AddAvatar("u2");
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::InProgress; }, 120));
    const auto frame = [&] { return server->Run([] { return Engine::Time::frameCount(); }); };
    const std::int64_t from = frame();
    // Another thread's work counts too, as the host's bill counts it.
    constexpr std::chrono::milliseconds Spun{40};
    // A new thread's CPU time starts near zero, so this one burns about 40 ms of its own. It is
    // joined before the match steps on, which puts all of that work inside the measured fight.
    std::thread([&] {
        while (Engine::ThreadCpuTime() < Spun) {
        }
    }).join();
    harness->Step(30);
    EXPECT_FALSE(log.Contains("[Server] the fight ran")) << "only its end tells";
    server->Run([&] { session->RemainGameDuration = 0.0F; });
    harness->Step(1);
    ASSERT_EQ(State(), GameSessionState::PreFinished);
    // Other Info lines may be captured as well, so the list is cut down to the fight's before its
    // size is checked.
    std::vector<std::string> lines = log.Messages(Engine::LogLevel::Info);
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("[Server] the fight ran"); });
    ASSERT_EQ(lines.size(), 1U);
    long long frames = 0;
    long long milliseconds = 0;
    double perFrame = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(),
                          "[Server] the fight ran %lld frames on %lld ms of the process's CPU, %lf us a frame", &frames,
                          &milliseconds, &perFrame),
              3)
        << lines[0];
    // The 30 steps and the one that ends the fight make 31 frames. With 40 ms of CPU over them the
    // line would give about 1290 us a frame.
    EXPECT_EQ(frames, frame() - from) << "the frames the server ran, not the seconds' worth";
    EXPECT_GE(milliseconds, Spun.count());
    // Whole milliseconds, and tenths of a microsecond a frame.
    EXPECT_NEAR(perFrame * static_cast<double>(frames) / 1000.0, static_cast<double>(milliseconds),
                1.0 + 0.05 * static_cast<double>(frames) / 1000.0);
    harness->Step(200);
    EXPECT_EQ(std::ranges::count_if(log.Messages(Engine::LogLevel::Info),
                                    [](const std::string& line) { return line.starts_with("[Server] the fight ran"); }),
              1)
        << "once a fight";
}

TEST_F(GameSessionTest, AFightEndedFromOutsideTheSessionLogsNoCostThenOrLater) {
    Engine::LogCapture log;
    Start({.Created = 100, .PreStart = 1, .Game = 100, .PreFinish = 1, .MaximumPlayers = 2});
    AddAvatar("u1");
    AddAvatar("u2");
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::InProgress; }, 120));
    harness->Step(10);
    // As the tutorial ends its fight: the session never sees the fight's last frame.
    server->Run([&] { session->State = GameSessionState::PreFinished; });
    // Waits through PreFinished and on to Finished, so a cost line written late, at a following
    // transition, would be caught as well as one written at once.
    ASSERT_TRUE(harness->StepUntil([&] { return State() == GameSessionState::Finished; }, 600));
    EXPECT_FALSE(log.Contains("[Server] the fight ran")) << "no figure over frames it did not see end";
}

TEST_F(GameSessionTest, TheStateTravelsOnTheReliableSecondChannelAtMostEveryThirdOfASecond) {
    const Engine::NetworkClass& table = GameSession::StaticNetworkClass();
    EXPECT_EQ(table.Channel(), 2);
    EXPECT_FLOAT_EQ(table.SendInterval(), 0.3F);
    // The channel number is an index into the default configuration's list. Reordering that list
    // would change how the state is delivered without touching the session, and this line would
    // tell.
    EXPECT_EQ(Engine::ConnectionConfig{}.Channels.at(2), Engine::QosType::ReliableOrdered);
}

} // namespace
} // namespace VT::MatchTest
