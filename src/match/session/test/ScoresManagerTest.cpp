// Places, rating changes, ranking lists and each client's game-over sequence, between a dedicated server and
// remote clients whose avatars die through the damage pipeline.
#include "match/session/test/ScoresTestSupport.h"

#include "engine/log/Log.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameSession.h"
#include "match/session/MatchResultsReport.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/Formulas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Gameplay::Model::DamageAgent;
using Strings = std::vector<std::string>;

// A peer without a session instance reads as Ended, so a wait on this value also finishes once the
// session object is gone, not only when its state changes.
GameSessionState StateOf(Engine::Testing::Peer& peer) {
    return peer.Run(
        [] { return GameSession::Instance() ? GameSession::Instance()->State.Get() : GameSessionState::Ended; });
}

// In this mode a victim's place is the number of avatars still alive after its death: six start,
// so the first to fall gets 5 and the fifth gets 1.
TEST_F(ScoresMatch,
       AFreeForAllOfTwoHumansAndFourBotsCountsPlacesDownToTheSurvivorAndShowsEachClientItsWindowThenTheChampion) {
    Start(0, 2, 4);
    // The replacement makes the bot-rating change traceable: with four bots it gives 7 + 4 = 11, a
    // value that shows the bot count was passed on.
    OnServer(
        [] { ScoresServices::Current().GetRatingScoreDelta = [](Player&, std::int32_t bots) { return 7 + bots; }; });
    const std::vector<Player*> bots = Bots();
    ASSERT_EQ(bots.size(), 4U);
    // The second human falls between bots, so its place 3 proves that humans and bots share one
    // count.
    const std::vector<Player*> victims = {bots[0], bots[1], second, bots[2], bots[3]};
    std::vector<int> places;
    for (Player* victim : victims) {
        // The reports further down give an untouched avatar 1000 health, so 5000 is far more than
        // one attack needs to kill here.
        Attack(first, victim, 5000);
        harness->Step(3);
        // The place is read right after the victim's own death, so the list also shows that it is
        // fixed then and not worked out when the match ends.
        places.push_back(OnServer([&] { return victim->Place.Get(); }));
    }
    EXPECT_EQ(places, (std::vector<int>{5, 4, 3, 2, 1}));
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*server) == GameSessionState::Ended; }, 200));
    // The server reaches Ended first; the extra steps give the last lists and notices time to
    // arrive at the clients before they are checked.
    harness->Step(5);

    OnServer([&] {
        EXPECT_EQ(first->Place.Get(), 0) << "the survivor keeps 0";
        EXPECT_GT(first->RatingDelta.Get(), 0);
        EXPECT_LT(second->RatingDelta.Get(), 0);
        EXPECT_EQ(first->BotRatingDelta.Get(), 11) << "humans get the bot-rating change for four bots";
        EXPECT_EQ(second->BotRatingDelta.Get(), 11);
        EXPECT_EQ(bots[0]->BotRatingDelta.Get(), 0) << "a bot never does";
        const ScoresManager::PlayerScore* winner = ServerScores()->ScoreOf(first);
        ASSERT_NE(winner, nullptr);
        // One amulet for each of the five victims.
        EXPECT_EQ(winner->Amulets, 5);
        EXPECT_EQ(winner->RatingDelta, first->RatingDelta.Get());
        EXPECT_EQ(winner->Gold, 0) << "no profile among the known players";
        EXPECT_EQ(ServerScores()->Scores().size(), 6U);
    });
    // Bots get their user ids from the setup, so the expected list has to ask the server for them
    // instead of spelling them out.
    auto user = [&](Player* avatar) { return OnServer([&] { return avatar->UserId(); }); };
    // The survivor comes first, then the victims in reverse order of death: u2 fell third with
    // place 3 and so stands fourth.
    const Strings byPlace = {"u1", user(bots[3]), user(bots[2]), "u2", user(bots[1]), user(bots[0])};
    EXPECT_EQ(rankings[0], byPlace);
    EXPECT_EQ(rankings[1], byPlace);
    EXPECT_EQ(shown[0], (Strings{"window u1"})) << "the winner's own notice comes at the end";
    EXPECT_EQ(shown[1], (Strings{"window u1", "champion u1"}));
    EXPECT_EQ(ClientOf(0).Run([] { return BattleRewardSystem::Instance()->MyPlace; }), 0);
}

