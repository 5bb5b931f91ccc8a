/*
 * Runs one latency measurement at a time: it copies the settings, asks the telemetry service for
 * nodes, sends echoes to them in rounds and boils the times down to one figure per region. Each
 * echo is a coroutine of its own that writes into a slot of a shared record, and the run goes on
 * when all have reported. Apart from a missing service, failures are thrown, and nothing is
 * published then. The results go out through the synchronization section, the latency map before
 * the quality.
 */
#include "app/RegionsLatenciesProbe.h"

#include "app/StatisticUtils.h"
#include "data/balance/BalanceRecords.h"
#include "engine/core/Ref.h"
#include "engine/tasks/WaitUntil.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace VT {

namespace {

// inet_pton returns 1 only for a well-formed numeric address of the given family, so host names
// are refused.
bool IsIpAddress(const std::string& text) {
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 || inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

} // namespace

// Shared by Ping and its attempts: a flat row of times with one slot per endpoint and attempt, the
// number of attempts that have ended, and the first exception one of them met.
struct RegionsLatenciesProbe::Attempts {
    std::vector<std::uint64_t> Elapsed;
    std::size_t Finished = 0;
    std::exception_ptr Error;
};

void RegionsLatenciesProbe::ApplySettings(const DataContainers::StartMatchData& data) {
    std::lock_guard lock(Lock());
    // Takes the same lock again on the same thread, so the mutex behind Lock() has to be a
    // recursive one.
    ApplyThresholds(data);
    // The count is kept in 8 bits, so the game data has to stay within 0 to 255.
    AttemptsPerEndpointCount = static_cast<std::uint8_t>(data.PingAttemptsCount);
    AttemptPerEndpointPeriodMilliseconds = static_cast<std::uint64_t>(data.PingPeriodMilliseconds);
    AttemptPerEndpointTimeoutMilliseconds = static_cast<std::uint64_t>(data.PingTimeoutMilliseconds);
    PingMeanCoefficient = data.PingMinMeanCoefficient;
}

void RegionsLatenciesProbe::ApplyThresholds(const DataContainers::StartMatchData& data) {
    std::lock_guard lock(Lock());
    SuboptimalLatency = static_cast<std::uint64_t>(data.SuboptimalLatency);
    ProhibitedLatency = static_cast<std::uint64_t>(data.ProhibitedLatency);
}

// A mean of 42.5 gives 42 and one of 43.5 gives 44. ProbingProcedure calls it only with at least
// one sample.
std::uint64_t RegionsLatenciesProbe::RegionFigure(const std::vector<float>& samples, float coefficient) {
    const float mean = StatisticUtils::WeightedArithmeticMeanByMin(samples, coefficient);
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<std::uint64_t>(std::nearbyint(mean));
}

// Without a telemetry service the run ends quietly and the last published results stay in place.
Engine::Task<> RegionsLatenciesProbe::ProbingProcedure() {
    ITelemetryService* service = TelemetryService().Value();
    if (!service) {
        co_return;
    }
    const std::function<bool()> hasEnvironment = [service] { return service->HasEnvironment(); };
    co_await WaitUntilPolled(hasEnvironment);

    std::uint8_t attempts = 0;
    std::uint64_t period = 0;
    std::uint64_t timeout = 0;
    float coefficient = 0;
    std::shared_ptr<IUdpClientProvider> provider;
    std::vector<std::string> regions;
    std::uint8_t maxCount = 0;
    std::uint32_t port = 0;
    {
        // All settings are copied under one lock, so the run works with a matching set even if
        // they change meanwhile, and the lock is not held across a co_await.
        std::lock_guard lock(Lock());
        attempts = AttemptsPerEndpointCount;
        period = AttemptPerEndpointPeriodMilliseconds;
        timeout = AttemptPerEndpointTimeoutMilliseconds;
        provider = ClientProvider;
        coefficient = PingMeanCoefficient;
        regions = Regions;
        maxCount = MaxCountPerRegion;
        port = PingPort;
    }

    struct Answer {
        bool Succeeded = false;
        std::shared_ptr<const GameplayNodes> Nodes;
    };
    // Shared with the callback, which keeps its own hold on it independently of this coroutine.
    auto answer = std::make_shared<Answer>();
    auto operation = service->GetGameplayNodes(regions, static_cast<std::int32_t>(maxCount),
                                               [answer](bool success, std::shared_ptr<const GameplayNodes> nodes) {
                                                   answer->Nodes = nodes;
                                                   // An empty list counts as a failure too, so the code
                                                   // below has at least one node.
                                                   answer->Succeeded = success && nodes && !nodes->empty();
                                               });
    if (!operation) {
        throw TransportException("TelemetryService.GetGameplayNodes returned null");
    }
    // The answer is read only after the operation has completed.
    co_await WaitForCompletion(operation.get());
    if (!answer->Succeeded) {
        throw TransportException("TelemetryService.GetGameplayNodes wasn't succeed");
    }

    // Regions in the order they first appear; each with the indices of its endpoints.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> byRegion;
    std::vector<UdpEndpoint> endpoints;
    for (const auto& [address, region] : *answer->Nodes) {
        // A single bad address ends the whole run, before any echo has been sent.
        if (!IsIpAddress(address)) {
            throw TransportException("TelemetryService.GetGameplayNodes return unparsable address \"" + address + "\"");
        }
        // A linear search instead of a map keeps the order of first appearance: nodes of regions
        // A, B, A give A the indices 0 and 2, and B the index 1.
        auto found = std::find_if(byRegion.begin(), byRegion.end(), [&](const auto& r) { return r.first == region; });
        if (found == byRegion.end()) {
            byRegion.emplace_back(region, std::vector<std::size_t>{});
            found = std::prev(byRegion.end());
        }
        // Taken before the push below, so the size is exactly the index this endpoint is about to
        // get.
        found->second.push_back(endpoints.size());
        endpoints.push_back({address, static_cast<std::uint16_t>(port)});
    }

    const EchoTimes times = co_await Ping(provider, attempts, period, timeout, endpoints);

    auto latencies = std::make_shared<std::map<std::string, std::int32_t>>();
    // Starts at the largest value so that the first figure replaces it. If no region has samples
    // it stays there, which is rated as Prohibited under any smaller threshold.
    std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
    for (const auto& [region, indices] : byRegion) {
        // The times of all the region's nodes go into one pool: 3 nodes with 5 attempts each give
        // 15 samples for a single figure.
        std::vector<float> samples;
        for (std::size_t index : indices) {
            for (std::uint64_t elapsed : times[index]) {
                samples.push_back(static_cast<float>(elapsed));
            }
        }
        if (samples.empty()) {
            continue; // no attempts were asked for: nothing to tell
        }
        const std::uint64_t figure = RegionFigure(samples, coefficient);
        best = std::min(best, figure);
        (*latencies)[region] = static_cast<std::int32_t>(figure);
    }
    // The map and the best figure are captured by value, since the section may run this after the
    // coroutine has ended.
    AddToSynchronizationSection([this, latencies = LatencyMap(latencies), best] {
        _latencies.Value(latencies);
        // Read now: a game-data change may have moved them during the run.
        std::lock_guard lock(Lock());
        // Both comparisons are strict. With thresholds of 300 and 500, a best figure of 300 is
        // Optimal, 301 and 500 are Suboptimal, and 501 is Prohibited.
        if (best > ProhibitedLatency) {
            _quality.Value(LatencyQuality::Prohibited);
        } else if (best > SuboptimalLatency) {
            _quality.Value(LatencyQuality::Suboptimal);
        } else {
            _quality.Value(LatencyQuality::Optimal);
        }
    });
}

// Each round sends one echo to every endpoint and then pauses for the period without waiting for
// answers, so rounds overlap when the period is shorter than the time-out. With 5 attempts, 100 ms
// and 1000 ms, the last round leaves after about 400 ms and its echoes have until about 1400 ms.
Engine::Task<RegionsLatenciesProbe::EchoTimes> RegionsLatenciesProbe::Ping(std::shared_ptr<IUdpClientProvider> provider,
                                                                           std::uint8_t attempts, std::uint64_t period,
                                                                           std::uint64_t timeout,
                                                                           std::vector<UdpEndpoint> endpoints) {
    if (!provider) {
        throw TransportException("RegionsLatenciesProbe has no UDP client provider");
    }
    if (timeout == 0) {
        throw std::out_of_range("TimeoutMilliseconds cannot be less than 1");
    }
    std::vector<std::shared_ptr<IUdpClient>> clients;
    clients.reserve(endpoints.size());
    for (const UdpEndpoint& endpoint : endpoints) {
        clients.push_back(provider->Create(endpoint));
    }
    auto results = std::make_shared<Attempts>();
    // Sized once before the attempts start, so they only write to slots that exist. With no
    // endpoints or no attempts the total is 0 and the wait below ends at once.
    results->Elapsed.assign(endpoints.size() * attempts, timeout);
    const std::size_t total = results->Elapsed.size();
    for (std::uint8_t a = 0; a < attempts; ++a) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // Slots are grouped by endpoint: with 5 attempts per endpoint, attempt 3 of endpoint 2
            // writes to slot 13.
            StartCoroutine(AttemptByEndpoint(clients[i], timeout, results, i * attempts + a));
        }
        co_await Delay(static_cast<double>(period));
    }
    // Each attempt holds its client; the last one to finish releases it.
    clients.clear();
    Engine::WaitUntil finished([results, total] { return results->Finished >= total; });
    co_await finished;
    // Rethrown only after every attempt has ended, so none is still running when the caller sees
    // the failure.
    if (results->Error) {
        std::rethrow_exception(results->Error);
    }
    EchoTimes times(endpoints.size());
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        // Cuts the flat row back into one list per endpoint: with 5 attempts, endpoint 1 gets
        // slots 5 to 9.
        times[i].assign(results->Elapsed.begin() + static_cast<std::ptrdiff_t>(i * attempts),
                        results->Elapsed.begin() + static_cast<std::ptrdiff_t>((i + 1) * attempts));
    }
    co_return times;
}

// Runs detached from Ping, so an exception is stored in the shared record instead of leaving the
// coroutine. With a time-out of 1000, an echo of 1200 is recorded as 1000.
Engine::Task<> RegionsLatenciesProbe::AttemptByEndpoint(std::shared_ptr<IUdpClient> client, std::uint64_t timeout,
                                                        std::shared_ptr<Attempts> attempts, std::size_t slot) {
    try {
        UdpEchoResponse response = co_await client->SendEchoAsync(timeout);
        // A lost or failed echo counts as the whole time-out.
        attempts->Elapsed[slot] = response.Exception ? timeout : std::min(response.ElapsedMilliseconds, timeout);
    } catch (...) {
        // Only the first error is kept; that is the one Ping rethrows.
        if (!attempts->Error) {
            attempts->Error = std::current_exception();
        }
    }
    // Counted last, and after a failure too: Ping waits for this number, so a missed count would
    // leave it waiting forever, and an early one would let it read an unwritten slot.
    ++attempts->Finished;
}

} // namespace VT
