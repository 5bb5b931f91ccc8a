/*
 * Keeps the per-world registry of networked avatars and announces their creation and destruction.
 * The start callbacks enter an avatar under its net id, RaisePlayerCreated announces it once, and
 * OnDestroy undoes the registration before telling listeners.
 */
#include "match/session/SessionAvatar.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

Engine::PerWorld<std::map<std::uint32_t, Engine::Ref<SessionAvatar>>> SessionAvatar::_playersByNetIds =
    ResetUtility::Register<SessionAvatar, std::map<std::uint32_t, Engine::Ref<SessionAvatar>>>("PlayersByNetIds");
Engine::PerWorld<SessionAvatar::CreatedEvent> SessionAvatar::_onPlayerCreated =
    ResetUtility::Register<SessionAvatar, CreatedEvent>("OnPlayerCreated");
Engine::PerWorld<Engine::Ref<SessionAvatar>> SessionAvatar::_my{Engine::Ref<SessionAvatar>(
    ResetUtility::Register<SessionAvatar, SessionAvatar*>("My", [] { return static_cast<SessionAvatar*>(nullptr); }))};

VT_DESCRIBE(SessionAvatar) {
    t.Property<&SessionAvatar::GetMyForReset, &SessionAvatar::SetMy>("My").Private();
    t.Field<&SessionAvatar::_playersByNetIds>("PlayersByNetIds").Private();
    t.Field<&SessionAvatar::_onPlayerCreated>("OnPlayerCreated").Private();
}

SessionAvatar* SessionAvatar::FindByNetId(std::uint32_t netId) {
    auto found = _playersByNetIds->find(netId);
    return found == _playersByNetIds->end() ? nullptr : found->second.Get();
}

void SessionAvatar::Track() {
    // On a peer that is both server and client both start callbacks come here; the stored id makes
    // the second a no-op. Net id 0 means there is no key yet.
    if (netId() != 0 && _trackedNetId == 0) {
        _trackedNetId = netId();
        (*_playersByNetIds)[_trackedNetId] = this;
    }
}

void SessionAvatar::OnStartServer() {
    Track();
}

void SessionAvatar::RaisePlayerCreated() {
    if (!_created) {
        // Set before the handlers run, so a handler that leads back here cannot raise the event
        // twice.
        _created = true;
        _onPlayerCreated->Invoke(this);
    }
}

void SessionAvatar::OnStartClient() {
    Track();
}

void SessionAvatar::OnDestroy() {
    if (_trackedNetId != 0) {
        auto found = _playersByNetIds->find(_trackedNetId);
        // Erases only its own entry: if another avatar has since been stored under this id, that
        // one stays.
        if (found != _playersByNetIds->end() && found->second.Get() == this) {
            _playersByNetIds->erase(found);
        }
    }
    // Handlers run when the avatar has already left the id map but while the object is whole, so
    // they can still read its user id; My may still return it here.
    OnGameObjectDestroy.Invoke(this);
    if (_my->Get() == this) {
        *_my = nullptr;
    }
    Engine::NetworkBehaviour::OnDestroy();
}

} // namespace VT
