#pragma once

// The device's language and culture, and culture-aware text operations (over ICU).

#include "core/util/DateTime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT {

// The device's language as a two-letter code ("ru"), from LC_ALL, LC_MESSAGES or LANG ("ru_RU.UTF-8");
// "en" when none names one.
std::string DeviceLanguage();
// The device's culture ("ru-RU"), from LC_ALL, LC_TIME or LANG; "en-US" when none names one.
std::string DeviceCulture();

enum class DateStyle { LongDate, ShortDateLongTime };
// The date's own fields (whatever its kind) in the culture's pattern; nothing, logged, for a culture
// name the platform does not know.
std::optional<std::string> FormatDate(std::string_view culture, const DateTime& date, DateStyle style);

// Lower case by the Unicode rules (Cyrillic included).
std::string ToLowerText(std::string_view text);

// Texts in a culture's alphabetical order; by code points, logged, for a culture the platform does not know.
class TextCollator {
public:
    explicit TextCollator(std::string_view culture);
    ~TextCollator();
    TextCollator(const TextCollator&) = delete;
    TextCollator& operator=(const TextCollator&) = delete;

    // Negative, zero or positive as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;

private:
    struct Collation;
    std::unique_ptr<Collation> _collation;
};

} // namespace VT
