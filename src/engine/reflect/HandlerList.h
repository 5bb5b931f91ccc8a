#pragma once

#include "engine/memory/RecycledBlocks.h"
#include "engine/reflect/Delegate.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

// Three disciplines of handler lists over Delegate. All call handlers in subscription order and ignore
// null handlers. Whether a failing handler stops the others is the raiser's choice: Invoke lets the
// exception leave at once (the handlers after it are not called); InvokeGuarded catches each handler's
// exception, passes it to onError(std::exception_ptr) and goes on with the next handler.
//
// - Event: the snapshot list of events. Duplicates are allowed (a handler subscribed twice runs twice);
//   Unsubscribe removes the most recently added equal handler; a list that a notification or a snapshot
//   holds is immutable and replaced whole on a change, so a notification runs over the list taken when it
//   began: handlers subscribed or unsubscribed during it take effect from the next notification.
// - LiveHandlerList: a list without duplicates walked in place. Subscribing an equal handler again does
//   nothing. A handler subscribed during a walk is called in that walk; a handler removed during a walk
//   is not called afterwards, and the walk's position is adjusted so that no other handler is skipped or
//   called twice. Count() and At() allow a raiser to walk it another way.
// - CopyOnWriteHandlerList: the rules of Event, with the immutable list swapped atomically (compare and
//   swap against the list that was read), so subscriptions made at once from several threads are all
//   kept and a notification never takes a lock. Snapshot() hands the current list out.

namespace Engine {

namespace detail {

template <class Handler, class List, class... A> void InvokeAll(const List& handlers, A&... args) {
    for (const Handler& handler : handlers) {
        handler(args...);
    }
}

template <class Handler, class List, class OnError, class... A>
void InvokeAllGuarded(const List& handlers, OnError& onError, A&... args) {
    for (const Handler& handler : handlers) {
        try {
            handler(args...);
        } catch (...) {
            onError(std::current_exception());
        }
    }
}

// The snapshot lists and their shared records come from the kept blocks: a list replaced while a notification
// holds it (a handler that unsubscribes itself as it runs) then reaches no heap in the steady state.
template <class Handler> using HandlerVector = std::vector<Handler, RecycledAllocator<Handler>>;

// The list with the last handler equal to `handler` removed, or null when none is equal.
template <class Handler>
std::shared_ptr<const HandlerVector<Handler>> WithoutLast(const HandlerVector<Handler>* list, const Handler& handler) {
    if (!list) {
        return nullptr;
    }
    auto found = std::find(list->rbegin(), list->rend(), handler);
    if (found == list->rend()) {
        return nullptr;
    }
    auto next = std::allocate_shared<HandlerVector<Handler>>(RecycledAllocator<HandlerVector<Handler>>());
    next->reserve(list->size() - 1);
    auto erased = std::prev(found.base());
    next->insert(next->end(), list->begin(), erased);
    next->insert(next->end(), std::next(erased), list->end());
    return next;
}

template <class Handler>
std::shared_ptr<const HandlerVector<Handler>> WithAppended(const HandlerVector<Handler>* list, Handler handler) {
    auto next = std::allocate_shared<HandlerVector<Handler>>(RecycledAllocator<HandlerVector<Handler>>());
    next->reserve((list ? list->size() : 0) + 1);
    if (list) {
        next->insert(next->end(), list->begin(), list->end());
    }
    next->push_back(std::move(handler));
    return next;
}

// Of a shared list's vector or a live list's own.
template <class Handlers> std::vector<HandlerInfo> InfosOf(const Handlers* list) {
    std::vector<HandlerInfo> infos;
    if (list) {
        infos.reserve(list->size());
        for (const auto& handler : *list) {
            infos.push_back(handler.Info());
        }
    }
    return infos;
}

} // namespace detail

template <class Signature> class Event;

template <class R, class... Args> class Event<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;
    using List = detail::HandlerVector<Handler>;
    using VtHandlerList = void;

    void Subscribe(Handler handler) {
        if (!handler) {
            return;
        }
        if (List* own = Owned()) {
            own->push_back(std::move(handler));
        } else {
            _list = detail::WithAppended(_list.get(), std::move(handler));
        }
    }
    // Removes the most recently added equal handler; false when none is present.
    bool Unsubscribe(const Handler& handler) {
        if (List* own = Owned()) {
            auto found = std::find(own->rbegin(), own->rend(), handler);
            if (found == own->rend()) {
                return false;
            }
            own->erase(std::prev(found.base()));
            return true;
        }
        auto next = detail::WithoutLast(_list.get(), handler);
        if (!next) {
            return false;
        }
        _list = std::move(next); // kept when empty, for its room
        return true;
    }
    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }
    void Clear() { _list = nullptr; }

    std::size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }
    // The current immutable list; null when there are no handlers.
    std::shared_ptr<const List> Snapshot() const { return Empty() ? nullptr : _list; }
    std::vector<HandlerInfo> VtHandlers() const { return detail::InfosOf(_list.get()); }

    void Invoke(Args... args) const {
        if (!Empty()) {
            auto list = _list;
            detail::InvokeAll<Handler>(*list, args...);
        }
    }
    template <class OnError> void InvokeGuarded(OnError&& onError, Args... args) const {
        if (!Empty()) {
            auto list = _list;
            detail::InvokeAllGuarded<Handler>(*list, onError, args...);
        }
    }

