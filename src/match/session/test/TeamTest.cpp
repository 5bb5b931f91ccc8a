/*
 * Tests team membership lookups and team numbering on a server and one watching client. The
 * fixture creates teams and avatars on the server, and stepping the harness carries them to the
 * client, so a test must step before it compares the peers. Team::Teams() is read inside a peer's
 * Run or OnServer, which picks whose list is meant.
 */
#include "match/session/Team.h"
#include "testing/match/MatchTestSupport.h"

#include "core/lifetime/ResetUtility.h"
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

struct TeamTest : MatchFixture {
    Peer* client = nullptr;

    void Start(std::int32_t type = 0) {
        StartMatch({.Type = type});
        client = &harness->AddClient("watcher");
        harness->Step(2);
    }
    // The id is set before Spawn so that the team has it when it goes live, and the step
    // afterwards lets the team start and take its number before the next one is made.
    Team* MakeTeam(const std::string& teamId) {
        Team* team = OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(TeamTemplate);
            Team* made = object->GetComponent<Team>();
            made->TeamId = teamId;
            server->Server()->Spawn(*object);
            return made;
        });
        harness->Step(1);
        return team;
    }
    // Takes no step itself, so the caller steps before expecting the avatar on the client.
    TestAvatar* MakeAvatar(const std::string& userId) {
        return OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(AvatarTemplate);
            auto* avatar = object->GetComponent<TestAvatar>();
            avatar->_userId = userId;
            server->Server()->Spawn(*object);
            return avatar;
        });
    }
    std::vector<std::int32_t> Numbers(Peer& peer) {
        return peer.Run([] {
            std::vector<std::int32_t> numbers;
            for (const auto& team : Team::Teams()) {
                numbers.push_back(team->TeamNumber());
            }
            return numbers;
        });
    }
};

TEST_F(TeamTest, LookupsAnswerFromTheSynchronisedListsOnEveryPeer) {
    Start();
    Team* red = MakeTeam("red");
    Team* blue = MakeTeam("blue");
    TestAvatar* a = MakeAvatar("a");
    TestAvatar* b = MakeAvatar("b");
    TestAvatar* c = MakeAvatar("c");
    TestAvatar* loner = MakeAvatar("loner");
    TestAvatar* stray = MakeAvatar("stray");
    int added = 0;
    OnServer([&] {
        Team::OnPlayerAddedToTeam().Subscribe([&](std::uint32_t) { ++added; });
        red->AddPlayer(a->AsNetId());
        red->AddPlayer(a->AsNetId());
        red->AddPlayer(b->AsNetId());
        blue->AddPlayer(c->AsNetId());
    });
    EXPECT_EQ(added, 3) << "a second add of the same id changes nothing";
    harness->Step(20);
    for (Peer* peer : {server, client}) {
        peer->Run([&] {
            // The captured pointers are the server's objects; looking up by net id gives the copy
            // that belongs to the peer under test.
            auto mine = [](TestAvatar* avatar) { return SessionAvatar::FindByNetId(avatar->AsNetId()); };
            EXPECT_EQ(Team::Teams().size(), 2U);
            EXPECT_EQ(Team::Teams()[0]->PlayersIds.Count(), 2U) << peer->Name();
            EXPECT_TRUE(Team::Same(mine(a), mine(b)));
            EXPECT_FALSE(Team::Same(mine(a), mine(c)));
            EXPECT_TRUE(Team::Same(mine(loner), mine(stray))) << "two avatars no team lists";
            // Ids that no team lists behave like the two avatars above: neither is in a team, so
            // they compare as the same.
            EXPECT_TRUE(Team::Same(9001, 9002));
            EXPECT_FALSE(Team::Same(mine(a), nullptr));
            EXPECT_FALSE(Team::Has(loner->AsNetId()));
            // The index counts from 0 in the list, so blue, the second team, is 1; an avatar in no
            // team gets -1.
            EXPECT_EQ(Team::GetPlayerTeamIndex(mine(c)), 1);
            EXPECT_EQ(Team::GetPlayerTeamIndex(mine(loner)), -1);
            EXPECT_FALSE(Team::IsTeammatesAlive(mine(loner)));
        });
    }
    // a is dead from here on, so a true answer has to come from b; once b is dead too, no teammate
    // is left.
    OnServer([&] { a->_isAlive = false; });
    EXPECT_TRUE(OnServer([&] { return Team::IsTeammatesAlive(a); })) << "b lives";
    OnServer([&] { b->_isAlive = false; });
    EXPECT_FALSE(OnServer([&] { return Team::IsTeammatesAlive(a); }));
}

TEST_F(TeamTest, TeamsAreNumberedInStartOrderAndTeamModeKeepsItsNumbersUntilASoftReset) {
    Start(0);
    for (const char* id : {"w", "x", "y", "z"}) {
        MakeTeam(id);
    }
    EXPECT_EQ(Numbers(*server), (std::vector<std::int32_t>{1, 2, 3, 4}));
    harness->Step(5);
    EXPECT_EQ(Numbers(*client), (std::vector<std::int32_t>{1, 2, 3, 4}));

    Start(1);
    MakeTeam("A");
    MakeTeam("B");
    EXPECT_EQ(Numbers(*server), (std::vector<std::int32_t>{1, 2}));
    // A later match of the same world: the table still holds A and B.
    OnServer([] {
        // Walks a copy, because destroying a team takes it out of the list being read.
        for (const auto& team : std::vector<Engine::Ref<Team>>(Team::Teams())) {
            Engine::Object::DestroyImmediate(&team->gameObject());
        }
    });
    // Numbers 1 and 2 stay taken although A and B are gone, so C and D get 3 and 4.
    MakeTeam("C");
    MakeTeam("D");
    EXPECT_EQ(Numbers(*server), (std::vector<std::int32_t>{3, 4}));
    OnServer([] {
        for (const auto& team : std::vector<Engine::Ref<Team>>(Team::Teams())) {
            Engine::Object::DestroyImmediate(&team->gameObject());
        }
        // The reset clears the number table as well, so E starts again at 1.
        ResetUtility::Reset();
    });
    MakeTeam("E");
    EXPECT_EQ(Numbers(*server), (std::vector<std::int32_t>{1}));
}

} // namespace
} // namespace VT::MatchTest
