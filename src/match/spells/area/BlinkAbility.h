#pragma once

// The blink spell: the caster vanishes and reappears toward the aimed point, never farther than the card's
// maximum distance, never on an obstacle and never out of the arena, and a damage wave goes off where it
// left. The server decides and teleports; the clients hear the vanishing, the arrival and the wave.

#include "engine/tasks/TaskScheduler.h"
#include "match/spells/AbilityModel.h"

namespace VT::DataContainers {
class RagDollDataModule;
}

namespace VT::Gameplay::Abilities {

class BlinkAbility : public AbilityModel {
    VT_NETWORK_CLASS(BlinkAbility);

public:
    Engine::Event<void(Engine::Vector3 position)> OnInBlink;
    Engine::Event<void(Engine::Vector3 position)> OnOutBlink;
    Engine::Event<void()> OnActivateWave;

    // Set by the template: the layers on which a blink must not end.
    int SceneBoundsMask = 0;
    // Between vanishing and reappearing.
    float delay = 0.25F;
    float _aimSightRadius = 1.0F;

    // The aim marker's size (the wave's radius is the card's).
    float Radius() const override { return _aimSightRadius; }
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;

    // Server: where a blink from that point toward that point ends.
    Engine::Vector3 BlinkTarget(Engine::Vector3 from, Engine::Vector3 to) const;
    Engine::Task<> Blink(Engine::Vector3 from, Engine::Vector3 to);
    Engine::Task<> DamageWave(Engine::Vector3 castPosition);
    void DealDamage(Gameplay::Model::DamageAgent& agent, Engine::Vector3 castPosition);

    void RpcResetVelocity();
    void RpcActivateWave();
    void RpcSpawnInOutEffect(Engine::Vector3 positionIn, Engine::Vector3 positionOut);

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;

private:
    bool IsObstacle(Engine::Vector3 point) const;
    Engine::Task<> OutEffectAfterDelay(Engine::Vector3 position);
    void ResetCasterVelocity();

    const DataContainers::RagDollDataModule* _ragDollData = nullptr;
    Engine::TaskHandle _pendingOutEffect;
};

} // namespace VT::Gameplay::Abilities
