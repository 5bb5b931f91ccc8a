#pragma once

// ASCII text of protocols and file formats: header names, schemes, keys, enumerator names. Only A-Z and a-z
// change case, whatever the process locale; every other byte (UTF-8 sequences included) is left as it is.

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

constexpr char ToLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string ToLowerAscii(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Orders as the lower-cased texts would: a strict weak ordering for maps keyed without case.
bool LessIgnoreCase(std::string_view a, std::string_view b);

// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

enum class HexCase { Lower, Upper };
// Appends the byte as two hexadecimal digits.
void AppendHex(std::string& out, std::uint8_t byte, HexCase letters);

// Every byte but the unreserved characters of RFC 3986 (letters, digits, "-._~") as %XX with upper-case
// digits: the text is then safe as one path segment or one query value.
std::string PercentEncode(std::string_view text);

} // namespace Engine
