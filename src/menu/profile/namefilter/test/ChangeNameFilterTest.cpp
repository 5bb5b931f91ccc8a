/*
 * Runs the name filter and the forbidden-word list on real scene objects, with word files written
 * to a temporary resource folder. The fixture resets shared state, points the resource root at
 * that folder and creates a filter that knows no profile. A test then writes list files if it
 * needs them, creates the list component, and compares the answers for whole names, typed
 * characters, message keys and the merged list. The order counts: the words are read when the list
 * component comes to life, so its files must be on disk by then. Time moves only when a test steps
 * the manual runtime.
 */
#include "menu/profile/namefilter/ChangeNameFilter.h"

#include "core/lifetime/ResetUtility.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {
namespace {

using R = ChangeNameFilter::FilterResult;

struct ChangeNameFilterTest : ::testing::Test {
    Engine::Testing::TempDir resources;
    VT::Testing::ManualRuntime time;
    Engine::LogCapture log;
    // Replaced by each Player call, so a test must not keep an older copy of this pointer as the
    // filter in use.
    ChangeNameFilter* filter = nullptr;

    ChangeNameFilterTest() {
        // The word list and other statics belong to the process and not to one fixture, so the
        // reset runs here and again at the end.
        ResetUtility::Reset();
        Engine::Resources::SetRoot(resources.Path().string());
        filter = Engine::GameObject::Create("Name").AddComponent<ChangeNameFilter>();
    }
    ~ChangeNameFilterTest() override {
        // This body runs before the members are destroyed, so the resource root is cleared while
        // the temporary folder object still exists.
        ResetUtility::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }
    // Written in binary so that a "\r\n" in the text reaches the file unchanged on every platform;
    // one test depends on that carriage return.
    void WordList(const std::string& file, const std::string& text) {
        // An output stream does not create missing folders, and the failed open would go
        // unnoticed.
        std::filesystem::create_directories(resources.Path() / "Obscene");
        std::ofstream(resources.Path() / "Obscene" / file, std::ios::binary) << text;
    }
    ObsceneSpeech* Speech() { return Engine::GameObject::Create("Speech").AddComponent<ObsceneSpeech>(); }
    Profile* holder = nullptr;
    // A new filter, which takes the profile that is current when it first runs.
    void Player(const std::string& nickname, bool changed) {
        // One holder serves the whole test; later calls only swap the profile it offers.
        if (!holder) {
            holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
        DataContainers::ProfileData record;
        record.Nickname = nickname;
        record.NameIsChanged = changed;
        // A fresh model per call, so that a profile taken by an earlier filter is not altered
        // behind its back.
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        holder->CurrentProfile(model);
        filter = Engine::GameObject::Create("Name").AddComponent<ChangeNameFilter>();
        // The filter looks for its profile in a task, so some manual time has to pass before Test
        // can compare with the nickname.
        time.Until(time.now + 0.2);
    }
};

// Several names break more than one rule, and the table pins down which is reported: three spaces
// are Empty and not TwoSpaces. A lone ideograph weighs 3 and so meets the minimum of 3, but beside
// other characters it weighs 2, so seven of them give 14, above the limit of 12. The last row
// shows that spaces and underscores between the letters do not hide a listed word.
TEST_F(ChangeNameFilterTest, AWholeNameGetsTheFirstRuleItBreaks) {
    WordList("list.txt", "darn\n");
    Speech();
    const struct {
        const char* name;
        R result;
    } cases[] = {
        {"", R::Empty},
        {"   ", R::Empty},
        {"Abc", R::Valid},
        {"Ab", R::TooShort},
        {"Abcdefghijkl", R::Valid},
        {"Abcdefghijklm", R::TooLong},
        {"\u4e00", R::Valid},                               // one ideograph weighs 3
        {"\u4e00\u4e01\u4e02\u4e03\u4e04\u4e05", R::Valid}, // six weigh 12
        {"\u4e00\u4e01\u4e02\u4e03\u4e04\u4e05\u4e06", R::TooLong},
        {"\u4e00a", R::Valid}, // two characters: 2 + 1
        {" Abc", R::ContainsInvalidSymbols},
        {"_Abc", R::ContainsInvalidSymbols},
        {"Ab!c", R::ContainsInvalidSymbols},
        {"Ab\u2139c", R::ContainsInvalidSymbols},
        {"Ab\u00a0c", R::ContainsInvalidSymbols}, // the no-break space is not the plain one
        {"Ab\U0001F600c", R::ContainsInvalidSymbols},
        {"Abcdefghijk\uFFFF", R::ContainsInvalidSymbols}, // the last basic-plane character weighs 1
        {"Abcdefghijk\U00010000", R::TooLong},            // beyond it, a character weighs 2
        {"Ab  c", R::TwoSpaces},
        {"Abc ", R::Valid},
        {"A_b@c#", R::Valid},
        {"Жук\u0e01\u0661", R::Valid}, // letters and digits of any script
        {"xDaRnx", R::ContainsObscene},
        {"d a_R n", R::ContainsObscene},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter->Test(c.name), c.result) << c.name;
    }
}

// The exemption needs both the initial name and an unset changed flag: "Rook" is refused even with
// the flag unset, and "Player" is refused once it is set.
TEST_F(ChangeNameFilterTest, TheCurrentNicknameIsRefusedUnlessItIsTheUntouchedInitialName) {
    EXPECT_EQ(filter->Test("Rook"), R::Valid) << "no profile yet: the rule is skipped";
    Player("Rook", false);
    EXPECT_EQ(filter->Test("Rook"), R::EqualToProfileName);
    EXPECT_EQ(filter->Test("rook"), R::Valid) << "compared as it stands";
    Player("Player", false);
    EXPECT_EQ(filter->Test("Player"), R::Valid);
    Player("Player", true);
    EXPECT_EQ(filter->Test("Player"), R::EqualToProfileName);
}

// Weight is checked for the text as it would be after the insertion: ten letters and an ideograph
// make 12 and pass, eleven make 13 and fail. An index far past the end, such as 99 in a text of
// three characters, does not by itself refuse the character.
TEST_F(ChangeNameFilterTest, TypedCharactersAreRefusedWhereTheyWouldBreakTheName) {
    const struct {
        const char* text;
        int index;
        char32_t added;
        bool taken;
    } cases[] = {
        {"", 0, U' ', false},
        {"Ab ", 3, U' ', false},
        {"Ab c", 2, U' ', false}, // before a space
        {"Ab c", 3, U' ', false}, // after a space
        {" b", 1, U' ', false},
        {" b", 0, U' ', false},
        {"Abc", 3, U' ', true},
        {"Abc", 1, U'!', false},
        {"Abc", 1, U'\u2139', false},
        {"Abcdefghijk", 11, U'l', true},
        {"Abcdefghijkl", 12, U'm', false},
        {"Abcdefghij", 10, U'\u4e00', true},   // 10 + 2
        {"Abcdefghijk", 11, U'\u4e00', false}, // 11 + 2
        {"Abc", 99, U' ', true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter->Validate(c.text, c.index, c.added), c.taken ? c.added : 0) << c.text << " @" << c.index;
    }
    // Switching the rules off covers both entry points: typing accepts a character that is
    // otherwise invalid, and even an empty name counts as Valid.
    filter->_useFilterTest = false;
    EXPECT_EQ(filter->Validate("Ab  ", 4, U'!'), U'!');
    EXPECT_EQ(filter->Test(""), R::Valid);
    EXPECT_EQ(filter->Test("!"), R::Valid);
}

// Two results share one message, and Valid has none. The value 8 lies just past the last
// enumerator and must reach the empty fallback; the cast is well defined because the enum has a
// fixed underlying type.
TEST_F(ChangeNameFilterTest, EachResultNamesItsMessage) {
    const struct {
        R result;
        const char* key;
    } cases[] = {
        {R::Valid, ""},
        {R::Empty, "UI_PROFILE_NAME_TXT_EMPTYNAME"},
        {R::TooShort, "UI_PROFILE_NAME_TXT_SHORTNAME"},
        {R::TooLong, "UI_PROFILE_NAME_TXT_LONGNAME"},
        {R::EqualToProfileName, "UI_PROFILE_NAME_TXT_NAME_NOT_CHANGED"},
        {R::ContainsObscene, "ID_WORDFILTER_NOTIFY_NICKNAME"},
        {R::ContainsInvalidSymbols, "UI_PROFILE_NAME_TXT_NAME_IS_INVALID"},
        {R::TwoSpaces, "UI_PROFILE_NAME_TXT_NAME_IS_INVALID"},
        {static_cast<R>(8), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeNameFilter::FilterResultToLocKey(c.result), c.key) << static_cast<int>(c.result);
    }
}

TEST_F(ChangeNameFilterTest, TheWordListsLoadLineByLineAndADeliveredListAddsOnlyNewWords) {
    WordList("a.txt", "darn\n\nheck\r\nblast");
    WordList("b.txt", "darn\n");
    ObsceneSpeech* live = Speech();
    // Loading skips the empty line but keeps repeats, so "darn" from both files stands twice; only
    // a delivered list is checked against the words already there.
    EXPECT_EQ(ObsceneSpeech::ForbiddenWords(), (std::vector<std::string>{"darn", "heck\r", "blast", "darn"}));
    std::string match;
    EXPECT_TRUE(ObsceneSpeech::IsObscene("BLAST off", match));
    // The match is given in the list's spelling, not in that of the searched name.
    EXPECT_EQ(match, "blast");
    EXPECT_TRUE(log.Contains("Filtered word is blast"));
    EXPECT_FALSE(ObsceneSpeech::IsObscene("heck", match)) << "the carriage return stays part of its line";
    // A search without a hit empties the out parameter, which still held "blast" from the call
    // before.
    EXPECT_EQ(match, "");

    int updates = 0;
    ObsceneSpeech::DynamicUpdated() += [&] { ++updates; };
    // Four words are loaded, "darn" is known and the second "gosh" repeats the first, so one word
    // is added and the size becomes 5. The two calls after it add nothing but still raise the
    // event, which makes three updates.
    ObsceneSpeech::SetDynamic(ObsceneSpeechServerData{R"(["gosh", "darn", "gosh"])"});
    ObsceneSpeech::SetDynamic(ObsceneSpeechServerData{"not json"});
    ObsceneSpeech::SetDynamic(std::nullopt);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(ObsceneSpeech::ForbiddenWords().back(), "gosh");
    EXPECT_EQ(ObsceneSpeech::ForbiddenWords().size(), 5U);

    // A second component reports itself and must not take over; destroying it may not empty the
    // list that the first one owns.
    ObsceneSpeech* duplicate = Speech();
    EXPECT_TRUE(log.Contains("ObsceneSpeech singleton duplicated in Speech"));
    Engine::Object::DestroyImmediate(&duplicate->gameObject());
    EXPECT_EQ(ObsceneSpeech::ForbiddenWords().size(), 5U) << "the duplicate leaves the live list in place";
    Engine::Object::DestroyImmediate(&live->gameObject());
    EXPECT_TRUE(ObsceneSpeech::ForbiddenWords().empty());
    ObsceneSpeech::SetDynamic(std::nullopt);
    EXPECT_EQ(updates, 3) << "the destroyed list's listeners are gone";
}

} // namespace
} // namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses
