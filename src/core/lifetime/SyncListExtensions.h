#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncList.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class Component;
class Scene;
} // namespace Engine

// Converts between networked objects and their network identifiers (the same on the server and every
// client), caching both directions, and keeps synchronised identifier lists in terms of objects. The caches
// are emptied on every change of the active scene once the first component has been looked up, so one
// match's identifiers never reach the next, and are soft-reset statics. "The server" and "the client" are
// this process's peers (VT::NetworkPeers). Main thread only.
class SyncListExtensions {
    VT_REFLECTABLE(SyncListExtensions);

public:
    using LocalObjects = std::vector<std::pair<std::uint32_t, Engine::Ref<Engine::GameObject>>>;

    // The identifier of the networked object that holds the component, as first seen (cached); 0 for a
    // missing or destroyed component, which is not cached. A component asked before its object had an
    // identifier keeps 0 until FlushNetId (or a scene change).
    static std::uint32_t AsNetId(const Engine::Component* component);
    // The object's current identifier, read directly; 0 without one.
    static std::uint32_t AsNetId(const Engine::GameObject* gameObject);
    // Reads the component's identifier into the cache again; nothing for a missing or destroyed one.
    static void FlushNetId(const Engine::Component* component);

    // The object with the identifier, cached once found (a cached object that was destroyed since reads
    // null); null when none is found, which is not cached.
    static Engine::GameObject* FromNetId(std::uint32_t netId);
    template <class T> static T* FromNetId(std::uint32_t netId) {
        Engine::GameObject* gameObject = FromNetId(netId);
        return gameObject ? gameObject->GetComponent<T>() : nullptr;
    }
    // Uncached: the server's object when a server is active in this process, else the client's; null when
    // absent. The peers are those VT::NetworkPeers gives; where it gives none and Use named none, those made
    // in the current world (Engine::WorldNetwork), so every world finds its objects.
    static Engine::GameObject* FindLocalObject(std::uint32_t netId);

    // The object for the identifier at the index (uncached); null (logged) for an index outside the list.
    static Engine::GameObject* Get(const Engine::SyncListUInt& list, int index);
    // Appends the object's identifier.
    static void Add(Engine::SyncListUInt& list, const Engine::GameObject* gameObject);
    // Removes the first occurrence of the object's identifier.
    static void Remove(Engine::SyncListUInt& list, const Engine::GameObject* gameObject);

    // Empties both caches.
    static void ClearNetIds(const Engine::Scene& newScene, const Engine::Scene& oldScene);

private:
    static void Subscribe();

    // By the component's instance id, which is never reused.
    static Engine::PerWorld<std::unordered_map<Engine::InstanceId, std::uint32_t>> netids;
    // FromNetId's: sorted by identifier, a flat list so that a look-up of a known one, or the entry of a new one
    // while the list has room, allocates nothing.
    static Engine::PerWorld<LocalObjects> _localObjects;
    static Engine::PerWorld<bool> _isSubscribed;
    static inline Engine::PerWorld<Engine::CallbackList<Engine::Scene, Engine::Scene>::Id> _sceneChangedHandler;
};
