/*
 * Checks the relative date texts against the real language files: English for the choice of units,
 * Russian for the word forms. The fixture points the resource root at the source tree and the
 * persistent data at a temporary directory, then undoes both after each test.
 */
#include "menu/profile/history/ProfileMatchHistory.h"

#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::MainMenu {
namespace {

// The game's own language files, English unless a test picks another.
struct ProfileMatchHistoryTest : ::testing::Test {
    Engine::Testing::TempDir data;

    // Starts from reset state, so a language chosen by an earlier test does not carry over. The
    // root and data path are set before the soft reset that makes the languages be looked up
    // again.
    ProfileMatchHistoryTest() {
        ResetUtility::Reset();
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        // The languages are looked up again in this root.
        VT::Testing::SimulateSoftReset();
        Localization::SetLanguage("English");
    }
    ~ProfileMatchHistoryTest() override {
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Paths::SetPersistentDataPath({});
        Engine::Resources::SetRoot({});
    }
    static TimeSpan Span(int days, int hours, int minutes, int seconds = 0) {
        // The 24.0 makes the sum a floating-point one. Span(2, 5, 0) is 53 hours, or 190800
        // seconds.
        return TimeSpan::FromSeconds(((days * 24.0 + hours) * 60.0 + minutes) * 60.0 + seconds);
    }
};

TEST_F(ProfileMatchHistoryTest, TheAgeIsToldInItsTwoLargestUnitsDownToMinutes) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The cases sit around the unit limits: a negative span falls under every threshold, and 6
    // days 23:59 still counts in days while 7 days becomes a week.
    for (const Case& c : {Case{Span(0, 0, 0, 30), "Just now"}, Case{-Span(0, 0, 5), "Just now"},
                          Case{Span(0, 0, 1, 40), "1 min ago"}, Case{Span(0, 1, 0), "1 h ago"},
                          Case{Span(0, 3, 25), "3 h, 25 min ago"}, Case{Span(1, 0, 59), "1 day ago"},
                          Case{Span(2, 5, 0), "2 days, 5 h ago"}, Case{Span(6, 23, 59), "6 days, 23 h ago"},
                          Case{Span(7, 0, 0), "1 week ago"}, Case{Span(21, 0, 0), "3 weeks ago"},
                          Case{Span(22, 3, 0), "3 weeks, 1 day ago"}}) {
        EXPECT_EQ(ProfileMatchHistory::GetMatchHistoryDateFormat(c.span), c.text) << c.text;
    }
}

TEST_F(ProfileMatchHistoryTest, WeeksAndDaysTakeThePluralFormOfTheirCount) {
    Localization::SetLanguage("Russian");
    struct Case {
        int weeks;
        const char* text;
    };
    // 11 and 112 take the plural despite their last digits, while 21 and 122 follow theirs.
    for (const Case& c : {Case{1, "1 неделю назад"}, Case{3, "3 недели назад"}, Case{5, "5 недель назад"},
                          Case{11, "11 недель назад"}, Case{21, "21 неделю назад"}, Case{112, "112 недель назад"},
                          Case{122, "122 недели назад"}}) {
        EXPECT_EQ(ProfileMatchHistory::GetMatchHistoryDateFormat(Span(7 * c.weeks, 0, 0)), c.text) << c.weeks;
    }
    // Each count picks its own form: 3 weeks take the genitive and 1 day the nominative. Hours
    // have a single form.
    EXPECT_EQ(ProfileMatchHistory::GetMatchHistoryDateFormat(Span(22, 0, 0)), "3 недели, 1 день назад");
    EXPECT_EQ(ProfileMatchHistory::GetMatchHistoryDateFormat(Span(2, 5, 0)), "2 дня, 5 ч назад");
}

} // namespace
} // namespace VT::MainMenu
