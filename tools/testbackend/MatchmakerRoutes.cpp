#include "testbackend/MatchmakerRoutes.h"

#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace VT {

struct MatchmakerRoutes::State {
    struct Ticket {
        std::string Id;
        std::string MatchType;
        std::vector<std::string> Players;
    };

    explicit State(TestBackend& backend) : Backend(backend) {}

    // Under the lock.
    void Send(const std::string& userId, std::string frame) {
        PushLog.push_back({userId, frame, false});
        if (Holding) {
            Held.push_back(PushLog.size() - 1);
            return;
        }
        Deliver(PushLog.size() - 1);
    }

    void Deliver(std::size_t index) {
        Push& push = PushLog[index];
        std::optional<std::uint64_t> connection;
        if (auto bound = Bindings.find(push.UserId); bound != Bindings.end()) {
            connection = bound->second;
        } else if (auto token = Tokens.find(push.UserId); token != Tokens.end()) {
            for (const SocketConnection& socket : Backend.SocketConnections()) {
                if (socket.Open && socket.Token == token->second) {
                    connection = socket.Id;
                }
            }
        }
        push.Delivered = connection && Backend.PushSocketFrame(push.Frame, *connection);
    }

    void PushTo(const std::string& userId, const std::string& type, nlohmann::json payload) {
        Send(userId, nlohmann::json{{"type", type}, {"payload", std::move(payload)}}.dump());
    }

