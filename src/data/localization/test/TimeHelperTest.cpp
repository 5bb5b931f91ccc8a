/*
 * Checks the duration texts of TimeHelper against literal strings: the countdown form, the spaced
 * day and hour form and the coarse age. The test framework builds a new fixture for each test, and
 * its constructor calls Start before the test body runs. The table-driven tests walk rows of input
 * and expected text.
 */
#include "data/localization/TimeHelper.h"
#include "data/localization/test/LocalizationFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

struct TimeHelperTest : Testing::LocalizationFixture {
    TimeHelperTest() { Start(); }
};

TimeSpan Span(int days, int hours, int minutes, int seconds) {
    return TimeSpan(days, hours, minutes, seconds);
}

// The unit after the leading one is padded to two digits, and a zero there is dropped unless
// showLastPart is set: 4 hours gives "4h", or "4h 00m" with the flag. A negative span reads as
// zero.
TEST_F(TimeHelperTest, CountdownsShowTwoAdjacentUnits) {
    struct Case {
        TimeSpan span;
        bool uppercase;
        bool showLastPart;
        const char* text;
    };
    const Case cases[] = {
        {Span(1, 5, 0, 0), false, false, "1d 05h"}, {Span(1, 5, 0, 0), true, false, "1D 05H"},
        {Span(0, 3, 7, 0), false, false, "3h 07m"}, {Span(0, 4, 0, 0), false, false, "4h"},
        {Span(0, 4, 0, 0), false, true, "4h 00m"},  {Span(0, 0, 4, 9), false, false, "4m 09s"},
        {Span(0, 0, 0, 42), false, false, "42s"},   {Span(0, 0, 0, 0), false, false, "00s"},
        {Span(0, 0, 0, -5), false, false, "00s"},   {Span(1, 0, 0, 0), false, true, "1d 00h"},
        {Span(1, 0, 0, 7), false, false, "1d07s"}, // the days part runs into the seconds part
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text tells which row
    // failed.
    for (const Case& c : cases) {
        EXPECT_EQ(TimeHelper::FormatDuration(c.span, c.uppercase, c.showLastPart), c.text) << c.text;
    }
}

// Cyrillic letters lie outside ASCII, so lower-casing only A to Z would leave "Д" in the first
// text.
TEST_F(TimeHelperTest, CountdownsLowerCaseEveryAlphabet) {
    Localization::SetLanguage("Russian");
    EXPECT_EQ(TimeHelper::FormatDuration(Span(2, 3, 0, 0), false, false), "2д 03ч");
    EXPECT_EQ(TimeHelper::FormatDuration(Span(2, 3, 0, 0), true, false), "2Д 03Ч");
}

// Numbers are not padded here, and minutes are left out once hours are shown: 2 hours 30 minutes
// gives "2 H".
TEST_F(TimeHelperTest, DayHourTextsSpaceNumberAndUnit) {
    EXPECT_EQ(TimeHelper::FormatDurationDayHours(Span(2, 3, 0, 0)), "2 D 3 H");
    EXPECT_EQ(TimeHelper::FormatDurationDayHours(Span(0, 2, 30, 0)), "2 H");
    EXPECT_EQ(TimeHelper::FormatDurationDayHours(Span(0, 0, 5, 9)), "5 M 9 S");
    EXPECT_EQ(TimeHelper::FormatDurationDayHours(Span(0, 0, 0, 9)), "9 S");
    EXPECT_EQ(TimeHelper::FormatDurationDayHours(Span(2, 0, 0, 0)), "0 S"); // whole days show no days
}

// 400 days is 365 + 30 + 5, giving "1y 1mo" without the last five days; 45 is 30 + 14 + 1, giving
// "1mo 2w".
TEST_F(TimeHelperTest, PlaytimeIsACoarseAge) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    const Case cases[] = {
        {Span(400, 0, 0, 0), "1y 1mo"}, {Span(365, 0, 0, 0), "1y"},   {Span(45, 0, 0, 0), "1mo 2w"},
        {Span(30, 0, 0, 0), "1mo"},     {Span(10, 0, 0, 0), "1w 3d"}, {Span(8, 0, 0, 0), "1w"},
        {Span(2, 0, 0, 0), "2d"},       {Span(1, 23, 0, 0), "Today"}, {Span(0, 0, 0, 0), "Today"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeHelper::FormatPlaytimeDuration(c.span), c.text) << c.text;
    }
}

} // namespace
} // namespace VT
