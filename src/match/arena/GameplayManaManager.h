#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

namespace VT {

// The match-wide regeneration schedule: on the server, at the moments the game data fixes on the duel clock,
// it speeds up the regeneration of every avatar and announces each speed-up.
class GameplayManaManager : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(GameplayManaManager);

public:
    // The last one woken.
    static GameplayManaManager* Instance() { return _instance->Get(); }

    // The speed-up factor of each point that came due.
    Engine::Event<void(float rate)> OnManaRegenChange;

    // Server: divides every avatar's regeneration rate by rate.
    void ChangeRegenRate(float rate);
    void RpcOnManaRegenChange(float rate);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForSession();
    Engine::Task<> TimePointTask(float mark, float speed);

    static Engine::PerWorld<Engine::Ref<GameplayManaManager>> _instance;
};

} // namespace VT
