#include "engine/transport/DatagramCoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace Engine {
namespace {

using CoderBytes = std::vector<std::uint8_t>;

// Each way's model codes any bytes, and decodes forged ones safely.
constexpr DatagramCoder::Direction Directions[] = {DatagramCoder::Direction::FromServer,
                                                   DatagramCoder::Direction::FromClient};

// A datagram of six position relays as a match sent them, after ENet's protocol header: ENet's command header,
// then each relay's packed frame header, net id, three floats, heading and time.
CoderBytes RelayDatagram() {
    return {0x07, 0x01, 0x00, 0x00, 0x00, 0x34, 0x00, 0x90, 0x15, 0xF3, 0xFA, 0x78, 0x1A, 0x50, 0x06, 0xC1, 0x00,
            0x00, 0x00, 0x00, 0xE1, 0x5C, 0x5D, 0x3E, 0x00, 0x00, 0x87, 0x43, 0x33, 0x33, 0x47, 0x41, 0x15, 0xF3,
            0xFA, 0x7C, 0x5F, 0x28, 0x64, 0xBF, 0x00, 0x00, 0x00, 0x00, 0xF2, 0xC9, 0x63, 0xC0, 0xFB, 0x8D, 0xAA,
            0x43, 0x33, 0x33, 0x47, 0x41, 0x15, 0xF3, 0xFA, 0x7E, 0x87, 0x23, 0x9C, 0x40, 0x00, 0x00, 0x00, 0x00,
            0xC6, 0x6D, 0x8D, 0x41, 0xAE, 0x36, 0xF1, 0x41, 0x33, 0x33, 0x47, 0x41, 0x15, 0xF3, 0xFA, 0x80, 0x4C,
            0xC0, 0xD3, 0x40, 0x00, 0x00, 0x00, 0x00, 0xD6, 0xC8, 0x8A, 0x41, 0x6A, 0xF6, 0x96, 0x43, 0x33, 0x33,
            0x47, 0x41, 0x15, 0xF3, 0xFA, 0x82, 0xEF, 0x47, 0xE9, 0xC0, 0x00, 0x00, 0x00, 0x00, 0xB5, 0x30, 0xED,
            0xC0, 0xED, 0x40, 0x84, 0x42, 0x33, 0x33, 0x47, 0x41, 0x15, 0xF3, 0xFA, 0x84, 0x74, 0x8F, 0x1F, 0xC1,
            0x00, 0x00, 0x00, 0x00, 0x6E, 0x31, 0xCA, 0xC0, 0x9C, 0xBE, 0x42, 0x43, 0x33, 0x33, 0x47, 0x41};
}

CoderBytes RandomBytes(std::mt19937& random, std::size_t size, int spread) {
    CoderBytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random() % static_cast<unsigned>(spread));
    }
    return bytes;
}

// Whatever the bytes and however the datagram's buffers split them, a coded form decodes to them exactly; the
// match's own traffic comes out much shorter, and what cannot be shortened is not coded at all.
TEST(DatagramCoderTest, EveryCodedFormDecodesToItsBytesAndTheMatchsTrafficShrinks) {
    std::mt19937 random(126);
    struct Case {
        std::string what;
        CoderBytes bytes;
    };
    std::vector<Case> cases = {
        {"one byte", {0x2A}},
        {"a relay datagram", RelayDatagram()},
        {"a long run of one byte", CoderBytes(300, 0)},
        {"a length past the escape", RandomBytes(random, 1100, 4)},
        {"a full datagram of few values", RandomBytes(random, 1400, 4)},
    };
    for (int i = 0; i < 200; ++i) {
        cases.push_back(
            {"random bytes " + std::to_string(i), RandomBytes(random, 1 + random() % 1500, i % 2 == 0 ? 256 : 16)});
    }
    for (const auto direction : Directions) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what +
                         (direction == DatagramCoder::Direction::FromServer ? ", from the server" : ", from a client"));
            const std::size_t half = c.bytes.size() / 2;
            const std::span<const std::uint8_t> whole(c.bytes);
            const std::span<const std::uint8_t> parts[] = {whole.first(half), {}, whole.subspan(half)};
            CoderBytes coded(c.bytes.size() + 16);
            const std::size_t size = DatagramCoder::Compress(direction, parts, coded);
            ASSERT_LT(size, c.bytes.size()) << "a coded form is shorter, or there is none";
            if (size == 0) {
                continue;
            }
            CoderBytes decoded(c.bytes.size());
            ASSERT_EQ(DatagramCoder::Decompress(direction, std::span(coded).first(size), decoded), c.bytes.size());
            EXPECT_EQ(decoded, c.bytes);
            CoderBytes tooSmall(c.bytes.size() - 1);
            EXPECT_EQ(DatagramCoder::Decompress(direction, std::span(coded).first(size), tooSmall), 0U)
                << "it would not fit";
        }
    }
    const CoderBytes relays = RelayDatagram();
    const std::span<const std::uint8_t> one[] = {relays};
    CoderBytes coded(relays.size());
    // ENet's own range coder, which starts every datagram knowing nothing, makes 112 bytes of these 152; the fixed
    // model of the server's traffic fewer.
    constexpr auto FromServer = DatagramCoder::Direction::FromServer;
    EXPECT_LT(DatagramCoder::Compress(FromServer, one, coded), 112U);
    CoderBytes noRoom(4);
    EXPECT_EQ(DatagramCoder::Compress(FromServer, one, noRoom), 0U)
        << "a coded form that does not fit the room is not made";
    const std::span<const std::uint8_t> nothing[] = {{}};
    EXPECT_EQ(DatagramCoder::Compress(FromServer, nothing, coded), 0U);
}

// Forged datagrams (any bytes at all) are refused or decoded into the room given, never past it: the buffers are
// exactly as long as said, so AddressSanitizer sees any read or write outside them.
TEST(DatagramCoderTest, ForgedBytesAreRefusedOrStayWithinTheRoomGiven) {
    for (const auto direction : Directions) {
        std::mt19937 random(7);
        const CoderBytes empty;
        CoderBytes room(64);
        EXPECT_EQ(DatagramCoder::Decompress(direction, empty, room), 0U);
        const CoderBytes markedAsEnets = {0x00, 0x12, 0x34};
        EXPECT_EQ(DatagramCoder::Decompress(direction, markedAsEnets, room), 0U) << "no coded form starts with 0";
        const CoderBytes plain(65, 0x01);
        const std::span<const std::uint8_t> parts[] = {plain};
        CoderBytes coded(plain.size());
        const std::size_t size = DatagramCoder::Compress(direction, parts, coded);
        ASSERT_GT(size, 0U);
        EXPECT_NE(coded[0], 0x00);
        EXPECT_EQ(DatagramCoder::Decompress(direction, std::span(coded).first(size), room), 0U)
            << "a length past the room";
        for (int i = 0; i < 20000; ++i) {
            const CoderBytes forged = RandomBytes(random, random() % 48, 256);
            CoderBytes out(random() % 200);
            EXPECT_LE(DatagramCoder::Decompress(direction, forged, out), out.size());
        }
    }
}

} // namespace
} // namespace Engine
