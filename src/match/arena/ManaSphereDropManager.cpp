/*
 * Turns each death of a watched player into mana points around the body, and each permitted touch
 * of a point into a new regeneration rate for the toucher. Once a session exists and its mode is
 * accepted, every created player's damage agent is watched for its death. Deaths and touches work
 * together through _holders: a touch raises the toucher's count, and a death spends and clears it.
 * A point is placed first, then spawned on the network, then given its team and listened to.
 */
#include "match/arena/ManaSphereDropManager.h"

#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/tasks/WaitUntil.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

#include <cmath>

namespace VT {

Engine::PerWorld<Engine::Ref<ManaSphereDropManager>> ManaSphereDropManager::_instance;

VT_NETWORK_DESCRIBE(ManaSphereDropManager, Engine::NetworkBehaviour) {}

void ManaSphereDropManager::Start() {
    *_instance = this;
    // The data is checked once here; Activate and the touch handler then use it without a check,
    // so it must stay set.
    if (!isServer() || !_data || !_data->Enabled) {
        return;
    }
    StartCoroutine(Activate());
}

Engine::Task<> ManaSphereDropManager::Activate() {
    // The manager can start before the session does, and the mode check below reads the session
    // directly.
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    if (!_data->CheckGameMode(GameSession::Instance()->LocalGameModeType.Get())) {
        co_return;
    }
    SessionAvatar::OnPlayerCreated().Subscribe({this, &ManaSphereDropManager::OnPlayerCreated});
    // Stays false on clients and in refused modes, so OnDestroy removes only what was really
    // added.
    _subscribed = true;
}

void ManaSphereDropManager::OnDestroy() {
    if (_subscribed) {
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &ManaSphereDropManager::OnPlayerCreated});
    }
    for (const auto& agent : _watched) {
        if (agent) {
            agent->OnDied.Unsubscribe({this, &ManaSphereDropManager::OnPlayerDied});
        }
    }
    // Clears the slot only while it still holds this manager, so one that took it over is kept.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void ManaSphereDropManager::OnPlayerCreated(SessionAvatar* avatar) {
    auto* player = dynamic_cast<Player*>(avatar);
    if (player && player->isServer() && player->DamageAgent) {
        player->DamageAgent->OnDied.Subscribe({this, &ManaSphereDropManager::OnPlayerDied});
        _watched.emplace_back(player->DamageAgent.Get());
    }
}

void ManaSphereDropManager::OnPlayerDied(const Gameplay::Model::DeathData& data) {
    Player* dead = Player::GetPlayerByNetID(data.TargetId);
    if (!dead) {
        return;
    }
    // A player who collected 2 points drops 3. Erasing the entry makes the next death drop 1 again
    // unless more are collected in between.
    int count = 1;
    if (auto it = _holders.find(data.TargetId); it != _holders.end()) {
        count += it->second;
        _holders.erase(it);
    }
    const std::uint32_t team = Team::ByPlayer(data.TargetId);
    const Engine::Vector3 position = dead->transform().position();
    for (int i = 0; i < count; ++i) {
        SpawnPoint(team, position);
    }
}

void ManaSphereDropManager::SpawnPoint(std::uint32_t teamId, const Engine::Vector3& playerPosition) {
    // A random flat direction scaled to length one, which puts the point one unit from the body:
    // (0.3, 0, 0.4) has length 0.5 and becomes (0.6, 0, 0.8). A draw of exactly zero is left as it
    // is, which avoids dividing by zero.
    Engine::Vector3 direction{Engine::Random::Range(-1.0F, 1.0F), 0.0F, Engine::Random::Range(-1.0F, 1.0F)};
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (length > 0.0F) {
        direction = direction / length;
    }
    Engine::Vector3 spawnPosition = playerPosition + direction;
    spawnPosition.y += YOffset;
    Engine::GameObject* object = Engine::Object::Instantiate(PointTemplate);
    auto* point = object ? object->GetComponent<ManaRegenPoint>() : nullptr;
    Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    if (!point || !server) {
        // Removes the half-made copy, which would otherwise stay in the server's scene.
        if (object) {
            Engine::Object::Destroy(object);
        }
        return;
    }
    // Placed before spawning, so that every client receives it where the server has it.
    object->transform().setPosition(spawnPosition);
    object->transform().setRotation(Engine::Quaternion::identity);
    object->SetActive(true);
    server->Spawn(*object);
    point->Set(teamId, playerPosition, spawnPosition);
    point->OnPlayerEnter.Subscribe({this, &ManaSphereDropManager::OnPointTouched});
}

void ManaSphereDropManager::OnPointTouched(ManaRegenPoint* point, Player* player) {
    const std::uint32_t toucher = player->AsNetId();
    const bool isAlly = Team::ByPlayer(toucher) == point->TeamId();
    // A refused touch changes no count and leaves the point in place for someone else.
    if (!_data->HaveAccess(isAlly)) {
        return;
    }
    // A first pick-up creates the entry at zero and raises it to 1. The rate is looked up from the
    // new total, so a third pick-up asks for the value of 3 points.
    const std::int32_t count = ++_holders[toucher];
    if (auto* mana = dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get())) {
        mana->ChangeManaRegenRate(_data->GetRegentAmount(count), false);
    }
    OnPickManaRegenPoint.Invoke(toucher);
    // Stops listening before the destruction, so a further touch of the same point cannot be
    // counted.
    point->OnPlayerEnter.Unsubscribe({this, &ManaSphereDropManager::OnPointTouched});
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        server->Destroy(point->gameObject());
    }
}

} // namespace VT
