/*
 * Links a pooled projectile to the spell that fired it and carries that spell's damage, pushes and
 * events across the network. Setting the spell stores both the local reference and the net id; the
 * getter works the other way and finds the spell from the id on peers that only received that.
 * Data, Owner and OwnerId go through the getter, so they give null or 0 until the spell is known.
 * The Invoke methods pair a local raise with an RPC, whose handler raises the same event on peers
 * that aren't the server.
 */
#include "match/spells/projectiles/PooledProjectileModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/PlayerForceController.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT::Gameplay::Abilities {

using Gameplay::Model::DamageAgent;

// The handlers this class gives to SendRpc are all registered here; a new networked event needs
// its entry too.
VT_NETWORK_DESCRIBE(PooledProjectileModel, Engine::NetworkBehaviour) {
    t.SyncVar("AbilityId", &PooledProjectileModel::AbilityId);
    t.ClientRpc("RpcOnProjectileShoot", &PooledProjectileModel::RpcOnProjectileShoot).Channel(0);
    t.ClientRpc("RpcOnProjectileImpact", &PooledProjectileModel::RpcOnProjectileImpact).Channel(0);
    t.ClientRpc("RpcOnProjectileDestroy", &PooledProjectileModel::RpcOnProjectileDestroy).Channel(0);
    t.ClientRpc("RpcRecolor", &PooledProjectileModel::RpcRecolor).Channel(0);
    t.ClientRpc("RpcOnMaxDistanceReached", &PooledProjectileModel::RpcOnMaxDistanceReached).Channel(0);
    t.ClientRpc("RpcOnReflect", &PooledProjectileModel::RpcOnReflect).Channel(0);
}

AbilityModel* PooledProjectileModel::FindAbility(std::uint32_t netId) const {
    Engine::NetworkIdentity* identity = netIdentity();
    if (!identity || netId == 0) {
        return nullptr;
    }
    Engine::GameObject* object = nullptr;
    // The server's table is asked first, so on a host the server's object wins. The client's table
    // serves when there is no server here or it doesn't know the id.
    if (Engine::NetworkServer* server = identity->server()) {
        object = server->FindLocalObject(netId);
    }
    if (!object) {
        if (Engine::NetworkClient* client = identity->client()) {
            object = client->FindLocalObject(netId);
        }
    }
    return object ? object->GetComponent<AbilityModel>() : nullptr;
}

AbilityModel* PooledProjectileModel::Ability() {
    // A lookup that finds nothing leaves the reference null, so the next call tries again until
    // the spell has turned up on this peer.
    if (!_ability && AbilityId.Get() != 0) {
        _ability = FindAbility(AbilityId);
    }
    return _ability.Get();
}

void PooledProjectileModel::TakeFor(AbilityModel& ability, Engine::Ref<AuthorityOverUserId>& authority) {
    // The reference belongs to the caller, so a component once found is reused on later shots.
    if (!authority) {
        authority = GetComponent<AuthorityOverUserId>();
    }
    // Set before Owner() is asked, because Owner() goes through the spell and would otherwise give
    // the last shot's caster.
    Ability(&ability);
    VT::Player* owner = Owner();
    if (owner && authority && isServer()) {
        authority->UserId = owner->UserId();
    }
}

void PooledProjectileModel::ReplayShot(std::uint32_t abilityId, Engine::Vector3 position, Engine::Vector3 direction) {
    // On a host the server side has already made this shot, and a second Shoot would restart it.
    if (isServer()) {
        return;
    }
    if (AbilityModel* ability = FindAbility(abilityId)) {
        Shoot(*ability, position, direction);
    }
}

void PooledProjectileModel::Ability(AbilityModel* ability) {
    // Both are written together, so the getter can't go on serving the cached spell of an earlier
    // shot. Null sets the id to 0, which FindAbility treats as none.
    _ability = ability;
    AbilityId = ability ? ability->netId() : 0;
}

std::shared_ptr<PooledProjectileModel::CardData> PooledProjectileModel::Data() {
    AbilityModel* ability = Ability();
    return ability ? ability->Data() : nullptr;
}

VT::Player* PooledProjectileModel::Owner() {
    AbilityModel* ability = Ability();
    return ability ? ability->Owner() : nullptr;
}

std::uint32_t PooledProjectileModel::OwnerId() {
    VT::Player* owner = Owner();
    return owner ? owner->AsNetId() : 0;
}

// Starts the wait as a coroutine of its own; code already inside one awaits the routine directly,
// as ProjectileModel::DestroyRoutine does.
void PooledProjectileModel::WaitAndMakeAvailable(float delay) {
    StartCoroutine(WaitAndMakeAvailableRoutine(delay));
}

Engine::Task<> PooledProjectileModel::WaitAndMakeAvailableRoutine(float delay) {
    co_await Engine::WaitForSeconds(delay);
    _isAvailable = true;
}

