// The game modes: acceptance per kind, team assignment, bot ids, win checks, the team battle's tavern, fast
// death and points, and the spawn freeze every mode starts an avatar with.
#include "testing/match/CombatFixture.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameModeFFA.h"
#include "match/session/GameModeTeam.h"
#include "match/session/GameModeTutorial.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/ScorePoint.h"
#include "match/session/Team.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;
using Gameplay::Model::DamageAgent;

// Builds the player a test puts into the list, with user, squad and preferred team in that order:
// Known("b", "s", "team2") is b of squad s who prefers team 2.
std::shared_ptr<KnownPlayer> Known(const std::string& userId, const std::string& squad = {},
                                   const std::string& preferred = {}) {
    auto player = std::make_shared<KnownPlayer>();
    player->UserId = userId;
    player->SquadId = squad;
    player->PreferredTeam = preferred;
    return player;
}

struct AcceptanceTest : MatchTest::MatchFixture {
    std::shared_ptr<MatchTest::FakeBackend> backend = std::make_shared<MatchTest::FakeBackend>();

    // Asked inside the client's own world, as My() is that client's controller. A client that has
    // none yet counts as Guest, so a failed arrival shows up as a wrong role and not as a crash.
    PlayerControllerRole RoleOn(Peer& client) {
        return client.Run(
            [] { return PlayerController::My() ? PlayerController::My()->Role() : PlayerControllerRole::Guest; });
    }
};

