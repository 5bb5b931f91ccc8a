/*
 * Describes the service identifiers to reflection and lets environment variables replace the
 * token, the key and the secret of a loaded record. ApplySettings reads each variable through
 * Setting and turns the secret's text into numbers through ParseNumbers.
 */
#include "data/balance/ServicesData.h"

#include "core/util/KLogger.h"
#include "data/records/RecordRegistration.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

VT_DESCRIBE(AdjEvent) {
    VT_FIELD(Name);
    VT_FIELD(iOSToken);
    VT_FIELD(GPToken);
}

VT_DESCRIBE(ServicesData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(AdjustTokenAndroid);
    VT_FIELD(appSecretAndroid);
    VT_FIELD(AdjustTokenEvents);
    VT_FIELD(InviteLinkProd);
    VT_FIELD(ApiKey);
    VT_FIELD(Domain);
    VT_FIELD(AppIdAndroid);
    VT_INTERNAL(_settingsApplied);
}
VT_DATA_ASSET(ServicesData);

namespace {

// A variable set to nothing counts as unset, so it cannot blank a built-in value. The text belongs
// to the environment; callers copy it at once.
const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Reads "12, -7" as 12 and -7. An empty part, as in "1,,2", fails, and so does an empty text. On
// failure the list may already hold the earlier numbers.
bool ParseNumbers(std::string_view text, std::vector<std::int64_t>& numbers) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // The end check refuses "12x", where the conversion stops after 12 without an error; a
        // number too large for 64 bits sets the error.
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) {
            return false;
        }
        numbers.push_back(number);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return !numbers.empty();
}

} // namespace

void ServicesData::ApplySettings() {
    if (_settingsApplied) {
        return;
    }
    // Set before the work, so an unreadable secret is logged once per record and not on every
    // call.
    _settingsApplied = true;
    if (const char* token = Setting(AdjustTokenSetting)) {
        AdjustTokenAndroid = token;
    }
    if (const char* key = Setting(ApiKeySetting)) {
        ApiKey = key;
    }
    if (const char* secret = Setting(AppSecretSetting)) {
        // Parsed into a local list, so a text that fails half way does not leave part of itself in
        // the record.
        std::vector<std::int64_t> numbers;
        if (ParseNumbers(secret, numbers)) {
            appSecretAndroid = std::move(numbers);
        } else {
            KLogger::LogError(std::string("[ServicesData] the setting ") + AppSecretSetting +
                              " is not a list of integers; the built-in value stays");
        }
    }
}

} // namespace VT::DataContainers