// The notice may reach the client before the avatar's state does: the reward must still see the place.
TEST_F(ScoresMatch, AFallenHumansClientTakesItsRewardWithThePlaceItFellAt) {
    Start(0, 2, 4);
    Attack(first, Bots()[0], 5000);
    harness->Step(3);
    Attack(first, second, 5000);
    harness->Step(3);
    // One bot fell before it and took 5, so the second of six to fall takes 4. The client must
    // then hold this same number and not the 0 of an avatar whose place has not arrived.
    ASSERT_EQ(OnServer([&] { return second->Place.Get(); }), 4);
    EXPECT_EQ(ClientOf(1).Run([] { return BattleRewardSystem::Instance()->MyPlace; }), 4);
}

// In a team battle the place tells the side's result, 0 for the winners and 1 for the losers, and
// not how many are left. An avatar is out only after two deaths, the first of which makes it a
// spirit.
TEST_F(ScoresMatch, AThreeAgainstThreeBattleFixesPlacesAtTheEndFillsTheWinnersSlotsAndLeavesTheRewardPlaceAlone) {
    Start(1, 6);
    Player* u2 = players[1];
    Player* u3 = players[2];
    // Ratings apart, so that each change depends on which team each rating counted for.
    OnServer([&] {
        for (std::size_t i = 0; i < players.size(); ++i) {
            // Players alternate between the teams: u1, u3 and u5 get 1000, 1300 and 1600, their
            // opponents 1150, 1450 and 1750. A rating counted for the wrong side therefore changes
            // the input of the formula.
            players[i]->Rating = 1000 + 150 * static_cast<std::int32_t>(i);
        }
    });
    // The first attack makes a spirit and the second puts it out. The steps between them let the
    // first death take effect, so that the second attack meets the spirit. For u2 the same is done
    // by hand below, to look at the state in between.
    auto killForGood = [&](Player* victim) {
        Attack(first, victim, 5000);
        harness->Step(3);
        Attack(first, victim, 5000);
        harness->Step(3);
    };
    Attack(first, u2, 5000);
    harness->Step(3);
    ASSERT_TRUE(OnServer([&] { return AgentOf(u2)->IsSpirit.Get(); }));
    EXPECT_EQ(OnServer([&] { return u2->Place.Get(); }), 0) << "a spirit is not out yet";
    EXPECT_EQ(rankingCount[0], 0) << "nothing was sent";

    Attack(first, u2, 5000);
    harness->Step(3);
    // A count of survivors would give 5 here; 1 is the place of a losing side, given while the
    // fight still goes on.
    EXPECT_EQ(OnServer([&] { return u2->Place.Get(); }), 1);
    EXPECT_EQ(rankings[0], Strings(6, "-")) << "six empty slots while the fight goes on";
    // The name is that of the killer, whom the fallen player's client now watches.
    EXPECT_EQ(shown[1], (Strings{"spectator u1"})) << "its team fights on";
    EXPECT_TRUE(shown[3].empty()) << "a teammate's death does nothing on this client";

    killForGood(players[3]);
    // The last opponent has to fall last: its death ends the match, and the check on its client
    // below depends on that order.
    killForGood(players[5]);
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*server) == GameSessionState::Ended; }, 200));
    harness->Step(5);
    OnServer([&] {
        EXPECT_EQ(first->Place.Get(), 0);
        EXPECT_EQ(u3->Place.Get(), 0) << "every member of the winning team";
        EXPECT_EQ(players[5]->Place.Get(), 1);
        EXPECT_GT(u3->RatingDelta.Get(), 0);
        EXPECT_LT(u2->RatingDelta.Get(), 0);
        // Each avatar's change weighs its own team against the other, whatever the deaths before it weighed.
        for (Player* avatar : players) {
            // The inner loop does not skip the avatar itself, so its own rating goes through the
            // same split as the others.
            std::vector<std::uint64_t> team, enemies;
            for (Player* other : players) {
                (Team::Same(avatar, other) ? team : enemies).push_back(static_cast<std::uint64_t>(other->Rating.Get()));
            }
            // The expected change is computed again from the final result, so this has to run
            // after the end, when HasWon is settled for both sides. A change left over from an
            // earlier death, weighed with other inputs, would not match.
            const std::optional<std::int32_t> change = Requests::Formulas::CalculateTeamRatingDelta(
                avatar->HasWon(), static_cast<std::uint64_t>(avatar->Rating.Get()), team, enemies);
            // A failed ASSERT leaves only this lambda, not the test, but it does keep the empty
            // optional from being read on the next line.
            ASSERT_TRUE(change);
            EXPECT_EQ(avatar->RatingDelta.Get(), *change) << avatar->UserId();
        }
    });
    // The slots that held "-" during the fight are now filled, the winning side in the first three
    // and the losing side after it.
    EXPECT_EQ(rankings[2], (Strings{"u1", "u3", "u5", "u2", "u4", "u6"}));
    EXPECT_EQ(shown[0], (Strings{"team window u1"}));
    // The spectator view from its death comes first and the team window only at the end; unlike
    // the view, the window names the client's own player.
    EXPECT_EQ(shown[1], (Strings{"spectator u1", "team window u2"}));
    EXPECT_EQ(shown[5], (Strings{"spectator u1", "team window u6"}))
        << "the last of its team is out before the session declares the winner";
    // The avatar's place on the server is 0, yet the reward system holds 5: a team result does not
    // write its place there.
    EXPECT_EQ(ClientOf(0).Run([] { return BattleRewardSystem::Instance()->MyPlace; }), 5);
    EXPECT_TRUE(queue.Executed.empty()) << "no team result counts for the rate prompt";
}

