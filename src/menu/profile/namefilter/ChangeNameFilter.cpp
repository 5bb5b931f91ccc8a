/*
 * Judges player names, both while they are typed and as a whole. Validate accepts or refuses one
 * character, and Test runs a finished name through ordered rules and returns the first that fails,
 * which FilterResultToLocKey turns into a message key. The forbidden words are one shared list:
 * ObsceneSpeech fills it from text assets on Awake, SetDynamic adds delivered words, and Test
 * searches it through IsObscene.
 */
#include "menu/profile/namefilter/ChangeNameFilter.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/InputField.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include <algorithm>

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {

namespace {

// Whitespace as the platform's text APIs see it: the Unicode White_Space characters.
bool IsWhiteSpace(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

// Letters of any kind, decimal digits and the few allowed marks. Names are judged in 16-bit units, where a
// character beyond the basic plane is a pair of surrogates, which are never letters: such characters are
// refused.
bool IsAcceptable(char32_t c) {
    // A listed mark skips the category test. White space is in none of the accepted categories, so
    // it passes only if listed. The refusal list is checked last and wins over both.
    if (ChangeNameFilter::acceptableSpecialChars.find(c) == std::u32string_view::npos) {
        if (c > 0xFFFF) {
            return false;
        }
        switch (u_charType(static_cast<UChar32>(c))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
            break;
        default:
            return false;
        }
    }
    return ChangeNameFilter::unAcceptableSpecialChars.find(c) == std::u32string_view::npos;
}

// Folds one character to one character, so the length stays the same and "ß" does not match "ss".
std::u32string Folded(std::u32string_view text) {
    std::u32string folded;
    folded.reserve(text.size());
    for (char32_t c : text) {
        folded.push_back(static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)));
    }
    return folded;
}

} // namespace

// A null source contains nothing, while an empty toCheck is found in any other source. Ordinal
// compares the raw bytes, and the other mode compares case-folded characters.
bool StringExtensions::Contains(const std::string* source, const std::string& toCheck, StringComparison comparison) {
    if (!source) {
        return false;
    }
    if (comparison == StringComparison::Ordinal) {
        return source->find(toCheck) != std::string::npos;
    }
    return Folded(Engine::Detail::DecodeUtf8(*source)).find(Folded(Engine::Detail::DecodeUtf8(toCheck))) !=
           std::u32string::npos;
}

bool StringExtensions::Equals(const std::string& a, const std::string& b, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) {
        return a == b;
    }
    return Folded(Engine::Detail::DecodeUtf8(a)) == Folded(Engine::Detail::DecodeUtf8(b));
}

void ChangeNameFilter::Start() {
    StartCoroutine(TakeProfile());
}

// Polls once per frame until a profile exists. Until then _profile is null and Test skips the
// comparison with the current name.
Engine::Task<> ChangeNameFilter::TakeProfile() {
    while (!VT::Profile::Instance() || !VT::Profile::Instance()->CurrentProfile()) {
        co_await Engine::NextFrame();
    }
    _profile = VT::Profile::Instance()->CurrentProfile();
}

// Characters beyond 0xFFFF count as two units, and those in the CJK range carry their own weight.
// Two CJK symbols of one unit each and three Latin letters give 3 + 2 * _CJKSymbolsWeight. A name
// of one such symbol alone has a separate weight.
int ChangeNameFilter::WeightedLength(const std::u32string& text) const {
    int units = 0;
    int ideographs = 0;
    for (char32_t c : text) {
        units += c > 0xFFFF ? 2 : 1;
        ideographs += c >= _allCJKSymbolsrange.Min && c <= _allCJKSymbolsrange.Max ? 1 : 0;
    }
    if (units == 1 && ideographs == 1) {
        return _oneCJKSymbolWeight;
    }
    return units - ideographs + ideographs * _CJKSymbolsWeight;
}