    // Remembers the session the player's request came with, so pushes find the player's socket.
    void Note(const BackendRequest& request) {
        const std::optional<std::string> user = request.Header("X-Profile-Id");
        const std::optional<std::string> cookies = request.Header("Cookie");
        if (!user || !cookies) {
            return;
        }
        const std::string key = std::string(TestBackend::SessionCookie) + "=";
        std::string_view rest = *cookies;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            std::string_view pair = rest.substr(0, end);
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            if (pair.starts_with(key)) {
                Tokens[*user] = std::string(pair.substr(key.size()));
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }

    std::string NewTicket(std::vector<std::string> players, std::string matchType) {
        Ticket ticket{"ticket-" + std::to_string(++NextId), std::move(matchType), std::move(players)};
        for (const std::string& player : ticket.Players) {
            PushTo(player, "matchSearchStarted", {{"ticketId", ticket.Id}, {"matchType", ticket.MatchType}});
        }
        Waiting.push_back(ticket);
        return ticket.Id;
    }

    // The running matches' list answer for the query.
    BackendResponse Running(const BackendRequest& request) const {
        nlohmann::json list = nlohmann::json::array();
        if (request.QueryParameter("status.eq").value_or("") != "IN_PROGRESS") {
            return BackendResponse{200, {{"Content-Type", "application/json"}}, list.dump()};
        }
        std::vector<std::string> types;
        if (const std::optional<std::string> named = request.QueryParameter("type.in")) {
            for (std::size_t start = 0; start <= named->size();) {
                const std::size_t end = std::min(named->find(',', start), named->size());
                types.push_back(named->substr(start, end - start));
                start = end + 1;
            }
        }
        std::size_t limit = RunningMatches.size();
        if (const std::optional<std::string> text = request.QueryParameter("limit")) {
            char* end = nullptr;
            const long value = std::strtol(text->c_str(), &end, 10);
            if (end == text->c_str() || *end != '\0' || value < 0) {
                return BackendResponse{400, {}, "bad limit"};
            }
            limit = static_cast<std::size_t>(value);
        }
        for (const auto& [id, match] : RunningMatches) {
            if (list.size() >= limit) {
                break;
            }
            if (!types.empty() && std::find(types.begin(), types.end(), match.Type) == types.end()) {
                continue;
            }
            nlohmann::json entry{{"_id", id},
                                 {"type", match.Type},
                                 {"status", "IN_PROGRESS"},
                                 {"players", match.Players},
                                 {"tickets", nlohmann::json::array()}};
            if (match.Session) {
                entry["gameSessionInfo"] = {{"ipAddress", match.Session->Address}, {"port", match.Session->Port}};
                entry["balanceVersion"] = std::to_string(match.Session->BalanceVersion);
            }
            list.push_back(std::move(entry));
        }
        return BackendResponse{200, {{"Content-Type", "application/json"}}, list.dump()};
    }

    std::string NewMatchId() { return "match-" + std::to_string(++NextId); }

    // A match server's final results: the report of the match placed on that port (a match of its own when none
    // was), listed unprocessed and pushed to each of its human players; the match no longer runs.
    BackendResponse TakeResults(const BackendRequest& request) {
        const std::optional<std::string> key = request.Header("X-Server-Key");
        if (!ServerKey || !key || *key != *ServerKey) {
            return BackendResponse{403, {}, "not a match server of this backend"};
        }
        nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
        if (!body.is_object() || !body.contains("results") || !body["results"].is_object() || !body.contains("port") ||
            !body["port"].is_number_integer() || !body["results"].contains("players") ||
            !body["results"]["players"].is_array()) {
            return BackendResponse{400, {}, "no results"};
        }
        const std::int64_t port = body["port"].get<std::int64_t>();
        nlohmann::json report = std::move(body["results"]);
        std::string matchId;
        for (auto it = RunningMatches.begin(); it != RunningMatches.end(); ++it) {
            if (it->second.Session && it->second.Session->Port == port) {
                matchId = it->first;
                report["map"] = it->second.Session->Map;
                RunningMatches.erase(it);
                break;
            }
        }
        if (matchId.empty()) {
            matchId = NewMatchId();
        }
        const std::string id = "report-" + std::to_string(++NextId);
        report["id"] = id;
        report["matchId"] = matchId;
        report["processedPlayers"] = nlohmann::json::array();
        Reports.emplace_back(id, report.dump());
        for (const nlohmann::json& player : report["players"]) {
            const bool bot = player.is_object() && player.value("bot", false);
            if (player.is_object() && !bot && player.contains("playerId") && player["playerId"].is_string()) {
                PushTo(player["playerId"].get<std::string>(), "matchComplete",
                       {{"matchId", matchId}, {"matchReport", report}});
            }
        }
        return JsonReply(200, nlohmann::json{{"id", id}, {"matchId", matchId}}.dump());
    }

    TestBackend& Backend;
    std::mutex Lock;
    // In the order they started.
    std::vector<std::pair<std::string, RunningMatch>> RunningMatches;
    int Refusal = 0;
    int NextId = 0;
    std::vector<Ticket> Waiting;
    std::vector<Search> SearchLog;
    std::vector<Push> PushLog;
    std::deque<std::size_t> Held;
    bool Holding = false;
    std::map<std::string, std::uint64_t> Bindings;
    std::map<std::string, std::string> Tokens;
    std::vector<std::pair<std::string, std::string>> Reports; // id, JSON; unprocessed
    std::optional<std::string> ServerKey;
    std::vector<std::string> Processed;
};

MatchmakerRoutes::MatchmakerRoutes(TestBackend& backend) : _state(std::make_shared<State>(backend)) {
    using Handler = std::function<BackendResponse(State&, const BackendRequest&)>;
    RouteToState<State>(backend, _state, "POST", "/match/v1", Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            state.Note(request);
                            const std::string user = request.Header("X-Profile-Id").value_or("");
                            if (state.Refusal != 0 || user.empty()) {
                                state.SearchLog.push_back({user, request.Body, {}});
                                return BackendResponse{state.Refusal != 0 ? state.Refusal : 400, {}, ""};
                            }
                            const nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
                            const std::string type =
                                body.is_object() && body.contains("matchType") && body["matchType"].is_string()
                                    ? body["matchType"].get<std::string>()
                                    : "FFA";
                            state.SearchLog.push_back({user, request.Body, state.NewTicket({user}, type)});
                            return BackendResponse{200, {}, ""};
                        }));
    RouteToState<State>(
        backend, _state, "DELETE", "/match/v1", Handler([](State& state, const BackendRequest& request) {
            std::lock_guard lock(state.Lock);
            state.Note(request);
            const std::string user = request.Header("X-Profile-Id").value_or("");
            for (auto it = state.Waiting.begin(); it != state.Waiting.end(); ++it) {
                if (std::find(it->Players.begin(), it->Players.end(), user) != it->Players.end()) {
                    for (const std::string& player : it->Players) {
                        state.PushTo(player, "matchSearchCancel", {{"ticketId", it->Id}, {"successful", true}});
                    }
                    state.Waiting.erase(it);
                    return BackendResponse{200, {}, ""};
                }
            }
            return BackendResponse{404, {}, "no search"};
        }));
    RouteToState<State>(backend, _state, "GET", "/match/v1", Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            state.Note(request);
                            return state.Running(request);
                        }));
    RouteToState<State>(backend, _state, "GET", "/match/v1/reports/unprocessed",
                        Handler([](State& state, const BackendRequest&) {
                            std::lock_guard lock(state.Lock);
                            std::string list = "[";
                            for (const auto& [id, report] : state.Reports) {
                                list += (list.size() > 1 ? "," : "") + report;
                            }
                            return JsonReply(200, list + "]");
                        }));
    RouteToState<State>(backend, _state, "POST", "/match/v1/results",
                        Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            return state.TakeResults(request);
                        }));
    RouteToState<State>(backend, _state, "PUT", "/match/v1/reports/*",
                        Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            const std::string id = request.Path.substr(request.Path.rfind('/') + 1);
                            const auto found = std::find_if(state.Reports.begin(), state.Reports.end(),
                                                            [&](const auto& report) { return report.first == id; });
                            if (found == state.Reports.end()) {
                                return JsonReply(404, R"({"error":"no such report"})");
                            }
                            state.Reports.erase(found);
                            state.Processed.push_back(id);
                            return JsonReply(200, "{}");
                        }));
}

