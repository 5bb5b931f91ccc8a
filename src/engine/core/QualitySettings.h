#pragma once

namespace Engine {

// The graphics quality level the device runs at (0 the lowest), which behaviours read to scale their work.
// Per world: each world of a test can stand for a device of its own.
class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

} // namespace Engine
