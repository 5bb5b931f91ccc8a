/*
 * Checks who may attack when different blocks are set, on the server and on a watching client. One
 * avatar is spawned on the server and its copy is looked up on the client by net id, so each test
 * can change one side and read both. Server-side blocks must reach the client, while a client's
 * own flag must stay there. The last test covers the deck's level lookup, including how the
 * client's copy follows it. Frames are stepped between a change and the client's check to give it
 * time to arrive.
 */
#include "match/session/AttackStateModel.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using Gameplay::Model::AttackStateModel;
using Gameplay::Model::PlayerAttackBehaviour;

struct AttackStateTest : MatchFixture {
    Player* avatar = nullptr;
    Engine::Testing::Peer* client = nullptr;

    void SetUp() override {
        StartMatch({.RealAvatars = true});
        client = &harness->AddClient("watcher");
        avatar = OnServer([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(PlayerTemplate);
            server->Server()->Spawn(*object);
            return object->GetComponent<Player>();
        });
        // The client's copy must exist before a test looks it up, so the spawn gets a few frames
        // to arrive.
        harness->Step(3);
    }
    AttackStateModel* ServerState() { return avatar->GetComponent<AttackStateModel>(); }
    // The copy is found by the avatar's net id, because the server's pointer belongs to another
    // peer's world.
    AttackStateModel* ClientState() { return client->FindNetObject<AttackStateModel>(avatar->AsNetId()); }
    // True only if attacking and melee are both allowed, so a false result does not tell which of
    // them is blocked.
    bool ClientMay() {
        return client->Run(
            [&] { return ClientState()->IsAttackingControlled() && ClientState()->IsMeleeControlled(); });
    }
};

TEST_F(AttackStateTest, TheServersSpawnFreezeHoldsEveryPeerUntilItIsCleared) {
    OnServer([&] { ServerState()->SetIsFrozedByServer(true); });
    harness->Step(2);
    EXPECT_FALSE(OnServer([&] { return ServerState()->IsAttackingControlled(); }));
    EXPECT_FALSE(ClientMay());
    // Clearing the freeze has to travel to the client just as setting it did.
    OnServer([&] { ServerState()->SetIsFrozedByServer(false); });
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return ServerState()->IsMeleeControlled(); }));
    EXPECT_TRUE(ClientMay());
}

TEST_F(AttackStateTest, AClientsOwnFlagStaysOnThatClient) {
    client->Run([&] { ClientState()->SetIsBlockedByMelee(true); });
    harness->Step(2);
    EXPECT_FALSE(ClientMay());
    // The server still allows attacks, so the client's flag was not sent back.
    EXPECT_TRUE(OnServer([&] { return ServerState()->IsAttackingControlled(); }));
}

TEST_F(AttackStateTest, ADuelResurrectionBlocksWhateverTheFlags) {
    // The cast relies on this fixture giving avatars a TestDamageAgent. No blocking flag is set,
    // so the resurrection alone must account for the result.
    OnServer([&] { static_cast<TestDamageAgent*>(avatar->DamageAgent.Get())->DuelResurrecting = true; });
    harness->Step(3);
    EXPECT_FALSE(OnServer([&] { return ServerState()->IsAttackingControlled(); }));
    EXPECT_TRUE(OnServer([&] { return ServerState()->IsBlockedByResurrecting(); }));
    EXPECT_FALSE(ClientMay());
}

TEST_F(AttackStateTest, CardLevelsClampTheirIndex) {
    struct Case {
        std::vector<std::string> ids;
        std::vector<std::int32_t> levels;
        std::string asked;
        std::int32_t expected;
    };
    // The level is taken at the id's index, held within the list of levels. "b" at index 1 gives
    // 2, the unknown "zz" falls to index 0 and gives 1, and "c" at index 2 is cut to the last of
    // two levels and gives 5. Without levels the answer is 0.
    const std::vector<Case> cases = {
        {{"a", "b", "c"}, {1, 2, 3}, "b", 2},
        {{"a", "b", "c"}, {1, 2, 3}, "zz", 1},
        {{"a", "b", "c"}, {4, 5}, "c", 5},
        {{}, {}, "a", 0},
        {{"a"}, {}, "a", 0},
    };
    OnServer([&] {
        auto* deck = avatar->GetComponent<PlayerAttackBehaviour>();
        for (const Case& c : cases) {
            // Both lists are emptied first, so no id or level from the previous case can affect
            // the next.
            deck->CardsIds.Clear();
            deck->CardsLevels.Clear();
            for (const auto& id : c.ids) {
                deck->CardsIds.Add(id);
            }
            for (std::int32_t level : c.levels) {
                deck->CardsLevels.Add(level);
            }
            EXPECT_EQ(deck->CardLevelById(c.asked), c.expected) << c.asked;
        }
    });
    harness->Step(3);
    // The last deck has "a" but no levels, hence 0. A copy stuck on the first deck would give 1,
    // and one stuck on the third would give 4.
    EXPECT_EQ(client->Run(
                  [&] { return client->FindNetObject<PlayerAttackBehaviour>(avatar->AsNetId())->CardLevelById("a"); }),
              0)
        << "the client's copy follows the server's last deck";
}

} // namespace
} // namespace VT::MatchTest
