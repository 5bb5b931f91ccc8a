// The quick chat's wire: each command of the avatar and each call of the relay under its hashed id, read from
// hand-built argument bytes in the protocol's order and encoding, no byte more or less.
#include "match/flow/chat/TauntsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/OperationId.h"
#include "engine/time/Clock.h"
#include "match/arena/Commander.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// Copies the raw bytes in the host's order: x fills bytes 0 to 3, y 4 to 7 and z 8 to 11.
std::vector<std::uint8_t> Floats(float x, float y, float z) {
    std::vector<std::uint8_t> bytes(12);
    std::memcpy(bytes.data(), &x, 4);
    std::memcpy(bytes.data() + 4, &y, 4);
    std::memcpy(bytes.data() + 8, &z, 4);
    return bytes;
}

// Takes head by value, so the caller's bytes stay unchanged. An id of one byte and a point make 13
// bytes.
std::vector<std::uint8_t> Join(std::vector<std::uint8_t> head, const std::vector<std::uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Invokes each operation three times: with its exact bytes, with one too many and with one too
// few.
TEST(ChatWireTest, EveryOperationReadsExactlyItsArgumentsInTheProtocolsOrder) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& object = Engine::GameObject::Create("Relay");
    auto* relay = object.AddComponent<TauntsManager>();
    auto* commander = object.AddComponent<Commander>();
    std::vector<std::string> heard;
    // Of the cases below, only RpcSendTextMessage raises this event, so the final list shows which
    // of its three calls got through.
    relay->OnChatMessage.Subscribe([&heard](std::uint32_t quote, std::uint32_t sender) {
        heard.push_back(std::to_string(quote) + "@" + std::to_string(sender));
    });

    // On is borrowed from the object above. Class and Method feed the hashed id, and IsCommand
    // picks the hash function.
    struct Case {
        Engine::NetworkBehaviour* On;
        const char* Class;
        const char* Method;
        bool IsCommand;
        // The arguments alone, without the operation's id. Small numbers such as 5 or 7 take one
        // byte, while 300 takes two.
        std::vector<std::uint8_t> Arguments;
    };
    // 300 packs as 241 60; a ping point travels as three 32-bit floats.
    const Case cases[] = {
        {relay, "TauntsManager", "RpcSendTextMessage", false, {5, 241, 60, 1}},
        {relay, "TauntsManager", "RpcShowPingArrow", false, Join({7}, Floats(1.0F, 0.15F, -2.0F))},
        {relay, "TauntsManager", "RpcShowPingArrowPerPlayer", false, {7, 241, 60}},
        {commander, "Commander", "CmdSendText", true, {5, 241, 60}},
        {commander, "Commander", "CmdShowPingArrow", true, Join({241, 60}, Floats(1.0F, 0.15F, -2.0F))},
        {commander, "Commander", "CmdShowPingArrowPerPlayer", true, {241, 60, 7}},
        {commander, "Commander", "CmdUpdateLavaState", true, {241, 60}},
        {commander, "Commander", "CmdSyncHeatkPackState", true, {241, 60}},
        {commander, "Commander", "CmdAttackOther", true, {7, 241, 60}},
        {commander, "Commander", "CmdSetIsGodlike", true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + "." + c.Method);
        // A renamed class or method hashes to another id, and the lookup below then finds nothing.
        const std::uint32_t id = c.IsCommand ? Engine::CommandId(c.Class, c.Method) : Engine::RpcId(c.Class, c.Method);
        const Engine::NetworkOperation* operation = c.On->GetNetworkClass().FindOperation(id);
        ASSERT_NE(operation, nullptr);
        EXPECT_EQ(operation->Name, c.Method);
        EXPECT_EQ(operation->Channel, 0);
        Engine::NetworkReader exact(c.Arguments);
        operation->Invoke(*c.On, exact, *operation);
        EXPECT_TRUE(exact.Ok());
        // Ok alone would not prove that the last byte was used up.
        EXPECT_TRUE(exact.AtEnd());
        std::vector<std::uint8_t> longer = c.Arguments;
        longer.push_back(0);
        Engine::NetworkReader extra(longer);
        operation->Invoke(*c.On, extra, *operation);
        // The call itself must mark the reader as failed when bytes remain; nothing here checks
        // for them separately.
        EXPECT_FALSE(extra.Ok()) << "a byte left over";
        // Each case has at least one byte, so the subtraction can't wrap. {1} becomes empty, and
        // {241, 60} keeps a 241 without its second byte.
        Engine::NetworkReader shorter(std::span<const std::uint8_t>(c.Arguments.data(), c.Arguments.size() - 1));
        operation->Invoke(*c.On, shorter, *operation);
        EXPECT_FALSE(shorter.Ok()) << "a byte missing";
    }
    // One entry after three calls: the malformed ones never reached the event. The bytes 5, 241
    // 60, 1 read as quote 5 and sender 300.
    EXPECT_EQ(heard, (std::vector<std::string>{"5@300"})) << "quote, sender, then the automatic flag";
}

} // namespace
} // namespace VT
