/*
 * Waits on the server for a match to begin, subscribes to its end and then reads the players'
 * damage shares to see whether that throws. Start launches a coroutine that does the waiting, and
 * OnDestroy undoes the subscription if it was made. The session is fetched anew through
 * CurrentSession at each stage, since it can be missing.
 */
#include "match/session/transport/ActivityObserver.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/WaitUntil.h"

#include <exception>

namespace VT::Transport {

void ActivityObserver::Start() {
    if (!NetworkPeers::IsServerActive()) {
        return;
    }
    StartCoroutine(SubscribeWhenStarted());
}

Engine::Task<> ActivityObserver::SubscribeWhenStarted() {
    Engine::WaitUntil sessionExists([this] { return CurrentSession() != nullptr; });
    co_await sessionExists;
    // The session is looked up again on each poll; if it has gone, the wait simply continues.
    Engine::WaitUntil inProgress([this] {
        IActivitySession* session = CurrentSession();
        return session && session->IsInProgress();
    });
    co_await inProgress;
    CurrentSession()->OnGameFinishedOnServer().Subscribe({this, &ActivityObserver::OnGameFinished});
    _subscribed = true;
}

void ActivityObserver::OnGameFinished() {
    if (!NetworkPeers::IsServerActive()) {
        Engine::LogServerOnly("System.Void VT.Transport.ActivityObserver::OnGameFinished()");
        return;
    }
    IActivitySession* session = CurrentSession();
    if (!session) {
        return;
    }
    try {
        for (const IActivityPlayer* player : session->AllPlayers()) {
            if (player) {
                // The read itself is the check, so the value is dropped; the first exception ends
                // the loop and later players go unread.
                [[maybe_unused]] const int part = player->DamageDealedPart();
            }
        }
    } catch (const std::exception& failure) {
        KLogger::LogError("[ActivityObserver - first block]");
        KLogger::LogError(failure.what());
        KLogger::LogException(failure);
    }
}

void ActivityObserver::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    if (IActivitySession* session = CurrentSession()) {
        session->OnGameFinishedOnServer().Unsubscribe({this, &ActivityObserver::OnGameFinished});
    }
}

} // namespace VT::Transport
