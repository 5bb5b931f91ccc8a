#include "core/lifetime/SyncListExtensions.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "core/util/SortedVector.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/WorldNetwork.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace {

using NetIds = std::unordered_map<Engine::InstanceId, std::uint32_t>;
using LocalObjects = SyncListExtensions::LocalObjects;

// Room for a match's worth of objects looked up, taken with the first.
constexpr std::size_t LocalObjectsRoom = 256;

constexpr auto NetIdOf = &LocalObjects::value_type::first;

// Destroyed components are as good as missing.
bool IsLive(const Engine::Component* component) {
    return component && Engine::Ref<const Engine::Component>(component);
}

std::uint32_t IdentityOf(const Engine::GameObject& gameObject) {
    const auto* identity = gameObject.GetComponent<Engine::NetworkIdentity>();
    return identity ? identity->netId() : 0;
}

} // namespace

Engine::PerWorld<NetIds> SyncListExtensions::netids = VT::ResetUtility::Register<SyncListExtensions, NetIds>("netids");
Engine::PerWorld<LocalObjects> SyncListExtensions::_localObjects =
    VT::ResetUtility::Register<SyncListExtensions, LocalObjects>("_localObjects");
Engine::PerWorld<bool> SyncListExtensions::_isSubscribed =
    VT::ResetUtility::Register<SyncListExtensions, bool>("_isSubscribed");

VT_DESCRIBE(SyncListExtensions) {
    VT_FIELD(netids).Private();
    VT_FIELD(_localObjects).Private();
    VT_FIELD(_isSubscribed).Private();
}

void SyncListExtensions::Subscribe() {
    if (_isSubscribed) {
        return;
    }
    // After a soft reset the flag is down while the earlier handler may still listen: one handler at most.
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChangedHandler);
    _sceneChangedHandler = Engine::SceneManager::activeSceneChanged().Add(
        [](const Engine::Scene& oldScene, const Engine::Scene& newScene) { ClearNetIds(newScene, oldScene); });
    _isSubscribed = true;
}

std::uint32_t SyncListExtensions::AsNetId(const Engine::Component* component) {
    Subscribe();
    if (!IsLive(component)) {
        return 0;
    }
    auto [entry, added] = netids->try_emplace(component->GetInstanceID(), 0);
    if (added) {
        entry->second = IdentityOf(component->gameObject());
    }
    return entry->second;
}

std::uint32_t SyncListExtensions::AsNetId(const Engine::GameObject* gameObject) {
    return gameObject && Engine::Ref<const Engine::GameObject>(gameObject) ? IdentityOf(*gameObject) : 0;
}

void SyncListExtensions::FlushNetId(const Engine::Component* component) {
    if (IsLive(component)) {
        netids.Get()[component->GetInstanceID()] = IdentityOf(component->gameObject());
    }
}

Engine::GameObject* SyncListExtensions::FromNetId(std::uint32_t netId) {
    LocalObjects& cache = _localObjects.Get();
    auto at = VT::SortedVector::LowerBound(cache, netId, NetIdOf);
    if (at != cache.end() && at->first == netId) {
        return at->second.Get();
    }
    Engine::GameObject* found = FindLocalObject(netId);
    if (!found) {
        return found;
    }
    if (cache.size() == cache.capacity()) {
        // A destroyed object's entry reads null, as a search for its identifier (never given again) does: full,
        // the list drops those before it grows, so a long match's projectiles do not pile up in it.
        std::erase_if(cache, [](const LocalObjects::value_type& entry) { return !entry.second; });
        cache.reserve(std::max(LocalObjectsRoom, 2 * cache.size()));
        at = VT::SortedVector::LowerBound(cache, netId, NetIdOf);
    }
    // Identifiers grow as objects are spawned: most go at the end.
    cache.emplace(at, netId, found);
    return found;
}

Engine::GameObject* SyncListExtensions::FindLocalObject(std::uint32_t netId) {
    if (Engine::NetworkServer* server = VT::NetworkPeers::Server()) {
        return server->FindLocalObject(netId);
    }
    if (Engine::NetworkClient* client = VT::NetworkPeers::Client()) {
        return client->FindLocalObject(netId);
    }
    // A world that runs its peers without a connection manager, and names none, still knows them.
    return VT::NetworkPeers::IsNamed() ? nullptr : Engine::WorldNetwork::FindLocalObject(netId);
}

Engine::GameObject* SyncListExtensions::Get(const Engine::SyncListUInt& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.Count()) {
        VT::KLogger::LogErrorFormat("[SyncListExtensions] index {0} is outside the list of {1} identifiers", index,
                                    list.Count());
        return nullptr;
    }
    return FindLocalObject(list[static_cast<std::size_t>(index)]);
}

void SyncListExtensions::Add(Engine::SyncListUInt& list, const Engine::GameObject* gameObject) {
    list.Add(AsNetId(gameObject));
}

void SyncListExtensions::Remove(Engine::SyncListUInt& list, const Engine::GameObject* gameObject) {
    list.Remove(AsNetId(gameObject));
}

void SyncListExtensions::ClearNetIds(const Engine::Scene& /*newScene*/, const Engine::Scene& /*oldScene*/) {
    netids->clear();
    _localObjects->clear();
}
