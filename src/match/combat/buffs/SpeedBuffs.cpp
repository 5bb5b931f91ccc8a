/*
 * Supplies the speeds that carriers' buffs offer through GetSpeed. A buff enters the carrier's
 * BuffContainer when it activates and leaves it when it deactivates, and the two must stay paired.
 * MoveSpeedBuff and NeedleMoveSpeedBuff take a signed speed and a duration at the message's level
 * and let TimedMoveSpeed shape them by a curve; ChargeMoveSpeedBuff switches a flat speed on and
 * off from its own timer and three events. Needles also read the container to count their
 * siblings.
 */
#include "match/combat/buffs/SpeedBuffs.h"

#include "data/records/LevelValues.h"
#include "data/records/ModifierServerData.h"
#include "engine/math/AnimationCurve.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/detail/BuffRecord.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;
using Detail::DataOf;

namespace {

// The duration comes from the modifier's record, not the buff's, so the speed curve spans the time
// of the whole modifier.
float DurationAt(const Modifier& modifier, std::int32_t level) {
    return DC::AtLevel(modifier.Data().DurationList, level);
}

// The record keeps size and direction apart: a MoveSpeed of 0.3 gives 0.3 when IsPositive is set
// and -0.3 when it is not.
template <class Data> float SignedSpeed(const Data& data, std::int32_t level) {
    const float speed = DC::AtLevel(data.MoveSpeed, level);
    return data.IsPositive ? speed : -speed;
}

} // namespace

// TimedMoveSpeed

void TimedMoveSpeed::Start(float speed, float duration) {
    _speed = speed;
    _timer = _duration = duration;
}

// Stopping at zero keeps the progress in Speed from passing 1, however long the last frame is.
void TimedMoveSpeed::Update(float deltaTime) {
    if (_timer > 0) {
        _timer = std::max(0.0F, _timer - deltaTime);
    }
}

// Progress runs from 0 to 1 as the timer falls. With a duration of 4 and 1 second left it is 1 -
// 1/4 = 0.75, and the curve's value there scales the speed.
float TimedMoveSpeed::Speed(const Engine::AnimationCurve& curve) const {
    // A modifier without a duration is at the curve's end at once.
    const float progress = _duration > 0 ? 1 - _timer / _duration : 1;
    return _speed * curve.Evaluate(progress);
}

// MoveSpeedBuff

MoveSpeedBuff::MoveSpeedBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IMoveSpeedBuff, IBuffElement>()), _data(DataOf<DC::MoveSpeedBuffData>(args)) {}

// Start sets the timer to the full duration again, so a repeated activation replays the curve from
// its beginning, at the new message's level.
void MoveSpeedBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _speed.Start(SignedSpeed(*_data, message.Level), DurationAt(*_modifierData.Modifier, message.Level));
    _modifiersBehaviour->BuffContainer.Add<IMoveSpeedBuff>(this);
}

void MoveSpeedBuff::OnUpdate(float deltaTime) {
    _speed.Update(deltaTime);
}

void MoveSpeedBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IMoveSpeedBuff>(this);
    // From here GetSpeed gives zero until the next Start, even if someone still holds the buff.
    _speed.Stop();
}

float MoveSpeedBuff::GetSpeed() const {
    return _speed.Speed(_data->LifeTimeDynamic);
}

// NeedleMoveSpeedBuff

NeedleMoveSpeedBuff::NeedleMoveSpeedBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IMoveSpeedBuff, IBuffElement>()), _data(DataOf<DC::NeedleMoveSpeedBuffData>(args)) {}

// The sender id and the container entry must both be in place before the count, because this
// needle counts itself: three earlier ones from the same sender make it the fourth. The points are
// counted only here, not as other needles come and go.
void NeedleMoveSpeedBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _speed.Start(SignedSpeed(*_data, message.Level), DurationAt(*_modifierData.Modifier, message.Level));
    _senderId = message.SenderId;
    _message = message;
    _modifiersBehaviour->BuffContainer.Add<IMoveSpeedBuff>(this);
    stunPoints = 0;
    _modifiersBehaviour->BuffContainer.ForEach<IMoveSpeedBuff>([&](IMoveSpeedBuff* buff) {
        // The container also holds hastes, plain slows and charges; the cast drops those, and the
        // id drops other senders' needles.
        if (const auto* needle = dynamic_cast<const NeedleMoveSpeedBuff*>(buff);
            needle && needle->_senderId == _senderId) {
            ++stunPoints;
        }
    });
}