// Two attacks put u2 out in the battle above. With two lives set beforehand the same two attacks
// cost one life, 2 - 1 = 1, and the avatar must stay in the match with place 0 and no notice.
TEST_F(ScoresMatch, ATeamPlayerWithOneLifeLeftIsNotOut) {
    Start(1, 2);
    OnServer([&] { AgentOf(second)->LifesLeft(2); });
    Attack(first, second, 5000);
    harness->Step(3);
    Attack(first, second, 5000);
    harness->Step(3);
    ASSERT_EQ(OnServer([&] { return AgentOf(second)->LifesLeft(); }), 1);
    EXPECT_EQ(OnServer([&] { return second->Place.Get(); }), 0);
    EXPECT_EQ(rankingCount[0], 0) << "nothing was sent";
    EXPECT_TRUE(shown[1].empty());
}

// In a duel the first lethal attack only knocks the avatar down and it comes back; the second one
// counts. One opponent is then left alive, so the loser's place is 1.
TEST_F(ScoresMatch, ADuelCountsTheDeathAfterTheKnockDownAndShowsTheLoserItsWindowThenTheChampion) {
    Start(7, 2);
    Attack(first, second, 5000);
    harness->Step(3);
    EXPECT_EQ(OnServer([&] { return second->Place.Get(); }), 0) << "knocked down, not out";
    EXPECT_EQ(rankingCount[0], 0);
    // Both conditions matter: the avatar has to be alive and its duel resurrection over, so that
    // the next attack meets a fully returned opponent and is not taken as part of the first
    // knock-down.
    ASSERT_TRUE(harness->StepUntil(
        [&] { return OnServer([&] { return AgentOf(second)->IsAlive() && !AgentOf(second)->IsDuelResurrecting(); }); },
        300));
    Attack(first, second, 5000);
    harness->Step(3);
    EXPECT_EQ(OnServer([&] { return second->Place.Get(); }), 1);
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*server) == GameSessionState::Ended; }, 200));
    harness->Step(5);
    EXPECT_EQ(rankings[0], (Strings{"u1", "u2"}));
    EXPECT_EQ(shown[0], (Strings{"window u1"}));
    EXPECT_EQ(shown[1], (Strings{"window u1", "champion u1"})) << "the end notice brings the champion";
}

