// Avatar creation on a dedicated server with clients: teams and colours, bot names and readiness, decks and
// card levels, removal; and whole matches of the modes with two humans and bots.
#include "testing/match/CombatFixture.h"
#include "testing/match/MatchTestSupport.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/ui/Text.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/AvatarsController.h"
#include "match/session/BenchmarkGameMode.h"
#include "match/session/GameModeFFA.h"
#include "match/session/GameModeTeam.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/Spawner.h"
#include "match/session/Team.h"
#include "match/session/TrainingController.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;

// Every answer is fixed and most can be told apart, so a test can see which call a bot's value
// came from: level 4, a rating one above the one passed in, and card levels of ten times the bot's
// level. The lookup of card levels by rating gives 0, so a card at level 40 can only come from the
// lookup by level.
class FakeBotData final : public IBotDataHandler {
public:
    std::vector<std::string> Deck{"b1", "b2", "b3"};
    std::int32_t GetLevelForBot(std::int32_t) override { return 4; }
    std::int32_t GetRatingForBot(std::int32_t playerRating) override { return playerRating + 1; }
    std::int32_t GetTeamRatingForBot(std::int32_t) override { return 0; }
    std::int32_t GetLevelForBotCardByRating(DataContainers::CardRarity, std::int32_t) override { return 0; }
    std::int32_t GetLevelForBotCardByLevel(DataContainers::CardRarity, std::int32_t botLevel) override {
        return botLevel * 10;
    }
    std::int32_t GetRatingScoreDelta(Player&, std::int32_t) override { return 0; }
    std::vector<std::string> GetCardsForBot(Player&) override { return Deck; }
    // Counts the calls, so that a test can expect exactly one for each bot.
    void ConfigureUpdateIntervals(Player&) override { ++Configured; }
    int Configured = 0;
};

// Names and skins are built from the user id, so an assertion shows whose profile reached an
// avatar. Collection and deck are independent: a deck may name a card that the collection lacks,
// or spell its id in another case.
std::shared_ptr<ProfileModel> ProfileOf(const std::string& userId, std::int64_t rating,
                                        std::vector<std::pair<std::string, std::int32_t>> collection,
                                        std::vector<std::string> deck) {
    DataContainers::ProfileData data;
    data.UserId = userId;
    data.Nickname = "nick " + userId;
    data.RealRating = rating;
    data.Level = 7;
    data.AvatarId = 3;
    data.Customization.SkinId = "body " + userId;
    data.Customization.WeaponId = "weapon " + userId;
    data.ActiveCardsIds = std::move(deck);
    std::vector<DataContainers::CardData> cards;
    for (const auto& [id, level] : collection) {
        DataContainers::CardData card;
        card.Id = id;
        card.Level = level;
        cards.push_back(card);
    }
    data.CardsIds = cards;
    auto profile = std::make_shared<ProfileModel>();
    // The data must be complete by this point, as the model is filled from it once.
    profile->UpdateFrom(data);
    return profile;
}

// The dummies' hand: what each auto-shot cast, where the avatar stood and what mana it had then.
class RecordingHand final : public Engine::MonoBehaviour, public IAutoShootHand {
public:
    bool DontSwap = false;
    std::vector<std::string> Shots;
    void SetDontSwapAbilities(bool value) override { DontSwap = value; }
    // Slot, target z, own z and mana go into one string, so a single equality checks all of them.
    // The suffix for autoAim makes an aimed shot unequal to the lines the test expects, which have
    // none.
    void Attack(int slot, const Engine::Vector3& point, bool autoAim) override {
        auto* player = GetComponent<Player>();
        Shots.push_back(std::to_string(slot) + " at " + std::to_string(point.z) + " from " +
                        std::to_string(transform().position().z) + " mana " +
                        std::to_string(static_cast<MatchTest::TestMana*>(player->ManaBehaviour.Get())->Mana) +
                        (autoAim ? " aimed" : ""));
    }
};

// A test calls Run first, then brings in players with Human and AddBots. The Player pointers that
// the helpers return belong to the server's world; to look at the same avatar on a client, take
// its net id and find the client's copy.
struct AvatarCreationTest : CombatTest::CombatFixture {
    // The hook is reached through a function and outlives the fixture. Without the reset, the
    // avatars of the next test would get this test's extra component too.
    ~AvatarCreationTest() override { MatchTest::ExtraAvatarParts() = nullptr; }

    std::shared_ptr<MatchTest::FakeBackend> backend = std::make_shared<MatchTest::FakeBackend>();
    std::shared_ptr<FakeBotData> bots = std::make_shared<FakeBotData>();

