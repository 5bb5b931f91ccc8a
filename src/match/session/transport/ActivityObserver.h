#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "match/session/transport/IActivityPlayer.h"

#include <functional>

namespace VT::Transport {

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
