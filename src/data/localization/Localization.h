#pragma once

#include "core/util/DateTime.h"
#include "data/localization/LocalizationPlural.h"
#include "data/localization/LocalizationsServerData.h"
#include "engine/json/Json.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace VT {

// Texts by key in the language the player chose: English, Russian or Thai, from the language files under
// "Localization/" in the build's resources, with the backend's localization document applied on top.
// On first run the language follows the device's; the choice is kept in the preferences ("language":
// 0 English, 1 Russian, 2 Thai). Counted texts pick their variant by the language's plural rule; dates
// are formatted in the culture the language file names under "Culture".
//
// Initialises itself on first use. Its state lives in one holder registered with the soft reset, which
// runs Initialize again after replacing it. Main thread only.
class Localization {
    VT_REFLECTABLE(Localization);

public:
    static constexpr std::string_view DEFAULT_PATH = "Localization/";
    static constexpr std::string_view DEFAULT_LANGUAGE = "English";
    static constexpr std::string_view DEFAULT_CULTURE_KEY = "Culture";
    static constexpr std::string_view DEFAULT_MISSING = "????";
    static constexpr std::string_view LanguageKey = "language";
    static constexpr std::string_view DefaultLanguageSetKey = "DefaultLanguageSet";

    class DataHolder {
    public:
        std::unordered_map<std::string, std::string> _database;
        std::shared_ptr<LocalizationsServerData> _localizationsServerData;
        std::vector<std::string> AvaibleLanguages;
        std::string SelectedLanguage = std::string(DEFAULT_LANGUAGE);
        Engine::Event<void()> OnLanguageChange;
    };

    // Localization::Text["KEY"] is GetText("KEY").
    struct TextIndexer {
        std::string operator[](std::string_view key) const;
    };
    static const TextIndexer Text;

    // The selected language's text for the key; the key itself when it has none (nothing is logged).
    static std::string GetText(std::string_view key);
    static bool GetKeyExists(std::string_view key);
    // The key's text split at `delimiter` (a regular expression), the variant the plural rule picks for
    // the count, with the count in place of "{0}". Nothing (logged) when the text has too few variants or
    // the delimiter or variant is malformed.
    static std::optional<std::string> GetPlural(std::string_view localizationKey, int count,
                                                std::string_view delimiter);

    static const std::vector<std::string>& AvaibleLanguages();
    static const std::string& SelectedLanguage();
    static const std::string& GetLanguage() { return SelectedLanguage(); }
    // A language the build lacks is logged and ignored; the selected one changes nothing. Otherwise it is
    // stored, loaded, and OnLanguageChange is raised.
    static void SetLanguage(std::string_view language);
    // Keeps the backend's document and reloads the selected language with it; raises OnLanguageChange.
    // A document text that cannot be read is a failure (logged): the language file's texts stay.
    static Engine::JsonStatus SetDynamic(std::shared_ptr<LocalizationsServerData> data);
    static Engine::Event<void()>& OnLanguageChange();
    static const LocalizationPlural& Plural();

    // The culture named by the selected language's "Culture" text; without one, logged, the device's.
    static std::string GetCulture();
    // The culture's long date, and its short date with long time; nothing (logged) for a culture name the
    // platform does not know.
    static std::optional<std::string> ToDate(const DateTime& date);
    static std::optional<std::string> ToTime(const DateTime& date);

    static std::string ShortLanguageToLanguage(std::string_view shortLanguage);
    static std::string LanguageToShortLanguage(std::string_view language);

    // "{days}{D}, {hours}{H}" from one day on, else hours and minutes, else minutes and seconds, else
    // "{seconds}{S}", with the unit texts of the offer timers.
    static std::string GetLocalizatedTime(TimeSpan remain);

private:
    static DataHolder& Holder();
    static void Initialize();
    static Engine::JsonStatus LoadLanguage(const std::string& language);

    static inline std::shared_ptr<DataHolder> _dataHolder;
    static inline std::optional<LocalizationPlural> _plural;
};

// The keys a text asks for and does not find, kept for a report. Diagnostic only.
class LocalizationDebugger {
public:
    struct Error {
        std::string ClassName;
        std::string Message;
        friend bool operator==(const Error&, const Error&) = default;
    };

    // Keeps the error unless an equal one is kept already.
    static void Log(Error error);
    // "{count} keys lost:\r\n\r\n", then for each error, newest first: "  ", its class name, ":\r\n    ",
    // its message with each "\n" followed by four spaces, and "\r\n\r\n".
    static std::string DumpLogs();
    static void Clear();
};

} // namespace VT
