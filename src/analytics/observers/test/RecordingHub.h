#pragma once

#include "app/AnalyticsHub.h"
#include "sdk/attribution/RecordingSink.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace VT::Testing {

// A hub installed for the test's life that keeps each event as the collector would be handed it: its id and
// its properties' texts in order.
class RecordingHub final : public IAnalyticsHub {
public:
    Sdk::RecordingSink Recorded;
    std::vector<int> Services;

    RecordingHub() { AnalyticsHub::Install(*this); }
    ~RecordingHub() override { AnalyticsHub::Uninstall(*this); }
    RecordingHub(const RecordingHub&) = delete;
    RecordingHub& operator=(const RecordingHub&) = delete;

    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        Services.push_back(service);
        Recorded.Record({std::string(eventName), properties.Texts()});
    }
    const std::vector<Sdk::RecordedEvent>& Events() const { return Recorded.Events(); }
    // Each event's property values in order, joined by spaces; every event must be `eventId`.
    std::vector<std::string> ValueLines(std::string_view eventId) const {
        std::vector<std::string> lines;
        for (const Sdk::RecordedEvent& event : Events()) {
            EXPECT_EQ(event.EventId, eventId);
            std::string line;
            for (const auto& [key, value] : event.Properties) {
                line += (line.empty() ? "" : " ") + value;
            }
            lines.push_back(line);
        }
        return lines;
    }
};

} // namespace VT::Testing
