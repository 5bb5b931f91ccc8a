/*
 * Connects the localization code to the system: it reads the device's language and culture from
 * the POSIX locale variables, and uses ICU to format dates, lower the case of text and compare
 * strings. The environment helpers pass over unusable values and end in an English default.
 * FormatDate and TextCollator both check a culture against ICU's language list before they use it.
 * Where that check fails, a date gives no result, while a collator falls back to plain byte order.
 */
#include "data/localization/LocalizationCulture.h"

#include "core/util/KLogger.h"
#include "engine/text/Ascii.h"

#include <unicode/coll.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace VT {

namespace {

// "ru_RU.UTF-8@x" -> language "ru", region "RU"; the C and POSIX locales name nothing.
bool ParsePosixLocale(const char* value, std::string& language, std::string& region) {
    // std::getenv returns null for a variable that is not set, so this test has to come before the
    // string_view is made.
    if (value == nullptr || *value == '\0') {
        return false;
    }
    std::string_view text = value;
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX" || text.empty()) {
        return false;
    }
    // Either separator is accepted: "ru_RU" and "ru-RU" both give "ru" and "RU". The language is
    // put in lower case, the region is kept as written, and it is empty when there is no
    // separator.
    const std::size_t separator = text.find_first_of("_-");
    language = Engine::ToLowerAscii(text.substr(0, separator));
    region = separator == std::string_view::npos ? std::string() : std::string(text.substr(separator + 1));
    return language.size() >= 2;
}

// The order of the names is their priority. A variable that is unset or holds "C" is passed over,
// so with LC_ALL set to "C" and LANG to "th_TH.UTF-8" the answer is "th".
bool FromEnvironment(std::initializer_list<const char*> names, std::string& language, std::string& region) {
    for (const char* name : names) {
        if (ParsePosixLocale(std::getenv(name), language, region)) {
            return true;
        }
    }
    return false;
}

bool IsKnownLanguage(const char* language) {
    // ICU ends this list with a null pointer, not with a count.
    for (const char* const* known = uloc_getISOLanguages(); *known != nullptr; ++known) {
        if (std::strcmp(*known, language) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string DeviceLanguage() {
    std::string language;
    std::string region;
    return FromEnvironment({"LC_ALL", "LC_MESSAGES", "LANG"}, language, region) ? language : "en";
}

// Looks at LC_TIME where DeviceLanguage looks at LC_MESSAGES, so dates may follow another locale
// than texts. "ru_RU.UTF-8" gives "ru-RU", and "ru" alone stays "ru".
std::string DeviceCulture() {
    std::string language;
    std::string region;
    if (!FromEnvironment({"LC_ALL", "LC_TIME", "LANG"}, language, region)) {
        return "en-US";
    }
    return region.empty() ? language : language + "-" + region;
}

std::optional<std::string> FormatDate(std::string_view culture, const DateTime& date, DateStyle style) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(std::string(culture), status);
    // A tag can be well formed and still name no real language, and forLanguageTag accepts it, so
    // the language is also looked up in ICU's list.
    if (U_FAILURE(status) || locale.isBogus() || !IsKnownLanguage(locale.getLanguage())) {
        KLogger::LogError("[Localization] - Unknown culture \"" + std::string(culture) + "\"");
        return std::nullopt;
    }
    // The medium time style is used because it shows seconds, which the short one leaves out.
    std::unique_ptr<icu::DateFormat> format(
        style == DateStyle::LongDate
            ? icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale)
            : icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kMedium, locale));
    if (!format) {
        KLogger::LogError("[Localization] - No date format for culture \"" + std::string(culture) + "\"");
        return std::nullopt;
    }
    // The date's fields as they are: format its ticks as if they were UTC, in UTC.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    // Ticks are counted from the DateTime epoch in units of 100 nanoseconds, while ICU wants
    // milliseconds since 1970. One second after the Unix epoch is 10000000 ticks, which gives
    // 1000.
    const UDate milliseconds =
        static_cast<UDate>((date.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond);
    icu::UnicodeString text;
    format->format(milliseconds, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string ToLowerText(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The root locale keeps the result independent of the player's language; under Turkish rules a
    // capital "I" would become a dotless one.
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

struct TextCollator::Collation {
    std::unique_ptr<icu::Collator> Collator;
};

// A failure is logged once here and leaves _collation empty, so the object can still be used:
// Compare then orders by bytes.
TextCollator::TextCollator(std::string_view culture) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(std::string(culture), status);
    std::unique_ptr<icu::Collator> collator;
    if (U_SUCCESS(status) && !locale.isBogus() && IsKnownLanguage(locale.getLanguage())) {
        collator.reset(icu::Collator::createInstance(locale, status));
    }
    if (U_FAILURE(status) || !collator) {
        KLogger::LogError("[Localization] - No text order for culture \"" + std::string(culture) + "\"");
        return;
    }
    _collation = std::make_unique<Collation>(Collation{std::move(collator)});
}

// Defined below Collation, so that the type is complete where it is destroyed.
TextCollator::~TextCollator() = default;

int TextCollator::Compare(std::string_view a, std::string_view b) const {
    if (_collation) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult order = _collation->Collator->compareUTF8(
            icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status)) {
            // ICU's results are -1, 0 and 1, the same values the fallback below returns.
            return static_cast<int>(order);
        }
    }
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace VT