private:
    // The list when nothing but this event holds it (no notification runs over it, no snapshot is out), to be
    // changed in place: events subscribed and unsubscribed every few frames then allocate nothing. Any other
    // holder sees its list unchanged, as the list is replaced instead.
    List* Owned() { return _list.use_count() == 1 ? const_cast<List*>(_list.get()) : nullptr; }

    std::shared_ptr<const List> _list;
};

template <class Signature> class CopyOnWriteHandlerList;

template <class R, class... Args> class CopyOnWriteHandlerList<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;
    using List = detail::HandlerVector<Handler>;
    using VtHandlerList = void;

    CopyOnWriteHandlerList() = default;
    CopyOnWriteHandlerList(const CopyOnWriteHandlerList& other) : _list(other._list.load()) {}
    CopyOnWriteHandlerList& operator=(const CopyOnWriteHandlerList& other) {
        if (this != &other) {
            _list.store(other._list.load());
        }
        return *this;
    }

    void Subscribe(Handler handler) {
        if (!handler) {
            return;
        }
        auto current = _list.load();
        while (!_list.compare_exchange_weak(current, detail::WithAppended(current.get(), handler))) {
        }
    }
    bool Unsubscribe(const Handler& handler) {
        auto current = _list.load();
        for (;;) {
            auto next = detail::WithoutLast(current.get(), handler);
            if (!next) {
                return false;
            }
            if (_list.compare_exchange_weak(current, next->empty() ? nullptr : next)) {
                return true;
            }
        }
    }
    CopyOnWriteHandlerList& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    CopyOnWriteHandlerList& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }
    void Clear() { _list.store(nullptr); }

    std::size_t Count() const {
        auto list = _list.load();
        return list ? list->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    std::shared_ptr<const List> Snapshot() const { return _list.load(); }
    std::vector<HandlerInfo> VtHandlers() const { return detail::InfosOf(_list.load().get()); }

    void Invoke(Args... args) const {
        if (auto list = _list.load()) {
            detail::InvokeAll<Handler>(*list, args...);
        }
    }
    template <class OnError> void InvokeGuarded(OnError&& onError, Args... args) const {
        if (auto list = _list.load()) {
            detail::InvokeAllGuarded<Handler>(*list, onError, args...);
        }
    }

private:
    std::atomic<std::shared_ptr<const List>> _list;
};

template <class Signature> class LiveHandlerList;

template <class R, class... Args> class LiveHandlerList<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;
    using VtHandlerList = void;

    LiveHandlerList() = default;
    LiveHandlerList(const LiveHandlerList& other) : _handlers(other._handlers) {}
    LiveHandlerList& operator=(const LiveHandlerList& other) {
        if (this != &other) {
            _handlers = other._handlers;
            // The list was replaced as a whole: walks in progress end.
            for (Walk* walk = _walks; walk; walk = walk->Outer) {
                walk->Next = _handlers.size();
            }
        }
        return *this;
    }

    // False when the handler is null or an equal one is already listed.
    bool Subscribe(Handler handler) {
        if (!handler || Contains(handler)) {
            return false;
        }
        _handlers.push_back(std::move(handler));
        return true;
    }
    // Removes the equal handler; false when none is listed.
    bool Unsubscribe(const Handler& handler) {
        auto found = std::find(_handlers.begin(), _handlers.end(), handler);
        if (found == _handlers.end()) {
            return false;
        }
        auto index = static_cast<std::size_t>(found - _handlers.begin());
        _handlers.erase(found);
        for (Walk* walk = _walks; walk; walk = walk->Outer) {
            if (index < walk->Next) {
                --walk->Next;
            }
        }
        return true;
    }
    LiveHandlerList& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    LiveHandlerList& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }
    void Clear() {
        _handlers.clear();
        for (Walk* walk = _walks; walk; walk = walk->Outer) {
            walk->Next = 0;
        }
    }

    bool Contains(const Handler& handler) const {
        return std::find(_handlers.begin(), _handlers.end(), handler) != _handlers.end();
    }
    std::size_t Count() const { return _handlers.size(); }
    bool Empty() const { return _handlers.empty(); }
    const Handler& At(std::size_t index) const { return _handlers.at(index); }
    const std::vector<Handler>& Handlers() const { return _handlers; }
    std::vector<HandlerInfo> VtHandlers() const { return detail::InfosOf(&_handlers); }

    void Invoke(Args... args) const {
        WalkScope scope(*this);
        while (scope.walk.Next < _handlers.size()) {
            Handler handler = _handlers[scope.walk.Next++];
            handler(args...);
        }
    }
    template <class OnError> void InvokeGuarded(OnError&& onError, Args... args) const {
        WalkScope scope(*this);
        while (scope.walk.Next < _handlers.size()) {
            Handler handler = _handlers[scope.walk.Next++];
            try {
                handler(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    // Walks in progress, innermost first; removals shift their positions.
    struct Walk {
        std::size_t Next = 0;
        Walk* Outer = nullptr;
    };
    struct WalkScope {
        explicit WalkScope(const LiveHandlerList& list) : owner(list) {
            walk.Outer = owner._walks;
            owner._walks = &walk;
        }
        ~WalkScope() { owner._walks = walk.Outer; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        const LiveHandlerList& owner;
        Walk walk;
    };

    std::vector<Handler> _handlers;
    mutable Walk* _walks = nullptr;
};

} // namespace Engine
