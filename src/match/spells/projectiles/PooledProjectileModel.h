#pragma once

// The base of every networked shot a projectile spell fires from its pool: the link to the spell that fired
// it (replicated as the spell's net id), the availability flag the pool reads, the damage and push that go
// through the caster's damage agent and force controller, and the six projectile events.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/NetworkedEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VT {
class AuthorityOverUserId;
class Player;
} // namespace VT

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

class PooledProjectileModel : public Engine::NetworkBehaviour, public IAbilityRecolor {
    VT_NETWORK_CLASS(PooledProjectileModel);

public:
    using Threshold = NetworkedEvent::Threshold;
    using CardData = DataContainers::WeaponCardServerData;

    // Synchronised: the net id of the spell that owns this projectile; 0 = none.
    Engine::SyncVar<std::uint32_t> AbilityId;

    Engine::Event<void(CastData data)> OnProjectileShoot;
    Engine::Event<void(HitData data)> OnProjectileImpact;
    Engine::Event<void(DestroyData data)> OnProjectileDestroy;
    Engine::Event<void(std::uint32_t id)> Recolor;
    Engine::Event<void()> OnMaxDistanceReached;
    Engine::Event<void()> OnReflect;

    // True while the pool may hand the projectile out (meaningful on the server).
    bool IsAvailable() const { return _isAvailable; }

    // The spell, looked up by AbilityId once and cached; null while the id is 0 or unknown here.
    AbilityModel* Ability();
    void Ability(AbilityModel* ability);
    std::shared_ptr<CardData> Data();
    virtual VT::Player* Owner();
    std::uint32_t OwnerId();

    // Fires the projectile for the spell from the position along the direction (server).
    virtual void Shoot(AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) = 0;

    // The pool hands the projectile out.
    void Reserve() { _isAvailable = false; }
    void WaitAndMakeAvailable(float delay);
    Engine::Task<> WaitAndMakeAvailableRoutine(float delay);

    // Server: the caster's attack on the unit; the spell's damage, this projectile's position and no force
    // unless given. The damage dealt.
    std::int32_t DamageOther(Gameplay::Model::DamageAgent& attacked, std::optional<std::int32_t> damage = {},
                             std::optional<Engine::Vector3> attackPoint = {}, std::optional<Engine::Vector3> force = {},
                             bool addModifier = true, bool isCrit = false);
    std::int32_t DamageOther(std::uint32_t attackedId, std::optional<std::int32_t> damage = {},
                             std::optional<Engine::Vector3> attackPoint = {}, std::optional<Engine::Vector3> force = {},
                             bool addModifier = true, bool isCrit = false);
    // Server: an impulse on the unit's force controller; nothing on a client, on a godlike unit or without one.
    void Push(Gameplay::Model::DamageAgent& target, Engine::Vector3 force, const std::string& source);

    void InvokeOnProjectileShoot(const CastData& data, Threshold threshold);
    void InvokeOnProjectileImpact(const HitData& data, Threshold threshold);
    void InvokeOnProjectileDestroy(const DestroyData& data, Threshold threshold);
    void InvokeRecolor(std::uint32_t id, Threshold threshold);
    void InvokeOnMaxDistanceReached(Threshold threshold);
    void InvokeOnReflect(Threshold threshold);

    void AddRecolorHandler(RecolorHandler handler) override { Recolor.Subscribe(std::move(handler)); }
    void RemoveRecolorHandler(const RecolorHandler& handler) override { Recolor.Unsubscribe(handler); }

    void RpcOnProjectileShoot(CastData data);
    void RpcOnProjectileImpact(HitData data);
    void RpcOnProjectileDestroy(DestroyData data);
    void RpcRecolor(std::uint32_t id);
    void RpcOnMaxDistanceReached();
    void RpcOnReflect();

protected:
    void SetIsAvailable(bool value) { _isAvailable = value; }
    void InvokeNetworked(const std::function<void()>& local, const std::function<void()>& networked,
                         Threshold threshold) const {
        NetworkedEvent::InvokeEvent(*this, local, networked, threshold);
    }
    // The spell with that net id on this peer (the server's when it runs one).
    AbilityModel* FindAbility(std::uint32_t netId) const;
    // A shot's start on every peer: it belongs to the spell and, on the server, the caster's client gets
    // authority over the object (the object's authority component, looked up while not found).
    void TakeFor(AbilityModel& ability, Engine::Ref<AuthorityOverUserId>& authority);
    // A client that is not also the server replays the server's shot with the spell of that net id.
    void ReplayShot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction);

private:
    Engine::Ref<AbilityModel> _ability;
    bool _isAvailable = true;
};

} // namespace VT::Gameplay::Abilities
