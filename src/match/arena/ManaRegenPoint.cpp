/*
 * Drops a team's point into the arena and reports the players who walk into it. On the server, Set
 * records the team and starts a timed sequence that colours the point, shows its flight, and
 * finally enables the collider and marks it ready; clients follow through calls that raise the
 * matching events. While the collider is enabled the server also pulls the point back inside the
 * safe radius. Points are listed per world between Start and OnDestroy, which is what the search
 * for the closest one relies on.
 */
#include "match/arena/ManaRegenPoint.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>
#include <cmath>

namespace VT {

Engine::PerWorld<std::vector<Engine::Ref<ManaRegenPoint>>> ManaRegenPoint::_manaRegenPoints =
    ResetUtility::Register<ManaRegenPoint, std::vector<Engine::Ref<ManaRegenPoint>>>("ManaRegenPoints");
Engine::PerWorld<Engine::Event<void(ManaRegenPoint*)>> ManaRegenPoint::_onPickup =
    ResetUtility::Register<ManaRegenPoint, Engine::Event<void(ManaRegenPoint*)>>("OnPickup");

VT_DESCRIBE(ManaRegenPoint) {
    t.Field<&ManaRegenPoint::_manaRegenPoints>("ManaRegenPoints").Private();
    t.Field<&ManaRegenPoint::_onPickup>("OnPickup").Private();
}

VT_NETWORK_DESCRIBE(ManaRegenPoint, Engine::NetworkBehaviour) {
    t.SyncVar("_teamId", &ManaRegenPoint::_teamId);
    t.ClientRpc("RpcRecolorPoint", &ManaRegenPoint::RpcRecolorPoint);
    t.ClientRpc("RpcSpawnInitiate", &ManaRegenPoint::RpcSpawnInitiate);
    t.ClientRpc("RpcSpawn", &ManaRegenPoint::RpcSpawn);
    t.ServerOnly(&ManaRegenPoint::Set,
                 "System.Void ManaRegenPoint::Set(System.UInt32,Engine.Vector3,Engine.Vector3)");
}

void ManaRegenPoint::Awake() {
    _collider = GetComponent<Engine::Collider>();
}

void ManaRegenPoint::Start() {
    _manaRegenPoints->push_back(this);
    // A team id other than 0 at this moment means the server's Set has already run, so the calls
    // of the drop may have been missed. With 0 the client simply waits for them.
    if (isClient() && !isServer() && _teamId.Get() != 0) {
        StartCoroutine(ShowWhenJoined());
    }
}

Engine::Task<> ManaRegenPoint::ShowWhenJoined() {
    // A client that receives a point dropped before it came still colours and shows it.
    Engine::WaitUntil listed([] {
        GameSession* session = GameSession::Instance();
        return session && !session->SessionPlayers().AllPlayers().empty();
    });
    co_await listed;
    const Engine::Vector3 here = transform().position();
    OnRecolorPoint.Invoke(_teamId.Get());
    // Start and end are the same place, so a latecomer sees no flight from the player who dropped
    // it.
    OnSpawnInitiate.Invoke(here, here);
    OnSpawn.Invoke();
}

// The point leaves the list first, so handlers of the two events no longer find it there. Both
// events are raised whatever caused the destruction.
void ManaRegenPoint::OnDestroy() {
    std::erase_if(*_manaRegenPoints,
                  [this](const Engine::Ref<ManaRegenPoint>& point) { return !point || point.Get() == this; });
    OnPointDestroyed.Invoke();
    _onPickup->Invoke(this);
}

bool ManaRegenPoint::IsActive() const {
    const Engine::Collider* collider = _collider.Get();
    return collider && collider->enabled();
}

void ManaRegenPoint::Set(std::uint32_t teamId, const Engine::Vector3& playerPosition,
                         const Engine::Vector3& spawnPosition) {
    if (!ServerGuard(&ManaRegenPoint::Set)) {
        return;
    }
    // Stored before the sequence starts, because the sequence reads the team from here after its
    // first wait.
    _teamId = teamId;
    StartCoroutine(DropSequence(playerPosition, spawnPosition));
}

// The positions are taken by value: the coroutine goes on after Set has returned, when references
// to the caller's vectors could be dangling.
Engine::Task<> ManaRegenPoint::DropSequence(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition) {
    co_await Engine::WaitForSeconds(0.1F);
    SendRpc(&ManaRegenPoint::RpcRecolorPoint, _teamId.Get());
    SendRpc(&ManaRegenPoint::RpcSpawnInitiate, playerPosition, spawnPosition);
    // The flight gets 0.6 seconds, so the point can first be touched about 0.7 seconds after Set.
    co_await Engine::WaitForSeconds(0.6F);
    _collider = GetComponent<Engine::Collider>();
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(true);
    }
    _initialized = true;
    // The server raises the event directly and RpcSpawn skips the server, so a host raises it once
    // and a dedicated server is covered too.
    OnSpawn.Invoke();
    SendRpc(&ManaRegenPoint::RpcSpawn);
}

void ManaRegenPoint::RpcRecolorPoint(std::uint32_t teamId) {
    OnRecolorPoint.Invoke(teamId);
}

void ManaRegenPoint::RpcSpawnInitiate(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition) {
    OnSpawnInitiate.Invoke(playerPosition, spawnPosition);
}

void ManaRegenPoint::RpcSpawn() {
    if (!isServer()) {
        OnSpawn.Invoke();
    }
}

// _initialized is set only at the end of the server's drop sequence, so remote clients do not
// report entries, and neither does a point still in flight.
void ManaRegenPoint::OnTriggerEnter(Engine::Collider& other) {
    if (!_initialized || !other.gameObject().CompareTag("Player")) {
        return;
    }
    if (auto* player = other.gameObject().GetComponentInParent<Player>()) {
        OnPlayerEnter.Invoke(this, player);
    }
}

void ManaRegenPoint::Update() {
    if (isServer() && IsActive()) {
        KeepInsideSafeArea();
    }
}

void ManaRegenPoint::KeepInsideSafeArea() {
    const LavaChecker* checker = LavaChecker::Instance();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    if (!checker || !level) {
        return;
    }
    // With a radius of 20 and a LavaOffset of 2 the limit is 18: a point 24 away along x is moved
    // to 18 from the centre in the same direction, at its own height.
    const float limit = checker->Radius() - LavaOffset;
    const Engine::Vector3 centre = level->LevelOffset;
    const Engine::Vector3 here = transform().position();
    if (Engine::Vector3::Distance(here, centre) <= limit) {
        return;
    }
    Engine::Vector3 flat{here.x - centre.x, 0.0F, here.z - centre.z};
    const float length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    // A point exactly above or below the centre has no direction to be pushed in, and normalising
    // it would divide by zero.
    if (length <= 0.0F) {
        return;
    }
    flat = flat / length;
    transform().setPosition({centre.x + flat.x * limit, here.y, centre.z + flat.z * limit});
}

// Scans the whole list, skipping empty references, inactive points and other teams, and returns
// null when nothing is left. With distances 5, 3 and 3 the second point wins, since a tie keeps
// the earlier one.
ManaRegenPoint* ManaRegenPoint::FindClosestActiveManaPointByTeam(const Engine::Vector3& position,
                                                                 std::uint32_t teamId) {
    ManaRegenPoint* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : *_manaRegenPoints) {
        ManaRegenPoint* point = ref.Get();
        if (!point || !point->IsActive() || point->TeamId() != teamId) {
            continue;
        }
        const float distance = Engine::Vector3::Distance(position, point->transform().position());
        if (!best || distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace VT
