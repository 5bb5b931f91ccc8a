/*
 * Two countdowns drive the inner buff: one in TickableBuff starts ticks, one in Durable ends them.
 * Both advance only through OnUpdate, and each carries its overshoot into its next countdown.
 * Deactivation cuts a running tick short, then adds a last one.
 */
#include "match/combat/TickableBuff.h"

#include "data/records/ModifierServerData.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

// The base has already taken the buff, so Durable must point at _buff; the parameter is empty by
// then.
TickableBuff::TickableBuff(std::unique_ptr<IBuffElement> buff, const ModifierArgs& args)
    : BaseBuffDecorator(std::move(buff)),
      _data(std::dynamic_pointer_cast<const DataContainers::TickableBuffData>(args.Data)),
      _DurableBuff(*_buff, _data ? _data->TickDuration : 0) {}

void TickableBuff::OnActivate(const ModifierMessage& message) {
    _modifiersMessege = message;
    _tickTimer = _data ? _data->StartDelay + _data->Tick : 0;
}

void TickableBuff::OnUpdate(float deltaTime) {
    if (_tickTimer <= 0) {
        _timeAccumulation = -_tickTimer;
        _modifiersMessege.TickCounts = ++_tickCounts;
        _DurableBuff.StartInvoke(_modifiersMessege);
        // Late ticks don't shift the rhythm: with Tick 1 and the timer at -0.25, the next wait is
        // 0.75.
        _tickTimer = (_data ? _data->Tick : 0) - _timeAccumulation;
    }
    _DurableBuff.Update(deltaTime);
    _tickTimer -= deltaTime;
}

void TickableBuff::OnDeactivate() {
    // The running tick ends first, so the final tick is a whole activation of its own and nothing of the
    // inner buff (counts, registrations) outlives the modifier.
    _DurableBuff.FinishInvoke();
    LastTickOnDeactivate();
    _tickCounts = 0;
}

void TickableBuff::LastTickOnDeactivate() {
    // Counting continues: after three ticks the final one carries 4.
    _modifiersMessege.TickCounts = ++_tickCounts;
    _DurableBuff.ForceActivate(_modifiersMessege);
}

void TickableBuff::Durable::StartInvoke(const ModifierMessage& message) {
    if (_isActive) {
        FinishInvoke();
    }
    _isActive = true;
    Buff->OnActivate(message);
    Timer = Duration - _timeAccumulation;
}

void TickableBuff::Durable::Update(float deltaTime) {
    if (!_isActive) {
        return;
    }
    // A tick of zero duration is activated and deactivated without an OnUpdate.
    if (Timer > 0) {
        Buff->OnUpdate(deltaTime);
    }
    Timer -= deltaTime;
    if (Timer <= 0) {
        FinishInvoke();
        _timeAccumulation = -Timer;
    }
}

void TickableBuff::Durable::FinishInvoke() {
    if (_isActive) {
        Buff->OnDeactivate();
    }
    _isActive = false;
}

void TickableBuff::Durable::ForceActivate(const ModifierMessage& message) {
    // Bypasses _isActive, so a running tick must be finished first or the inner buff is activated
    // twice in a row.
    Buff->OnActivate(message);
    Buff->OnDeactivate();
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
