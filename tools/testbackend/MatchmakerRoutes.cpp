/*
 * Plays a matchmaking service in memory: searches wait as tickets until Place or FailWaiting
 * settles them, and a placed match runs until it is ended or its results arrive. Reports then feed
 * the unprocessed list, the history, the statistics and the map lists. Route handlers and public
 * methods work on one State behind a single mutex, whose helpers expect the lock to be held.
 * Messages to players go through State::Send, which logs them and either delivers at once or
 * queues them while pushes are held. A player's socket is found by an explicit binding or by the
 * session cookie seen on earlier requests.
 */
#include "testbackend/MatchmakerRoutes.h"

#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace VT {

// The data behind one or more MatchmakerRoutes objects, since Share hands the same state to
// another one.
struct MatchmakerRoutes::State {
    // A report as the history keeps it. EndTime is when the report came in, in Unix seconds.
    // Report is a parsed copy apart from the text in Reports, so marking a report processed does
    // not alter it.
    struct Finished {
        std::int64_t EndTime = 0;
        nlohmann::json Report;
    };
    // One search, with a single player when it came by the route and possibly several when it was
    // started for a team.
    struct Ticket {
        std::string Id;
        std::string MatchType;
        std::vector<std::string> Players;
    };

    explicit State(TestBackend& backend) : Backend(backend) {}

    // Under the lock.
    void Send(const std::string& userId, std::string frame) {
        // Logged as undelivered before any delivery is tried. Deliver and Held refer to a push by
        // its index here, which stays right because the log is only appended to.
        PushLog.push_back({userId, frame, false});
        if (Holding) {
            Held.push_back(PushLog.size() - 1);
            return;
        }
        Deliver(PushLog.size() - 1);
    }

    // Finds the player's connection and records whether the frame went out. A binding wins over
    // the session token. A player with neither leaves the push undelivered, and it is not tried
    // again later.
    void Deliver(std::size_t index) {
        Push& push = PushLog[index];
        std::optional<std::uint64_t> connection;
        if (auto bound = Bindings.find(push.UserId); bound != Bindings.end()) {
            connection = bound->second;
        } else if (auto token = Tokens.find(push.UserId); token != Tokens.end()) {
            // Runs through all sockets without stopping, so when several open ones carry the same
            // token the last one listed gets the frame.
            for (const SocketConnection& socket : Backend.SocketConnections()) {
                if (socket.Open && socket.Token == token->second) {
                    connection = socket.Id;
                }
            }
        }
        // The connection is tested first, so an empty one is not dereferenced and counts as
        // undelivered.
        push.Delivered = connection && Backend.PushSocketFrame(push.Frame, *connection);
    }

    // Wraps the payload with its type. A failed search, for example, is sent as
    // {"payload":{"ticketId":"ticket-1"},"type":"matchFailed"}.
    void PushTo(const std::string& userId, const std::string& type, nlohmann::json payload) {
        Send(userId, nlohmann::json{{"type", type}, {"payload", std::move(payload)}}.dump());
    }

