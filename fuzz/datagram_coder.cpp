// Arbitrary bytes as a received datagram's coded form, in either direction: decoding reads only inside the
// input and writes only inside the room given, and what decodes codes again to bytes that decode to the same.
// The same bytes as a datagram to send must come back whole when they code at all.

#include "FuzzSupport.h"

#include "engine/transport/DatagramCoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace {

using Engine::DatagramCoder::Direction;
using VT::Fuzz::Check;

// ENet's largest datagram.
constexpr std::size_t Room = 4096;

void RoundTrip(Direction direction, std::span<const std::uint8_t> plain) {
    auto coded = std::make_unique<std::array<std::uint8_t, Room>>();
    const std::array<std::span<const std::uint8_t>, 1> parts{plain};
    const std::size_t codedSize = Engine::DatagramCoder::Compress(direction, parts, *coded);
    if (codedSize == 0) {
        return;
    }
    Check(codedSize < plain.size());
    auto back = std::make_unique<std::array<std::uint8_t, Room>>();
    const std::size_t size = Engine::DatagramCoder::Decompress(direction, std::span(coded->data(), codedSize), *back);
    Check(size == plain.size());
    Check(std::equal(plain.begin(), plain.end(), back->begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    if (size > Room) {
        return 0;
    }
    const std::span<const std::uint8_t> input(data, size);
    for (const Direction direction : {Direction::FromServer, Direction::FromClient}) {
        // Exactly the room the bytes need is the tightest a caller gives: a write past it is caught here.
        auto plain = std::make_unique<std::uint8_t[]>(Room);
        const std::size_t decoded = Engine::DatagramCoder::Decompress(direction, input, std::span(plain.get(), Room));
        Check(decoded <= Room);
        if (decoded > 0) {
            auto tight = std::make_unique<std::uint8_t[]>(decoded);
            Check(Engine::DatagramCoder::Decompress(direction, input, std::span(tight.get(), decoded)) == decoded);
            Check(std::equal(plain.get(), plain.get() + decoded, tight.get()));
            RoundTrip(direction, std::span<const std::uint8_t>(plain.get(), decoded));
        }
        RoundTrip(direction, input);
    }
    return 0;
}