// The report the server hands its backend at the end, by user id.
struct ReportedMatch {
    std::map<std::string, DataContainers::MatchPlayerData> Players;
    // Counted apart from the map, because a second report would overwrite the same user ids there
    // and go unnoticed.
    int Count = 0;
};

// Installs a report callback on the server that copies the players' data out. It keeps a reference
// to the caller's object, which must therefore outlive it; the tests put an empty callback back as
// their last step.
void ReportInto(ScoresMatch& match, ReportedMatch& reported) {
    match.OnServer([&] {
        MatchResultsReport::Current() = [&reported](const DataContainers::MatchCompleteData& results) {
            ++reported.Count;
            for (const auto& player : results.PlayersData) {
                reported.Players[player.PlayerId] = player;
            }
        };
    });
}

TEST_F(ScoresMatch, ADuelsReportCarriesEachSidesAmuletsHealthAndHowItLeft) {
    Start(7, 2);
    ReportedMatch reported;
    ReportInto(*this, reported);
    Attack(first, second, 5000);
    harness->Step(3);
    ASSERT_TRUE(harness->StepUntil(
        [&] { return OnServer([&] { return AgentOf(second)->IsAlive() && !AgentOf(second)->IsDuelResurrecting(); }); },
        300));
    // This hit comes after the knock-down is over and leaves the winner at 1000 - 100 = 900
    // health, so the reported value differs from both a full and an empty one.
    Attack(second, first, 100);
    Attack(first, second, 5000);
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*server) == GameSessionState::Ended; }, 200));
    ASSERT_EQ(reported.Count, 1);
    const auto& winner = reported.Players.at("u1").StatisticsData;
    const auto& loser = reported.Players.at("u2").StatisticsData;
    OnServer([&] {
        // Without this check the two comparisons below could pass with zeros on both sides.
        EXPECT_NE(AgentOf(first)->AmuletsChange.Get(), 0);
        EXPECT_EQ(winner.AmuletsChange, AgentOf(first)->AmuletsChange.Get());
        EXPECT_EQ(loser.AmuletsChange, AgentOf(second)->AmuletsChange.Get());
        EXPECT_EQ(winner.RemainingHealth, AgentOf(first)->RemainHealth.Get());
    });
    // The line above ties the report to the agent; the literal also ties both to the damage dealt.
    EXPECT_EQ(winner.RemainingHealth, 900);
    EXPECT_EQ(loser.RemainingHealth, 0);
    EXPECT_EQ(winner.LeftStatus, MatchPlayerRecords::NoPlace) << "the winner";
    EXPECT_EQ(loser.LeftStatus, MatchPlayerRecords::LastDied) << "the last to die, still connected";
    EXPECT_FALSE(loser.Abandoned);
    EXPECT_EQ(loser.Disconnects, 0);
    OnServer([] { MatchResultsReport::Current() = {}; });
}

// The victim has 1000 health, so the threshold for an assist is 200: u2 deals exactly that and
// gets one, u4 deals 199 and gets none.
TEST_F(ScoresMatch, AFreeForAllsReportCreditsAssistsFromAFifthOfTheVictimsHealthAndTellsWhoDiedLast) {
    Start(0, 4);
    ReportedMatch reported;
    ReportInto(*this, reported);
    Player* u3 = players[2];
    Player* u4 = players[3];
    Attack(second, u3, 200);
    Attack(u4, u3, 199);
    // Both helpers hit before this attack, since an assist is credited for damage done ahead of
    // the kill.
    Attack(first, u3, 5000);
    harness->Step(3);
    Attack(first, u4, 5000);
    harness->Step(3);
    // The order of deaths is u3, u4, u2, so u2 is the one reported as the last to die and the
    // other two as placed earlier.
    Attack(first, second, 5000);
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*server) == GameSessionState::Ended; }, 200));
    ASSERT_EQ(reported.Count, 1);
    EXPECT_EQ(reported.Players.at("u2").StatisticsData.Assists, 1) << "exactly a fifth";
    EXPECT_EQ(reported.Players.at("u4").StatisticsData.Assists, 0) << "just under a fifth";
    EXPECT_EQ(reported.Players.at("u1").StatisticsData.Assists, 0) << "the killer";
    std::map<std::string, std::int32_t> statuses;
    for (const auto& [user, player] : reported.Players) {
        statuses[user] = player.StatisticsData.LeftStatus;
        // Amulets follow kills one to one in this mode: 3 for u1 and 0 for the others.
        EXPECT_EQ(player.StatisticsData.AmuletsChange, player.StatisticsData.Kills) << user;
    }
    EXPECT_EQ(statuses, (std::map<std::string, std::int32_t>{{"u1", MatchPlayerRecords::NoPlace},
                                                             {"u2", MatchPlayerRecords::LastDied},
                                                             {"u3", MatchPlayerRecords::PlacedAndStayed},
                                                             {"u4", MatchPlayerRecords::PlacedAndStayed}}));
    EXPECT_EQ(reported.Players.at("u1").StatisticsData.AmuletsChange, 3);
    OnServer([] { MatchResultsReport::Current() = {}; });
}

