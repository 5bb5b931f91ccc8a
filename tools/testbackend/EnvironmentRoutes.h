#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class TestBackend;

// The routes the environment probes call, on a started test backend that also serves as the content host
// and the connectivity check:
//   GET /status                    the services status (online unless set)
//   GET /<backend host>/builds.json the build list (this build on the backend's own host unless set)
//   GET /generate_204              an empty 204
//   GET /match/v1/ips              the nodes of the asked regions ("regions", comma-separated, each
//                                  percent-encoded), at most "limit" per region
//   PUT /match/v1/pings            the region latencies, recorded
// Faults injected on the backend apply to them as to any route. Thread-safe.
class EnvironmentRoutes {
public:
    explicit EnvironmentRoutes(TestBackend& backend);
    ~EnvironmentRoutes();
    EnvironmentRoutes(const EnvironmentRoutes&) = delete;
    EnvironmentRoutes& operator=(const EnvironmentRoutes&) = delete;

    // The path of the build list for a backend host.
    static std::string BuildsPath(const std::string& backendHost);

    void SetServicesStatus(std::string body);
    void SetBuilds(std::string body);
    // Node address to region name, in the order answered.
    void SetNodes(std::vector<std::pair<std::string, std::string>> nodes);
    // The bodies of the latency reports, in order of arrival.
    std::vector<std::string> Pings() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
