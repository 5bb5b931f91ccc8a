#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <functional>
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

// One per match scene, server side: once the match has started it waits for its end and then checks that
// every player's damage statistics can be read, writing the failure to the error log.
class ActivityObserver : public Engine::MonoBehaviour {
public:
    // The running match session, or null while there is none.
    std::function<IActivitySession*()> Session;

    // Server only.
    void OnGameFinished();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> SubscribeWhenStarted();
    IActivitySession* CurrentSession() const { return Session ? Session() : nullptr; }

    bool _subscribed = false;
};

} // namespace VT::Transport
