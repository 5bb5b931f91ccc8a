/*
 * Answers the profile operations' questions about time by choosing, on each call, between an
 * override and a default source. The server times go through Informer, while LocalNow has its own
 * override and fallback. The server getters do not test IsInitialized, so an operation that needs
 * a real server date awaits WaitInitialized first.
 */
#include "profile/operations/ServerClock.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"

namespace VT::Requests {

IServerTimeInformer* ServerClock::_informer = ResetUtility::Register<ServerClock, IServerTimeInformer*>(
    "_informer", [] { return static_cast<IServerTimeInformer*>(nullptr); });
ServerClock::LocalClock ServerClock::_localClock = ResetUtility::Register<ServerClock, LocalClock>("_localClock");

VT_DESCRIBE(ServerClock) {
    VT_FIELD(_informer).Private();
    VT_FIELD(_localClock).Private();
}

// The pointer is not owned here, so an informer that was set must stay alive until it is replaced
// or cleared.
IServerTimeInformer* ServerClock::Informer() {
    return _informer ? _informer : ServerTimeInformer::Instance();
}

DateTime ServerClock::LocalNow() {
    return _localClock ? _localClock() : DateTime::Now();
}

bool ServerClock::IsInitialized() {
    IServerTimeInformer* informer = Informer();
    return informer && informer->IsInitialized();
}

Engine::Task<> ServerClock::WaitInitialized() {
    // Informer is looked up again on every pass and there is no time limit, so one that appears
    // later still ends the wait.
    while (!IsInitialized()) {
        co_await Engine::NextFrame();
    }
}

DateTime ServerClock::Now() {
    IServerTimeInformer* informer = Informer();
    return informer ? informer->Now() : DateTime::MinValue();
}

DateTime ServerClock::UtcNow() {
    IServerTimeInformer* informer = Informer();
    return informer ? informer->UtcNow() : DateTime::MinValue();
}

DateTime ServerClock::Tomorrow() {
    IServerTimeInformer* informer = Informer();
    return informer ? informer->Tomorrow() : DateTime::MinValue();
}

} // namespace VT::Requests
