/*
 * Pins what peers must agree on to understand each other: the layout of a message, the ids and
 * channels of remote operations, and the order of synchronised variables. Everything is compared
 * with literals, using an in-memory buffer and static class tables, so no world or connection is
 * needed. A renamed operation, a changed channel or a reordered variable fails here.
 */
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/SyncRigidbody.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/arena/TransformMessage.h"

#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace VT {
namespace {

TEST(ArenaWireTest, TheTransformMessageIsAPackedIdThreeFloatsTheHeadingAndTheTime) {
    // The id 300 does not fit in one byte, so the packed encoding has to use more than its
    // shortest form. Every float here is exactly representable in binary.
    const TransformMessage sent{.NetID = 300, .Position = {1.5F, -2, 3}, .YRotation = 270, .Time = 12.25F};
    Engine::NetworkWriter writer;
    sent.Serialize(writer);
    Engine::NetworkReader reader(writer.Data());
    // Reading field by field against literals fixes the order and type of each value, which a
    // round trip through the message's own code would not show.
    EXPECT_EQ(reader.ReadPackedUInt32(), 300U);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 1.5F);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), -2);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 3);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 270);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 12.25F);
    // Catches a field appended to the message that the reads above would miss.
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ArenaWireTest, CommandsAndCallsCarryTheirIdsAndChannels) {
    struct Case {
        const Engine::NetworkClass& table;
        std::string name;
        std::uint32_t id;
        std::uint8_t channel;
    };
    // The ids are written out instead of computed, so a change in how they are produced is noticed
    // as well.
    const std::vector<Case> cases{
        {Movement::StaticNetworkClass(), "CmdSetIsAiming", 0xa41e423a, 0},
        {Movement::StaticNetworkClass(), "CmdChangeAttackDirection", 0x4f6d1478, 1},
        {Movement::StaticNetworkClass(), "CmdCalculateMaxMatchSpeed", 0x8da40a2f, 1},
        {Movement::StaticNetworkClass(), "RpcChangeAttackDirection", 0x31ecd262, 1},
        {Movement::StaticNetworkClass(), "RpcTeleport", 0x3a76d30, 0},
        {Movement::StaticNetworkClass(), "RpcSetVelocity", 0xe474eb3a, 0},
        {SyncTransform::StaticNetworkClass(), "CmdFlush", 0x3bac4653, 0},
        {SyncTransform::StaticNetworkClass(), "RpcChangeNetworkPosition", 0x868d62e0, 0},
        {SyncTransform::StaticNetworkClass(), "RpcFlush", 0x2ca9183d, 0},
        {SyncTransformTeleportator::StaticNetworkClass(), "CmdTeleport", 0xfc2c491d, 0},
        {SyncTransformTeleportator::StaticNetworkClass(), "RpcOnTeleport", 0xcf6587f2, 0},
        {SyncRigidbody::StaticNetworkClass(), "CmdSendData", 0xe0b7ce84, 0},
        {SyncRigidbody::StaticNetworkClass(), "RpcReceiveData", 0x7ee0a325, 0},
        {PlayerForceController::StaticNetworkClass(), "CmdAddForceToLocalPlayer", 0xc01896c1, 0},
        {PlayerForceController::StaticNetworkClass(), "RpcAddForceToLocalPlayer", 0xa29854ab, 0},
        {PlayerForceController::StaticNetworkClass(), "RpcAddImpulse", 0x1306c8f0, 0},
    };
    for (const Case& c : cases) {
        const Engine::NetworkOperation* operation = c.table.FindOperation(c.id);
        // Stops the test when the id is unknown, because the next lines dereference the result.
        ASSERT_NE(operation, nullptr) << c.name;
        // The lookup went by id alone, so the name shows that the id belongs to the intended
        // operation.
        EXPECT_EQ(operation->Name, c.name);
        EXPECT_EQ(operation->Channel, c.channel) << c.name;
    }
}

TEST(ArenaWireTest, TheSynchronisedVariablesAreNumberedInDeclarationOrder) {
    // Keeps the table's order, so comparing whole vectors checks order, names and count together.
    auto names = [](const Engine::NetworkClass& table) {
        std::vector<std::string> result;
        for (const auto& entry : table.SyncVars()) {
            result.push_back(entry.Name);
        }
        return result;
    };
    EXPECT_EQ(names(Movement::StaticNetworkClass()),
              (std::vector<std::string>{"_isAiming", "YPosition", "LinkSpeed", "_keepGrounded"}));
    // Adding, removing or moving a variable has to be matched here on purpose.
    EXPECT_EQ(names(MovementStateModel::StaticNetworkClass()),
              (std::vector<std::string>{"IsBlockedByTutorial", "IsBlockedByMelee", "IsBlockedByAbility",
                                        "IsFrozenByServer", "IsBlockedByDeath", "IsBlockedByLink", "IsBlockedByTaunt",
                                        "IsBlockedByHomingProjectile"}));
}

} // namespace
} // namespace VT
