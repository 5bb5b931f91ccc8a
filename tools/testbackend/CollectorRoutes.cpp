/*
 * Takes uploaded batches of analytics events over HTTP, keeps the accepted events in memory and
 * lets the owner read them back. An upload runs through a fixed chain in the POST handler: its
 * body is recorded, an injected failure may answer it, then come the size, the path, the batch's
 * shape and the duplicate check before its events are stored. A second route serves the list of
 * disabled events. The handlers and the accessors meet in one state under one mutex, and the
 * routes are registered with only a weak pointer to it.
 */
#include "testbackend/CollectorRoutes.h"

#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace VT {

// Bodies grows with each upload, Events and Batches only with accepted ones. FailCount is how many
// uploads are still to be answered with FailStatus.
struct CollectorRoutes::State {
    mutable std::mutex Mutex;
    std::vector<Event> Events;
    std::vector<std::string> Bodies;
    std::set<std::string> Batches;
    std::size_t Refused = 0;
    int FailCount = 0;
    int FailStatus = 503;
    std::vector<std::string> Disabled;
};

namespace {

constexpr std::string_view CollectPrefix = "/collect/";

// "<serverType>/<project>/<store>" of the path; false for any other shape or project.
bool ReadCollectPath(std::string_view path, std::string& serverType, std::string& store) {
    if (!path.starts_with(CollectPrefix)) {
        return false;
    }
    path.remove_prefix(CollectPrefix.size());
    const std::size_t first = path.find('/');
    // For "/collect/dev/vtg/shop" the rest is "dev/vtg/shop", so first is 3 and second is 7. A
    // missing first slash skips the second search, since npos + 1 would wrap to 0.
    const std::size_t second = first == std::string_view::npos ? first : path.find('/', first + 1);
    if (second == std::string_view::npos || path.find('/', second + 1) != std::string_view::npos) {
        return false;
    }
    // The outputs are written before the last check, so they mean something only when the result
    // is true.
    serverType = std::string(path.substr(0, first));
    const std::string_view project = path.substr(first + 1, second - first - 1);
    store = std::string(path.substr(second + 1));
    return (serverType == "dev" || serverType == "prod") && project == "vtg" && !store.empty();
}

// The batch's events when the body is a well-formed batch: an id, a send time and events whose every data value
// is a string.
bool ReadBatch(const std::string& body, std::string& id, std::vector<CollectorRoutes::Event>& events) {
    // Parsing without exceptions turns broken JSON into a discarded value, which fails the
    // is_object test below. The ordered type keeps the data keys in the order sent.
    const nlohmann::ordered_json batch = nlohmann::ordered_json::parse(body, nullptr, false);
    if (!batch.is_object() || !batch.contains("id") || !batch["id"].is_string() || !batch.contains("send_time") ||
        !batch["send_time"].is_number_integer() || !batch.contains("events") || !batch["events"].is_array()) {
        return false;
    }
    id = batch["id"].get<std::string>();
    // 36 characters is the length of a hyphenated GUID; only the length is checked, not the
    // digits.
    if (id.size() != 36) {
        return false;
    }
    // Events are appended while they are checked, so a bad later event leaves the earlier ones in
    // the vector, and the caller must drop it on false. An empty array passes as a batch of no
    // events.
    for (const auto& line : batch["events"]) {
        if (!line.is_object() || !line.contains("type") || !line["type"].is_string() || !line.contains("time") ||
            !line["time"].is_number_integer() || !line.contains("data") || !line["data"].is_object()) {
            return false;
        }
        CollectorRoutes::Event event;
        event.Type = line["type"].get<std::string>();
        event.Time = line["time"].get<std::int64_t>();
        for (const auto& [key, value] : line["data"].items()) {
            if (!value.is_string()) {
                return false;
            }
            event.Data.emplace_back(key, value.get<std::string>());
        }
        events.push_back(std::move(event));
    }
    return true;
}

} // namespace

std::optional<std::string> CollectorRoutes::Event::Value(const std::string& key) const {
    for (const auto& [name, value] : Data) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

CollectorRoutes::CollectorRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    const std::weak_ptr<State> weak = _state;
    RouteToState<State>(backend, weak, "POST", "/collect/*", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        // Recorded before any check, so failed, refused and repeated uploads show up in Bodies
        // too.
        state.Bodies.push_back(request.Body);
        // An injected failure comes before the batch id is noted and does not count as refused, so
        // the same batch sent again later is still taken.
        if (state.FailCount > 0) {
            --state.FailCount;
            return BackendResponse{state.FailStatus, {}, ""};
        }
        // A body of exactly MaxBodyBytes still passes.
        if (request.Body.size() > MaxBodyBytes) {
            ++state.Refused;
            return JsonReply(413, R"({"error": "batch too large"})");
        }
        std::string serverType;
        std::string store;
        std::string id;
        std::vector<Event> events;
        if (!ReadCollectPath(request.Path, serverType, store) || !ReadBatch(request.Body, id, events)) {
            ++state.Refused;
            return JsonReply(400, R"({"error": "not a batch of events"})");
        }
        // A batch sent again after a lost answer is taken once.
        if (!state.Batches.insert(id).second) {
            // The repeat gets a 200 like the first, but its events are dropped even if they
            // differ, since only the id is compared.
            return JsonReply(200, R"({"taken": 0})");
        }
        for (Event& event : events) {
            event.BatchId = id;
            event.ServerType = serverType;
            event.Store = store;
            state.Events.push_back(std::move(event));
        }
        // Moving the events out leaves the vector's size as it was, so the count is still right
        // here.
        return JsonReply(200, nlohmann::json{{"taken", events.size()}}.dump());
    });
    RouteToState<State>(backend, weak, "GET", ConfigPath, [](State& state, const BackendRequest&) {
        std::lock_guard lock(state.Mutex);
        const std::string key = std::string(ConfigPath).substr(std::string_view("/config/v1/").size());
        return JsonReply(200, nlohmann::json{{"key", key},
                                             {"value", {{"DisabledEvents", state.Disabled}}},
                                             {"version", 1},
                                             {"id", key}}
                                  .dump());
    });
}

CollectorRoutes::~CollectorRoutes() = default;

std::vector<CollectorRoutes::Event> CollectorRoutes::Events() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Events;
}

std::vector<CollectorRoutes::Event> CollectorRoutes::EventsOfType(const std::string& type) const {
    std::lock_guard lock(_state->Mutex);
    std::vector<Event> found;
    for (const Event& event : _state->Events) {
        if (event.Type == type) {
            found.push_back(event);
        }
    }
    return found;
}

std::vector<std::string> CollectorRoutes::Bodies() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Bodies;
}

std::size_t CollectorRoutes::Refused() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Refused;
}

// Replaces any count still running rather than adding to it: after FailNext(2, 503) two uploads
// get 503 and the third is checked normally.
void CollectorRoutes::FailNext(int count, int status) {
    std::lock_guard lock(_state->Mutex);
    _state->FailCount = count;
    _state->FailStatus = status;
}

// This changes only the served document; the upload handler takes events of these types all the
// same.
void CollectorRoutes::SetDisabledEvents(std::vector<std::string> events) {
    std::lock_guard lock(_state->Mutex);
    _state->Disabled = std::move(events);
}

} // namespace VT
