#pragma once

// Standard Base64 ("+/", "=" padding, no line breaks).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

std::string ToBase64(const std::vector<unsigned char>& bytes);
// Of the text's bytes as they are (UTF-8 text gives the Base64 of its UTF-8 encoding).
std::string ToBase64(std::string_view bytes);
// Nullopt for a length that is not a multiple of four or a character outside the alphabet.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text);

} // namespace Engine
