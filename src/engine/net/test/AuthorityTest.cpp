/*
 * Tests how authority over an object moves between the server and its clients: given, refused,
 * withdrawn, learnt late and lost with the connection. Each test changes authority on the server,
 * runs frames so that the messages arrive, then compares the server's object with the clients'
 * copies.
 */
#include "NetObjectTestSupport.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

struct AuthorityTest : ObjectsFixture {
    void SetUp() override { StartServer(); }
};

// Follows one object through a full cycle: client a gets authority, b is refused while a holds it,
// a loses it, and b then gets it. A speed set through the holder's copy must reach the server's
// object each time.
TEST_F(AuthorityTest, TheServerGivesAndWithdrawsAClientsAuthority) {
    NetworkClient& a = AddClient();
    NetworkClient& b = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* identity = object.GetComponent<NetworkIdentity>();
    auto* unit = object.GetComponent<TestUnit>();
    RunFrames(2);
    auto* copyA = CopyOf<TestUnit>(a, object);
    auto* copyB = CopyOf<TestUnit>(b, object);

    ASSERT_TRUE(identity->AssignClientAuthority(ServerSideOf(a)));
    // The server's own state changes at once, with no frame run: while a client owns the object,
    // the server does not have authority.
    EXPECT_FALSE(identity->hasAuthority());
    EXPECT_EQ(identity->clientAuthorityOwner(), ServerSideOf(a));
    RunFrames(2);
    EXPECT_TRUE(copyA->hasAuthority());
    EXPECT_TRUE(Logged(*copyA, "OnStartAuthority"));
    // Authority alone does not make the object the client's player.
    EXPECT_FALSE(copyA->isLocalPlayer());
    EXPECT_FALSE(copyB->hasAuthority());
    copyA->SetSpeed(3);
    RunFrames(2);
    EXPECT_EQ(unit->Speed.Get(), 3.0f);

    // Three refused calls, each with its own error: giving to b while a holds authority,
    // withdrawing from b, which has none, and assigning from a client's copy.
    LogCapture log;
    EXPECT_FALSE(identity->AssignClientAuthority(ServerSideOf(b)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "connection 1 has authority; use RemoveClientAuthority first"));
    EXPECT_FALSE(identity->RemoveClientAuthority(ServerSideOf(b)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the connection has no authority over the object"));
    EXPECT_FALSE(copyA->netIdentity()->AssignClientAuthority(a.Connection()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it can only be called on the server for spawned objects"));

    ASSERT_TRUE(identity->RemoveClientAuthority(ServerSideOf(a)));
    // With no client owner, authority falls back to the server.
    EXPECT_TRUE(identity->hasAuthority());
    EXPECT_TRUE(ServerSideOf(a)->ClientOwnedObjects().empty());
    RunFrames(2);
    EXPECT_FALSE(copyA->hasAuthority());
    EXPECT_TRUE(Logged(*copyA, "OnStopAuthority"));
    // The copy has learnt of its loss by now, so the command is stopped on the client and the
    // warning is there without running a frame.
    copyA->SetSpeed(9);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command CmdSetSpeed not sent"));

    ASSERT_TRUE(identity->AssignClientAuthority(ServerSideOf(b)));
    RunFrames(2);
    EXPECT_TRUE(copyB->hasAuthority());
    copyB->SetSpeed(8);
    RunFrames(2);
    EXPECT_EQ(unit->Speed.Get(), 8.0f);
}

TEST_F(AuthorityTest, AClientThatBecomesReadyLaterLearnsItsAuthorityWithTheObject) {
    // This client starts out not ready, so authority is given before it has a copy of the object.
    NetworkClient& late = AddClient(false);
    GameObject& object = Spawn(UnitTemplate);
    ASSERT_TRUE(object.GetComponent<NetworkIdentity>()->AssignClientAuthority(ServerSideOf(late)));
    RunFrames(2);
    ASSERT_TRUE(late.Ready());
    RunFrames(2);
    auto* copy = CopyOf<TestUnit>(late, object);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->hasAuthority());
    // The whole log is compared, so order and number count: the object starts with its state
    // already read, then gains authority, once each.
    EXPECT_EQ(copy->log, (std::vector<std::string>{"OnStartClient Health=100", "OnStartAuthority"}));
}

TEST_F(AuthorityTest, ALostConnectionLosesItsAuthorityAndItsPlayerGoesWhenRemoved) {
    server.SetAddPlayerHandler([&](const auto& connection, std::int16_t id) {
        GameObject* player = Object::Instantiate(UnitTemplate);
        server.AddPlayerForConnection(connection, *player, id);
    });
    NetworkClient& leaving = AddClient();
    NetworkClient& staying = AddClient();
    ASSERT_TRUE(leaving.AddPlayer());
    RunFrames(3);
    // Held here so that the connection can still be examined after it is lost.
    std::shared_ptr<NetworkConnection> connection = ServerSideOf(leaving);
    NetworkIdentity* player = connection->PlayerObject();
    ASSERT_NE(player, nullptr);
    GameObject& object = Spawn(UnitTemplate);
    auto* identity = object.GetComponent<NetworkIdentity>();
    ASSERT_TRUE(identity->AssignClientAuthority(connection));
    RunFrames(2);

    std::vector<std::shared_ptr<NetworkConnection>> lost;
    server.SetDisconnectedHandler([&](const auto& c) { lost.push_back(c); });
    leaving.Disconnect();
    // When the handler has reported the loss, the authority must already be back with the server;
    // the checks below run no further frames.
    ASSERT_TRUE(RunUntil([&] { return !lost.empty(); }, 10));
    EXPECT_EQ(lost.front(), connection);
    EXPECT_EQ(identity->clientAuthorityOwner(), nullptr);
    EXPECT_TRUE(identity->hasAuthority());
    EXPECT_TRUE(connection->ClientOwnedObjects().empty());
    EXPECT_FALSE(connection->IsReady());
    // Read before the removal, since the player pointer must not be used after it.
    std::uint32_t playerId = player->netId();
    ASSERT_NE(staying.FindLocalObject(playerId), nullptr) << "the player stays until its removal";

    // The reference tests false once the client's copy is destroyed, which a plain pointer could
    // not show.
    Ref<GameObject> copy(staying.FindLocalObject(playerId));
    // Losing the connection leaves the player in place; this separate call removes it on the
    // server, and the frames after it carry the removal to the remaining client.
    server.DestroyPlayersForConnection(connection);
    RunFrames(2);
    EXPECT_EQ(connection->PlayerObject(), nullptr);
    EXPECT_EQ(server.FindIdentity(playerId), nullptr);
    EXPECT_FALSE(copy);
}

} // namespace
} // namespace Engine::NetTest
