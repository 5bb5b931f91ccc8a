/*
 * Serves texts, plural forms, dates and timers in the selected language. The static calls reach
 * their state through Holder, which creates it on first use and runs Initialize to choose the
 * language and load its file. LoadLanguage fills the text table from that file and then lays the
 * backend's texts over it; SetLanguage and SetDynamic both go through it before they raise the
 * change event. The plural rule is kept outside the holder, so code that changes the language has
 * to renew it too. The debugger at the end keeps a separate list of errors of its own.
 */
#include "data/localization/Localization.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/localization/LocalizationCulture.h"
#include "data/registry/SoftResetHook.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <regex>

namespace VT {

// Holder passes both of these names to SoftResetHook as strings, so a rename has to be made in
// both places.
VT_DESCRIBE(Localization) {
    VT_FIELD(_dataHolder).Private();
    VT_METHOD(Initialize);
}

const Localization::TextIndexer Localization::Text{};

namespace {

using Dictionary = std::unordered_map<std::string, std::string>;

// These numbers are stored in the preferences, so they must stay the inverse of LanguageOfIndex.
// Renumbering would turn a saved choice into another language. An unknown name counts as English.
int LanguageIndex(std::string_view language) {
    if (language == "Russian") {
        return 1;
    }
    if (language == "Thai") {
        return 2;
    }
    return 0;
}

std::string LanguageOfIndex(int index) {
    switch (index) {
    case 2:
        return "Thai";
    case 1:
        return "Russian";
    default:
        return "English";
    }
}

// A new language needs a branch here as well as in the index and short-name functions; without one
// it gets the English plural rule.
FamilyRule FamilyOf(std::string_view language) {
    if (language == "Russian") {
        return FamilyRule::Russian;
    }
    if (language == "Thai") {
        return FamilyRule::Asian;
    }
    return FamilyRule::English;
}

// C#-style split: the pieces between matches, empty ones included.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& pattern) {
    // With the pattern ";" the text "a;;b" gives "a", "" and "b". A text without a match comes
    // back as one piece, so the result is never empty.
    std::vector<std::string> pieces;
    auto begin = text.cbegin();
    std::smatch match;
    while (std::regex_search(begin, text.cend(), match, pattern)) {
        if (match.length(0) == 0) {
            break; // an empty match would never move on
        }
        pieces.emplace_back(begin, match[0].first);
        begin = match[0].second;
    }
    pieces.emplace_back(begin, text.cend());
    return pieces;
}

struct DebuggerState {
    std::vector<LocalizationDebugger::Error> Errors;
};

DebuggerState& Debugger() {
    // Created on first use and never freed, so it can still be used while other static objects are
    // being destroyed.
    static auto* state = new DebuggerState();
    return *state;
}

} // namespace

Localization::DataHolder& Localization::Holder() {
    if (!_dataHolder) {
        const Engine::TypeInfo& type = Engine::TypeOf<Localization>();
        // The holder must be assigned before Initialize runs, because Initialize calls Holder
        // again. With the pointer still empty, that call would start over without end.
        _dataHolder = SoftResetHook::Register<std::shared_ptr<DataHolder>>(
            type, "_dataHolder", [] { return std::make_shared<DataHolder>(); });
        SoftResetHook::SetInitializer(type, "Initialize");
        Initialize();
    }
    return *_dataHolder;
}

// Runs on first use and again after a soft reset, so it must be able to rebuild everything that
// depends on the holder, the plural rule included.
void Localization::Initialize() {
    DataHolder& holder = Holder();
    holder.AvaibleLanguages = Engine::Resources::TextAssetNames(DEFAULT_PATH);
    // The flag makes this a first-run step, so later starts keep the player's own choice. With a
    // device locale of "ru_RU.UTF-8", DeviceLanguage gives "ru", which becomes "Russian" and is
    // stored as 1.
    if (Engine::PlayerPrefs::GetInt(DefaultLanguageSetKey, 0) != 1) {
        Engine::PlayerPrefs::SetInt(DefaultLanguageSetKey, 1);
        Engine::PlayerPrefs::SetInt(LanguageKey, LanguageIndex(ShortLanguageToLanguage(DeviceLanguage())));
        Engine::PlayerPrefs::Save();
    }
    // Read back from the preferences on both paths; a stored number outside 0 to 2 gives English.
    holder.SelectedLanguage = LanguageOfIndex(Engine::PlayerPrefs::GetInt(LanguageKey, 0));
    _plural.emplace(FamilyOf(holder.SelectedLanguage));
    (void)LoadLanguage(holder.SelectedLanguage);
}