    // Remembers the session the player's request came with, so pushes find the player's socket.
    void Note(const BackendRequest& request) {
        const std::optional<std::string> user = request.Header("X-Profile-Id");
        const std::optional<std::string> cookies = request.Header("Cookie");
        // Without both headers the token noted earlier stays in force.
        if (!user || !cookies) {
            return;
        }
        const std::string key = std::string(TestBackend::SessionCookie) + "=";
        // Walks the cookie header pair by pair, dropping the spaces after each semicolon. The
        // views point into the local cookies string, so the token is copied out before it goes
        // into the map.
        std::string_view rest = *cookies;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            std::string_view pair = rest.substr(0, end);
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            // The key ends in "=", so a cookie whose name merely begins with the session cookie's
            // name does not match. If the cookie appears twice, the later one stays.
            if (pair.starts_with(key)) {
                Tokens[*user] = std::string(pair.substr(key.size()));
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }

    // Numbers the ticket, tells its players and puts it last in the waiting list. It does not look
    // for an earlier ticket of the same player, so one player can wait on several.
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
        // Any other status, or none, gets an empty list, and this comes before the limit is looked
        // at.
        if (request.QueryParameter("status.eq").value_or("") != "IN_PROGRESS") {
            return BackendResponse{200, {{"Content-Type", "application/json"}}, list.dump()};
        }
        std::vector<std::string> types;
        if (const std::optional<std::string> named = request.QueryParameter("type.in")) {
            // Splits at commas: "FFA,DUEL" gives two types. The bound includes the size, so an
            // empty value gives one empty type, which is not the same as no filter.
            for (std::size_t start = 0; start <= named->size();) {
                const std::size_t end = std::min(named->find(',', start), named->size());
                types.push_back(named->substr(start, end - start));
                start = end + 1;
            }
        }
        // Without a limit, the number of running matches serves as one that cannot cut the list
        // short.
        std::size_t limit = RunningMatches.size();
        if (const std::optional<std::string> text = request.QueryParameter("limit")) {
            char* end = nullptr;
            const long value = std::strtol(text->c_str(), &end, 10);
            // The whole text must be a number that is not negative: "5x", "-1" and an empty value
            // are 400, while "0" is valid and gives an empty list.
            if (end == text->c_str() || *end != '\0' || value < 0) {
                return BackendResponse{400, {}, "bad limit"};
            }
            limit = static_cast<std::size_t>(value);
        }
        for (const auto& [id, match] : RunningMatches) {
            // Counts the entries already listed, not the matches looked at, so those dropped by
            // the type filter do not use up the limit.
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
            // A match added without a session is listed without address and version. The version
            // is text here, while the matchStarted push carries the value as it stands in the
            // placement.
            if (match.Session) {
                entry["gameSessionInfo"] = {{"ipAddress", match.Session->Address}, {"port", match.Session->Port}};
                entry["balanceVersion"] = std::to_string(match.Session->BalanceVersion);
            }
            list.push_back(std::move(entry));
        }
        return BackendResponse{200, {{"Content-Type", "application/json"}}, list.dump()};
    }

    std::string NewMatchId() { return "match-" + std::to_string(++NextId); }

    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // The player's result in the report, or null.
    static const nlohmann::json* ResultOf(const nlohmann::json& report, const std::string& userId) {
        // The pointer given back points into the caller's report, so it is good only as long as
        // that report lives unchanged.
        if (!report.contains("players") || !report["players"].is_array()) {
            return nullptr;
        }
        for (const nlohmann::json& player : report["players"]) {
            if (player.is_object() && player.value("playerId", "") == userId) {
                return &player;
            }
        }
        return nullptr;
    }

    // The finished matches the player took part in, newest first.
    std::vector<const Finished*> MatchesOf(const std::string& userId) const {
        // The pointers lead into History. They hold while the caller keeps the lock and adds
        // nothing to History, which could move its elements.
        std::vector<const Finished*> matches;
        for (auto it = History.rbegin(); it != History.rend(); ++it) {
            if (ResultOf(it->Report, userId)) {
                matches.push_back(&*it);
            }
        }
        return matches;
    }