void NeedleMoveSpeedBuff::OnUpdate(float deltaTime) {
    _speed.Update(deltaTime);
    if (stunPoints != 4) {
        return;
    }
    // The stun goes to the message's receiver at the needle's own level and in its sender's name.
    // Clearing the points makes it a single stun instead of one per update; when no carrier is
    // found they stay at 4 and the next update tries again.
    if (ModifiersBehaviour* carrier = ModifiersBehaviour::ByNetId(_message.RecieverId)) {
        if (_data->StunBuff) {
            carrier->AddModifierOnServer(_data->StunBuff->Id, _message.Level, _message.SenderId, _message.SourceId);
        }
        stunPoints = 0;
    }
}

void NeedleMoveSpeedBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _modifiersBehaviour->BuffContainer.Remove<IMoveSpeedBuff>(this);
    _speed.Stop();
}

float NeedleMoveSpeedBuff::GetSpeed() const {
    return _speed.Speed(_data->LifeTimeDynamic);
}

// ChargeMoveSpeedBuff

ChargeMoveSpeedBuff::ChargeMoveSpeedBuff(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IMoveSpeedBuff, IBuffElement>()) {
    const auto* data = DataOf<DC::ChargeMoveSpeedBuffData>(args);
    _speed = data->Speed;
    _activateTimer = data->ActivateTimer;
}

// The events hold handlers bound to this object, so they must be dropped before it goes, even if
// OnDeactivate never ran.
ChargeMoveSpeedBuff::~ChargeMoveSpeedBuff() {
    Release();
}

// Neither the timer nor the active flag is touched, so a charge already built up carries on
// through a new activation. A trigger that isn't found is skipped and the others still work.
void ChargeMoveSpeedBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    _message = message;
    // A stacked modifier activates again without ending: one binding per trigger, whatever the count.
    Release();
    _melee = _modifiersBehaviour->GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    if (auto* melee = _melee.Get()) {
        melee->OnMeleeAttack.Subscribe({this, &ChargeMoveSpeedBuff::OnMeleeAttack});
    }
    if (Player* player = Player::GetPlayerByNetID(message.RecieverId)) {
        _abilities = player->AbilitiesBehaviour;
    }
    if (auto* abilities = _abilities.Get()) {
        abilities->OnAbilityUse.Subscribe({this, &ChargeMoveSpeedBuff::OnAbilityUse});
    }
    _agent = Gameplay::Model::DamageAgent::Find(message.RecieverId);
    if (auto* agent = _agent.Get()) {
        agent->OnDamageReceived.Subscribe({this, &ChargeMoveSpeedBuff::OnDamageReceived});
    }
    _modifiersBehaviour->BuffContainer.Add<IMoveSpeedBuff>(this);
}

void ChargeMoveSpeedBuff::OnUpdate(float deltaTime) {
    if (_active) {
        return;
    }
    _timer += deltaTime;
    // The limit must be passed, not just reached: with a limit of 10 and frames of 0.5 seconds,
    // the 20th frame gives 10 and the 21st activates.
    if (_timer > _activateTimer) {
        Activate();
    }
}

void ChargeMoveSpeedBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    Release();
    _modifiersBehaviour->BuffContainer.Remove<IMoveSpeedBuff>(this);
}

void ChargeMoveSpeedBuff::Activate() {
    _active = true;
    _timer = 0;
}

// Waiting starts again from zero, whether the charge was active or still building. The event goes
// out in both cases, under the modifier's id.
void ChargeMoveSpeedBuff::Break() {
    _active = false;
    _timer = 0;
    _modifiersBehaviour->SpecialEvent(_message.SenderId, _message.RecieverId, _modifierData.Modifier->Id(), "Break");
}

void ChargeMoveSpeedBuff::OnMeleeAttack(int, std::uint32_t) {
    Break();
}

void ChargeMoveSpeedBuff::OnAbilityUse(std::uint32_t, std::string, bool) {
    Break();
}

void ChargeMoveSpeedBuff::OnDamageReceived(const Gameplay::Model::AttackData&) {
    Break();
}

// Unsubscribes from whichever triggers were bound and still exist, then clears the references, so
// a second call, as from OnDeactivate and then the destructor, does nothing.
void ChargeMoveSpeedBuff::Release() {
    if (auto* melee = _melee.Get()) {
        melee->OnMeleeAttack.Unsubscribe({this, &ChargeMoveSpeedBuff::OnMeleeAttack});
    }
    if (auto* abilities = _abilities.Get()) {
        abilities->OnAbilityUse.Unsubscribe({this, &ChargeMoveSpeedBuff::OnAbilityUse});
    }
    if (auto* agent = _agent.Get()) {
        agent->OnDamageReceived.Unsubscribe({this, &ChargeMoveSpeedBuff::OnDamageReceived});
    }
    _melee = nullptr;
    _abilities = nullptr;
    _agent = nullptr;
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
