/*
 * Checks two text helpers of the news cards: the cut of a long title and the id under which a news
 * item is reported.
 */
#include "menu/profile/CommunityWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::MainMenu {
namespace {

// Takes a string and not a char, so that a character of several bytes can be repeated whole.
// Twenty-seven copies of a two-byte letter are 54 bytes, yet must stay uncut.
std::string Repeat(const std::string& character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += character;
    }
    return text;
}

// A card's title is cut at 28 characters, counted as characters, not bytes; a title of exactly 28 is cut too.
TEST(NewsCardTextTest, TitlesOfTheLimitOrLongerKeepTheirFirstCharactersAndThreeDots) {
    struct Case {
        std::string Title;
        std::string Shown;
    };
    const Case cases[] = {
        {"", ""},
        {Repeat("a", 27), Repeat("a", 27)},
        {Repeat("a", 28), Repeat("a", 28) + "..."},
        {Repeat("a", 29), Repeat("a", 28) + "..."},
        {Repeat("b", 40), Repeat("b", 28) + "..."},
        {Repeat("\xD0\x96", 27), Repeat("\xD0\x96", 27)},
        {Repeat("\xD0\x96", 30), Repeat("\xD0\x96", 28) + "..."},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(NewsTitleComponent::CutTitle(each.Title), each.Shown) << each.Title;
    }
}

// Without a cross id the plain id is used and the language is ignored, even when one is set.
TEST(NewsCardTextTest, TheReportIdIsTheCrossIdWithTheLanguageWhereThereIsOne) {
    Models::NewsModel news;
    news.Id = "n-1";
    news.Language = "ru";
    EXPECT_EQ(NewsReportId(news), "n-1");
    news.CrossId = "x-9";
    EXPECT_EQ(NewsReportId(news), "x-9_ru");
}

} // namespace
} // namespace VT::MainMenu
