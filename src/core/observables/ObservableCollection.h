#pragma once

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/CollectionExtensions.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace VT {

// A list whose changes are announced as elements added, elements removed, a change summary and a
// clearing. The four events are snapshot events (the rules of ReadOnlyObservable's OnChanged); no
// subscriber's exception is caught: it ends the announcement and reaches the caller, the new contents
// staying in place.
template <class T> class ReadOnlyObservableCollection : public ReadOnlyObservableBase<std::vector<T>> {
public:
    using ElementHandler = Engine::Delegate<void(T element)>;
    using ClearedHandler = Engine::Delegate<void()>;
    using ChangedHandler = Engine::Delegate<void(const std::vector<T>& added, const std::vector<T>& removed)>;
    using ElementList = Engine::CopyOnWriteHandlerList<void(T)>;
    using ClearedList = Engine::CopyOnWriteHandlerList<void()>;
    using ChangedList = Engine::CopyOnWriteHandlerList<void(const std::vector<T>&, const std::vector<T>&)>;

    EventAccess<ElementList> OnElementAdded() { return EventAccess<ElementList>(_onElementAdded); }
    EventAccess<ElementList> OnElementRemoved() { return EventAccess<ElementList>(_onElementRemoved); }
    EventAccess<ClearedList> OnCollectionCleared() { return EventAccess<ClearedList>(_onCollectionCleared); }
    EventAccess<ChangedList> OnCollectionChanged() { return EventAccess<ChangedList>(_onCollectionChanged); }

    const std::vector<T>& Value() const override { return _values; }

    // Lets one subscriber rebuild its picture: clearAction once, then addAction for each element by
    // position (the count read anew before each call). Only the given actions are called.
    void Flush(const ClearedHandler& clearAction, const ElementHandler& addAction) const {
        if (clearAction) {
            clearAction();
        }
        if (addAction) {
            for (std::size_t i = 0; i < _values.size(); ++i) {
                addAction(_values[i]);
            }
        }
    }

    // One line per subscriber of OnElementAdded, OnElementRemoved and OnCollectionCleared (not
    // OnCollectionChanged), then "Count: {0}"; "not have subscribers" when those three have none.
    std::string PrintSubscribers() const {
        auto handlers = VtHandlers();
        if (handlers.empty()) {
            return "not have subscribers";
        }
        return Detail::SubscriberLines(handlers) + "Count: " + std::to_string(handlers.size());
    }
    // The subscribers PrintSubscribers lists (element added, element removed, cleared), as the type registry
    // lists them.
    std::vector<Engine::HandlerInfo> VtHandlers() const {
        auto handlers = _onElementAdded.VtHandlers();
        for (const auto& more : {_onElementRemoved.VtHandlers(), _onCollectionCleared.VtHandlers()}) {
            handlers.insert(handlers.end(), more.begin(), more.end());
        }
        return handlers;
    }

protected:
    ReadOnlyObservableCollection() = default;

    // Raises the events of one change: each added element (the subscriber list read anew per element),
    // each removed element likewise, the summary always, then the clearing when isCleared.
    void FireEvents(const std::vector<T>& addedElements, const std::vector<T>& removedElements, bool isCleared) {
        if (!_onElementAdded.Empty()) {
            for (const T& element : addedElements) {
                _onElementAdded.Invoke(element);
            }
        }
        if (!_onElementRemoved.Empty()) {
            for (const T& element : removedElements) {
                _onElementRemoved.Invoke(element);
            }
        }
        _onCollectionChanged.Invoke(addedElements, removedElements);
        if (isCleared) {
            _onCollectionCleared.Invoke();
        }
    }

    std::vector<T> _values;

private:
    ElementList _onElementAdded;
    ElementList _onElementRemoved;
    ClearedList _onCollectionCleared;
    ChangedList _onCollectionChanged;
};

// Replaces its whole contents and works out, with its element comparator, which elements came and went.
template <class T> class ObservableCollection : public ReadOnlyObservableCollection<T> {
public:
    // True when the two are the same element.
    using Comparator = std::function<bool(const T& a, const T& b)>;

    // An empty comparator is a caller error (std::invalid_argument).
    explicit ObservableCollection(Comparator comparator) : _comparator(std::move(comparator)) {
        if (!_comparator) {
            throw std::invalid_argument("ObservableCollection needs a comparator");
        }
    }

    // Added: the new elements matching no old one, in new order; removed: the old elements matching no new
    // one, in old order; cleared when the new contents are empty and the old were not. The collection
    // keeps its own list: later changes to the caller's list do not reach it.
    void SetData(std::vector<T> data) {
        std::vector<T> old = std::exchange(this->_values, std::move(data));
        const std::vector<T>& now = this->_values;
        std::vector<T> added = ListUtils::FindExcept(now, old, _comparator);
        std::vector<T> removed = ListUtils::FindExcept(old, now, _comparator);
        const bool cleared = now.empty() && !old.empty();
        this->FireEvents(added, removed, cleared);
    }

private:
    Comparator _comparator;
};

} // namespace VT