// How each one left, and what health those out report: a human still connected, one whose client went after it
// fell, a bot, and the last to fall, still connected; the one out with health left reports none.
TEST_F(ScoresMatch, AReportTellsAStayingHumanFromOneWhoLeftAndFromABotAndGivesThoseOutNoHealth) {
    Start(0, 4, 1);
    ReportedMatch reported;
    ReportInto(*this, reported);
    Player* u3 = players[2];
    Player* u4 = players[3];
    Player* bot = Bots().front();
    const std::string botUser = OnServer([&] { return bot->UserId(); });
    Attack(first, second, 5000);
    harness->Step(3);
    Attack(first, u3, 5000);
    harness->Step(3);
    // It leaves only after its death, so it already has a place; the report must tell it from u2,
    // who fell too but stayed.
    ClientOf(2).Run([&] { ClientOf(2).Client()->Disconnect(); });
    // The match must not end before the server has dropped this player, or the report could still
    // find it connected.
    ASSERT_TRUE(harness->StepUntil(
        [&] { return OnServer([] { return PlayerController::GetByUserId("u3") == nullptr; }); }, 100));
    Attack(first, bot, 5000);
    harness->Step(3);
    // Out, and yet with health on its agent.
    OnServer([&] { AgentOf(second)->RemainHealth = 250; });
    Attack(first, u4, 5000);
    ASSERT_TRUE(harness->StepUntil([&] { return StateOf(*server) == GameSessionState::Ended; }, 200));
    ASSERT_EQ(reported.Count, 1);
    struct Case {
        std::string user;
        std::int32_t status;
        std::int32_t health;
    };
    // The winner was never hit and reports its full 1000. The 250 set on u2's agent must come out
    // as 0, and a bot, having no client, counts as gone just like the human who left.
    for (const Case& c :
         {Case{"u1", MatchPlayerRecords::NoPlace, 1000}, Case{"u2", MatchPlayerRecords::PlacedAndStayed, 0},
          Case{"u3", MatchPlayerRecords::PlacedAndGone, 0}, Case{botUser, MatchPlayerRecords::PlacedAndGone, 0},
          Case{"u4", MatchPlayerRecords::LastDied, 0}}) {
        SCOPED_TRACE(c.user);
        // Checked first because at() throws on a missing key, which would hide which user was
        // absent.
        ASSERT_EQ(reported.Players.count(c.user), 1U);
        const auto& statistics = reported.Players.at(c.user).StatisticsData;
        EXPECT_EQ(statistics.LeftStatus, c.status);
        EXPECT_EQ(statistics.RemainingHealth, c.health);
    }
    OnServer([] { MatchResultsReport::Current() = {}; });
}