    // One match of the history answer: the report's players as the history's player reports.
    static nlohmann::json HistoryEntry(const Finished& match) {
        const nlohmann::json& report = match.Report;
        // Fractions of a second are cut off. With an end time of 1000 and a duration of 95.7, the
        // entry shows duration 95 and start time 905.
        const auto duration = static_cast<std::int64_t>(report.value("duration", 0.0));
        nlohmann::json entry{{"_id", report.value("matchId", "")},
                             {"matchedPlayers", nlohmann::json::array()},
                             {"type", report.value("type", "FFA")},
                             {"map", report.value("map", "")},
                             {"startTime", match.EndTime - duration},
                             {"endTime", match.EndTime},
                             {"duration", duration},
                             {"results", nlohmann::json::array()},
                             {"bot", false}};
        for (const nlohmann::json& player : report.value("players", nlohmann::json::array())) {
            if (!player.is_object()) {
                continue;
            }
            nlohmann::json result = nlohmann::json::object();
            // Copies just the fields the report has, so a missing one stays absent in the answer
            // instead of turning into null.
            for (const char* key : {"playerId", "team", "place", "ratingChange", "bot", "botData", "usedCards",
                                    "usedCardsLevels", "stat"}) {
                if (player.contains(key)) {
                    result[key] = player[key];
                }
            }
            // Repeated at the top level of the result; the copy inside "stat" stays as well.
            if (player.contains("stat") && player["stat"].is_object() && player["stat"].contains("botRatingDelta")) {
                result["botRatingDelta"] = player["stat"]["botRatingDelta"];
            }
            const bool bot = player.value("bot", false);
            // One bot is enough to mark the whole match. Bots appear in "results" but are left out
            // of "matchedPlayers".
            entry["bot"] = entry["bot"].get<bool>() || bot;
            if (!bot && player.contains("playerId")) {
                entry["matchedPlayers"].push_back(player["playerId"]);
            }
            entry["results"].push_back(std::move(result));
        }
        return entry;
    }

    // Wins by kind of match, kills, and the card cast most over the player's finished matches.
    nlohmann::json StatsOf(const std::string& userId) const {
        int ffaWins = 0;
        int teamWins = 0;
        int duelWins = 0;
        std::int64_t kills = 0;
        std::map<std::string, std::int64_t> casts;
        for (const Finished* match : MatchesOf(userId)) {
            // Not null here, because MatchesOf picks only matches in which ResultOf finds the
            // player.
            const nlohmann::json& result = *ResultOf(match->Report, userId);
            const std::string type = match->Report.value("type", "FFA");
            if (result.value("place", 0) == 1) {
                // Picks the counter to raise: "DUEL" exactly, any type that begins with "TEAM",
                // and everything else as a free-for-all win. A result without a place reads as 0
                // and is no win.
                ++(type == "DUEL" ? duelWins : type.starts_with("TEAM") ? teamWins : ffaWins);
            }
            const nlohmann::json stat = result.value("stat", nlohmann::json::object());
            if (stat.is_object()) {
                kills += stat.value("kills", 0);
                for (const nlohmann::json& use : stat.value("spellUseDatas", nlohmann::json::array())) {
                    if (use.is_object() && use.contains("id") && use["id"].is_string()) {
                        // A card not seen before starts at zero, so casts add up over all the
                        // player's matches.
                        casts[use["id"].get<std::string>()] += use.value("castsCount", 0);
                    }
                }
            }
        }
        std::string best;
        std::int64_t most = 0;
        for (const auto& [card, count] : casts) {
            // Strictly greater, so a tie goes to the card whose id sorts first: with "a" and "b"
            // both at 3, "a" stays. With no casts the name stays empty.
            if (count > most) {
                best = card;
                most = count;
            }
        }
        return {{"ffaWins", ffaWins},  {"teamWins", teamWins}, {"duelWins", duelWins},
                {"totalKills", kills}, {"bestSpell", best},    {"playerId", userId}};
    }

