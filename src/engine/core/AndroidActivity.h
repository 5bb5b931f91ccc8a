#pragma once

#include "engine/perworld/PerWorld.h"

namespace Engine {

// The current Android activity as the engine's bridge reaches it. Headless, the device's task list is not
// there: a request is recorded, so what asked for it can be checked.
class AndroidActivity {
public:
    // Sends the app's task to the background (`nonRoot` as the activity takes it).
    static void moveTaskToBack(bool nonRoot);
    // How many requests this world made, and the last one's argument.
    static int movedToBackCount() { return _requests->Count; }
    static bool lastNonRoot() { return _requests->LastNonRoot; }

private:
    struct Requests {
        int Count = 0;
        bool LastNonRoot = false;
    };
    static inline PerWorld<Requests> _requests;
};

} // namespace Engine
