#include "engine/transport/DatagramCoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Engine::DatagramCoder {
namespace {

struct PairCount {
    std::uint16_t Pair; // previous byte << 8 | byte
    std::uint16_t Count;
};

constexpr PairCount FromServerCounts[] = {
#include "engine/transport/DatagramModelFromServer.inc"
};
constexpr PairCount FromClientCounts[] = {
#include "engine/transport/DatagramModelFromClient.inc"
};

// Every context's frequencies add up to this; a byte's is at least 1, so any byte can be coded after any other.
constexpr int TotalBits = 15;
constexpr std::uint32_t Total = 1u << TotalBits;
// The carryless range coder's bounds: a byte leaves once the top byte of the interval is settled, and a range
// under Bottom is cut to the next multiple of Bottom instead of waiting for a carry.
constexpr std::uint32_t Top = 1u << 24;
constexpr std::uint32_t Bottom = 1u << 16;

struct Model {
    // Per context (the previous byte): the frequencies of the bytes below each byte summed (a byte's own is the
    // step to the next one's).
    std::array<std::array<std::uint16_t, 257>, 256> Below{};

    std::uint32_t Frequency(std::uint8_t context, std::size_t byte) const {
        return static_cast<std::uint32_t>(Below[context][byte + 1] - Below[context][byte]);
    }

    // Integers only: every build of every peer must make the same model from the same counts.
    explicit Model(std::span<const PairCount> pairCounts) {
        // Half a megabyte: on the heap, once, rather than on a thread's stack, which on a phone may be no bigger.
        const auto table = std::make_unique<std::array<std::array<std::uint64_t, 256>, 256>>();
        auto& counts = *table;
        std::array<std::uint64_t, 256> overall{};
        std::uint64_t all = 0;
        for (const PairCount& entry : pairCounts) {
            counts[entry.Pair >> 8][entry.Pair & 0xFF] = entry.Count;
            overall[entry.Pair & 0xFF] += entry.Count;
            all += entry.Count;
        }
        constexpr std::uint64_t Spare = Total - 256;
        for (std::size_t context = 0; context < 256; ++context) {
            const auto& seen = counts[context];
            std::uint64_t sum = 0;
            std::uint64_t distinct = 0;
            for (std::uint64_t count : seen) {
                sum += count;
                distinct += count != 0 ? 1 : 0;
            }
            std::array<std::uint16_t, 256> frequency{};
            std::uint32_t given = 0;
            for (std::size_t byte = 0; byte < 256; ++byte) {
                // A context's own counts, and for what it has not shown (a share that grows with the bytes it
                // has shown at all) how often each byte comes anywhere: 1 + Spare * (count * (2 all + 256) +
                // 2 distinct * (2 overall + 1)) / ((sum + 2 distinct) * (2 all + 256)). The shares add up to
                // Spare at most.
                const std::uint64_t below = (sum + 2 * distinct) * (2 * all + 256);
                const std::uint64_t share = seen[byte] * (2 * all + 256) + 2 * distinct * (2 * overall[byte] + 1);
                frequency[byte] = static_cast<std::uint16_t>(sum == 0 ? Total / 256 : 1 + Spare * share / below);
                given += frequency[byte];
            }
            const auto likeliest = std::max_element(seen.begin(), seen.end()) - seen.begin();
            frequency[static_cast<std::size_t>(likeliest)] =
                static_cast<std::uint16_t>(frequency[static_cast<std::size_t>(likeliest)] + (Total - given));
            auto& below = Below[context];
            below[0] = 0;
            for (std::size_t byte = 0; byte < 256; ++byte) {
                below[byte + 1] = static_cast<std::uint16_t>(below[byte] + frequency[byte]);
            }
        }
    }
};

const Model& TheModel(Direction direction) {
    static const Model fromServer(FromServerCounts);
    static const Model fromClient(FromClientCounts);
    return direction == Direction::FromServer ? fromServer : fromClient;
}

bool Settled(std::uint32_t low, std::uint32_t& range) {
    if ((low ^ (low + range)) < Top) {
        return true;
    }
    if (range < Bottom) {
        range = (0u - low) & (Bottom - 1);
        return true;
    }
    return false;
}

} // namespace

std::size_t Compress(Direction direction, std::span<const std::span<const std::uint8_t>> in,
                     std::span<std::uint8_t> out) {
    std::size_t length = 0;
    for (std::span<const std::uint8_t> part : in) {
        length += part.size();
    }
    if (length == 0 || length >= 1u << 15) {
        return 0;
    }
    // Not shorter than the bytes themselves: no use.
    const std::size_t room = std::min(out.size(), length - 1);
    std::size_t at = 0;
    const auto put = [&](std::uint8_t byte) {
        if (at >= room) {
            return false;
        }
        out[at++] = byte;
        return true;
    };
    if (length < 128
            ? !put(static_cast<std::uint8_t>(length))
            : !put(static_cast<std::uint8_t>(0x80 | (length >> 8))) || !put(static_cast<std::uint8_t>(length & 0xFF))) {
        return 0;
    }
    const Model& model = TheModel(direction);
    std::uint32_t low = 0;
    std::uint32_t range = 0xFFFFFFFFu;
    std::uint8_t previous = 0;
    for (std::span<const std::uint8_t> part : in) {
        for (std::uint8_t byte : part) {
            range >>= TotalBits;
            low += model.Below[previous][byte] * range;
            range *= model.Frequency(previous, byte);
            while (Settled(low, range)) {
                if (!put(static_cast<std::uint8_t>(low >> 24))) {
                    return 0;
                }
                low <<= 8;
                range <<= 8;
            }
            previous = byte;
        }
    }
    // The last value: the one in [low, low + range) with the most trailing zero bytes, which are left out.
    for (int kept = 1; kept <= 4; ++kept) {
        const int dropped = 32 - 8 * kept;
        const std::uint64_t step = std::uint64_t{1} << dropped;
        const std::uint64_t value = (std::uint64_t{low} + step - 1) / step * step;
        if (value < std::uint64_t{low} + range) {
            for (int i = 0; i < kept; ++i) {
                if (!put(static_cast<std::uint8_t>(value >> (24 - 8 * i)))) {
                    return 0;
                }
            }
            return at;
        }
    }
    return 0; // unreachable: with four bytes kept the value is low itself
}

std::size_t Decompress(Direction direction, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    std::size_t at = 0;
    const auto next = [&]() -> std::uint32_t { return at < in.size() ? in[at++] : 0u; };
    if (in.empty()) {
        return 0;
    }
    std::size_t length = next();
    if ((length & 0x80) != 0) {
        if (in.size() < 2) {
            return 0;
        }
        length = (length & 0x7F) << 8 | next();
    }
    if (length == 0 || length > out.size()) {
        return 0;
    }
    const Model& model = TheModel(direction);
    std::uint32_t low = 0;
    std::uint32_t range = 0xFFFFFFFFu;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        code = code << 8 | next();
    }
    std::uint8_t previous = 0;
    for (std::size_t written = 0; written < length; ++written) {
        range >>= TotalBits;
        const std::uint32_t target = (code - low) / range;
        if (target >= Total) {
            return 0; // no coder makes this: a forged or damaged datagram
        }
        const auto& below = model.Below[previous];
        // The byte whose share holds the target: the last one whose sum below is not above it.
        const auto byte =
            static_cast<std::size_t>(std::upper_bound(below.begin() + 1, below.end(), target) - below.begin() - 1);
        low += below[byte] * range;
        range *= model.Frequency(previous, byte);
        while (Settled(low, range)) {
            code = code << 8 | next();
            low <<= 8;
            range <<= 8;
        }
        out[written] = static_cast<std::uint8_t>(byte);
        previous = static_cast<std::uint8_t>(byte);
    }
    return length;
}

} // namespace Engine::DatagramCoder
