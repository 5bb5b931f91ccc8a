#pragma once

#include "core/observables/ObservableEquality.h"
#include "core/util/AggregateException.h"
#include "core/util/KLogger.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The observable of environment probes, the push socket and connection monitoring. Unlike the model
// observables it keeps its listeners without duplicates, calls each one on its own, and logs a failing
// listener instead of letting it stop the others.

namespace VT {

template <class T> using ValueChangedDelegate = Engine::Delegate<void(T oldValue, T newValue)>;

template <class T> class IReadOnlyObservable {
public:
    virtual ~IReadOnlyObservable() = default;
    virtual std::string ToString() const = 0;
    virtual const T& Value() const = 0;
    // Adds the handler unless an equal one (same method on the same object) is listed.
    virtual void SubscribeOnChanged(ValueChangedDelegate<T> handler) = 0;
    // Removes the equal handler when listed.
    virtual void UnsubscribeOnChanged(const ValueChangedDelegate<T>& handler) = 0;
};

// Holds its listeners, so it is not copied.
template <class T> class ObservableValue : public IReadOnlyObservable<T> {
public:
    explicit ObservableValue(T defaultValue) : _value(std::move(defaultValue)) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    // The standard text of the current value; an absent reference gives empty text.
    std::string ToString() const override { return Engine::ToText(_value); }
    const T& Value() const override { return _value; }
    operator const T&() const { return _value; }

    // Stores a candidate that differs (by ObservableEquals: NaN equals NaN, 0 equals -0, text by its
    // characters, references by identity) and calls the listeners with (old, candidate), walking the list
    // by position with the count read anew each step: a listener subscribed meanwhile is called in the
    // same walk, and one that unsubscribes itself or an earlier listener makes the walk skip the listener
    // right after it. A failing listener is logged and the walk goes on.
    void Value(T candidate) {
        if (ObservableEquals(_value, candidate)) {
            return;
        }
        T old = std::exchange(_value, candidate);
        for (std::size_t position = 0; position < _onChanged.Count(); ++position) {
            const ValueChangedDelegate<T> listener = _onChanged.At(position);
            try {
                listener(old, candidate);
            } catch (...) {
                KLogger::LogException(std::current_exception());
            }
        }
    }

    void SubscribeOnChanged(ValueChangedDelegate<T> handler) override { _onChanged.Subscribe(std::move(handler)); }
    void UnsubscribeOnChanged(const ValueChangedDelegate<T>& handler) override { _onChanged.Unsubscribe(handler); }

    // A new list of every listener.
    std::vector<ValueChangedDelegate<T>> GetSubscribers() const { return _onChanged.Handlers(); }
    std::vector<Engine::HandlerInfo> VtHandlers() const { return _onChanged.VtHandlers(); }

private:
    T _value;
    Engine::LiveHandlerList<void(T, T)> _onChanged;
};

class ObservableBoolean final : public ObservableValue<bool> {
    VT_REFLECTABLE(ObservableBoolean);

public:
    explicit ObservableBoolean(bool defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableInteger final : public ObservableValue<std::int32_t> {
    VT_REFLECTABLE(ObservableInteger);

public:
    explicit ObservableInteger(std::int32_t defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableLong final : public ObservableValue<std::int64_t> {
    VT_REFLECTABLE(ObservableLong);

public:
    explicit ObservableLong(std::int64_t defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableFloat final : public ObservableValue<float> {
    VT_REFLECTABLE(ObservableFloat);

public:
    explicit ObservableFloat(float defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableString final : public ObservableValue<std::string> {
    VT_REFLECTABLE(ObservableString);

public:
    explicit ObservableString(std::string defaultValue) : ObservableValue(std::move(defaultValue)) {}
};
class ObservableAggregateException final : public ObservableValue<std::shared_ptr<const AggregateException>> {
    VT_REFLECTABLE(ObservableAggregateException);

public:
    explicit ObservableAggregateException(std::shared_ptr<const AggregateException> defaultValue)
        : ObservableValue(std::move(defaultValue)) {}
};

// Attaching and detaching handlers. Each refuses a null handler with std::invalid_argument naming the
// parameter "handler" before doing anything, and returns the target so that calls chain:
//   ObservableExtensions::Flush(ObservableExtensions::Subscribe(probe, handler), handler);
class ObservableExtensions {
public:
    template <class T>
    static IReadOnlyObservable<T>& Subscribe(IReadOnlyObservable<T>& target,
                                             const std::type_identity_t<ValueChangedDelegate<T>>& handler) {
        Require(static_cast<bool>(handler));
        target.SubscribeOnChanged(handler);
        return target;
    }
    template <class T>
    static IReadOnlyObservable<T>& Unsubscribe(IReadOnlyObservable<T>& target,
                                               const std::type_identity_t<ValueChangedDelegate<T>>& handler) {
        Require(static_cast<bool>(handler));
        target.UnsubscribeOnChanged(handler);
        return target;
    }
    // Calls the handler alone with (value, value); its failure is logged, not passed on.
    template <class T>
    static IReadOnlyObservable<T>& Flush(IReadOnlyObservable<T>& target,
                                         const std::type_identity_t<ValueChangedDelegate<T>>& handler) {
        Require(static_cast<bool>(handler));
        Guarded([&] { handler(target.Value(), target.Value()); });
        return target;
    }
    // Calls the handler alone with (value, fakeValue); nothing is stored; its failure is logged.
    template <class T>
    static IReadOnlyObservable<T>& Fake(IReadOnlyObservable<T>& target,
                                        const std::type_identity_t<ValueChangedDelegate<T>>& handler,
                                        std::type_identity_t<T> fakeValue) {
        Require(static_cast<bool>(handler));
        Guarded([&] { handler(target.Value(), std::move(fakeValue)); });
        return target;
    }

private:
    static void Require(bool present) {
        if (!present) {
            throw std::invalid_argument("Value cannot be null. (Parameter 'handler')");
        }
    }
    template <class F> static void Guarded(F&& call) {
        try {
            call();
        } catch (...) {
            KLogger::LogException(std::current_exception());
        }
    }
};

} // namespace VT
