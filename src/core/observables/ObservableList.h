#pragma once

#include "core/util/KLogger.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Nimbra {

namespace Detail {
[[noreturn]] inline void ThrowIndex(int index, std::size_t count) {
    throw std::out_of_range("index " + std::to_string(index) + " is outside a list of " + std::to_string(count));
}
inline void LogRejected(const char* operation, const Engine::Any& value, const Engine::TypeInfo& expected) {
    VT::KLogger::LogError(std::string("[ObservableList] ") + operation + ": a value of type " +
                          (value.Type() ? value.Type()->FullName() : std::string("none")) + " is not a " +
                          expected.FullName());
}
} // namespace Detail

// A list wrapper that raises events as elements come and go: item-added, item-removed and cleared, each
// with the owner. Handlers follow the event rules (duplicates allowed, Unsubscribe removes the most recently
// added equal handler, a notification runs over the list it began with) and are called one by one without
// a guard: a throwing handler stops the ones after it and reaches the caller, whose change has been made.
//
// The wrapped list is shared with whoever handed it over (Set). Every list operation needs one; without it
// an operation throws std::logic_error, and an index outside the list throws std::out_of_range before
// anything changes. Main thread only.
template <class O, class E> class ObservableList {
public:
    using ItemAddedDelegate = Engine::Delegate<void(O* owner, E addedItem)>;
    using ItemRemovedDelegate = Engine::Delegate<void(O* owner, E removedItem)>;
    using ClearedDelegate = Engine::Delegate<void(O* owner)>;
    using List = std::vector<E>;

    static std::unique_ptr<ObservableList> Create(O* owner) { return std::make_unique<ObservableList>(owner); }
    explicit ObservableList(O* owner) : _owner(owner) {}

    // Wraps the list (null: none), then raises cleared and, when there are item-added handlers, item-added
    // for each element in order.
    void Set(std::shared_ptr<List> list) {
        _list = std::move(list);
        _onCleared.Invoke(_owner);
        if (_list && !_onItemAdded.Empty()) {
            const List items = *_list;
            for (const E& item : items) {
                _onItemAdded.Invoke(_owner, item);
            }
        }
    }
    const std::shared_ptr<List>& GetList() const { return _list; }

    // Null handlers are skipped.
    ObservableList& Subscribe(ItemAddedDelegate onItemAdded, ItemRemovedDelegate onItemRemoved,
                              ClearedDelegate onCleared) {
        _onItemAdded.Subscribe(std::move(onItemAdded));
        _onItemRemoved.Subscribe(std::move(onItemRemoved));
        _onCleared.Subscribe(std::move(onCleared));
        return *this;
    }
    ObservableList& Unsubscribe(const ItemAddedDelegate& onItemAdded, const ItemRemovedDelegate& onItemRemoved,
                                const ClearedDelegate& onCleared) {
        _onItemAdded.Unsubscribe(onItemAdded);
        _onItemRemoved.Unsubscribe(onItemRemoved);
        _onCleared.Unsubscribe(onCleared);
        return *this;
    }
    // Replays the contents to these handlers only: cleared once, then item-added per element in order.
    ObservableList& Flush(const ClearedDelegate& onCleared, const ItemAddedDelegate& onItemAdded) {
        if (onCleared) {
            onCleared(_owner);
        }
        if (onItemAdded && _list) {
            const List items = *_list;
            for (const E& item : items) {
                onItemAdded(_owner, item);
            }
        }
        return *this;
    }

    void Add(E item) {
        Items().push_back(item);
        _onItemAdded.Invoke(_owner, std::move(item));
    }
    void Insert(int index, E item) {
        List& items = Items();
        if (index < 0 || static_cast<std::size_t>(index) > items.size()) {
            Detail::ThrowIndex(index, items.size());
        }
        items.insert(items.begin() + index, item);
        _onItemAdded.Invoke(_owner, std::move(item));
    }
    // Removes the first equal element; item-removed is raised with the item whether or not one was there.
    bool Remove(E item) {
        List& items = Items();
        auto found = std::find(items.begin(), items.end(), item);
        const bool removed = found != items.end();
        if (removed) {
            items.erase(found);
        }
        _onItemRemoved.Invoke(_owner, std::move(item));
        return removed;
    }
    void RemoveAt(int index) {
        List& items = Items();
        CheckIndex(index);
        E removed = std::move(items[static_cast<std::size_t>(index)]);
        items.erase(items.begin() + index);
        _onItemRemoved.Invoke(_owner, std::move(removed));
    }
    // The indexer: reads, or replaces the element (item-removed with the old one, then item-added).
    const E& Item(int index) const {
        CheckIndex(index);
        return (*_list)[static_cast<std::size_t>(index)];
    }
    void Item(int index, E item) {
        CheckIndex(index);
        E old = std::exchange((*_list)[static_cast<std::size_t>(index)], item);
        _onItemRemoved.Invoke(_owner, std::move(old));
        _onItemAdded.Invoke(_owner, std::move(item));
    }
    const E& operator[](int index) const { return Item(index); }
    void Clear() {
        Items().clear();
        _onCleared.Invoke(_owner);
    }

    // The untyped forms, taking exactly an Engine::Any: a value that is not an E is refused (logged) and
    // changes nothing. Add gives the new element's index, or -1 when refused.
    template <std::same_as<Engine::Any> A> int Add(const A& item) {
        const E* typed = Typed("Add", item);
        if (!typed) {
            return -1;
        }
        // Taken before the event: a handler may change the list.
        const int index = Count();
        Add(*typed);
        return index;
    }
    template <std::same_as<Engine::Any> A> bool Insert(int index, const A& item) {
        const E* typed = Typed("Insert", item);
        if (typed) {
            Insert(index, *typed);
        }
        return typed != nullptr;
    }
    template <std::same_as<Engine::Any> A> bool Remove(const A& item) {
        const E* typed = Typed("Remove", item);
        return typed ? Remove(*typed) : false;
    }
    template <std::same_as<Engine::Any> A> bool Item(int index, const A& item) {
        const E* typed = Typed("Item", item);
        if (typed) {
            Item(index, *typed);
        }
        return typed != nullptr;
    }

    int Count() const { return static_cast<int>(Items().size()); }
    bool IsReadOnly() const { return false; }
    bool IsFixedSize() const { return false; }
    bool Contains(const E& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const E& item) const {
        const List& items = Items();
        auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    // Copies the elements into `target` from `index` on; throws std::out_of_range when they do not fit.
    void CopyTo(std::vector<E>& target, int index) const {
        const List& items = Items();
        if (index < 0 || static_cast<std::size_t>(index) + items.size() > target.size()) {
            Detail::ThrowIndex(index, target.size());
        }
        std::copy(items.begin(), items.end(), target.begin() + index);
    }
    typename List::const_iterator begin() const { return Items().begin(); }
    typename List::const_iterator end() const { return Items().end(); }

private:
    List& Items() const {
        if (!_list) {
            throw std::logic_error("ObservableList has no list: call Set first");
        }
        return *_list;
    }
    void CheckIndex(int index) const {
        const List& items = Items();
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
            Detail::ThrowIndex(index, items.size());
        }
    }
    static const E* Typed(const char* operation, const Engine::Any& value) {
        const E* typed = value.As<E>();
        if (!typed) {
            Detail::LogRejected(operation, value, Engine::TypeOf<E>());
        }
        return typed;
    }

    Engine::Event<void(O*, E)> _onItemAdded;
    Engine::Event<void(O*, E)> _onItemRemoved;
    Engine::Event<void(O*)> _onCleared;
    O* _owner;
    std::shared_ptr<List> _list;
};

} // namespace Nimbra
