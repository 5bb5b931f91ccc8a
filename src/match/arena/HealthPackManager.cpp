/*
 * Runs one shared countdown for the arena's health packs and keeps clients in step with it.
 * StartUp numbers the packs and, on the server, subscribes to their events; Update then counts up
 * to SpawnTime, spawns the packs and starts again from zero. A touch travels from the pack's
 * trigger through OnPickUp to PackTaken, which heals the player and disables the pack. Pack events
 * on the server become RPCs, and the clients replay them on their own pack objects, which the
 * views listen to. The count and the first-spawn flag are synchronised so that clients can work
 * out the same progress.
 */
#include "match/arena/HealthPackManager.h"

#include "core/util/KLogger.h"
#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT {

Engine::PerWorld<Engine::Ref<HealthPackManager>> HealthPackManager::_instance;

VT_NETWORK_DESCRIBE(HealthPackManager, Engine::NetworkBehaviour) {
    t.NetworkSettings(0, 0.3F);
    t.SyncVar("_currentSpawnTime", &HealthPackManager::_currentSpawnTime);
    t.SyncVar("_firstSpawn", &HealthPackManager::_firstSpawn);
    t.ClientRpc("RpcOnAppearin", &HealthPackManager::RpcOnAppearin);
    t.ClientRpc("RpcOnAppeared", &HealthPackManager::RpcOnAppeared);
    t.ClientRpc("RpcSpawn", &HealthPackManager::RpcSpawn);
    t.ClientRpc("RpcDisable", &HealthPackManager::RpcDisable);
    t.ClientRpc("RpcOnPickUp", &HealthPackManager::RpcOnPickUp);
    t.TargetRpc("TargetSpawn", &HealthPackManager::TargetSpawn);
    t.ServerOnly(&HealthPackManager::SyncState, "System.Void HealthPackManager::SyncState(System.UInt32)");
    t.ServerOnly(&HealthPackManager::Unregister, "System.Void HealthPackManager::Unregister(HealthPack)");
}

void HealthPack::Awake() {
    _collider = GetComponent<Engine::Collider>();
}

void HealthPack::Set(bool isServer) {
    _isServer = isServer;
    // Unavailable until the first spawn, and never a trigger on a client.
    if (Engine::Collider* collider = _collider.Get()) {
        collider->setEnabled(false);
    }
}

bool HealthPack::IsActive() const {
    const Engine::Collider* collider = _collider.Get();
    return collider && collider->enabled();
}

// The event goes out before the collider changes, so a server handler that asks IsActive sees the
// state from before the call.
void HealthPack::Spawn() {
    OnSpawn.Invoke(_id);
    if (_isServer) {
        if (Engine::Collider* collider = _collider.Get()) {
            collider->setEnabled(true);
        }
    }
}

// OnPackDisabled comes before OnRespawnTimerStart, so listeners drop the old state before they
// follow the next countdown.
void HealthPack::Disable() {
    OnPackDisabled.Invoke(_id);
    OnRespawnTimerStart.Invoke();
    if (_isServer) {
        if (Engine::Collider* collider = _collider.Get()) {
            collider->setEnabled(false);
        }
    }
}

void HealthPack::OnTriggerEnter(Engine::Collider& other) {
    // Only a capsule collider counts, so other collider shapes tagged "Player" do not take the
    // pack.
    if (!_isServer || !other.gameObject().CompareTag("Player") || !dynamic_cast<Engine::CapsuleCollider*>(&other)) {
        return;
    }
    if (const auto* player = other.gameObject().GetComponentInParent<Player>()) {
        OnPickUp.Invoke(this, player->AsNetId());
    }
}

// Length of the current countdown: the initial delay until the first spawn has happened, the
// regular time after that. If the record is not available, the defaults of the record type are
// used.
float HealthPackManager::SpawnTime() const {
    const auto data = RecordsRegistryData::HealthPackData();
    static const DataContainers::HealthPackData defaults{};
    const DataContainers::HealthPackData& values = data ? *data : defaults;
    return _firstSpawn.Get() ? values.InitialDelay : static_cast<float>(values.SpawnTime);
}

