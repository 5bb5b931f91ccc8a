/*
 * Applies timed changes to mana regeneration during a match. Start launches a coroutine that waits
 * for the session and then, on the server and only in a game mode the table allows, gives every
 * time point its own waiting coroutine. When a point comes due, ChangeRegenRate adjusts the
 * players, raises the local event and sends the RPC that raises the same event on clients.
 */
#include "match/arena/GameplayManaManager.h"

#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

namespace VT {

Engine::PerWorld<Engine::Ref<GameplayManaManager>> GameplayManaManager::_instance;

VT_NETWORK_DESCRIBE(GameplayManaManager, Engine::NetworkBehaviour) {
    t.ClientRpc("RpcOnManaRegenChange", &GameplayManaManager::RpcOnManaRegenChange);
    t.ServerOnly(&GameplayManaManager::ChangeRegenRate,
                 "System.Void GameplayManaManager::ChangeRegenRate(System.Single)");
}

void GameplayManaManager::Awake() {
    *_instance = this;
}

void GameplayManaManager::Start() {
    StartCoroutine(WaitForSession());
}

void GameplayManaManager::OnDestroy() {
    OnManaRegenChange.Clear();
    // Another manager may have registered itself since, and its entry must survive this one's
    // destruction.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

Engine::Task<> GameplayManaManager::WaitForSession() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    auto table = RecordsRegistryData::ManaRegenTime();
    GameSession* current = GameSession::Instance();
    if (!table || !current || !table->IsAvaibleGameMode(current->LocalGameModeType.Get()) || !isServer()) {
        co_return;
    }
    for (const auto& point : table->TimePoints()) {
        StartCoroutine(TimePointTask(point.TimeMark, point.ManaRegenSpeed));
    }
}

Engine::Task<> GameplayManaManager::TimePointTask(float mark, float speed) {
    const auto clock = [] {
        GameSession* session = GameSession::Instance();
        return session ? session->DuelResurrectSuddenDeathTime() : 0.0F;
    };
    // A mark already passed is skipped, not applied late.
    if (clock() > mark) {
        co_return;
    }
    // The comparison is strict, as above: with a mark of 60, a clock at 60.0 still waits and 60.1
    // goes on. Without a session the clock reads 0, so a positive mark keeps waiting.
    Engine::WaitUntil due([clock, mark] { return clock() > mark; });
    co_await due;
    ChangeRegenRate(speed);
}

void GameplayManaManager::ChangeRegenRate(float rate) {
    if (!ServerGuard(&GameplayManaManager::ChangeRegenRate)) {
        return;
    }
    if (GameSession* session = GameSession::Instance()) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            auto* player = dynamic_cast<Player*>(avatar);
            if (auto* mana = player ? dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get()) : nullptr) {
                // Works from the current value, not from a stored base: at a rate of 2, a value of
                // 1.0 is passed on as 0.5.
                mana->ChangeManaRegenRate(mana->ManaRegenRate.Get() / rate, false);
            }
        }
    }
    OnManaRegenChange.Invoke(rate);
    SendRpc(&GameplayManaManager::RpcOnManaRegenChange, rate);
}

void GameplayManaManager::RpcOnManaRegenChange(float rate) {
    // ChangeRegenRate has already raised the event on the server; without this check a host could
    // raise it twice.
    if (!isServer()) {
        OnManaRegenChange.Invoke(rate);
    }
}

} // namespace VT
