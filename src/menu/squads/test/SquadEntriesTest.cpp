/*
 * Runs AverageManaText over a table of sums and id counts and compares the text, naming the pair
 * that fails.
 */
#include "menu/squads/SquadEntries.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

using MainMenuClasses::SquadsWindow::AverageManaText;

TEST(SquadDeckAverage, OneDecimalHalvesToEvenWithoutLeadingZeroOrTrailingZero) {
    struct Case {
        std::int32_t Sum;
        std::size_t Ids;
        const char* Shown;
    };
    // 26 over 8 is 3.25 and gives 3.2, while 27 over 8 is 3.375 and gives 3.4.
    for (const Case& c : {Case{26, 8, "3.2"}, Case{19, 6, "3.2"}, Case{32, 8, "4"}, Case{4, 8, ".5"}, Case{0, 8, ""},
                          Case{30, 8, "3.8"}, Case{27, 8, "3.4"}, Case{1, 1, "1"}, Case{0, 0, ""}, Case{9, 0, ""}}) {
        EXPECT_EQ(AverageManaText(c.Sum, c.Ids), c.Shown) << c.Sum << " over " << c.Ids;
    }
}

} // namespace
} // namespace VT
