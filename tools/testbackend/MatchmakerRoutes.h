#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class TestBackend;
struct BackendRequest;

// A scripted matchmaker on a started test backend:
//   POST   /match/v1   a search for the player of "X-Profile-Id": answered 200 (or the refusal status), then
//                      "matchSearchStarted" {ticketId, matchType} pushed to the player
//   DELETE /match/v1   cancels the player's waiting search: 200, then "matchSearchCancel" {ticketId, successful}
//   GET    /match/v1   with "status.eq=IN_PROGRESS": the running matches in the order they started, of the types
//                      "type.in" names (all without it), at most "limit"; every other status: an empty list
//   GET    /match/v1/reports/unprocessed   the reports not yet marked processed by the player of "X-Profile-Id"
//                      (all of them without the header)
//   PUT    /match/v1/reports/<id>          marks the report processed for the player of "X-Profile-Id" (in its
//                      "processedPlayers"); it stays unprocessed until each of its human players has marked it, or
//                      one request without the header (404 for an unknown one)
//   POST   /match/v1/results   a match server's final results {port, results}, with the server key in
//                      "X-Server-Key" (403 without the key AcceptServerResults set): the report of the match
//                      placed on that port, listed unprocessed and pushed as "matchComplete" to its human players
//   GET    /match/v1/history/<id>?count=..&skip=..  {"count", "matches"}: the player's finished matches, newest first
//   GET    /match/v1/recentPlayers  the other human players of the player's finished matches, once each
//   GET    /match/v1/ticket         the player's waiting search {"get_id", "players", "type", "status"}; 204 without
//   GET    /match/internal/v1/maps?playerIds=a,b&mode=..&limit=n  per player, the maps of its latest matches
//   GET    /match/v1/stats/<id>     the player's wins by kind of match, kills and most cast card
// Finished matches are those whose reports came (from a match server or AddReport).
// Waiting searches stay waiting until the test places them (Place), fails them or a team search joins them.
// Pushes go to the player's push socket: the one bound by BindPlayer, else the open connection whose token is
// the session cookie the player's last request carried; a push without a socket is only recorded. Pushes may be
// held and released one at a time. Other routes (squads) push through the same channel. Thread-safe.
class MatchmakerRoutes {
public:
    // Where a placed match runs.
    struct Placement {
        std::string Address = "127.0.0.1";
        std::int32_t Port = 0;
        std::string Map = "map_01";
        std::int32_t BalanceVersion = 1;
    };
    struct Search {
        std::string UserId;
        std::string Body; // the POST body as sent
        std::string TicketId;
    };
    // A match under way, as the list of running matches shows it.
    struct RunningMatch {
        std::string Type = "FFA";
        std::vector<std::string> Players;
        // Where it runs; none for a match not placed yet.
        std::optional<Placement> Session;
    };
    struct Push {
        std::string UserId;
        std::string Frame;
        bool Delivered = false; // sent on a socket (false while held or when the player has none)
    };

    explicit MatchmakerRoutes(TestBackend& backend);
    ~MatchmakerRoutes();
    MatchmakerRoutes(const MatchmakerRoutes&) = delete;
    MatchmakerRoutes& operator=(const MatchmakerRoutes&) = delete;
    // Another handle on the same state, for routes that call this one from their own handlers: it keeps the state
    // alive while such a handler runs, in whatever order a test's routes are torn down. It routes nothing itself.
    std::shared_ptr<MatchmakerRoutes> Share() const;

    // The next searches are refused with this status (0: accepted again).
    void RefuseSearches(int status);
    // Places every waiting ticket in one new match: "matchFound" {ticketId, selectedMap}, then "matchStarted"
    // (the placement with every ticket of the match and the player's own session id) to each of its players.
    // The match is listed as running from then on, of its first ticket's type.
    // Returns the match id, empty when nothing waited.
    std::string Place(const Placement& placement);
    // Lists a match as running (a dedicated server's match that no search placed, say); returns its id.
    std::string AddRunningMatch(const RunningMatch& match);
    // The match is over: no longer listed.
    void EndMatch(const std::string& matchId);
    // Ends every waiting search with "matchFailed" {ticketId}.
    void FailWaiting();
    // What the backend does when a squad is all ready: one ticket for its players, "matchSearchStarted" to each.
    std::string StartTeamSearch(const std::vector<std::string>& players, const std::string& matchType = "TEAM3x3");

    // Sends {"type": type, "payload": payload} to the player (payload: JSON text).
    void PushTo(const std::string& userId, const std::string& type, const std::string& payloadJson);
    // Remembers the session cookie a request of the player (its "X-Profile-Id") came with, so that pushes find
    // the player's socket; the routes of this class do it for their own requests.
    void NoteSession(const BackendRequest& request);
    // The player's pushes go to this connection id from now on.
    void BindPlayer(const std::string& userId, std::uint64_t connection);
    // While held, pushes queue; releasing sends the oldest. Unholding sends the queue in order.
    void HoldPushes(bool hold);
    bool ReleaseNextPush();
    std::size_t HeldPushCount() const;

    std::vector<Search> Searches() const;
    std::vector<Push> Pushes() const;
    // The "type"s of the pushes to one player, in order.
    std::vector<std::string> PushTypes(const std::string& userId) const;
    // Tickets searching now.
    std::size_t WaitingCount() const;

    // A match report (JSON object text with its "id") the clients' report checks will find unprocessed.
    void AddReport(const std::string& id, const std::string& reportJson);
    // Match servers that carry this key may hand in their results; none are taken before.
    void AcceptServerResults(const std::string& key);
    // The reports some human player of has not yet marked processed (JSON object texts), in the order they came.
    std::vector<std::string> UnprocessedReports() const;
    // The ids of the reports marked processed by anyone, in the order of their first mark.
    std::vector<std::string> ProcessedReports() const;

private:
    struct State;
    explicit MatchmakerRoutes(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

} // namespace VT
