#pragma once

#include "app/Matchmaking.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace VT {

// Follows the application's matchmaking and keeps the id of the last match it found under
// "PLAYER_FOUND_MATCH_ID", saved at once: the match's statistics file is named after it, and a restart into
// the same match finds that file again.
class MatchmakingAnalyticObserver : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view FoundMatchIdKey = "PLAYER_FOUND_MATCH_ID";

    void MatchmakingStateHandler(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Matchmaking> _matchmaking;
};

} // namespace VT
