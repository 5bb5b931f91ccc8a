#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VT {

class Player;

// What the match session and the connection controllers need of a hero avatar: its identity and the
// flags the session's start waits on, its win, and its appearance. The networked avatar derives from it
// and keeps the values; the statics are each world's own.
class SessionAvatar : public Engine::NetworkBehaviour {
    VT_REFLECTABLE(SessionAvatar);

public:
    using CreatedEvent = Engine::Event<void(SessionAvatar* avatar)>;

    // Every avatar this peer has on the network, by net id (so in the order the server made them).
    static std::map<std::uint32_t, Engine::Ref<SessionAvatar>>& PlayersByNetIds() { return *_playersByNetIds; }
    // Raised on each peer for each avatar once it has finished its start-up there: from then on it counts
    // as created (the session's players, the scores and the views take it in).
    static CreatedEvent& OnPlayerCreated() { return *_onPlayerCreated; }
    // The avatar this client has authority over; none on a dedicated server.
    static SessionAvatar* My() { return _my->Get(); }
    static SessionAvatar* FindByNetId(std::uint32_t netId);

    // Raised on every peer when the avatar's object is destroyed.
    CreatedEvent OnGameObjectDestroy;

    std::uint32_t AsNetId() const { return netId(); }
    // The avatar as the networked hero avatar, without a type look-up; null for any other kind.
    virtual Player* AsPlayer() { return nullptr; }
    virtual const std::string& UserId() const = 0;
    virtual bool IsBot() const = 0;
    virtual std::int32_t Level() const = 0;
    virtual bool IsConnected() const = 0;
    virtual void SetIsConnected(bool value) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady() const = 0;
    // Server: sets the ready flag.
    virtual void SetIsReady(bool value) = 0;
    // Its damage agent is alive.
    virtual bool IsAlive() const = 0;
    // Server: the win call to every client (and, for a bot, its bot-win event).
    virtual void Win() = 0;
    // Client: the appear animation and the model's appearance.
    virtual void Appear() = 0;

protected:
    SessionAvatar() = default;

    // Call from the overrides: the avatar joins PlayersByNetIds on every role; at destruction it leaves it,
    // raises OnGameObjectDestroy and stops being My.
    void OnStartServer() override;
    void OnStartClient() override;
    void OnDestroy() override;
    static void SetMy(SessionAvatar* avatar) { *_my = avatar; }
    // Raises OnPlayerCreated for this avatar, once.
    void RaisePlayerCreated();

private:
    static SessionAvatar* GetMyForReset() { return _my->Get(); }
    void Track();

    static Engine::PerWorld<std::map<std::uint32_t, Engine::Ref<SessionAvatar>>> _playersByNetIds;
    static Engine::PerWorld<CreatedEvent> _onPlayerCreated;
    static Engine::PerWorld<Engine::Ref<SessionAvatar>> _my;
    std::uint32_t _trackedNetId = 0;
    bool _created = false;
};

} // namespace VT
