/*
 * Hands out the places where avatars appear. Each Spawn waits until the session has a game mode,
 * then registers with the world's single Spawner, which keeps only the points that suit that mode.
 * On the server, placement requests search that list and fall back to ExceedTransform when nothing
 * fits. A point's used mark lasts until Free or FreeAll clears it.
 */
#include "match/session/Spawner.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"

#include <algorithm>
#include <utility>

namespace VT {

namespace {
bool SessionHasMode() {
    GameSession* session = GameSession::Instance();
    return session && session->GetGameMode();
}

// Reads the session without a null check, so it must run only once SessionHasMode has held; the
// coroutines here wait for that first.
bool TeamMode() {
    return GameSession::Instance()->LocalGameModeType.Get() == GameModeType::Team;
}
} // namespace

VT_NETWORK_DESCRIBE(Spawn, Engine::NetworkBehaviour) {
    t.SyncVar("_isUsed", &Spawn::_isUsed);
    t.ServerOnly(&Spawn::Use, "void VT::Spawn::Use()");
    t.ServerOnly(&Spawn::Free, "void VT::Spawn::Free()");
}

void Spawn::Use() {
    if (ServerGuard(&Spawn::Use)) {
        _isUsed = true;
    }
}

void Spawn::Free() {
    if (ServerGuard(&Spawn::Free)) {
        _isUsed = false;
    }
}

// A team request needs a 3v3 team point with the same number: a request for team 2 refuses a point
// of team 1. Otherwise the number is ignored and any point of no team serves.
bool Spawn::Suits(bool forTeam, std::int32_t teamSpawnNumber) const {
    return forTeam ? Spawn3v3 && IsTeamSpawn && TeamSpawnNumber == teamSpawnNumber : !IsTeamSpawn;
}

void Spawn::Start() {
    StartCoroutine(Register());
}

Engine::Task<> Spawn::Register() {
    Engine::WaitUntil ready(SessionHasMode);
    co_await ready;
    // The spawner is looked up after the wait, not before it. If there is none at that moment, the
    // point stays unregistered, as this runs once.
    if (Spawner* spawner = Spawner::Instance()) {
        spawner->RegisterSpawn(this);
    }
}

Engine::PerWorld<Engine::Ref<Spawner>> Spawner::_instance{Engine::Ref<Spawner>(
    ResetUtility::Register<Spawner, Spawner*>("Instance", [] { return static_cast<Spawner*>(nullptr); }))};

// These accessors read and write the same per-world instance, under the name it was registered
// with for resetting.
VT_DESCRIBE(Spawner) {
    t.Property<&Spawner::GetForReset, &Spawner::SetForReset>("Instance").Private();
}

VT_NETWORK_DESCRIBE(Spawner, Engine::NetworkBehaviour) {
    t.ServerOnly(&Spawner::GetFreeSpawnTransform,
                 "Engine::Transform* VT::Spawner::GetFreeSpawnTransform(bool, int32_t, bool)");
    t.ServerOnly(&Spawner::GetRandomSpawnTransform,
                 "Engine::Transform* VT::Spawner::GetRandomSpawnTransform(bool, int32_t)");
    t.ServerOnly(&Spawner::GetSlotNumberFromTransform,
                 "int32_t VT::Spawner::GetSlotNumberFromTransform(const Engine::Transform*)");
    t.ServerOnly(&Spawner::FreeAll, "void VT::Spawner::FreeAll()");
}

void Spawner::Awake() {
    // A second spawner destroys its own object and leaves the first in place. Start and OnDestroy
    // repeat the check, so the extra one neither collects points nor clears the instance.
    if (_instance->Get() && _instance->Get() != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    if (!ExceedTransform) {
        ExceedTransform = &transform();
    }
    *_instance = this;
}

void Spawner::Start() {
    if (_instance->Get() == this) {
        StartCoroutine(CollectActiveSpawns());
    }
}

Engine::Task<> Spawner::CollectActiveSpawns() {
    Engine::WaitUntil ready(SessionHasMode);
    co_await ready;
    const bool team = TeamMode();
    for (const auto& spawn : _spawns) {
        if (spawn && spawn->IsTeamSpawn == team) {
            ActiveSpawns.push_back(&spawn->transform());
        }
    }
}

void Spawner::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
        ActiveSpawns.clear();
    }
    Engine::NetworkBehaviour::OnDestroy();
}

void Spawner::RegisterSpawn(Spawn* spawn) {
    // A point already listed is ignored, so the list holds each point once.
    if (!spawn || std::any_of(_spawns.begin(), _spawns.end(), [&](const auto& s) { return s.Get() == spawn; })) {
        return;
    }
    // Mirrors what Suits asks for. Outside team mode no team point is kept, so a team request
    // there ends at ExceedTransform.
    const bool suits = TeamMode() ? spawn->IsTeamSpawn && spawn->Spawn3v3 : !spawn->IsTeamSpawn;
    if (suits) {
        _spawns.push_back(spawn);
    }
}

// Reorders _spawns itself, so later requests that do not shuffle follow the new order too.
void Spawner::Shuffle() {
    const int count = static_cast<int>(_spawns.size());
    for (int i = 0; i < count; ++i) {
        std::swap(_spawns[static_cast<std::size_t>(i)],
                  _spawns[static_cast<std::size_t>(Engine::Random::Range(0, count))]);
    }
}

Engine::Transform* Spawner::GetFreeSpawnTransform(bool forTeam, std::int32_t teamSpawnNumber, bool shuffle) {
    if (!ServerGuard(&Spawner::GetFreeSpawnTransform)) {
        return nullptr;
    }
    if (shuffle) {
        Shuffle();
    }
    for (const auto& entry : _spawns) {
        if (Spawn* spawn = entry.Get(); spawn && !spawn->IsUsed() && spawn->Suits(forTeam, teamSpawnNumber)) {
            // Marked before it is returned, so the next request passes over it. ExceedTransform
            // carries no mark: with two suitable points, the third and fourth requests both get
            // that place.
            spawn->Use();
            return &spawn->transform();
        }
    }
    return ExceedTransform.Get();
}

// Ignores the used mark and does not set it, so it can return an occupied point, or the same one
// twice in a row.
Engine::Transform* Spawner::GetRandomSpawnTransform(bool forTeam, std::int32_t teamSpawnNumber) {
    if (!ServerGuard(&Spawner::GetRandomSpawnTransform)) {
        return nullptr;
    }
    Shuffle();
    for (const auto& entry : _spawns) {
        if (Spawn* spawn = entry.Get(); spawn && spawn->Suits(forTeam, teamSpawnNumber)) {
            return &spawn->transform();
        }
    }
    return ExceedTransform.Get();
}

// Points are matched by the address of their transform. The result is -1 when no registered point
// owns the place, as with a fallback that is not itself a spawn point, and 0 when the server guard
// refuses the call.
std::int32_t Spawner::GetSlotNumberFromTransform(const Engine::Transform* place) {
    if (!ServerGuard(&Spawner::GetSlotNumberFromTransform)) {
        return 0;
    }
    for (const auto& entry : _spawns) {
        if (Spawn* spawn = entry.Get(); spawn && &spawn->transform() == place) {
            return spawn->SlotNumber;
        }
    }
    return -1;
}

void Spawner::FreeAll() {
    if (!ServerGuard(&Spawner::FreeAll)) {
        return;
    }
    for (const auto& entry : _spawns) {
        if (Spawn* spawn = entry.Get()) {
            spawn->Free();
        }
    }
}

} // namespace VT
