/*
 * Checks the localization service from first start to language switch, with the language files and
 * device locale that the fixture sets up. A test calls Start to load a language, switches it or
 * hands in a backend document, and then reads back texts, stored preferences, change counts and
 * captured log entries. The plural rules and the lost-key log are tested without the fixture, as
 * they need no language files. The last test leaves the fixture's files aside and checks the
 * language files in the source tree against one another.
 */
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "data/localization/LocalizationPlural.h"
#include "data/localization/test/LocalizationFixture.h"
#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Testing::LocalizationFixture;

struct LocalizationTest : LocalizationFixture {
    int changes = 0;
    void Count() { ++changes; }
    // Called after Start, so that changes made while starting up are not counted.
    void Listen() { Localization::OnLanguageChange() += Engine::Delegate<void()>(this, &LocalizationTest::Count); }
};

TEST_F(LocalizationTest, TheFirstRunFollowsTheDeviceAndLaterRunsKeepTheChoice) {
    Device("th_TH.UTF-8");
    Start();
    EXPECT_EQ(Localization::SelectedLanguage(), "Thai");
    // The stored number is the language's position in AvaibleLanguages, where Thai is 2 and
    // Russian is 1.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language", -1), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("DefaultLanguageSet", -1), 1);
    EXPECT_EQ(Localization::Text["HELLO"], "สวัสดี");

    // The preferences folder stays the same, so this start is a later run: the stored choice wins
    // over the new locale.
    Device("en_GB.UTF-8");
    Start();
    EXPECT_EQ(Localization::SelectedLanguage(), "Thai");
    EXPECT_EQ(Localization::AvaibleLanguages(), (std::vector<std::string>{"English", "Russian", "Thai"}));
}

TEST_F(LocalizationTest, DeviceLanguagesMapToTheThreeLanguages) {
    struct Case {
        const char* locale;
        const char* language;
    };
    for (const Case& c : {Case{"ru_RU.UTF-8", "Russian"}, Case{"ru", "Russian"}, Case{"de_DE", "English"},
                          Case{"C", "English"}, Case{"", "English"}}) {
        // Without this the language stored by the previous case would win, and the locale would
        // not be looked at.
        Engine::PlayerPrefs::DeleteAll();
        Device(c.locale);
        Start();
        EXPECT_EQ(Localization::SelectedLanguage(), c.language) << c.locale;
    }
    EXPECT_EQ(Localization::ShortLanguageToLanguage("th"), "Thai");
    EXPECT_EQ(Localization::ShortLanguageToLanguage("de"), "English");
    EXPECT_EQ(Localization::LanguageToShortLanguage("Russian"), "ru");
    // Unknown names and codes fall back to English in both directions.
    EXPECT_EQ(Localization::LanguageToShortLanguage("Klingon"), "en");
}

TEST_F(LocalizationTest, AMissingKeyYieldsTheKey) {
    Start();
    // Captures the lookups below as well, to show that asking for an unknown key logs nothing.
    Engine::LogCapture log;
    EXPECT_EQ(Localization::GetText("HELLO"), "Hello");
    EXPECT_EQ(Localization::GetText("UI_NOT_THERE"), "UI_NOT_THERE");
    EXPECT_TRUE(Localization::GetKeyExists("HELLO"));
    EXPECT_FALSE(Localization::GetKeyExists("UI_NOT_THERE"));
    EXPECT_EQ(log.Entries().size(), 0U);
}

TEST(LocalizationPlural, PicksTheVariantByEachLanguagesRule) {
    struct Case {
        FamilyRule family;
        int count;
        int index;
    };
    // The Russian cases sit at the edges of the rule: 111 ends in 11 and takes 2 although its last
    // digit is 1, 101 takes 0, and -1 has remainder -1, which matches neither range and takes 2.
    const Case cases[] = {
        {FamilyRule::Russian, 1, 0},   {FamilyRule::Russian, 2, 1},  {FamilyRule::Russian, 4, 1},
        {FamilyRule::Russian, 5, 2},   {FamilyRule::Russian, 11, 2}, {FamilyRule::Russian, 12, 2},
        {FamilyRule::Russian, 14, 2},  {FamilyRule::Russian, 21, 0}, {FamilyRule::Russian, 22, 1},
        {FamilyRule::Russian, 111, 2}, {FamilyRule::Russian, 0, 2},  {FamilyRule::Russian, -1, 2},
        {FamilyRule::Russian, 101, 0}, {FamilyRule::English, 1, 0},  {FamilyRule::English, 0, 1},
        {FamilyRule::English, 2, 1},   {FamilyRule::English, -1, 1}, {FamilyRule::Asian, 1, 0},
        {FamilyRule::Asian, 5, 0},     {FamilyRule::Default, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationPlural(c.family).GetIndex(c.count), c.index)
            << static_cast<int>(c.family) << " " << c.count;
    }
    // A rule can also be given directly, past the family table. The lambda captures nothing, so it
    // converts to the plain function pointer that Rule is.
    EXPECT_EQ(LocalizationPlural([](int) { return 7; }).GetIndex(1), 7);
}

