#include "engine/transport/DatagramCoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine::DatagramCoder {
namespace {

// A count in 16 bits: exact below 2^15, above it in steps of 256 up to 2^23 (a rounding no frequency feels), which
// halves the tables the binary carries.
using PackedCount = std::uint16_t;
constexpr std::uint64_t Unpacked(PackedCount count) {
    return count < 0x8000 ? count : (std::uint64_t{count} - 0x8000 + 0x80) << 8;
}

struct PairCount {
    std::uint16_t Pair; // previous byte << 8 | byte
    PackedCount Count;
};
struct TripleCount {
    std::uint16_t Pair; // byte before the previous << 8 | previous byte
    std::uint8_t Byte;
    PackedCount Count;
};
struct LengthCount {
    std::uint16_t Length; // a datagram's plain length, LengthEscape for it or longer
    PackedCount Count;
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
// The interval starts above Top, so a coded form's first byte is never 0, the mark of a datagram ENet's own coder
// made.
constexpr std::uint32_t FirstLow = Top;
constexpr std::uint32_t FirstRange = 0xFFFFFFFFu - Top;

// A datagram's plain length is coded first, from how often the traffic showed it; one of LengthEscape bytes or
// more is the escape and then its two bytes, each as likely as any other.
constexpr std::size_t LengthEscape = 1023;
using LengthSums = std::array<std::uint16_t, LengthEscape + 2>;
static_assert(std::has_single_bit(LengthEscape + 1), "the decoder's search halves the lengths");

// Per context: the frequencies of the bytes below each byte summed (a byte's own is the step to the next one's).
using Sums = std::array<std::uint16_t, 257>;
using Counts = std::array<std::uint64_t, 256>;

// What rounding left goes to the likeliest symbol, then each symbol's frequency becomes the sum of those below it.
template <std::size_t Symbols, typename Seen>
void Settle(std::array<std::uint16_t, Symbols>& frequency, std::uint32_t given, const Seen& seen,
            std::array<std::uint16_t, Symbols + 1>& sums) {
    const auto likeliest = static_cast<std::size_t>(std::max_element(seen.begin(), seen.end()) - seen.begin());
    frequency[likeliest] = static_cast<std::uint16_t>(frequency[likeliest] + (Total - given));
    sums[0] = 0;
    for (std::size_t symbol = 0; symbol < Symbols; ++symbol) {
        sums[symbol + 1] = static_cast<std::uint16_t>(sums[symbol] + frequency[symbol]);
    }
}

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
    Settle(frequency, given, seen, sums);
}

// The lengths' frequencies: each at least 1, the rest shared by their counts, what rounding left to the likeliest.
void Spread(std::span<const LengthCount> lengthCounts, LengthSums& sums) {
    constexpr std::size_t Symbols = LengthEscape + 1;
    std::array<std::uint64_t, Symbols> seen{};
    std::uint64_t sum = 0;
    for (const LengthCount& entry : lengthCounts) {
        seen[std::min<std::size_t>(entry.Length, LengthEscape)] += Unpacked(entry.Count);
        sum += Unpacked(entry.Count);
    }
    std::array<std::uint16_t, Symbols> frequency{};
    std::uint32_t given = 0;
    for (std::size_t length = 0; length < Symbols; ++length) {
        frequency[length] = static_cast<std::uint16_t>(1 + (sum == 0 ? 0 : (Total - Symbols) * seen[length] / sum));
        given += frequency[length];
    }
    Settle(frequency, given, seen, sums);
}

// The context of a byte is the two before it where the traffic showed that pair often (an operation id and the
// first byte of its net id say more together than either alone), else the one before it. Under a megabyte, on the
// heap, built once.
struct Model {
    std::array<Sums, 256> ByPrevious{};
    // Per pair of previous bytes (before << 8 | previous): 1 + its table in ByPair, or 0 for none.
    std::array<std::uint16_t, 1u << 16> PairIndex{};
    std::vector<Sums> ByPair;
    LengthSums Lengths{};
    // Every byte as likely as any other: an escaped length's bytes.
    Sums Flat{};

    const Sums& Context(std::uint8_t before, std::uint8_t previous) const {
        const std::uint16_t pair = PairIndex[static_cast<std::size_t>(before) << 8 | previous];
        return pair != 0 ? ByPair[pair - 1U] : ByPrevious[previous];
    }

    Model(std::span<const PairCount> pairCounts, std::span<const TripleCount> tripleCounts,
          std::span<const LengthCount> lengthCounts) {
        Spread(lengthCounts, Lengths);
        for (std::size_t byte = 0; byte < Flat.size(); ++byte) {
            Flat[byte] = static_cast<std::uint16_t>(byte * (Total / 256));
        }
        // Half a megabyte of counts, freed once the model is built.
        const auto counts = std::make_unique<std::array<Counts, 256>>();
        Counts overall{};
        std::uint64_t all = 0;
        for (const PairCount& entry : pairCounts) {
            const std::uint64_t count = Unpacked(entry.Count);
            (*counts)[entry.Pair >> 8][entry.Pair & 0xFF] = count;
            overall[entry.Pair & 0xFF] += count;
            all += count;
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
            pairs += at == 0 || tripleCounts[at].Pair != tripleCounts[at - 1].Pair ? 1 : 0;
        }
        ByPair.reserve(std::min<std::size_t>(pairs, (1u << 16) - 1));
        Counts seen{};
        for (std::size_t at = 0; at < tripleCounts.size();) {
            const std::uint16_t pair = tripleCounts[at].Pair;
            seen.fill(0);
            for (; at < tripleCounts.size() && tripleCounts[at].Pair == pair; ++at) {
                seen[tripleCounts[at].Byte] = Unpacked(tripleCounts[at].Count);
            }
            if (ByPair.size() + 1 >= 1u << 16) {
                break;
            }
            const std::uint8_t previous = pair & 0xFF;
            Blend(seen, (*counts)[previous], previousSum[previous], ByPair.emplace_back());
            PairIndex[pair] = static_cast<std::uint16_t>(ByPair.size());
        }
    }
};

const Model& TheModel(Direction direction) {
    if (direction == Direction::FromServer) {
        static const auto fromServer =
            std::make_unique<const Model>(FromServerPairs, FromServerTriples, FromServerLengths);
        return *fromServer;
    }
    static const auto fromClient = std::make_unique<const Model>(FromClientPairs, FromClientTriples, FromClientLengths);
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
    const Model& model = TheModel(direction);
    std::uint32_t low = FirstLow;
    std::uint32_t range = FirstRange;
    const auto code = [&](std::span<const std::uint16_t> below, std::size_t symbol) {
        range >>= TotalBits;
        low += below[symbol] * range;
        range *= static_cast<std::uint32_t>(below[symbol + 1] - below[symbol]);
        while (Settled(low, range)) {
            if (at >= room) {
                return false;
            }
            out[at++] = static_cast<std::uint8_t>(low >> 24);
            low <<= 8;
            range <<= 8;
        }
        return true;
    };
    if (!code(model.Lengths, std::min(length, LengthEscape)) ||
        (length >= LengthEscape && (!code(model.Flat, length >> 8) || !code(model.Flat, length & 0xFF)))) {
        return 0;
    }
    std::uint8_t before = 0;
    std::uint8_t previous = 0;
    for (std::span<const std::uint8_t> part : in) {
        for (std::uint8_t byte : part) {
            if (!code(model.Context(before, previous), byte)) {
                return 0;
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
            if (at + static_cast<std::size_t>(kept) > room) {
                return 0;
            }
            for (int i = 0; i < kept; ++i) {
                out[at++] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
            }
            return at;
        }
    }
    return 0; // unreachable: with four bytes kept the value is low itself
}

std::size_t Decompress(Direction direction, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    if (in.empty()) {
        return 0;
    }
    std::size_t at = 0;
    const auto next = [&]() -> std::uint32_t { return at < in.size() ? in[at++] : 0u; };
    const Model& model = TheModel(direction);
    std::uint32_t low = FirstLow;
    std::uint32_t range = FirstRange;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        code = code << 8 | next();
    }
    // The symbol whose share holds the coded value, or Refused where no coder makes the value: a forged or damaged
    // datagram.
    constexpr std::size_t Refused = ~std::size_t{0};
    const auto decode = [&](std::span<const std::uint16_t> below) {
        range >>= TotalBits;
        const std::uint32_t target = (code - low) / range;
        if (target >= Total) {
            return Refused;
        }
        // The last symbol whose sum below is not above the target (the sums never fall, and the last, Total, is
        // above every target), found in halving steps over the symbols, a power of two of them.
        std::size_t symbol = 0;
        for (std::size_t step = (below.size() - 1) / 2; step > 0; step /= 2) {
            symbol += below[symbol + step] <= target ? step : 0;
        }
        low += below[symbol] * range;
        range *= static_cast<std::uint32_t>(below[symbol + 1] - below[symbol]);
        while (Settled(low, range)) {
            code = code << 8 | next();
            low <<= 8;
            range <<= 8;
        }
        return symbol;
    };
    std::size_t length = decode(model.Lengths);
    if (length == LengthEscape) {
        const std::size_t high = decode(model.Flat);
        const std::size_t lowByte = high == Refused ? Refused : decode(model.Flat);
        length = lowByte == Refused ? Refused : high << 8 | lowByte;
    }
    if (length == 0 || length == Refused || length > out.size()) {
        return 0;
    }
    std::uint8_t before = 0;
    std::uint8_t previous = 0;
    for (std::size_t written = 0; written < length; ++written) {
        const std::size_t byte = decode(model.Context(before, previous));
        if (byte == Refused) {
            return 0;
        }
        out[written] = static_cast<std::uint8_t>(byte);
        before = previous;
        previous = static_cast<std::uint8_t>(byte);
    }
    return length;
}

} // namespace Engine::DatagramCoder
