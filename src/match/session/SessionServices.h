#pragma once

#include "data/messages/ChatTypeHelper.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/KnownPlayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class ProfileModel;
using PlayerStatus = DataContainers::PlayerStatus;

// What the match server asks of the backend's profile and player-status services. The match holds it
// through MatchServices; without one it asks nothing.
class IMatchBackend {
public:
    using ProfilesCallback = std::function<void(bool success, std::vector<std::shared_ptr<ProfileModel>> profiles)>;
    using StatusesCallback =
        std::function<void(bool success, std::vector<std::pair<std::string, PlayerStatus>> statuses)>;

    virtual ~IMatchBackend() = default;
    virtual void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) = 0;
    virtual void GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) = 0;
    virtual void GetPlayerStatuses(std::vector<std::string> userIds, StatusesCallback callback) = 0;
    virtual void SetPlayerStatus(const std::string& userId, PlayerStatus status) = 0;

    // Raised for every user profile the profile service receives.
    Engine::Event<void(std::string userId, std::shared_ptr<ProfileModel> profile)> OnUserProfileReceived;
};

// The hosting service's player sessions, on a match server that runs under it.
class IPlayerSessionGate {
public:
    virtual ~IPlayerSessionGate() = default;
    // Whether the service accepts the player session for that user.
    virtual bool AcceptPlayerSession(const std::string& playerSessionId, const std::string& userId) = 0;
};

// Where the client stands in its application stage transitions: the connection controller sends its
// readiness again after each one.
class IStageWatch {
public:
    virtual ~IStageWatch() = default;
    virtual bool IsTransitionInProgress() const = 0;
    Engine::Event<void()> TransitionFinished;
};

// The arena's set-up as the session drives it.
class ILevelConfigurator {
public:
    virtual ~ILevelConfigurator() = default;
    virtual void SetupLevel(std::int32_t gameModeType) = 0;
    // Client: the objects kept disabled until the fight starts.
    virtual void EnableStartEnablingObjects() = 0;
};

// The expected participants a start-up hands the server's session; without them it accepts arrivals
// through its game mode.
struct ParticipantList {
    KnownPlayers Players;
    bool FillBots = false;
};

// The services of the match in this world. Empty members: none (no backend, not under the hosting service,
// a stage watch that reports no transition).
struct MatchServices {
    std::shared_ptr<IMatchBackend> Backend;
    std::shared_ptr<IPlayerSessionGate> PlayerSessions;
    std::function<std::unique_ptr<IStageWatch>()> MakeStageWatch;
    std::shared_ptr<ILevelConfigurator> LevelConfigurator;
    // Server: asked once the session has its game mode; a list makes the session take only those listed.
    std::function<std::optional<ParticipantList>()> ExpectedParticipants;
    // The signed-in player's user id, which the client's controller announces.
    std::function<std::string()> LocalUserId;
    // Client: stops this peer's match networking once the match has ended; without one, the process's
    // connection manager stops its host or client.
    std::function<void()> StopNetworking;
    // Server setting: a remote client's developer commands (force end, crash) are obeyed only when set.
    bool AllowDeveloperCommands = false;
    // Server: quits the server application; without one, the engine's application quits.
    std::function<void()> QuitServer;

    static MatchServices& Current() { return *_current; }

private:
    static inline Engine::PerWorld<MatchServices> _current;
};

} // namespace VT
