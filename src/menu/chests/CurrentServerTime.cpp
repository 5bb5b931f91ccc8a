/*
 * Forwards time questions to the static ServerClock and caches no answer here. Update compares the
 * clock's current informer with the followed one each frame, and Follow moves the subscription
 * across when it changes, so listeners of this object keep hearing updates while informers come
 * and go.
 */
#include "menu/chests/CurrentServerTime.h"

#include "profile/operations/ServerClock.h"

#include <utility>

namespace VT::MainMenu::Lootbox {

DateTime CurrentServerTime::Now() const {
    return Requests::ServerClock::Now();
}
DateTime CurrentServerTime::Tomorrow() const {
    return Requests::ServerClock::Tomorrow();
}
DateTime CurrentServerTime::UtcNow() const {
    return Requests::ServerClock::UtcNow();
}
bool CurrentServerTime::IsInitialized() const {
    return Requests::ServerClock::IsInitialized();
}

void CurrentServerTime::WaitInitialize(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    if (IsInitialized()) {
        callback();
        return;
    }
    StartCoroutine(Wait(std::move(callback)));
}

Engine::Task<> CurrentServerTime::Wait(std::function<void()> callback) {
    co_await Requests::ServerClock::WaitInitialized();
    callback();
}

void CurrentServerTime::Update() {
    Follow(Requests::ServerClock::Informer());
}

void CurrentServerTime::Follow(IServerTimeInformer* informer) {
    // Following itself would make Relay invoke the event it is subscribed to, without end; taking
    // the same informer again would be needless churn.
    if (informer == this || informer == _followed) {
        return;
    }
    if (_followed) {
        _followed->OnServerTimeUpdated().Unsubscribe({this, &CurrentServerTime::Relay});
    }
    _followed = informer;
    if (_followed) {
        _followed->OnServerTimeUpdated().Subscribe({this, &CurrentServerTime::Relay});
    }
}

} // namespace VT::MainMenu::Lootbox