TEST_F(LocalizationTest, CountedTextsFollowTheSelectedLanguage) {
    Start();
    EXPECT_EQ(Localization::GetPlural("CARDS", 3, "; "), "3 cards");
    EXPECT_EQ(Localization::GetPlural("CARDS", 1, "; "), "1 card");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::GetPlural("CARDS", 22, "; "), "22 карты");
    // The separator is a regular expression, so ";\s" splits the text just as "; " does. 25 takes
    // variant 2, the third one.
    EXPECT_EQ(Localization::GetPlural("CARDS", 25, ";\\s"), "25 карт");
    Localization::SetLanguage("Thai");
    // The Thai rule gives 0 for any count, so a single variant is enough.
    EXPECT_EQ(Localization::GetPlural("CARDS", 25, "; "), "25 ใบ");

    Localization::SetLanguage("English");
    Engine::LogCapture log;
    // The text holds one variant, but 2 needs index 1 in English, so the result is empty and an
    // error is logged.
    EXPECT_FALSE(Localization::GetPlural("ONE", 2, "; "));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no plural variant 1 for 2"));
    // The open bracket makes the pattern invalid, which yields no text rather than an exception.
    EXPECT_FALSE(Localization::GetPlural("CARDS", 2, "(; "));
}

TEST_F(LocalizationTest, SwitchingLanguagesStoresLoadsAndTells) {
    Start();
    Listen();
    // English is already selected, so nobody is told.
    Localization::SetLanguage("English");
    EXPECT_EQ(changes, 0);

    Engine::LogCapture log;
    // An unknown name is refused before anything changes: the selection stays and listeners hear
    // nothing.
    Localization::SetLanguage("German");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Localization] - Language \"German\" not found"));
    EXPECT_EQ(Localization::SelectedLanguage(), "English");
    EXPECT_EQ(changes, 0);

    Localization::SetLanguage("Russian");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Text["HELLO"], "Привет");
    EXPECT_EQ(Localization::Plural().GetIndex(5), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language", -1), 1);
}

TEST_F(LocalizationTest, TheBackendDocumentOverridesTheSelectedLanguage) {
    Start();
    Listen();
    auto document = std::make_shared<LocalizationsServerData>();
    document->LocalizationDictionary = {{"Russian", R"({"X":"Икс","HELLO":"Здравствуйте"})"}, {"English", ""}};
    ASSERT_TRUE(Localization::SetDynamic(document));
    // Applying a document tells listeners even though X comes for Russian alone. English is
    // selected, so X still yields its own key.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Text["X"], "X");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::Text["X"], "Икс");
    EXPECT_EQ(Localization::Text["HELLO"], "Здравствуйте");
    EXPECT_EQ(Localization::Text["CARDS"], "{0} карта; {0} карты; {0} карт"); // built-in texts stay

    // A document text that cannot be read fails; the language file's texts stay and nobody is told.
    auto broken = std::make_shared<LocalizationsServerData>();
    // Neither a number nor an array is a text, so the whole entry fails to read.
    broken->LocalizationDictionary = {{"Russian", R"({"X": 5, "HELLO": ["no"]})"}};
    Engine::LogCapture log;
    EXPECT_FALSE(Localization::SetDynamic(broken));
    // The two changes are the first document and the switch to Russian; the broken document adds
    // none. HELLO is back to the language file's text, so the earlier document's override is gone
    // too.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Localization::Text["HELLO"], "Привет");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Localization] - Backend texts for \"Russian\" cannot be read"));

    // A soft reset drops the document.
    ASSERT_TRUE(Localization::SetDynamic(document));
    Testing::SimulateSoftReset();
    // The language survives because it is stored in the preferences, while the document was held
    // in memory only.
    EXPECT_EQ(Localization::SelectedLanguage(), "Russian");
    EXPECT_EQ(Localization::Text["X"], "X");
}

// A document text of null holds no texts: nothing is added, and the document is applied like any other.
TEST_F(LocalizationTest, ANullBackendTextAddsNothing) {
    Start();
    Listen();
    auto document = std::make_shared<LocalizationsServerData>();
    document->LocalizationDictionary = {{"English", "null"}};
    Engine::LogCapture log;
    EXPECT_TRUE(Localization::SetDynamic(document));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Text["HELLO"], "Hello");
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[Localization]"));
}

