// What a forging client sends the dedicated server of the real battle scene: each message no honest client
// sends is refused, counted as a fault of its sender and changes nothing of the match; ten of them within ten
// seconds close the sender, while the other player plays on.
#include "testing/match/scene/SceneMatch.h"

#include "engine/core/Object.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkTraits.h"
#include "engine/net/NetworkWriter.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/TransformMessage.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"
#include "match/spells/AbilityModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VT::ForgedMessagesSceneTest {
namespace {

using Engine::NetworkFault;
using Engine::Quaternion;
using Engine::Vector3;
using Hand = Gameplay::Model::AbilitiesBehaviour;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::HandOf;
using SceneMatchTest::ScenePeer;

constexpr const char* Fireball = "200002";

// The frame of a command as a client could forge it: the operation of the class's table, the object, the
// arguments as the layer writes them.
template <class Class, class Method, class... Args>
void WriteCommand(Engine::NetworkWriter& writer, Method method, std::uint32_t netId, const Args&... args) {
    const Engine::NetworkOperation* operation =
        Class::StaticNetworkClass().FindOperation(Engine::MemberKey::Of(method));
    ASSERT_NE(operation, nullptr);
    writer.StartMessage(Engine::MessageTypes::Command);
    writer.WriteOperationId(operation->Id);
    writer.WritePackedUInt32(netId);
    (Engine::NetworkTraits<Args>::Write(writer, args), ...);
    writer.FinishMessage();
}

Engine::NetworkClient& ClientHere() {
    return Engine::Object::FindObjectOfType<Engine::NetworkManager>()->client();
}

struct ForgedMessagesSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* c1 = nullptr;
    ScenePeer* c2 = nullptr;

    ForgedMessagesSceneTest() : SceneMatch(0.05) {}

    void SetUp() override {
        ASSERT_TRUE(StartDeckMatch(9533, {Fireball, "200064", "200065", "200068"}, server, c1, c2));
        Step(20);
    }

    // The server's end of the user's connection.
    std::shared_ptr<Engine::NetworkConnection> ConnectionOf(const std::string& userId) {
        return server->World->Run([&] { return AvatarOf(userId)->netIdentity()->clientAuthorityOwner(); });
    }
    std::uint32_t Faults(const std::string& userId, NetworkFault kind) {
        const auto connection = ConnectionOf(userId);
        return connection ? server->World->Run([&] { return connection->Faults(kind); }) : 0U;
    }
    std::uint32_t AvatarId(const std::string& userId) {
        return server->World->Run([&] { return AvatarOf(userId)->netId(); });
    }
    // Sends what the writer holds from the client, as one packet.
    static void Send(ScenePeer& client, const Engine::NetworkWriter& writer, std::uint8_t channel = 0) {
        client.World->Run([&] { ClientHere().SendWriter(writer, channel); });
    }
};

