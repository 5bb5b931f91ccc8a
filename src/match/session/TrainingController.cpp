/*
 * Waits in a coroutine for the session and then for its game mode, and only then spawns a bot at
 * each place set for one.
 */
#include "match/session/TrainingController.h"

#include "engine/tasks/WaitUntil.h"
#include "match/session/GameSession.h"

namespace VT {

void TrainingController::Start() {
    StartCoroutine(AddBots());
}

Engine::Task<> TrainingController::AddBots() {
    Engine::WaitUntil hasSession([] { return GameSession::Instance() != nullptr; });
    co_await hasSession;
    Engine::WaitUntil hasMode([] { return GameSession::Instance() && GameSession::Instance()->GetGameMode(); });
    co_await hasMode;
    GameSession* session = GameSession::Instance();
    for (const auto& place : _idleBotSpawns) {
        if (!place || !session) {
            continue;
        }
        const std::optional<std::string> id = session->SpawnBot(true, place->position(), place->rotation(), false);
        // No id means no bot was spawned here; the other places are still tried. The id then finds
        // the player entry to mark as respawnable.
        if (!id) {
            continue;
        }
        for (const auto& known : session->GetKnownPlayers()) {
            if (known->UserId == *id) {
                known->IsRespawnable = true;
                break;
            }
        }
    }
}

} // namespace VT
