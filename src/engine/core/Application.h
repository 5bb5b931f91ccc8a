#pragma once

#include <cstdint>

namespace Engine {

// What the device's network reaches, as the platform reports it.
enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// The application's life, process-wide. The platform reports focus and pause; the run loop ends on Quit
// (or SIGINT/SIGTERM) and then quits the application: isQuitting is set and every behaviour gets
// OnApplicationQuit, before the objects are destroyed with the Runtime. Events go to every behaviour on
// an active object, enabled or not, in the order the behaviours were added. Main thread, except Quit.
class Application {
public:
    // Frames per second the run loop paces to; 0 or less runs frames back to back. Read as each frame ends,
    // for that frame's slot.
    static inline int targetFrameRate = -1;
    // True from the moment the application begins to quit, through the destruction of its objects: no
    // singleton or scene helper is made or handed out from then on. The one quit flag of the process.
    static inline bool isQuitting = false;
    // Set by the platform layer; the hosts this runs on without one are wired to a local network.
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    // Asks the run loop to end after the current frame. Safe on any thread and in a signal handler.
    static void Quit() noexcept;
    static bool IsQuitRequested() noexcept;

    // The platform's reports: each sends its event at once.
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool pauseStatus);
    // Begins quitting: sets isQuitting, then sends OnApplicationQuit. The run loop calls it as it ends.
    static void NotifyQuit();

    // A new run of the application in the same process (each test is one): not quitting, no quit asked,
    // the default frame rate.
    static void Reset() noexcept;
};

} // namespace Engine