    // Whether the player has marked the report (JSON text) processed.
    static bool ProcessedBy(const std::string& reportJson, const std::string& player) {
        // Text that does not parse to an object counts as processed by nobody, so it stays in
        // every player's list.
        const nlohmann::json report = nlohmann::json::parse(reportJson, nullptr, false);
        const nlohmann::json processed =
            report.is_object() ? report.value("processedPlayers", nlohmann::json::array()) : nlohmann::json::array();
        return processed.is_array() && std::find(processed.begin(), processed.end(), player) != processed.end();
    }
    // Adds the player to the report's processed players; true once every human player of it has processed it.
    static bool MarkProcessed(std::string& reportJson, const std::string& player) {
        nlohmann::json report = nlohmann::json::parse(reportJson, nullptr, false);
        // Such a report has no place to note players, so true tells the caller to drop it at the
        // first mark.
        if (!report.is_object()) {
            return true;
        }
        // Creates the field when it is missing; the check below then turns null, or anything else
        // that is no array, into an empty list.
        nlohmann::json& processed = report["processedPlayers"];
        if (!processed.is_array()) {
            processed = nlohmann::json::array();
        }
        if (std::find(processed.begin(), processed.end(), player) == processed.end()) {
            processed.push_back(player);
        }
        // Bots and entries without a player id do not hold the report back. With p1, p2 and a bot,
        // the mark of p1 gives false and the mark of p2 gives true.
        bool everyone = true;
        for (const nlohmann::json& entry : report.value("players", nlohmann::json::array())) {
            const bool human = entry.is_object() && !entry.value("bot", false) && entry.contains("playerId");
            everyone = everyone &&
                       (!human || std::find(processed.begin(), processed.end(), entry["playerId"]) != processed.end());
        }
        // The caller's text is replaced, so the next mark starts from the players noted so far.
        reportJson = report.dump();
        return everyone;
    }

    // A match server's final results: the report of the match placed on that port (a match of its own when none
    // was), listed unprocessed and pushed to each of its human players; the match no longer runs.
    BackendResponse TakeResults(const BackendRequest& request) {
        const std::optional<std::string> key = request.Header("X-Server-Key");
        // Until a key is set, all results are refused. This comes before parsing, so a wrong key
        // is 403 whatever the body holds.
        if (!ServerKey || !key || *key != *ServerKey) {
            return BackendResponse{403, {}, "not a match server of this backend"};
        }
        nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
        // The order matters, as each test relies on the ones before it. The port must be a JSON
        // integer; the same digits as text are 400.
        if (!body.is_object() || !body.contains("results") || !body["results"].is_object() || !body.contains("port") ||
            !body["port"].is_number_integer() || !body["results"].contains("players") ||
            !body["results"]["players"].is_array()) {
            return BackendResponse{400, {}, "no results"};
        }
        const std::int64_t port = body["port"].get<std::int64_t>();
        nlohmann::json report = std::move(body["results"]);
        std::string matchId;
        // Takes the first running match whose session has this port; matches without a session are
        // passed over. The placed map replaces any map in the report. The id is copied before the
        // erase, and the loop must stop there because the erase invalidates the iterator.
        for (auto it = RunningMatches.begin(); it != RunningMatches.end(); ++it) {
            if (it->second.Session && it->second.Session->Port == port) {
                matchId = it->first;
                report["map"] = it->second.Session->Map;
                RunningMatches.erase(it);
                break;
            }
        }
        // With no match on the port, the report keeps the map it came with. The shared counter
        // moves twice in that case, giving for example "match-3" and "report-4".
        if (matchId.empty()) {
            matchId = NewMatchId();
        }
        const std::string id = "report-" + std::to_string(++NextId);
        // These three fields overwrite whatever the server sent under the same names.
        report["id"] = id;
        report["matchId"] = matchId;
        report["processedPlayers"] = nlohmann::json::array();
        // The report is kept twice: as text that collects processed marks and is dropped in the
        // end, and parsed in History, where it stays.
        Reports.emplace_back(id, report.dump());
        History.push_back({Now(), report});
        // Pushes come after the report is stored. As the lock is held throughout, a player who
        // asks for the list on hearing of the match finds the report in it.
        for (const nlohmann::json& player : report["players"]) {
            const bool bot = player.is_object() && player.value("bot", false);
            if (player.is_object() && !bot && player.contains("playerId") && player["playerId"].is_string()) {
                PushTo(player["playerId"].get<std::string>(), "matchComplete",
                       {{"matchId", matchId}, {"matchReport", report}});
            }
        }
        return JsonReply(200, nlohmann::json{{"id", id}, {"matchId", matchId}}.dump());
    }

