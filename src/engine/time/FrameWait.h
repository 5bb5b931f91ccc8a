#pragma once

#include "engine/time/Clock.h"

namespace Engine {

// What a paced frame loop may wait in between frames instead of sleeping: a listening server's socket. While it is
// quiet, nothing outside the process sees when a frame runs (no peer is connected or connecting), so the loop may
// let a few frames fall due and run them back to back, each as at the time it was due; anything arriving ends the
// wait at once.
class IFrameWait {
public:
    virtual ~IFrameWait() = default;
    virtual bool Quiet() const = 0;
    // Blocks until the deadline (a time of the clock), until something arrives or until a signal comes, whichever
    // is first; true when something waits to be read.
    virtual bool WaitUntil(const IClock& clock, double deadline) = 0;
    // While held, the loop runs frames that fell due before the wait ended: whatever waits to be read came after
    // their times, so a quiet socket leaves it to the first frame due after them, as a paced loop would.
    virtual void Hold(bool held) = 0;
};

} // namespace Engine
