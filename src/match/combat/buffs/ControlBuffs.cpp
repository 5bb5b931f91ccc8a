/*
 * Takes control away from a carrier: breaks its casts, knocks it back, freezes its body or moves
 * it against the player's will. Instant effects happen in OnActivate. Fear and taunt instead
 * prepare their state there, subscribe to the carrier's OnFixedUpdate and call Movement::Move in
 * each physics step until OnDeactivate unsubscribes them. Sender and carrier are looked up by the
 * net ids in the message, and a lookup that finds nothing leaves the effect out or falls back to
 * the carrier's own position.
 */
#include "match/combat/buffs/ControlBuffs.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/CommonExtensions.h"
#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/RushAbilityKind.h"

#include <cmath>
#include <vector>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;
using Engine::Vector3;

namespace {
// Units are found through their modifiers, which every peer keeps a list of.
Engine::Transform* TransformOf(std::uint32_t netId) {
    // Null when no unit is listed under the id, so callers have to check the result.
    ModifiersBehaviour* unit = ModifiersBehaviour::ByNetId(netId);
    return unit ? &unit->transform() : nullptr;
}
} // namespace

void BreakCasts(ModifiersBehaviour& carrier, CastBreak mode) {
    auto* hand = carrier.gameObject().GetComponent<AbilitiesBehaviour>();
    if (!hand || mode == CastBreak::None) {
        return;
    }
    // A rush's cast goes on: a spell of its type is one of the kind.
    const auto rush = [](const Abilities::AbilityModel& spell) {
        return dynamic_cast<const Abilities::RushAbilityKind*>(&spell) != nullptr;
    };
    // The plus turns the lambda into a plain function pointer; without it the two arms of the
    // conditional would have no common type. With nullptr no spell is excepted.
    hand->BreakAllCastsExcept(mode == CastBreak::AllButRush ? +rush : nullptr);
}

// PushBuff

PushBuff::PushBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<ICastDisable, IBuffElement>()),
      _data(static_cast<const DC::PushBuffData*>(args.Data.get())) {}

// The base class is activated on every peer, before the server check, so that the buff's state
// does not depend on where it runs. The steps after the check give up quietly if the carrier is no
// living player, the sender is not found or there is no force controller.
void PushBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    if (!_modifiersBehaviour->isServer()) {
        return;
    }
    Player* carrier = Player::GetPlayerByNetID(message.RecieverId);
    if (!carrier || !carrier->DamageAgent || !carrier->DamageAgent->IsAlive()) {
        return;
    }
    const ModifiersBehaviour* sender = ModifiersBehaviour::ByNetId(message.SenderId);
    auto* forces = carrier->GetComponent<PlayerForceController>();
    if (!sender || !forces) {
        return;
    }
    // A negative level is read as 0, and a record without a force list passes null.
    const float strength =
        ListExtensions::TryGetElementById(_data->ForceList ? &*_data->ForceList : nullptr, std::max(0, message.Level));
    // Carrier minus sender points away from the sender: with the carrier at x = 3, the sender at x
    // = 1 and a strength of 5, the impulse is 5 along +x.
    const Vector3 away = (carrier->transform().position() - sender->transform().position()).normalized();
    forces->AddImpulseOnServer(away * strength, "");
}

// PhysicLockerBuff

PhysicLockerBuff::PhysicLockerBuff(const ModifierArgs& args) : BuffBase(args, KindsOf<IBuffElement>()) {}

void PhysicLockerBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    ModifiersBehaviour* carrier = ModifiersBehaviour::ByNetId(message.RecieverId);
    // The reference is kept so that OnDeactivate releases the same body that was frozen here; a
    // carrier without a rigidbody is left alone.
    _rigidBidy = carrier ? carrier->GetComponent<Engine::Rigidbody>() : nullptr;
    if (Engine::Rigidbody* body = _rigidBidy.Get()) {
        body->setIsKinematic(true);
        body->setConstraints(Engine::RigidbodyConstraints::FreezeAll);
    }
}

void PhysicLockerBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    if (Engine::Rigidbody* body = _rigidBidy.Get()) {
        body->setIsKinematic(false);
        // Sets a fixed group of constraints in place of FreezeAll; turning about the vertical axis
        // is free again.
        body->setConstraints(Engine::RigidbodyConstraints::FreezePositionY |
                             Engine::RigidbodyConstraints::FreezeRotationX |
                             Engine::RigidbodyConstraints::FreezeRotationZ);
    }
}

// FearBuff

FearBuff::FearBuff(const ModifierArgs& args) : BuffBase(args, KindsOf<IFearBuff, ICastDisable, IBuffElement>()) {
    const float radius = static_cast<const DC::FearBuffData&>(*args.Data).Radius;
    // A radius of about zero keeps the default of 1, because OnFixedUpdate divides by it.
    if (!CommonExtensions::Approximately(radius, 0.0F)) {
        _radius = radius;
    }
}