    // The mode settings have to be in place before StartCombat reads them, while the backend and
    // the bot data go into objects that exist only once the server is up. Some tests call this
    // repeatedly to go through several match types.
    void Run(std::int32_t matchType, int maximumPlayers) {
        modeType = matchType;
        // Created and Game are long, so that a match starts through its players' readiness and
        // ends through its own winning rule, not through the clock. The other stages are short to
        // pass quickly.
        modes = {.Created = 1000,
                 .PreStart = 1,
                 .Game = 1000,
                 .PreFinish = 1,
                 .Finish = 1,
                 .MaximumPlayers = maximumPlayers,
                 .RealModes = true,
                 .RealAvatarCreation = true};
        StartCombat();
        OnServer([&] {
            MatchServices::Current().Backend = backend;
            AvatarsController::Instance()->BotDataHandler = bots;
        });
    }
    // A human arrives and its profile comes back.
    Peer& Human(const std::string& userId, std::vector<std::pair<std::string, std::int32_t>> collection = {},
                std::vector<std::string> deck = {}) {
        // Joining alone gives no profile. The frames let the server take in the arrival first,
        // then the handler is called directly with the profile, as if the backend had answered.
        Peer& peer = MatchTest::Join(*harness, userId);
        harness->Step(5);
        OnServer(
            [&] { session->UserProfileReceivedHandlerOnServer(userId, ProfileOf(userId, 100, collection, deck)); });
        // Waits for the client's own view, not the server's, so on return the avatar has been
        // replicated and set up on that client as well.
        EXPECT_TRUE(
            harness->StepUntil([&] { return peer.Run([] { return Player::My() && Player::My()->IsInitialized(); }); }));
        return peer;
    }
    // Each result of SpawnBot is dereferenced, so the match must still have room for the requested
    // number of bots.
    std::vector<std::string> AddBots(int count) {
        std::vector<std::string> ids;
        OnServer([&] {
            for (int i = 0; i < count; ++i) {
                ids.push_back(*session->SpawnBot(false, {}, Engine::Quaternion::identity, false));
            }
        });
        return ids;
    }
    // Through the team battle's spirit form too; the spawn freeze and protection are lifted first.
    void Kill(Player* player) {
        OnServer([&] {
            // Both the freeze and IgnoreDamage are lifted on the server just before the blows.
            player->PlayerPhysicsBehaviour->UnfreezeOnServer();
            auto* agent = AgentOf(player);
            agent->IgnoreDamage = false;
            // One blow may leave an avatar alive in another form, so up to three are dealt, and
            // the loop stops as soon as the agent is dead. An agent that is already dead is not
            // hit at all.
            for (int hit = 0; hit < 3 && agent->IsAlive(); ++hit) {
                // A form that stands at zero health is raised to 1 first, so that there is
                // something for the blow to take.
                agent->RemainHealth = std::max(agent->RemainHealth.Get(), 1);
                agent->ReceiveDamage(0, 100000, DamageReason::DamageZone, "", "", {}, {}, {}, false);
            }
        });
        // Lets the match react to the death before the caller looks at it.
        harness->Step(1);
    }
    // A snapshot in the order of AvatarsIds. Callers can kill avatars while walking through it
    // without disturbing the loop.
    std::vector<Player*> Avatars() {
        return OnServer([&] {
            std::vector<Player*> all;
            for (std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
                all.push_back(Player::GetPlayerByNetID(id));
            }
            return all;
        });
    }
    // The limit is in frames, not seconds. False means the state was not reached in time.
    bool UntilState(GameSessionState state, int frames = 600) {
        return harness->StepUntil([&] { return OnServer([&] { return session->State.Get(); }) == state; }, frames);
    }
    // The server's avatar of the user, as soon as it is made.
    Player* AvatarOf(const std::string& userId) {
        // Null while the user has no avatar, which tests also use to show that one was removed.
        return OnServer([&]() -> Player* {
            for (std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
                if (Player* avatar = Player::GetPlayerByNetID(id); avatar && avatar->UserId() == userId) {
                    return avatar;
                }
            }
            return nullptr;
        });
    }
    // First in the order of AvatarsIds, so with several bots it is the one whose avatar was listed
    // earliest.
    Player* FirstBot() {
        return OnServer([&]() -> Player* {
            for (std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
                if (Player* avatar = Player::GetPlayerByNetID(id); avatar && avatar->IsBot()) {
                    return avatar;
                }
            }
            return nullptr;
        });
    }
    // Reads the list in the world of the given peer. The server can be passed as well as a client.
    std::vector<std::uint32_t> TeamIdsOn(Peer& peer) {
        return peer.Run([] { return AvatarsController::Instance()->_teamsIds.Items(); });
    }
};

