#pragma once

#include <cstdint>
#include <optional>

namespace VT::Detail {

// The rate-the-game window's MatchesCount; none without its record. Apart from the reward system, whose
// session headers cannot sit beside the balance registry's.
std::optional<std::int32_t> RateWindowMatchesCount();

} // namespace VT::Detail
