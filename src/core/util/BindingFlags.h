#pragma once

#include <cstdint>

namespace VT {

// Which members a gathering selects: at least one of Instance and Static, and at least one of Public and
// NonPublic, must be given for anything to match.
enum class BindingFlags : std::uint8_t {
    None = 0,
    Instance = 1,
    Static = 2,
    Public = 4,
    NonPublic = 8,
};

constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr BindingFlags operator&(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(BindingFlags flags, BindingFlags wanted) {
    return (flags & wanted) != BindingFlags::None;
}

} // namespace VT
