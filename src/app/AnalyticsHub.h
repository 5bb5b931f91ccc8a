#pragma once

#include "engine/reflect/Reflect.h"

#include <map>
#include <string>
#include <string_view>

namespace VT {

using AnalyticsProperties = std::map<std::string, std::string>;

// The analytics hub as the application shell reaches it. The analytics layer lives above this one: once
// analytics has started it installs its hub here, and code of this layer that must wait for analytics
// waits until one is installed.
class IAnalyticsHub {
public:
    // The maker's own event collector.
    static constexpr int KSTATS = 2;

    virtual ~IAnalyticsHub() = default;
    virtual void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) = 0;
    // Tells the service's collector to drop what it keeps of the player, when that collector is the maker's
    // own collector client; other collectors keep nothing to drop.
    virtual void CleanUp(int /*service*/) {}
};

// Soft-reset state: after a reset no hub is installed.
class AnalyticsHub {
    VT_REFLECTABLE(AnalyticsHub);

public:
    // Null until analytics has started.
    static IAnalyticsHub* Instance() { return _hub; }
    static void Install(IAnalyticsHub& hub) { _hub = &hub; }
    // Only the installed hub removes itself.
    static void Uninstall(IAnalyticsHub& hub) {
        if (_hub == &hub) {
            _hub = nullptr;
        }
    }

private:
    static IAnalyticsHub* _hub;
};

} // namespace VT
