/*
 * Runs a ray that drifts after a target and hurts units near it in ticks that grow stronger the
 * longer a unit stays. Cast takes a pooled ray, fills in its numbers and calls Shoot, which sets
 * up the shot through Init, mirrors it to clients with RpcInit and starts the Attack loop. Update
 * moves the ray on each peer, while damage is dealt on the server. Endings run through Stop, which
 * undoes Init's subscriptions and frees the ray; Interrupt also tells the clients. The view
 * follows the ray's events to switch its trigger and push props.
 */
#include "match/spells/catalogue/SunRay.h"

#include "core/lifetime/SyncListExtensions.h"
#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/CollisionDetector.h"
#include "match/spells/PropsPusher.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Model {

namespace {
namespace DC = DataContainers;
constexpr const char* DamageAction = "damage";

using ::VT::Gameplay::Model::AgentOf;

// Null when there is no owner, no selector on it or nothing selected; the ray then stays where it
// was placed.
DamageAgent* SelectedTarget(VT::Player* owner) {
    auto* selector = owner ? owner->GetComponent<AbilitySelector>() : nullptr;
    return selector ? selector->Target.Get() : nullptr;
}

// The point of the unit's collider bounds nearest to the position; its own position without a collider.
Engine::Vector3 NearestPointOf(DamageAgent& unit, Engine::Vector3 position) {
    // The unit's own collider is preferred, then one found among its children.
    auto* collider = unit.GetComponent<Engine::Collider>();
    if (!collider) {
        collider = unit.gameObject().GetComponentInChildren<Engine::Collider>();
    }
    return collider ? collider->ClosestPointOnBounds(position) : unit.transform().position();
}
} // namespace

VT_NETWORK_DESCRIBE(SunRayProjectile, Abilities::PooledProjectileModel) {
    t.ClientRpc("RpcInit", &SunRayProjectile::RpcInit).Channel(0);
    t.ClientRpc("RpcStop", &SunRayProjectile::RpcStop).Channel(0);
}

// Raises the change event on each call, even with an equal value; the view records the new
// duration from it.
void SunRayProjectile::Duration(float value) {
    _duration = value;
    OnDurationChanged.Invoke();
}

float SunRayProjectile::Radius() {
    const std::shared_ptr<CardData> card = Data();
    return card ? card->Radius() : 0.0F;
}

// A card without the physics module, or no card, gives a force of 0.
float SunRayProjectile::PropPushForce() {
    const std::shared_ptr<CardData> card = Data();
    const auto* physics = card ? card->GetDataModule<DC::PhysicsDataModule>() : nullptr;
    return physics ? physics->ExplosionForce() : 0.0F;
}

// Position and direction go unused: the ray must already stand at its starting point, which Cast
// sets beforehand and RpcInit sends to the clients.
void SunRayProjectile::Shoot(Abilities::AbilityModel& ability, Engine::Vector3 /*position*/,
                             Engine::Vector3 /*direction*/) {
    Ability(&ability);
    // A godlike target is still followed; it is only not hit while godlike.
    DamageAgent* selected = SelectedTarget(Owner());
    const std::uint32_t target = selected ? selected->AsNetId() : 0U;
    Init(target);
    SendRpc(&SunRayProjectile::RpcInit, target, AbilityId.Get(), transform().position());
    StartCoroutine(Attack());
}

void SunRayProjectile::RpcInit(std::uint32_t target, std::uint32_t abilityId, Engine::Vector3 position) {
    // A host has already run Init in Shoot; running it again would subscribe the handlers twice.
    if (isServer()) {
        return;
    }
    Ability(FindAbility(abilityId));
    transform().setPosition(position);
    Init(target);
}

