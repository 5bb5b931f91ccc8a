/*
 * Checks, on a server with joined clients, that a network object carrying a user id is owned by
 * the connection of the player controller found under that id. SetUp spawns one object for "u1"
 * before anybody has arrived, so each test begins with it unowned. Owner and ConnectionOf read the
 * server's view, while ClientHasAuthority asks a client about its own copy. The tests compare
 * these views after arrivals, a reconnection, changes of the id and a disconnect.
 */
#include "match/session/AuthorityOverUserId.h"
#include "testing/match/MatchTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::MatchTest {
namespace {

using Engine::Testing::Peer;
using Engine::Testing::WorldHarness;

struct AuthorityOverUserIdTest : MatchFixture {
    // The server's instance. Clients have copies of their own, which the tests look up by
    // ownedNetId.
    AuthorityOverUserId* owned = nullptr;
    std::uint32_t ownedNetId = 0;

    void SetUp() override {
        StartMatch({});
        owned = server->Run([&] {
            Engine::GameObject* object = Engine::Object::Instantiate(OwnedTemplate);
            auto* authority = object->GetComponent<AuthorityOverUserId>();
            // Set before Spawn, so the object is never on the network without its user id.
            authority->UserId = std::string("u1");
            server->Server()->Spawn(*object);
            return authority;
        });
        ownedNetId = owned->netId();
        harness->Step(2);
    }
    std::shared_ptr<Engine::NetworkConnection> Owner() {
        return OnServer([&] { return owned->netIdentity()->clientAuthorityOwner(); });
    }
    // Null when no controller answers to the id, which compares equal to the owner of an unowned
    // object.
    std::shared_ptr<Engine::NetworkConnection> ConnectionOf(const std::string& userId) {
        return OnServer([&] {
            PlayerController* controller = PlayerController::GetByUserId(userId);
            return controller ? controller->connectionToClient() : nullptr;
        });
    }
    // A copy that has not reached this client counts as no authority.
    bool ClientHasAuthority(Peer& client) {
        return client.Run([&] {
            Engine::NetworkIdentity* identity = client.Client()->FindIdentity(ownedNetId);
            return identity && identity->hasAuthority();
        });
    }
};

TEST_F(AuthorityOverUserIdTest, AnObjectWaitingForItsUsersControllerBecomesOwnedWhenItRegisters) {
    EXPECT_EQ(Owner(), nullptr);
    EXPECT_FALSE(OnServer([&] { return owned->HasAnyAuthority(); }));
    Peer& other = Arrive("u2");
    EXPECT_EQ(Owner(), nullptr);
    Peer& user = Arrive("u1");
    EXPECT_EQ(Owner(), ConnectionOf("u1"));
    EXPECT_TRUE(ClientHasAuthority(user));
    EXPECT_FALSE(ClientHasAuthority(other));
    EXPECT_TRUE(user.Run([&] {
        return user.Client()->FindLocalObject(ownedNetId)->GetComponent<AuthorityOverUserId>()->HasAnyAuthority();
    })) << "clients read the synchronised flag";
}

TEST_F(AuthorityOverUserIdTest, AReconnectionMovesAuthorityToTheNewerConnection) {
    Peer& older = Arrive("u1", "old");
    ASSERT_EQ(Owner(), ConnectionOf("u1"));
    // Holding the shared pointer keeps the old connection object alive, so its address cannot be
    // reused by the newer one and make the comparison below meaningless.
    const auto olderConnection = Owner();
    Peer& newer = Arrive("u1", "new");
    EXPECT_NE(Owner(), olderConnection);
    EXPECT_EQ(Owner(), ConnectionOf("u1"));
    EXPECT_TRUE(ClientHasAuthority(newer));
    EXPECT_FALSE(ClientHasAuthority(older));
    EXPECT_TRUE(OnServer([&] { return owned->HasAnyAuthority(); }));
}

TEST_F(AuthorityOverUserIdTest, ChangingTheUserIdMovesOrWithdrawsAuthorityWithinASecond) {
    Arrive("u1");
    Arrive("u2");
    ASSERT_EQ(Owner(), ConnectionOf("u1"));
    struct Case {
        std::string userId;
        const char* owner; // null: unowned
    };
    // The cases run in order on one object, each starting from the owner the last one left: u1 to
    // u2 moves it, "" withdraws it, "nobody" keeps it unowned, and u1 grants it again from
    // nothing.
    for (const Case& c : {Case{"u2", "u2"}, Case{"", nullptr}, Case{"nobody", nullptr}, Case{"u1", "u1"}}) {
        OnServer([&] { owned->UserId = c.userId; });
        // The new id may take up to a second to act, so the check waits 62 frames instead of
        // looking on the next one.
        harness->Step(62);
        EXPECT_EQ(Owner(), c.owner ? ConnectionOf(c.owner) : nullptr) << "user id \"" << c.userId << "\"";
        EXPECT_EQ(OnServer([&] { return owned->HasAnyAuthority(); }), c.owner != nullptr) << c.userId;
    }
}

TEST_F(AuthorityOverUserIdTest, ALeavingControllerTakesTheAuthorityWithIt) {
    Peer& user = Arrive("u1");
    ASSERT_NE(Owner(), nullptr);
    // UserId stays "u1" here, so only the departure can end the ownership. The ten frames let the
    // server notice it.
    user.Run([&] { user.Client()->Disconnect(); });
    harness->Step(10);
    EXPECT_EQ(Owner(), nullptr);
    EXPECT_FALSE(OnServer([&] { return owned->HasAnyAuthority(); }));
}

} // namespace
} // namespace VT::MatchTest
