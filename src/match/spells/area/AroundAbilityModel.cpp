/*
 * Cast grows a sphere trigger frame by frame while a second coroutine, FollowCaster, keeps the
 * object on the caster's cast point. Units touched by the sphere enter through OnTriggerEnter,
 * which passes their agent to Attack; OnAgentHit deals the damage and the push. The _hit flag ties
 * these together: Cast clears it, OnAgentHit sets it, and the end of Cast reads it to report a
 * miss.
 */
#include "match/spells/area/AroundAbilityModel.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
using Gameplay::Model::DamageAgent;

// The agent of a collider's object, or of the object of the body it belongs to.
DamageAgent* AgentOfCollider(Engine::Collider& collider) {
    if (auto* agent = collider.gameObject().GetComponent<DamageAgent>()) {
        return agent;
    }
    Engine::Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject().GetComponent<DamageAgent>() : nullptr;
}
} // namespace

VT_NETWORK_DESCRIBE(AroundAbilityModel, AbilityModel) {
    t.ClientRpc("RpcOnActivate", &AroundAbilityModel::RpcOnActivate).Channel(0);
    t.ClientRpc("RpcOnDeactivate", &AroundAbilityModel::RpcOnDeactivate).Channel(0);
}

void AroundAbilityModel::Awake() {
    AbilityModel::Awake();
    _collider = GetComponent<Engine::SphereCollider>();
    // Keeps the trigger off until a cast opens it.
    SetActive(false);
}

void AroundAbilityModel::SetActive(bool value) {
    if (Engine::SphereCollider* collider = _collider.Get()) {
        // Zeroed before the collider is enabled, so growth starts from nothing and not from a
        // template or leftover radius.
        collider->setRadius(0);
        collider->setEnabled(value);
    }
}

Engine::Task<> AroundAbilityModel::Initialize() {
    _physicsData = Data() ? Data()->GetDataModule<DataContainers::PhysicsDataModule>() : nullptr;
    co_return;
}

Engine::Task<> AroundAbilityModel::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool aimmed) {
    if (Engine::Transform* source = CastSource()) {
        transform().setPosition(source->position());
    }
    _hit = false;
    InvokeOnCast(CastData{}, Threshold::NETWORKED);
    // Not awaited, so the follow time runs alongside the base cast and the delay. With a
    // _followTime of 1 and a delay of 1.5, the object has stopped following before the ring opens.
    StartCoroutine(FollowCaster(_followTime));
    co_await AbilityModel::Cast(direction, targetPosition, aimmed);
    if (Data() && Data()->ActivationDelay() > 0) {
        co_await Engine::WaitForSeconds(Data()->ActivationDelay());
    }
    SetActive(true);
    SendRpc(&AroundAbilityModel::RpcOnActivate);
    const float radius = Radius();
    const float acceleration = _physicsData ? _physicsData->Acceleration() : 0.0F;
    Engine::SphereCollider* collider = _collider.Get();
    while (collider && collider->radius() < radius) {
        // Acceleration acts as radius gained per second. At radius 4.5, with acceleration 10, a
        // 0.1 s frame and a limit of 5, the step gives 5.5, clamped to 5, which ends the loop
        // after one more frame.
        collider->setRadius(std::clamp(collider->radius() + Engine::Time::deltaTime() * acceleration, 0.0F, radius));
        co_await Engine::NextFrame();
        // Fetched again because the collider may have gone during the wait.
        collider = _collider.Get();
    }
    SetActive(false);
    SendRpc(&AroundAbilityModel::RpcOnDeactivate);
    if (!_hit) {
        VT::Player* owner = Owner();
        if (auto* counter = owner ? owner->GetComponent<Gameplay::Model::DamageAgentHitCounter>() : nullptr) {
            counter->OnMiss();
        }
    }
}

Engine::Task<> AroundAbilityModel::FollowCaster(float duration) {
    float timer = 0;
    while (timer < duration) {
        if (Engine::Transform* source = CastSource()) {
            transform().setPosition(source->position());
        }
        timer += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
}

void AroundAbilityModel::OnTriggerEnter(Engine::Collider& other) {
    // Hits are decided on the server only.
    if (!isServer()) {
        return;
    }
    if (DamageAgent* agent = AgentOfCollider(other)) {
        Attack(*agent);
    }
}

void AroundAbilityModel::OnAgentHit(DamageAgent& damageAgent, Engine::Vector3) {
    _hit = true;
    std::uint32_t attackerId = OwnerId;
    // With the owner gone, the hit is credited to the player behind the victim's
    // LastAttackedNetId, if one is found.
    if (!Owner()) {
        if (VT::Player* last = VT::Player::GetPlayerByNetID(damageAgent.LastAttackedNetId.Get())) {
            attackerId = last->AsNetId();
        }
    }
    DamageAgent* attacker = DamageAgent::Find(attackerId);
    if (!attacker || !Data()) {
        return;
    }
    const Engine::Vector3 offset = damageAgent.transform().position() - transform().position();
    const float distance = offset.magnitude();
    float size = 0;
    if (const auto* ragDoll = Data()->GetDataModule<DataContainers::RagDollDataModule>()) {
        // The force fades with distance: at 2.5 from the centre of a radius of 10, t is 0.75, so
        // forces of 4 and 8 give 7. A zero radius skips the division and gives the minimum force.
        const float t = Radius() > 0 ? Engine::Mathf::Clamp01(1 - distance / Radius()) : 0.0F;
        size = Engine::Mathf::Lerp(ragDoll->ForceData().MinForce, ragDoll->ForceData().MaxForce, t);
    }
    const Engine::Vector3 ragDollForce = distance > 0 ? offset / distance * size : Engine::Vector3{};
    attacker->AttackOther(damageAgent.AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(),
                          transform().position(), CardLevel(), ragDollForce, true, false);
    // An invulnerable unit still goes through AttackOther and counts as a hit, but is not pushed.
    if (damageAgent.IsGodlike.Get()) {
        return;
    }
    // The push is horizontal, unlike the ragdoll force, which keeps the height difference. A unit
    // directly above or below gets a zero impulse.
    Engine::Vector3 flat{offset.x, 0, offset.z};
    const float flatLength = flat.magnitude();
    const Engine::Vector3 impulse =
        flatLength > 0 ? flat / flatLength * (_physicsData ? _physicsData->ExplosionForce() : 0.0F) : Engine::Vector3{};
    Push(damageAgent.AsNetId(), impulse);
}

void AroundAbilityModel::RpcOnActivate() {
    OnActivate.Invoke();
}

void AroundAbilityModel::RpcOnDeactivate() {
    OnDeactivate.Invoke();
}

} // namespace VT::Gameplay::Abilities
