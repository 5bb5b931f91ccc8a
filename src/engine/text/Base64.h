#pragma once

// Standard Base64 ("+/", "=" padding, no line breaks).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

std::string ToBase64(const std::vector<unsigned char>& bytes);
// Nullopt for a length that is not a multiple of four or a character outside the alphabet.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text);

} // namespace Engine
