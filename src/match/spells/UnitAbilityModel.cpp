/*
 * Caches the owner's selector in Initialize, lets the base cast finish, then sends the selector's
 * target to one of the two subclass hooks. Status changes take a separate path: a local raise and
 * an RPC send are both handed to InvokeNetworked with the caller's threshold.
 */
#include "match/spells/UnitAbilityModel.h"

#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

namespace VT::Gameplay::Abilities::Model {

VT_NETWORK_DESCRIBE(UnitAbilityModel, AbilityModel) {
    t.ClientRpc("RpcOnActiveStatusChange", &UnitAbilityModel::RpcOnActiveStatusChange).Channel(0);
}

Engine::Task<> UnitAbilityModel::Initialize() {
    VT::Player* owner = Owner();
    _abilitySelector = owner ? owner->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
    co_await AbilityModel::Initialize();
}

Engine::Task<> UnitAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // Read after the await, so the target is the one held when the base cast ends. Without a
    // selector the target is null and OnNoSuitableTarget runs.
    Gameplay::Model::AbilitySelector* selector = Selector();
    Gameplay::Model::DamageAgent* target = selector ? selector->Target.Get() : nullptr;
    if (IsSuitableTarget(target)) {
        OnTargetHit(*target);
    } else {
        OnNoSuitableTarget();
    }
    // Cleared only after the hook has returned.
    if (selector) {
        selector->Clean();
    }
}

bool UnitAbilityModel::IsSuitableTarget(Gameplay::Model::DamageAgent* agent) {
    return agent && !agent->IsGodlike;
}

void UnitAbilityModel::InvokeOnActiveStatusChange(bool active, Threshold threshold) {
    InvokeNetworked([&] { OnActiveStatusChange.Invoke(active); },
                    [&] { SendRpc(&UnitAbilityModel::RpcOnActiveStatusChange, active); }, threshold);
}

void UnitAbilityModel::RpcOnActiveStatusChange(bool active) {
    // The server skips the RPC's raise.
    if (!isServer()) {
        OnActiveStatusChange.Invoke(active);
    }
}

} // namespace VT::Gameplay::Abilities::Model
