#include "engine/transport/EnetLibrary.h"

#include "engine/transport/DatagramCoder.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
namespace {

using DatagramBytes = std::vector<std::uint8_t>;

struct HostDeleter {
    void operator()(ENetHost* host) const { enet_host_destroy(host); }
};
struct RangeCoderDeleter {
    void operator()(void* coder) const { enet_range_coder_destroy(coder); }
};

// What a host's compressor must send for the datagram given out's room: ENet's range-coded form after its mark where
// that, coded in full, is at least two bytes shorter than the datagram coder's form (or than the plain bytes, where
// there is none) and fits; else the datagram coder's form (none where it made none).
DatagramBytes Expected(std::span<const std::span<const std::uint8_t>> parts, std::size_t outLimit, void* rangeCoder) {
    std::size_t limit = 0;
    std::vector<ENetBuffer> buffers;
    for (std::span<const std::uint8_t> part : parts) {
        limit += part.size();
        buffers.push_back({const_cast<std::uint8_t*>(part.data()), part.size()});
    }
    DatagramBytes coded(outLimit);
    coded.resize(DatagramCoder::Compress(DatagramCoder::Direction::FromServer, parts, coded));
    DatagramBytes ranged(ENET_PROTOCOL_MAXIMUM_MTU);
    ranged.resize(
        enet_range_coder_compress(rangeCoder, buffers.data(), buffers.size(), limit, ranged.data(), ranged.size()));
    const std::size_t best = coded.empty() ? limit : coded.size();
    if (ranged.empty() || ranged.size() + 1 >= best || ranged.size() + 1 > outLimit) {
        return coded;
    }
    ranged.insert(ranged.begin(), 0);
    return ranged;
}

// The host's compressor picks the shorter coder's form exactly as coding both in full would, at every room around
// the sizes where the choice turns: datagrams from the match's traffic (the datagram coder's) through ever longer
// runs of like bytes (ENet's), and bytes neither shortens.
TEST(EnetLibraryTest, TheCompressorSendsTheShorterFormAsCodingBothInFullWould) {
    ASSERT_TRUE(EnsureEnetInitialized());
    const std::unique_ptr<ENetHost, HostDeleter> host(enet_host_create(nullptr, 1, 2, 0, 0));
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(UseDatagramCompression(host.get(), DatagramCoder::Direction::FromServer));
    const std::unique_ptr<void, RangeCoderDeleter> rangeCoder(enet_range_coder_create());
    ASSERT_NE(rangeCoder, nullptr);
    // ENet's command header and relays' frames as a match sends them.
    const DatagramBytes traffic = {0x07, 0x01, 0x00, 0x00, 0x00, 0x34, 0x00, 0x90, 0x15, 0xF3, 0xFA, 0x78, 0x1A,
                                   0x50, 0x06, 0xC1, 0x00, 0x00, 0x00, 0x00, 0xE1, 0x5C, 0x5D, 0x3E, 0x00, 0x00,
                                   0x87, 0x43, 0x33, 0x33, 0x47, 0x41, 0x15, 0xF3, 0xFA, 0x7C, 0x5F, 0x28, 0x64,
                                   0xBF, 0x00, 0x00, 0x00, 0x00, 0xF2, 0xC9, 0x63, 0xC0, 0xFB, 0x8D, 0xAA, 0x43};
    DatagramBytes mixed;
    for (int i = 0; i < 256; ++i) {
        mixed.push_back(static_cast<std::uint8_t>(i * 167 + 13));
    }
    int chosenRanged = 0;
    int chosenCoded = 0;
    for (std::size_t run = 0; run <= 120; run += 3) {
        for (const bool unlike : {false, true}) {
            DatagramBytes bytes = unlike ? DatagramBytes(mixed.begin(), mixed.begin() + 40 + run) : traffic;
            bytes.insert(bytes.end(), run, 0x33);
            SCOPED_TRACE((unlike ? "unlike bytes and a run of " : "traffic and a run of ") + std::to_string(run));
            const std::span<const std::uint8_t> whole(bytes);
            const std::span<const std::uint8_t> parts[] = {whole.first(7), whole.subspan(7)};
            const ENetBuffer buffers[] = {{bytes.data(), 7}, {bytes.data() + 7, bytes.size() - 7}};
            const DatagramBytes roomy = Expected(parts, ENET_PROTOCOL_MAXIMUM_MTU, rangeCoder.get());
            std::vector<std::size_t> outLimits = {0, 1, 2, 3, bytes.size(), ENET_PROTOCOL_MAXIMUM_MTU};
            for (std::size_t near = roomy.size() - std::min<std::size_t>(roomy.size(), 3); near <= roomy.size() + 3;
                 ++near) {
                outLimits.push_back(near);
            }
            for (const std::size_t outLimit : outLimits) {
                SCOPED_TRACE("room " + std::to_string(outLimit));
                const DatagramBytes expected = Expected(parts, outLimit, rangeCoder.get());
                DatagramBytes out(outLimit + 1, 0xEE);
                const std::size_t size =
                    host->compressor.compress(host->compressor.context, buffers, 2, bytes.size(), out.data(), outLimit);
                ASSERT_EQ(DatagramBytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)), expected);
                EXPECT_EQ(out[outLimit], 0xEE) << "nothing written past the room";
                if (outLimit == ENET_PROTOCOL_MAXIMUM_MTU && !expected.empty()) {
                    ++(expected[0] == 0 ? chosenRanged : chosenCoded);
                }
            }
        }
    }
    EXPECT_GT(chosenRanged, 0) << "some runs are long enough for ENet's coder";
    EXPECT_GT(chosenCoded, 0);
}

} // namespace
} // namespace Engine
