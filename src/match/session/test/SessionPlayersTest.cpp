/*
 * Checks how a player list sorts a session's avatars into allies, enemies, bots and living
 * players, in free-for-all and in team mode. The fixture keeps a SessionPlayers of its own beside
 * the running session; Start must come before Avatar, so that the list and the teams exist when
 * avatars spawn. No test adds an avatar to the list by hand: spawning one is enough for it to be
 * found there. SetIsReady is then what gives the list its session, and with it the team mode.
 */
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

// One server world with a session of the type, and a player list of the test's own.
struct SessionPlayersTest : MatchFixture {
    std::unique_ptr<SessionPlayers> players;
    // Not owned; the index is the team argument of Avatar, so index 0 is the team with id "team1".
    std::vector<Team*> teams;

    void Start(std::int32_t type, int teamCount) {
        StartMatch({.Type = type});
        server->Run([&] {
            players = std::make_unique<SessionPlayers>();
            for (int i = 0; i < teamCount; ++i) {
                Engine::GameObject* object = Engine::Object::Instantiate(TeamTemplate);
                teams.push_back(object->GetComponent<Team>());
                teams.back()->TeamId = "team" + std::to_string(i + 1);
                server->Server()->Spawn(*object);
            }
        });
        harness->Step(1);
    }
    void TearDown() override {
        if (server) {
            // The list is released inside the server's run, as it was created there, instead of
            // later with the fixture's members. The check covers a test that ended before it had a
            // server.
            server->Run([&] { players.reset(); });
        }
    }
    // A negative team leaves the avatar without one; any other value must be below the teamCount
    // given to Start, as the index is not checked.
    TestAvatar* Avatar(const std::string& userId, int team, bool bot = false) {
        TestAvatar* avatar = server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(AvatarTemplate);
            auto* made = object->GetComponent<TestAvatar>();
            // User id and bot flag are set before the spawn, so whatever reacts to the spawn
            // already sees them. The team comes afterwards, because it takes the avatar's net id.
            made->_userId = userId;
            made->_isBot = bot;
            server->Server()->Spawn(*object);
            if (team >= 0) {
                teams[static_cast<std::size_t>(team)]->AddPlayer(made->AsNetId());
            }
            return made;
        });
        harness->Step(1);
        return avatar;
    }
    // A copied list or an in-place walk.
    template <class Avatars> static std::vector<std::string> Ids(const Avatars& avatars) {
        // Keeps the order of the list, so the expectations check the order of spawning as well as
        // the members.
        std::vector<std::string> ids;
        for (SessionAvatar* avatar : avatars) {
            ids.push_back(avatar->UserId());
        }
        return ids;
    }
};

using Names = std::vector<std::string>;

TEST_F(SessionPlayersTest, InFreeForAllEveryOtherAvatarIsAnEnemyAndNoneAnAlly) {
    // The three avatars go into three separate teams, yet HasTeams stays false for this session
    // type.
    Start(0, 3);
    TestAvatar* a = Avatar("a", 0);
    Avatar("b", 1, true);
    TestAvatar* c = Avatar("c", 2);
    OnServer([&] {
        players->SetIsReady(*session);
        EXPECT_FALSE(players->HasTeams());
        EXPECT_EQ(Ids(players->GetEnemies(a)), (Names{"b", "c"}));
        EXPECT_EQ(Ids(players->EnemiesOf(a)), (Names{"b", "c"}));
        EXPECT_TRUE(players->GetAllies(a).empty());
        EXPECT_TRUE(players->GetAlliedTeam(a).empty());
        EXPECT_EQ(Ids(players->Bots()), (Names{"b"}));
        EXPECT_EQ(Ids(players->RealPlayers()), (Names{"a", "c"}));
        EXPECT_EQ(players->GetAliveAlliesCount(a), 1) << "itself";
        // Only the flag changes, so c stays listed. It drops out of the alive queries but remains
        // in EnemiesOf, and its own count of living allies falls from one to zero.
        c->_isAlive = false;
        EXPECT_EQ(players->GetAliveAlliesCount(c), 0);
        EXPECT_EQ(players->GetAliveEnemiesCount(c), 2);
        EXPECT_EQ(Ids(players->GetAliveEnemies(a)), (Names{"b"}));
        EXPECT_EQ(Ids(players->AliveEnemiesOf(a)), (Names{"b"}));
        EXPECT_EQ(Ids(players->EnemiesOf(a)), (Names{"b", "c"}));
        EXPECT_EQ(Ids(players->AliveEnemiesOf(c)), (Names{"a", "b"})) << "a dead avatar's own enemies";
        EXPECT_EQ(Ids(players->GetAlivePlayersExcept(a)), (Names{"b"}));
        EXPECT_EQ(Ids(players->GetAllPlayersExcept(a)), (Names{"b", "c"}));
        EXPECT_EQ(players->GetPlayer("c"), c);
        EXPECT_EQ(players->GetPlayer("zz"), nullptr);
        EXPECT_EQ(players->FirstPlayer(), a);
    });
}