// Returns the character to accept it or 0 to refuse it. The minimum length is not checked here,
// since the name is still being typed.
char32_t ChangeNameFilter::Validate(const std::string& text, int charIndex, char32_t addedChar) const {
    if (!_useFilterTest) {
        return addedChar;
    }
    std::u32string chars = Engine::Detail::DecodeUtf8(text);
    const auto size = static_cast<int>(chars.size());
    if (IsWhiteSpace(addedChar)) {
        // Looks at both neighbours of the insertion point. In "a b" a space is refused at index 1,
        // where one already stands, and at index 2, just after it. The bounds tests cover an index
        // at either end of the text.
        const bool before = charIndex >= 1 && charIndex - 1 < size && IsWhiteSpace(chars[charIndex - 1]);
        const bool at = charIndex >= 0 && charIndex < size && IsWhiteSpace(chars[charIndex]);
        if (before || at) {
            return 0;
        }
    }
    if (!IsAcceptable(addedChar)) {
        return 0;
    }
    if (_ignoreLeadingSpace && chars.empty() && IsWhiteSpace(addedChar)) {
        return 0;
    }
    // Appended at the end whatever charIndex is, because the weight does not depend on the order
    // of the characters.
    chars.push_back(addedChar);
    if (WeightedLength(chars) > _maxLenght) {
        return 0;
    }
    return addedChar;
}

ChangeNameFilter::FilterResult ChangeNameFilter::Test(const std::string& name) const {
    if (!_useFilterTest) {
        return FilterResult::Valid;
    }
    const std::u32string chars = Engine::Detail::DecodeUtf8(name);
    // all_of is true for an empty range, so an empty name ends here as well, and chars.front()
    // below has a character to read.
    if (std::all_of(chars.begin(), chars.end(), IsWhiteSpace)) {
        return FilterResult::Empty;
    }
    const int length = WeightedLength(chars);
    if (length < _minLenght) {
        return FilterResult::TooShort;
    }
    if (length > _maxLenght) {
        return FilterResult::TooLong;
    }
    if (_unallowedAsFirstChar.find(chars.front()) != std::u32string::npos ||
        !std::all_of(chars.begin(), chars.end(), IsAcceptable)) {
        return FilterResult::ContainsInvalidSymbols;
    }
    for (std::size_t i = 1; i < chars.size(); ++i) {
        if (IsWhiteSpace(chars[i - 1]) && IsWhiteSpace(chars[i])) {
            return FilterResult::TwoSpaces;
        }
    }
    if (ObsceneSpeech::IsObscene(name)) {
        return FilterResult::ContainsObscene;
    }
    // Keeping the current name is refused, with one exception: a profile still called "Player"
    // whose NameIsChanged is false may confirm that name and gets Valid.
    if (_profile && name == _profile->Nickname().Value() && (_profile->NameIsChanged || name != "Player")) {
        return FilterResult::EqualToProfileName;
    }
    return FilterResult::Valid;
}

// Invalid symbols and double spaces share one message. Valid has none and falls to the default.
std::string ChangeNameFilter::FilterResultToLocKey(FilterResult result) {
    switch (result) {
    case FilterResult::Empty:
        return "UI_PROFILE_NAME_TXT_EMPTYNAME";
    case FilterResult::TooShort:
        return "UI_PROFILE_NAME_TXT_SHORTNAME";
    case FilterResult::TooLong:
        return "UI_PROFILE_NAME_TXT_LONGNAME";
    case FilterResult::EqualToProfileName:
        return "UI_PROFILE_NAME_TXT_NAME_NOT_CHANGED";
    case FilterResult::ContainsObscene:
        return "ID_WORDFILTER_NOTIFY_NICKNAME";
    case FilterResult::ContainsInvalidSymbols:
    case FilterResult::TwoSpaces:
        return "UI_PROFILE_NAME_TXT_NAME_IS_INVALID";
    default:
        return {};
    }
}

