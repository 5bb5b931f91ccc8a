#pragma once

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/tasks/Task.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

// Heals the avatar a little every period on the server: a share of its full health, one point a tick for a
// while after each hit, plus what its regeneration effects add (that healing counts to the rune's total,
// reported to the action log once the effect ends, at death and before the match finishes).
class RegenerationBehaviour : public Engine::NetworkBehaviour, public ARegenerationSwitch {
    VT_NETWORK_CLASS(RegenerationBehaviour);

public:
    // Set by the avatar's template.
    Engine::Ref<DamageAgent> Agent;
    Engine::Ref<VT::Player> OwnPlayer;

    // From the player balance at server start.
    float RegenerationValue = 0;
    float PassiveRegenerationDelay = 0;

    Engine::SyncVar<bool> IsRegenerationActive{true};
    Engine::SyncVar<float> RegenerationPeriod{1};

    void SetRegenerationActive(bool value) override { IsRegenerationActive = value; }
    std::int32_t GetPassiveRegenerationAmount() const;
    void RegenerationRuneReport();
    bool PassiveRegenerationIsDelayed() const { return _passiveRegenerationIsDelayed; }

protected:
    void OnStartServer() override;
    void OnDestroy() override;

private:
    Engine::Task<> RegenerationLoop();
    Engine::Task<> RegerationDelay();
    void Tick();
    void OnDamageReceived(const AttackData& data);
    void OnDied(const DeathData& data);

    std::int32_t _regenAmount = 0;
    std::int32_t _healCounter = 0;
    bool _passiveRegenerationIsDelayed = false;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Model