TEST_F(AcceptanceTest, EachKindTakesNewcomersByItsRulesAndAsksForTheirProfiles) {
    struct Case {
        std::int32_t Type;
        // Roles of the spectator s1, then u1, u2, u3 (two places).
        std::vector<PlayerControllerRole> Roles;
        // Known players as "user:team".
        std::vector<std::string> Known;
        std::vector<std::vector<std::string>> BattleProfiles;
        std::vector<std::vector<std::string>> Profiles;
    };
    using R = PlayerControllerRole;
    // With two places, types 0 and 1 keep the spectator s1 a viewer and give the places to u1 and
    // u2. Types 3 and 2 take s1 as a participant, so u2 already finds the match full. The profile
    // requests differ too: type 0 asks for battle profiles, types 1 and 3 for plain profiles, type
    // 2 for neither. Each participant is asked for in a request of its own.
    const std::vector<Case> cases = {
        {0, {R::Viewer, R::Participant, R::Participant, R::Viewer}, {"u1:u1", "u2:u2"}, {{"u1"}, {"u2"}}, {}},
        {1, {R::Viewer, R::Participant, R::Participant, R::Viewer}, {"u1:team1", "u2:team2"}, {}, {{"u1"}, {"u2"}}},
        {3, {R::Participant, R::Participant, R::Viewer, R::Viewer}, {"s1:s1", "u1:u1"}, {}, {{"s1"}, {"u1"}}},
        {2, {R::Participant, R::Participant, R::Viewer, R::Viewer}, {"s1:s1", "u1:u1"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        // A new backend for each case, so the requests of the case before are not counted again.
        // It must be made before StartMatch, whose server set-up hands it to the services.
        backend = std::make_shared<MatchTest::FakeBackend>();
        StartMatch({.Modes = {.Created = 1000, .MaximumPlayers = 2, .RealModes = true},
                    .Type = c.Type,
                    .ServerSetUp = [this] { MatchServices::Current().Backend = backend; }});
        Peer& spectator = harness->AddClient("s1");
        spectator.Run([&] {
            // The spectator flag and the user id are set before AddPlayer, so that they are in
            // force when the client asks to join.
            PlayerController::Spectator(true);
            MatchServices::Current().LocalUserId = [] { return std::string("s1"); };
            spectator.Client()->AddPlayer();
        });
        harness->Step(10);
        // A braced list is evaluated from left to right, so u1, u2 and u3 arrive in that order;
        // who gets the last place depends on it.
        std::vector<Peer*> peers{&spectator, &Arrive("u1"), &Arrive("u2"), &Arrive("u3")};
        std::vector<R> roles;
        for (Peer* peer : peers) {
            roles.push_back(RoleOn(*peer));
        }
        EXPECT_EQ(roles, c.Roles);
        std::vector<std::string> known;
        for (const auto& player : OnServer([&] { return session->GetKnownPlayers(); })) {
            known.push_back(player->UserId + ":" + player->TeamId);
        }
        EXPECT_EQ(known, c.Known);
        std::vector<std::vector<std::string>> battle;
        for (const auto& request : backend->BattleProfileRequests) {
            battle.push_back(request.Ids);
        }
        EXPECT_EQ(battle, c.BattleProfiles);
        EXPECT_EQ(backend->ProfileRequests, c.Profiles);
    }
}

TEST_F(AcceptanceTest, BotIdsAreBotAndFourDigitsDrawnAgainWhileAKnownPlayerHoldsOne) {
    StartMatch({.Modes = {.Created = 1000, .MaximumPlayers = 6, .RealModes = true}});
    OnServer([&] {
        // The seed makes the draw repeatable: the first number drawn after it becomes the id of a
        // known player, and seeding again below makes SpawnBot meet that same number first.
        Engine::Random::InitState(7);
        const std::string first = "bot" + std::to_string(Engine::Random::Range(1000, 10000));
        session->SetKnownPlayersOnServer({Known(first)}, false);
        Engine::Random::InitState(7);
        const std::optional<std::string> id =
            session->SpawnBot(true, Engine::Vector3(1, 2, 3), Engine::Quaternion::identity, true);
        ASSERT_TRUE(id);
        EXPECT_NE(*id, first) << "the held id is drawn again";
        // Three letters and four digits. The range starts at 1000 and stops short of 10000, so
        // there is no shorter or longer number.
        ASSERT_EQ(id->size(), 7U);
        EXPECT_EQ(id->substr(0, 3), "bot");
        const int number = std::stoi(id->substr(3));
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 9999);
        // The new bot is the last of the known players, behind the one put there by hand. Its team
        // is its own id, and the spawn point and flags given to SpawnBot are kept on its record.
        const KnownPlayer& bot = *session->GetKnownPlayers().back();
        EXPECT_EQ(bot.TeamId, *id);
        EXPECT_TRUE(bot.IsBot);
        EXPECT_TRUE(bot.HasFixedSpawn);
        EXPECT_TRUE(bot.AutoShoot);
        EXPECT_EQ(bot.FixedSpawnPosition, Engine::Vector3(1, 2, 3));
    });
}

TEST_F(AcceptanceTest, TeamAssignmentKeepsSquadsTogetherAndChargesTheTeamTheRuleChose) {
    struct Case {
        std::string Name;
        std::int32_t Maximum;
        std::vector<std::shared_ptr<KnownPlayer>> Players;
        // "user:team" in the reordered list.
        std::vector<std::string> Expected;
    };
    // In the third case the squad of three is charged to team 1 and fills its three places,
    // although b goes to team 2 by preference. So d and e both find room only in team 2, which
    // ends with three players against two. Were b charged to team 2, that team would have room for
    // only two more and team 1 for one.
    const std::vector<Case> cases = {
        {"a squad of three and three singles",
         6,
         {Known("d"), Known("a", "s"), Known("e"), Known("b", "s"), Known("c", "s"), Known("f")},
         {"a:team1", "b:team1", "c:team1", "d:team2", "e:team2", "f:team2"}},
        {"five places: two for team 1, three for team 2",
         5,
         {Known("x", "p"), Known("y", "p"), Known("z")},
         {"z:team1", "x:team2", "y:team2"}},
        {"a preferred team is kept while the room is charged to the team chosen",
         6,
         {Known("a", "s"), Known("b", "s", "team2"), Known("c", "s"), Known("d"), Known("e")},
         {"a:team1", "c:team1", "b:team2", "d:team2", "e:team2"}},
    };
    StartMatch({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> result = OnServer([&] {
            // A fresh mode for each case, so that nothing of the last one's places carries over;
            // the match itself is started only once.
            auto* mode = Engine::GameObject::Create("team mode").AddComponent<GameModeTeam>();
            mode->_maximumPlayerCount = c.Maximum;
            // A copy, because AssignTeams reorders the list it is given. The players in it are
            // shared with the table, so their TeamId is written there too; no two cases share a
            // player.
            KnownPlayers players = c.Players;
            mode->AssignTeams(players);
            std::vector<std::string> out;
            for (const auto& player : players) {
                out.push_back(player->UserId + ":" + player->TeamId);
            }
            return out;
        });
        // Compared in order: the reordered list has the players of team 1 ahead of those of team
        // 2.
        EXPECT_EQ(result, c.Expected);
    }
}

// Real avatars with the real damage agent in a running match of the real modes.
struct ModeMatchTest : CombatTest::CombatFixture {
    // The mode and its timings have to be set before StartCombat, which starts the match from
    // them. Calling it again starts another match, which the tests with several cases rely on.
    void Run(std::int32_t matchType, int maximumPlayers = 2) {
        modeType = matchType;
        modes = {.Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = maximumPlayers, .RealModes = true};
        StartCombat();
    }
    void UntilInProgress() {
        // Waits at most 400 steps for the server's state. A failed ASSERT leaves only this helper,
        // so the calling test still goes on to its own checks.
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 400));
    }
    // Through the team battle's spirit form too.
    void Kill(Player* player) {
        OnServer([&] {
            DamageAgent* agent = AgentOf(player);
            // Both protections are lifted first: an avatar is godlike during the spawn freeze and
            // ignores damage after a revival, and either would swallow the hits.
            agent->IsGodlike = false;
            agent->IgnoreDamage = false;
            // One hit may only turn the avatar into its spirit form, so up to three are dealt,
            // stopping as soon as it is no longer alive.
            for (int hit = 0; hit < 3 && agent->IsAlive(); ++hit) {
                agent->ReceiveDamage(0, 100000, DamageReason::DamageZone, "", "", {}, {}, {}, false);
            }
        });
    }
    // Searches the server's teams by the avatar's net id and gives null when none holds it. The
    // pointer belongs to the server's world and is to be used through OnServer.
    Team* TeamOf(Player* player) {
        return OnServer([&] {
            for (const auto& team : Team::Teams()) {
                if (team && team->Contains(player->AsNetId())) {
                    return team.Get();
                }
            }
            return static_cast<Team*>(nullptr);
        });
    }
    template <class Mode> Mode* ModeOnServer() {
        // Null when the running mode is of another kind, which is why the tests check it before
        // use.
        return OnServer([&] { return dynamic_cast<Mode*>(session->GetGameMode()); });
    }
};

TEST_F(ModeMatchTest, TheSpawnFreezeHoldsThroughTheLobbyAndEndsThreeSecondsIntoTheFight) {
    Run(0);
    // Only one of the two places is taken, which keeps the match in the lobby until u2 joins
    // further down.
    Client("u1");
    Player* u1 = ServerPlayer("u1");
    harness->Step(3);
    // The four flags are: full freeze time left, godlike, attack frozen, able to attack. The last
    // runs opposite to the others. The freeze is compared with exactly 3.0, so even one step of
    // countdown would show.
    auto frozen = [&] {
        return OnServer([&] {
            auto* attack = u1->GetComponent<Gameplay::Model::AttackStateModel>();
            return std::vector<bool>{u1->PlayerPhysicsBehaviour->RemainFreezeDuration.Get() == 3.0F,
                                     AgentOf(u1)->IsGodlike.Get(), attack->IsFrozenByServer,
                                     static_cast<MatchTest::TestHand*>(u1->AbilitiesBehaviour.Get())->CanAttack};
        });
    };
    EXPECT_EQ(frozen(), (std::vector<bool>{true, true, true, false})) << "frozen, godlike, no attacking";
    // At ten steps a second these are 5 s, longer than the whole freeze of 3 s; had the lobby
    // counted, it would be over by now.
    harness->Step(50);
    EXPECT_EQ(frozen(), (std::vector<bool>{true, true, true, false})) << "the lobby does not count";
    Client("u2");
    UntilInProgress();
    // 28 steps are 2.8 s, just short of the end; the 3 steps after that make 3.1 s, just past it.
    harness->Step(28);
    EXPECT_TRUE(OnServer([&] { return AgentOf(u1)->IsGodlike.Get(); })) << "2.8 s into the fight";
    harness->Step(3);
    EXPECT_EQ(frozen(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(OnServer([&] { return u1->PlayerPhysicsBehaviour->RemainFreezeDuration.Get(); }), 0.0F);
}

TEST_F(ModeMatchTest, RegainedFocusBringsTheModelMoverBackExceptInADuel) {
    for (std::int32_t matchType : {0, 7}) {
        SCOPED_TRACE("type " + std::to_string(matchType));
        Run(matchType);
        Peer& client = Client("u1");
        Client("u2");
        UntilInProgress();
        // Only says that the avatar had a mover to switch off. It is disabled by hand, then focus
        // is lost and regained, so that the mover can be on again only if regaining focus enabled
        // it.
        const bool back = client.Run([] {
            PlayerModelMover* mover = Player::My()->PlayerModelMover.Get();
            mover->setEnabled(false);
            Engine::Application::NotifyFocus(false);
            Engine::Application::NotifyFocus(true);
            return mover;
        }) != nullptr;
        ASSERT_TRUE(back);
        harness->Step(10); // the client's copy of the session reaches the fight too
        // Type 0 must have the mover on again; type 7, the duel, must leave it off.
        EXPECT_EQ(client.Run([] { return Player::My()->PlayerModelMover->enabled(); }), matchType == 0);
    }
}

TEST_F(ModeMatchTest, FreeForAllIsWonTheMomentOneOfTwoIsLeft) {
    Run(0);
    Client("u1");
    Client("u2");
    UntilInProgress();
    auto* mode = ModeOnServer<GameModeFFA>();
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(OnServer([&] { return mode->CheckWin(); }));
    OnServer([&] { ServerPlayer("u2")->PlayerPhysicsBehaviour->UnfreezeOnServer(); });
    Kill(ServerPlayer("u2"));
    // No step is taken between the kill and this question, so the winner has to follow from who is
    // alive at that moment and not from a later update.
    EXPECT_EQ(OnServer([&] { return mode->GetWinner(); }), ServerPlayer("u1"));
}

// The tutorial is won only once its script says so, and then by the one avatar left alive, whichever it is;
// with both alive the script's end names nobody.
TEST_F(ModeMatchTest, TheTutorialsWinnerIsTheOneLeftAliveOnceTheScriptEndsIt) {
    // A null in dies means that nobody is killed, and a null in winner that nobody is to be named.
    const struct {
        const char* dies;
        const char* winner;
    } cases[] = {{"u2", "u1"}, {"u1", "u2"}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dies ? c.dies : "nobody dies");
        Run(GameModeType::LocalTutorial);
        Client("u1");
        Client("u2");
        UntilInProgress();
        auto* mode = ModeOnServer<GameModeTutorial>();
        ASSERT_NE(mode, nullptr);
        if (c.dies) {
            OnServer([&] { ServerPlayer(c.dies)->PlayerPhysicsBehaviour->UnfreezeOnServer(); });
            Kill(ServerPlayer(c.dies));
            // One avatar is already the last alive here, which would win a free-for-all, but the
            // tutorial still waits for its script.
            EXPECT_FALSE(OnServer([&] { return mode->CheckWin(); })) << "before the script's end";
        }
        Player* winner = c.winner ? ServerPlayer(c.winner) : nullptr;
        // DeclareWinner stands for the script's end and must come before CheckWin, which turns
        // true only if there was a winner to name.
        EXPECT_EQ(OnServer([&] { return mode->DeclareWinner(); }), winner);
        EXPECT_EQ(OnServer([&] { return mode->CheckWin(); }), winner != nullptr);
        for (const char* id : {"u1", "u2"}) {
            // Holds for both avatars: with u1 as the winner its flag is true and that of u2 false,
            // and with nobody named both are false.
            EXPECT_EQ(OnServer([&] { return ServerPlayer(id)->WasDeclaredWinner(); }), winner == ServerPlayer(id))
                << id;
        }
    }
}

TEST_F(ModeMatchTest, TeamBattleRevivesFromTheTavernWithManaAndProtectionUntilLivesRunOut) {
    Run(1);
    Client("u1");
    Client("u2");
    UntilInProgress();
    auto* mode = ModeOnServer<GameModeTeam>();
    ASSERT_NE(mode, nullptr);
    Player* u1 = ServerPlayer("u1");
    Player* u2 = ServerPlayer("u2");
    OnServer([&] {
        // Short times set by hand before the kill. At ten steps a second the revival takes 20
        // steps and the protection after it 10.
        mode->_reviveTime = 2;
        mode->_spawnProtectionTime = 1;
        // Two lives allow one revival: the first death leaves one life and leads to the tavern,
        // the second leaves none.
        AgentOf(u1)->LifesLeft(2);
        u1->PlayerPhysicsBehaviour->UnfreezeOnServer();
    });
    EXPECT_FALSE(OnServer([&] { return mode->CheckWin(); })) << "both teams have lives";
    Kill(u1);
    EXPECT_EQ(OnServer([&] { return mode->_tavern.size(); }), 1U) << "one life left";
    // 19 steps are 1.9 s, still dead; the 2 that follow pass the 2 s mark. The 11 steps further on
    // outlast the 1 s of protection in the same way.
    harness->Step(19);
    EXPECT_FALSE(OnServer([&] { return AgentOf(u1)->IsAlive(); }));
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return AgentOf(u1)->IsAlive(); })) << "back after the revive time";
    EXPECT_EQ(OnServer([&] { return static_cast<MatchTest::TestMana*>(u1->ManaBehaviour.Get())->Mana; }), 3);
    EXPECT_TRUE(OnServer([&] { return AgentOf(u1)->IgnoreDamage; })) << "protected";
    harness->Step(11);
    EXPECT_FALSE(OnServer([&] { return AgentOf(u1)->IgnoreDamage; }));
    Kill(u1);
    // 3 s, more than the revive time, so an avatar that was still due to return would be back by
    // now.
    harness->Step(30);
    EXPECT_TRUE(OnServer([&] { return mode->_tavern.empty() && !AgentOf(u1)->IsAlive(); })) << "no life left";
    EXPECT_EQ(OnServer([&] { return mode->GetWinnerTeam(); }), TeamOf(u2));
}