void ObsceneSpeech::Awake() {
    // A duplicate reports itself and leaves the list loaded by the first instance untouched.
    if (_instance && _instance != this) {
        KLogger::LogErrorFormat("{0} singleton duplicated in {1}", "ObsceneSpeech", gameObject().name());
        return;
    }
    _instance = this;
    _forbiddenWords.clear();
    LoadWordLists();
}

void ObsceneSpeech::LoadWordLists() {
    for (const std::string& path : Engine::Resources::AssetPaths(DEFAULT_PATH)) {
        auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
        if (!asset) {
            KLogger::LogErrorFormat("ObsceneSpeech: cannot read the word list {0}", path);
            continue;
        }
        const std::string_view text = asset->text();
        std::size_t start = 0;
        // The scan also visits the piece after the last line break. "ab\ncd" gives the pieces 0 to
        // 2 and 3 to 5, then start becomes 6 and the loop ends.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            // Empty lines are skipped, because an empty entry would be contained in every name.
            if (end > start) {
                _forbiddenWords.emplace_back(text.substr(start, end - start));
            }
            start = end + 1;
        }
    }
}

void ObsceneSpeech::OnDestroy() {
    // A duplicate that never took over leaves the live list alone.
    if (_instance != this) {
        return;
    }
    _instance = nullptr;
    _obsceneSpeechServerData.reset();
    _forbiddenWords.clear();
    // A new event drops the old subscribers and keeps the pointer non-null for SetDynamic.
    _dynamicUpdated = std::make_unique<Engine::Event<void()>>();
}

bool ObsceneSpeech::IsObscene(const std::string& word) {
    std::string match;
    return IsObscene(word, match);
}

bool ObsceneSpeech::IsObscene(const std::string& word, std::string& filterMatch) {
    std::string joined;
    // Removing separators finds a word spread out with them: "b_a d" becomes "bad". The untouched
    // name is searched too, so entries that contain a space can still match. Working on bytes is
    // enough, as neither separator occurs inside a multi-byte UTF-8 character.
    std::copy_if(word.begin(), word.end(), std::back_inserter(joined), [](char c) { return c != ' ' && c != '_'; });
    for (const std::string& entry : _forbiddenWords) {
        if (StringExtensions::Contains(&word, entry, StringComparison::InvariantCultureIgnoreCase) ||
            StringExtensions::Contains(&joined, entry, StringComparison::InvariantCultureIgnoreCase)) {
            // Reports the list entry that matched, not the part of the name. The first match in
            // list order ends the search.
            filterMatch = entry;
            KLogger::LogError("Filtered word is " + entry);
            return true;
        }
    }
    filterMatch.clear();
    return false;
}

// Delivered words are added to the loaded ones, and a later delivery does not remove earlier ones.
// The event is raised even without data or with an unusable list.
void ObsceneSpeech::SetDynamic(std::optional<ObsceneSpeechServerData> data) {
    _obsceneSpeechServerData = std::move(data);
    if (_obsceneSpeechServerData && _obsceneSpeechServerData->Text) {
        // With exceptions turned off, malformed text gives a discarded value that is not an array,
        // so it is logged below instead of throwing.
        const nlohmann::json words = nlohmann::json::parse(*_obsceneSpeechServerData->Text, nullptr, false);
        if (!words.is_array()) {
            KLogger::LogError("ObsceneSpeech: the delivered word list is not a JSON array of strings");
        } else {
            for (const nlohmann::json& word : words) {
                if (!word.is_string()) {
                    continue;
                }
                const auto& text = word.get_ref<const std::string&>();
                // The comparison is exact, so entries that differ only in case are both kept.
                if (std::find(_forbiddenWords.begin(), _forbiddenWords.end(), text) == _forbiddenWords.end()) {
                    _forbiddenWords.push_back(text);
                }
            }
        }
    }
    _dynamicUpdated->Invoke();
}

} // namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses
