#pragma once

// The mana channel on the caster: after the base cast the caster stands still and channels for the card's
// duration. The owning player's client runs the channel's clock and asks the server for each point of mana
// and for the completion bonus; the server bounds what it grants by its own clock, ends a channel the client
// never ends, and tells every client of every end.

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>
#include <vector>

namespace Engine {
class ParticleSystem;
}

namespace VT::Gameplay::Abilities {

class EvocationAbility : public AbilityModel {
    VT_NETWORK_CLASS(EvocationAbility);

public:
    // How far past the channel's duration the server waits for the owner's end before it ends the channel.
    static constexpr float EndMargin = 1.0F;
    // The mana points granted may run this share of an interval ahead of the server's clock (frame jitter).
    static constexpr float TickTolerance = 0.25F;

    // Template values.
    Engine::Ref<Engine::ParticleSystem> _completedEffect;
    float _bonusMana = 5.0F;
    std::vector<std::int32_t> _damageTreshold;

    std::int32_t damageAccumulated = 0;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Interrupt() override;
    void AccumulateDamage(const Gameplay::Model::AttackData& data);
    void InterruptEvocation(const Gameplay::Model::DeathData& data);
    void AddMana(std::int32_t mana);

    void CmdOnCastEnd();
    void CmdAddMana(std::uint32_t mana);
    void RpcSetCastingPlayer();
    void RpcOnCastEnd();

private:
    Engine::Task<> CastEvocation();
    void OnCastEnd();
    // The server's end of a channel: the movement block off, the cast effect stopped, every client told.
    void EndOnServer();
    void SetMovementBlock(bool blocked);
    void StopCastParticleEffect();
    void Unsubscribe();
    float Duration();
    void ChangeOwnerMana(std::int32_t mana);

    Engine::TaskHandle _channel;
    bool _subscribed = false;
    bool _channelling = false;
    // Server: the running channel's start (match time), the mana points granted and whether the bonus was.
    float _channelStart = 0;
    std::int32_t _granted = 0;
    bool _bonusGranted = false;
};

} // namespace VT::Gameplay::Abilities
