/*
 * Fires one volley per cast and settles its reward on the volley as a whole. Cast moves the
 * ability to the cast source, then the base cast picks the muzzle and calls Shoot, which hands the
 * work to a shared TripleShot. Each needle's end callback reports back to that volley, whose two
 * counters decide between a mana gain, a miss or nothing.
 */
#include "match/spells/projectiles/NeedlesAbility.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/spells/projectiles/SmallProjectiles.h"

#include <cmath>

namespace VT::Gameplay::Abilities {

namespace {
constexpr float DegreesToRadians = 0.017453292F;
// Must equal the number of needles TripleShot::Shoot fires, since both counters are compared with
// it for equality.
constexpr std::int32_t VolleySize = 3;
} // namespace

VT_NETWORK_DESCRIBE(NeedlesAbility, BasicProjectileAbility) {}

Engine::Task<> NeedlesAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    // Done before the base cast because AimHeading, reached through Shoot at its end, measures
    // from this transform.
    if (Engine::Transform* source = CastSource()) {
        transform().setPosition(source->position());
    }
    co_await BasicProjectileAbility::Cast(direction, targetPosition, isAutoAimed);
}

void NeedlesAbility::Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3) {
    std::make_shared<TripleShot>(*this)->Shoot(position, targetPosition);
}

float NeedlesAbility::AimHeading(Engine::Vector3 targetPosition) const {
    const Engine::Vector3 from = transform().position();
    // Angle has no sign, so x supplies it: from the origin a target at (-1, 0, 1) gives -45, which
    // fits the sin and cos used for the start points.
    const float angle = Engine::Vector3::Angle(Engine::Vector3::forward, targetPosition - from);
    return from.x > targetPosition.x ? -angle : angle;
}

void NeedlesAbility::TripleShot::Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition) {
    NeedlesAbility* ability = _ability.Get();
    if (!ability) {
        return;
    }
    const float heading = ability->AimHeading(targetPosition);
    // Levelled to the muzzle's height, so the needles fly flat.
    const Engine::Vector3 target{targetPosition.x, position.y, targetPosition.z};
    ShootSingleProjectile(position, target, heading * DegreesToRadians, ability->_startIndentBack, true);
    ShootSingleProjectile(position, target, (heading + ability->_startAngle) * DegreesToRadians,
                          ability->_startIndentSide, false);
    ShootSingleProjectile(position, target, (heading - ability->_startAngle) * DegreesToRadians,
                          ability->_startIndentSide, false);
}

void NeedlesAbility::TripleShot::ShootSingleProjectile(Engine::Vector3 position, Engine::Vector3 targetPosition,
                                                       float angle, float indent, bool isMiddle) {
    NeedlesAbility* ability = _ability.Get();
    ProjectilePool* pool = ability ? ability->Pool() : nullptr;
    auto* needle = pool ? dynamic_cast<NeedleProjectileModel*>(pool->Get()) : nullptr;
    if (!needle) {
        return;
    }
    needle->SetUpNeedle(
        isMiddle, [self = shared_from_this()](bool explode, bool hit) { self->OnDestroyProjectile(explode, hit); });
    const Engine::Vector3 back{std::sin(angle), 0, std::cos(angle)};
    // With heading 0 and indent 1, a muzzle at (0, 1, 0) gives a start of (0, 1, -1); a side
    // needle at 50 degrees and indent 1.45 starts near (-1.11, 1, -0.93).
    const Engine::Vector3 start = position - back * indent;
    needle->Shoot(*ability, start, (targetPosition - start).normalized());
}

void NeedlesAbility::TripleShot::OnDestroyProjectile(bool, bool hit) {
    NeedlesAbility* ability = _ability.Get();
    VT::Player* owner = ability ? ability->Owner() : nullptr;
    if (hit) {
        // The increment stands first so the hit counts even when the caster is gone. Two hits and
        // one miss reach neither total, so such a volley has no effect here.
        if (++_hitCounter == VolleySize && owner) {
            const auto card = ability->Data();
            const auto* needles = card ? card->GetDataModule<DataContainers::NeedlesDataModule>() : nullptr;
            if (auto* mana = dynamic_cast<ManaBehaviour*>(owner->ManaBehaviour.Get()); mana && needles) {
                mana->TryIncreaseManaAmount(needles->ManaGainedOnTripleHit());
            }
        }
        return;
    }
    if (++_missCounter == VolleySize && owner && owner->DamageAgent) {
        if (auto* counter = owner->GetComponent<Gameplay::Model::DamageAgentHitCounter>()) {
            counter->OnMiss();
        }
    }
}

} // namespace VT::Gameplay::Abilities
