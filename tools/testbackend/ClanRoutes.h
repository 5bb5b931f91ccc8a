#pragma once

#include <memory>
#include <string>
#include <vector>

namespace VT {

class ChatRoutes;
class PlayerSockets;
class TestBackend;

// The clan service on a TestBackend: public clans that players found, read, join and leave. A clan's
// members are its chat's members too, and every change of the membership is pushed to the members as
// {"type":"ClanInfoUpdated","payload":{"clanInfo":{...}}} (to a leaver without "clanInfo"). Thread-safe.
//   POST   /clan/v2                  {"name","country","description","owner"}: founds the clan with the owner
//                                    as its director; the owner must be the "X-Profile-Id" (403 otherwise)
//   GET    /clan/v1/<id>             {"Info":{...},"JoinRequests":[],"HelpRequests":[]}; 404 when unknown
//   PUT    /clan/v2/<id>/member      {"playerId","clanId","invoker"}: joins; {"status":"JOINED","clan":{...}}
//   DELETE /clan/v1/<id>/member      the "X-Profile-Id" player leaves
class ClanRoutes {
public:
    ClanRoutes(TestBackend& backend, PlayerSockets& sockets, ChatRoutes& chats);
    ~ClanRoutes();
    ClanRoutes(const ClanRoutes&) = delete;
    ClanRoutes& operator=(const ClanRoutes&) = delete;

    // Another client's join, as its PUT would do it.
    bool Join(const std::string& clanId, const std::string& player);
    std::vector<std::string> ClanIds() const;
    std::vector<std::string> Members(const std::string& clanId) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
