/*
 * Runs RegionsLatenciesProbe against a telemetry double and scripted echo clients on the manual
 * clock, and in the last test against the test backend and an echo peer over loopback UDP. Handing
 * the probe a telemetry service starts its first run; later runs start with Probe(). The fixture's
 * Run() then answers the node query and steps frames until the probe is idle, after which a test
 * reads the latencies, the quality and the first error. Echo scripts and probe settings must
 * therefore be in place before a run starts.
 */
#include "app/RegionsLatenciesProbe.h"
#include "app/TelemetryService.h"
#include "app/test/AppFixture.h"
#include "app/test/LoopbackUdp.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/ServiceManager.h"
#include "data/balance/BalanceRecords.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/tasks/YieldInstruction.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/TestBackend.h"
#include "testbackend/UdpEchoPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using Service = Testing::FakeTelemetryService;

using Testing::FirstError;

// Echo times scripted per node address, on the manual clock: attempt n of a node takes the n-th time
// (the last one repeats); nothing is a lost echo.
class ScriptedUdp final : public IUdpClientProvider {
public:
    // Keyed by address alone, whatever the port; an address without an entry loses every echo. A
    // list needs at least one element, because the client clamps its index to size() - 1.
    std::map<std::string, std::vector<std::optional<std::uint64_t>>> Times;
    // Grows over all runs of a test, so a test that wants to see a run create nothing clears it
    // first.
    std::vector<UdpEndpoint> Created;
    int Alive = 0;

    class Client final : public IUdpClient {
    public:
        // The client keeps a reference to its provider and counts itself there, so the provider
        // must outlive its clients.
        Client(ScriptedUdp& owner, std::vector<std::optional<std::uint64_t>> times)
            : _owner(owner), _times(std::move(times)) {
            ++_owner.Alive;
        }
        ~Client() override { --_owner.Alive; }
        Engine::Task<UdpEchoResponse> SendEchoAsync(std::uint64_t timeout) override {
            // With {40, 45, nullopt}, attempts 0 to 4 take 40, 45 and then three lost echoes, as
            // the index stops at 2.
            const std::size_t n = std::min(_sent++, _times.size() - 1);
            // A lost echo and one slower than the time-out both last exactly the time-out and
            // report it as their time: with a time-out of 1000, a scripted 1200 gives 1000.
            const std::uint64_t elapsed = _times[n] ? std::min(*_times[n], timeout) : timeout;
            // The script is in milliseconds and the wait in seconds, so 45 becomes 0.045; the
            // coroutine goes on once the frames have moved the clock that far.
            co_await Engine::WaitForSecondsRealtime(static_cast<double>(elapsed) / 1000.0);
            co_return UdpEchoResponse{elapsed, nullptr};
        }

    private:
        ScriptedUdp& _owner;
        std::vector<std::optional<std::uint64_t>> _times;
        std::size_t _sent = 0;
    };

    std::shared_ptr<IUdpClient> Create(const UdpEndpoint& endpoint) override {
        Created.push_back(endpoint);
        // Each client gets its own copy of the script and starts at the first time, so changing
        // Times later does not touch clients that already exist.
        auto found = Times.find(endpoint.Address);
        return std::make_shared<Client>(
            *this, found == Times.end() ? std::vector<std::optional<std::uint64_t>>{std::nullopt} : found->second);
    }
};

struct RegionsLatenciesProbeTest : Testing::AppFixture {
    Service service;
    std::shared_ptr<ScriptedUdp> udp = std::make_shared<ScriptedUdp>();
    RegionsLatenciesProbe* probe = Engine::GameObject::Create("Environment").AddComponent<RegionsLatenciesProbe>();

    RegionsLatenciesProbeTest() {
        probe->Regions = {"eu", "us"};
        probe->ClientProvider = udp;
    }

