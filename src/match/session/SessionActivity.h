#pragma once

#include "match/session/transport/IActivityPlayer.h"

#include <vector>

namespace VT {

// The running match session (GameSession::Instance of the current world) as the activity watch reads it.
class SessionActivity final : public Transport::IActivitySession {
public:
    // The current world's view of its session; null while there is no session. Meant for
    // ActivityObserver::Session.
    static Transport::IActivitySession* Current();

    bool IsInProgress() const override;
    Engine::Event<void()>& OnGameFinishedOnServer() override;
    // The session's players that are real avatars; null for any other.
    std::vector<Transport::IActivityPlayer*> AllPlayers() const override;
};

} // namespace VT
