/*
 * Splits a configuration push's key at its underscores and turns the parts into a ConfigKey; parts
 * after the third are ignored.
 */
#include "data/json/Envelopes.h"

#include "core/util/KLogger.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace VT {

std::optional<ConfigKey> ConfigKey::Parse(std::string_view key) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = key.find('_', start);
        // Empty parts are kept, so "_game" has two parts and an empty build.
        parts.push_back(key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() < 2) {
        KLogger::LogError("[ConfigService] - Can't parse " + std::string(key));
        return std::nullopt;
    }
    ConfigKey parsed;
    const std::string_view build = parts[0];
    auto result = std::from_chars(build.data(), build.data() + build.size(), parsed.Build);
    if (build.empty() || result.ec != std::errc() || result.ptr != build.data() + build.size()) {
        KLogger::LogError("[ConfigService] - Can't parse " + std::string(build) + " into int");
        // from_chars may already have stored a leading number, as 12 for "12x", so the build is
        // reset.
        parsed.Build = 0;
    }
    parsed.Kind = std::string(parts[1]);
    // An empty third part, as in "12_game_", also counts as partial.
    parsed.Integrity =
        parts.size() > 2 && parts[2] != "full" ? ConfigIntegrityType::Partial : ConfigIntegrityType::Full;
    return parsed;
}

} // namespace VT