TEST_F(AvatarCreationTest, FreeForAllGivesEachAvatarItsTeamColourIndexAndProfileAndBotsUniqueNames) {
    // Starts before the match, because the error about the missing card is logged while the
    // human's avatar is being set up.
    Engine::LogCapture log;
    Run(0, 6);
    // Exactly as many names as bots: a single repeat would leave the set collected below with
    // fewer than four entries.
    OnServer([] { AvatarsController::Instance()->_availableBotNicknames = {"n1", "n2", "n3", "n4"}; });
    // The collection has "C2" and the deck "c2", and "c3" is in the deck only. These are the two
    // special cases that the levels below check.
    Peer& first = Human("u1", {{"c1", 3}, {"C2", 5}}, {"c1", "c2", "c3"});
    Human("u2");
    AddBots(4);
    harness->Step(3);
    std::vector<std::string> rows;
    std::set<std::string> names;
    // The ids come from the client's list but are resolved on the server, so the expected rows
    // also prove that the client received the avatars in the same order. A row reads colour index,
    // player index, then the user or "bot".
    for (std::uint32_t id : first.Run([] { return AvatarsController::Instance()->AvatarsIds.Items(); })) {
        Player* avatar = OnServer([&] { return Player::GetPlayerByNetID(id); });
        OnServer([&] {
            rows.push_back(std::to_string(avatar->ColorIndex.Get()) + "/" + std::to_string(avatar->PlayerIndex.Get()) +
                           " " + (avatar->IsBot() ? "bot" : avatar->UserId()));
            if (avatar->IsBot()) {
                names.insert(avatar->Nickname());
            }
        });
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"0/0 u1", "1/1 u2", "2/2 bot", "3/3 bot", "4/4 bot", "5/5 bot"}));
    EXPECT_EQ(names, (std::set<std::string>{"n1", "n2", "n3", "n4"})) << "every bot a different name";
    EXPECT_EQ(TeamIdsOn(first).size(), 6U) << "a team of one each, on the client too";

    Player* u1 = AvatarOf("u1");
    OnServer([&] {
        EXPECT_EQ(u1->Nickname(), "nick u1");
        EXPECT_EQ(u1->Level(), 7);
        EXPECT_EQ(u1->Rating.Get(), 100);
        EXPECT_EQ(u1->AvatarId.Get(), 3);
        // Set for an avatar without a fixed spawn. The training bots, which have one, show false.
        EXPECT_TRUE(u1->PlayerPhysicsBehaviour->NeedPlacement.Get());
        auto* attack = u1->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
        std::map<std::string, std::int32_t> levels;
        // Ids and levels are parallel lists, matched by index. The counts are asserted first
        // because the loop reads three entries of both.
        ASSERT_EQ(attack->CardsIds.Count(), 3U);
        ASSERT_EQ(attack->CardsLevels.Count(), 3U) << "a card missing from the collection still has a level";
        for (std::size_t i = 0; i < 3; ++i) {
            levels[attack->CardsIds[i]] = attack->CardsLevels[i];
        }
        EXPECT_EQ(levels, (std::map<std::string, std::int32_t>{{"c1", 3}, {"c2", 5}, {"c3", 1}}))
            << "levels follow the shuffled deck; the case of an id does not matter; a missing card plays at 1";
    });
    Player* bot = FirstBot();
    ASSERT_NE(bot, nullptr);
    OnServer([&] {
        EXPECT_EQ(bot->Level(), 4);
        // Both humans come with a rating of 100, so their average is 100, and the fake adds 1.
        EXPECT_EQ(bot->Rating.Get(), 101) << "from the humans' average";
        EXPECT_EQ(bot->BotRating.Get(), 0);
        auto* attack = bot->GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
        std::vector<std::string> deck = attack->CardsIds.Items();
        // The deck is dealt shuffled, so it is sorted before the comparison; the fake's list is
        // already in order.
        std::sort(deck.begin(), deck.end());
        EXPECT_EQ(deck, bots->Deck);
        // Bot level 4 times 10, for each of the three cards.
        EXPECT_EQ(attack->CardsLevels.Items(), (std::vector<std::int32_t>{40, 40, 40}));
    });
    EXPECT_EQ(bots->Configured, 4);
    // The human's missing card is told; a bot's deck, never in the default profile's collection, is not.
    std::vector<std::string> missing = log.Messages(Engine::LogLevel::Error);
    // Keeps only the controller's lines about cards, so unrelated errors in the log do not decide
    // the test.
    std::erase_if(missing, [](const std::string& line) { return !line.starts_with("[AvatarsController] Card"); });
    EXPECT_EQ(missing, std::vector<std::string>{"[AvatarsController] Card \"c3\" of the deck is not in the collection "
                                                "of \"u1\"; it plays at level 1"});
}

TEST_F(AvatarCreationTest, BotsBecomeReadyOneToTwoSecondsAfterEveryHumanEnteredButWaitTheirDelayInADuel) {
    for (std::int32_t matchType : {0, 7}) {
        SCOPED_TRACE("type " + std::to_string(matchType));
        Run(matchType, 2);
        // Equal limits leave no randomness in the delay. They are set before the bot is added, so
        // that it is the first to use them.
        OnServer([] {
            AvatarsController::Instance()->_botActivationDelayMin = 10;
            AvatarsController::Instance()->_botActivationDelayMax = 10;
        });
        Human("u1");
        AddBots(1);
        Player* bot = nullptr;
        // The pointer is assigned inside the condition, because the bot's avatar appears some
        // frames after SpawnBot. Timing starts only when it is initialised.
        ASSERT_TRUE(harness->StepUntil([&] {
            bot = FirstBot();
            return bot && OnServer([&] { return bot->IsInitialized(); });
        }));
        const double start = OnServer([] { return Engine::Time::timeAsDouble(); });
        ASSERT_TRUE(harness->StepUntil([&] { return OnServer([&] { return bot->IsReady(); }); }, 200));
        const double waited = OnServer([] { return Engine::Time::timeAsDouble(); }) - start;
        // Start and end are seen only between frames, so the limits leave a little room: 2.3 for
        // two seconds, 9.8 for ten. In the duel the cap of 200 frames above is the upper bound.
        if (matchType == 0) {
            EXPECT_GE(waited, 1.0);
            EXPECT_LE(waited, 2.3);
        } else {
            EXPECT_GE(waited, 9.8);
        }
        EXPECT_TRUE(OnServer([&] { return bot->IsConnected(); }));
    }
}

