#pragma once

#include "core/observables/EventAccess.h"
#include "core/observables/SubscriberListing.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeInfo.h"

#include <cmath>
#include <compare>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// The observables of the profile and menu models: one value and an OnChanged event of (old, new), raised
// when a value its comparator counts as a change is stored. A model keeps the writable form (Observable
// through ObservedProperty, ObservedObject or CustomObservable) and hands out ReadOnlyObservable.
//
// OnChanged is a snapshot event: handlers run in subscription order over the list taken when the change
// began, a handler subscribed twice runs twice, Unsubscribe removes the most recently added equal handler,
// and the list is swapped atomically. A handler's exception is not caught: it ends the notification and
// reaches the code that set the value (the new value stays stored).

namespace VT {

class IReadOnlyObservableBase {
public:
    virtual ~IReadOnlyObservableBase() = default;
    // The current value, boxed (copied).
    virtual Engine::Any RawValue() const = 0;
};

template <class T> class ReadOnlyObservableBase : public IReadOnlyObservableBase {
public:
    // The general object text: the type's name.
    virtual std::string ToString() const { return Engine::TypeRegistry::NameOf(typeid(*this)); }
    Engine::Any RawValue() const override { return Engine::Any(Value()); }
    virtual const T& Value() const = 0;
    operator const T&() const { return Value(); }
};

template <class T> class ReadOnlyObservable : public ReadOnlyObservableBase<T> {
public:
    using ChangedHandler = Engine::Delegate<void(T oldValue, T newValue)>;
    using ChangedList = Engine::CopyOnWriteHandlerList<void(T, T)>;

    EventAccess<ChangedList> OnChanged() { return EventAccess<ChangedList>(_onChanged); }

    const T& Value() const override { return _value; }
    // The standard text of the current value.
    std::string ToString() const override { return Engine::ToText(_value); }

    // Calls func alone with (current, current); a null func does nothing. Not guarded.
    void Flush(const ChangedHandler& func) const {
        if (func) {
            func(_value, _value);
        }
    }
    // Calls func alone with (current, newValue); nothing is stored. Not guarded.
    void Fake(const ChangedHandler& func, T newValue) const {
        if (func) {
            func(_value, std::move(newValue));
        }
    }

    // "Method: {0}; Target: {1}\n" per handler and then "Count: {0}"; "not have subscribers" when none.
    std::string PrintSubscribers() const {
        auto handlers = _onChanged.VtHandlers();
        if (handlers.empty()) {
            return "not have subscribers";
        }
        return Detail::SubscriberLines(handlers) + "Count: " + std::to_string(handlers.size());
    }
    // The subscribers as the type registry lists them (diagnostics such as EventUtils).
    std::vector<Engine::HandlerInfo> VtHandlers() const { return _onChanged.VtHandlers(); }

protected:
    explicit ReadOnlyObservable(T value) : _value(std::move(value)) {}

    // Stores the candidate unless the comparator calls it no change, then calls the handlers taken before
    // the store with (old, candidate).
    void SetValue(T value) {
        if (_comparator(_value, value)) {
            return;
        }
        auto handlers = _onChanged.Snapshot();
        T old = std::exchange(_value, value);
        if (handlers) {
            for (const ChangedHandler& handler : *handlers) {
                handler(old, value);
            }
        }
    }

    // True when the candidate is no change.
    virtual bool _comparator(const T& current, const T& candidate) const = 0;

private:
    ChangedList _onChanged;
    T _value;
};

template <class T> class Observable : public ReadOnlyObservable<T> {
public:
    using ReadOnlyObservable<T>::Value;
    void Value(T value) { this->SetValue(std::move(value)); }

protected:
    explicit Observable(T value) : ReadOnlyObservable<T>(std::move(value)) {}
};

// Compares by the type's ordering: no change when the candidate orders equal (NaN equals NaN, 0 equals -0).
template <class T> class ObservedProperty : public Observable<T> {
public:
    explicit ObservedProperty(T value) : Observable<T>(std::move(value)) {}

protected:
    bool _comparator(const T& current, const T& candidate) const override {
        if constexpr (std::is_floating_point_v<T>) {
            return current == candidate || (std::isnan(current) && std::isnan(candidate));
        } else {
            return (current <=> candidate) == 0;
        }
    }
};

// Compares by identity: no change only for the very object stored. T is a pointer or a handle
// (std::shared_ptr, Engine::Ref); for text use CustomObservable with text equality.
template <class T> class ObservedObject : public Observable<T> {
    static_assert(
        requires(const T& v) {
            static_cast<bool>(v);
            *v;
        },
        "ObservedObject holds references: a pointer or a handle");

public:
    explicit ObservedObject(T value) : Observable<T>(std::move(value)) {}

protected:
    bool _comparator(const T& current, const T& candidate) const override {
        return static_cast<bool>(current == candidate);
    }
};

template <class T> class CustomObservable : public Observable<T> {
public:
    using Comparator = std::function<bool(const T& current, const T& candidate)>;

    // The comparator answers true when the candidate is no change; an empty one is a caller error.
    CustomObservable(Comparator customComparator, T value)
        : Observable<T>(std::move(value)), _customComparator(std::move(customComparator)) {
        if (!_customComparator) {
            throw std::invalid_argument("CustomObservable needs a comparator");
        }
    }

protected:
    bool _comparator(const T& current, const T& candidate) const override {
        return _customComparator(current, candidate);
    }

private:
    Comparator _customComparator;
};

} // namespace VT