// Shared by the server's Shoot and the clients' RpcInit. What is subscribed here has to be
// released by Unsubscribe for the owner and TargetClean for the target, or a pooled ray would
// react to events of an earlier shot.
void SunRayProjectile::Init(std::uint32_t target) {
    VT::Player* owner = Owner();
    if (owner) {
        // Remembered so that Stop and OnDestroy detach from this same player, whatever Owner()
        // returns by then.
        _subscribedOwner = owner;
        if (isServer()) {
            // Kept because a bot and a human raise different win events, and Unsubscribe must pick
            // the one chosen here.
            _ownerBot = owner->IsBot();
            (_ownerBot ? owner->OnBotWin : owner->OnPlayerWin).Subscribe({this, &SunRayProjectile::Stop});
            _subscribedWin = true;
        }
        if (DamageAgent* agent = AgentOf(owner)) {
            agent->OnKnockDown.Subscribe({this, &SunRayProjectile::OnOwnerDied});
            agent->OnDieEvent.Subscribe({this, &SunRayProjectile::TargetClean});
            agent->OnBecameSpirit.Subscribe({this, &SunRayProjectile::TargetCleanOnSpirit});
        }
    }
    // 0 stands for no target.
    if (target != 0) {
        Target = SyncListExtensions::FromNetId<DamageAgent>(target);
        if (DamageAgent* followed = Target.Get()) {
            followed->OnDieEvent.Subscribe({this, &SunRayProjectile::TargetClean});
            followed->OnBecameSpirit.Subscribe({this, &SunRayProjectile::TargetCleanOnSpirit});
        }
    }
    _targetsList.clear();
    _targetsLookup.clear();
    // Tick counts belong to one shot, so a reused ray begins again at the weakest tick.
    _targetsCounter.clear();
    _shooting = true;
    InvokeOnProjectileShoot(Abilities::CastData{}, Threshold::LOCAL);
}

void SunRayProjectile::Update() {
    VT::Player* owner = Owner();
    if (!owner) {
        return;
    }
    // Peers check this for themselves, so Stop is enough and no RPC is sent.
    if (DamageAgent* agent = AgentOf(owner); agent && !agent->IsAlive()) {
        Stop();
        return;
    }
    if (DamageAgent* followed = Target.Get()) {
        const Engine::Vector3 goal = followed->transform().position();
        // Follows the target across the ground but takes its height from the owner, so a target
        // that jumps or falls does not lift or sink the ray. The step is speed times frame time
        // and never overshoots the goal.
        transform().setPosition(Engine::Vector3::MoveTowards(transform().position(),
                                                             {goal.x, owner->transform().position().y, goal.z},
                                                             MoveSpeed * Engine::Time::deltaTime()));
    }
}

Engine::Task<> SunRayProjectile::Attack() {
    // A step of 0 would never advance the timer and the loop would not end; written as a negation,
    // the test also catches NaN.
    if (!(Step > 0)) {
        KLogger::LogError("[SunRayProjectile] the sun ray's Step is not above 0; the ray ends without a tick");
    } else {
        // Each tick waits first, so nothing is hit at the moment of the cast. A step of 0.5 and a
        // duration of 2 give ticks at 0.5, 1, 1.5 and 2 seconds.
        for (float timer = Step; timer <= _duration; timer += Step) {
            co_await Engine::WaitForSeconds(Step);
            FindAttackTargets();
            // Iterates over a copy, and looks each id up again, so a hit that leads to a change of
            // the target lists can't break the loop.
            const std::vector<std::uint32_t> inside = _targetsList;
            for (const std::uint32_t id : inside) {
                const auto found = _targetsLookup.find(id);
                if (found == _targetsLookup.end()) {
                    continue;
                }
                // Counted before the damage is worked out, so a unit's first tick is number 1, not
                // 0.
                ++found->second;
                AttackUnit(id,
                           static_cast<std::int32_t>(std::floor(CalculateDamage(static_cast<float>(found->second)))));
            }
        }
    }
    // Reached on a normal end and on a bad step alike, so the ray is returned and clients are told
    // in both cases.
    Interrupt();
}