    // Held by reference, so the backend must outlive this state.
    TestBackend& Backend;
    // Guards the fields below. The backend is also called with it held, when a push is delivered.
    std::mutex Lock;
    // In the order they started.
    std::vector<std::pair<std::string, RunningMatch>> RunningMatches;
    // The HTTP status given to new searches; 0 accepts them.
    int Refusal = 0;
    // One counter for tickets, matches and reports: a first search and its match become "ticket-1"
    // and "match-2".
    int NextId = 0;
    // Oldest first; Place takes the type of the match from the front.
    std::vector<Ticket> Waiting;
    std::vector<Search> SearchLog;
    std::vector<Push> PushLog;
    // Indexes into PushLog of the pushes not yet released, in sending order.
    std::deque<std::size_t> Held;
    bool Holding = false;
    // Player id to connection id, as set by BindPlayer.
    std::map<std::string, std::uint64_t> Bindings;
    // Player id to the session token last seen in that player's cookies.
    std::map<std::string, std::string> Tokens;
    std::vector<std::pair<std::string, std::string>> Reports; // id, JSON; unprocessed
    std::optional<std::string> ServerKey;
    // Ids of reports marked by at least one request, each once, in the order first marked.
    std::vector<std::string> Processed;
    // Every match report, processed or not, with when it came (Unix seconds), in that order.
    std::vector<Finished> History;
};

