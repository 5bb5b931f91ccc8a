#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Engine {

// A random (version 4) UUID. Drawn from the operating system's entropy source, never from the seeded
// game generator (Random), so creating identifiers does not disturb a seeded sequence. Thread-safe.
struct Uuid {
    // In the order of the text form (byte 0 is the first two hex digits).
    std::array<std::uint8_t, 16> bytes{};

    static Uuid NewV4();
    // 36 characters: lower-case hex in groups of 8-4-4-4-12 joined by hyphens.
    std::string ToString() const;
    // The text form appended, so a kept text can take it without allocating.
    void AppendTo(std::string& text) const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

} // namespace Engine
