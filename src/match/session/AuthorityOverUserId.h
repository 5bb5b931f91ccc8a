#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

class PlayerController;

// Gives the client whose connection controller carries UserId authority over this object, and moves or
// withdraws it as that controller is replaced or goes away. The server decides; clients read the flag.
class AuthorityOverUserId : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(AuthorityOverUserId);

public:
    static constexpr float PollInterval = 1.0F;

    Engine::SyncVar<std::string> UserId;
    Engine::SyncVar<bool> _hasAnyAuthority;

    bool CanHaveAuthority() const { return !UserId->empty(); }
    bool HasAnyAuthority() const { return _hasAnyAuthority; }

    // Server.
    void UserIdChangedHandler(std::string newValue);
    void PlayerControllerAddedHandler(PlayerController* controller);
    void PlayerControllerRemovedHandler(PlayerController* controller);
    void PlayerControllersClearedHandler();
    // The periodic poll of UserId.
    void CheckUserIdForChange();

protected:
    void Start() override;
    void Update() override;

private:
    void Withdraw();
    void Assign(PlayerController& controller);
    // The registry's changes since the last look: the observable collection's added, removed and cleared.
    void PollRegistry();
    // The seen controllers are the registry's, live and in its order: the poll would change nothing.
    bool SeenAsListed(const std::vector<Engine::Ref<PlayerController>>& registry) const;

    std::string _oldUserId;
    bool _wasServer = false;
    // PlayerController::PlayersControllersRevision when the seen list last matched the registry; 0: never.
    std::uint64_t _seenRevision = 0;
    float _untilCheck = PollInterval;
    struct Seen {
        Engine::Ref<PlayerController> Controller;
        std::string UserId;
    };
    void RemovedUser(const std::string& userId);

    std::vector<Seen> _seenControllers;
};

} // namespace VT