TEST_F(SessionPlayersTest, InTeamModeAlliesAndEnemiesFollowTheTeamsOnceTheSessionIsReady) {
    Start(1, 2);
    TestAvatar* a = Avatar("a", 0);
    Avatar("b", 0);
    Avatar("c", 1);
    Avatar("d", 1);
    OnServer([&] {
        // The same queries run before and after SetIsReady. Until then b, in a's own team, counts
        // as an enemy.
        EXPECT_TRUE(players->GetAllies(a).empty()) << "not ready: as outside team mode";
        EXPECT_FALSE(players->HasTeams());
        EXPECT_EQ(Ids(players->GetEnemies(a)), (Names{"b", "c", "d"}));
        EXPECT_EQ(Ids(players->EnemiesOf(a)), (Names{"b", "c", "d"}));
        players->SetIsReady(*session);
        EXPECT_TRUE(players->HasTeams());
        EXPECT_EQ(Ids(players->GetAllies(a)), (Names{"b"}));
        EXPECT_EQ(Ids(players->GetAlliedTeam(a)), (Names{"a", "b"}));
        EXPECT_EQ(Ids(players->GetEnemies(a)), (Names{"c", "d"}));
        EXPECT_EQ(Ids(players->EnemiesOf(a)), (Names{"c", "d"}));
        // The count includes a itself, so it matches GetAlliedTeam (a and b), not GetAllies (b
        // alone).
        EXPECT_EQ(players->GetAliveAlliesCount(a), 2);
        EXPECT_EQ(players->GetAliveEnemiesCount(a), 2);
    });
}

TEST_F(SessionPlayersTest, OnlyAllPlayersFollowsLaterChangesAndAnEmptiedListTakesNoMore) {
    Start(0, 0);
    TestAvatar* a = Avatar("a", -1);
    TestAvatar* b = Avatar("b", -1);
    // The explicit return type keeps this a reference to the list's own storage; a plain lambda
    // would return a copy, which would not show later changes.
    const ISessionPlayers::Avatars& all =
        OnServer([&]() -> const ISessionPlayers::Avatars& { return players->AllPlayers(); });
    const ISessionPlayers::Avatars alive = OnServer([&] { return players->AlivePlayers(); });
    OnServer([&] {
        a->_isAlive = false;
        // The copy taken above still holds a pointer to the destroyed b, so only its size is
        // checked, never its elements. In the live list a remains although it is dead: destruction
        // removes an avatar, death does not.
        Engine::Object::DestroyImmediate(&b->gameObject());
    });
    EXPECT_EQ(alive.size(), 2U) << "a copy";
    EXPECT_EQ(Ids(all), (Names{"a"})) << "the live list";
    EXPECT_EQ(OnServer([&] { return players->GetPlayer("b"); }), nullptr);
    OnServer([&] { Engine::Object::DestroyImmediate(&a->gameObject()); });
    // Destroying a has emptied the list, and an avatar spawned after that is no longer taken in,
    // unlike those spawned before.
    Avatar("late", -1);
    EXPECT_TRUE(OnServer([&] { return players->AllPlayers().empty(); }));
}

} // namespace
} // namespace VT::MatchTest
