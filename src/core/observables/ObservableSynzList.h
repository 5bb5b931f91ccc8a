#pragma once

#include "core/net/NetworkPeers.h"
#include "core/observables/ObservableList.h"
#include "engine/net/SyncList.h"
#include "engine/reflect/HandlerList.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Nimbra {

// ObservableList's events over a synchronised list of the networking layer: the wrapper's own operations
// raise them as ObservableList does, and on a pure client (a client active in this process and no server,
// VT::NetworkPeers) the changes that arrive from the server raise them too. A shadow copy of the list, kept
// in step by every change, names the element a removal from the network took away.
//
// On a pure client the wrapper adds its change handler to the list's change callback; the list's own
// callback (Callback) keeps running before it. The list must outlive the wrapper (or be let go with
// Set(nullptr) first). Main thread only; neither copied nor moved.
template <class O, class E> class ObservableSynzList {
public:
    using ItemAddedDelegate = typename ObservableList<O, E>::ItemAddedDelegate;
    using ItemRemovedDelegate = typename ObservableList<O, E>::ItemRemovedDelegate;
    using ClearedDelegate = typename ObservableList<O, E>::ClearedDelegate;
    using SyncList = Engine::SyncList<E>;
    using Callback = typename SyncList::Callback;

    // Null when the owner or the list is null.
    static std::unique_ptr<ObservableSynzList> Create(O* owner, SyncList* list) {
        return owner && list ? std::make_unique<ObservableSynzList>(owner, *list) : nullptr;
    }

    ObservableSynzList(O* owner, SyncList& list) : _owner(owner), _oldList(list.Items()), _list(&list) {
        if (VT::NetworkPeers::IsPureClient()) {
            Hook();
        }
    }
    ObservableSynzList(const ObservableSynzList&) = delete;
    ObservableSynzList& operator=(const ObservableSynzList&) = delete;
    ~ObservableSynzList() { Unhook(); }

    // The synchronised list's own change callback, this wrapper's handler included.
    Callback GetCallback() const { return _list ? _list->GetCallback() : Callback(); }
    // Replaces the list's callback; on a pure client this wrapper's handler follows the new one again.
    void SetCallback(Callback callback) {
        if (!_list) {
            return;
        }
        Unhook();
        _list->SetCallback(std::move(callback));
        if (VT::NetworkPeers::IsPureClient()) {
            Hook();
        }
    }

    // Wraps another list (null: none), then raises cleared and item-added for each element in order (when
    // there are item-added handlers), rebuilding the shadow.
    void Set(SyncList* list) {
        Unhook();
        _list = list;
        if (_list && VT::NetworkPeers::IsPureClient()) {
            Hook();
        }
        _oldList.clear();
        _onCleared.Invoke(_owner);
        if (_list) {
            const std::vector<E> items = _list->Items();
            for (const E& item : items) {
                _oldList.push_back(item);
                if (!_onItemAdded.Empty()) {
                    _onItemAdded.Invoke(_owner, item);
                }
            }
        }
    }

    ObservableSynzList& Subscribe(ItemAddedDelegate onItemAdded, ItemRemovedDelegate onItemRemoved,
                                  ClearedDelegate onCleared) {
        _onItemAdded.Subscribe(std::move(onItemAdded));
        _onItemRemoved.Subscribe(std::move(onItemRemoved));
        _onCleared.Subscribe(std::move(onCleared));
        return *this;
    }
    ObservableSynzList& Unsubscribe(const ItemAddedDelegate& onItemAdded, const ItemRemovedDelegate& onItemRemoved,
                                    const ClearedDelegate& onCleared) {
        _onItemAdded.Unsubscribe(onItemAdded);
        _onItemRemoved.Unsubscribe(onItemRemoved);
        _onCleared.Unsubscribe(onCleared);
        return *this;
    }
    ObservableSynzList& Flush(const ClearedDelegate& onCleared, const ItemAddedDelegate& onItemAdded) {
        if (onCleared) {
            onCleared(_owner);
        }
        if (onItemAdded && _list) {
            const std::vector<E> items = _list->Items();
            for (const E& item : items) {
                onItemAdded(_owner, item);
            }
        }
        return *this;
    }

    // The list operations change the synchronised list (which sends the change when this process is the
    // server), raise the events, then apply the change to the shadow. A change the list refuses (it is
    // full) raises nothing; an index outside the list throws std::out_of_range before anything changes.
    void Add(E item) {
        if (!Own([&] { return List().Add(item); })) {
            return;
        }
        _onItemAdded.Invoke(_owner, item);
        _oldList.push_back(std::move(item));
    }
    void Insert(int index, E item) {
        if (index < 0 || static_cast<std::size_t>(index) > List().Count()) {
            Detail::ThrowIndex(index, List().Count());
        }
        if (!Own([&] { return List().Insert(index, item); })) {
            return;
        }
        _onItemAdded.Invoke(_owner, item);
        _oldList.insert(_oldList.begin() + std::min<std::ptrdiff_t>(index, std::ssize(_oldList)), std::move(item));
    }
    // Item-removed is raised whether or not an element was there.
    bool Remove(E item) {
        const bool removed = Own([&] { return List().Remove(item); });
        _onItemRemoved.Invoke(_owner, item);
        if (auto found = std::find(_oldList.begin(), _oldList.end(), item); found != _oldList.end()) {
            _oldList.erase(found);
        }
        return removed;
    }
    void RemoveAt(int index) {
        CheckIndex(index);
        E removed = List()[static_cast<std::size_t>(index)];
        Own([&] { return List().RemoveAt(index); });
        _onItemRemoved.Invoke(_owner, removed);
        if (static_cast<std::size_t>(index) < _oldList.size()) {
            _oldList.erase(_oldList.begin() + index);
        }
    }
    const E& Item(int index) const {
        CheckIndex(index);
        return List()[static_cast<std::size_t>(index)];
    }
    void Item(int index, E item) {
        CheckIndex(index);
        E old = List()[static_cast<std::size_t>(index)];
        Own([&] { return List().Set(index, item); });
        _onItemRemoved.Invoke(_owner, std::move(old));
        _onItemAdded.Invoke(_owner, item);
        if (static_cast<std::size_t>(index) < _oldList.size()) {
            _oldList[static_cast<std::size_t>(index)] = std::move(item);
        }
    }
    const E& operator[](int index) const { return Item(index); }
    void Clear() {
        Own([&] {
            List().Clear();
            return true;
        });
        _onCleared.Invoke(_owner);
        _oldList.clear();
    }

    int Count() const { return static_cast<int>(List().Count()); }
    bool IsReadOnly() const { return false; }
    bool Contains(const E& item) const { return List().Contains(item); }
    int IndexOf(const E& item) const { return List().IndexOf(item); }
    void CopyTo(std::vector<E>& target, int index) const {
        const std::vector<E>& items = List().Items();
        if (index < 0 || static_cast<std::size_t>(index) + items.size() > target.size()) {
            Detail::ThrowIndex(index, target.size());
        }
        std::copy(items.begin(), items.end(), target.begin() + index);
    }
    typename SyncList::const_iterator begin() const { return List().begin(); }
    typename SyncList::const_iterator end() const { return List().end(); }

private:
    // What the wrapper adds to the list's callback: the earlier callback first, then this wrapper's
    // handler while the wrapper is hooked.
    struct Link {
        ObservableSynzList* Target = nullptr;
    };
    struct Chained {
        Callback Previous;
        std::shared_ptr<Link> Hook;
        void operator()(Engine::SyncListOperation op, int index) const {
            if (Previous) {
                Previous(op, index);
            }
            if (Hook->Target) {
                Hook->Target->OnChange(op, index);
            }
        }
    };

    void Hook() {
        _link = std::make_shared<Link>(Link{this});
        _list->SetCallback(Chained{_list->GetCallback(), _link});
    }
    void Unhook() {
        if (!_link) {
            return;
        }
        _link->Target = nullptr;
        // When the list's callback is still this wrapper's link, the earlier callback takes its place again;
        // otherwise the link stays in the chain, passing calls on.
        if (_list) {
            const Callback& current = _list->GetCallback();
            if (const Chained* chained = current.template target<Chained>(); chained && chained->Hook == _link) {
                Callback previous = chained->Previous;
                _list->SetCallback(std::move(previous));
            }
        }
        _link.reset();
    }

    // Runs one of this wrapper's own changes: the list's callback reports it too, which must not count as a
    // change from the network.
    template <class F> bool Own(F&& change) {
        const bool outer = _applyingOwnChange;
        _applyingOwnChange = true;
        bool applied = false;
        try {
            applied = change();
        } catch (...) {
            _applyingOwnChange = outer;
            throw;
        }
        _applyingOwnChange = outer;
        return applied;
    }

    // A change from the server, already applied to the list.
    void OnChange(Engine::SyncListOperation op, int index) {
        if (_applyingOwnChange || !_list) {
            return;
        }
        const auto at = static_cast<std::size_t>(index);
        switch (op) {
        case Engine::SyncListOperation::Add:
        case Engine::SyncListOperation::Insert: {
            if (at >= _list->Count()) {
                return;
            }
            E item = (*_list)[at];
            _onItemAdded.Invoke(_owner, item);
            const auto place = op == Engine::SyncListOperation::Add ? _oldList.size() : std::min(at, _oldList.size());
            _oldList.insert(_oldList.begin() + static_cast<std::ptrdiff_t>(place), std::move(item));
            return;
        }
        case Engine::SyncListOperation::Clear:
            _onCleared.Invoke(_owner);
            _oldList.clear();
            return;
        case Engine::SyncListOperation::Remove:
        case Engine::SyncListOperation::RemoveAt: {
            if (at >= _oldList.size()) {
                return;
            }
            E removed = _oldList[at];
            _onItemRemoved.Invoke(_owner, removed);
            if (op == Engine::SyncListOperation::RemoveAt) {
                _oldList.erase(_oldList.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (auto found = std::find(_oldList.begin(), _oldList.end(), removed); found != _oldList.end()) {
                _oldList.erase(found);
            }
            return;
        }
        case Engine::SyncListOperation::Set: {
            if (at >= _oldList.size() || at >= _list->Count()) {
                return;
            }
            E old = _oldList[at];
            E item = (*_list)[at];
            _onItemRemoved.Invoke(_owner, std::move(old));
            _onItemAdded.Invoke(_owner, item);
            _oldList[at] = std::move(item);
            return;
        }
        case Engine::SyncListOperation::Dirty:
            return;
        }
    }

    SyncList& List() const {
        if (!_list) {
            throw std::logic_error("ObservableSynzList has no list");
        }
        return *_list;
    }
    void CheckIndex(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= List().Count()) {
            Detail::ThrowIndex(index, List().Count());
        }
    }

    Engine::Event<void(O*, E)> _onItemAdded;
    Engine::Event<void(O*, E)> _onItemRemoved;
    Engine::Event<void(O*)> _onCleared;
    O* _owner;
    std::vector<E> _oldList;
    SyncList* _list;
    std::shared_ptr<Link> _link; // present while subscribed
    bool _applyingOwnChange = false;
};

} // namespace Nimbra
