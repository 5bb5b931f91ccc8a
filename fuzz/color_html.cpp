// Arbitrary text as an HTML colour ("#rgb", "#rrggbbaa", names). A colour that parses has its channels in
// 0..1, and its written forms parse back to the same written forms; a failed parse leaves the colour alone.

#include "FuzzSupport.h"

#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using VT::Fuzz::Check;

bool InRange(float channel) {
    return channel >= 0.0F && channel <= 1.0F;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::ColorUtility;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    const Engine::Color untouched(0.25F, 0.5F, 0.75F, 0.125F);
    Engine::Color color = untouched;
    if (!ColorUtility::TryParseHtmlString(text, color)) {
        Check(color.r == untouched.r && color.g == untouched.g && color.b == untouched.b && color.a == untouched.a);
        return 0;
    }
    Check(InRange(color.r) && InRange(color.g) && InRange(color.b) && InRange(color.a));
    for (const std::string& written : {ColorUtility::ToHtmlStringRGBA(color), ColorUtility::ToHtmlStringRGB(color)}) {
        Engine::Color back;
        Check(ColorUtility::TryParseHtmlString("#" + written, back));
        Check(ColorUtility::ToHtmlStringRGBA(back).substr(0, written.size()) == written);
    }
    return 0;
}
