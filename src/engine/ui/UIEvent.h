#pragma once

#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"

#include <exception>
#include <string>

namespace Engine {

namespace Detail {
void LogListenerFailure(std::exception_ptr failure);
}

// The event of a widget (a click, a value change). Listeners are delegates, so a listener added as a member
// function of an object can be removed again by naming the same function and object. Listeners run in the
// order added over the list as it was when the event was raised; a throwing listener is logged and the rest
// still run. The same listener added twice runs twice; RemoveListener removes the last one added.
template <class... Args> class UIEvent {
public:
    using Listener = Delegate<void(Args...)>;

    void AddListener(Listener listener) { _listeners.Subscribe(std::move(listener)); }
    bool RemoveListener(const Listener& listener) { return _listeners.Unsubscribe(listener); }
    void RemoveAllListeners() { _listeners.Clear(); }
    int GetListenerCount() const { return static_cast<int>(_listeners.Count()); }
    void Invoke(Args... args) const {
        _listeners.InvokeGuarded([](std::exception_ptr failure) { Detail::LogListenerFailure(failure); }, args...);
    }

private:
    Event<void(Args...)> _listeners;
};

} // namespace Engine