    // One run answered with the nodes; true when it ended within the probe's time-out.
    bool Run(GameplayNodes nodes, bool success = true) {
        // Setting the service starts a run by itself, so Probe() is called only when a service is
        // already there.
        if (probe->TelemetryService().Value()) {
            probe->Probe();
        } else {
            probe->TelemetryService().Value(&service);
        }
        // One frame lets the probe send its node query; with no query recorded there is nothing to
        // answer and the run counts as failed.
        Frames(1);
        if (service.NodesCalls.empty()) {
            return false;
        }
        Service::Answer(service.NodesCalls, service.NodesCalls.size() - 1, success,
                        std::make_shared<const GameplayNodes>(std::move(nodes)));
        // The frame limit turns a probe that never finishes into a false result instead of a
        // hanging test. A run that ends with an error still returns true, so tests check
        // FirstError separately.
        for (int frame = 0; frame < 400 && probe->IsProbingNow().Value(); ++frame) {
            Frames(1);
        }
        return !probe->IsProbingNow().Value();
    }
    std::map<std::string, std::int32_t> Latencies() const {
        // A null map, with no result published, reads as no regions.
        const LatencyMap& map = probe->Latencies().Value();
        return map ? *map : std::map<std::string, std::int32_t>{};
    }
};

TEST_F(RegionsLatenciesProbeTest, ARegionsFigureIsItsEchoTimesMeanWeightedByTheBestRoundedHalfToEven) {
    struct Case {
        std::vector<float> Samples;
        float Coefficient;
        std::uint64_t Figure;
    };
    // The figures agree with a weight of exp(-(sample - best) / coefficient): {100, 200} with 100
    // weighs 1 and 0.368, so 173.6 / 1.368 = 126.9, which rounds to 127. A huge coefficient makes
    // all weights practically equal, which leaves the plain mean and exposes the rounding of
    // halves.
    const Case cases[] = {
        {{40, 45, 1000, 1000, 1000}, 100, 43}, // 42.54
        {{100, 200}, 100, 127},
        {{42, 43}, 1e9F, 42}, // 42.5
        {{43, 44}, 1e9F, 44}, // 43.5
        {{1000, 1000}, 100, 1000},
        {{60, 45, 1000}, 0, 45}, // a zero coefficient: only the best counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegionsLatenciesProbe::RegionFigure(c.Samples, c.Coefficient), c.Figure) << c.Samples[0];
    }
}

