/*
 * Waits in a coroutine for an active match server and then for the match to be in progress, moves
 * the human avatars aside and calls the ring's switch-off function. A separate component adds up
 * frame time during the match and shows it as text.
 */
#include "match/session/BenchmarkGameMode.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <string>

namespace VT {

void BenchmarkGameMode::Start() {
    StartCoroutine(Run());
}

Engine::Task<> BenchmarkGameMode::Run() {
    // The session's own peer tells whether this process runs the match server.
    Engine::WaitUntil ready([] {
        GameSession* session = GameSession::Instance();
        Engine::NetworkIdentity* identity = session ? session->netIdentity() : nullptr;
        return identity && identity->server() && identity->server()->Active();
    });
    // Where the session has no active server this wait does not end, so nothing below runs.
    co_await ready;
    Engine::WaitForSeconds second(1.0F);
    co_await second;
    // Fetched again because the session may have gone during the one-second pause.
    GameSession* session = GameSession::Instance();
    if (!session || !session->isServer()) {
        co_return;
    }
    Engine::WaitUntil running([] {
        GameSession* live = GameSession::Instance();
        return live && live->State.Get() == GameSessionState::InProgress;
    });
    co_await running;
    for (Player* avatar : Engine::Object::FindObjectsOfType<Player>()) {
        if (!avatar->PlayerModelMover || avatar->IsBot()) {
            continue;
        }
        if (auto* movement = avatar->GetComponent<IAvatarMovementControl>()) {
            movement->ForceTeleportOnServer(AsidePosition, avatar->transform().rotation());
        }
    }
    // The function is empty until someone sets it, and calling an empty std::function throws.
    if (const auto& disable = DisableRingSystem()) {
        disable();
    }
}

void BenchmarkTimer::Update() {
    GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    // Time counts only while the match is in progress; the cast below drops the fraction, so 59.9
    // shows as 59.
    _timer += Engine::Time::deltaTime();
    if (Engine::Text* text = _text.Get()) {
        text->setText(std::to_string(static_cast<int>(_timer)));
    }
}

} // namespace VT
