/*
 * Checks the conversions between backend time texts, DateTime values and Unix counts, then the
 * display texts made from spans and dates. The time zone is process-wide state, so tests that
 * depend on it change it through a scoped guard that puts the former one back. Logged failures are
 * observed through a capture, which has to be alive before the failing call is made.
 */
#include "core/util/TimeUtils.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace VT {
namespace {

// Runs the test body in a time zone of its own, restoring the process's one afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // The old value is copied because setenv may invalidate the pointer that getenv
            // returned.
            _old = old;
        }
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ here, so both the change and the restoration end
        // with this call.
        tzset();
    }
    ~ScopedTimeZone() {
        if (_old) {
            setenv("TZ", _old->c_str(), 1);
        } else {
            // A variable that was unset is removed again: an empty TZ would not mean the same as
            // none.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> _old;
};

const DateTime Sample(2021, 3, 4, 5, 6, 7, 890, DateTimeKind::Utc);

TEST(TimeUtilsTest, InnerTimeReadsTheSameInEveryTimeZone) {
    // POSIX zone texts give the offset west of UTC, so "JST-9" is nine hours ahead. The list takes
    // in zones on both sides of UTC, one with daylight saving and one whose offset is not whole
    // hours.
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "JST-9", "NPT-5:45"}) {
        ScopedTimeZone tz(zone);
        const DateTime date = TimeUtils::InnerTimeToUtc("2021-03-04T05:06:07.89Z");
        EXPECT_EQ(date, Sample) << zone;
        EXPECT_EQ(date.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(TimeUtils::UtcToInnerTime(date), "2021-03-04T05:06:07.89Z") << zone;
    }
}

TEST(TimeUtilsTest, TheFormatsTexts) {
    struct Case {
        const char* text;
        std::optional<DateTime> date;
    };
    // Up to three fraction digits are read as a decimal fraction: ".5" is 500 ms, not 5. Reading
    // stops at the Z, so later text is ignored, but a missing Z or a fourth digit is refused. An
    // empty text is a valid date, the earliest one.
    const Case cases[] = {
        {"2021-03-04T05:06:07Z", DateTime(2021, 3, 4, 5, 6, 7, 0, DateTimeKind::Utc)},
        {"2021-03-04T05:06:07.5Z", DateTime(2021, 3, 4, 5, 6, 7, 500, DateTimeKind::Utc)},
        {"2021-03-04T05:06:07.123Zjunk after", DateTime(2021, 3, 4, 5, 6, 7, 123, DateTimeKind::Utc)},
        {"2021-03-04T05:06:07.Z", DateTime(2021, 3, 4, 5, 6, 7, 0, DateTimeKind::Utc)},
        {"", DateTime(DateTime::MinTicks, DateTimeKind::Utc)},
        {"2021-03-04T05:06:07.1234Z", std::nullopt},
        {"2021-03-04T05:06:07", std::nullopt},
        {"2021-02-30T05:06:07Z", std::nullopt},
        {"2021-3-04T05:06:07Z", std::nullopt},
        {"2021-03-04 05:06:07Z", std::nullopt},
        {"2021-03-04T24:00:00Z", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtils::TryInnerTimeToUtc(c.text), c.date) << c.text;
    }
    EXPECT_EQ(TimeUtils::UtcToInnerTime(DateTime(2021, 3, 4, 5, 6, 7, 0, DateTimeKind::Utc)), "2021-03-04T05:06:07Z");
    EXPECT_EQ(TimeUtils::UtcToInnerTime(DateTime(2021, 3, 4, 5, 6, 7, 500, DateTimeKind::Utc)),
              "2021-03-04T05:06:07.5Z");
}

TEST(TimeUtilsTest, UnreadableBackendTextIsALoggedFailureNotACrash) {
    Engine::LogCapture capture;
    const DateTime date = TimeUtils::InnerTimeToUtc("tomorrow");
    EXPECT_EQ(date.Ticks(), DateTime::MinTicks);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "\"tomorrow\""));
    EXPECT_EQ(TimeUtils::InnerTimeToUnixSeconds(""), TimeUtils::MIN_TIME);
}

