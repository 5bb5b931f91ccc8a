#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT {

// Scales the event system's drag threshold with the screen density, so a drag needs the same finger
// travel on every screen. The unscaled threshold is taken once, so repeated adjustments never compound.
class DragThresholdUtil : public Engine::MonoBehaviour {
public:
    // Sets the current event system's threshold from the first threshold ever seen; nothing without an
    // event system.
    static void SetDragThreshold();
    static int defaultDragThreshold() { return _defaultDragThreshold; }

protected:
    void Update() override;

private:
    static inline int _defaultDragThreshold = -1;
    bool _adjusted = false;
};

} // namespace VT