// Brings the target lists up to date with who stands in the ray now. An id is in _targetsList
// exactly when it is in _targetsLookup; _targetsCounter holds the ticks of units that have left.
void SunRayProjectile::FindAttackTargets() {
    const std::uint32_t ownerId = OwnerId();
    const Engine::Vector3 centre = transform().position();
    const float radius = Radius();
    const DamageAgent::AgentList agents = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* unit = ref.Get();
        if (!unit) {
            continue;
        }
        // Shields on the owner's side are passed over before the range test.
        if (unit->IsShield && DamageAgent::IsFriendly(unit->OwnerId(), ownerId)) {
            continue;
        }
        const std::uint32_t id = unit->AsNetId();
        // Range is measured to the nearest point of the unit's bounds, not its centre: with radius
        // 3, a unit centred 3.4 away whose bounds reach 0.5 towards the ray is 2.9 away and counts
        // as inside.
        const bool eligible = unit->IsAlive() && !unit->IsGodlike.Get() && id != ownerId &&
                              (NearestPointOf(*unit, centre) - centre).magnitude() <= radius;
        const bool inside = _targetsLookup.contains(id);
        if (eligible && !inside) {
            // A returning unit resumes its old count: after three ticks inside and a spell
            // outside, its next tick is its fourth. A new unit starts from 0.
            const std::int32_t count = _targetsCounter.try_emplace(id, 0).first->second;
            _targetsLookup[id] = count;
            _targetsList.push_back(id);
        } else if (!eligible && inside) {
            // The count has to be saved before the lookup entry is erased, or the unit would start
            // over on its return.
            _targetsCounter[id] = _targetsLookup[id];
            _targetsLookup.erase(id);
            std::erase(_targetsList, id);
        }
    }
}

// Damage rises in a straight line up to the maximum, then stays there. With a maximum of 10
// reached in 4 ticks, the ticks give 3 (2.5 rounded up), 5, 8 (from 7.5), 10 and 10 from then on.
// Ticks start at 1, so a tick count of 0 goes straight to the maximum without dividing by it.
float SunRayProjectile::CalculateDamage(float tick) const {
    if (tick <= static_cast<float>(TickCountToMaxDamage)) {
        return std::round(static_cast<float>(MaxDamageInTick) * tick / static_cast<float>(TickCountToMaxDamage));
    }
    return static_cast<float>(MaxDamageInTick);
}

void SunRayProjectile::AttackUnit(std::uint32_t unitId, std::int32_t damage) {
    if (!isServer()) {
        return;
    }
    const std::shared_ptr<CardData> card = Data();
    const auto* ragdoll = card ? card->GetDataModule<DC::RagDollDataModule>() : nullptr;
    DamageAgent* unit = DamageAgent::Find(unitId);
    // Points from the ray's centre towards the unit, so the force pushes outwards; a unit that
    // can't be found gets no push.
    const Engine::Vector3 direction =
        unit ? (unit->transform().position() - transform().position()).normalized() : Engine::Vector3::zero;
    const std::int32_t dealt = DamageOther(unitId, damage, transform().position(),
                                           direction * (ragdoll ? ragdoll->ForceData().Force : 0.0F), true, false);
    // Sums what DamageOther returned, not what was asked for; Stop reports these totals once per
    // unit.
    _stats[unitId] += dealt;
}

void SunRayProjectile::Unsubscribe(VT::Player& owner) {
    // Win events are subscribed on the server alone, and the flag keeps this from detaching where
    // nothing was attached.
    if (_subscribedWin) {
        (_ownerBot ? owner.OnBotWin : owner.OnPlayerWin).Unsubscribe({this, &SunRayProjectile::Stop});
        _subscribedWin = false;
    }
    if (DamageAgent* agent = AgentOf(&owner)) {
        agent->OnKnockDown.Unsubscribe({this, &SunRayProjectile::OnOwnerDied});
        agent->OnDieEvent.Unsubscribe({this, &SunRayProjectile::TargetClean});
        agent->OnBecameSpirit.Unsubscribe({this, &SunRayProjectile::TargetCleanOnSpirit});
    }
}

