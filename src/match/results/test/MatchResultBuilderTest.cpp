// The match result a client builds at the end of a match, in a whole match through the battle scene: a local
// host with bots on the manual clock.
#include "match/results/gameover/MatchResultBuilder.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/GameplayIndicator.h"
#include "app/NetworkManager.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "match/results/gameover/DuelGameOverPlaceWindow.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// Runs a local host in its own engine world. Code that touches engine objects goes through
// World->Run, and Step or StepUntil move the match forward between those calls.
struct MatchResultBuilderTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* host = nullptr;

    // Brings a match of the given mode up to the point where the local player and the bots are in
    // it. Later steps rely on host being set here.
    void Play(std::int32_t mode, int bots) {
        host = &Make("host");
        Application* application = host->World->Run([&] {
            DataContainers::ProfileData data;
            // The local player's id. Later tests look for it in other letter case, such as "u1".
            data.UserId = "U1";
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            auto* made = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
            // The loopback transport has to be in place before StartHost, which runs in a later
            // World->Run call.
            made->NetworkManager->transportFactory = Loopback(*host);
            MatchScene::BuildBattleScene("Results");
            Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
            return made;
        });
        Step(2);
        host->World->Run([&] {
            // The mode is set before the host starts, so the session is created with it.
            application->GameMode(mode);
            application->StartHost(false);
        });
        // Joining takes an unknown number of steps, so this polls for the local player, up to a
        // limit of 900.
        ASSERT_TRUE(StepUntil([&] { return host->World->Run([] { return Player::My() != nullptr; }); }, 900));
        ASSERT_TRUE(StartWithBots(*host, bots, 900));
        Step(20);
    }
    // The avatars in join order, mine last in the ranking list given.
    std::vector<std::uint32_t> RankingWithMeAt(std::size_t slot) {
        // The other avatars keep the order AllPlayers gives them, and the local player goes in at
        // the wanted slot. With three bots and slot 1 the result is first bot, me, second bot,
        // third bot, 0, 0.
        return host->World->Run([slot] {
            std::vector<std::uint32_t> others;
            for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
                if (avatar != Player::My()) {
                    others.push_back(avatar->AsNetId());
                }
            }
            std::vector<std::uint32_t> ranking(others.begin(), others.end());
            // A slot beyond the list is clamped to its end, so insert never gets an iterator past
            // end.
            ranking.insert(ranking.begin() + static_cast<std::ptrdiff_t>(std::min(slot, ranking.size())),
                           Player::My()->AsNetId());
            // The list is brought to six entries, with 0 standing in the slots that have no
            // avatar.
            ranking.resize(6, 0);
            return ranking;
        });
    }
};