void HealthPackManager::Start() {
    *_instance = this;
    StartCoroutine(StartUp());
}

void HealthPackManager::OnDestroy() {
    // A manager started later may hold the entry by now, and it must keep it.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (isServer()) {
        for (const auto& [id, pack] : _entities) {
            if (pack) {
                Unregister(*pack);
            }
        }
    }
}

Engine::Task<> HealthPackManager::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    const bool server = isServer();
    for (std::size_t i = 0; i < _points.size(); ++i) {
        HealthPack* pack = _points[i].Get();
        if (!pack) {
            continue;
        }
        // The id is the index in the list, and an empty slot still uses up its number. With slots
        // A, empty, B the ids are 0 and 2, so peers with the same list agree on them.
        const auto id = static_cast<std::int32_t>(i);
        _entities[id] = pack;
        pack->Id(id);
        pack->Set(server);
        // Clients must not subscribe: there the packs are driven by the RPCs, and these handlers
        // would send RPCs in turn.
        if (server) {
            pack->OnSpawn.Subscribe({this, &HealthPackManager::PackSpawned});
            pack->OnPackDisabled.Subscribe({this, &HealthPackManager::PackDisabled});
            pack->OnPickUp.Subscribe({this, &HealthPackManager::PackTaken});
        }
    }
    Engine::WaitUntil running([] {
        const GameSession* current = GameSession::Instance();
        return current && current->State.Get() == GameSessionState::InProgress;
    });
    co_await running;
    if (server) {
        // Opens the gate in Update, so the countdown does not run before the match is in progress.
        _initialized = true;
        co_return;
    }
    co_await Engine::WaitForSeconds(1.0F);
    // A spectator has no player of its own and does not ask.
    if (Player* my = Player::My()) {
        if (auto* commander = my->GetComponent<Commander>()) {
            commander->CallCmdSyncHeatkPackState(my->AsNetId());
        }
    }
}

void HealthPackManager::Unregister(HealthPack& pack) {
    if (!ServerGuard(&HealthPackManager::Unregister)) {
        return;
    }
    pack.OnSpawn.Unsubscribe({this, &HealthPackManager::PackSpawned});
    pack.OnPackDisabled.Unsubscribe({this, &HealthPackManager::PackDisabled});
    pack.OnPickUp.Unsubscribe({this, &HealthPackManager::PackTaken});
}

void HealthPackManager::Update() {
    if (!isServer() || !_initialized) {
        return;
    }
    const float spawnTime = SpawnTime();
    const float previous = _currentSpawnTime.Get();
    // Completion sets the count back to 0, so this normally passes. With a spawn time of zero or
    // less it returns each frame and nothing is spawned.
    if (previous >= spawnTime) {
        return;
    }
    const float now = previous + Engine::Time::deltaTime();
    _currentSpawnTime = now;
    // True only in the frame that crosses the mark, so the notice goes out once per countdown.
    // With a spawn time of 30 the mark is 22: a step from 21.99 to 22.01 sends it. A spawn time of
    // 8 or less has no such frame, as the count starts at 0.
    if (previous < spawnTime - AnnounceAhead && now >= spawnTime - AnnounceAhead) {
        SendRpc(&HealthPackManager::RpcOnAppearin);
    }
    if (now >= spawnTime) {
        _currentSpawnTime = 0.0F;
        SpawnAll();
        SendRpc(&HealthPackManager::RpcOnAppeared);
        // From the next frame SpawnTime returns the regular time; the flag is synchronised, so
        // clients switch too.
        _firstSpawn = false;
    }
}

void HealthPackManager::SpawnAll() {
    const GameSession* session = GameSession::Instance();
    // Relies on the order of the enum: states after InProgress bring no more packs.
    if (session && session->State.Get() > GameSessionState::InProgress) {
        return;
    }
    for (const auto& pack : _points) {
        if (pack) {
            pack->Spawn();
        }
    }
}

