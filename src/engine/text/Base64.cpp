#include "engine/text/Base64.h"

#include <cstdint>

namespace Engine {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t b0 = bytes[i];
        const std::uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        text += Alphabet[(triple >> 18) & 0x3F];
        text += Alphabet[(triple >> 12) & 0x3F];
        text += i + 1 < bytes.size() ? Alphabet[(triple >> 6) & 0x3F] : '=';
        text += i + 2 < bytes.size() ? Alphabet[triple & 0x3F] : '=';
    }
    return text;
}

std::string ToBase64(std::string_view bytes) {
    return ToBase64(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t triple = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int sextet = j >= 4 - static_cast<std::size_t>(padding) ? 0 : SextetOf(text[i + j]);
            if (sextet < 0) {
                return std::nullopt;
            }
            triple = (triple << 6) | static_cast<std::uint32_t>(sextet);
        }
        bytes.push_back(static_cast<unsigned char>(triple >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<unsigned char>(triple >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<unsigned char>(triple));
        }
    }
    return bytes;
}

} // namespace Engine
