#include "core/util/DictUtils.h"
#include "core/util/EnumUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace VT {
namespace {

enum class Mode : std::uint8_t { Deathmatch = 0, Team = 1 };
VT_ENUM(Mode, Deathmatch, Team);
enum class Undescribed { A = 3 };

using Dictionary = std::map<std::string, Engine::Any>;

TEST(DictUtilsTest, TextAndIntegerReads) {
    Dictionary data{{"name", std::string("Nick")},
                    {"count", 7},
                    {"half", 2.5},
                    {"up", 3.5},
                    {"text", std::string(" 42 ")},
                    {"none", Engine::Any()},
                    {"flag", true},
                    {"bad", std::string("4x")},
                    {"huge", 1e12}};
    EXPECT_EQ(DictUtils::ExtractData(data, "name", "-"), "Nick");
    EXPECT_EQ(DictUtils::ExtractData(data, "count", "-"), "7");
    EXPECT_EQ(DictUtils::ExtractData(data, "none", "-"), "");
    EXPECT_EQ(DictUtils::ExtractData(data, "absent", "-"), "-");

    EXPECT_EQ(DictUtils::ExtractData(data, "count", -1), 7);
    EXPECT_EQ(DictUtils::ExtractData(data, "half", -1), 2); // ties to even
    EXPECT_EQ(DictUtils::ExtractData(data, "up", -1), 4);
    EXPECT_EQ(DictUtils::ExtractData(data, "text", -1), 42);
    EXPECT_EQ(DictUtils::ExtractData(data, "none", -1), 0);
    EXPECT_EQ(DictUtils::ExtractData(data, "flag", -1), 1);
    EXPECT_EQ(DictUtils::ExtractData(data, "absent", -1), -1);
    EXPECT_THROW(DictUtils::ExtractData(data, "bad", -1), std::invalid_argument);
    EXPECT_THROW(DictUtils::ExtractData(data, "huge", -1), std::out_of_range);

    EXPECT_EQ(DictUtils::ExtractData(data, "name", 0, [](const Engine::Any& v) { return v.Is<std::string>() ? 1 : 2; }),
              1);
    EXPECT_EQ(DictUtils::ExtractData(data, "absent", 5, [](const Engine::Any&) { return 9; }), 5);
}

TEST(EnumUtilsTest, NamesNumbersAndDefaults) {
    struct Case {
        const char* text;
        bool ignoreCase;
        bool parses;
        Mode value;
    };
    const Case cases[] = {
        {"Team", false, true, Mode::Team},        {"team", true, true, Mode::Team},
        {"team", false, false, Mode::Deathmatch}, {"1", false, true, Mode::Team},
        {" Team ", false, true, Mode::Team},      {"Solo", true, false, Mode::Deathmatch},
        {"", false, false, Mode::Deathmatch},     {"300", false, false, Mode::Deathmatch},
        {"-1", false, false, Mode::Deathmatch},
    };
    for (const Case& c : cases) {
        Mode value = Mode::Team;
        EXPECT_EQ(EnumUtils::TryParse(c.text, c.ignoreCase, Mode::Deathmatch, value), c.parses) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(EnumUtils::StringToEnum(c.text, c.ignoreCase, Mode::Deathmatch), c.value) << c.text;
    }
    // Numbers parse without a name table; names do not.
    EXPECT_EQ(EnumUtils::StringToEnum("3", false, Undescribed{}), Undescribed::A);
    EXPECT_EQ(EnumUtils::StringToEnum("A", false, Undescribed{}), Undescribed{});
}

} // namespace
} // namespace VT
