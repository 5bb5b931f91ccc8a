#pragma once

#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/RequestAnalyticCollector.h"

#include <string_view>

namespace VT {

// An event's properties in the order the caller adds them, which is the order the collector writes.
using AnalyticsProperties = Requests::AnalyticProperties;
using AnalyticTexts = Requests::AnalyticTexts;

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

// Soft-reset state: after a reset no hub is installed. Each world has its own.
class AnalyticsHub {
    VT_REFLECTABLE(AnalyticsHub);

public:
    // Null until analytics has started.
    static IAnalyticsHub* Instance() { return *_hub; }
    static void Install(IAnalyticsHub& hub) { *_hub = &hub; }
    // Only the installed hub removes itself.
    static void Uninstall(IAnalyticsHub& hub) {
        if (*_hub == &hub) {
            *_hub = nullptr;
        }
    }

private:
    static Engine::PerWorld<IAnalyticsHub*> _hub;
};

} // namespace VT
