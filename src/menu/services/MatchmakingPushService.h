#pragma once

#include "app/Matchmaking.h"
#include "backend/client/BackendServices.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace VT::Transport {

// The client's matchmaking service: the requests of the plain service, and the search pushes turned into
// events. A push is read only while its event has a handler; one whose payload does not read throws into
// the push dispatch, which then leaves the frame unconfirmed. Made by the registry in the matchmaking slot
// once the client installs it (InstallMenuServices).
class MatchmakingService : public VT::MatchmakingService {
public:
    using MatchmakingStartedResponseDelegate =
        Engine::Delegate<void(const std::string& ticketId, std::int32_t gameMode)>;
    using MatchmakingFoundResponseDelegate =
        Engine::Delegate<void(const std::string& ticketId, const std::string& selectedMap)>;
    using MatchmakingWaitingResponseDelegate = Engine::Delegate<void(const MatchmakingWaitingModel& match)>;
    using MatchmakingFailedResponseDelegate = Engine::Delegate<void(const std::string& ticketId)>;
    using MatchmakingCancelResponseDelegate = Engine::Delegate<void(const std::string& ticketId, bool successful)>;

    MatchmakingService();
    ~MatchmakingService() override;

    Engine::Event<void(const std::string& ticketId, std::int32_t gameMode)> OnMatchmakingStarted;
    Engine::Event<void(const std::string& ticketId, const std::string& selectedMap)> OnMatchmakingFound;
    Engine::Event<void(const MatchmakingWaitingModel& match)> OnMatchmakingWaiting;
    Engine::Event<void(const std::string& ticketId)> OnMatchmakingFailed;
    Engine::Event<void(const std::string& ticketId, bool successful)> OnMatchmakingCancel;

private:
    struct FrameListener {
        std::string_view Type;
        void (MatchmakingService::*Method)(const std::string& frame);
    };
    static const std::array<FrameListener, 5>& Frames();

    void MatchmakingFound(const std::string& frame);
    void MatchmakingStarted(const std::string& frame);
    void MatchmakingFailed(const std::string& frame);
    void MatchmakingSearchStarted(const std::string& frame);
    void MatchmakingSearchCancelled(const std::string& frame);
};

} // namespace VT::Transport
