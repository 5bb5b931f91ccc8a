/*
 * Runs the beam's charge, release and sweep on the server and mirrors them to clients by remote
 * calls. Starting the aim launches a coroutine that raises the synchronised charge; Cast freezes
 * damage and reach from it, waits out the delay, sweeps the box and resets. _chargeActive ties the
 * steps together: casting and cancelling go no further unless it is set. The owner's client keeps
 * a charge value of its own, and on every peer the displayed distance moves smoothly towards the
 * charge.
 */
#include "match/spells/area/LaserShotAbility.h"

#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ShieldAbility.h"
#include "match/spells/area/detail/SpellParts.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Abilities {

namespace {
namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;

// Share of the full reach by which the displayed charge may move per second: from 0.3 to 1 takes
// 1.4 seconds.
constexpr float ChargeFollowRate = 0.5F;
constexpr float ShootPause = 0.2F;

// Under the default rounding mode ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
// 4.
std::int32_t RoundHalfEven(float value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}
} // namespace

VT_NETWORK_DESCRIBE(LaserShotAbility, AbilityModel) {
    t.SyncVar("_chargeAmount", &LaserShotAbility::_chargeAmount);
    t.ClientRpc("RpcStartCharge", &LaserShotAbility::RpcStartCharge).Channel(0);
    t.ClientRpc("RpcCast", &LaserShotAbility::RpcCast).Channel(0);
    t.ClientRpc("RpcShoot", &LaserShotAbility::RpcShoot).Channel(0);
    t.ClientRpc("RpcCancel", &LaserShotAbility::RpcCancel).Channel(0);
}

float LaserShotAbility::StartCastSpeedDebuff::GetSpeed() const {
    return _data ? -(1.0F - _data->MoveSpeedWhileCharging()) : 0.0F;
}

Engine::Task<> LaserShotAbility::Initialize() {
    _data = Data() ? Data()->GetDataModule<DataContainers::LaserShotDataModule>() : nullptr;
    // The debuff keeps the raw _data pointer, so _data has to be looked up first.
    _slowDebuff = std::make_unique<StartCastSpeedDebuff>(_data);
    _chargedDistance = _data ? _data->InitialLength() : 0.0F;
    if (VT::Player* owner = Owner()) {
        if (DamageAgent* agent = Detail::AgentOf(owner)) {
            agent->OnDied.Subscribe({this, &LaserShotAbility::OnOwnerDied});
            agent->OnBecameSpirit.Subscribe({this, &LaserShotAbility::OnOwnerBecameSpirit});
        }
        if (VT::Movement* movement = Detail::MovementOf(owner)) {
            movement->OnTeleport.Subscribe({this, &LaserShotAbility::OnOwnerTeleport});
        }
        _subscribedOwner = owner;
    }
    co_return;
}

void LaserShotAbility::OnDestroy() {
    AbilityModel::OnDestroy();
    if (VT::Player* owner = _subscribedOwner.Get()) {
        if (DamageAgent* agent = Detail::AgentOf(owner)) {
            agent->OnDied.Unsubscribe({this, &LaserShotAbility::OnOwnerDied});
            agent->OnBecameSpirit.Unsubscribe({this, &LaserShotAbility::OnOwnerBecameSpirit});
        }
        if (VT::Movement* movement = Detail::MovementOf(owner)) {
            movement->OnTeleport.Unsubscribe({this, &LaserShotAbility::OnOwnerTeleport});
        }
        OnCancelAim();
        // OnCancelAim returns early on clients and when no charge is active, so the slow is taken
        // off separately, before the debuff the container points to is freed.
        RemoveSlow();
    }
}

void LaserShotAbility::OnOwnerDied(const Gameplay::Model::DeathData&) {
    OnCancelAim();
}

void LaserShotAbility::OnOwnerBecameSpirit(Gameplay::Model::SpiritData) {
    OnCancelAim();
}

void LaserShotAbility::OnOwnerTeleport(Engine::Vector3) {
    if (auto* modifiers = Detail::ModifiersOf(Owner()); modifiers && isServer()) {
        modifiers->CastControlLostOnce();
    }
}

float LaserShotAbility::MaxDistance() const {
    return Engine::Mathf::Clamp01(_chargedDistance) * AbilityModel::MaxDistance();
}

bool LaserShotAbility::OwnedHere() const {
    VT::Player* owner = Owner();
    return owner && owner == VT::Player::My();
}

// The owner's client uses its own timer's value, other peers the synchronised one. The floor is
// the card's initial length, which must not exceed 1 for std::clamp to be defined: with 0.3, a
// charge of 0.1 reads as 0.3.
float LaserShotAbility::ChargeLength() const {
    const float initial = _data ? _data->InitialLength() : 0.0F;
    const float charge = OwnedHere() && !isServer() ? _localChargeAmount : _chargeAmount.Get();
    return std::clamp(charge, initial, 1.0F);
}

