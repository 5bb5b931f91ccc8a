#include "testbackend/ProfileRoutes.h"

#include "engine/text/Ascii.h"
#include "testbackend/StateRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace VT {
namespace {

using Json = nlohmann::ordered_json;

BackendResponse ProfileJson(int status, const Json& body) {
    return {status, {{"Content-Type", "application/json"}}, body.dump()};
}

std::optional<std::int32_t> ParseNumber(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The players' states on one backend, so that a lookup of several players answers all of them at once, as
// the real backend does, whichever player's routes take the request.
struct ProfileRoutes::Directory {
    std::mutex Mutex;
    std::vector<std::weak_ptr<State>> States;

    static std::shared_ptr<Directory> Of(const TestBackend& backend) {
        static std::mutex mutex;
        static std::map<const TestBackend*, std::weak_ptr<Directory>> all;
        std::lock_guard lock(mutex);
        std::shared_ptr<Directory> directory = all[&backend].lock();
        if (!directory) {
            directory = std::make_shared<Directory>();
            all[&backend] = directory;
        }
        return directory;
    }
    void Add(const std::shared_ptr<State>& state) {
        std::lock_guard lock(Mutex);
        std::erase_if(States, [](const std::weak_ptr<State>& each) { return each.expired(); });
        States.push_back(state);
    }
    std::vector<std::shared_ptr<State>> Live() {
        std::lock_guard lock(Mutex);
        std::vector<std::shared_ptr<State>> live;
        for (const auto& each : States) {
            if (auto state = each.lock()) {
                live.push_back(std::move(state));
            }
        }
        return live;
    }
};

struct ProfileRoutes::State {
    mutable std::mutex Mutex;
    std::shared_ptr<Directory> Players;
    std::string UserId;
    Json Document = Json::object();
    std::int32_t Version = 0;
    Json Commands = Json::object();
    int ChoiceAnswers = 0;
    std::optional<Json> ForceChanges;
    std::vector<Save> Saves;
    std::int64_t CreatedAt = 1700000000;

    Json Envelope() const {
        return {{"_id", UserId},
                {"version", Version},
                {"updatedAt", CreatedAt},
                {"createdAt", CreatedAt},
                {"progress", Document}};
    }
    BackendResponse Recovery(const char* kind) const {
        return ProfileJson(200, {{"profile", Envelope()}, {"commitId", Version}, {"recoveryNeeded", kind}});
    }
    // Requests for a player must name this one.
    bool ForOtherPlayer(const BackendRequest& request) const {
        const std::optional<std::string> id = request.Header("X-Profile-Id");
        return !id || *id != UserId;
    }

    BackendResponse SaveProgress(const BackendRequest& request) {
        std::lock_guard lock(Mutex);
        Saves.push_back({request.Query, request.Body, false});
        if (ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        Json body = Json::parse(request.Body, nullptr, false);
        if (!body.is_object()) {
            return {400, {}, "the body is not a JSON object"};
        }
        if (ForceChanges) {
            for (const auto& [name, value] : ForceChanges->items()) {
                Document[name] = value;
            }
            Json fields = Json::array();
            for (const auto& [name, value] : ForceChanges->items()) {
                fields.push_back(name);
            }
            Commands["forceUpdate"] = true;
            Commands["forceUpdateFields"] = fields;
            ForceChanges.reset();
            ++Version;
            return Recovery("FORCE");
        }
        if (ChoiceAnswers > 0) {
            --ChoiceAnswers;
            ++Version;
            return Recovery("CHOICE");
        }
        const std::optional<std::string> commitText = request.QueryParameter("commitId");
        const std::optional<std::int32_t> commitId = commitText ? ParseNumber(*commitText) : std::nullopt;
        if (!commitId || *commitId != Version) {
            return Recovery("CHOICE");
        }
        if (request.QueryParameter("isPart") == std::optional<std::string>("true")) {
            for (const auto& [name, value] : body.items()) {
                Document[name] = value;
            }
        } else {
            Document = std::move(body);
        }
        ++Version;
        Document["CommitId"] = Version;
        Saves.back().Accepted = true;
        return ProfileJson(200, {{"commitId", Version}});
    }
};

ProfileRoutes::ProfileRoutes(TestBackend& backend, std::string userId) : _state(std::make_shared<State>()) {
    _state->UserId = std::move(userId);
    _state->Players = Directory::Of(backend);
    _state->Players->Add(_state);
    auto route = [&backend, weak = std::weak_ptr<State>(_state)](
                     std::string method, std::string path,
                     std::function<BackendResponse(State&, const BackendRequest&)> handler) {
        RouteToState(backend, weak, std::move(method), std::move(path), std::move(handler));
    };
    // Added first: the more specific routes below answer for their paths.
    route("GET", "/profile/v1/*", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        const std::string prefix = "/profile/v1/" + state.UserId;
        if (request.Path == prefix) {
            return ProfileJson(200, state.Envelope());
        }
        if (request.Path == prefix + "/progress") {
            const std::optional<std::string> fields = request.QueryParameter("fields");
            if (!fields || fields->empty()) {
                return ProfileJson(200, state.Document);
            }
            Json part = Json::object();
            for (const auto& [name, value] : state.Document.items()) {
                std::string_view rest = *fields;
                while (!rest.empty()) {
                    const std::size_t comma = std::min(rest.find(','), rest.size());
                    if (Engine::EqualsIgnoreCase(rest.substr(0, comma), name)) {
                        part[name] = value;
                    }
                    rest.remove_prefix(std::min(comma + 1, rest.size()));
                }
            }
            return ProfileJson(200, part);
        }
        return PassOn({404, {}, "no such profile"});
    });
    route("GET", "/profile/v1", [](State& state, const BackendRequest& request) {
        const std::string ids = request.QueryParameter("ids").value_or("");
        std::vector<std::shared_ptr<State>> players = state.Players->Live();
        Json list = Json::array();
        std::string_view rest = ids;
        while (!rest.empty()) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            const std::string_view id = rest.substr(0, comma);
            // One player's lock at a time: two lookups at once must not wait on each other.
            for (const auto& player : players) {
                std::lock_guard lock(player->Mutex);
                if (id == player->UserId) {
                    list.push_back({{"compatibleProfile", true}, {"profile", player->Envelope()}});
                    break;
                }
            }
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        return list.empty() ? PassOn(ProfileJson(200, list)) : ProfileJson(200, list);
    });
    route("PUT", "/profile/v1",
          [](State& state, const BackendRequest& request) { return state.SaveProgress(request); });
    // The player's profile goes: an empty document and no pending commands.
    route("DELETE", "/profile/v1", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        state.Document = Json::object();
        state.Commands = Json::object();
        state.Version = 0;
        return BackendResponse{200, {}, ""};
    });
    route("GET", "/profile/v1/command", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        return state.ForOtherPlayer(request) ? PassOn({403, {}, ""}) : ProfileJson(200, state.Commands);
    });
    route("DELETE", "/profile/v1/command", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        if (request.Body.empty()) {
            state.Commands = Json::object();
            return BackendResponse{200, {}, ""};
        }
        Json names = Json::parse(request.Body, nullptr, false);
        if (!names.is_array()) {
            return BackendResponse{400, {}, "the body is not a JSON array"};
        }
        for (const Json& name : names) {
            if (name.is_string()) {
                state.Commands.erase(name.get<std::string>());
            }
        }
        return BackendResponse{200, {}, ""};
    });
    route("DELETE", "/profile/v1/command/*", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        state.Commands.erase(request.Path.substr(std::string("/profile/v1/command/").size()));
        return BackendResponse{200, {}, ""};
    });
    route("GET", "/profile/v1/commit", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        return state.ForOtherPlayer(request) ? PassOn({403, {}, ""})
                                             : BackendResponse{200, {}, std::to_string(state.Version)};
    });
    route("DELETE", "/profile/v1/progress", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        Json body = Json::parse(request.Body, nullptr, false);
        if (!body.is_object()) {
            return BackendResponse{400, {}, "the body is not a JSON object"};
        }
        state.Document = std::move(body);
        ++state.Version;
        state.Document["CommitId"] = state.Version;
        return ProfileJson(200, {{"commitId", state.Version}});
    });
}

