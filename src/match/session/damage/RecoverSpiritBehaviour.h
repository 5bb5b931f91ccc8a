#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

// The link drawn between a spirit and an ally that helps it back; pooled per world and reused.
class SpiritBoostVisuals : public Engine::MonoBehaviour {
public:
    Engine::Ref<DamageAgent> Caster;
    Engine::Ref<DamageAgent> Target;
    bool IsActive() const { return _active; }
    void Initialize(DamageAgent& caster, DamageAgent& target);
    void CleanUp();

private:
    bool _active = false;
};

// Counts a team-battle spirit's way back to life: the timer runs faster while living allies stand near, a
// link joins the spirit to each of them, and at zero the damage agent resurrects the avatar. Runs on the
// server and every client; only the server's resurrection takes effect.
class RecoverSpiritBehaviour : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(RecoverSpiritBehaviour);

public:
    // Set by the avatar's template.
    Engine::Ref<DamageAgent> Agent;
    Engine::Ref<VT::Player> OwnPlayer;
    Engine::Event<void()> OnResurrectPrepare;

    static std::vector<Engine::Ref<SpiritBoostVisuals>>& Visuals() { return *_visuals; }

    float ResurrectTime() const { return _resurrectTime; }
    float ResurrectMultiplier() const { return _resurrectMultiplier; }
    bool IsSpirit() const { return _isSpirit; }
    std::size_t AssistingCount() const { return _agentsInRange.size(); }

    void PlayerWin();
    void CmdPlayerWin();
    float GetMultiplier(std::size_t assisting) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void OnAgentBecameSpirit(SpiritData data);
    void OnDied(DeathData data);
    void CleanUpAll();
    void Resurrect();
    void BoostRecover();
    void Recover();
    bool InRecoveryRange(DamageAgent& agent) const;
    void AddLinkFor(DamageAgent& agent);
    void RemoveLinkFor(DamageAgent& agent);
    SpiritBoostVisuals& GetOrCreateNewVisual();

    static Engine::PerWorld<std::vector<Engine::Ref<SpiritBoostVisuals>>> _visuals;

    Engine::SyncVar<float> _resurrectTime;
    Engine::SyncVar<float> _resurrectMultiplier{1};
    float _beforeResurrectTime = 0.25F;
    std::vector<Engine::Ref<DamageAgent>> _friendlyAgents;
    std::vector<Engine::Ref<DamageAgent>> _agentsInRange;
    bool _useBoostRecovery = false;
    bool _useScalingMultiplier = false;
    bool _prepared = false;
    float _boostMultiplier = 1;
    float _recoveryRange = 0;
    bool _isSpirit = false;
    bool _active = false;
};

} // namespace VT::Gameplay::Model
