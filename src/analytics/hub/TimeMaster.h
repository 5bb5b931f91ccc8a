#pragma once

// The analytics clock: Unix seconds of the server's time. It follows the server time keeper while that is
// synchronised (re-reading it at most once a second and backing the value up under "kstats_last_ts"), runs on
// from the last server time with the device's real-time clock while it is not, and reads the device's UTC
// clock until the first synchronisation of the run. Each world has its own clock. Main thread only.

#include "core/util/DateTime.h"

#include <cstdint>
#include <functional>

namespace VT::AnalyticsClasses {

class TimeMaster {
public:
    static constexpr float SYNC_UPDATE_RATE = 1.0F;

    using DeviceClock = std::function<DateTime()>;

    // Updates the clock, then gives its timestamp.
    static std::int64_t ServerTimestamp();
    // The backed-up server time of an earlier run ("kstats_last_ts"), else the device's time at first use.
    static std::int64_t RestoredServerTime();
    // The clock has followed the server time keeper at least once in this world.
    static bool Synced();
    // The device's UTC clock (tests pass their own); the real one by default.
    static void SetDeviceClock(DeviceClock clock);
    // The device's UTC clock in Unix seconds.
    static std::int64_t DeviceUnixSeconds();
};

} // namespace VT::AnalyticsClasses