TEST_F(ModeMatchTest, OnlyTheFirstRingsFallRevivesTheTavernAtOnceAndCutsLivesToOne) {
    Run(1, 3);
    Client("u1");
    Client("u2");
    Client("u3");
    UntilInProgress();
    auto* mode = ModeOnServer<GameModeTeam>();
    Player* u1 = ServerPlayer("u1");
    Player* u2 = ServerPlayer("u2");
    OnServer([&] {
        // 100 s is far more than the few steps taken here, so a revival can only come from the
        // ring and not from the timer.
        mode->_reviveTime = 100;
        AgentOf(u1)->LifesLeft(3);
        AgentOf(u2)->LifesLeft(3);
    });
    Kill(u1);
    // The first argument tells the rings apart: 1 leaves u1 in the tavern and u2 at three lives,
    // while 0 below brings u1 back and cuts both to one life, including u2, who never died.
    OnServer([] { RingGroundFall().Invoke(1, 6); });
    harness->Step(2);
    EXPECT_FALSE(OnServer([&] { return AgentOf(u1)->IsAlive(); })) << "another ring changes nothing";
    EXPECT_EQ(OnServer([&] { return AgentOf(u2)->LifesLeft(); }), 3);
    OnServer([] { RingGroundFall().Invoke(0, 6); });
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return AgentOf(u1)->IsAlive(); }));
    EXPECT_EQ(OnServer([&] { return AgentOf(u1)->LifesLeft(); }), 1);
    EXPECT_EQ(OnServer([&] { return AgentOf(u2)->LifesLeft(); }), 1);
}