// Derives the turning sense from the message and the health instead of a random number, so equal
// inputs give equal turns. For example, ids 7 and 4, health 250 and level 1 add up to 262, which
// is even and gives true. Health counts as 0 if the agent is not a DamageAgent.
bool FearBuff::DoMagic(const ModifierMessage& message) const {
    std::int32_t health = 0;
    if (auto* agent = dynamic_cast<const DamageAgent*>(_modifiersBehaviour->DamageAgent.Get())) {
        health = agent->RemainHealth;
    }
    // Summed as 32-bit values that wrap; only the parity counts.
    const std::uint32_t sum = message.SenderId + message.RecieverId + static_cast<std::uint32_t>(health) +
                              static_cast<std::uint32_t>(message.Level);
    return sum % 2 == 0;
}

void FearBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _modifiersBehaviour->CastControlLostOnce();
    const Engine::Transform* carrier = TransformOf(message.RecieverId);
    const Engine::Transform* sender = TransformOf(message.SenderId);
    _movement = _modifiersBehaviour->gameObject().GetComponent<Movement>();
    // Steps that arrive before _active is set at the end are ignored by the handler, so it does
    // not run on a half-prepared circle.
    _modifiersBehaviour->OnFixedUpdate.Subscribe({this, &FearBuff::OnFixedUpdate});
    _clockwise = DoMagic(message);
    const Vector3 p = carrier ? carrier->position() : _modifiersBehaviour->transform().position();
    // Without a sender its position is taken to be the carrier's own.
    const Vector3 s = sender ? sender->position() : p;
    _direction = (s - p).normalized();
    const float angle = Vector3::Angle(_direction, Vector3::right);
    // Angle gives 0 to 180 degrees without a side, so a sender with the smaller z needs the other
    // half of the circle. A sender straight toward -z has an angle of 90, which becomes 270
    // degrees, or about 4.71 radians after the conversion.
    _circleProgress = (s.z < p.z ? 360.0F - angle : angle) * 0.017453292F;
    _active = true;
}

void FearBuff::OnFixedUpdate(float fixedDeltaTime) {
    Movement* movement = _movement.Get();
    if (!movement || !_active) {
        return;
    }
    const float speed = movement->CalculateMoveSpeed();
    // Arc length divided by radius gives the angle in radians: at speed 4, a step of 0.02 and
    // radius 2 the heading turns by 0.04.
    const float turn = speed * Engine::Time::fixedDeltaTime() / _radius;
    _circleProgress += _clockwise ? turn : -turn;
    const Vector3 offset(_radius * std::cos(_circleProgress), 0, _radius * std::sin(_circleProgress));
    // The offset starts out pointing at the sender, so its opposite makes the first step lead
    // straight away; later steps bend from there.
    _direction = (-offset).normalized();
    movement->Move(_direction * speed * fixedDeltaTime, Engine::Quaternion::LookRotation(_direction), true);
}

void FearBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _active = false;
    // The pair of object and method must match the one given to Subscribe, or the event would go
    // on calling this buff.
    _modifiersBehaviour->OnFixedUpdate.Unsubscribe({this, &FearBuff::OnFixedUpdate});
}

// MovementTauntBuff

MovementTauntBuff::MovementTauntBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IFearBuff, ICastDisable, IBuffElement>()),
      _followDistance(static_cast<const DC::MovementTauntBuffData&>(*args.Data).FollowDistance) {}

void MovementTauntBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _senderTransform = TransformOf(message.SenderId);
    _modifiersBehaviour->CastControlLostOnce();
    _movement = _modifiersBehaviour->gameObject().GetComponent<Movement>();
    _body = _modifiersBehaviour->gameObject().GetComponent<Engine::Rigidbody>();
    _modifiersBehaviour->OnFixedUpdate.Subscribe({this, &MovementTauntBuff::OnFixedUpdate});
    _active = true;
}

// Does nothing without a movement component or a sender, so the carrier then stays where it is.
void MovementTauntBuff::OnFixedUpdate(float fixedDeltaTime) {
    Movement* movement = _movement.Get();
    const Engine::Transform* sender = _senderTransform.Get();
    if (!movement || !_active || !sender) {
        return;
    }
    const float speed = movement->CalculateMoveSpeed();
    // The physics body's position is preferred; the transform serves carriers without a body.
    const Vector3 from = _body ? _body->position() : _modifiersBehaviour->transform().position();
    const Vector3 toSender = sender->position() - from;
    // Squares are compared to avoid a root: with a follow distance of 2, a sender 3 away gives 9 >
    // 4 and the carrier walks, while at exactly 2 it stands.
    if (toSender.sqrMagnitude() > _followDistance * _followDistance) {
        _direction = toSender.normalized();
        movement->Move(_direction * speed * fixedDeltaTime, Engine::Quaternion::LookRotation(_direction), true);
    }
}

void MovementTauntBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _active = false;
    _modifiersBehaviour->OnFixedUpdate.Unsubscribe({this, &MovementTauntBuff::OnFixedUpdate});
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
