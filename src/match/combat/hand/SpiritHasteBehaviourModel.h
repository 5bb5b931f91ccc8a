#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

// A spirit's haste on demand: the owning client asks (the HUD button), the server adds the spirit haste
// modifier when its own copy of the state allows it. Every peer follows spirit form and resurrection from
// the damage agent's events, and measures the cooldown on its own clock.
class SpiritHasteBehaviourModel : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(SpiritHasteBehaviourModel);

public:
    Engine::Event<void(bool enabled)> HasteEnabled;

    bool IsHasteEnabled() const { return _isHasteEnabled; }
    bool IsCoolingDown() const;
    // Not clamped: above 1 once the cooldown is over.
    float CoolDownCompletionRate() const;
    // Client: the button's request.
    void ActivateSpiritHaste();
    // Server (bots call it directly).
    void DoActivateSpiritHaste();
    void DisableHaste();

    void CmdDoActivateSpiritHaste();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnBecameSpirit(SpiritData data);
    void OnResurrect(std::vector<std::uint32_t> helpers);
    void SetEnabled(bool enabled);

    Engine::Ref<Player> _player;
    float _cooldownTime = 0;
    float _timeSinceLastUsed = 0;
    bool _isHasteEnabled = false;
};

} // namespace VT::Gameplay::Model
