#include "engine/text/Ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Engine {
namespace {

TEST(AsciiTest, OnlyAsciiLettersChangeCase) {
    EXPECT_EQ(ToLowerAscii("Content-Type: ABC xyz 09"), "content-type: abc xyz 09");
    // Bytes beside the letter ranges and UTF-8 sequences stay.
    EXPECT_EQ(ToLowerAscii("@[`{\xC3\x89"), "@[`{\xC3\x89");
    EXPECT_EQ(ToUpperAscii('q'), 'Q');
    EXPECT_EQ(ToUpperAscii('{'), '{');
}

TEST(AsciiTest, CaseInsensitiveComparison) {
    struct Case {
        std::string_view a, b;
        bool equal, less;
    };
    const Case cases[] = {
        // clang-format off
        {"", "", true, false},
        {"Set-Cookie", "set-cookie", true, false},
        {"WSS", "wss", true, false},
        {"abc", "abcd", false, true},
        {"ABD", "abc", false, false},
        {"a", "B", false, true},                // by letter, not by code ('B' < 'a')
        {"@", "`", false, true},                // 0x40 and 0x60 differ in the case bit only, but are no letters
        {"[", "{", false, true},
        {"\xC3\x89", "\xC3\xA9", false, true}, // "É" and "é": no case outside ASCII
        {"z", "\xC3\xA9", false, true},         // bytes above 0x7F order after ASCII
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
        EXPECT_EQ(LessIgnoreCase(c.a, c.b), c.less) << c.a << " < " << c.b;
        EXPECT_FALSE(c.equal && LessIgnoreCase(c.b, c.a)) << c.b << " < " << c.a;
    }
}

TEST(AsciiTest, HexDigitsBothWays) {
    EXPECT_EQ(HexValue('0'), 0);
    EXPECT_EQ(HexValue('9'), 9);
    EXPECT_EQ(HexValue('a'), 10);
    EXPECT_EQ(HexValue('F'), 15);
    for (char c : std::string_view("gG/:@`\x80 ")) {
        EXPECT_EQ(HexValue(c), -1) << c;
    }
    std::string text;
    AppendHex(text, 0x00, HexCase::Upper);
    AppendHex(text, 0xAB, HexCase::Upper);
    AppendHex(text, 0xCD, HexCase::Lower);
    AppendHex(text, 0xFF, HexCase::Lower);
    EXPECT_EQ(text, "00ABcdff");
}

TEST(AsciiTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEncode(""), "");
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncode("a b/c?d=e&f%g+h#"), "a%20b%2Fc%3Fd%3De%26f%25g%2Bh%23");
    EXPECT_EQ(PercentEncode("\xC3\xA9\n"), "%C3%A9%0A");
    EXPECT_EQ(PercentEncode(std::string_view("\0x", 2)), "%00x");
}

} // namespace
} // namespace Engine