// Loads the file, then the backend's entry for the same language. If the file is missing or
// unreadable, it returns before the table is touched, so the former texts stay in use. Failures
// are logged here, which lets Initialize and SetLanguage drop the status.
Engine::JsonStatus Localization::LoadLanguage(const std::string& language) {
    DataHolder& holder = Holder();
    auto asset = Engine::Resources::Load<Engine::TextAsset>(std::string(DEFAULT_PATH) + language);
    if (!asset) {
        KLogger::LogError("[Localization] - Asset file for language \"" + language + "\" not found");
        return Engine::JsonError{"no language file for \"" + language + "\""};
    }
    auto texts = Engine::Json::Deserialize<Dictionary>(asset->text(), JsonSerializationExtension::ReaderSettings());
    if (!texts) {
        KLogger::LogError("[Localization] - Language file \"" + language + "\" cannot be read: " + texts.Error());
        return Engine::JsonError{texts.Error()};
    }
    // Replaces the whole table, so no text of the former language or of an earlier backend
    // document is left in it.
    holder._database = std::move(texts).Value();
    if (!holder._localizationsServerData) {
        return {};
    }
    const auto& entries = holder._localizationsServerData->LocalizationDictionary;
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.Id == language; });
    // No entry for this language, or an empty one, is a success: the file's texts are complete
    // without it.
    if (entry == entries.end() || entry->Text.empty()) {
        return {};
    }
    // The text "null" holds no texts: nothing to add.
    auto overrides =
        Engine::Json::Deserialize<std::optional<Dictionary>>(entry->Text, JsonSerializationExtension::ReaderSettings());
    if (!overrides) {
        KLogger::LogError("[Localization] - Backend texts for \"" + language +
                          "\" cannot be read: " + overrides.Error());
        return Engine::JsonError{overrides.Error()};
    }
    if (!overrides->has_value()) {
        return {};
    }
    // A backend text wins over the file's text with the same key, and new keys are added. With "A"
    // and "B" in the file and "B" and "C" from the backend, "A" stays, "B" is replaced and "C" is
    // new.
    for (auto& [key, text] : **overrides) {
        holder._database.insert_or_assign(key, std::move(text));
    }
    return {};
}

std::string Localization::TextIndexer::operator[](std::string_view key) const {
    return GetText(key);
}

std::string Localization::GetText(std::string_view key) {
    const Dictionary& database = Holder()._database;
    // The map has no lookup by string_view, so the key is copied into a string for the search.
    auto found = database.find(std::string(key));
    return found == database.end() ? std::string(key) : found->second;
}

bool Localization::GetKeyExists(std::string_view key) {
    return Holder()._database.contains(std::string(key));
}

std::optional<std::string> Localization::GetPlural(std::string_view localizationKey, int count,
                                                   std::string_view delimiter) {
    // For a missing key this is the key itself, which is then split and formatted like any other
    // text.
    const std::string text = GetText(localizationKey);
    std::vector<std::string> variants;
    try {
        // The delimiter is compiled as a regular expression, so a literal bar has to be passed
        // escaped: a bare "|" means two empty alternatives. A malformed pattern throws, which is
        // turned into an empty result below.
        variants = RegexSplit(text, std::regex(std::string(delimiter)));
    } catch (const std::regex_error&) {
        KLogger::LogError("[Localization] - Plural delimiter \"" + std::string(delimiter) + "\" is not a pattern");
        return std::nullopt;
    }
    const int index = Plural().GetIndex(count);
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number. For "{0} day;{0} days" split at ";", index 1 picks "{0} days", and a count of 5
    // gives "5 days"; index 2 is out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= variants.size()) {
        KLogger::LogError("[Localization] - Text \"" + std::string(localizationKey) + "\" has no plural variant " +
                          std::to_string(index) + " for " + std::to_string(count));
        return std::nullopt;
    }
    auto formatted = TryFormatValues(variants[static_cast<std::size_t>(index)], count);
    if (!formatted) {
        KLogger::LogError("[Localization] - Text \"" + std::string(localizationKey) + "\" is not a valid format");
    }
    return formatted;
}

const std::vector<std::string>& Localization::AvaibleLanguages() {
    return Holder().AvaibleLanguages;
}

const std::string& Localization::SelectedLanguage() {
    return Holder().SelectedLanguage;
}

void Localization::SetLanguage(std::string_view language) {
    DataHolder& holder = Holder();
    const auto& languages = holder.AvaibleLanguages;
    if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
        KLogger::LogError("[Localization] - Language \"" + std::string(language) + "\" not found");
        return;
    }
    if (holder.SelectedLanguage == language) {
        return;
    }
    // The choice is stored before the texts are loaded, and the event comes last, so that its
    // handlers already see the new language and its plural rule.
    holder.SelectedLanguage = std::string(language);
    Engine::PlayerPrefs::SetInt(LanguageKey, LanguageIndex(language));
    Engine::PlayerPrefs::Save();
    (void)LoadLanguage(holder.SelectedLanguage);
    _plural.emplace(FamilyOf(language));
    // Held by value: a handler may replace the holder (a soft reset) while the event runs.
    auto event = holder.OnLanguageChange;
    event.Invoke();
}

