#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

// The UDP transport's datagram compression: a range coder over a fixed model of which byte follows which in the
// match's traffic (frame headers, operation and net ids, ENet's command headers), after the two bytes before it
// where the traffic showed that pair often, else after the one before it. A datagram is a hundred bytes
// or less, too short for a model that learns as it goes (ENet's own coder starts empty in every datagram) to
// learn much; a fixed one knows the traffic from the first byte. Any bytes still round-trip: the model gives
// every byte a chance in every context, and traffic unlike the model's only compresses less.
//
// The coded form: the range coder's bytes for the plain length (after how often the traffic showed it) and then the
// bytes, the trailing zero bytes of its last value left out (the decoder reads zeros past the end). Its first byte
// is never 0.
//
// The two directions differ (the server relays the objects' states, a client sends its inputs), so each has its
// own model: a datagram is coded and decoded with the model of the way it travels, which both ends know.
namespace DatagramCoder {

enum class Direction : std::uint8_t { FromServer, FromClient };

// The coded form of the bytes in out; 0 where it would not fit out or not be shorter than the bytes themselves
// (the datagram then goes plain).
std::size_t Compress(Direction direction, std::span<const std::span<const std::uint8_t>> in,
                     std::span<std::uint8_t> out);
// The plain bytes of a coded form in out; 0 where it is not one (a forged or damaged datagram) or they would not
// fit out. Reads nothing outside in and writes nothing outside out, whatever in holds.
std::size_t Decompress(Direction direction, std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

} // namespace DatagramCoder
} // namespace Engine
