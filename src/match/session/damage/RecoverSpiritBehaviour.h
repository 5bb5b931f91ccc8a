#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
class LineRenderer;
class ParticleSystem;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

// The link drawn between a spirit and an ally that helps it back, with particles at both ends and a looping
// sound; pooled per world and reused. Its parts are presentation: it builds plain ones when the template
// gives none.
class SpiritBoostVisuals : public Engine::MonoBehaviour {
public:
    static constexpr const char* BoostSoundPath = "event:/PLAYER/death/spirit_ally_boost";

    std::vector<Engine::Ref<Engine::LineRenderer>> Links;
    Engine::Ref<Engine::ParticleSystem> CasterParticles;
    Engine::Ref<Engine::ParticleSystem> TargetParticles;
    Engine::Ref<DamageAgent> Caster;
    Engine::Ref<DamageAgent> Target;

    bool IsActive() const { return _active; }
    void Initialize(DamageAgent& caster, DamageAgent& target);
    void Switch(bool enabled);
    void CleanUp();
    void InitSound(const Engine::GameObject& object);
    void ClearSound();
    // Empty while the sound bank has no such event.
    const Engine::EventInstance& BoostSound() const { return _boostSound; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _active = false;
    Engine::EventInstance _boostSound;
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
    void OnDied(const DeathData& data);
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