TEST_F(AvatarCreationTest, HumansWearTheirChosenSkinsFromPreStartOrAsSoonAsTheyAreSetUpInADuel) {
    for (std::int32_t matchType : {0, 7}) {
        SCOPED_TRACE("type " + std::to_string(matchType));
        Run(matchType, 2);
        Peer& first = Human("u1");
        Player* u1 = AvatarOf("u1");
        auto skins = [&] { return OnServer([&] { return u1->SkinId.Get() + "/" + u1->WeaponId.Get(); }); };
        // With one of two players present the match has not started. The skins must therefore
        // still differ in type 0 and already match in type 7, and comparing the two booleans
        // covers both.
        EXPECT_EQ(skins() == "body u1/weapon u1", matchType == 7) << "a duel dresses at registration";
        // The second human fills the match, which lets it run through PreStart.
        Human("u2");
        ASSERT_TRUE(UntilState(GameSessionState::InProgress));
        EXPECT_EQ(skins(), "body u1/weapon u1");
        // u1 is the server's object, so the client's copy has to be found through the net id.
        const std::uint32_t id = OnServer([&] { return u1->AsNetId(); });
        EXPECT_EQ(first.Run([&] { return Player::GetPlayerByNetID(id)->SkinId.Get(); }), "body u1");
    }
}

TEST_F(AvatarCreationTest, TeamBattleColoursCountPerTeamAndAFourthOnOneTeamLogsAndGetsColourZero) {
    // Eight places keep the match from filling up with the seven humans who arrive.
    Run(1, 8);
    // The teams take newcomers in turn: team1 u1, u3, u5, u7; team2 u2, u4, u6.
    for (const char* id : {"u1", "u2", "u3", "u4", "u5", "u6"}) {
        Human(id);
    }
    // Begins only after six arrivals, so the captured message must belong to the seventh.
    Engine::LogCapture capture;
    Human("u7");
    auto colourOf = [&](const std::string& userId) {
        return OnServer([&] { return AvatarOf(userId)->ColorIndex.Get(); });
    };
    EXPECT_EQ(colourOf("u1"), 0);
    EXPECT_EQ(colourOf("u3"), 1);
    EXPECT_EQ(colourOf("u5"), 2);
    EXPECT_EQ(colourOf("u7"), 0) << "a fourth of one team";
    EXPECT_TRUE(capture.Contains("[AvatarsController] Failed to give color to player!"));
    EXPECT_EQ(colourOf("u2"), 0);
    EXPECT_EQ(colourOf("u4"), 1);
    EXPECT_EQ(colourOf("u6"), 2);
    // Seven players still make two teams, unlike the free-for-all with its team for each avatar.
    EXPECT_EQ(TeamIdsOn(*server).size(), 2U);
}

TEST_F(AvatarCreationTest, RemovingTheLastPlayerOfATeamDestroysTheTeamAndClearingDestroysAll) {
    Run(0, 6);
    Peer& client = Human("u1");
    Human("u2");
    OnServer([&] {
        // Index 1 is u2, the second to arrive. Players are removed by handing the session a
        // shorter list, and the avatars and teams are expected to follow it.
        KnownPlayers kept = session->GetKnownPlayers();
        kept.erase(kept.begin() + 1);
        session->SetKnownPlayersOnServer(kept, false);
    });
    harness->Step(3);
    EXPECT_EQ(client.Run([] { return AvatarsController::Instance()->AvatarsIds.Count(); }), 1U);
    EXPECT_EQ(TeamIdsOn(client).size(), 1U);
    // Counts the team objects that exist in the client's world. A shorter list of ids would not
    // show that the object itself was destroyed.
    EXPECT_EQ(client.Run([] { return Team::Teams().size(); }), 1U) << "u2's team object is gone on the client";
    EXPECT_NE(AvatarOf("u1"), nullptr);
    OnServer([&] { session->SetKnownPlayersOnServer({}, false); });
    harness->Step(3);
    EXPECT_EQ(client.Run([] { return AvatarsController::Instance()->AvatarsIds.Count(); }), 0U);
    EXPECT_EQ(client.Run([] { return Team::Teams().size(); }), 0U);
}

