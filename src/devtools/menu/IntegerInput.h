#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace VT::DevTools {

// A developer input read as a whole 32-bit integer; anything else is logged under the owner's tag and gives none.
std::optional<std::int32_t> ParseIntegerInput(const std::string& typed, const std::string& owner);

} // namespace VT::DevTools
