/*
 * Answers the client's start-up requests from a small state that a test can change while the
 * backend runs. The constructor registers a route for each path, and the setters and handlers meet
 * on one mutex, so a change shows in the next answer decided after it. The handlers share
 * ownership of the state and thus keep working on it for as long as the routes exist.
 */
#include "testbackend/StartupRoutes.h"

#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <utility>

namespace VT {

// A document starts as {} with version 0. The country, the documents and the match are kept as
// text and built into an answer when a request comes.
struct StartupRoutes::State {
    struct Document {
        std::string Value = "{}";
        int Version = 0;
    };
    std::mutex Lock;
    std::string Country = "NL";
    std::map<std::string, Document> Documents{{"networking", {}}, {"localization", {}}, {"game", {}}};
    std::string FoundMatch;
    std::size_t FoundMatchAnswers = 0;
};


std::string StartupRoutes::ConfigPath(const std::string& kind) {
    return "/config/v1/2676_android_" + kind + "_partial";
}

StartupRoutes::StartupRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    std::shared_ptr<State> state = _state;
    backend.Route("GET", GeoPath, [state](const BackendRequest&) {
        std::lock_guard lock(state->Lock);
        return JsonReply(200, nlohmann::json{{"Country", state->Country}}.dump());
    });
    // Only these three kinds get a route. The key repeats the last part of ConfigPath, for example
    // "2676_android_game_partial", so the two must be changed together.
    for (const char* kind : {"networking", "localization", "game"}) {
        const std::string key = std::string("2676_android_") + kind + "_partial";
        backend.Route("GET", ConfigPath(kind), [state, kind = std::string(kind), key](const BackendRequest&) {
            std::lock_guard lock(state->Lock);
            const State::Document& document = state->Documents[kind];
            // The text is parsed for each answer. If it is not valid JSON, the client gets {} as
            // the value, still with the version that was set.
            nlohmann::json value = nlohmann::json::parse(document.Value, nullptr, false);
            if (value.is_discarded()) {
                value = nlohmann::json::object();
            }
            return JsonReply(200, 
                nlohmann::json{{"key", key}, {"value", value}, {"version", document.Version}, {"id", key}}.dump());
        });
    }
    backend.Route("GET", TimePath, [](const BackendRequest&) {
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        return BackendResponse{200, {{"Content-Type", "text/plain"}}, std::to_string(now.count())};
    });
    // The found and the current match are one fact of the player's backend state.
    for (const char* path : {FoundMatchPath, CurrentMatchPath}) {
        backend.Route("GET", path, [state](const BackendRequest&) {
            std::lock_guard lock(state->Lock);
            // Counted under the lock that also covers reading the match, so the count and the
            // answer cannot disagree. Both paths share the one counter, and a 204 counts too.
            ++state->FoundMatchAnswers;
            if (state->FoundMatch.empty()) {
                return BackendResponse{204, {}, {}};
            }
            return JsonReply(200, state->FoundMatch);
        });
    }
}

StartupRoutes::~StartupRoutes() = default;

void StartupRoutes::SetCountry(std::string country) {
    std::lock_guard lock(_state->Lock);
    _state->Country = std::move(country);
}

// Replaces the text and the version together under the lock, so no answer mixes the old with the
// new.
void StartupRoutes::SetDocument(const std::string& kind, std::string valueJson, int version) {
    std::lock_guard lock(_state->Lock);
    _state->Documents[kind] = State::Document{std::move(valueJson), version};
}

void StartupRoutes::SetFoundMatch(std::string matchJson) {
    std::lock_guard lock(_state->Lock);
    _state->FoundMatch = std::move(matchJson);
}

std::size_t StartupRoutes::FoundMatchAnswers() const {
    std::lock_guard lock(_state->Lock);
    return _state->FoundMatchAnswers;
}

} // namespace VT