// Two die, u5 with place 4 and u4 with place 3, so u4 ranks ahead of u5 below the living. The
// three alive all have place 0, which leaves health, kills and damage to order them.
TEST_F(ScoresMatch, DuringTheFightTheLivingRankByHealthThenPlaceKillsAndDamageAndTheDeadByPlace) {
    Start(0, 5);
    Player* u2 = players[1];
    Player* u3 = players[2];
    Attack(first, players[4], 5000);
    Attack(first, players[3], 5000);
    // These 50 points of damage are the only thing that sets u3 apart from u2 in the first
    // ranking.
    Attack(u3, first, 50);
    OnServer([&] {
        // Health is written after the attacks, so the damage just dealt does not disturb the
        // chosen values. At 300 the first player ranks behind both others despite its two kills,
        // which shows that health goes before kills.
        AgentOf(first)->RemainHealth = 300;
        AgentOf(u2)->RemainHealth = 800;
        AgentOf(u3)->RemainHealth = 800;
        ServerScores()->UpdateTopList();
    });
    harness->Step(3);
    EXPECT_EQ(rankings[0], (Strings{"u3", "u2", "u1", "u4", "u5"})) << "equal health: more damage first";
    OnServer([&] {
        // A single kill now outweighs u3's damage and swaps the two, while their health stays
        // equal at 800.
        AgentOf(u2)->KillCount = 1;
        ServerScores()->UpdateTopList();
    });
    harness->Step(3);
    EXPECT_EQ(rankings[0], (Strings{"u2", "u3", "u1", "u4", "u5"})) << "kills before damage";
}

// The second argument of UpdateScores forces the refresh: without it a dead avatar's entry is kept
// as it is, while a living one's is still renewed.
TEST_F(ScoresMatch, ADeadAvatarsScoreStaysAsAtItsFirstRefreshUntilAForcedOne) {
    Start(0, 3);
    Player* u3 = players[2];
    Attack(first, u3, 5000);
    harness->Step(3);
    OnServer([&] {
        ScoresManager& scores = *ServerScores();
        EXPECT_EQ(scores.ScoreOf(u3)->Rating, 1000);
        u3->Rating = 1200;
        scores.UpdateScores(nullptr, false);
        EXPECT_EQ(scores.ScoreOf(u3)->Rating, 1000) << "frozen";
        // The killer's net id and the name of what killed are kept with the frozen score.
        EXPECT_EQ(scores.KillerOf(u3->AsNetId()),
                  (std::pair<std::uint32_t, std::string>{first->AsNetId(), "Fireball"}));
        scores.UpdateScores(nullptr, true);
        EXPECT_EQ(scores.ScoreOf(u3)->Rating, 1200);

        // Before this the player has no profile and earns no gold; the unforced refresh below is
        // enough to pick the profile up, because this avatar is alive.
        session->GetKnownPlayers().front()->Profile(std::make_shared<ProfileModel>());
        scores.UpdateScores(nullptr, false);
        EXPECT_EQ(scores.ScoreOf(first)->Gold, 10) << "a profile: the league's gold for place 0";
        // The doubling does not raise Gold, which stays at 10; it appears as a further 10 in
        // Bonus.
        EXPECT_EQ(scores.ScoreOf(first)->Bonus, 10) << "doubled by the day's first doubler";
    });
}

TEST_F(ScoresMatch, AReconnectedPlayerWhoIsOutGetsItsGameOverNoticeAgainAndALivingOneNothing) {
    Start(0, 3);
    Attack(first, players[2], 5000);
    harness->Step(3);
    // The death above has already sent lists to this client, so the checks compare against this
    // count and not against zero.
    const int listsBefore = rankingCount[2];
    OnServer([&] { ServerScores()->PlayerReconnected(PlayerController::GetByUserId("u2")); });
    harness->Step(3);
    EXPECT_EQ(rankingCount[2], listsBefore) << "alive: nothing";
    OnServer([&] { ServerScores()->PlayerReconnected(PlayerController::GetByUserId("u3")); });
    harness->Step(3);
    EXPECT_EQ(rankingCount[2], listsBefore + 1);
    EXPECT_EQ(shown[2], (Strings{"window u1", "menu"}))
        << "the sequence runs again: its window was shown, so back to the menu";
}