// The order matters. Handlers come off first, so the owner's events can't call back in; the report
// needs the card and owner id, so it runs before the ability is cleared; the ray is offered to the
// pool last, when no state of this shot is left on it.
void SunRayProjectile::Stop() {
    if (VT::Player* owner = _subscribedOwner.Get()) {
        Unsubscribe(*owner);
    }
    _subscribedOwner = nullptr;
    if (const auto& report = DamageServices::Current().ReportAction) {
        const std::shared_ptr<CardData> card = Data();
        const std::uint32_t ownerId = OwnerId();
        // Clients have nothing to report, since AttackUnit returns before adding to _stats there.
        for (const auto& [unit, total] : _stats) {
            report(DamageAction, unit, ownerId, total, total, card ? card->Id : std::string());
        }
    }
    _stats.clear();
    _shooting = false;
    // The ability drops its reference to this ray and the view switches its trigger off in
    // response.
    InvokeOnProjectileDestroy(Abilities::DestroyData{}, Threshold::LOCAL);
    StopAllCoroutines();
    TargetClean();
    Ability(nullptr);
    SetIsAvailable(true);
}

// The way to end a ray for all peers from the server; Stop by itself sends nothing.
void SunRayProjectile::Interrupt() {
    Stop();
    SendRpc(&SunRayProjectile::RpcStop);
}

void SunRayProjectile::RpcStop() {
    // On a host, Interrupt has already stopped the ray before sending this.
    if (!isServer()) {
        Stop();
    }
}

// A knock-down makes the ray lose its target but doesn't end it here; Update does that once the
// owner no longer counts as alive.
void SunRayProjectile::OnOwnerDied(const DeathData&) {
    if (DamageAgent* agent = AgentOf(_subscribedOwner.Get())) {
        agent->OnKnockDown.Unsubscribe({this, &SunRayProjectile::OnOwnerDied});
    }
    TargetClean();
}

// Forgets the target and leaves the ray running where it stands. With no target set it does
// nothing, so the several events that lead here may overlap.
void SunRayProjectile::TargetClean() {
    if (DamageAgent* followed = Target.Get()) {
        followed->OnDieEvent.Unsubscribe({this, &SunRayProjectile::TargetClean});
        followed->OnBecameSpirit.Unsubscribe({this, &SunRayProjectile::TargetCleanOnSpirit});
    }
    Target = nullptr;
}

// Exists to match the event's signature; the data is not used.
void SunRayProjectile::TargetCleanOnSpirit(SpiritData) {
    TargetClean();
}

// Handlers hold a pointer to this object, so they must be removed before it goes away, even when
// the ray is destroyed in mid-shot.
void SunRayProjectile::OnDestroy() {
    if (VT::Player* owner = _subscribedOwner.Get()) {
        Unsubscribe(*owner);
    }
    TargetClean();
    Abilities::PooledProjectileModel::OnDestroy();
}

void SunRayProjectileView::Awake() {
    _collider = GetComponent<Engine::BoxCollider>();
    _projectile = GetComponent<SunRayProjectile>();
    if (SunRayProjectile* ray = _projectile.Get()) {
        ray->OnDurationChanged.Subscribe({this, &SunRayProjectileView::Scale});
        ray->OnProjectileShoot.Subscribe({this, &SunRayProjectileView::OnStart});
        ray->OnProjectileDestroy.Subscribe({this, &SunRayProjectileView::OnStop});
    }
    _detector = GetComponent<Abilities::Model::CollisionDetector>();
    if (Abilities::Model::CollisionDetector* detector = _detector.Get()) {
        detector->OnEnter.Subscribe({this, &SunRayProjectileView::OnContact});
    }
}