TEST(TimeUtilsTest, UnixSecondsAndMilliseconds) {
    EXPECT_EQ(TimeUtils::UnixSecondsToInnerTime(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(TimeUtils::UnixSecondsToInnerTime(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(TimeUtils::UnixSecondsToInnerTime(1'000'000'000'000'000), "9999-12-31T23:59:59Z");
    EXPECT_EQ(TimeUtils::UnixSecondsToInnerTime(-1'000'000'000'000'000), "0001-01-01T00:00:00Z");
    EXPECT_EQ(TimeUtils::UnixMillisecondsToInnerTime(1'614'834'367'890), "2021-03-04T05:06:07.89Z");
    EXPECT_EQ(TimeUtils::UnixMillisecondsToInnerTime(-1), "1969-12-31T23:59:59.999Z");

    Engine::LogCapture capture;
    // Unlike the seconds form, which holds such values to the ends of the calendar, the
    // millisecond form gives an empty text and one error for a second past MAX_TIME.
    EXPECT_EQ(TimeUtils::UnixMillisecondsToInnerTime(TimeUtils::MAX_TIME * 1000 + 1000), "");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);

    const DateTime withMs(2021, 3, 4, 5, 6, 7, 999, DateTimeKind::Utc);
    EXPECT_EQ(TimeUtils::UtcToUnixSeconds(withMs), 1'614'834'367);
    EXPECT_EQ(TimeUtils::UtcToUnixMilliSeconds(withMs), 1'614'834'367'999);
    // Half a second before 1970 is -0.5 s and rounds down to -1; cutting off the fraction would
    // give 0.
    EXPECT_EQ(TimeUtils::UtcToUnixSeconds(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)), -1);
    EXPECT_EQ(TimeUtils::InnerTimeToUnixMilliseconds("2021-03-04T05:06:07.89Z"), 1'614'834'367'890);
}

TEST(TimeUtilsTest, LocalDatesAreConvertedToUtcFirst) {
    ScopedTimeZone tz("JST-9");
    const DateTime local(2021, 3, 4, 14, 6, 7, 0, DateTimeKind::Local);
    // An unspecified date is taken as local: 14:06:07 less nine hours is 05:06:07 UTC, as for the
    // local one.
    const DateTime unspecified(2021, 3, 4, 14, 6, 7, 0, DateTimeKind::Unspecified);
    EXPECT_EQ(TimeUtils::UtcToUnixSeconds(local), 1'614'834'367);
    EXPECT_EQ(TimeUtils::UtcToUnixSeconds(unspecified), 1'614'834'367);
    EXPECT_EQ(TimeUtils::UnixSecondsToUtc(1'614'834'367).ToLocalTime().Hour(), 14);
}

TEST(TimeUtilsTest, SpanAndDateTextsInTheUSCulture) {
    const TimeSpan span(1, 2, 3, 4, 567);
    EXPECT_EQ(TimeUtils::ToStringUS(TimeSpan(2, 3, 4), "hh\\:mm\\:ss"), "02:03:04");
    EXPECT_EQ(TimeUtils::ToStringUS(span, "d'd 'h\\:mm\\:ss\\.fff"), "1d 2:03:04.567");
    EXPECT_EQ(TimeUtils::ToStringUS(span, "%d"), "1");
    // FF drops trailing zeros, so with no fraction only the escaped dot is left.
    EXPECT_EQ(TimeUtils::ToStringUS(TimeSpan(0, 0, 5), "ss\\.FF"), "05.");
    EXPECT_EQ(TimeUtils::ToStringUS(span, "c"), "1.02:03:04.5670000");
    EXPECT_EQ(TimeUtils::ToStringUS(-TimeSpan(0, 1, 2), "c"), "-00:01:02");
    EXPECT_EQ(TimeUtils::ToStringUS(span, "g"), "1:2:03:04.567");
    {
        Engine::LogCapture capture;
        EXPECT_EQ(TimeUtils::ToStringUS(span, "hh:mm"), ""); // an unescaped ':' is no specifier
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
    }

    EXPECT_EQ(TimeUtils::ToStringUS(DateTime(2021, 3, 4, 5, 6, 7)), "3/4/2021 5:06:07 AM");
    EXPECT_EQ(TimeUtils::ToStringUS(DateTime(2021, 12, 24, 0, 0, 9)), "12/24/2021 12:00:09 AM");
    EXPECT_EQ(TimeUtils::ToStringUS(DateTime(2021, 12, 24, 13, 30, 0)), "12/24/2021 1:30:00 PM");
}

TEST(TimeUtilsTest, LastSeenTexts) {
    const DateTime now(2021, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    const Engine::Color online{0, 1, 0, 1};
    const Engine::Color offline{1, 0, 0, 1};
    // Turns an age into a backend text before now, so the reading of that text is exercised too.
    auto seen = [&](TimeSpan age) {
        return TimeUtils::GetLastVisitString(now, TimeUtils::UtcToInnerTime(now - age), false, "seen ", "long ago",
                                             "recently", "online", online, offline)
            .second;
    };
    // A second unit of zero is left out: 3 days is "3d", but 2 days 23 hours is "2d 23h".
    EXPECT_EQ(seen(TimeSpan(3, 0, 0, 0)), "seen 3d");
    EXPECT_EQ(seen(TimeSpan(2, 23, 0, 0)), "seen 2d 23h");
    EXPECT_EQ(seen(TimeSpan(0, 5, 7, 0)), "seen 5h 7m");
    EXPECT_EQ(seen(TimeSpan(0, 0, 2, 0)), "seen 2m");
    // Under two minutes is "recently"; at exactly two the count begins.
    EXPECT_EQ(seen(TimeSpan(0, 0, 1, 59)), "seen recently");
    // The 90-day limit is inclusive: one second more turns into "long ago".
    EXPECT_EQ(seen(TimeSpan(90, 0, 0, 1)), "seen long ago");
    EXPECT_EQ(seen(TimeSpan(90, 0, 0, 0)), "seen 90d");

    auto [colour, text] =
        TimeUtils::GetLastVisitString(now, "", true, "seen ", "long ago", "recently", "online", online, offline);
    EXPECT_EQ(text, "online");
    EXPECT_EQ(colour.g, 1.0F);
    EXPECT_EQ(TimeUtils::GetLastVisitString(now, "", false, "", "long ago", "", "", online, offline).first.r, 1.0F);
}

} // namespace
} // namespace VT