TEST_F(ScoresMatch, AHostRunningTheHardTutorialCountsNoDeaths) {
    Start(0, 3, 0, true, 1);
    Attack(first, players[2], 5000);
    harness->Step(3);
    // Shows that the attack did kill, so the place of 0 below comes from the tutorial rule and not
    // from a hit that failed.
    EXPECT_FALSE(OnServer([&] { return AgentOf(players[2])->IsAlive(); }));
    EXPECT_EQ(OnServer([&] { return players[2]->Place.Get(); }), 0);
    EXPECT_EQ(rankingCount[0], 0);
}

// The counterpart of the test above: same host, same attack, only without the last argument of
// Start. Two of three are left alive, so the place is 2.
TEST_F(ScoresMatch, AHostPastTheHardTutorialCountsDeaths) {
    Start(0, 3, 0, true);
    Attack(first, players[2], 5000);
    harness->Step(3);
    EXPECT_EQ(OnServer([&] { return players[2]->Place.Get(); }), 2);
}

TEST_F(ScoresMatch, AModeWithoutARankingRuleLogsAndSendsNothing) {
    Start(0, 2);
    Engine::LogCapture capture;
    OnServer([&] {
        // The mode is changed on a match already running, so only the ranking meets a type it has
        // no rule for; the log capture is set up beforehand to catch the error.
        session->LocalGameModeType = 3;
        ServerScores()->UpdateTopList();
    });
    harness->Step(3);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "unknown game mode"));
    EXPECT_EQ(rankingCount[0], 0);
}

TEST_F(ScoresMatch, ASpectatorSeesOnlyTheChampionAndOnlyOnce) {
    Start(0, 2);
    Engine::Testing::Peer& client = ClientOf(0);
    ScoresManager* scores = ClientScores(0);
    const std::uint32_t u1 = Id(first), u2 = Id(second);
    client.Run([&] {
        // The flag is set inside the client's Run, so that it applies to that peer, and it is
        // cleared there again before the checks.
        PlayerController::Spectator(true);
        // The notices are handed straight to the client's handler, without the server. The first
        // declares no winner, the second names 9999, an id without an avatar, and the last two are
        // the same valid one, of which just one may show.
        scores->RpcTriggerGameOverEvents(u1, u2, "Fireball", 1, false, 0);
        scores->RpcTriggerGameOverEvents(u2, 9999, "", 0, true, 0);
        scores->RpcTriggerGameOverEvents(u2, u1, "", 1, true, 0);
        scores->RpcTriggerGameOverEvents(u2, u1, "", 1, true, 0);
    });
    harness->Step(3);
    client.Run([] { PlayerController::Spectator(false); });
    EXPECT_EQ(shown[0], (Strings{"observer champion u1"}))
        << "no winner, a missing killer: nothing; then the champion once";
}

// The client's own player is u1. A notice about u2 must not open anything on its own, even with a
// winner declared, until u1's window has been shown.
TEST_F(ScoresMatch, AnotherAvatarsNoticeShowsNothingBeforeTheOwnWindowAndTheMenuComesOnlyWithoutAWinner) {
    Start(0, 3);
    Engine::Testing::Peer& client = ClientOf(0);
    ScoresManager* scores = ClientScores(0);
    const std::uint32_t u1 = Id(first), u2 = Id(second), u3 = Id(players[2]);
    client.Run([&] { scores->RpcTriggerGameOverEvents(u2, u3, "", 1, true, 0); });
    // Stepping after each group lets its effects appear before the next one is sent, so a window
    // or menu can be traced to the notice behind it.
    harness->Step(3);
    EXPECT_TRUE(shown[0].empty()) << "the champion only after the own window";
    client.Run([&] {
        scores->RpcTriggerGameOverEvents(u1, u2, "Fireball", 1, false, 0);
        // The own window is already open and a winner is declared, so this one adds nothing; the
        // same notice without a winner, sent below, is what leads to the menu.
        scores->RpcTriggerGameOverEvents(u1, u1, "", 0, true, 0);
    });
    harness->Step(3);
    client.Run([&] { scores->RpcTriggerGameOverEvents(u1, u1, "", 0, false, 0); });
    harness->Step(3);
    EXPECT_EQ(shown[0], (Strings{"window u2", "menu"}));
}

} // namespace
} // namespace VT::MatchTest
