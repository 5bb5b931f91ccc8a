/*
 * Reads colours from HTML text and writes them back as hex. A leading '#' sends the text to
 * ParseHex, and anything else is looked up in a table of names. Both directions go through
 * Color32, so the text carries eight bits per component.
 */
#include "engine/math/ColorUtility.h"

#include "engine/text/Ascii.h"

#include <array>
#include <cstdint>

namespace Engine {
namespace {

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Some names differ from the Color constants: green is 0x80 here, while Color::green matches lime.
// The array size must equal the number of entries, since a larger one would add blank names that
// an empty input could match.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {0xFF, 0x00, 0x00, 0xFF}},       {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},      {"darkblue", {0x00, 0x00, 0xA0, 0xFF}},
    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}}, {"purple", {0x80, 0x00, 0x80, 0xFF}},
    {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},    {"lime", {0x00, 0xFF, 0x00, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},   {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},    {"grey", {0x80, 0x80, 0x80, 0xFF}},
    {"black", {0x00, 0x00, 0x00, 0xFF}},     {"orange", {0xFF, 0xA5, 0x00, 0xFF}},
    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},     {"maroon", {0x80, 0x00, 0x00, 0xFF}},
    {"green", {0x00, 0x80, 0x00, 0xFF}},     {"olive", {0x80, 0x80, 0x00, 0xFF}},
    {"navy", {0x00, 0x00, 0x80, 0xFF}},      {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},      {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
}};

// Takes the digits without '#' and writes out only once all of them have proved valid.
bool ParseHex(std::string_view digits, Color32& out) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return false;
    }
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = HexValue(digits[i]);
        if (values[i] < 0) {
            return false;
        }
    }
    // Alpha starts opaque and is overwritten only when 4 or 8 digits supply it.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 0xFF};
    if (n <= 4) {
        for (std::size_t i = 0; i < n; ++i) {
            channels[i] = static_cast<std::uint8_t>(values[i] * 17); // 0xd -> 0xdd
        }
    } else {
        for (std::size_t i = 0; i < n / 2; ++i) {
            // Two digits make one byte: "A5" is 10 * 16 + 5 = 165.
            channels[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
        }
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color) {
    Color32 parsed;
    // A '#' commits to hex, with no fallback to the names. "#F80" becomes bytes 255, 136, 0 and
    // then roughly (1, 0.533, 0).
    if (!htmlString.empty() && htmlString.front() == '#') {
        if (!ParseHex(htmlString.substr(1), parsed)) {
            return false;
        }
        color = parsed;
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(htmlString, named.name)) {
            color = named.value;
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    // This conversion does the clamping and rounding: 0.5 becomes 127.5, then 128, written as
    // "80".
    const Color32 c = color;
    std::string text;
    text.reserve(6);
    AppendHex(text, c.r, HexCase::Upper);
    AppendHex(text, c.g, HexCase::Upper);
    AppendHex(text, c.b, HexCase::Upper);
    return text;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    const Color32 c = color;
    // The RGB part converts the same colour again, so its bytes agree with c, which is needed only
    // for alpha.
    std::string text = ToHtmlStringRGB(color);
    AppendHex(text, c.a, HexCase::Upper);
    return text;
}

} // namespace Engine
