/*
 * Resolves where a blink may end, teleports the caster there after a short wait and strikes around
 * the starting point. Cast runs two timelines from the same position: a damage wave started as a
 * separate coroutine and the blink itself, which it awaits. Remote calls raise events on the
 * clients for a view to show; the arrival effect there waits for the same delay as the teleport on
 * the server.
 */
#include "match/spells/area/BlinkAbility.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentQuery.h"
#include "match/spells/area/LifeDrainInterrupts.h"
#include "match/spells/area/detail/SpellParts.h"

#include <cmath>

namespace VT::Gameplay::Abilities {

namespace {
constexpr const char* BlinkModifier = "300003";
constexpr float EdgeStep = 0.4F;
} // namespace

VT_NETWORK_DESCRIBE(BlinkAbility, AbilityModel) {
    t.ClientRpc("RpcResetVelocity", &BlinkAbility::RpcResetVelocity).Channel(0);
    t.ClientRpc("RpcActivateWave", &BlinkAbility::RpcActivateWave).Channel(0);
    t.ClientRpc("RpcSpawnInOutEffect", &BlinkAbility::RpcSpawnInOutEffect).Channel(2);
}

Engine::Task<> BlinkAbility::Initialize() {
    _ragDollData = Data() ? Data()->GetDataModule<DataContainers::RagDollDataModule>() : nullptr;
    co_return;
}

void BlinkAbility::OnDestroy() {
    // Otherwise an arrival effect still waiting could fire its event after the ability is gone.
    StopCoroutine(_pendingOutEffect);
    AbilityModel::OnDestroy();
}

Engine::Task<> BlinkAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    Engine::Transform* source = CastSource();
    VT::Player* owner = Owner();
    if (!source || !owner) {
        co_return;
    }
    const Engine::Vector3 from = source->position();
    // Started rather than awaited, so the wave's activation delay and the blink's delay run side
    // by side. The position is taken before the teleport, so the wave stays where the caster
    // stood.
    StartCoroutine(DamageWave(from));
    // An auto-aimed blink goes the card's full distance along the direction; an aimed one goes to
    // the chosen point, which BlinkTarget still shortens if it is too far.
    const Engine::Vector3 to =
        isAutoAimed ? owner->transform().position() + direction.normalized() * (Data() ? Data()->MaxDistance() : 0.0F)
                    : targetPosition;
    co_await Blink(from, to);
}

bool BlinkAbility::IsObstacle(Engine::Vector3 point) const {
    // The ray starts 3 above the point and is 4 long, so it covers from 3 above to 1 below it.
    return Engine::Physics::Raycast(point + Engine::Vector3{0, 3, 0}, Engine::Vector3::down, 4.0F, SceneBoundsMask);
}

// Example: from x = 0 toward x = 10 with a maximum of 6, the end is first cut to 6. If a wall
// covers 4.3 to 7, the end steps back to 5 and then 4, which is free; the probe at 4.4 still meets
// the wall, so the end becomes 3.6.
Engine::Vector3 BlinkAbility::BlinkTarget(Engine::Vector3 from, Engine::Vector3 to) const {
    Engine::Vector3 d = Detail::Flat(to - from);
    if (d.magnitude() > MaxDistance()) {
        d = d.normalized() * MaxDistance();
        to = from + d;
    }
    const Engine::Vector3 dir = d.normalized();
    bool edgeTest = true;
    if (IsObstacle(to)) {
        // Back toward the caster a metre at a time, at most as many steps as the blink is long.
        int steps = static_cast<int>(Engine::Vector3::Distance(from, to)) + 1;
        while (IsObstacle(to)) {
            to = to - dir;
            if (--steps == 0) {
                edgeTest = false;
                break;
            }
        }
    }
    // Keeps a small gap to a wall just ahead. Skipped when the walk back used up its steps.
    if (edgeTest && IsObstacle(to + dir * EdgeStep)) {
        to = to - dir * EdgeStep;
    }
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        to = level->Clamp(to, level->BlinkOffset);
    }
    // The blink is level: neither the aimed height nor the arena clamp changes the caster's
    // height.
    to.y = from.y;
    return to;
}

