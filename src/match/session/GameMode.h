#pragma once

#include "data/records/GameModeType.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "match/session/KnownPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Transform;
}

namespace VT {

class Player;
class PlayerController;
class SessionAvatar;

// One kind of match, placed in the match scene: its timings and player limit, and the rules that differ
// between kinds. The session enables the one whose type is the match's and calls these operations on the
// server. The base wins never, accepts nobody, names bots "bot" plus four digits and puts everyone on a
// team of their own; its set-up of an entering avatar gives it the health of its level, forbids attacking,
// freezes it for the spawn and spawns it where it stands.
class GameMode : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(GameMode);

public:
    Engine::SyncVar<std::int32_t> _type;
    float _fullCreatedDuration = 30;
    float _fullPreStartDuration = 3;
    float _fullGameDuration = 0;
    float _fullPreFinishDuration = 0;
    float _fullFinishDuration = 0;
    std::int32_t _maximumPlayerCount = 6;

    std::int32_t Type() const { return _type; }
    float FullCreatedDuration() const { return _fullCreatedDuration; }
    float FullPreStartDuration() const { return _fullPreStartDuration; }
    float FullGameDuration() const { return _fullGameDuration; }
    float FullPreFinishDuration() const { return _fullPreFinishDuration; }
    float FullFinishDuration() const { return _fullFinishDuration; }
    std::int32_t MaximumPlayerCount() const { return _maximumPlayerCount; }

    virtual bool CheckWin();
    // Places an avatar that has its team and sets it up for the fight.
    virtual void InitialPlayer(Player& avatar);
    virtual void AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller);
    virtual void Spawn(Player& avatar, Engine::Vector3 position, Engine::Quaternion rotation);
    // The bot's user id is "bot" and four digits, drawn again while a known player holds it.
    virtual std::shared_ptr<KnownPlayer> AddBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                                bool autoShoot);
    virtual void AssignTeams(KnownPlayers& knownPlayers);

protected:
    // Requests the battle profile (or the plain profile) of a newly accepted user; the answer reaches the
    // session through the backend's profile event.
    static void RequestProfile(const std::string& userId, bool battleProfile);
    static bool IsKnown(const KnownPlayers& knownPlayers, const std::string& userId);
    // A known user takes part; a new one is added on a team of its own while the list has room (then `added`
    // runs on it) and takes part, else it watches.
    void AcceptWhileRoom(KnownPlayers& knownPlayers, PlayerController& controller,
                         const std::function<void(KnownPlayer& player)>& added) const;
    // Places the avatar at a spawn point the spawner hands out (for a team or not), taking its slot.
    // None when there is no spawner.
    static Engine::Transform* TakeSpawn(Player& avatar, bool forTeam, std::int32_t teamSpawnNumber, bool shuffle);
    // The session's one living avatar; none when no session, nobody or several are alive.
    static SessionAvatar* SoleSurvivor();
};

} // namespace VT