void HealthPackManager::PackSpawned(std::int32_t id) {
    SendRpc(&HealthPackManager::RpcSpawn, static_cast<std::uint32_t>(id));
}

void HealthPackManager::PackDisabled(std::int32_t id) {
    SendRpc(&HealthPackManager::RpcDisable, static_cast<std::uint32_t>(id));
}

void HealthPackManager::PackTaken(HealthPack* pack, std::uint32_t playerNetId) {
    Player* player = Player::GetPlayerByNetID(playerNetId);
    if (auto* agent = player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr) {
        auto data = RecordsRegistryData::HealthPackData();
        const float share = data ? data->HealPercent : DataContainers::HealthPackData{}.HealPercent;
        // The heal is a share of the missing health, cut to a whole number: with a share of 0.25,
        // 1001 missing points give 250. At full health the amount is 0.
        const auto missing = static_cast<float>(agent->FullHealth.Get() - agent->RemainHealth.Get());
        agent->Heal(playerNetId, static_cast<std::int32_t>(share * missing), Gameplay::Model::HealSource::Rune,
                    HealthPackSource, true);
    }
    // Taken whatever the heal was.
    pack->Disable();
    SendRpc(&HealthPackManager::RpcOnPickUp, playerNetId);
}

HealthPack* HealthPackManager::Known(std::uint32_t id) const {
    auto it = _entities.find(static_cast<std::int32_t>(id));
    return it == _entities.end() ? nullptr : it->second.Get();
}

void HealthPackManager::RpcSpawn(std::uint32_t id) {
    // The server's pack has already spawned. Spawning it again here would raise OnSpawn, and
    // PackSpawned would answer with yet another RPC.
    if (isServer()) {
        return;
    }
    if (HealthPack* pack = Known(id)) {
        pack->Spawn();
        return;
    }
    // An id is unknown until StartUp has filled the map, or if the slot is empty on this peer; the
    // log lists the known ids to tell these apart.
    std::string known;
    for (const auto& [entity, pack] : _entities) {
        known += std::to_string(entity) + " ";
    }
    KLogger::LogError("No HealthPack with ID: " + std::to_string(id) + " known entities are: " + known);
}

void HealthPackManager::RpcDisable(std::uint32_t id) {
    // The server has already disabled its own pack, and a repeat would send this RPC again through
    // PackDisabled.
    if (isServer()) {
        return;
    }
    if (HealthPack* pack = Known(id)) {
        pack->Disable();
    }
}

void HealthPackManager::RpcOnAppearin() {
    OnAppearIn.Invoke();
}

void HealthPackManager::RpcOnAppeared() {
    OnAppeared.Invoke();
}

void HealthPackManager::RpcOnPickUp(std::uint32_t playerNetId) {
    OnPickHealthPack.Invoke(playerNetId);
}

// Collects the packs whose trigger is enabled and sends their ids to one connection. An empty list
// is sent as well; a player without a controller or connection gets nothing.
void HealthPackManager::SyncState(std::uint32_t playerNetId) {
    if (!ServerGuard(&HealthPackManager::SyncState)) {
        return;
    }
    PlayerController* controller = PlayerController::GetByNetId(playerNetId);
    if (!controller || !controller->connectionToClient()) {
        return;
    }
    std::vector<std::uint32_t> ids;
    for (const auto& [id, pack] : _entities) {
        if (pack && pack->IsActive()) {
            ids.push_back(static_cast<std::uint32_t>(id));
        }
    }
    SendTargetRpc(controller->connectionToClient(), &HealthPackManager::TargetSpawn, ids);
}

// Replays Spawn for each listed pack, so views react as they do to a live spawn. Unknown ids are
// skipped without a log entry.
void HealthPackManager::TargetSpawn(std::vector<std::uint32_t> ids) {
    for (std::uint32_t id : ids) {
        if (HealthPack* pack = Known(id)) {
            pack->Spawn();
        }
    }
}

} // namespace VT
