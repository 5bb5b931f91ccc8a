#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Sdk {

// What a vendor's analytics stand-in was handed, in order: each event's id and its properties (texts, in the
// order given). Tests read it to see exactly what left the game for that vendor.
struct RecordedEvent {
    std::string EventId;
    std::vector<std::pair<std::string, std::string>> Properties;

    // The text of the first property of the name; empty when absent.
    std::string Property(const std::string& name) const {
        for (const auto& [key, value] : Properties) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }
    bool Has(const std::string& name) const {
        for (const auto& entry : Properties) {
            if (entry.first == name) {
                return true;
            }
        }
        return false;
    }
};

class RecordingSink {
public:
    void Record(RecordedEvent event) { _events.push_back(std::move(event)); }
    const std::vector<RecordedEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<RecordedEvent> _events;
};

} // namespace Sdk