void LaserShotAbility::LateUpdate() {
    if (_chargeActive) {
        const float step = Engine::Time::deltaTime() * ChargeFollowRate;
        const float target = ChargeLength();
        _chargedDistance = _chargedDistance < target ? std::min(target, _chargedDistance + step)
                                                     : std::max(target, _chargedDistance - step);
    }
}

void LaserShotAbility::AddSlow() {
    auto* modifiers = Detail::ModifiersOf(Owner());
    if (modifiers && _slowDebuff && !_slowApplied) {
        // The container gets a raw pointer to an object this ability owns, and _slowApplied keeps
        // it from being added twice.
        modifiers->BuffContainer.Add<Exp::IMoveSpeedBuff>(_slowDebuff.get());
        _slowApplied = true;
    }
}

void LaserShotAbility::RemoveSlow() {
    auto* modifiers = Detail::ModifiersOf(Owner());
    if (modifiers && _slowDebuff && _slowApplied) {
        modifiers->BuffContainer.Remove<Exp::IMoveSpeedBuff>(_slowDebuff.get());
    }
    _slowApplied = false;
}

void LaserShotAbility::OnStartAim() {
    if (!_data) {
        return;
    }
    _isLaserReleasing = true;
    AddSlow();
    // A running coroutine means a charge is already under way, so a repeated aim start does not
    // restart it or announce it again.
    if (isServer() && !_chargeRoutine.IsRunning()) {
        _chargeAmount = _data->InitialLength();
        _chargedDistance = _data->InitialLength();
        _chargeRoutine = StartCoroutine(ChargeSpell());
        _chargeActive = true;
        if (hasAuthority()) {
            OnStartCharge.Invoke();
        }
        SendRpc(&LaserShotAbility::RpcStartCharge);
    }
    if (OwnedHere() && !isServer()) {
        StopCoroutine(_localChargeRoutine);
        _localChargeRoutine = StartCoroutine(ChargeSpellLocal());
    }
}

// Letting go of the aim lifts the slow but leaves the charge active, because Cast still needs it.
void LaserShotAbility::OnEndAim() {
    RemoveSlow();
}

void LaserShotAbility::OnCancelAim() {
    // Death, spirit form and interruption can follow one another; the first clears _chargeActive,
    // so the cancel is announced once.
    if (!isServer() || !_chargeActive) {
        return;
    }
    OnCancel.Invoke();
    ResetLaserShot();
    SendRpc(&LaserShotAbility::RpcCancel);
}

void LaserShotAbility::Interrupt() {
    AbilityModel::Interrupt();
    OnCancelAim();
}

void LaserShotAbility::ResetLaserShot() {
    _chargeActive = false;
    RemoveSlow();
    StopCoroutine(_chargeRoutine);
    // The empty handle lets the next OnStartAim pass its IsRunning test.
    _chargeRoutine = {};
    _chargeAmount = _data ? _data->InitialLength() : 0.0F;
    _isLaserReleasing = false;
}

Engine::Task<> LaserShotAbility::ChargeSpell() {
    float timer = 0;
    _chargeAmount = _data->InitialLength();
    // With a charge time of 2 seconds and frames of 0.1 seconds, timer grows by 0.05 a frame. The
    // last pass may take it beyond 1; ChargeLength and CalculateDamage clamp what they read.
    while (timer <= 1.0F) {
        timer += Engine::Time::deltaTime() / _data->MaxChargeTime();
        _chargeAmount = Engine::Mathf::Lerp(_data->InitialLength(), 1.0F, timer);
        co_await Engine::NextFrame();
    }
}

Engine::Task<> LaserShotAbility::ChargeSpellLocal() {
    float timer = 0;
    _localChargeAmount = _data->InitialLength();
    while (timer <= 1.0F && _chargeActive) {
        timer += Engine::Time::deltaTime() / _data->MaxChargeTime();
        _localChargeAmount = Engine::Mathf::Lerp(_data->InitialLength(), 1.0F, timer);
        co_await Engine::NextFrame();
    }
}

std::int32_t LaserShotAbility::CalculateDamage() {
    const float full = static_cast<float>(Damage());
    const float initial = _data ? _data->InitialDamagePercentage() * full : full;
    // With full damage 1000 and an initial share of 0.4, a charge of 0.25 still deals 400 and one
    // of 0.7 deals 700.
    return RoundHalfEven(std::clamp(_chargeAmount.Get() * full, initial, full));
}

Engine::Task<> LaserShotAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    if (!_data || !Data()) {
        co_return;
    }
    // Damage and reach are fixed before the waits below, so what happens to the charge during the
    // delay does not alter the shot. An auto-aimed shot deals the initial share of damage however
    // long it was charged.
    const std::int32_t damage = isAutoAimed
                                    ? RoundHalfEven(_data->InitialDamagePercentage() * static_cast<float>(Damage()))
                                    : CalculateDamage();
    const float distance = ChargeLength() * Data()->MaxDistance();
    StopCoroutine(_chargeRoutine);
    if (!_chargeActive) {
        co_return;
    }
    InvokeOnCast(CastData{}, Threshold::NETWORKED);
    SendRpc(&LaserShotAbility::RpcCast);
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    co_await Engine::WaitForSeconds(_data->DelayTime());
    if (Engine::Transform* source = CastSource()) {
        CheckCollision(*source, direction, damage, distance);
    }
    // The reset follows even if there was no cast source to sweep from. The cancel call goes out
    // after CheckCollision has sent the shot, and it ends the charge on the clients.
    OnCancel.Invoke();
    ResetLaserShot();
    SendRpc(&LaserShotAbility::RpcCancel);
    co_await Engine::WaitForSeconds(ShootPause);
}

