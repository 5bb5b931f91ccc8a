#pragma once

#include <cstdint>
#include <string>

namespace VT::PlaceText {

// "VICTORY" for the first place (0 or below), else the placed text of place + 1.
std::string Long(std::int32_t place);

// The localized "placed" text of a 1-based number, with its plural suffix where the language has one.
std::string Placed(std::int32_t number);

} // namespace VT::PlaceText