// The document is kept even when its texts cannot be read, so later loads use it again. A null
// document takes the backend's texts away: the reload then leaves the file's alone.
Engine::JsonStatus Localization::SetDynamic(std::shared_ptr<LocalizationsServerData> data) {
    DataHolder& holder = Holder();
    holder._localizationsServerData = std::move(data);
    Engine::JsonStatus status = LoadLanguage(holder.SelectedLanguage);
    // Handlers are told on success alone; a failure goes back to the caller through the status.
    if (status) {
        auto event = holder.OnLanguageChange;
        event.Invoke();
    }
    return status;
}

Engine::Event<void()>& Localization::OnLanguageChange() {
    return Holder().OnLanguageChange;
}

const LocalizationPlural& Localization::Plural() {
    // Called for its effect: the first use runs Initialize, which fills _plural. Without it the
    // dereference below could meet an empty optional.
    Holder();
    return *_plural;
}

// The culture is looked up in the merged table, so a backend text under the same key can change
// it.
std::string Localization::GetCulture() {
    const Dictionary& database = Holder()._database;
    auto found = database.find(std::string(DEFAULT_CULTURE_KEY));
    if (found == database.end()) {
        KLogger::LogError("Culture not found in language \"" + SelectedLanguage() + "\"");
        return DeviceCulture();
    }
    return found->second;
}

std::optional<std::string> Localization::ToDate(const DateTime& date) {
    return FormatDate(GetCulture(), date, DateStyle::LongDate);
}

std::optional<std::string> Localization::ToTime(const DateTime& date) {
    return FormatDate(GetCulture(), date, DateStyle::ShortDateLongTime);
}

// Expects a lower-case code, which is how DeviceLanguage returns it. Codes other than "ru" and
// "th" give English.
std::string Localization::ShortLanguageToLanguage(std::string_view shortLanguage) {
    if (shortLanguage == "ru") {
        return "Russian";
    }
    if (shortLanguage == "th") {
        return "Thai";
    }
    return "English";
}

std::string Localization::LanguageToShortLanguage(std::string_view language) {
    if (language == "Russian") {
        return "ru";
    }
    if (language == "Thai") {
        return "th";
    }
    return "en";
}

// Shows the two largest units and drops the rest without rounding. With the unit texts "d", "h",
// "m" and "s", 1 day 3 hours 20 minutes gives "1d, 3h", and 45 seconds gives "45s". The units go
// through Text, so they follow the selected language, and a missing one shows its key.
std::string Localization::GetLocalizatedTime(TimeSpan remain) {
    const std::string days = Text["UI_SHOP_OFFER_TXT_DAYS"];
    const std::string hours = Text["UI_SHOP_OFFER_TXT_HOURS"];
    const std::string minutes = Text["UI_SHOP_OFFER_TXT_MINUTES"];
    const std::string seconds = Text["UI_SHOP_OFFER_TXT_SECONDS"];
    auto pair = [](int first, const std::string& firstUnit, int second, const std::string& secondUnit) {
        return std::to_string(first) + firstUnit + ", " + std::to_string(second) + secondUnit;
    };
    if (remain.Days() >= 1) {
        return pair(remain.Days(), days, remain.Hours(), hours);
    }
    if (remain.Hours() >= 1) {
        return pair(remain.Hours(), hours, remain.Minutes(), minutes);
    }
    if (remain.Minutes() >= 1) {
        return pair(remain.Minutes(), minutes, remain.Seconds(), seconds);
    }
    return std::to_string(remain.Seconds()) + seconds;
}

// ---- LocalizationDebugger ----

void LocalizationDebugger::Log(Error error) {
    auto& errors = Debugger().Errors;
    if (std::find(errors.begin(), errors.end(), error) == errors.end()) {
        errors.push_back(std::move(error));
    }
}

std::string LocalizationDebugger::DumpLogs() {
    const auto& errors = Debugger().Errors;
    std::string text = std::to_string(errors.size()) + " keys lost:\r\n\r\n";
    for (auto error = errors.rbegin(); error != errors.rend(); ++error) {
        std::string message;
        // Indents the further lines of a message under its first: "a\nb" puts "b" on a new line
        // after four spaces.
        for (char c : error->Message) {
            message += c;
            if (c == '\n') {
                message += "    ";
            }
        }
        text += "  " + error->ClassName + ":\r\n    " + message + "\r\n\r\n";
    }
    return text;
}

void LocalizationDebugger::Clear() {
    Debugger().Errors.clear();
}

} // namespace VT
