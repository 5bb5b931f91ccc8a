#include "engine/transport/DatagramCoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine::DatagramCoder {
namespace {

struct PairCount {
    std::uint16_t Pair; // previous byte << 8 | byte
    std::uint32_t Count;
};
struct TripleCount {
    std::uint32_t Triple; // byte before the previous << 16 | previous byte << 8 | byte
    std::uint32_t Count;
};

#include "engine/transport/DatagramModelFromClient.inc"
#include "engine/transport/DatagramModelFromServer.inc"

// Every context's frequencies add up to this; a byte's is at least 1, so any byte can be coded after any other.
constexpr int TotalBits = 15;
constexpr std::uint32_t Total = 1u << TotalBits;
// The carryless range coder's bounds: a byte leaves once the top byte of the interval is settled, and a range
// under Bottom is cut to the next multiple of Bottom instead of waiting for a carry.
constexpr std::uint32_t Top = 1u << 24;
constexpr std::uint32_t Bottom = 1u << 16;

// Per context: the frequencies of the bytes below each byte summed (a byte's own is the step to the next one's).
using Sums = std::array<std::uint16_t, 257>;
using Counts = std::array<std::uint64_t, 256>;

// A context's own counts, and for what it has not shown (a share that grows with the bytes it has shown at all) a
// wider context's counts, the escape: 1 + Spare * (count * (2 E + 256) + 2 distinct * (2 e + 1)) / ((sum + 2
// distinct) * (2 E + 256)), e the byte's count in the escape and E their sum. The shares add up to Spare at most;
// the likeliest byte takes what rounding left. Integers only: every build of every peer must make the same model
// from the same counts.
void Blend(const Counts& seen, const Counts& escape, std::uint64_t escapeSum, Sums& sums) {
    constexpr std::uint64_t Spare = Total - 256;
    std::uint64_t sum = 0;
    std::uint64_t distinct = 0;
    for (std::uint64_t count : seen) {
        sum += count;
        distinct += count != 0 ? 1 : 0;
    }
    std::array<std::uint16_t, 256> frequency{};
    std::uint32_t given = 0;
    const std::uint64_t below = (sum + 2 * distinct) * (2 * escapeSum + 256);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const std::uint64_t share = seen[byte] * (2 * escapeSum + 256) + 2 * distinct * (2 * escape[byte] + 1);
        frequency[byte] = static_cast<std::uint16_t>(sum == 0 ? Total / 256 : 1 + Spare * share / below);
        given += frequency[byte];
    }
    const auto likeliest = static_cast<std::size_t>(std::max_element(seen.begin(), seen.end()) - seen.begin());
    frequency[likeliest] = static_cast<std::uint16_t>(frequency[likeliest] + (Total - given));
    sums[0] = 0;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        sums[byte + 1] = static_cast<std::uint16_t>(sums[byte] + frequency[byte]);
    }
}

// The context of a byte is the two before it where the traffic showed that pair often (an operation id and the
// first byte of its net id say more together than either alone), else the one before it. Under a megabyte, on the
// heap, built once.
struct Model {
    std::array<Sums, 256> ByPrevious{};
    // Per pair of previous bytes (before << 8 | previous): 1 + its table in ByPair, or 0 for none.
    std::array<std::uint16_t, 1u << 16> PairIndex{};
    std::vector<Sums> ByPair;

    const Sums& Context(std::uint8_t before, std::uint8_t previous) const {
        const std::uint16_t pair = PairIndex[static_cast<std::size_t>(before) << 8 | previous];
        return pair != 0 ? ByPair[pair - 1U] : ByPrevious[previous];
    }

    Model(std::span<const PairCount> pairCounts, std::span<const TripleCount> tripleCounts) {
        // Half a megabyte of counts, freed once the model is built.
        const auto counts = std::make_unique<std::array<Counts, 256>>();
        Counts overall{};
        std::uint64_t all = 0;
        for (const PairCount& entry : pairCounts) {
            (*counts)[entry.Pair >> 8][entry.Pair & 0xFF] = entry.Count;
            overall[entry.Pair & 0xFF] += entry.Count;
            all += entry.Count;
        }
        std::array<std::uint64_t, 256> previousSum{};
        for (std::size_t previous = 0; previous < 256; ++previous) {
            Blend((*counts)[previous], overall, all, ByPrevious[previous]);
            for (std::uint64_t count : (*counts)[previous]) {
                previousSum[previous] += count;
            }
        }
        // The triples come sorted by their pair of previous bytes.
        std::size_t pairs = 0;
        for (std::size_t at = 0; at < tripleCounts.size(); ++at) {
            pairs += at == 0 || tripleCounts[at].Triple >> 8 != tripleCounts[at - 1].Triple >> 8 ? 1 : 0;
        }
        ByPair.reserve(std::min<std::size_t>(pairs, (1u << 16) - 1));
        Counts seen{};
        for (std::size_t at = 0; at < tripleCounts.size();) {
            const std::uint32_t pair = tripleCounts[at].Triple >> 8;
            seen.fill(0);
            for (; at < tripleCounts.size() && tripleCounts[at].Triple >> 8 == pair; ++at) {
                seen[tripleCounts[at].Triple & 0xFF] = tripleCounts[at].Count;
            }
            if (ByPair.size() + 1 >= 1u << 16) {
                break;
            }
            const std::uint8_t previous = pair & 0xFF;
            Blend(seen, (*counts)[previous], previousSum[previous], ByPair.emplace_back());
            PairIndex[pair & 0xFFFF] = static_cast<std::uint16_t>(ByPair.size());
        }
    }
};

const Model& TheModel(Direction direction) {
    if (direction == Direction::FromServer) {
        static const auto fromServer = std::make_unique<const Model>(FromServerPairs, FromServerTriples);
        return *fromServer;
    }
    static const auto fromClient = std::make_unique<const Model>(FromClientPairs, FromClientTriples);
    return *fromClient;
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
    std::uint8_t before = 0;
    std::uint8_t previous = 0;
    for (std::span<const std::uint8_t> part : in) {
        for (std::uint8_t byte : part) {
            const Sums& below = model.Context(before, previous);
            range >>= TotalBits;
            low += below[byte] * range;
            range *= static_cast<std::uint32_t>(below[byte + 1] - below[byte]);
            while (Settled(low, range)) {
                if (!put(static_cast<std::uint8_t>(low >> 24))) {
                    return 0;
                }
                low <<= 8;
                range <<= 8;
            }
            before = previous;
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
    std::uint8_t before = 0;
    std::uint8_t previous = 0;
    for (std::size_t written = 0; written < length; ++written) {
        range >>= TotalBits;
        const std::uint32_t target = (code - low) / range;
        if (target >= Total) {
            return 0; // no coder makes this: a forged or damaged datagram
        }
        const Sums& below = model.Context(before, previous);
        // The byte whose share holds the target: the last one whose sum below is not above it.
        const auto byte =
            static_cast<std::size_t>(std::upper_bound(below.begin() + 1, below.end(), target) - below.begin() - 1);
        low += below[byte] * range;
        range *= static_cast<std::uint32_t>(below[byte + 1] - below[byte]);
        while (Settled(low, range)) {
            code = code << 8 | next();
            low <<= 8;
            range <<= 8;
        }
        out[written] = static_cast<std::uint8_t>(byte);
        before = previous;
        previous = static_cast<std::uint8_t>(byte);
    }
    return length;
}

} // namespace Engine::DatagramCoder
