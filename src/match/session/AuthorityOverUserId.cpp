#include "match/session/AuthorityOverUserId.h"

#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/time/Time.h"
#include "match/session/PlayerController.h"

#include <algorithm>
#include <cstddef>

namespace VT {

VT_NETWORK_DESCRIBE(AuthorityOverUserId, Engine::NetworkBehaviour) {
    t.SyncVar("UserId", &AuthorityOverUserId::UserId);
    t.SyncVar("_hasAnyAuthority", &AuthorityOverUserId::_hasAnyAuthority);
    t.ServerOnly(&AuthorityOverUserId::UserIdChangedHandler,
                 "void VT::AuthorityOverUserId::UserIdChangedHandler(std::string)");
    t.ServerOnly(&AuthorityOverUserId::PlayerControllerAddedHandler,
                 "void VT::AuthorityOverUserId::PlayerControllerAddedHandler(VT::PlayerController*)");
    t.ServerOnly(&AuthorityOverUserId::PlayerControllerRemovedHandler,
                 "void VT::AuthorityOverUserId::PlayerControllerRemovedHandler(VT::PlayerController*)");
    t.ServerOnly(&AuthorityOverUserId::PlayerControllersClearedHandler,
                 "void VT::AuthorityOverUserId::PlayerControllersClearedHandler()");
}

void AuthorityOverUserId::Start() {
    _wasServer = isServer();
    if (!_wasServer) {
        // Its Update acts only for the server it started on: one that did not start as the server's never does.
        HoldUpdates(true);
        return;
    }
    PlayerControllersClearedHandler();
    for (const auto& entry : PlayerController::PlayersControllers()) {
        if (PlayerController* controller = entry.Get()) {
            _seenControllers.push_back({controller, controller->UserId()});
            PlayerControllerAddedHandler(controller);
        }
    }
    _oldUserId = UserId;
    _untilCheck = PollInterval;
}

void AuthorityOverUserId::Update() {
    if (!_wasServer || !isServer()) {
        return;
    }
    // Every object with authority runs this every frame, and in the steady state no controller came or went.
    if (PlayerController::PlayersControllersRevision() != _seenRevision) {
        PollRegistry();
    }
    _untilCheck -= Engine::Time::deltaTime();
    if (_untilCheck <= 0) {
        _untilCheck += PollInterval;
        CheckUserIdForChange();
    }
}

bool AuthorityOverUserId::SeenAsListed(const std::vector<Engine::Ref<PlayerController>>& registry) const {
    if (registry.size() != _seenControllers.size()) {
        return false;
    }
    for (std::size_t i = 0; i < registry.size(); ++i) {
        const PlayerController* controller = registry[i].Get();
        if (!controller || controller != _seenControllers[i].Controller.Get()) {
            return false;
        }
    }
    return true;
}

void AuthorityOverUserId::PollRegistry() {
    // Nothing joined or left since the seen list last matched the registry: the two hold the same controllers
    // still, an empty registry an empty list. A controller leaves the registry in its OnDestroy, so none listed
    // has gone without a new revision. Every object with authority asks this every frame, so it is asked first.
    const std::uint64_t revision = PlayerController::PlayersControllersRevision();
    if (revision == _seenRevision) {
        return;
    }
    const auto& registry = PlayerController::PlayersControllers();
    if (registry.empty()) {
        if (!_seenControllers.empty()) {
            _seenControllers.clear();
            PlayerControllersClearedHandler();
        }
        _seenRevision = revision;
        return;
    }
    // The seen list follows the registry's order (both append and erase in place), so in the steady state one
    // pass over both tells that nothing was added or removed.
    if (SeenAsListed(registry)) {
        _seenRevision = revision;
        return;
    }
    auto listed = [&](PlayerController* controller) {
        return std::any_of(registry.begin(), registry.end(), [&](const auto& e) { return e.Get() == controller; });
    };
    // Kept in place: this runs every frame on every object with authority, and in steady state nothing changes.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _seenControllers.size(); ++i) {
        PlayerController* controller = _seenControllers[i].Controller.Get();
        if (controller && listed(controller)) {
            if (kept != i) {
                _seenControllers[kept] = std::move(_seenControllers[i]);
            }
            ++kept;
        } else {
            RemovedUser(_seenControllers[i].UserId);
        }
    }
    _seenControllers.erase(_seenControllers.begin() + static_cast<std::ptrdiff_t>(kept), _seenControllers.end());
    for (const auto& entry : registry) {
        PlayerController* controller = entry.Get();
        const bool known = std::any_of(_seenControllers.begin(), _seenControllers.end(),
                                       [&](const Seen& seen) { return seen.Controller.Get() == controller; });
        if (controller && !known) {
            _seenControllers.push_back({controller, controller->UserId()});
            PlayerControllerAddedHandler(controller);
        }
    }
}

void AuthorityOverUserId::CheckUserIdForChange() {
    if (UserId.Get() != _oldUserId) {
        UserIdChangedHandler(UserId);
    }
    _oldUserId = UserId;
}

void AuthorityOverUserId::Withdraw() {
    Engine::NetworkIdentity* identity = netIdentity();
    if (identity) {
        if (const auto owner = identity->clientAuthorityOwner()) {
            identity->RemoveClientAuthority(owner);
        }
    }
    _hasAnyAuthority = false;
}

void AuthorityOverUserId::Assign(PlayerController& controller) {
    Engine::NetworkIdentity* identity = netIdentity();
    const auto connection = controller.connectionToClient();
    if (identity && connection && identity->AssignClientAuthority(connection)) {
        _hasAnyAuthority = true;
    }
}

void AuthorityOverUserId::UserIdChangedHandler(std::string newValue) {
    if (!ServerGuard(&AuthorityOverUserId::UserIdChangedHandler)) {
        return;
    }
    Withdraw();
    if (newValue.empty()) {
        return;
    }
    for (const auto& entry : PlayerController::PlayersControllers()) {
        if (PlayerController* controller = entry.Get(); controller && controller->UserId() == newValue) {
            Assign(*controller);
            return;
        }
    }
}

void AuthorityOverUserId::PlayerControllerAddedHandler(PlayerController* controller) {
    if (!ServerGuard(&AuthorityOverUserId::PlayerControllerAddedHandler)) {
        return;
    }
    if (!controller || UserId->empty() || controller->UserId() != UserId.Get()) {
        return;
    }
    Withdraw();
    Assign(*controller);
}

void AuthorityOverUserId::PlayerControllerRemovedHandler(PlayerController* controller) {
    if (ServerGuard(&AuthorityOverUserId::PlayerControllerRemovedHandler) && controller) {
        RemovedUser(controller->UserId());
    }
}

void AuthorityOverUserId::RemovedUser(const std::string& userId) {
    if (!UserId->empty() && userId == UserId.Get()) {
        Withdraw();
    }
}

void AuthorityOverUserId::PlayerControllersClearedHandler() {
    if (ServerGuard(&AuthorityOverUserId::PlayerControllersClearedHandler)) {
        Withdraw();
    }
}

} // namespace VT