Engine::Task<> BlinkAbility::Blink(Engine::Vector3 from, Engine::Vector3 to) {
    to = BlinkTarget(from, to);
    VT::Player* owner = Owner();
    if (owner) {
        LifeDrainInterrupts::InterruptAllFor(*this, *owner);
    }
    // Sent after the target is resolved, so the clients show the arrival at the corrected point
    // and not at the aimed one.
    SendRpc(&BlinkAbility::RpcSpawnInOutEffect, from, to);
    auto* modifiers = Detail::ModifiersOf(owner);
    if (modifiers) {
        modifiers->AddModifierOnServer(BlinkModifier, CardLevel(), OwnerId, DataId);
    }
    co_await Engine::WaitForSeconds(delay);
    // Looked up again because the player may have left during the wait.
    owner = Owner();
    if (!owner) {
        co_return;
    }
    if (modifiers) {
        modifiers->RemoveModifierOnServer(BlinkModifier);
    }
    ResetCasterVelocity();
    SendRpc(&BlinkAbility::RpcResetVelocity);
    if (VT::Movement* movement = Detail::MovementOf(owner)) {
        movement->TeleportOnServer(to, owner->transform().rotation(), CastTime);
    }
}

Engine::Task<> BlinkAbility::DamageWave(Engine::Vector3 castPosition) {
    co_await Engine::WaitForSeconds(Data() ? Data()->ActivationDelay() : 0.0F);
    SendRpc(&BlinkAbility::RpcActivateWave);
    Gameplay::Model::DamageAgentQuery()
        .AreAlive(true)
        .FriendlyWith(false, OwnerId)
        .IsWithinRange(castPosition, Data() ? Data()->Radius() : 0.0F)
        .Execute([&](Gameplay::Model::DamageAgent& agent) { DealDamage(agent, castPosition); });
}

void BlinkAbility::DealDamage(Gameplay::Model::DamageAgent& agent, Engine::Vector3 castPosition) {
    Gameplay::Model::DamageAgent* attacker = Gameplay::Model::DamageAgent::Find(Detail::AttackerIdFor(*this, agent));
    // Without an attacker there is neither damage nor an impact event.
    if (!attacker) {
        return;
    }
    const Engine::Vector3 force =
        Detail::BlastRagdoll(_ragDollData, agent.transform().position() - castPosition, Data()->Radius());
    attacker->AttackOther(agent.AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(), castPosition,
                          CardLevel(), force, true, false);
    InvokeOnImpact(HitData{agent.transform().position(), false}, Threshold::NETWORKED);
}

void BlinkAbility::ResetCasterVelocity() {
    VT::Player* owner = Owner();
    auto* body = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    if (body && body->velocity().sqrMagnitude() > 0) {
        body->setVelocity({});
    }
}

void BlinkAbility::RpcResetVelocity() {
    // On a host the server has already reset the velocity before sending this call.
    if (!isServer()) {
        ResetCasterVelocity();
    }
}

void BlinkAbility::RpcActivateWave() {
    OnActivateWave.Invoke();
}

void BlinkAbility::RpcSpawnInOutEffect(Engine::Vector3 positionIn, Engine::Vector3 positionOut) {
    OnInBlink.Invoke(positionIn);
    // A new blink replaces an arrival still pending, so the older one is never shown.
    StopCoroutine(_pendingOutEffect);
    _pendingOutEffect = StartCoroutine(OutEffectAfterDelay(positionOut));
}

Engine::Task<> BlinkAbility::OutEffectAfterDelay(Engine::Vector3 position) {
    co_await Engine::WaitForSeconds(delay);
    OnOutBlink.Invoke(position);
}

} // namespace VT::Gameplay::Abilities
