/*
 * Pins the ids that commands and calls carry to fixed numbers, so a change to the hash shows up as
 * a failed comparison. An id can be made from a class and method name or from the joined text, and
 * both ways have to agree.
 */
#include "engine/net/OperationId.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

static_assert(CommandId("Commander", "CmdSendText") == 0xC1065B4Du, "usable at compile time");

TEST(OperationIdTest, KnownCommandAndCallIds) {
    struct Case {
        const char* Class;
        const char* Method;
        bool IsCommand;
        std::uint32_t Expected;
    };
    const Case cases[] = {
        {"BaseLava", "RpcUpdateState", false, 0x382EAD41u},
        {"Commander", "CmdSendText", true, 0xC1065B4Du},
        {"SyncTransform", "CmdFlush", true, 0x3BAC4653u},
        {"SyncTransform", "RpcChangeNetworkPosition", false, 0x868D62E0u},
        {"SyncTransform", "RpcFlush", false, 0x2CA9183Du},
        {"SyncTransformTeleportator", "CmdTeleport", true, 0xFC2C491Du},
        {"SyncTransformTeleportator", "RpcOnTeleport", false, 0xCF6587F2u},
    };
    for (const Case& c : cases) {
        std::uint32_t id = c.IsCommand ? CommandId(c.Class, c.Method) : RpcId(c.Class, c.Method);
        EXPECT_EQ(id, c.Expected) << c.Class << "." << c.Method;
        // The hashed text is the class, then :Cmd: or :Rpc:, then the method, so the same names
        // give different ids for the two kinds.
        std::string text = std::string(c.Class) + (c.IsCommand ? ":Cmd:" : ":Rpc:") + c.Method;
        EXPECT_EQ(OperationId(text), c.Expected) << text;
    }
}

TEST(OperationIdTest, HashRunsOverUtf16UnitsAndWraps) {
    EXPECT_EQ(OperationId(""), 0u);
    EXPECT_EQ(OperationId("A"), 65u);
    EXPECT_EQ(OperationId("AB"), 65u * 31u + 66u);
    // Non-ASCII text hashes as the UTF-16 units it encodes; a character beyond the BMP as its surrogate pair.
    EXPECT_EQ(OperationId("é"), OperationId(u"é"));
    EXPECT_EQ(OperationId("Спелл:Rpc:Каст"), OperationId(u"Спелл:Rpc:Каст"));
    EXPECT_EQ(OperationId("\xF0\x9F\x98\x80"), 0xD83Du * 31u + 0xDE00u);
    // Ill-formed bytes count as U+FFFD.
    EXPECT_EQ(OperationId("\xFF"), 0xFFFDu);
    // Forty letters overflow 32 bits (the seventh already does), so the expected value is built in
    // unsigned arithmetic, which wraps modulo 2^32.
    std::uint32_t h = 0;
    for (char c : std::string(40, 'z')) {
        h = h * 31u + static_cast<std::uint32_t>(c);
    }
    EXPECT_EQ(OperationId(std::string(40, 'z')), h);
}

} // namespace
} // namespace Engine
