#pragma once

// The parts of the avatar object that the avatar itself reads. The subsystems that own them (the damage
// pipeline, the bot controller, the match HUD) derive their components from these.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"

#include <cstdint>
#include <string>

namespace VT {

// Health, lives and death of a unit.
class ADamageAgent : public Engine::NetworkBehaviour {
public:
    virtual bool IsAlive() const = 0;
    virtual std::int32_t LifesLeft() const = 0;
    // A duel knock-down that waits to stand up again.
    virtual bool IsDuelResurrecting() const = 0;

protected:
    ADamageAgent() = default;
};

// The avatar's bot control: whether a bot drives it, and the bot's name.
class PlayerAIController : public Engine::MonoBehaviour {
public:
    bool IsBot = false;
    bool IsIdle = false;
    std::string Nickname;
};

// The match HUD of the session, present on every peer (a stand-in on the headless server): the avatars'
// start-up waits for it before they count as created.
class GameSessionUI : public Engine::MonoBehaviour {
public:
    static GameSessionUI* Instance() { return _instance->Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<GameSessionUI>> _instance;
};

} // namespace VT