ProfileRoutes::~ProfileRoutes() = default;

void ProfileRoutes::SetDocument(const std::string& json, std::int32_t version) {
    std::lock_guard lock(_state->Mutex);
    _state->Document = Json::parse(json);
    _state->Version = version;
}

std::string ProfileRoutes::Document() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Document.dump();
}

std::int32_t ProfileRoutes::Version() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Version;
}

std::string ProfileRoutes::Member(const std::string& name) const {
    std::lock_guard lock(_state->Mutex);
    auto found = _state->Document.find(name);
    return found == _state->Document.end() ? "null" : found->dump();
}

void ProfileRoutes::AnswerChoice(int times) {
    std::lock_guard lock(_state->Mutex);
    _state->ChoiceAnswers = times;
}

void ProfileRoutes::AnswerForce(const std::string& changes) {
    std::lock_guard lock(_state->Mutex);
    _state->ForceChanges = Json::parse(changes);
}

void ProfileRoutes::SetCommands(const std::string& json) {
    std::lock_guard lock(_state->Mutex);
    _state->Commands = Json::parse(json);
}

std::string ProfileRoutes::Commands() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Commands.dump();
}

const std::string& ProfileRoutes::UserId() const {
    return _state->UserId;
}

std::string ProfileRoutes::Envelope() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Envelope().dump();
}

std::vector<ProfileRoutes::Save> ProfileRoutes::Saves() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Saves;
}

} // namespace VT
