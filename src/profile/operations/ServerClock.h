#pragma once

#include "core/util/DateTime.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace VT {
class IServerTimeInformer;
}

namespace VT::Requests {

// The server clock as the profile operations read it: the scene's ServerTimeInformer unless another
// informer was set (a host or a test), and the device's local clock for the dates of local notifications.
// Soft-reset state: after a reset the scene's informer and the device clock serve again.
class ServerClock {
    VT_REFLECTABLE(ServerClock);

public:
    using LocalClock = std::function<DateTime()>;

    // Null while there is no informer.
    static IServerTimeInformer* Informer();
    static void SetInformer(IServerTimeInformer* informer) { _informer = informer; }
    static DateTime LocalNow();
    static void SetLocalClock(LocalClock clock) { _localClock = std::move(clock); }

    static bool IsInitialized();
    // Tests once per frame until an informer exists and holds the server time.
    static Engine::Task<> WaitInitialized();
    // The informer's times; the minimum date while there is none.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Tomorrow();

private:
    static IServerTimeInformer* _informer;
    static LocalClock _localClock;
};

} // namespace VT::Requests