TEST_F(RegionsLatenciesProbeTest, EachNodeGetsItsEchoesAndEachRegionOneFigure) {
    // Neither the attempt count nor the time-out is set here, so the expected samples rest on the
    // probe's own five attempts and 1000 ms.
    udp->Times = {{"10.0.0.1", {40, 45, std::nullopt}}, {"10.0.0.2", {std::nullopt}}, {"10.0.0.3", {100, 200}}};
    // The two eu nodes are not neighbours in the answer, so samples must be grouped by region name
    // and not by position.
    ASSERT_TRUE(Run({{"10.0.0.1", "eu"}, {"10.0.0.3", "us"}, {"10.0.0.2", "eu"}}));
    EXPECT_EQ(FirstError(*probe), "");
    EXPECT_EQ(service.LastRegions, (std::vector<std::string>{"eu", "us"}));
    EXPECT_EQ(service.LastCount, 3);
    ASSERT_EQ(udp->Created.size(), 3u);
    EXPECT_EQ(udp->Created[0], (UdpEndpoint{"10.0.0.1", 20007}));
    EXPECT_EQ(udp->Alive, 0) << "every client released after its last echo";
    // eu: 40, 45, 1000 x3 from the first node and 1000 x5 from the second; us: 100, 200, 200, 200, 200.
    const auto eu = RegionsLatenciesProbe::RegionFigure({40, 45, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 100);
    const auto us = RegionsLatenciesProbe::RegionFigure({100, 200, 200, 200, 200}, 100);
    EXPECT_EQ(Latencies(), (std::map<std::string, std::int32_t>{{"eu", static_cast<std::int32_t>(eu)},
                                                                {"us", static_cast<std::int32_t>(us)}}));
    EXPECT_EQ(eu, 43u);
    EXPECT_EQ(probe->Quality().Value(), LatencyQuality::Optimal);
}

TEST_F(RegionsLatenciesProbeTest, TheBestRegionIsRatedStrictlyAgainstBothThresholds) {
    struct Case {
        std::uint64_t Best;
        std::uint64_t Other;
        LatencyQuality Quality;
    };
    // The limits in force are 300 and 500, and a figure equal to a limit still gets the better
    // rating. In the first case the other region's 450 does not lower the rating, as only the best
    // region counts.
    const Case cases[] = {{80, 450, LatencyQuality::Optimal},     {300, 900, LatencyQuality::Optimal},
                          {301, 900, LatencyQuality::Suboptimal}, {500, 900, LatencyQuality::Suboptimal},
                          {501, 900, LatencyQuality::Prohibited}, {300, 300, LatencyQuality::Optimal}};
    for (const Case& c : cases) {
        // A single scripted time repeats for every attempt, and the weighted mean of equal samples
        // is that sample, so the region's figure is exactly c.Best.
        udp->Times = {{"10.0.0.1", {c.Best}}, {"10.0.0.2", {c.Other}}};
        ASSERT_TRUE(Run({{"10.0.0.1", "eu"}, {"10.0.0.2", "us"}}));
        EXPECT_EQ(Latencies().at("eu"), static_cast<std::int32_t>(c.Best));
        EXPECT_EQ(probe->Quality().Value(), c.Quality) << c.Best;
    }
}

TEST_F(RegionsLatenciesProbeTest, EveryEchoLostGivesTheTimeOutAndProhibited) {
    // No times are scripted, so both nodes lose every echo; the second one also shows that an IPv6
    // address is accepted.
    ASSERT_TRUE(Run({{"10.0.0.1", "eu"}, {"::1", "us"}}));
    EXPECT_EQ(Latencies(), (std::map<std::string, std::int32_t>{{"eu", 1000}, {"us", 1000}}));
    EXPECT_EQ(probe->Quality().Value(), LatencyQuality::Prohibited);
}

TEST_F(RegionsLatenciesProbeTest, ABadNodeAnswerFailsTheRunAndKeepsTheLastResult) {
    // A good run comes first, so that the failing runs have a published result to leave in place.
    udp->Times = {{"10.0.0.1", {50}}};
    ASSERT_TRUE(Run({{"10.0.0.1", "eu"}}));
    const LatencyMap published = probe->Latencies().Value();
    struct Case {
        GameplayNodes Nodes;
        bool Success;
        std::string Error;
    };
    // The first case pairs a good address with a bad one: a single bad address fails the whole run
    // before the good node gets an echo.
    const Case cases[] = {
        {{{"10.0.0.1", "eu"}, {"node-7.example", "us"}},
         true,
         "TelemetryService.GetGameplayNodes return unparsable address \"node-7.example\""},
        {{}, true, "TelemetryService.GetGameplayNodes wasn't succeed"},
        {{{"10.0.0.1", "eu"}}, false, "TelemetryService.GetGameplayNodes wasn't succeed"},
    };
    for (const Case& c : cases) {
        udp->Created.clear();
        ASSERT_TRUE(Run(c.Nodes, c.Success));
        EXPECT_EQ(FirstError(*probe), c.Error);
        EXPECT_TRUE(udp->Created.empty()) << "no echo is sent";
        EXPECT_EQ(probe->Latencies().Value(), published);
        EXPECT_EQ(probe->Quality().Value(), LatencyQuality::Optimal);
    }
    // Without an operation there is no query to answer, so this run is driven by hand and not
    // through Run().
    service.ReturnsNoOperation = true;
    probe->Probe();
    Frames(2);
    EXPECT_EQ(FirstError(*probe), "TelemetryService.GetGameplayNodes returned null");
}

TEST_F(RegionsLatenciesProbeTest, ThresholdsFollowGameDataChangesAndTheOtherSettingsAreTakenOnce) {
    DataContainers::StartMatchData data;
    data.SuboptimalLatency = 50;
    data.ProhibitedLatency = 90;
    data.PingAttemptsCount = 2;
    data.PingTimeoutMilliseconds = 400;
    probe->ApplySettings(data);
    EXPECT_EQ(probe->AttemptsPerEndpointCount, 2);
    EXPECT_EQ(probe->AttemptPerEndpointTimeoutMilliseconds, 400u);
    // 80 lies between the limits 50 and 90; once the lower limit is raised to 100, the same 80 is
    // rated Optimal.
    udp->Times = {{"10.0.0.1", {80}}};
    ASSERT_TRUE(Run({{"10.0.0.1", "eu"}}));
    EXPECT_EQ(probe->Quality().Value(), LatencyQuality::Suboptimal);

    data.SuboptimalLatency = 100;
    data.PingAttemptsCount = 7;
    probe->ApplyThresholds(data);
    EXPECT_EQ(probe->AttemptsPerEndpointCount, 2) << "only the thresholds follow";
    ASSERT_TRUE(Run({{"10.0.0.1", "eu"}}));
    EXPECT_EQ(probe->Quality().Value(), LatencyQuality::Optimal);

    // A zero time-out is not caught when it is set: the run starts, ends and reports the error.
    probe->AttemptPerEndpointTimeoutMilliseconds = 0;
    ASSERT_TRUE(Run({{"10.0.0.1", "eu"}}));
    EXPECT_EQ(FirstError(*probe), "TimeoutMilliseconds cannot be less than 1");
}

// ---- against the test backend and its echo peer ----

TEST_F(RegionsLatenciesProbeTest, TheEchoPeersDelayAndLossShowInTheFigures) {
    TestBackend backend;
    ASSERT_TRUE(backend.Start());
    EnvironmentRoutes routes(backend);
    UdpEchoPeer echo;
    ASSERT_TRUE(echo.Start({"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
    // The first value is the delay in seconds and the second the share of lost echoes: 0.15 delays
    // by 150 ms and 1 loses all of them.
    echo.SetBehaviour("127.0.0.2", EchoBehaviour{0.15, 0});
    echo.SetBehaviour("127.0.0.3", EchoBehaviour{0, 1});
    routes.SetNodes({{"127.0.0.1", "near"}, {"127.0.0.2", "far"}, {"127.0.0.3", "gone"}, {"127.0.0.4", "other"}});

    InstallTelemetryServiceFactory();
    BackendSettings settings;
    settings.Client = std::make_shared<Engine::HttpClient>(
        runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
    auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
    registry->SetDefaultEndpoint(backend.Host());
    TelemetryService* telemetry = ServiceManager::GetService<TelemetryService>().Get();
    ASSERT_NE(telemetry, nullptr);
    telemetry->ContentHost = backend.Host();

    // The backend and the echo peer answer in real time while the frames move only the manual
    // clock, so the deadline is taken from the steady clock.
    auto pump = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::yield();
        }
        return done();
    };
    auto builds = telemetry->CheckBuildsStatus(nullptr);
    ASSERT_TRUE(pump([&] { return builds->IsComplete(); }));

    probe->Regions = {"near", "far", "gone"};
    probe->ClientProvider = std::make_shared<Testing::LoopbackUdp>();
    probe->PingPort = echo.Port();
    probe->AttemptsPerEndpointCount = 3;
    // Well above the far node's 150 ms, so its delayed echoes still arrive in time, while a lost
    // echo counts as exactly 400.
    probe->AttemptPerEndpointTimeoutMilliseconds = 400;
    // The echoes take real time while the frames run on the manual clock.
    probe->ProbingTimeoutMilliseconds = 3600000;
    // This starts the run, so the regions, the provider, the port and the limits above must be set
    // before it.
    probe->TelemetryService().Value(telemetry);
    ASSERT_TRUE(pump([&] { return !probe->IsProbingNow().Value(); }));
    // The factory is registered statically and would otherwise still be in place for later tests.
    ServiceManager::SetServiceFactory(ServiceSlot::Telemetry, nullptr);

    ASSERT_EQ(FirstError(*probe), "");
    const auto latencies = Latencies();
    ASSERT_EQ(latencies.size(), 3u) << "the region that was not asked for is not answered";
    EXPECT_LT(latencies.at("near"), 150);
    EXPECT_GE(latencies.at("far"), 150);
    EXPECT_LT(latencies.at("far"), 400);
    EXPECT_EQ(latencies.at("gone"), 400) << "every echo lost";
    // All three requests reached the peer and none was echoed, so the probe goes on to its next
    // attempt after a loss.
    EXPECT_EQ(echo.Received("127.0.0.3"), 3u);
    EXPECT_EQ(echo.Echoed("127.0.0.3"), 0u);
    EXPECT_EQ(echo.Echoed("127.0.0.1"), 3u);
}

} // namespace
} // namespace VT