std::int32_t PooledProjectileModel::DamageOther(DamageAgent& attacked, std::optional<std::int32_t> damage,
                                                std::optional<Engine::Vector3> attackPoint,
                                                std::optional<Engine::Vector3> force, bool addModifier, bool isCrit) {
    return DamageOther(attacked.AsNetId(), damage, attackPoint, force, addModifier, isCrit);
}

std::int32_t PooledProjectileModel::DamageOther(std::uint32_t attackedId, std::optional<std::int32_t> damage,
                                                std::optional<Engine::Vector3> attackPoint,
                                                std::optional<Engine::Vector3> force, bool addModifier, bool isCrit) {
    AbilityModel* ability = Ability();
    VT::Player* owner = Owner();
    auto* agent = owner ? dynamic_cast<DamageAgent*>(owner->DamageAgent.Get()) : nullptr;
    const std::shared_ptr<CardData> card = Data();
    // Without the spell, the caster's damage agent or the card there is no attack, and the damage
    // dealt is 0.
    if (!ability || !agent || !card) {
        return 0;
    }
    // The optionals are tested for presence, not value: a given damage of 0 stays 0 and doesn't
    // fall back to the spell's damage.
    return agent->AttackOther(attackedId, damage ? *damage : ability->Damage(), card->Id, DamageReason::Weapon,
                              card->NameId(), attackPoint ? *attackPoint : transform().position(), ability->CardLevel(),
                              force ? *force : Engine::Vector3::zero, addModifier, isCrit);
}

void PooledProjectileModel::Push(DamageAgent& target, Engine::Vector3 force, const std::string& source) {
    if (!isServer() || target.IsGodlike) {
        return;
    }
    if (auto* forces = target.GetComponent<VT::PlayerForceController>()) {
        forces->AddImpulseOnServer(force, source);
    }
}

void PooledProjectileModel::InvokeOnProjectileShoot(const CastData& data, Threshold threshold) {
    // Both lambdas capture the data by reference, so InvokeEvent has to run them before this
    // method returns. The same holds for the events below that carry data.
    InvokeNetworked([&] { OnProjectileShoot.Invoke(data); },
                    [&] { SendRpc(&PooledProjectileModel::RpcOnProjectileShoot, data); }, threshold);
}

void PooledProjectileModel::InvokeOnProjectileImpact(const HitData& data, Threshold threshold) {
    InvokeNetworked([&] { OnProjectileImpact.Invoke(data); },
                    [&] { SendRpc(&PooledProjectileModel::RpcOnProjectileImpact, data); }, threshold);
}

void PooledProjectileModel::InvokeOnProjectileDestroy(const DestroyData& data, Threshold threshold) {
    InvokeNetworked([&] { OnProjectileDestroy.Invoke(data); },
                    [&] { SendRpc(&PooledProjectileModel::RpcOnProjectileDestroy, data); }, threshold);
}

void PooledProjectileModel::InvokeRecolor(std::uint32_t id, Threshold threshold) {
    InvokeNetworked([&] { Recolor.Invoke(id); }, [&] { SendRpc(&PooledProjectileModel::RpcRecolor, id); }, threshold);
}

void PooledProjectileModel::InvokeOnMaxDistanceReached(Threshold threshold) {
    InvokeNetworked([&] { OnMaxDistanceReached.Invoke(); },
                    [&] { SendRpc(&PooledProjectileModel::RpcOnMaxDistanceReached); }, threshold);
}

void PooledProjectileModel::InvokeOnReflect(Threshold threshold) {
    InvokeNetworked([&] { OnReflect.Invoke(); }, [&] { SendRpc(&PooledProjectileModel::RpcOnReflect); }, threshold);
}

// A host raised the event already when it sent the call.
void PooledProjectileModel::RpcOnProjectileShoot(CastData data) {
    if (!isServer()) {
        OnProjectileShoot.Invoke(data);
    }
}

void PooledProjectileModel::RpcOnProjectileImpact(HitData data) {
    if (!isServer()) {
        OnProjectileImpact.Invoke(data);
    }
}

void PooledProjectileModel::RpcOnProjectileDestroy(DestroyData data) {
    if (!isServer()) {
        OnProjectileDestroy.Invoke(data);
    }
}

void PooledProjectileModel::RpcRecolor(std::uint32_t id) {
    if (!isServer()) {
        Recolor.Invoke(id);
    }
}

// Brings just the event; what happens to the projectile at its range limit is decided on the
// server, in ProjectileModel::FixedUpdate.
void PooledProjectileModel::RpcOnMaxDistanceReached() {
    if (!isServer()) {
        OnMaxDistanceReached.Invoke();
    }
}

// Brings just the event; ProjectileModel sends the new flight itself in its own RpcReflect.
void PooledProjectileModel::RpcOnReflect() {
    if (!isServer()) {
        OnReflect.Invoke();
    }
}

} // namespace VT::Gameplay::Abilities