MatchmakerRoutes::~MatchmakerRoutes() = default;

void MatchmakerRoutes::AddReport(const std::string& id, const std::string& reportJson) {
    std::lock_guard lock(_state->Lock);
    _state->Reports.emplace_back(id, reportJson);
}

void MatchmakerRoutes::AcceptServerResults(const std::string& key) {
    std::lock_guard lock(_state->Lock);
    _state->ServerKey = key;
}

std::vector<std::string> MatchmakerRoutes::UnprocessedReports() const {
    std::lock_guard lock(_state->Lock);
    std::vector<std::string> reports;
    for (const auto& [id, report] : _state->Reports) {
        reports.push_back(report);
    }
    return reports;
}

std::vector<std::string> MatchmakerRoutes::ProcessedReports() const {
    std::lock_guard lock(_state->Lock);
    return _state->Processed;
}

void MatchmakerRoutes::RefuseSearches(int status) {
    std::lock_guard lock(_state->Lock);
    _state->Refusal = status;
}

std::string MatchmakerRoutes::Place(const Placement& placement) {
    std::lock_guard lock(_state->Lock);
    if (_state->Waiting.empty()) {
        return {};
    }
    const std::string matchId = _state->NewMatchId();
    RunningMatch running{_state->Waiting.front().MatchType, {}, placement};
    nlohmann::json tickets = nlohmann::json::array();
    for (const State::Ticket& ticket : _state->Waiting) {
        tickets.push_back(ticket.Id);
    }
    for (const State::Ticket& ticket : _state->Waiting) {
        running.Players.insert(running.Players.end(), ticket.Players.begin(), ticket.Players.end());
        for (const std::string& player : ticket.Players) {
            _state->PushTo(player, "matchFound", {{"ticketId", ticket.Id}, {"selectedMap", placement.Map}});
        }
    }
    for (const State::Ticket& ticket : _state->Waiting) {
        for (const std::string& player : ticket.Players) {
            _state->PushTo(player, "matchStarted",
                           {{"matchId", matchId},
                            {"ipAddress", placement.Address},
                            {"port", placement.Port},
                            {"playerSessionId", "psess-" + player},
                            {"balanceVersion", placement.BalanceVersion},
                            {"tickets", tickets},
                            {"matchType", ticket.MatchType},
                            {"map", placement.Map}});
        }
    }
    _state->Waiting.clear();
    _state->RunningMatches.emplace_back(matchId, std::move(running));
    return matchId;
}

