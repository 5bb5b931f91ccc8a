#pragma once

#include "engine/reflect/Delegate.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace VT {

// The public face of an event held in one of the engine's handler lists: subscribing and unsubscribing,
// nothing else, so that only the owner raises it or clears it.
//
//   observable.OnChanged() += Engine::Delegate<void(int, int)>(this, &View::OnRating);
template <class List> class EventAccess {
public:
    using Handler = typename List::Handler;

    explicit EventAccess(List& list) : _list(list) {}

    void Subscribe(Handler handler) { _list.Subscribe(std::move(handler)); }
    void Unsubscribe(const Handler& handler) { _list.Unsubscribe(handler); }
    EventAccess& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    EventAccess& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    std::size_t Count() const { return _list.Count(); }
    std::vector<Engine::HandlerInfo> VtHandlers() const { return _list.VtHandlers(); }

private:
    List& _list;
};

} // namespace VT
