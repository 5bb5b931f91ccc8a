#pragma once

// The rules for the names a player may give, per typed character and per whole name, with the forbidden-word
// list they search.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class ProfileModel;
}

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {

enum class StringComparison { Ordinal, InvariantCultureIgnoreCase };

struct StringExtensions {
    // False for a missing source, else whether toCheck occurs in it under the comparison.
    static bool Contains(const std::string* source, const std::string& toCheck, StringComparison comparison);
    // Whether the two texts are the same under the comparison.
    static bool Equals(const std::string& a, const std::string& b, StringComparison comparison);
};

class ChangeNameFilter : public Engine::MonoBehaviour {
public:
    enum class FilterResult : std::int32_t {
        Valid = 0,
        Empty = 1,
        TooShort = 2,
        TooLong = 3,
        EqualToProfileName = 4,
        ContainsObscene = 5,
        ContainsInvalidSymbols = 6,
        TwoSpaces = 7,
    };
    struct CharRange {
        CharRange(char16_t min, char16_t max) : Min(min), Max(max) {}
        char16_t Min;
        char16_t Max;
    };

    static constexpr std::u32string_view acceptableSpecialChars = U"@#%^_*/ ";
    static constexpr std::u32string_view unAcceptableSpecialChars = U"\u2139";

    std::u32string _unallowedAsFirstChar = U"@#%^_*/ ";
    bool _ignoreLeadingSpace = true;
    bool _useFilterTest = true;
    int _minLenght = 3;
    int _maxLenght = 12;
    int _CJKSymbolsWeight = 2;
    int _oneCJKSymbolWeight = 3;
    CharRange _allCJKSymbolsrange{u'\u3400', u'\u9FFF'};

    int MaxLength() const { return _maxLenght; }
    int MinLength() const { return _minLenght; }

    // The character to insert at charIndex (in characters) of text, or 0 to refuse it.
    char32_t Validate(const std::string& text, int charIndex, char32_t addedChar) const;
    FilterResult Test(const std::string& name) const;
    static std::string FilterResultToLocKey(FilterResult result);

    // The profile whose nickname a name may not repeat; none until the component has found one.
    const std::shared_ptr<ProfileModel>& Profile() const { return _profile; }

protected:
    void Start() override;

private:
    Engine::Task<> TakeProfile();
    int WeightedLength(const std::u32string& text) const;

    std::shared_ptr<ProfileModel> _profile;
};

// A word list delivered as data: Text is a JSON array of strings.
struct ObsceneSpeechServerData {
    std::optional<std::string> Text;
};

// The scene's forbidden words, loaded from the text resources of "Obscene/" (one word per line).
class ObsceneSpeech : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view DEFAULT_PATH = "Obscene/";

    static bool IsObscene(const std::string& word);
    static bool IsObscene(const std::string& word, std::string& filterMatch);
    // Merges the words not yet listed, then raises DynamicUpdated (also when nothing was new).
    static void SetDynamic(std::optional<ObsceneSpeechServerData> data);

    static Engine::Event<void()>& DynamicUpdated() { return *_dynamicUpdated; }
    static const std::vector<std::string>& ForbiddenWords() { return _forbiddenWords; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void LoadWordLists();

    static inline ObsceneSpeech* _instance = nullptr;
    static inline std::vector<std::string> _forbiddenWords;
    static inline std::optional<ObsceneSpeechServerData> _obsceneSpeechServerData;
    static inline std::unique_ptr<Engine::Event<void()>> _dynamicUpdated = std::make_unique<Engine::Event<void()>>();
};

} // namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses
