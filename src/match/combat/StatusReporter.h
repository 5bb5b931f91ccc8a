#pragma once

#include "match/combat/BuffElements.h"
#include "match/combat/TypeEvent.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace VT::Gameplay::Model::Modifiers::Experimental {

// How many active buffs of each kind the avatar carries; the events fire only on 0 -> 1 and on -> 0.
class StatusReporter {
public:
    TypeEvent OnActivate;
    TypeEvent OnDeactivate;

    void Add(Kind kind) {
        if (++_statusContainer[kind] == 1) {
            OnActivate.Invoke(kind);
        }
    }
    void Remove(Kind kind) {
        auto it = _statusContainer.find(kind);
        if (it == _statusContainer.end()) {
            return;
        }
        it->second = std::max(0, it->second - 1);
        if (it->second == 0) {
            OnDeactivate.Invoke(kind);
        }
    }
    bool Check(Kind kind) const {
        auto it = _statusContainer.find(kind);
        return it != _statusContainer.end() && it->second > 0;
    }
    template <class T> void Add() { Add(Kind(typeid(T))); }
    template <class T> void Remove() { Remove(Kind(typeid(T))); }
    template <class T> bool Check() const { return Check(Kind(typeid(T))); }
    template <class A, class B> bool CheckAnd() const { return Check<A>() && Check<B>(); }
    template <class A, class B> bool CheckOr() const { return Check<A>() || Check<B>(); }
    // The number of active buffs of kind T.
    template <class T> int CheckCount() const {
        auto it = _statusContainer.find(Kind(typeid(T)));
        return it == _statusContainer.end() ? 0 : it->second;
    }
    void Clear() {
        _statusContainer.clear();
        OnActivate.Clear();
        OnDeactivate.InvokeAll();
        OnDeactivate.Clear();
    }
    void ClearSilent() {
        _statusContainer.clear();
        OnActivate.Clear();
        OnDeactivate.Clear();
    }

private:
    std::map<Kind, int> _statusContainer;
};

// The active buff objects of each kind, for buffs that contribute values; buffs register themselves.
class BuffContainer {
public:
    TypeEvent OnStatusAdd;
    TypeEvent OnStatusRemove;

    template <class T> void Add(IBuffElement* element) {
        _buffContainer[Kind(typeid(T))].push_back(element);
        OnStatusAdd.Invoke(Kind(typeid(T)));
    }
    template <class T> void Remove(IBuffElement* element) {
        if (auto it = _buffContainer.find(Kind(typeid(T))); it != _buffContainer.end()) {
            if (auto at = std::find(it->second.begin(), it->second.end(), element); at != it->second.end()) {
                it->second.erase(at);
            }
        }
        OnStatusRemove.Invoke(Kind(typeid(T)));
    }
    template <class T, class F> void ForEach(F&& action) const {
        if (auto it = _buffContainer.find(Kind(typeid(T))); it != _buffContainer.end()) {
            // A copy, as an action may add or remove buffs; it takes the room the last walk left (a nested walk
            // finds it taken and makes its own), so a walk allocates nothing.
            std::vector<IBuffElement*> elements = std::move(_walkRoom);
            elements.assign(it->second.begin(), it->second.end());
            for (IBuffElement* element : elements) {
                action(dynamic_cast<T*>(element));
            }
            elements.clear();
            _walkRoom = std::move(elements);
        }
    }
    template <class T, class P> T* Get(P&& predicate) const {
        if (auto it = _buffContainer.find(Kind(typeid(T))); it != _buffContainer.end()) {
            for (IBuffElement* element : it->second) {
                if (T* typed = dynamic_cast<T*>(element); predicate(typed)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    template <class T> T* Get(int index) const {
        auto it = _buffContainer.find(Kind(typeid(T)));
        if (it == _buffContainer.end() || it->second.empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.at(static_cast<std::size_t>(index)));
    }
    template <class T> T* GetLast() const {
        auto it = _buffContainer.find(Kind(typeid(T)));
        return it == _buffContainer.end() || it->second.empty() ? nullptr : dynamic_cast<T*>(it->second.back());
    }
    template <class T> int Count() const {
        auto it = _buffContainer.find(Kind(typeid(T)));
        return it == _buffContainer.end() ? 0 : static_cast<int>(it->second.size());
    }
    template <class T> std::vector<IBuffElement*>& GetBuffElements() { return _buffContainer[Kind(typeid(T))]; }
    template <class T> std::vector<T*> GetList() {
        std::vector<T*> list;
        for (IBuffElement* element : _buffContainer[Kind(typeid(T))]) {
            list.push_back(dynamic_cast<T*>(element));
        }
        return list;
    }
    // Every registration, whatever its kind (a leak check).
    std::size_t TotalCount() const {
        std::size_t total = 0;
        for (const auto& [kind, elements] : _buffContainer) {
            total += elements.size();
        }
        return total;
    }
    void Clear() {
        _buffContainer.clear();
        OnStatusAdd.Clear();
        OnStatusRemove.Clear();
    }

private:
    std::map<Kind, std::vector<IBuffElement*>> _buffContainer;
    mutable std::vector<IBuffElement*> _walkRoom; // ForEach's copy, kept between walks
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
