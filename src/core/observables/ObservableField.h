#pragma once

#include "core/observables/ObservableEquality.h"
#include "core/util/KLogger.h"
#include "engine/reflect/HandlerList.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Nimbra {

// One stored value of an owner made observable: reads and writes go through the getter and setter the
// owner supplies (the field stores nothing itself), and a write that changes the value calls every
// subscriber with (owner, old value, new value). A subscriber that throws is logged and the others are
// still called. Subscribers follow the event rules: duplicates run once per presence, Unsubscribe removes
// the most recently added equal handler (same method on the same object), and a notification runs over
// the list as it was when it began.
//
// Holds delegates bound to its owner, so it is neither copied nor moved. Main thread only.
template <class O, class V> class ObservableField {
public:
    using SetterDelegate = Engine::Delegate<void(V newValue)>;
    using GetterDelegate = Engine::Delegate<V()>;
    using ChangedDelegate = Engine::Delegate<void(O* sender, V oldValue, V newValue)>;

    // A new field, or null when the setter or the getter is null. The owner may be null (static members).
    static std::unique_ptr<ObservableField> Create(O* owner, SetterDelegate setter, GetterDelegate getter) {
        if (!setter || !getter) {
            return nullptr;
        }
        return std::make_unique<ObservableField>(owner, std::move(setter), std::move(getter));
    }

    ObservableField(O* owner, SetterDelegate setter, GetterDelegate getter)
        : _owner(owner), _setter(std::move(setter)), _getter(std::move(getter)) {}
    ObservableField(const ObservableField&) = delete;
    ObservableField& operator=(const ObservableField&) = delete;

    V Value() const { return _getter(); }

    // Writes through the setter always; notifies only when the given value differs from the one read
    // before the write. An exception of the getter or setter reaches the caller before any subscriber.
    void Value(V value) {
        V old = _getter();
        _setter(value);
        if (VT::ObservableEquals(old, value) || _onChanged.Empty()) {
            return;
        }
        _onChanged.InvokeGuarded([](std::exception_ptr error) { VT::KLogger::LogException(std::move(error)); }, _owner,
                                 std::move(old), std::move(value));
    }

    // A null handler is ignored. Each returns the field, so that Flush can follow.
    ObservableField& Subscribe(ChangedDelegate onChanged) {
        _onChanged.Subscribe(std::move(onChanged));
        return *this;
    }
    ObservableField& Unsubscribe(const ChangedDelegate& onChanged) {
        _onChanged.Unsubscribe(onChanged);
        return *this;
    }

    // Calls only this handler with (owner, current, current). Not guarded: its exception reaches the caller.
    ObservableField& Flush(const ChangedDelegate& onChanged) {
        if (onChanged) {
            V current = Value();
            onChanged(_owner, current, current);
        }
        return *this;
    }
    // Calls only this handler with (owner, current, fakeValue); nothing is stored. Not guarded.
    ObservableField& Fake(const ChangedDelegate& onChanged, V fakeValue) {
        if (onChanged) {
            onChanged(_owner, Value(), std::move(fakeValue));
        }
        return *this;
    }
    // Calls every subscriber with (owner, current, current). Not guarded: an exception stops the rest.
    ObservableField& Flush() {
        if (!_onChanged.Empty()) {
            V current = Value();
            _onChanged.Invoke(_owner, current, current);
        }
        return *this;
    }

    // The current subscribers in order; null when there are none.
    std::shared_ptr<const typename Engine::Event<void(O*, V, V)>::List> GetSubsribers() const {
        return _onChanged.Snapshot();
    }
    // For the type registry's handler listings.
    std::vector<Engine::HandlerInfo> VtHandlers() const { return _onChanged.VtHandlers(); }

private:
    O* _owner;
    SetterDelegate _setter;
    GetterDelegate _getter;
    Engine::Event<void(O*, V, V)> _onChanged;
};

} // namespace Nimbra
