/*
 * Checks colour parsing, formatting and conversion against fixed values. HTML text goes through
 * ColorUtility into a float Color and is then compared as Color32 bytes, where equality is exact.
 * Float results are compared with ExpectColor and a small tolerance instead. The remaining tests
 * cover byte rounding, HSV in both directions and interpolation, including inputs outside 0 to 1.
 * Each test builds its own values, so their order does not matter.
 */
#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"

#include "engine/math/test/MathExpect.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Engine {
namespace {

using Testing::ExpectColor;

TEST(ColorTest, HtmlStringsAccepted) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Covers the digit forms and the names, in either letter case. In the short forms each digit
    // is doubled, so the c in #f00c becomes CC, which is 204. Without alpha digits the alpha is
    // 255.
    const Case cases[] = {
        {"#F00", {255, 0, 0, 255}},        {"#f00c", {255, 0, 0, 204}},     {"#1a2B3c", {0x1A, 0x2B, 0x3C, 255}},
        {"#FF800080", {255, 128, 0, 128}}, {"#00000000", {0, 0, 0, 0}},     {"red", {255, 0, 0, 255}},
        {"RED", {255, 0, 0, 255}},         {"darkblue", {0, 0, 0xA0, 255}}, {"lightblue", {0xAD, 0xD8, 0xE6, 255}},
        {"grey", {128, 128, 128, 255}},    {"orange", {255, 0xA5, 0, 255}}, {"teal", {0, 128, 128, 255}},
        {"aqua", {0, 255, 255, 255}},      {"magenta", {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32(color), c.expected) << c.text;
    }
    // The same parse seen as floats: a byte is divided by 255, so 80 hex becomes 128/255, about
    // 0.502, and not 0.5.
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#FF8000", parsed));
    ExpectColor(parsed, {1.0F, 128.0F / 255.0F, 0.0F, 1.0F});
}

TEST(ColorTest, HtmlStringsRefusedLeaveTheColourAlone) {
    // Wrong digit counts, a missing #, surrounding or inner spaces, and signs or a 0x prefix that
    // a general number parser might let through. Of the two spellings only grey is a known name,
    // so gray is refused.
    const char* refused[] = {"",          "#",        "F00",      "#FF000",   "#FF00000", "#FF000000F",
                             "#GG0000",   " #FF0000", "#FF0000 ", "0xFF0000", "#-F0000",  "#+F0000",
                             "notacolor", "gray",     "red ",     "#F0 0"};
    for (const char* text : refused) {
        // Starts from values no parse would leave behind by chance, so a partial write before the
        // refusal shows up in the comparison below.
        Color color{0.1F, 0.2F, 0.3F, 0.4F};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << '"' << text << '"';
        EXPECT_TRUE(color.Equals({0.1F, 0.2F, 0.3F, 0.4F})) << text;
    }
}

TEST(ColorTest, HtmlOutputRoundsClampsAndRoundTrips) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1.0F, 0.5F, 0.0F}), "FF8000"); // 127.5 rounds to even 128
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({0.0F, 0.0F, 0.0F, 0.5F}), "00000080");
    // Components are clamped before scaling: 2.0 becomes FF, -1.0 becomes 00, and 0.2 * 255 = 51
    // is 33 hex.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({2.0F, -1.0F, 0.2F, 1.0F}), "FF0033FF");
    // Dividing a byte by 255 and later multiplying and rounding must give the same byte back, so
    // the text survives the round trip.
    for (const char* text : {"12AB9F", "00FF7E", "FFFFFF"}) {
        Color color;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(std::string("#") + text, color));
        EXPECT_EQ(ColorUtility::ToHtmlStringRGB(color), text);
    }
}

