/*
 * Puts one question, given as a member pointer, to the matchmaking service and waits for its
 * answer inside a coroutine.
 */
#include "app/AskRunningMatch.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"

#include <string>

namespace VT {

Engine::Task<MatchmakingService::FoundMatch> AskRunningMatch(RunningMatchQuestion question, std::string_view logTag) {
    ServiceRef<MatchmakingService> service = ServiceManager::GetService<MatchmakingService>();
    if (!service) {
        KLogger::LogError(std::string(logTag) + " There is no matchmaking service to ask for the running match");
        co_return MatchmakingService::FoundMatch{};
    }
    // The callback is null because the operation is awaited and read here.
    auto answer = ((*service).*question)(nullptr);
    co_await *answer;
    co_return answer->Data();
}

} // namespace VT