MatchmakerRoutes::MatchmakerRoutes(TestBackend& backend) : _state(std::make_shared<State>(backend)) {
    using Handler = std::function<BackendResponse(State&, const BackendRequest&)>;
    RouteToState<State>(backend, _state, "POST", "/match/v1", Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            state.Note(request);
                            const std::string user = request.Header("X-Profile-Id").value_or("");
                            // A refused search is still logged, with an empty ticket id. A set
                            // refusal wins over the 400 for a missing player.
                            if (state.Refusal != 0 || user.empty()) {
                                state.SearchLog.push_back({user, request.Body, {}});
                                return BackendResponse{state.Refusal != 0 ? state.Refusal : 400, {}, ""};
                            }
                            const nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
                            // A body that does not parse, or names no type as text, searches for
                            // "FFA" and is not refused.
                            const std::string type =
                                body.is_object() && body.contains("matchType") && body["matchType"].is_string()
                                    ? body["matchType"].get<std::string>()
                                    : "FFA";
                            // NewTicket sends matchSearchStarted before this handler returns its
                            // answer, unless pushes are being held.
                            state.SearchLog.push_back({user, request.Body, state.NewTicket({user}, type)});
                            return BackendResponse{200, {}, ""};
                        }));
    RouteToState<State>(
        backend, _state, "DELETE", "/match/v1", Handler([](State& state, const BackendRequest& request) {
            std::lock_guard lock(state.Lock);
            state.Note(request);
            const std::string user = request.Header("X-Profile-Id").value_or("");
            for (auto it = state.Waiting.begin(); it != state.Waiting.end(); ++it) {
                // Any player of a ticket cancels it for the whole team, and all of them are told.
                // Only the first ticket that holds the player goes; the pushes come before the
                // erase because they read from it.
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
                        Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            const std::optional<std::string> player = request.Header("X-Profile-Id");
                            std::string list = "[";
                            for (const auto& [id, report] : state.Reports) {
                                // Without a player header nothing is filtered and all reports
                                // still kept are listed.
                                if (!player || !State::ProcessedBy(report, *player)) {
                                    // Joins the stored texts without parsing them into the answer.
                                    // The list begins as "[", so a length above 1 means a report
                                    // is already there and a comma is due.
                                    list += (list.size() > 1 ? "," : "") + report;
                                }
                            }
                            return JsonReply(200, list + "]");
                        }));
    RouteToState<State>(backend, _state, "GET", "/match/v1/history/*",
                        Handler([](State& state, const BackendRequest& request) {
                            // Takes the last path segment before decoding, so an encoded slash in
                            // the player id does not split it.
                            const std::string user = PercentDecode(request.Path.substr(request.Path.rfind('/') + 1));
                            // Gives -1 for a parameter that is missing, malformed or negative. For
                            // the count that means no limit, and for the skip it becomes 0.
                            const auto number = [&](std::string_view name) {
                                const std::string text = request.QueryParameter(name).value_or("");
                                char* end = nullptr;
                                const long value = std::strtol(text.c_str(), &end, 10);
                                // The empty text needs its own test, because strtol stops at its
                                // end and it would otherwise pass as 0.
                                return text.empty() || *end != '\0' || value < 0 ? -1L : value;
                            };
                            const long count = number("count");
                            const long skip = std::max(0L, number("skip"));
                            std::lock_guard lock(state.Lock);
                            const std::vector<const State::Finished*> matches = state.MatchesOf(user);
                            nlohmann::json list = nlohmann::json::array();
                            // With five matches, skip 1 and count 2, the second and third newest
                            // are listed. A skip past the end gives an empty list.
                            for (std::size_t i = static_cast<std::size_t>(skip); i < matches.size(); ++i) {
                                if (count >= 0 && static_cast<long>(list.size()) >= count) {
                                    break;
                                }
                                list.push_back(State::HistoryEntry(*matches[i]));
                            }
                            // The "count" field is the number of all the player's matches, not of
                            // those listed, so a client can page through them.
                            return JsonReply(200, nlohmann::json{{"count", matches.size()}, {"matches", list}}.dump());
                        }));
    RouteToState<State>(
        backend, _state, "GET", "/match/v1/recentPlayers", Handler([](State& state, const BackendRequest& request) {
            const std::string user = request.Header("X-Profile-Id").value_or("");
            std::lock_guard lock(state.Lock);
            state.Note(request);
            nlohmann::json list = nlohmann::json::array();
            std::set<std::string> seen;
            // Goes from the newest match back, so a co-player met several times is listed once,
            // with the type and team of the latest shared match.
            for (const State::Finished* match : state.MatchesOf(user)) {
                const std::string team = State::ResultOf(match->Report, user)->value("team", "");
                for (const nlohmann::json& player : match->Report["players"]) {
                    const std::string other = player.is_object() ? player.value("playerId", "") : "";
                    // The tests depend on their order: an entry that is no object has an empty id
                    // and is skipped before its "bot" field would be read. The insert comes last,
                    // so bots and the player itself do not enter the set.
                    if (other.empty() || other == user || player.value("bot", false) || !seen.insert(other).second) {
                        continue;
                    }
                    // An empty team never makes teammates, so players of a match without teams are
                    // not taken for partners.
                    list.push_back({{"playerId", user},
                                    {"coPlayerId", other},
                                    {"type", match->Report.value("type", "FFA")},
                                    {"teammate", !team.empty() && player.value("team", "") == team}});
                }
            }
            return JsonReply(200, list.dump());
        }));
    // The player's search while it waits; 204 when there is none.
    RouteToState<State>(
        backend, _state, "GET", "/match/v1/ticket", Handler([](State& state, const BackendRequest& request) {
            const std::string user = request.Header("X-Profile-Id").value_or("");
            std::lock_guard lock(state.Lock);
            state.Note(request);
            // Placed, failed and cancelled tickets have left this list, so a ticket found here is
            // still searching. With several, the oldest one answers.
            for (const State::Ticket& ticket : state.Waiting) {
                if (std::find(ticket.Players.begin(), ticket.Players.end(), user) != ticket.Players.end()) {
                    return JsonReply(200, nlohmann::json{{"get_id", ticket.Id},
                                                         {"players", ticket.Players},
                                                         {"type", ticket.MatchType},
                                                         {"status", "SEARCHING"}}
                                              .dump());
                }
            }
            return BackendResponse{204, {}, ""};
        }));
    // Per player asked for (or once for all matches without "playerIds"), the maps of the latest finished
    // matches of "mode" (all modes without it), newest first, at most "limit".
    RouteToState<State>(backend, _state, "GET", "/match/internal/v1/maps",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::string limitText = request.QueryParameter("limit").value_or("");
                            char* end = nullptr;
                            const long limit = std::strtol(limitText.c_str(), &end, 10);
                            // Here the limit is required, unlike in the list of running matches. A
                            // limit of 0 is valid and gives an empty list for each player asked
                            // for.
                            if (limitText.empty() || *end != '\0' || limit < 0) {
                                return BackendResponse{400, {}, "bad limit"};
                            }
                            const std::optional<std::string> mode = request.QueryParameter("mode");
                            // An empty optional stands for any player, so the loop below serves
                            // both forms of the request. For "p1,p2" the answer holds two inner
                            // lists in that order; without ids it holds one.
                            std::vector<std::optional<std::string>> players;
                            if (const std::optional<std::string> ids = request.QueryParameter("playerIds")) {
                                for (std::size_t start = 0; start <= ids->size();) {
                                    const std::size_t comma = std::min(ids->find(',', start), ids->size());
                                    players.emplace_back(ids->substr(start, comma - start));
                                    start = comma + 1;
                                }
                            } else {
                                players.emplace_back();
                            }
                            std::lock_guard lock(state.Lock);
                            nlohmann::json answer = nlohmann::json::array();
                            for (const std::optional<std::string>& player : players) {
                                nlohmann::json maps = nlohmann::json::array();
                                for (auto it = state.History.rbegin(); it != state.History.rend(); ++it) {
                                    // Counts the maps already taken, so matches of other players
                                    // or modes do not use up the limit.
                                    if (static_cast<long>(maps.size()) >= limit) {
                                        break;
                                    }
                                    if ((player && !State::ResultOf(it->Report, *player)) ||
                                        (mode && it->Report.value("type", "FFA") != *mode)) {
                                        continue;
                                    }
                                    maps.push_back(it->Report.value("map", ""));
                                }
                                answer.push_back(std::move(maps));
                            }
                            return JsonReply(200, answer.dump());
                        }));
    RouteToState<State>(backend, _state, "GET", "/match/v1/stats/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::string user = PercentDecode(request.Path.substr(request.Path.rfind('/') + 1));
                            std::lock_guard lock(state.Lock);
                            // A player without finished matches gets 200 with zeros and an empty
                            // best card.
                            return JsonReply(200, state.StatsOf(user).dump());
                        }));
    RouteToState<State>(backend, _state, "POST", "/match/v1/results",
                        Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            return state.TakeResults(request);
                        }));
    RouteToState<State>(
        backend, _state, "PUT", "/match/v1/reports/*", Handler([](State& state, const BackendRequest& request) {
            std::lock_guard lock(state.Lock);
            // The segment is compared as it stands, without decoding.
            const std::string id = request.Path.substr(request.Path.rfind('/') + 1);
            const auto found = std::find_if(state.Reports.begin(), state.Reports.end(),
                                            [&](const auto& report) { return report.first == id; });
            if (found == state.Reports.end()) {
                return JsonReply(404, R"({"error":"no such report"})");
            }
            // Noted at the first mark, even while the report still waits for other players.
            if (std::find(state.Processed.begin(), state.Processed.end(), id) == state.Processed.end()) {
                state.Processed.push_back(id);
            }
            const std::optional<std::string> player = request.Header("X-Profile-Id");
            // A request without a player header drops the report at once. Otherwise it stays until
            // all its human players have marked it, and after that a further mark is 404.
            if (!player || State::MarkProcessed(found->second, *player)) {
                state.Reports.erase(found);
            }
            return JsonReply(200, "{}");
        }));
}

