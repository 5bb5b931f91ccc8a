#pragma once

#include <cstdint>

namespace VT::Gameplay::Abilities::Detail {

// The trophy road's league index of the rating; 0 without a road. Apart because the road's records and the
// match session both name a GameModeType of their own.
std::int32_t LeagueIndexOf(std::int32_t rating);

} // namespace VT::Gameplay::Abilities::Detail
