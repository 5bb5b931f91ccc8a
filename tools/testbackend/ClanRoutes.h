#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class ChatRoutes;
class InboxRoutes;
class PlayerSockets;
class TestBackend;

// The clan service on a TestBackend: public clans that players found, read, join and leave. A clan's
// members are its chat's members too, and every change of the membership is pushed to the members as
// {"type":"ClanInfoUpdated","payload":{"clanInfo":{...}}} (to a leaver without "clanInfo"). Thread-safe.
//   POST   /clan/v2                  {"name","country","description","owner"}: founds the clan with the owner
//                                    as its director; the owner must be the "X-Profile-Id" (403 otherwise)
//   GET    /clan/v1/<id>             {"Info":{...},"JoinRequests":[],"HelpRequests":[]}; 404 when unknown
//   PUT    /clan/v2/<id>/member      {"playerId","clanId","invoker"}: the caller joins (its session's player, else
//                                    its "X-Profile-Id"; 403 without one: the body's player is not trusted);
//                                    {"status":"JOINED","clan":{...}}; a "PRIVATE" clan only records its request,
//                                    {"status":"REQUESTED","request":{...}} ("REQUEST_ALREADY_SENT" again), and
//                                    tells the clan's chat ("REQUEST", under the request's id)
//   DELETE /clan/v1/<id>/member      the "X-Profile-Id" player leaves
//   GET    /clan/v1                  the clans' infos, filtered by "country.eq", "minLevel.gte" and "name.like"
//                                    (a part of the name, any letter case), then "skip" and "limit"
//   PUT    /clan/v1/<id>             an edit ("EDIT_NAME", "EDIT_DESCRIPTION", "EDIT_ACCESS_TYPE", "EDIT_MIN_LEVEL",
//                                    "EDIT_EMBLEM") or a command ("KICK_MEMBERS", "EDIT_MEMBER_PERMISSIONS",
//                                    "ACCEPT_REQUESTS", "REMOVE_REQUESTS" of waiting join requests, from "ELDER" up);
//                                    400 for another body or an unknown request. 403,
//                                    changing nothing, unless the calling member (as for a join) may: edits from
//                                    "HELPER" up; kicks and role changes only of others of a lower role, to no role
//                                    above its own
//   POST   /clan/v1/<id>/member      a visit: 200
//   POST   /clan/v1/<id>/help/request?type=<card>&grant=<n>  the calling member asks (as for a join; 403 for
//                                    anyone else); the help's id; 429 within the request delay of the member's
//                                    last request (HoldHelpRequestsFor; the built-in balance's 480 minutes at first)
//                                    (400 for more than LimitCardHelp lets one request ask)
//   POST   /clan/v1/<id>/help/<help>?grant=<n>               cards given by the calling member (as for a join; 403 for
//                                    anyone else and for the asker); the help closes once its grant is given (409
//                                    once closed or for more than is left); 429 past the giver's limits for one
//                                    request or for its day (LimitCardHelp); each gift leaves the asker an inbox
//                                    message {"type":"help","grant","helpType"} from the giver (LeaveHelpIn)
class ClanRoutes {
public:
    ClanRoutes(TestBackend& backend, PlayerSockets& sockets, ChatRoutes& chats);
    ~ClanRoutes();
    ClanRoutes(const ClanRoutes&) = delete;
    ClanRoutes& operator=(const ClanRoutes&) = delete;

    // The inbox the gifts of cards are left in; the inbox must outlive the routes.
    void LeaveHelpIn(InboxRoutes& inbox);
    // Letters in the inbox go only from a clan's member to the clan's other members, to the players asking to
    // join it and to those it kicked or turned down; the inbox must outlive the routes.
    void GateLettersIn(InboxRoutes& inbox);
    // The time a member waits between two card requests.
    void HoldHelpRequestsFor(std::chrono::seconds delay);
    // The backend knows neither the players' league stages nor the cards' rarities, so each limit of the card
    // help holds for every stage and rarity: at first the largest the built-in balance gives any of them.
    struct CardHelpLimits {
        std::int64_t MostAsked = 40;      // cards one request asks for
        std::int64_t MostGivenToOne = 10; // cards one giver gives one request
        std::int64_t MostGivenADay = 60;  // cards one giver gives in the 24 hours from its first gift
    };
    void LimitCardHelp(const CardHelpLimits& limits);
    // Another client's join, as its PUT would do it.
    bool Join(const std::string& clanId, const std::string& player);
    std::vector<std::string> ClanIds() const;
    std::vector<std::string> Members(const std::string& clanId) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