TEST_F(MatchResultBuilderTest, ATeamMatchOrdersBySlotHidesTheAliveUntilTheEndThenDividesThePlacesByThree) {
    Play(1, 5);
    // Slot 4 puts the local player in the second group of three, so the finished match must give
    // place 4 / 3 = 1.
    const std::vector<std::uint32_t> ranking = RankingWithMeAt(4);
    host->World->Run([&] {
        EXPECT_NE(Engine::Object::FindObjectOfType<GameOverNewRewardsWindow>(true), nullptr)
            << "the battle scene keeps its end-of-match windows hidden";
        EXPECT_NE(Engine::Object::FindObjectOfType<GameOverResultWindow>(true), nullptr);
        // A deck whose card came twice keeps the later level.
        auto* deck = Player::My()->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
        ASSERT_NE(deck, nullptr);
        // Ids and levels are parallel lists, so both are emptied and then filled in step; a
        // leftover entry in one would pair cards with the wrong levels.
        deck->CardsIds.Clear();
        deck->CardsLevels.Clear();
        for (auto [card, level] : {std::pair{"fire", 1}, std::pair{"ice", 2}, std::pair{"fire", 4}}) {
            deck->CardsIds.Add(card);
            deck->CardsLevels.Add(level);
        }
        // Built while the match is still running. The check below shows that building also marks
        // the battle as ended on the indicator.
        const MatchResultBuilder::Built running = MatchResultBuilder::Build(ranking);
        EXPECT_TRUE(GameplayIndicator::Instance()->BattleEnded());
        ASSERT_EQ(running.Match->PlayerResults.size(), 6U);
        // The best heal is worked out here independently of the builder. Several players with the
        // same best value must all carry the flag, also when nobody healed and that value is 0.
        std::int32_t bestHeal = 0;
        for (const PlayerResultDataModel& line : running.Match->PlayerResults) {
            bestHeal = std::max(bestHeal, line.Heal);
        }
        for (const PlayerResultDataModel& line : running.Match->PlayerResults) {
            // A result line carries only the user id, so the avatar is looked up again to get the
            // net id that the ranking holds.
            const std::uint32_t id = [&] {
                for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
                    if (avatar->UserId() == line.UserId) {
                        return avatar->AsNetId();
                    }
                }
                return 0U;
            }();
            const auto slot = std::find(ranking.begin(), ranking.end(), id) - ranking.begin();
            EXPECT_EQ(line.Order, slot) << line.Nickname;
            // Integer division truncates toward zero, so -1 / 3 is 0 and a hidden place in a team
            // match looks the same as the first team's.
            EXPECT_EQ(line.Place, 0) << "alive in a match under way: -1, which the team's division by 3 makes 0";
            EXPECT_EQ(line.Mode, 1);
            EXPECT_EQ(line.MyTeamIndex, Team::GetPlayerTeamIndex(Player::My()));
            EXPECT_EQ(line.IsHealMax, line.Heal == bestHeal) << line.Nickname;
        }
        ASSERT_NE(running.Mine, nullptr);
        EXPECT_TRUE(running.Mine->Me) << "the user id compared ignoring case";
        // "fire" was added at level 1 and again at level 4: it must appear once, with 4.
        EXPECT_EQ(running.Mine->UsedCards(),
                  (std::vector<std::pair<std::string, std::int32_t>>{{"fire", 4}, {"ice", 2}}));

        // The same ranking is built again with only the state changed, so any difference in places
        // comes from the match being finished.
        GameSession::Instance()->State = GameSessionState::Finished;
        const MatchResultBuilder::Built finished = MatchResultBuilder::Build(ranking);
        std::map<std::int32_t, std::int32_t> placeBySlot;
        for (const PlayerResultDataModel& line : finished.Match->PlayerResults) {
            placeBySlot[line.Order] = line.Place;
        }
        // Slots 0 to 2 divide to place 0 and slots 3 to 5 to place 1, which makes the place the
        // index of a team of three.
        EXPECT_EQ(placeBySlot, (std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}));
        EXPECT_EQ(finished.Mine->Place, 1);
    });
}

TEST_F(MatchResultBuilderTest, AFreeForAllHidesTheAlivePlaceUntilTheEndAndAPlayerMissingFromTheRankingHasNone) {
    // Three bots and the local player make four avatars, so the last two ranking entries are 0.
    Play(0, 3);
    const std::vector<std::uint32_t> ranking = RankingWithMeAt(1);
    host->World->Run([&] {
        const MatchResultBuilder::Built running = MatchResultBuilder::Build(ranking);
        ASSERT_NE(running.Mine, nullptr);
        EXPECT_EQ(running.Mine->Order, 1);
        // No division is applied in a free-for-all, so the hidden place stays -1 here, where the
        // team match showed 0.
        EXPECT_EQ(running.Mine->Place, -1) << "alive in a match under way";
        GameSession::Instance()->State = GameSessionState::Finished;
        // Once finished, the place equals the slot, 1, counted from zero.
        EXPECT_EQ(MatchResultBuilder::Build(ranking).Mine->Place, 1);
        // With an empty ranking the local player still gets a result line, but order and place are
        // both -1 even though the match is finished.
        const MatchResultBuilder::Built built = MatchResultBuilder::Build({});
        ASSERT_NE(built.Mine, nullptr);
        EXPECT_EQ(built.Mine->Order, -1);
        EXPECT_EQ(built.Mine->Place, -1);
    });
}