MatchmakerRoutes::~MatchmakerRoutes() = default;

// Both objects act on the same tickets, matches and logs, and the state lives as long as either of
// them holds it.
std::shared_ptr<MatchmakerRoutes> MatchmakerRoutes::Share() const {
    return std::shared_ptr<MatchmakerRoutes>(new MatchmakerRoutes(_state));
}

void MatchmakerRoutes::AddReport(const std::string& id, const std::string& reportJson) {
    std::lock_guard lock(_state->Lock);
    // The text is kept as given, even when it is no JSON object; just an object goes into the
    // history as well. Nobody is sent a push, and the time of the call becomes the end time.
    _state->Reports.emplace_back(id, reportJson);
    if (nlohmann::json report = nlohmann::json::parse(reportJson, nullptr, false); report.is_object()) {
        _state->History.push_back({State::Now(), std::move(report)});
    }
}

void MatchmakerRoutes::AcceptServerResults(const std::string& key) {
    // A later call replaces the key, so servers that still use the old one are refused.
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
    // Stops new searches by the route alone; waiting tickets stay, and StartTeamSearch still
    // works.
    _state->Refusal = status;
}

std::string MatchmakerRoutes::Place(const Placement& placement) {
    std::lock_guard lock(_state->Lock);
    // Nothing waits, so no match is made and no number is taken from the counter.
    if (_state->Waiting.empty()) {
        return {};
    }
    const std::string matchId = _state->NewMatchId();
    // All waiting tickets go into this one match, whatever type they asked for. The match takes
    // the type of the oldest ticket, while each matchStarted push names the type of its own
    // ticket.
    RunningMatch running{_state->Waiting.front().MatchType, {}, placement};
    // Collected first, because each matchStarted push lists the tickets of the whole match.
    nlohmann::json tickets = nlohmann::json::array();
    for (const State::Ticket& ticket : _state->Waiting) {
        tickets.push_back(ticket.Id);
    }
    // Two passes keep the order of frames: with p1 and p2 on separate tickets, both get matchFound
    // before either gets matchStarted.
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
    // Cleared after both passes, which read from the list. The match is then listed as running
    // until EndMatch or results on its port remove it.
    _state->Waiting.clear();
    _state->RunningMatches.emplace_back(matchId, std::move(running));
    return matchId;
}

