/*
 * Runs a coroutine from enable to disable that rewrites one label with the remaining time, looking
 * up the session and the label again on each pass, so either may turn up late.
 */
#include "devtools/match/GameSessionTimerCheat.h"

#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Text.h"
#include "match/session/GameSession.h"

#include <cmath>

namespace VT {

std::string GameSessionTimerCheat::Format(float remainingSeconds) {
    // Floor and not a bare cast, which would cut toward zero: -0.5 reads "-1s".
    return std::to_string(static_cast<long long>(std::floor(remainingSeconds))) + "s";
}

void GameSessionTimerCheat::OnEnable() {
    _refreshing = StartCoroutine(Refresh());
}

void GameSessionTimerCheat::OnDisable() {
    StopCoroutine(_refreshing);
}

Engine::Task<> GameSessionTimerCheat::Refresh() {
    while (true) {
        GameSession* session = GameSession::Instance();
        if (Engine::Text* label = Label.Get(); label && session) {
            label->setText(Format(session->RemainGameDuration.Get()));
        }
        co_await Engine::WaitForSeconds(RefreshSeconds);
    }
}

} // namespace VT
