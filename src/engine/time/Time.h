#pragma once

#include <cstdint>

namespace Engine {

class PlayerLoop;

// The frame loop's view of time, read by game code; written only by the PlayerLoop. All values are
// those of the frame being run; inside a fixed step, deltaTime is the fixed delta and time the fixed time.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static float timeScale();
    // Negative scales are refused (kept at the previous value, with a logged error).
    static void setTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static bool inFixedTimeStep();
    static std::int64_t frameCount();
    // Real seconds since the current PlayerLoop was created; keeps going at time scale 0.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();

private:
    friend class PlayerLoop;
    // One per loop; read from the thread's current loop, or from the thread's own values when none runs.
    struct State {
        double deltaTime = 0;
        double unscaledDeltaTime = 0;
        double fixedDeltaTime = 0.02;
        double maximumDeltaTime = 1.0 / 3.0;
        double timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        bool inFixedStep = false;
        std::int64_t frameCount = 0;
        double startRealtime = 0;
        // How far behind the clock the frame that runs reads it: a late frame run as at its time.
        double lag = 0;
        const class IClock* clock = nullptr;
    };
    static State& Get();
};

} // namespace Engine
