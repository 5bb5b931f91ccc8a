#pragma once

namespace Engine {

// The device screen as the game sees it: its size in pixels and its density. Headless: nothing is drawn;
// the values are set by the platform glue (or by tests) and read by cameras, canvases and input.
// Defaults: 1920 x 1080 at 160 dpi.
class Screen {
public:
    static int width();
    static int height();
    // Dots per inch; 0 when the platform does not know it.
    static float dpi();
    // Non-positive sizes are refused (logged) and change nothing.
    static void SetResolution(int width, int height);
    // Negative or non-finite values are refused (logged).
    static void setDpi(float dpi);
    // Seconds of no input before the device dims its screen; NeverSleep keeps it on, SystemSetting (the
    // default) leaves it to the device's own setting.
    static int sleepTimeout();
    static void setSleepTimeout(int seconds);
};

class SleepTimeout {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

} // namespace Engine
