#pragma once

#include <string>
#include <string_view>

namespace Engine {

enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

// The graphics quality the device runs at (level 0 the lowest), which behaviours read to scale their work,
// with the shadow mode and the highest level-of-detail index renderers may use. Per world: each world of a
// test can stand for a device of its own.
class QualitySettings {
public:
    static int GetQualityLevel();
    // `applyExpensiveChanges`: the change takes effect at once rather than at the next scene load; the
    // number of expensive applications is counted for tests.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = false);
    static int ExpensiveApplications();
    static ShadowQuality shadows();
    static void setShadows(ShadowQuality mode);
    static int maximumLODLevel();
    static void setMaximumLODLevel(int level);
};

// The device's facts the game adapts to. Per world; the platform glue (or a test) may set them.
class SystemInfo {
public:
    // Megabytes of system memory: the device's total ("MemTotal" of /proc/meminfo, else the physical pages)
    // until set; 0 when neither can be read.
    static int systemMemorySize();
    static void setSystemMemorySize(int megabytes);
    // The megabytes of a meminfo text's "MemTotal" line (kB), or -1 when it has none that reads.
    static int MemTotalMegabytes(std::string_view meminfo);
    // The device's model ("Headless <machine>" here) and operating system ("<system> <release>"), until set.
    static std::string deviceModel();
    static void setDeviceModel(std::string model);
    static std::string operatingSystem();
    static void setOperatingSystem(std::string system);
    // Processors and the first one's frequency in MHz (0 when it cannot be read).
    static int processorCount();
    static int processorFrequency();
    // The battery's charge from 0 to 1; -1 for a device without a battery it can read, until set.
    static float batteryLevel();
    static void setBatteryLevel(float level);
};

} // namespace Engine
