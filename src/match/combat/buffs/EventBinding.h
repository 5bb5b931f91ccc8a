#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

// A buff's handler on an event of another component, counted: a buff bound at every activation holds one
// binding per activation (a stacked modifier several), releases one per deactivation, and whatever it still
// holds when it is destroyed. A component that is gone has nothing left to release.
template <class Owner, class Signature> class EventBinding {
public:
    using Member = Engine::Event<Signature> Owner::*;

    EventBinding(Member event, Engine::Delegate<Signature> handler) : _event(event), _handler(std::move(handler)) {}
    EventBinding(const EventBinding&) = delete;
    EventBinding& operator=(const EventBinding&) = delete;
    ~EventBinding() { ReleaseAll(); }

    void Bind(Owner* owner) {
        if (!owner) {
            return;
        }
        if (_owner.Get() != owner) {
            ReleaseAll();
            _owner = owner;
        }
        (owner->*_event).Subscribe(_handler);
        ++_count;
    }
    void ReleaseOne() {
        if (_count == 0) {
            return;
        }
        --_count;
        if (Owner* owner = _owner.Get()) {
            (owner->*_event).Unsubscribe(_handler);
        }
    }
    void ReleaseAll() {
        while (_count > 0) {
            ReleaseOne();
        }
    }
    int Count() const { return _count; }
    Owner* Target() const { return _owner.Get(); }

private:
    Member _event;
    Engine::Delegate<Signature> _handler;
    Engine::Ref<Owner> _owner;
    int _count = 0;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