TEST_F(ForgedMessagesSceneTest, EachForgedMessageIsAFaultThatChangesNothingAndTenCloseTheSender) {
    const std::uint32_t u1 = AvatarId("u1");
    const std::uint32_t u2 = AvatarId("u2");
    server->World->Run([] {
        auto* mana = dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get());
        mana->MaxMana = 100;
        mana->CurrentMana(100);
    });
    const auto manaOfU1 = [&] {
        return server->World->Run(
            [] { return dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get())->CurrentMana(); });
    };
    struct Case {
        const char* Name;
        std::function<void()> Forge;
        NetworkFault Kind;
        // True when the match shows nothing of it (read on the server after the message).
        std::function<bool()> Harmless;
    };
    Vector3 before;
    std::int32_t manaBefore = 0;
    const std::vector<Case> cases{
        {"a position report 45 m from the server's view",
         [&] {
             const auto [at, clock] = server->World->Run([] {
                 const auto* sync = AvatarOf("u1")->GetComponent<SyncTransform>();
                 return std::pair{sync->NetworkPosition, sync->LastClientCmdTime};
             });
             before = at;
             const TransformMessage message{.NetID = u1, .Position = at + Vector3{0, 0, 45}, .Time = clock + 0.3F};
             c1->World->Run([&] { ClientHere().Send(TransformMessage::SendDataMsg, message, SyncTransform::Channel); });
         },
         NetworkFault::Refused,
         [&] {
             return server->World->Run([&] {
                 return Vector3::Distance(AvatarOf("u1")->GetComponent<SyncTransform>()->NetworkPosition, before) < 5;
             });
         }},
        {"a cast again and again, more often than the hand holds cards",
         [&] {
             manaBefore = manaOfU1();
             const std::uint32_t spell =
                 server->World->Run([] { return HandOf(AvatarOf("u1"))->AbilityAt(0)->netId(); });
             Engine::NetworkWriter writer;
             for (int i = 0; i <= Hand::HandSize; ++i) {
                 WriteCommand<Hand>(writer, &Hand::CmdRefreshTargetPositionAndCast, u1, spell, Quaternion::identity,
                                    Vector3{0, 0, 3}, 0U, false, 0U);
             }
             Send(*c1, writer);
         },
         NetworkFault::Refused,
         [&] {
             const std::int32_t cost =
                 server->World->Run([] { return HandOf(AvatarOf("u1"))->AbilityAt(0)->ManaCost(); });
             // As many casts as the hand holds ran, paid for (a point may have come back meanwhile); no more.
             const std::int32_t spent = manaBefore - manaOfU1();
             return cost > 1 && spent <= Hand::HandSize * cost && spent >= Hand::HandSize * cost - 1;
         }},
        {"a win of an avatar the server never declared a winner",
         [&] {
             Engine::NetworkWriter writer;
             WriteCommand<Gameplay::Model::RecoverSpiritBehaviour>(
                 writer, &Gameplay::Model::RecoverSpiritBehaviour::CmdPlayerWin, u1);
             Send(*c1, writer);
         },
         NetworkFault::Refused, [&] { return server->World->Run([] { return !AvatarOf("u1")->HasWon(); }); }},
        {"a push of the other player stronger than any collision",
         [&] {
             Engine::NetworkWriter writer;
             WriteCommand<PlayerForceController>(writer, &PlayerForceController::CmdAddForceToLocalPlayer, u1,
                                                 Vector3{500, 0, 0}, u2);
             Send(*c1, writer);
         },
         NetworkFault::Refused,
         [&] {
             return server->World->Run(
                 [] { return AvatarOf("u1")->GetComponent<PlayerForceController>()->RefusedPushes() == 1; });
         }},
        {"an aim direction forty times a unit's length",
         [&] {
             Engine::NetworkWriter writer;
             WriteCommand<Movement>(writer, &Movement::CmdChangeAttackDirection, u1, Vector3{40, 0, 0});
             Send(*c1, writer, 1);
         },
         NetworkFault::Refused,
         [&] {
             return server->World->Run(
                 [] { return AvatarOf("u1")->GetComponent<Movement>()->AttackDirection().sqrMagnitude() <= 2.01F; });
         }},
        {"a command naming an object that does not exist",
         [&] {
             Engine::NetworkWriter writer;
             WriteCommand<Hand>(writer, &Hand::CmdSetAimAssist, 0xFFFFFU, false);
             Send(*c1, writer);
         },
         NetworkFault::UnknownObject, [] { return true; }},
    };
    std::uint32_t faults = 0;
    for (const Case& c : cases) {
        const std::uint32_t kind = Faults("u1", c.Kind);
        c.Forge();
        Step(3);
        EXPECT_EQ(Faults("u1", c.Kind), kind + 1) << c.Name;
        EXPECT_TRUE(c.Harmless()) << c.Name;
        EXPECT_EQ(server->World->Run([&] { return ConnectionOf("u1")->FaultyMessages(); }), ++faults) << c.Name;
    }

    // Past its bytes a second, every packet is a fault: two of 60 kB fit the budget (each a message of a type the
    // server does not know), the next two do not.
    for (int i = 0; i < 4; ++i) {
        Engine::NetworkWriter writer;
        writer.StartMessage(1999);
        writer.WriteBytes(std::vector<std::uint8_t>(60000, 7));
        writer.FinishMessage();
        Send(*c2, writer);
    }
    Step(3);
    EXPECT_EQ(Faults("u2", NetworkFault::OverBudget), 2U);
    EXPECT_EQ(Faults("u2", NetworkFault::UnknownMessage), 2U);

    // Four more forged commands: the tenth fault within ten seconds closes u1 as faulty; u2 plays on.
    const auto closed = ConnectionOf("u1");
    for (int i = 0; i < 4; ++i) {
        Engine::NetworkWriter writer;
        WriteCommand<Hand>(writer, &Hand::CmdSetAimAssist, 0xFFFFFU + static_cast<std::uint32_t>(i), false);
        Send(*c1, writer);
        Step(1);
    }
    Step(5);
    EXPECT_FALSE(server->World->Run([&] { return closed->IsConnected(); }));
    EXPECT_EQ(server->World->Run([&] { return closed->LastError(); }), Engine::NetworkError::BadMessage);
    EXPECT_TRUE(c2->World->Run([] { return ClientHere().IsConnected(); }));
    EXPECT_EQ(StateOn(*server), GameSessionState::InProgress);
}

} // namespace
} // namespace VT::ForgedMessagesSceneTest