std::string MatchmakerRoutes::AddRunningMatch(const RunningMatch& match) {
    std::lock_guard lock(_state->Lock);
    std::string matchId = _state->NewMatchId();
    // Needs no tickets and tells no player; the match just shows up in the list of running ones.
    _state->RunningMatches.emplace_back(matchId, match);
    return matchId;
}

void MatchmakerRoutes::EndMatch(const std::string& matchId) {
    std::lock_guard lock(_state->Lock);
    // An unknown id changes nothing. Ending a match this way makes no report and sends no push.
    std::erase_if(_state->RunningMatches, [&](const auto& entry) { return entry.first == matchId; });
}

// Tells the players of all waiting tickets that their search failed, then forgets the tickets.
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
    // Goes past the refusal and the search log, which belong to the route. Each player of the team
    // gets matchSearchStarted with the same ticket id.
    return _state->NewTicket(players, matchType);
}

void MatchmakerRoutes::PushTo(const std::string& userId, const std::string& type, const std::string& payloadJson) {
    // Parsed before the lock is taken. Text that is not valid JSON is sent as a null payload
    // instead of throwing.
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
    // Replaces an earlier binding of the player and takes precedence over the session token from
    // then on.
    _state->Bindings[userId] = connection;
}

void MatchmakerRoutes::HoldPushes(bool hold) {
    std::lock_guard lock(_state->Lock);
    // Holding affects pushes sent from now on. Letting go delivers the held ones in sending order
    // under the same lock, so a new push cannot get ahead of them.
    _state->Holding = hold;
    while (!hold && !_state->Held.empty()) {
        _state->Deliver(_state->Held.front());
        _state->Held.pop_front();
    }
}

// Delivers the oldest held push and leaves holding as it is. True means a push was released, not
// that a socket took it; the log's Delivered flag tells that.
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
    // A copy of the whole log. A held push is in it with Delivered false until it is released.
    return _state->PushLog;
}

// Reads the types back out of the logged frames in sending order, counting held and undelivered
// pushes too.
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
    // Counts tickets, not players, so a team of three searching together counts once.
    return _state->Waiting.size();
}

} // namespace VT
