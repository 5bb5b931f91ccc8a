#pragma once

#include "analytics/hub/AnalyticsServices.h"
#include "sdk/attribution/RecordingSink.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VT::Testing {

// A sink of the hub that keeps what it was handed, with every value as text.
class RecordingService final : public AnalyticsClasses::AAnalyticsService {
public:
    Sdk::RecordingSink Recorded;
    void SubscribeToIAP() override {}
    void LogRevenue(std::string_view, std::int32_t, double) override {}
    void LogRevenue(std::string_view, std::int32_t, double, std::string_view, std::string_view) override {}

protected:
    void LogAnalyticEvent(std::string_view eventId) override { Recorded.Record({std::string(eventId), {}}); }
    void LogAnalyticEvent(std::string_view eventId, const AnalyticsProperties& properties) override {
        Recorded.Record({std::string(eventId), properties.Texts()});
    }
};

} // namespace VT::Testing
