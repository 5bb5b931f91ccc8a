#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace Engine {

// HTML colour text.
class ColorUtility {
public:
    // Accepts "#RGB", "#RGBA", "#RRGGBB" and "#RRGGBBAA" (hex digits in either case; a missing alpha
    // is opaque, a single digit d stands for dd) and the names red, cyan, blue, darkblue, lightblue,
    // purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown, maroon, green, olive,
    // navy, teal, aqua and magenta (any case). Nothing else: no whitespace, no "0x", no other lengths.
    // On failure returns false and leaves `color` unchanged.
    static bool TryParseHtmlString(std::string_view htmlString, Color& color);

    // "RRGGBB" / "RRGGBBAA", upper-case hex without "#", of the colour as a Color32 (clamped, rounded).
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

} // namespace Engine
