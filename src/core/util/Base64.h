#pragma once

// Standard Base64 ("+/", "=" padding, no line breaks) of bytes, and back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

std::string ToBase64(const std::vector<unsigned char>& bytes);
// Of the text's bytes as they are (UTF-8 text gives the Base64 of its UTF-8 encoding).
std::string ToBase64(std::string_view bytes);
// Nullopt for text that is not Base64.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text);

} // namespace VT