std::string MatchmakerRoutes::AddRunningMatch(const RunningMatch& match) {
    std::lock_guard lock(_state->Lock);
    std::string matchId = _state->NewMatchId();
    _state->RunningMatches.emplace_back(matchId, match);
    return matchId;
}

void MatchmakerRoutes::EndMatch(const std::string& matchId) {
    std::lock_guard lock(_state->Lock);
    std::erase_if(_state->RunningMatches, [&](const auto& entry) { return entry.first == matchId; });
}

void MatchmakerRoutes::FailWaiting() {
    std::lock_guard lock(_state->Lock);
    for (const State::Ticket& ticket : _state->Waiting) {
        for (const std::string& player : ticket.Players) {
            _state->PushTo(player, "matchFailed", {{"ticketId", ticket.Id}});
        }
    }
    _state->Waiting.clear();
}

std::string MatchmakerRoutes::StartTeamSearch(const std::vector<std::string>& players, const std::string& matchType) {
    std::lock_guard lock(_state->Lock);
    return _state->NewTicket(players, matchType);
}

void MatchmakerRoutes::PushTo(const std::string& userId, const std::string& type, const std::string& payloadJson) {
    nlohmann::json payload = nlohmann::json::parse(payloadJson, nullptr, false);
    std::lock_guard lock(_state->Lock);
    _state->PushTo(userId, type, payload.is_discarded() ? nlohmann::json() : std::move(payload));
}

void MatchmakerRoutes::NoteSession(const BackendRequest& request) {
    std::lock_guard lock(_state->Lock);
    _state->Note(request);
}

void MatchmakerRoutes::BindPlayer(const std::string& userId, std::uint64_t connection) {
    std::lock_guard lock(_state->Lock);
    _state->Bindings[userId] = connection;
}

void MatchmakerRoutes::HoldPushes(bool hold) {
    std::lock_guard lock(_state->Lock);
    _state->Holding = hold;
    while (!hold && !_state->Held.empty()) {
        _state->Deliver(_state->Held.front());
        _state->Held.pop_front();
    }
}

bool MatchmakerRoutes::ReleaseNextPush() {
    std::lock_guard lock(_state->Lock);
    if (_state->Held.empty()) {
        return false;
    }
    _state->Deliver(_state->Held.front());
    _state->Held.pop_front();
    return true;
}

std::size_t MatchmakerRoutes::HeldPushCount() const {
    std::lock_guard lock(_state->Lock);
    return _state->Held.size();
}

std::vector<MatchmakerRoutes::Search> MatchmakerRoutes::Searches() const {
    std::lock_guard lock(_state->Lock);
    return _state->SearchLog;
}

std::vector<MatchmakerRoutes::Push> MatchmakerRoutes::Pushes() const {
    std::lock_guard lock(_state->Lock);
    return _state->PushLog;
}

std::vector<std::string> MatchmakerRoutes::PushTypes(const std::string& userId) const {
    std::lock_guard lock(_state->Lock);
    std::vector<std::string> types;
    for (const Push& push : _state->PushLog) {
        if (push.UserId == userId) {
            const nlohmann::json frame = nlohmann::json::parse(push.Frame, nullptr, false);
            types.push_back(frame.is_object() ? frame.value("type", std::string()) : std::string());
        }
    }
    return types;
}

std::size_t MatchmakerRoutes::WaitingCount() const {
    std::lock_guard lock(_state->Lock);
    return _state->Waiting.size();
}

} // namespace VT
