#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class ChatRoutes;
class MatchmakerRoutes;
class ProfileRoutes;
class TestBackend;

// The backend's squads on a started test backend, for the player of each request's "X-Profile-Id":
//   PUT    /squad/v1/readiness            {"ready", "balanceVersion", "pings"}; makes a squad of the player when
//                                        the player is in none
//   PUT    /squad/v1/leader               {"leader": id}, a member
//   POST   /squad/v1/invite               {"friendId": id}: "squadInvite" {"squad"} pushed to the friend; 403
//                                        when the squad is full, the caller is not its leader or the friend has
//                                        team battles locked
//   PUT    /squad/v1/{squad}/invite       accepts: 404 no such squad or invitation, 403 full, 409 in a squad
//   DELETE /squad/v1/{squad}/invite       declines
//   PUT    /squad/v1/{squad}/player       joins (as accepting, without an invitation)
//   DELETE /squad/v1/{squad}/player/{id}  leaves or kicks; the last member's leaving ends the squad
//   GET    /squad/v1/list?players=a,b     the squads of those players (a JSON array of squad records)
//   GET    /squad/v1/invites              the ids of the squads that invite the player
// Every change pushes "squadCurrent" {"squad": record} to each member ({"squad": null} to one who left). When a
// change leaves every member ready and no invitation open, the matchmaker starts the squad's team search.
// Thread-safe.
class SquadRoutes {
public:
    // With chats, a squad's chat ("squad", its id) is open to its members, and to nobody once it ends.
    SquadRoutes(TestBackend& backend, MatchmakerRoutes& matchmaker, ChatRoutes* chats = nullptr);
    ~SquadRoutes();
    SquadRoutes(const SquadRoutes&) = delete;
    SquadRoutes& operator=(const SquadRoutes&) = delete;

    using TeamBattleLookup = std::function<bool(const std::string& userId)>;
    // The stored profile's "TeamBattleUnlocked" (false where missing).
    static bool TeamBattleUnlocked(const ProfileRoutes& profile);
    // Who may be invited; without it every player may.
    void SetTeamBattleUnlocked(TeamBattleLookup lookup);

    // The squad record (JSON text) the player is in; empty when none.
    std::string SquadOf(const std::string& userId) const;
    // The ticket ids of the team searches started so far.
    std::vector<std::string> TeamTickets() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