void SunRayProjectileView::OnDestroy() {
    if (SunRayProjectile* ray = _projectile.Get()) {
        ray->OnDurationChanged.Unsubscribe({this, &SunRayProjectileView::Scale});
        ray->OnProjectileShoot.Unsubscribe({this, &SunRayProjectileView::OnStart});
        ray->OnProjectileDestroy.Unsubscribe({this, &SunRayProjectileView::OnStop});
    }
    if (Abilities::Model::CollisionDetector* detector = _detector.Get()) {
        detector->OnEnter.Unsubscribe({this, &SunRayProjectileView::OnContact});
    }
}

void SunRayProjectileView::Scale() {
    if (SunRayProjectile* ray = _projectile.Get()) {
        Scaled.push_back(ray->Duration());
    }
}

void SunRayProjectileView::OnStart(Abilities::CastData) {
    // The trigger is live just between start and stop, so props are pushed while a ray is running.
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
    Seen.push_back("start");
}

void SunRayProjectileView::OnStop(Abilities::DestroyData) {
    if (Engine::BoxCollider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
    Seen.push_back("stop");
}

// Each peer rolls its own props; a dedicated server shows none.
void SunRayProjectileView::OnContact(Engine::Collider* other) {
    SunRayProjectile* ray = _projectile.Get();
    if (other && ray && ray->isClient()) {
        Abilities::PropsPusher::PushIfProp(*other, transform().position(), ray->PropPushForce());
    }
}

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

VT_NETWORK_DESCRIBE(SunRayAbility, PooledProjectileAbility) {}

Engine::Task<> SunRayAbility::Initialize() {
    // Fetched before the base initialisation is awaited; Cast reads the ray's numbers from it.
    _sunRaySpecificData = RecordsRegistryData::SunRayData();
    co_await PooledProjectileAbility::Initialize();
}

Engine::Task<> SunRayAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    Interrupted = false;
    isCasting = true;
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // One ray at a time per ability: the earlier one is ended on all peers before the pool is
    // asked for the next. Its destroy event runs FreeProjectile, which clears _currentProjectile.
    if (Gameplay::Model::SunRayProjectile* running = _currentProjectile.Get()) {
        running->Interrupt();
    }
    _currentProjectile = Pool() ? dynamic_cast<Gameplay::Model::SunRayProjectile*>(Pool()->Get()) : nullptr;
    Gameplay::Model::SunRayProjectile* ray = _currentProjectile.Get();
    Engine::Transform* source = CastSource();
    if (!ray || !source) {
        co_return;
    }
    VT::Player* owner = Owner();
    auto* selector = owner ? owner->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
    Gameplay::Model::DamageAgent* target = selector ? selector->Target.Get() : nullptr;
    // Starts on the selected target unless it is godlike, otherwise at the cast source. Shoot
    // still follows a godlike target, so the ray then travels to it from the caster.
    ray->transform().setPosition(target && !target->IsGodlike.Get() ? target->transform().position()
                                                                    : source->position());
    if (const DataContainers::SunRayData* data = _sunRaySpecificData.get()) {
        const auto& damages = data->MaxDamageInTick;
        // The maximum is looked up by card level, with levels below 0 treated as 0.
        ray->MaxDamageInTick =
            ListExtensions::TryGetElementById(damages ? &*damages : nullptr, std::max(0, CardLevel()));
        ray->TickCountToMaxDamage = data->TickCountToMaxDamage;
        ray->Step = data->Step;
        ray->Duration(data->Duration);
    }
    ray->setEnabled(true);
    // Subscribed before Shoot, so an ending during the shot's start is noticed too.
    ray->OnProjectileDestroy.Subscribe({this, &SunRayAbility::FreeProjectile});
    ray->Shoot(*this, source->position(), direction);
}

// The subscription lasts for one cast. Left in place, it would pile up each time the pool hands
// out the same ray.
void SunRayAbility::FreeProjectile(Abilities::DestroyData) {
    if (Gameplay::Model::SunRayProjectile* ray = _currentProjectile.Get()) {
        ray->OnProjectileDestroy.Unsubscribe({this, &SunRayAbility::FreeProjectile});
    }
    _currentProjectile = nullptr;
}

} // namespace VT::Gameplay::Abilities