TEST_F(ModeMatchTest, TheTeamPointsTextReachesClientsEverySecond) {
    Run(1);
    Peer& client = Client("u1");
    Client("u2");
    auto* mode = ModeOnServer<GameModeTeam>();
    const std::uint32_t team = OnServer([&] { return TeamOf(ServerPlayer("u1"))->AsNetId(); });
    // Reads the text from the client's own copy of the session, so it shows what was sent over and
    // not what the server holds.
    auto shown = [&] {
        return client.Run([&] {
            GameSession* copy = GameSession::Instance();
            return dynamic_cast<GameModeTeam*>(copy->GetGameMode())->TeamPoints;
        });
    };
    // 12 steps are 1.2 s, so at least one update of the text has been due.
    harness->Step(12);
    EXPECT_EQ(shown(), "") << "no capture points: the empty text";
    OnServer([&] {
        // One point held by the team, one by nobody.
        for (const std::int32_t holder : {static_cast<std::int32_t>(team), -1}) {
            auto* point = Engine::GameObject::Create("ScorePoint").AddComponent<ScorePoint>();
            point->Model.CurrentTeam = holder;
            mode->_scorePoints.emplace_back(point);
        }
    });
    // Each wait of 11 steps takes in one update, so the held point adds 1 and then 1 more. The
    // point held by nobody adds neither to the sum nor a line of its own.
    harness->Step(11);
    EXPECT_EQ(shown(), "\nteam : " + std::to_string(team) + "; points = 1;");
    harness->Step(11);
    EXPECT_EQ(shown(), "\nteam : " + std::to_string(team) + "; points = 2;");
}

} // namespace
} // namespace VT
