#pragma once

namespace Engine {

// The application's life, process-wide. The platform reports focus and pause; quitting the application
// sets isQuitting and gives every behaviour OnApplicationQuit, before the objects are destroyed with the
// Runtime. Events go to every behaviour on an active object, enabled or not, in the order the behaviours
// were added. Main thread.
class Application {
public:
    // True from the moment the application begins to quit, through the destruction of its objects: no
    // singleton or scene helper is made or handed out from then on. The one quit flag of the process.
    static inline bool isQuitting = false;

    // The platform's reports: each sends its event at once.
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool pauseStatus);
    // Begins quitting: sets isQuitting, then sends OnApplicationQuit.
    static void NotifyQuit();

    // A new run of the application in the same process (each test is one): not quitting.
    static void Reset() noexcept;
};

} // namespace Engine