TEST_F(MatchResultBuilderTest, TheDuelCommentFollowsTheScoreTable) {
    using Comment = DuelGameOverPlaceWindow::Comment;
    // One row of the score table. The opponent's score is optional, and so is the expected
    // comment; the bool beside the text says whether it is a victory.
    struct Case {
        std::int32_t mine;
        std::optional<std::int32_t> theirs;
        bool suddenDeath;
        std::optional<std::pair<std::string, bool>> expected;
    };
    // Sudden death matters only for the close scores: 2:1 gives WIN3 with it and WIN4 without, and
    // 1:2 gives COMF3 or COMF4 likewise, while 2:0 is WIN1 either way. Draws, a score of 3 and a
    // missing opponent give no comment at all.
    const std::vector<Case> cases = {
        {2, 0, false, {{"HUD_ENDGAME_TXT_WIN1", true}}},
        {2, 0, true, {{"HUD_ENDGAME_TXT_WIN1", true}}},
        {2, 1, true, {{"HUD_ENDGAME_TXT_WIN3", true}}},
        {2, 1, false, {{"HUD_ENDGAME_TXT_WIN4", true}}},
        {1, 0, true, {{"", true}}},
        {1, 2, true, {{"HUD_ENDGAME_TXT_COMF3", false}}},
        {1, 2, false, {{"HUD_ENDGAME_TXT_COMF4", false}}},
        {0, 1, false, {{"", false}}},
        {0, 2, true, {{"", false}}},
        {1, 1, false, std::nullopt},
        {0, 0, false, std::nullopt},
        {3, 0, false, std::nullopt},
        {2, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Comment> got = DuelGameOverPlaceWindow::CommentOf(c.mine, c.theirs, c.suddenDeath);
        // Labels a failing row by its score, for example "2:1 sudden death", or "2:-" when the
        // opponent is missing.
        const std::string name = std::to_string(c.mine) + ":" + (c.theirs ? std::to_string(*c.theirs) : "-") +
                                 (c.suddenDeath ? " sudden death" : "");
        // A mismatch stops the test here, so the block below reads expected only when it holds a
        // value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << name;
        if (got) {
            EXPECT_EQ(got->Status, c.expected->first) << name;
            EXPECT_EQ(got->Victory, c.expected->second) << name;
        }
    }
}

TEST_F(MatchResultBuilderTest,
       ADuelsGameOverOpensTheDuelWindowWithBothDuellistsAndItsCommentAndItHidesAfterTwentySeconds) {
    Play(GameModeType::Duel, 1);
    // Held as references across several World->Run calls, because the window is destroyed during
    // the test and its end is read from the reference turning empty.
    Engine::Ref<DuelGameOverPlaceWindow> duel;
    Engine::Ref<GameOverWindow> sequence;
    std::string enemyNickname;
    host->World->Run([&] {
        duel = Engine::Object::FindObjectOfType<DuelGameOverPlaceWindow>(true);
        sequence = Engine::Object::FindObjectOfType<GameOverWindow>(true);
        ASSERT_TRUE(duel && sequence) << "the battle scene keeps the duel window beside the place window";
        Player* my = Player::My();
        Player* enemy = nullptr;
        // A duel has just one other avatar, so whichever is not the local player is the opponent.
        for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
            if (avatar != my) {
                enemy = dynamic_cast<Player*>(avatar);
            }
        }
        ASSERT_NE(enemy, nullptr);
        enemyNickname = enemy->Nickname();
        // 2:1 after sudden death: one kill and one knock-down against the opponent's one knock-down.
        auto* mine = dynamic_cast<Gameplay::Model::DamageAgent*>(my->DamageAgent.Get());
        auto* theirs = dynamic_cast<Gameplay::Model::DamageAgent*>(enemy->DamageAgent.Get());
        ASSERT_TRUE(mine && theirs);
        mine->KillCount = 1;
        mine->Knockdowns = 1;
        // Comes back as the amulet count on the player's side of the result panel.
        mine->AmuletsChange = 12;
        theirs->Knockdowns = 1;
        // With the score at 2:1 this flag alone decides between WIN3 and WIN4.
        GameSession::Instance()->HadSuddenDeath = true;
        // Past the hard tutorial, whose duel window waits six seconds.
        DataContainers::ProfileData data;
        data.UserId = "U1";
        data.Tutorial_Big_State = 4;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        // Replaces the profile made in Play but keeps its user id, so the local player is still
        // recognised.
        Profile::Instance()->CurrentProfile(profile);
        // The duel enters through the same call as a free-for-all, with no killer; the chain
        // itself has to choose the duel window.
        sequence->ShowFFA(nullptr, "", 0);
    });
    ASSERT_TRUE(
        StepUntil([&] { return host->World->Run([&] { return sequence && sequence->CurrentWindow(); }); }, 600));
    host->World->Run([&] {
        ASSERT_TRUE(duel);
        EXPECT_EQ(sequence->CurrentWindow(), static_cast<IGameOverWindow*>(duel.Get()));
        EXPECT_EQ(duel->EndGameStatus(), "HUD_ENDGAME_TXT_WIN3");
        EXPECT_TRUE(duel->_topUIVictory->activeSelf());
        EXPECT_FALSE(duel->_topUIDefeat->activeSelf());
        EXPECT_EQ(duel->_topUIDefeatText->text(), "");
        EXPECT_EQ(duel->_enemyInfoContainer->_nickName->text(), enemyNickname);
        EXPECT_FALSE(duel->_window->activeSelf()) << "the result panel shows after a second and a half";
    });
    // Turns 1.6 s into whole steps of the manual clock, just past the second and a half after
    // which the panel appears.
    Step(static_cast<int>(std::lround(1.6 / Frame())));
    host->World->Run([&] {
        ASSERT_TRUE(duel);
        EXPECT_TRUE(duel->_window->activeSelf());
        EXPECT_EQ(duel->_playerInfoContainer->_amuletsCount->text(), "12");
        EXPECT_TRUE(duel->HideTimerRunning());
    });
    // Together with the 1.6 s before, this makes 20.6 s, which is past the twenty-second timer.
    Step(static_cast<int>(std::lround(19.0 / Frame())));
    EXPECT_TRUE(host->World->Run([&] { return !duel; })) << "hidden by its twenty-second timer and destroyed";
}