TEST(ColorTest, ByteConversions) {
    // 0.5 * 255 = 127.5 rounds to 128, while 1.5 and -0.2 are clamped to the ends of the byte
    // range.
    EXPECT_EQ(Color32(Color{0.5F, 1.5F, -0.2F, 1.0F}), Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32(Color{0.502F, 0.0F, 0.0F, 0.0F}).r, 128);
    ExpectColor(Color32(255, 0, 51, 255), {1.0F, 0.0F, 0.2F, 1.0F});
    // Interpolating bytes drops the fraction: 127.5 becomes 127 here, although converting a Color
    // with 0.5 gives 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5F), Color32(127, 50, 5, 127));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 3.0F), Color32(255, 100, 10, 255));
    // Unclamped applies to the factor only. 200 + 55 * 3 = 365 must stop at 255 and not wrap to
    // 109; likewise 10 - 30 = -20 below must stop at 0.
    EXPECT_EQ(Color32::LerpUnclamped({200, 0, 0, 0}, {255, 0, 0, 0}, 3.0F), Color32(255, 0, 0, 0));
    EXPECT_EQ(Color32::LerpUnclamped({10, 0, 0, 0}, {0, 0, 0, 0}, 3.0F), Color32(0, 0, 0, 0));
}

TEST(ColorTest, HsvKnownValuesAndRoundTrip) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Worked case (0.2, 0.4, 0.8): the maximum is 0.8 and the spread 0.6, so s = 0.6 / 0.8 = 0.75
    // and h = (4 + (0.2 - 0.4) / 0.6) / 6 = 0.6111. Greys have no hue and black has no saturation
    // either; both are expected as 0.
    const Case cases[] = {
        {Color::red, 0.0F, 1.0F, 1.0F},
        {Color::green, 1.0F / 3.0F, 1.0F, 1.0F},
        {Color::blue, 2.0F / 3.0F, 1.0F, 1.0F},
        {{1.0F, 1.0F, 0.0F}, 1.0F / 6.0F, 1.0F, 1.0F},
        {{1.0F, 0.0F, 1.0F}, 5.0F / 6.0F, 1.0F, 1.0F},
        {{0.5F, 0.25F, 0.25F}, 0.0F, 0.5F, 0.5F},
        {{0.2F, 0.4F, 0.8F}, 0.6111111F, 0.75F, 0.8F},
        {{0.3F, 0.3F, 0.3F}, 0.0F, 0.0F, 0.3F},
        {Color::black, 0.0F, 0.0F, 0.0F},
    };
    for (const Case& c : cases) {
        // -1 lies outside the valid results, so an output that is never written fails the checks.
        float h = -1;
        float s = -1;
        float v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5F) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(s, c.s, 1e-5F);
        EXPECT_NEAR(v, c.v, 1e-5F);
        ExpectColor(Color::HSVToRGB(h, s, v), {c.rgb.r, c.rgb.g, c.rgb.b, 1.0F}, 1e-5F);
    }
}

TEST(ColorTest, HsvToRgbWrapsHueAndClampsWithoutHdr) {
    ExpectColor(Color::HSVToRGB(1.0F, 1.0F, 1.0F), Color::red);
    // Hue is cyclic: 1.5 and -0.5 both wrap to 0.5, which is cyan.
    ExpectColor(Color::HSVToRGB(1.5F, 1.0F, 1.0F), Color::cyan, 1e-5F);
    ExpectColor(Color::HSVToRGB(-0.5F, 1.0F, 1.0F), Color::cyan, 1e-5F);
    // By default a value above 1 is kept for HDR colours; passing false limits the result to 1.
    ExpectColor(Color::HSVToRGB(0.0F, 1.0F, 2.0F), {2.0F, 0.0F, 0.0F, 1.0F});
    ExpectColor(Color::HSVToRGB(0.0F, 1.0F, 2.0F, false), Color::red);
    ExpectColor(Color::HSVToRGB(0.0F, 0.0F, 2.0F, false), Color::white);
    // A NaN hue is treated like hue 0, so the result stays a finite colour.
    ExpectColor(Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1.0F, 1.0F), Color::red);
}

TEST(ColorTest, ArithmeticAndLerp) {
    ExpectColor(Color::Lerp(Color::black, Color::white, 0.25F), {0.25F, 0.25F, 0.25F, 1.0F});
    ExpectColor(Color::Lerp(Color::black, Color::white, 4.0F), Color::white);
    ExpectColor(Color::white * Color(0.5F, 0.25F, 1.0F, 0.0F), {0.5F, 0.25F, 1.0F, 0.0F});
    EXPECT_TRUE(Color(0.5F, 0.5F, 0.5F, 1.0F) == Color::gray);
    // White giving 1 means the channel weights add up to 1.
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0F);
}

} // namespace
} // namespace Engine
