#pragma once

#include "app/Matchmaking.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace VT {

// Remembers, in memory only, the id of the match the latest matchmaking found; "0" once a new search
// begins or a search ends without a match.
class LastMatchIdKeeper : public Singleton<LastMatchIdKeeper> {
public:
    std::string LastMatchId = "0";

    void MatchmakingStateHandler(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Matchmaking> _matchmaking;
};

// A marker component type; nothing looks for it yet.
class DeleteOnServer : public Engine::MonoBehaviour {};

} // namespace VT
