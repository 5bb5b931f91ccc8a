/*
 * Checks UTF-8 and converts between it and UTF-16 with one strict decoder, NextCodePoint, and one
 * encoder, AppendUtf8. The two functions that read UTF-8 call the decoder until the end and give
 * up at the first ill-formed sequence, so a caller never gets a partial result. Utf16ToUtf8 joins
 * surrogates itself and hands the encoder whole code points only, which is why the encoder checks
 * nothing.
 */
#include "engine/net/Utf8.h"

#include <cstdint>

namespace Engine {

namespace {

// Decodes the code point at p (before end) and moves p past it; false when the bytes there are ill-formed.
bool NextCodePoint(const unsigned char*& p, const unsigned char* end, std::uint32_t& cp) {
    unsigned char c = *p;
    if (c < 0x80) {
        cp = c;
        ++p;
        return true;
    }
    std::size_t length = 0;
    // The smallest code point that needs this many bytes; a smaller result is an overlong form. C0
    // 80 decodes to 0, below 0x80, and is refused.
    std::uint32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        cp = c & 0x07;
    } else {
        // A continuation byte with no lead before it, or a lead of F8 and above.
        return false;
    }
    // Must come before the loop, which would otherwise read past the end when the last sequence is
    // cut short.
    if (static_cast<std::size_t>(end - p) < length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
    }
    // p moves only on success, while cp may hold a partial value after a failure.
    p += length;
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    std::uint32_t cp = 0;
    while (p < end) {
        if (!NextCodePoint(p, end, cp)) {
            return false;
        }
    }
    return true;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::uint32_t cp = 0;
    while (p < end) {
        if (!NextCodePoint(p, end, cp)) {
            return std::nullopt;
        }
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // A surrogate pair carries the 20 bits above 0x10000: 0x1F600 leaves 0xF600, split
            // into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t unit = text[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt; // a low surrogate without its high one
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            // The increment also consumes the low surrogate, so the loop goes on after the pair.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        AppendUtf8(out, unit);
    }
    return out;
}

} // namespace Engine
