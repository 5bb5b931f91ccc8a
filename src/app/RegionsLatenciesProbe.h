#pragma once

#include "app/ActiveTelemetricProbe.h"
#include "app/UdpClientProvider.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers {
class StartMatchData;
}

namespace VT {

// Measures how far the player is from each match region: asks the backend for a few nodes per region,
// sends several UDP echoes to each, turns each region's echo times into one figure (their mean weighted by
// the minimum) and rates the best region against two thresholds.
class RegionsLatenciesProbe : public ActiveTelemetricProbe, public IRegionsLatenciesProbe {
public:
    std::vector<std::string> Regions;
    std::uint8_t MaxCountPerRegion = 3;
    std::uint8_t AttemptsPerEndpointCount = 5;
    std::uint64_t AttemptPerEndpointPeriodMilliseconds = 100;
    std::uint64_t AttemptPerEndpointTimeoutMilliseconds = 1000;
    float PingMeanCoefficient = 100;
    std::uint64_t SuboptimalLatency = 300;
    std::uint64_t ProhibitedLatency = 500;
    std::uint32_t PingPort = 20007;
    std::shared_ptr<IUdpClientProvider> ClientProvider;

    IReadOnlyObservable<LatencyQuality>& Quality() override { return _quality; }
    IReadOnlyObservable<LatencyMap>& Latencies() override { return _latencies; }

    // All settings the game data gives, and only the two thresholds (which follow every game-data change).
    void ApplySettings(const DataContainers::StartMatchData& data);
    void ApplyThresholds(const DataContainers::StartMatchData& data);

    // The figure of one region's echo times (milliseconds): their weighted mean by minimum, rounded to the
    // nearest whole number, halves to the even one.
    static std::uint64_t RegionFigure(const std::vector<float>& samples, float coefficient);

protected:
    Engine::Task<> ProbingProcedure() override;

private:
    using EchoTimes = std::vector<std::vector<std::uint64_t>>;
    // Every endpoint's echo times, in attempt order, by endpoint index.
    Engine::Task<EchoTimes> Ping(std::shared_ptr<IUdpClientProvider> provider, std::uint8_t attempts,
                                 std::uint64_t period, std::uint64_t timeout, std::vector<UdpEndpoint> endpoints);
    struct Attempts;
    Engine::Task<> AttemptByEndpoint(std::shared_ptr<IUdpClient> client, std::uint64_t timeout,
                                     std::shared_ptr<Attempts> attempts, std::size_t slot);

    ObservableLatencyQuality _quality{LatencyQuality::Optimal};
    ObservableValue<LatencyMap> _latencies{nullptr};
};

} // namespace VT