// The controller follows the session's list by who is in it: a new order changes no avatar, a player replaced
// by another at the same length swaps the one avatar.
TEST_F(AvatarCreationTest, AReorderedListKeepsEveryAvatarAndOneReplacedAtTheSameLengthSwapsItsAvatar) {
    Run(0, 6);
    Human("u1");
    Human("u2");
    // The pointers are kept to compare identity later: an avatar that was destroyed and made again
    // would carry the same user id but fail the check.
    Player* first = AvatarOf("u1");
    Player* second = AvatarOf("u2");
    const auto count = [&] { return OnServer([] { return AvatarsController::Instance()->AvatarsIds.Count(); }); };
    ASSERT_EQ(count(), 2U);
    OnServer([&] {
        KnownPlayers reordered = session->GetKnownPlayers();
        std::reverse(reordered.begin(), reordered.end());
        session->SetKnownPlayersOnServer(reordered, false);
    });
    harness->Step(3);
    EXPECT_EQ(count(), 2U);
    EXPECT_EQ(AvatarOf("u1"), first);
    EXPECT_EQ(AvatarOf("u2"), second);
    const std::string bot = OnServer([&] {
        // The new bot takes u2's entry, so the list has two players before and after. A comparison
        // of lengths would see no change; only the members differ.
        KnownPlayers replaced = session->GetKnownPlayers();
        const auto at =
            std::find_if(replaced.begin(), replaced.end(), [](const auto& known) { return known->UserId == "u2"; });
        *at = session->GetGameMode()->AddBot(false, {}, Engine::Quaternion::identity, false);
        session->SetKnownPlayersOnServer(replaced, false);
        return (*at)->UserId;
    });
    harness->Step(3);
    EXPECT_EQ(count(), 2U);
    EXPECT_EQ(AvatarOf("u1"), first);
    EXPECT_EQ(AvatarOf("u2"), nullptr);
    EXPECT_NE(AvatarOf(bot), nullptr);
}

TEST_F(AvatarCreationTest, AFreeForAllOfTwoHumansAndFourBotsRunsToItsEndWithTheLastOneAliveTheWinner) {
    Run(0, 6);
    Peer& first = Human("u1");
    Peer& second = Human("u2");
    AddBots(4);
    ASSERT_TRUE(UntilState(GameSessionState::InProgress)) << "the bots' readiness fills the match";
    // Everyone but u2 falls, one after another, which leaves a single survivor to be the winner.
    for (Player* avatar : Avatars()) {
        if (avatar->UserId() != "u2") {
            Kill(avatar);
        }
    }
    ASSERT_TRUE(UntilState(GameSessionState::Ended));
    auto* mode = OnServer([&] { return dynamic_cast<GameModeFFA*>(session->GetGameMode()); });
    EXPECT_EQ(OnServer([&] { return mode->GetWinner(); }), AvatarOf("u2"));
    for (Peer* client : {&first, &second}) {
        const std::vector<std::string> seen = client->Run([] { return MatchTest::Seen(); });
        EXPECT_NE(std::find(seen.begin(), seen.end(), "win u2"), seen.end());
        // Finding the line is not enough: exactly one "win" line also rules out a second winner
        // and a repeated announcement.
        EXPECT_EQ(
            std::count_if(seen.begin(), seen.end(), [](const std::string& line) { return line.rfind("win ", 0) == 0; }),
            1);
        EXPECT_NE(std::find(seen.begin(), seen.end(), "finished"), seen.end());
    }
}

TEST_F(AvatarCreationTest, ATeamBattleRevivesInTheTavernAndEndsWithTheTeamThatKeepsItsLives) {
    Run(1, 6);
    Peer& first = Human("u1");
    Peer& second = Human("u2");
    AddBots(4);
    ASSERT_TRUE(UntilState(GameSessionState::InProgress));
    auto* mode = OnServer([&] { return dynamic_cast<GameModeTeam*>(session->GetGameMode()); });
    Player* u1 = AvatarOf("u1");
    OnServer([&] {
        // A short revival time and two lives let u1 die once and still come back within the few
        // frames below.
        mode->_reviveTime = 1;
        AgentOf(u1)->LifesLeft(2);
    });
    Kill(u1);
    harness->Step(12);
    // The server's pointer only supplies the net id; the state is read from the client's own copy.
    EXPECT_TRUE(first.Run([&] { return first.FindNetObject<Player>(u1->AsNetId())->IsAlive(); }))
        << "back from the tavern, on its client too";
    // The team is looked up from u2, not assumed by name. It is the net id of the team object,
    // which every avatar's team is compared with.
    const std::uint32_t losers = OnServer([&] { return Team::ByPlayer(AvatarOf("u2")->AsNetId()); });
    for (Player* avatar : Avatars()) {
        if (OnServer([&] { return Team::ByPlayer(avatar->AsNetId()); }) == losers) {
            Kill(avatar);
        }
    }
    ASSERT_TRUE(UntilState(GameSessionState::Ended));
    Team* winners = OnServer([&] { return mode->GetWinnerTeam(); });
    ASSERT_NE(winners, nullptr);
    // Newcomers join the teams in turn, so u1 as the first is in team1, and six avatars make three
    // a side.
    EXPECT_EQ(OnServer([&] { return winners->TeamId.Get(); }), "team1");
    EXPECT_EQ(OnServer([&] { return winners->PlayersIds.Count(); }), 3U);
    // Read on u2's client, which is on the losing side.
    const std::vector<std::string> seen = second.Run([] { return MatchTest::Seen(); });
    EXPECT_NE(std::find(seen.begin(), seen.end(), "win u1"), seen.end()) << "the loser sees the winners";
}

