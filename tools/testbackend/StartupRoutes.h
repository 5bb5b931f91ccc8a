#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace VT {

class TestBackend;

// The routes the client's start-up calls beyond the environment probes' and the account and profile ones,
// on a started test backend that is also the geo-location service:
//   GET /geo                                         the player's country ({"Country":"<code>"}, "NL" unless set)
//   GET /config/v1/2676_android_<kind>_partial        the networking, localization and game documents, each
//                                                    {"key":..., "value":{}, "version":0, "id":...} unless set
//   GET /match/v1/found                              the player's running match: 204 (none) unless set
//   GET /match/v1/current                            the same match
//   GET /profile/v1/time                             the server time, Unix seconds as decimal text
// Faults injected on the backend apply to them as to any route. Thread-safe.
class StartupRoutes {
public:
    static constexpr const char* GeoPath = "/geo";
    static constexpr const char* FoundMatchPath = "/match/v1/found";
    static constexpr const char* CurrentMatchPath = "/match/v1/current";
    static constexpr const char* TimePath = "/profile/v1/time";

    explicit StartupRoutes(TestBackend& backend);
    ~StartupRoutes();
    StartupRoutes(const StartupRoutes&) = delete;
    StartupRoutes& operator=(const StartupRoutes&) = delete;

    // "/config/v1/2676_android_<kind>_partial".
    static std::string ConfigPath(const std::string& kind);

    void SetCountry(std::string country);
    // The document ("value") answered for a kind: "networking", "localization" or "game".
    void SetDocument(const std::string& kind, std::string valueJson, int version);
    // A match as a JSON object; empty: no match (204).
    void SetFoundMatch(std::string matchJson);
    // Found- and current-match answers already decided: a match set after this count grew cannot change those answers.
    std::size_t FoundMatchAnswers() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
