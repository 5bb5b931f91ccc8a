/*
 * Pins down the results of small text, number, identifier and region helpers with literal inputs
 * and expected outputs. The tests share no state, so their order does not matter. Refusal takes
 * several forms here and the checks keep them apart: a false return with a zeroed result, an empty
 * string or list, an exception, or a result that tests false.
 */
#include "core/util/AwsRegions.h"
#include "core/util/IdHelper.h"
#include "core/util/StringExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(StringExtensionsTest, TryParseIntInAnyRadix) {
    struct Case {
        const char* text;
        int radix;
        bool parses;
        std::int64_t value;
    };
    // A lone minus sign parses as 0 while a plus sign is refused. Letters count from 10 in either
    // case, so "Zz" in radix 36 is 35 * 36 + 35 = 1295, and "-101" in radix 2 is -(4 + 1) = -5.
    const Case cases[] = {
        {"ff", 16, true, 255}, {"-101", 2, true, -5}, {"Zz", 36, true, 35 * 36 + 35},
        {"-", 10, true, 0},    {"12", 37, false, 0},  {"12", 1, false, 0},
        {"+5", 10, false, 0},  {"1-2", 10, false, 0}, {"", 10, false, 0},
        {"102", 2, false, 0}, // a digit not below the radix is refused
        {"9", 8, false, 0},    {"g", 16, false, 0},   {"ffffffffffffffff", 16, true, -1}, // wraps in 64 bits
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a refused text still overwrites the result with 0.
        std::int64_t result = 99;
        EXPECT_EQ(StringExtensions::TryParseInt(c.text, c.radix, result), c.parses) << c.text << " in " << c.radix;
        EXPECT_EQ(result, c.value) << c.text;
    }
}

TEST(StringExtensionsTest, CaseInsensitiveEqualityAndSlices) {
    EXPECT_TRUE(StringExtensions::strcmpic("ClanId", "CLANID"));
    EXPECT_TRUE(StringExtensions::strcmpic("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89")); // été / ÉTÉ
    EXPECT_FALSE(StringExtensions::strcmpic("abc", "abd"));
    EXPECT_FALSE(StringExtensions::strcmpic("abc", "ab"));

    EXPECT_EQ(StringExtensions::Slice("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
    EXPECT_EQ(StringExtensions::Slice("abcdef", 3), (std::vector<std::string>{"abc", "def"}));
    // The size counts characters, not bytes: four two-byte letters cut at 3 give pieces of 6 and 2
    // bytes.
    EXPECT_EQ(StringExtensions::Slice("\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", 3),
              (std::vector<std::string>{"\xD0\x98\xD0\xB3\xD1\x80", "\xD0\xB0"})); // whole characters
    // Size 0 gives one empty piece for a text with content but no piece for an empty text; a
    // negative size gives none.
    EXPECT_EQ(StringExtensions::Slice("ab", 0), (std::vector<std::string>{""}));
    EXPECT_TRUE(StringExtensions::Slice("", 0).empty());
    EXPECT_TRUE(StringExtensions::Slice("ab", -1).empty());
}

TEST(TextUtilsTest, RomanStagesTimestampsAndPacketTypes) {
    EXPECT_EQ(IntExtensions::StageToRomanString(0), "I");
    // Stages count from 0, so 2 is "III". Below the range comes an empty text, above it an
    // exception.
    EXPECT_EQ(IntExtensions::StageToRomanString(2), "III");
    EXPECT_EQ(IntExtensions::StageToRomanString(-1), "");
    EXPECT_THROW(IntExtensions::StageToRomanString(3), std::out_of_range);

    EXPECT_EQ(AnalyticsExtensions::IntExtensions::FormatTimestamp(0), "");
    EXPECT_EQ(AnalyticsExtensions::IntExtensions::FormatTimestamp(42), "42");
    EXPECT_TRUE(AnalyticsExtensions::StringExtensions::IsTimestampKey("last_offer_real"));
    EXPECT_FALSE(AnalyticsExtensions::StringExtensions::IsTimestampKey("Last_bank"));

    using VT::ParseUtils;
    EXPECT_TRUE(ParseUtils::CanParseMessageForPacketType("{\".ClientMessage$GroupMessage\":{}}",
                                                         ".ClientMessage$GroupMessage"));
    EXPECT_FALSE(ParseUtils::CanParseMessageForPacketType("{\".Other\":{}}", ".ClientMessage"));
    EXPECT_FALSE(ParseUtils::CanParseMessageForPacketType("no quote at all here", "no"));
    // The text ends before the type does, so the comparison must stop at the end of the text.
    EXPECT_FALSE(ParseUtils::CanParseMessageForPacketType("\"ab", "abcdef"));

    EXPECT_EQ(SocialUtils::GetUrl("/friends", "https://host", {}), "https://host/friends");
    const std::vector<std::string> args{"42"};
    EXPECT_EQ(SocialUtils::GetUrl("/friends/{0}", "https://host", args), "https://host/friends/42");
    // {1} asks for a second argument and only one is given, so there is no URL.
    EXPECT_FALSE(SocialUtils::GetUrl("/friends/{1}", "https://host", args));
}

TEST(IdHelperTest, RunesAndRandomItems) {
    EXPECT_TRUE(IdHelper::Rune::IsRune("300050"));
    // IsRune accepts "300050" though ALL_RUNES lacks it, so the list cannot stand in for the
    // check.
    EXPECT_EQ(std::find(IdHelper::Rune::ALL_RUNES.begin(), IdHelper::Rune::ALL_RUNES.end(), "300050"),
              IdHelper::Rune::ALL_RUNES.end());
    EXPECT_FALSE(IdHelper::Rune::IsRune("300013"));
    EXPECT_TRUE(IdHelper::Customization::Random::IsRandomSkin("weapon_035"));
    EXPECT_FALSE(IdHelper::Customization::Random::IsRandomSkin("weapon_000"));
    EXPECT_EQ(IdHelper::Modifier::DisableModifiers.front(), "300034");
    EXPECT_EQ(IdHelper::Modifier::DisableModifiers.back(), "300057");
    EXPECT_EQ(IdHelper::GameplayQuest::HIT_ENEMY_WITH_RARITY_CARD, "HIT_ENEMY_WITH_{0}_CARD");
}

TEST(AwsRegionsTest, FlagsToRegionCodes) {
    using namespace Orvanta::Voidtide::Utils;
    EXPECT_TRUE(AwsRegions::GetEndpointsByRegions(AwsReadableRegions::None).empty());
    const auto all = AwsRegions::GetEndpointsByRegions(AwsReadableRegions::All);
    EXPECT_EQ(all, (std::vector<std::string_view>(AwsRegions::ENDPOINTS.begin(), AwsRegions::ENDPOINTS.end())));
    EXPECT_EQ(AwsRegions::GetEndpointsByRegions(AwsReadableRegions::Ohio | AwsReadableRegions::Tokyo),
              (std::vector<std::string_view>{"us-east-2", "ap-northeast-1"}));
    // 1 << 14 | 1 is 16385: bit 0 gives us-east-1, and bit 14, which has no region, adds nothing
    // to the list.
    EXPECT_EQ(AwsRegions::GetEndpointsByRegions(static_cast<AwsReadableRegions>(1 << 14 | 1)),
              (std::vector<std::string_view>{"us-east-1"}));
}

} // namespace