TEST_F(AvatarCreationTest, ADuelOfTwoHumansEndsWithTheSurvivorTheWinner) {
    Run(7, 2);
    Peer& first = Human("u1");
    Human("u2");
    ASSERT_TRUE(UntilState(GameSessionState::InProgress));
    Player* u1 = AvatarOf("u1");
    // In a duel this first fall is not final, so the same avatar has to be killed twice before the
    // other one wins.
    Kill(u1);
    EXPECT_TRUE(OnServer([&] { return AgentOf(u1)->IsDuelResurrecting(); })) << "the first fall is a knock-down";
    // Kill deals no blow to an agent that is not alive, so the second one has to wait until u1 is
    // up again and its resurrection is over.
    ASSERT_TRUE(harness->StepUntil(
        [&] { return OnServer([&] { return AgentOf(u1)->IsAlive() && !AgentOf(u1)->IsDuelResurrecting(); }); }));
    Kill(u1);
    ASSERT_TRUE(UntilState(GameSessionState::Ended, 2000));
    auto* mode = OnServer([&] { return dynamic_cast<GameModeFFA*>(session->GetGameMode()); });
    EXPECT_EQ(OnServer([&] { return mode->GetWinner(); }), AvatarOf("u2"));
    const std::vector<std::string> seen = first.Run([] { return MatchTest::Seen(); });
    EXPECT_NE(std::find(seen.begin(), seen.end(), "win u2"), seen.end());
}

TEST_F(AvatarCreationTest, TheDecisionMakerRunsOnlyForANonIdleBotFromTheFightToItsDeathAndDummiesShootInTurn) {
    // Set before Run, so that the avatars get the recording hand when they are made.
    MatchTest::ExtraAvatarParts() = [](Engine::GameObject& root) { root.AddComponent<RecordingHand>(); };
    Run(0, 3);
    Human("u1");
    OnServer([&] {
        session->SpawnBot(false, {}, Engine::Quaternion::identity, false);
        // This bot gets a place at z = 10. Its shots are later expected from there, and at 15,
        // five units ahead.
        session->SpawnBot(true, Engine::Vector3(0, 0, 10), Engine::Quaternion::identity, true);
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Avatars().size() == 3U; }));
    std::map<std::string, Engine::GameObject*> minds;
    std::string roaming;
    std::string dummy;
    OnServer([&] {
        for (Player* avatar : Avatars()) {
            // Only whether the object is active matters, so an empty one serves. It starts
            // inactive, so a mind found active later must have been switched on by the match.
            Engine::GameObject& mind = Engine::GameObject::Create("mind " + avatar->UserId());
            mind.SetActive(false);
            avatar->AiController->DecisionMaker = &mind;
            minds[avatar->UserId()] = &mind;
            if (avatar->IsBot()) {
                (avatar->AiController->IsIdle.Get() ? dummy : roaming) = avatar->UserId();
            }
        }
    });
    ASSERT_TRUE(UntilState(GameSessionState::InProgress));
    auto active = [&](const std::string& userId) { return OnServer([&] { return minds[userId]->activeSelf(); }); };
    EXPECT_TRUE(active(roaming));
    EXPECT_FALSE(active(dummy)) << "an idle bot never thinks";
    EXPECT_FALSE(active("u1")) << "a human has no decision maker running";
    // u1 and the dummy are still alive, so the free-for-all goes on and the dummy can keep
    // shooting below.
    Kill(AvatarOf(roaming));
    EXPECT_FALSE(active(roaming)) << "off at death";

    Player* shooter = AvatarOf(dummy);
    auto* hand = OnServer([&] { return shooter->GetComponent<RecordingHand>(); });
    EXPECT_TRUE(OnServer([&] { return hand->DontSwap; })) << "its cards stay in their slots";
    // Forgets earlier shots, restarts the timer and moves the dummy from z = 10 to 3. Shots
    // recorded from 10 then prove that it was put back before it cast.
    OnServer([&] {
        hand->Shots.clear();
        shooter->AiController->_autoShootTime = 0;
        shooter->transform().setPosition({0, 0, 3});
    });
    // The counts fit a step of about a tenth of a second: 36 steps are 3.6 s, enough for one shot
    // every 3.5 s but not for two.
    harness->Step(36);
    EXPECT_EQ(OnServer([&] { return hand->Shots.size(); }), 1U) << "every 3.5 s";
    // Six more intervals make 252 steps in all, while seven shots need about 245.
    harness->Step(36 * 6);
    const std::vector<std::string> shots = OnServer([&] { return hand->Shots; });
    ASSERT_GE(shots.size(), 7U);
    const std::string place = std::to_string(10.0F);
    const std::string ahead = std::to_string(15.0F);
    // Seven shots go once through the six slots and begin again: the last one, i = 6, must come
    // from slot 0.
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(shots[i], std::to_string(i % 6) + " at " + ahead + " from " + place + " mana 12")
            << "back at its place, mana refilled, the next slot 5 units ahead";
    }
}

