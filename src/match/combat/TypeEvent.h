#pragma once

#include "engine/memory/RecycledBlocks.h"
#include "engine/reflect/Delegate.h"
#include "match/combat/BuffElements.h"

#include <algorithm>
#include <map>
#include <vector>

namespace VT::Gameplay::Model::Modifiers::Experimental {

// Parameterless listeners per kind, called in the order added.
class TypeEvent {
public:
    using Listener = Engine::Delegate<void()>;

    TypeEvent() { Spares(); }

    void AddListener(Kind kind, Listener listener) { _events[kind].push_back(std::move(listener)); }
    template <class T> void AddListener(Listener listener) { AddListener(Kind(typeid(T)), std::move(listener)); }
    void RemoveListener(Kind kind, const Listener& listener) {
        if (auto it = _events.find(kind); it != _events.end()) {
            auto& chain = it->second;
            if (auto at = std::find(chain.begin(), chain.end(), listener); at != chain.end()) {
                chain.erase(at);
            }
        }
    }
    template <class T> void RemoveListener(const Listener& listener) { RemoveListener(Kind(typeid(T)), listener); }
    void Invoke(Kind kind) const {
        if (auto it = _events.find(kind); it != _events.end()) {
            // A copy: a listener may add or remove listeners of its own kind. Its room comes from the calls
            // before, kept apart from this event, which a listener may destroy.
            std::vector<Listener> chain = TakeSpare();
            chain.assign(it->second.begin(), it->second.end());
            for (const auto& listener : chain) {
                if (listener) {
                    listener();
                }
            }
            GiveBack(std::move(chain));
        }
    }
    void InvokeAll() const {
        std::vector<Kind> kinds;
        for (const auto& [kind, chain] : _events) {
            kinds.push_back(kind);
        }
        for (const Kind& kind : kinds) {
            Invoke(kind);
        }
    }
    void Clear() { _events.clear(); }

private:
    // The copies' lists, one per depth of calls made within a listener. The thread's lists are made with room
    // when its first event is (a unit's, as it is built), so a call within that many depths and listeners
    // reaches no heap; one past it grows a list, which keeps the room.
    struct SpareLists {
        static constexpr std::size_t Depths = 8;
        static constexpr std::size_t Listeners = 16;
        std::vector<std::vector<Listener>> lists;
        SpareLists() {
            lists.resize(Depths);
            for (auto& list : lists) {
                list.reserve(Listeners);
            }
        }
    };
    static std::vector<std::vector<Listener>>& Spares() {
        static thread_local SpareLists spares;
        return spares.lists;
    }
    static std::vector<Listener> TakeSpare() {
        std::vector<std::vector<Listener>>& spares = Spares();
        if (spares.empty()) {
            return {};
        }
        std::vector<Listener> spare = std::move(spares.back());
        spares.pop_back();
        return spare;
    }
    static void GiveBack(std::vector<Listener>&& chain) {
        chain.clear();
        Spares().push_back(std::move(chain));
    }

    // The kinds' entries and lists come from the kept blocks: a unit's first listener of a kind in the fight (a
    // dash that listens for the stuns while it lasts) reaches no heap.
    using Chain = std::vector<Listener, Engine::RecycledAllocator<Listener>>;
    std::map<Kind, Chain, std::less<Kind>, Engine::RecycledAllocator<std::pair<const Kind, Chain>>> _events;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
