#pragma once

#include "engine/reflect/HandlerList.h"

#include <vector>

namespace VT::Transport {

// What the activity watch reads of a player: its share of the dealt damage, from its damage statistics.
// A player without statistics throws.
class IActivityPlayer {
public:
    virtual ~IActivityPlayer() = default;
    virtual int DamageDealedPart() const = 0;
};

// What the activity watch needs of the match session; the session implements it.
class IActivitySession {
public:
    virtual ~IActivitySession() = default;
    virtual bool IsInProgress() const = 0;
    virtual Engine::Event<void()>& OnGameFinishedOnServer() = 0;
    // Every player of the match; null for one that no longer exists.
    virtual std::vector<IActivityPlayer*> AllPlayers() const = 0;
};

} // namespace VT::Transport
