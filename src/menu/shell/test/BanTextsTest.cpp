/*
 * Checks the text helpers of the ban notice: filling placeholders, turning link tags into a
 * coloured link, and wording the time left. The helpers are called as static functions, and the
 * menu fixture supplies the localization they draw on. The terms address depends on the selected
 * language, so the language is set before the address is compared.
 */
#include "menu/shell/BanNotificationSystem.h"
#include "menu/shell/test/MenuFixture.h"

#include "data/localization/Localization.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

using BanTextsTest = Testing::MenuFixture;

TEST_F(BanTextsTest, OnlyTheTwoPlaceholdersAreFilledAndNoOtherBraceIsRead) {
    struct Case {
        std::string text, first, second, expected;
    };
    // In the brace case the inner {0} of {{0}} is filled and the outer pair stays, which gives
    // {A}. Doubled braces are therefore no escape here, unlike in std::format.
    const std::vector<Case> cases = {
        {"Clause {0} for {1}.", "4.2", "Bob", "Clause 4.2 for Bob."},
        {"{1} then {0} then {0}", "a", "b", "b then a then a"},
        // What the backend or a missing key brings: braces that are no placeholder stay as written.
        {"{2} {x} { {0 0} {{0}}", "A", "B", "{2} {x} { {0 0} {A}"},
        {"BANWIN_NOTIFY_NO_SUCH_KEY", "A", "B", "BANWIN_NOTIFY_NO_SUCH_KEY"},
        // A value is put in as it is, never read again.
        {"{0}", "{1}", "B", "{1}"},
        {"", "A", "B", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(BanNotificationSystem::FormatNotice(test.text, test.first, test.second), test.expected) << test.text;
    }
    // With the second value left out, {1} stays in the text instead of becoming empty.
    EXPECT_EQ(BanNotificationSystem::FormatNotice("{0} left {1}", "2 h"), "2 h left {1}") << "one value given";
}

TEST_F(BanTextsTest, LinkTagsBecomeOneColouredLinkToTheTermsOfTheSelectedLanguage) {
    Localization::SetLanguage("Russian");
    const std::string url = "https://voidtide.example/ru/terms";
    ASSERT_EQ(BanNotificationSystem::TermsUrl(), url);
    EXPECT_EQ(BanNotificationSystem::AddLinks("Read the <link>terms of use</link> now."),
              "Read the <link=" + url + "><color=#0EC2C8><u>terms of use</u></color></link> now.");
    // Two links on one line become a single one, and the inner tags between them stay as plain
    // text.
    EXPECT_EQ(BanNotificationSystem::AddLinks("<link>a</link> and <link>b</link>"),
              "<link=" + url + "><color=#0EC2C8><u>a</link> and <link>b</u></color></link>")
        << "from the first opening tag to the last closing tag";
    EXPECT_EQ(BanNotificationSystem::AddLinks("<link>a\nb</link>"), "<link>a\nb</link>") << "not across a line";
    EXPECT_EQ(BanNotificationSystem::AddLinks("no tags"), "no tags");
    // The address follows a language change on the next call, so it must not be kept from the
    // first one.
    Localization::SetLanguage("English");
    EXPECT_EQ(BanNotificationSystem::TermsUrl(), "https://voidtide.example/en/terms");
}

TEST_F(BanTextsTest, ARemainingTimeBelowZeroReadsAsZero) {
    // An end time already past, here by 3 hours, must not show negative numbers. The 30-hour case
    // below shows that the text does not simply stay the same for every input.
    EXPECT_EQ(BanNotificationSystem::Remaining(TimeSpan::FromHours(-3)),
              BanNotificationSystem::Remaining(TimeSpan::Zero()));
    EXPECT_NE(BanNotificationSystem::Remaining(TimeSpan::FromHours(30)),
              BanNotificationSystem::Remaining(TimeSpan::Zero()));
}

} // namespace
} // namespace VT::Shell