TEST_F(LocalizationTest, AMissingOrBrokenLanguageFileKeepsThePreviousTexts) {
    Start();
    Localization::SetLanguage("Russian");
    std::filesystem::remove(root / "Localization/English.json");
    // With the JSON file gone, the text file is found under the same resource name. Its content is
    // cut short, so the error is about reading, not about a file that is not there.
    root.Write("Localization/English.txt", "{");
    // Drops the loaded assets, so that the next load sees the files as they now are on disk.
    Engine::Resources::UnloadAll();
    Engine::LogCapture log;
    Localization::SetLanguage("English");
    // The selection moves on although the load failed, so English is selected while the Russian
    // texts stay in use.
    EXPECT_EQ(Localization::SelectedLanguage(), "English");
    EXPECT_EQ(Localization::Text["HELLO"], "Привет");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Localization] - Language file \"English\" cannot be read"));

    // Now no file answers to the name, which leads to the other error when the soft reset loads
    // the language again.
    std::filesystem::remove(root / "Localization/English.txt");
    Engine::Resources::UnloadAll();
    Testing::SimulateSoftReset();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[Localization] - Asset file for language \"English\" not found"));
}

TEST_F(LocalizationTest, FormatsDatesInTheLanguagesCulture) {
    Start();
    const DateTime date(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc);
    EXPECT_EQ(Localization::GetCulture(), "en-US");
    EXPECT_EQ(Localization::ToDate(date), "March 5, 2024");
    // ICU puts a narrow no-break space before AM. It is written as an escape because it looks like
    // a plain space.
    EXPECT_EQ(Localization::ToTime(date), "3/5/24, 7:08:09\u202FAM");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::ToDate(date), "5 марта 2024\u202Fг.");
    EXPECT_EQ(Localization::ToTime(date), "05.03.2024, 07:08:09");

    Engine::LogCapture log;
    // The fixture's Thai file names no culture, so the device's is used and an error is logged.
    // The locale is set before the switch so that the result differs from the en-US seen earlier.
    Device("ru_RU.UTF-8");
    Localization::SetLanguage("Thai");
    EXPECT_EQ(Localization::GetCulture(), "ru-RU");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Culture not found in language \"Thai\""));
}

TEST_F(LocalizationTest, GivesOfferTimesInTheirLargestTwoUnits) {
    Start();
    // Numbers are not padded here, and the units are parted by a comma, unlike the texts of
    // TimeHelper.
    EXPECT_EQ(Localization::GetLocalizatedTime(TimeSpan(1, 3, 0, 0)), "1d, 3h");
    EXPECT_EQ(Localization::GetLocalizatedTime(TimeSpan(0, 2, 5, 0)), "2h, 5m");
    EXPECT_EQ(Localization::GetLocalizatedTime(TimeSpan(0, 0, 4, 9)), "4m, 9s");
    EXPECT_EQ(Localization::GetLocalizatedTime(TimeSpan(0, 0, 0, 59)), "59s");
}

TEST(LocalizationDebugger, DumpsLostKeysNewestFirst) {
    // The log is static and shared between tests, so it is emptied before and after.
    LocalizationDebugger::Clear();
    LocalizationDebugger::Log({"MissingKey", "UI_A"});
    LocalizationDebugger::Log({"MissingKey", "UI_A"});
    LocalizationDebugger::Log({"BadFormat", "line\nnext"});
    // Three entries make two keys, since the repeated one counts once. The kind logged last comes
    // first, and a line break inside a key is indented to stay under its heading.
    EXPECT_EQ(LocalizationDebugger::DumpLogs(), "2 keys lost:\r\n\r\n"
                                                "  BadFormat:\r\n    line\n    next\r\n\r\n"
                                                "  MissingKey:\r\n    UI_A\r\n\r\n");
    LocalizationDebugger::Clear();
}

// The language files the build ships.
TEST(ShippedLanguageFiles, HaveTheSameKeysAndAKnownCulture) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    std::vector<std::string> english;
    for (const char* language : {"English", "Russian", "Thai"}) {
        auto asset = Engine::Resources::Load<Engine::TextAsset>(std::string("Localization/") + language);
        ASSERT_TRUE(asset) << language;
        auto texts = Engine::Json::Deserialize<std::map<std::string, std::string>>(asset->text());
        ASSERT_TRUE(texts) << language << ": " << texts.Error();
        std::vector<std::string> keys;
        // The map hands out its keys sorted, so the lists below compare equal whatever the order
        // in the files.
        for (const auto& [key, text] : *texts) {
            keys.push_back(key);
            EXPECT_FALSE(text.empty()) << language << " " << key;
        }
        // English comes first and sets the keys that the other languages must match.
        if (english.empty()) {
            english = keys;
        }
        EXPECT_EQ(keys, english) << language;
        ASSERT_TRUE(texts->contains("Culture"));
        // FormatDate gives nothing for a culture name the platform does not know, which makes it a
        // test of the name.
        EXPECT_TRUE(FormatDate(texts->at("Culture"), DateTime(2024, 1, 2), DateStyle::LongDate)) << language;
    }
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace VT
