/*
 * Answers the probes a client makes about its surroundings: service status, build list,
 * connectivity, nodes by region and latency reports. The constructor fills in default answers and
 * registers the routes, and the setters replace those answers while the backend runs. Each handler
 * that needs the state holds a shared pointer to it, so the state lives as long as the handlers
 * do, even after this object is gone. One mutex guards it all.
 */
#include "testbackend/EnvironmentRoutes.h"

#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace VT {

// ServicesStatus and Builds are kept as ready body text and sent unparsed, so a setter can also
// make a route answer with text that is not JSON.
struct EnvironmentRoutes::State {
    mutable std::mutex Lock;
    std::string ServicesStatus = R"({"Status":"online","Reason":"","StartTime":0,"Duration":0})";
    std::string Builds;
    std::vector<std::pair<std::string, std::string>> Nodes;
    std::vector<std::string> Pings;
};

std::string EnvironmentRoutes::BuildsPath(const std::string& backendHost) {
    return "/" + backendHost + "/builds.json";
}

EnvironmentRoutes::EnvironmentRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    // The host is read at construction, both for this body and for the route's path below, so the
    // backend must already know it by then.
    nlohmann::json builds = {
        {"ActualPptosTextVersion", 1},
        {"Versions",
         {{{"Type", "android"}, {"Version", "2676"}, {"Environment", backend.Host()}, {"SandboxAnalytics", true}}}}};
    _state->Builds = builds.dump();
    std::shared_ptr<State> state = _state;
    backend.Route("GET", "/status", [state](const BackendRequest&) {
        std::lock_guard lock(state->Lock);
        return BackendResponse{200, {{"Content-Type", "application/json"}}, state->ServicesStatus};
    });
    backend.Route("GET", BuildsPath(backend.Host()), [state](const BackendRequest&) {
        std::lock_guard lock(state->Lock);
        return BackendResponse{200, {{"Content-Type", "application/json"}}, state->Builds};
    });
    backend.Route("GET", "/generate_204", [](const BackendRequest&) { return BackendResponse{204, {}, ""}; });
    backend.Route("GET", "/match/v1/ips", [state](const BackendRequest& request) {
        std::vector<std::string> regions;
        // The raw text is split before it is decoded, so an encoded comma stays inside its region
        // name: "a%2Cb,c" gives "a,b" and "c".
        const std::optional<std::string_view> asked = request.RawQueryParameter("regions");
        if (asked) {
            std::string_view rest = *asked;
            while (true) {
                const std::size_t comma = rest.find(',');
                regions.push_back(PercentDecode(rest.substr(0, comma)));
                if (comma == std::string_view::npos) {
                    break;
                }
                rest.remove_prefix(comma + 1);
            }
        }
        std::optional<int> limit;
        if (auto text = request.QueryParameter("limit")) {
            limit = std::stoi(*text);
        }
        nlohmann::ordered_json answer = nlohmann::ordered_json::object();
        std::map<std::string, int> perRegion;
        std::lock_guard lock(state->Lock);
        for (const auto& [address, region] : state->Nodes) {
            // Without "regions" every node is wanted; with it, names must match exactly, letter
            // case included.
            const bool wanted = !asked || std::find(regions.begin(), regions.end(), region) != regions.end();
            // The limit counts per region, not in total: with a limit of 1, two "eu" nodes and one
            // "us" node give the first "eu" node and the "us" node. No limit means no cap.
            if (wanted && (!limit || perRegion[region] < *limit)) {
                ++perRegion[region];
                // The ordered object keeps the order given to SetNodes. An address listed twice
                // appears once, with its later region.
                answer[address] = region;
            }
        }
        return BackendResponse{200, {{"Content-Type", "application/json"}}, answer.dump()};
    });
    backend.Route("PUT", "/match/v1/pings", [state](const BackendRequest& request) {
        std::lock_guard lock(state->Lock);
        state->Pings.push_back(request.Body);
        return BackendResponse{200, {}, ""};
    });
}

EnvironmentRoutes::~EnvironmentRoutes() = default;

void EnvironmentRoutes::SetServicesStatus(std::string body) {
    std::lock_guard lock(_state->Lock);
    _state->ServicesStatus = std::move(body);
}

void EnvironmentRoutes::SetBuilds(std::string body) {
    std::lock_guard lock(_state->Lock);
    _state->Builds = std::move(body);
}

void EnvironmentRoutes::SetNodes(std::vector<std::pair<std::string, std::string>> nodes) {
    std::lock_guard lock(_state->Lock);
    _state->Nodes = std::move(nodes);
}

// Returns a copy taken under the lock, so the caller can read it while more reports arrive.
std::vector<std::string> EnvironmentRoutes::Pings() const {
    std::lock_guard lock(_state->Lock);
    return _state->Pings;
}

} // namespace VT
