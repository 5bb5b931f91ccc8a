/*
 * Once the session has a mode, a coroutine begun in Start adds a TrainingController to this object
 * on a training server and hands it the child transforms as bot spawns.
 */
#include "match/scene/TrainingArena.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/TrainingController.h"

namespace VT::MatchScene {

void TrainingArena::Start() {
    StartCoroutine(AddController());
}

Engine::Task<> TrainingArena::AddController() {
    // Checks the session before its mode, so the dereferences after the wait need no null checks.
    Engine::WaitUntil hasMode([] { return GameSession::Instance() && GameSession::Instance()->GetGameMode(); });
    co_await hasMode;
    const GameMode* mode = GameSession::Instance()->GetGameMode();
    if (!NetworkPeers::IsServerActive() || mode->Type() != GameModeType::Training) {
        co_return;
    }
    auto* controller = gameObject().AddComponent<TrainingController>();
    // Takes direct children only, in sibling order; with none, no spawn is added.
    for (int i = 0; i < transform().childCount(); ++i) {
        controller->_idleBotSpawns.emplace_back(transform().GetChild(i));
    }
}

} // namespace VT::MatchScene