TEST_F(MatchResultBuilderTest, TheDuelWindowsAddFriendButtonOffersABotByTheFoundMatchAndAPlayerOnlyByItsProfile) {
    Play(GameModeType::Duel, 1);
    host->World->Run([&] {
        auto* duel = Engine::Object::FindObjectOfType<DuelGameOverPlaceWindow>(true);
        ASSERT_NE(duel, nullptr);
        DuelResultPlayerContainer* opponent = duel->_enemyInfoContainer.Get();
        ASSERT_NE(opponent, nullptr);
        ASSERT_NE(opponent->_playerAddFriendHandler, nullptr) << "the window's add-friend button offers the opponent";
        ResultAddFriendButton& button = *opponent->_playerAddFriendHandler;
        const std::string_view key = DuelResultPlayerContainer::FoundMatchIdKey;

        // The bot: a fake profile under the match the search found, "error" when none is stored.
        Engine::PlayerPrefs::DeleteKey(key);
        duel->Init();
        ASSERT_NE(opponent->ShownPlayer(), nullptr);
        ASSERT_TRUE(opponent->ShownPlayer()->IsBot());
        const std::string bot = opponent->ShownPlayer()->Nickname();
        EXPECT_EQ(button.Shown(), ResultAddFriendButton::Look::Fake);
        EXPECT_EQ(button.UserId(), bot + "@error");
        Engine::PlayerPrefs::SetString(key, "M-42");
        // Init runs again after the key is stored, and the fake id changes from "@error" to
        // "@M-42" for the same bot.
        duel->Init();
        EXPECT_EQ(button.UserId(), bot + "@M-42");

        // A player: no button until its profile comes, and only its own profile (user ids ignoring case).
        opponent->Init(Player::My());
        EXPECT_EQ(button.Shown(), ResultAddFriendButton::Look::Empty);
        // A profile with nothing but its id, which is what the window matches on.
        const auto profile = [](const std::string& userId) {
            auto made = std::make_shared<ShortProfileModel>();
            made->UserId = userId;
            return made;
        };
        // The id is the right one, so the failed flag alone must keep the button empty.
        duel->ProfilesReceivedHandler(false, std::vector{profile("U1")});
        EXPECT_EQ(button.Shown(), ResultAddFriendButton::Look::Empty) << "a failed request changes nothing";
        duel->ProfilesReceivedHandler(true, std::vector{profile("U2")});
        EXPECT_EQ(button.Shown(), ResultAddFriendButton::Look::Empty) << "someone else's profile";
        // The matching profile comes second in the list, so the search must go past the first. The
        // button then carries the id as the profile spells it, "u1" and not "U1".
        duel->ProfilesReceivedHandler(true, std::vector{profile("U2"), profile("u1")});
        EXPECT_EQ(button.Shown(), ResultAddFriendButton::Look::Profile);
        EXPECT_EQ(button.UserId(), "u1");
        // PlayerPrefs is storage shared beyond this test, so the key is removed again at the end.
        Engine::PlayerPrefs::DeleteKey(key);
    });
}

} // namespace
} // namespace VT
