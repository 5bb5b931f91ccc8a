#pragma once

#include "backend/client/BackendServices.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <string_view>

namespace VT {

// One of the matchmaking service's questions on the player's running match (found or current).
using RunningMatchQuestion = std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>> (MatchmakingService::*)(
    std::function<void(const MatchmakingService::FoundMatch& found)>);

// Asks the backend the question and hands back its answer, whose Match is set only when a match runs. With no
// matchmaking service the answer is a failed one and an error is logged after the caller's tag.
Engine::Task<MatchmakingService::FoundMatch> AskRunningMatch(RunningMatchQuestion question, std::string_view logTag);

} // namespace VT