float LaserShotAbility::CheckCollision(Engine::Transform& source, Engine::Vector3 direction, std::int32_t damage,
                                       float distance) {
    const Engine::Vector3 centre = source.position();
    float length = _distanceOffset + distance;
    std::vector<Engine::Ref<DamageAgent>> targets;
    auto list = [&](DamageAgent* agent) {
        // Once per sweep, however many of its colliders the box meets.
        if (agent && std::find(targets.begin(), targets.end(), Engine::Ref<DamageAgent>(agent)) == targets.end()) {
            targets.emplace_back(agent);
        }
    };
    bool obstructed = false;
    if (isServer()) {
        for (const Engine::RaycastHit& hit : Engine::Physics::BoxCastAll(
                 centre, {_laserWidth * 0.5F, _laserHeight, 0.0F}, direction.normalized(), source.rotation(), length)) {
            Engine::GameObject* object = hit.gameObject();
            if (!object || object->CompareTag("IgnoreProjectiles") || object->CompareTag("Prop") ||
                object->CompareTag("Projectile")) {
                continue;
            }
            auto* shield = object->GetComponentInParent<ShieldAbility>();
            if (shield) {
                // A friendly shield is passed through without marking the path as obstructed; an
                // enemy one is listed as a target and then counts as an obstacle below.
                if (DamageAgent::IsFriendly(OwnerId, shield->OwnerId)) {
                    continue;
                }
                list(shield->DamageAgent());
            }
            auto* agent = object->GetComponentInParent<DamageAgent>();
            if (!agent || !agent->IsAlive() || shield) {
                obstructed = true;
                if (object->CompareTag("BlockProjectiles")) {
                    // Other obstacles leave the length alone. A blocker 5 away cuts a sweep of 6.8
                    // to 4.
                    length = std::min(length, Engine::Vector3::Distance(centre, object->transform().position()) - 1.0F);
                }
            } else if (!DamageAgent::IsFriendly(OwnerId, agent->OwnerId())) {
                list(agent);
            }
        }
    }
    // Attacks wait until the whole sweep is read, because a blocker found late can still shorten
    // the length. With a length of 4, a target 4.8 away passes (3.8) and one 5.5 away does not
    // (4.5). With no obstacle, being met by the box is enough.
    for (const auto& ref : targets) {
        DamageAgent* agent = ref.Get();
        if (agent &&
            (!obstructed || Engine::Vector3::Distance(centre, agent->transform().position()) - 1.0F <= length)) {
            AttackUnit(*agent, damage);
        }
    }
    const float full = Data() ? Data()->MaxDistance() : 0.0F;
    // The offset is included, so the ratio can pass 1: 8.8 over a card distance of 8 is 1.1.
    const float ratio = full > 0 ? length / full : 0.0F;
    OnShoot.Invoke(ratio, direction);
    SendRpc(&LaserShotAbility::RpcShoot, ratio, direction);
    return length;
}

void LaserShotAbility::AttackUnit(DamageAgent& attacked, std::int32_t damage) {
    DamageAgent* own = Detail::AgentOf(Owner());
    if (!own) {
        return;
    }
    attacked.LastAttackedNetId = OwnerId.Get();
    own->AttackOther(attacked.AsNetId(), damage, DataId, DamageReason::Weapon, Data()->NameId(), transform().position(),
                     CardLevel(), {}, true, false);
}

// The server, a host included, has done this work in OnStartAim before sending, so it ignores its
// own call.
void LaserShotAbility::RpcStartCharge() {
    if (isServer()) {
        return;
    }
    _chargedDistance = _data ? _data->InitialLength() : 0.0F;
    _chargeActive = true;
    if (hasAuthority()) {
        OnStartCharge.Invoke();
    }
}

// Freezes the local charge at release; _chargeActive stays set until RpcCancel, so the displayed
// distance can still catch up.
void LaserShotAbility::RpcCast() {
    if (!isServer()) {
        StopCoroutine(_localChargeRoutine);
    }
}

void LaserShotAbility::RpcShoot(float ratio, Engine::Vector3 direction) {
    if (!isServer()) {
        OnShoot.Invoke(ratio, direction);
    }
}

void LaserShotAbility::RpcCancel() {
    if (isServer()) {
        return;
    }
    StopCoroutine(_localChargeRoutine);
    _chargeActive = false;
    _chargedDistance = _data ? _data->InitialLength() : 0.0F;
    RemoveSlow();
    OnCancel.Invoke();
}

} // namespace VT::Gameplay::Abilities