TEST_F(AvatarCreationTest, EachModePlacesAnEnteringAvatarAtItsKindOfSpawnPoint) {
    struct Case {
        std::int32_t Type;
        bool TeamPoints;
        // The team battle faces the arena's centre (the level offset, here the origin).
        bool FacesCentre;
    };
    // One human in a match for two keeps it waiting, so the avatar is looked at where it entered.
    for (const Case& c : {Case{0, false, false}, Case{3, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        Run(c.Type, 2);
        std::map<std::int32_t, Engine::Vector3> points;
        OnServer([&] {
            Engine::GameObject* spawner = Engine::Object::Instantiate(MatchTest::SpawnerTemplate);
            server->Server()->Spawn(*spawner);
            // The three points lie at x = 4, 8 and 12, so the position alone tells which slot was
            // used.
            for (std::int32_t slot = 1; slot <= 3; ++slot) {
                Engine::GameObject* object = Engine::Object::Instantiate(MatchTest::SpawnTemplate);
                auto* spawn = object->GetComponent<Spawn>();
                spawn->SlotNumber = slot;
                spawn->IsTeamSpawn = c.TeamPoints;
                spawn->Spawn3v3 = c.TeamPoints;
                spawn->TeamSpawnNumber = 1;
                object->transform().setPosition({static_cast<float>(slot) * 4, 0, 0});
                object->transform().setRotation(Engine::Quaternion::Euler(0, 30, 0));
                server->Server()->Spawn(*object);
                points[slot] = object->transform().position();
            }
        });
        // The points have to be in the world before the human arrives, since its avatar is placed
        // on entering.
        harness->Step(3);
        Human("u1");
        harness->Step(3);
        Player* u1 = AvatarOf("u1");
        OnServer([&] {
            // The slot is chosen by the match, so the test accepts any of the three but requires
            // the avatar to stand at the point of that slot.
            ASSERT_TRUE(points.contains(u1->PlayerSlot)) << u1->PlayerSlot;
            EXPECT_EQ(u1->transform().position(), points[u1->PlayerSlot]);
            // The points are turned by 30 degrees, which gives a forward x of sin 30 = 0.5. Facing
            // the origin from a point on the positive x axis gives -1 instead, so the two rules
            // cannot be confused.
            const Engine::Vector3 forward = u1->transform().rotation() * Engine::Vector3::forward;
            if (c.FacesCentre) {
                EXPECT_NEAR(forward.x, -1.0F, 1e-4F);
            } else {
                EXPECT_NEAR(forward.x, 0.5F, 1e-4F) << "the point's own rotation";
            }
        });
    }
}

TEST_F(AvatarCreationTest, TheTutorialPutsThePlayerAheadOfTheCentreAtOnceFreeAndItsBotsIdleAndNamedInTurn) {
    Run(2, 3);
    Human("u1");
    AddBots(2);
    // Waits for all three avatars at once. The size is checked as well, because all_of is true for
    // an empty list.
    ASSERT_TRUE(harness->StepUntil([&] {
        return OnServer([&] {
            const auto all = Avatars();
            return all.size() == 3U &&
                   std::all_of(all.begin(), all.end(), [](Player* avatar) { return avatar->IsReady(); });
        });
    })) << "the local tutorial's bots are ready at once";
    harness->Step(3);
    Player* u1 = AvatarOf("u1");
    OnServer([&] {
        // From z = -7.5 with no rotation the player looks along z towards the centre.
        EXPECT_EQ(u1->transform().position(), Engine::Vector3(0, 1.73F, -7.5F));
        EXPECT_EQ(u1->transform().rotation(), Engine::Quaternion::identity);
        EXPECT_EQ(u1->PlayerPhysicsBehaviour->RemainFreezeDuration.Get(), 0.0F) << "the player moves at once";
        std::set<std::string> names;
        for (Player* avatar : Avatars()) {
            if (avatar->IsBot()) {
                EXPECT_TRUE(avatar->AiController->IsIdle.Get());
                EXPECT_EQ(AgentOf(avatar)->FullHealth.Get(), 1000);
                names.insert(avatar->Nickname());
            }
        }
        // The numbering starts at 1. Being a set, it shows that both names were given, not which
        // bot got which.
        EXPECT_EQ(names, (std::set<std::string>{"TUTORIAL_BOT_NAME_1", "TUTORIAL_BOT_NAME_2"}));
    });
}

// Moves the avatar for the benchmark set-up.
class RecordingMovement final : public Engine::MonoBehaviour, public IAvatarMovementControl {
public:
    void SetFrozenByServer(bool) override {}
    void SetBlockedByDeath(bool) override {}
    void StopOnServer() override {}
    // The one call with an effect: it moves the transform, which is what the test reads. The
    // rotation is dropped.
    void ForceTeleportOnServer(const Engine::Vector3& position, const Engine::Quaternion&) override {
        transform().setPosition(position);
    }
    void SetHeight(float) override {}
    void WarpAgent(const Engine::Vector3&) override {}
};

TEST_F(AvatarCreationTest, TheBenchmarkSetUpMovesTheHumansAsideOnceTheFightRunsAndCountsItsSeconds) {
    // Gives the avatars a movement part that can carry out the teleport; it has to be set before
    // Run creates them.
    MatchTest::ExtraAvatarParts() = [](Engine::GameObject& root) { root.AddComponent<RecordingMovement>(); };
    Run(0, 2);
    bool ringOff = false;
    Engine::Text* label = nullptr;
    OnServer([&] {
        BenchmarkGameMode::DisableRingSystem() = [&] { ringOff = true; };
        Engine::GameObject& object = Engine::GameObject::Create("Benchmark");
        object.AddComponent<BenchmarkGameMode>();
        label = Engine::GameObject::Create("Label").AddComponent<Engine::Text>();
        object.AddComponent<BenchmarkTimer>()->_text = label;
    });
    Human("u1");
    AddBots(1);
    ASSERT_TRUE(UntilState(GameSessionState::InProgress));
    // At about a tenth of a second a step this is some 2.5 s into the fight, well inside the span
    // in which the label shows "2".
    harness->Step(25);
    OnServer([&] {
        EXPECT_EQ(AvatarOf("u1")->transform().position(), BenchmarkGameMode::AsidePosition);
        EXPECT_NE(FirstBot()->transform().position(), BenchmarkGameMode::AsidePosition) << "bots stay";
        EXPECT_EQ(label->text(), "2") << "whole seconds of the fight";
    });
    EXPECT_TRUE(ringOff);
}

TEST_F(AvatarCreationTest, TrainingFillsItsPlacesWithRespawnableIdleBotsThatComeBackThreeSecondsAfterDeath) {
    Run(3, 3);
    OnServer([&] {
        auto* training = Engine::GameObject::Create("Training").AddComponent<TrainingController>();
        // One place more than the match has room for, to show that the surplus is left empty. The
        // first lies at (0, 0, 5), where the first bot is expected later.
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject& place = Engine::GameObject::Create("place");
            place.transform().setPosition({static_cast<float>(i) * 3, 0, 5});
            training->_idleBotSpawns.emplace_back(&place.transform());
        }
    });
    harness->Step(5);
    const KnownPlayers known = OnServer([&] { return session->GetKnownPlayers(); });
    ASSERT_EQ(known.size(), 3U) << "the fourth place finds the match full";
    for (const auto& bot : known) {
        EXPECT_TRUE(bot->IsBot && bot->IsRespawnable && bot->HasFixedSpawn);
    }
    // Joins directly and not through Human, so no profile is delivered and no avatar awaited: this
    // client only observes what is replicated to it.
    Peer& watcher = MatchTest::Join(*harness, "w1");
    ASSERT_TRUE(
        harness->StepUntil([&] { return OnServer([&] { return FirstBot() && FirstBot()->IsInitialized(); }); }));
    Player* bot = FirstBot();
    ASSERT_TRUE(harness->StepUntil(
        [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 400))
        << "the bots' readiness starts the match";
    OnServer([&] {
        EXPECT_TRUE(bot->AiController->IsIdle.Get());
        EXPECT_EQ(bot->transform().position(), Engine::Vector3(0, 0, 5));
        EXPECT_FALSE(bot->PlayerPhysicsBehaviour->NeedPlacement.Get()) << "a fixed spawn needs no place";
        // Unlike Kill, this steps no frame after the blow, so the frames counted below begin at
        // the death itself.
        bot->PlayerPhysicsBehaviour->UnfreezeOnServer();
        AgentOf(bot)->RemainHealth = 100;
        AgentOf(bot)->IgnoreDamage = false;
        AgentOf(bot)->ReceiveDamage(0, 100000, DamageReason::DamageZone, "", "", {}, {}, {}, false);
    });
    EXPECT_FALSE(OnServer([&] { return bot->IsAlive(); }));
    // Counted from the death, the bot is still down after 3 and after 3 + 25 = 28 steps, about 2.8
    // s, and up again after 33, about 3.3 s. Extra steps in between would shift these limits
    // around the three seconds.
    harness->Step(3);
    // Looks the copy up anew on each call, in the client's world, so it reports what the client
    // sees at that moment.
    auto aliveOnWatcher = [&] {
        return watcher.Run([&] { return watcher.FindNetObject<Player>(bot->AsNetId())->IsAlive(); });
    };
    EXPECT_FALSE(aliveOnWatcher());
    harness->Step(25);
    EXPECT_FALSE(aliveOnWatcher());
    harness->Step(5);
    EXPECT_TRUE(aliveOnWatcher()) << "back 3 s after its death";
}

} // namespace
} // namespace VT
