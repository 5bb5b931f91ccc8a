#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class TestBackend;

// The maker's event collector on a started test backend, checking each upload as the collector does:
//   POST /collect/{dev|prod}/vtg/{store}  a batch {"id": <chunk guid>, "send_time": <Unix ms>, "events": [...]}
//                                         of events {"type": <id>, "time": <Unix ms>, "data": {<key>: <text>}};
//                                         200 when taken (a batch id seen before is taken once), 400 when the
//                                         body is no such batch or the path names another project or server
//                                         type, 413 past MaxBodyBytes
//   GET /config/v1/2676_android_kstats_analytics_full   the analytics document: the events the collector blocks
// Thread-safe.
class CollectorRoutes {
public:
    static constexpr std::size_t MaxBodyBytes = 4 * 1024 * 1024;
    static constexpr const char* ConfigPath = "/config/v1/2676_android_kstats_analytics_full";

    // One event as the collector took it, with the batch it came in.
    struct Event {
        std::string BatchId;
        std::string ServerType; // "dev" or "prod"
        std::string Store;
        std::string Type;
        std::int64_t Time = 0;
        std::vector<std::pair<std::string, std::string>> Data; // in the order sent

        std::optional<std::string> Value(const std::string& key) const;
    };

    explicit CollectorRoutes(TestBackend& backend);
    ~CollectorRoutes();
    CollectorRoutes(const CollectorRoutes&) = delete;
    CollectorRoutes& operator=(const CollectorRoutes&) = delete;

    // Every event taken, in order of arrival.
    std::vector<Event> Events() const;
    std::vector<Event> EventsOfType(const std::string& type) const;
    // The raw bodies of every upload, taken or refused, in order.
    std::vector<std::string> Bodies() const;
    // Batches refused as malformed.
    std::size_t Refused() const;
    // The next that many uploads are answered with the status instead (503: the collector is down).
    void FailNext(int count, int status);
    // The events the analytics document blocks.
    void SetDisabledEvents(std::vector<std::string> events);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
