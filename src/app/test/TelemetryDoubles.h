/*
 * Implements the probe, listener and telemetry service interfaces without doing any real work.
 * Probes and listeners keep their values in public observables: the test writes one, and code
 * holding the interface sees it through the read-only accessor. The service instead stores a
 * request with its callback and a pending operation, and the test later picks it by index to
 * finish it. Asking a probe to run only raises a counter and publishes nothing, so a test sets the
 * values itself.
 */
#pragma once

// Stand-ins for the probes, the listeners and the telemetry service, whose results a test sets by hand.

#include "app/StatusModels.h"
#include "app/TelemetryInterfaces.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Testing {

// The message of the first error of the probe's last run; empty after a good one.
inline std::string FirstError(IActiveTelemetricProbe& probe) {
    // The aggregate sits behind a pointer that may be null, and it may also hold no inner errors;
    // both cases read as an empty message.
    const auto& errors = probe.LastProbeErrors().Value();
    if (!errors || errors->InnerExceptions().empty()) {
        return {};
    }
    try {
        // The message inside an exception_ptr can be reached only by throwing and catching it. An
        // error not derived from std::exception is not caught here and leaves the function.
        std::rethrow_exception(errors->InnerExceptions().front());
    } catch (const std::exception& e) {
        return e.what();
    }
}

// What every probe offers, with Probe counted.
template <class I> class FakeProbe : public I {
public:
    // Handed out writable, unlike the two observables below, so that an owner can set the service
    // through the interface.
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return Probing; }
    // A call made while Probing is true does not count: with Probes at 2 and Probing set, another
    // call leaves it at 2.
    void Probe() override {
        if (!Probing.Value()) {
            ++Probes;
        }
    }

    ObservableBoolean Probing{false};
    int Probes = 0;

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    // Nothing in this class changes it, so FirstError on a fake probe returns an empty string.
    ObservableAggregateException _errors{nullptr};
};

class FakeServicesHealthProbe final : public FakeProbe<IServicesHealthProbe> {
public:
    IReadOnlyObservable<ServicesStatus>& Status() override { return StatusValue; }
    IReadOnlyObservable<std::string>& MaintenanceStartTime() override { return StartTime; }
    IReadOnlyObservable<std::int64_t>& MaintenanceDurationSeconds() override { return Duration; }
    IReadOnlyObservable<std::string>& MaintenanceReason() override { return Reason; }

    ObservableServicesStatus StatusValue{ServicesStatus::Online};
    ObservableString StartTime{"0001-01-01T00:00:00Z"};
    ObservableLong Duration{0};
    ObservableString Reason{""};
};

class FakeBuildInformationProbe final : public FakeProbe<IBuildInformationProbe> {
public:
    IReadOnlyObservable<BuildsStatus>& Status() override { return StatusValue; }
    IReadOnlyObservable<std::string>& Environment() override { return EnvironmentValue; }
    IReadOnlyObservable<bool>& UseSandboxAnalytics() override { return Sandbox; }
    IReadOnlyObservable<std::int32_t>& ActualPptosVersion() override { return Pptos; }

    ObservableBuildStatus StatusValue{BuildsStatus::Actual};
    ObservableString EnvironmentValue{""};
    // True here and -1 below differ from the false and 0 that a Telemetry without sources reports,
    // so a value copied from this probe can be told from an untouched one.
    ObservableBoolean Sandbox{true};
    ObservableInteger Pptos{-1};
};

class FakeInternetConnectionProbe final : public FakeProbe<IInternetConnectionProbe> {
public:
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    // Starts connected, whereas both connection listeners below start at No.
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};
};

class FakeRegionsLatenciesProbe final : public FakeProbe<IRegionsLatenciesProbe> {
public:
    IReadOnlyObservable<LatencyQuality>& Quality() override { return QualityValue; }
    IReadOnlyObservable<LatencyMap>& Latencies() override { return LatenciesValue; }

    ObservableLatencyQuality QualityValue{LatencyQuality::Optimal};
    ObservableValue<LatencyMap> LatenciesValue{nullptr};
};

class FakeServicesConnectionListener final : public IServicesConnectionListener {
public:
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::No};
};

class FakeGameplayConnectionListener final : public IGameplayConnectionListener {
public:
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::No};
};

// A telemetry service whose operations the test completes: each call is kept with its callback and
// operation, and Answer* completes the oldest one still open.
class FakeTelemetryService final : public ITelemetryService {
public:
    bool HasEnvironmentValue = true;
    bool FixedEnvironmentValue = false;
    // When set, every request returns null and its callback is dropped, but GetGameplayNodes still
    // notes its arguments.
    bool ReturnsNoOperation = false;

    bool HasEnvironment() const override { return HasEnvironmentValue; }
    bool FixedEnvironment() const override { return FixedEnvironmentValue; }

    // The operation is shared with the caller, so completing the copy kept here completes the one
    // the caller waits on.
    template <class R> struct Call {
        std::function<void(bool, R)> Callback;
        std::shared_ptr<AsyncOperation<R>> Operation;
    };
    using StatusResult = std::shared_ptr<const ServiceStatusModel>;
    using BuildsResult = std::shared_ptr<const BuildsStatusModel>;
    using NodesResult = std::shared_ptr<const GameplayNodes>;

    std::vector<Call<StatusResult>> StatusCalls;
    std::vector<Call<BuildsResult>> BuildsCalls;
    std::vector<Call<bool>> InternetCalls;
    std::vector<Call<NodesResult>> NodesCalls;
    // Belongs to the latest nodes request only. Empty means either no request yet or one made
    // without regions.
    std::optional<std::vector<std::string>> LastRegions;
    std::optional<std::int32_t> LastCount;

    std::shared_ptr<AsyncOperation<StatusResult>>
    CheckServicesStatus(ServicesStatusesReceivedDelegate callback) override {
        return Keep(StatusCalls, std::move(callback));
    }
    std::shared_ptr<AsyncOperation<BuildsResult>> CheckBuildsStatus(BuildsStatusReceivedDelegate callback) override {
        return Keep(BuildsCalls, std::move(callback));
    }
    std::shared_ptr<AsyncOperation<bool>> CheckInternetStatus(InternetStatusReceivedDelagate callback) override {
        // Fits the one-argument callback to the two-argument form that Call stores. The dropped
        // value is the operation's data, which for this check equals the success flag.
        return Keep(InternetCalls, [callback](bool success, bool) { callback(success); });
    }
    std::shared_ptr<AsyncOperation<NodesResult>> GetGameplayNodes(std::optional<std::vector<std::string>> regions,
                                                                  std::optional<std::int32_t> count,
                                                                  GameplayNodesReceivedDelegate callback) override {
        LastRegions = std::move(regions);
        LastCount = count;
        return Keep(NodesCalls, std::move(callback));
    }

    // Completes call `index` of the list as the real service would: the callback first.
    template <class R> static void Answer(std::vector<Call<R>>& calls, std::size_t index, bool success, R result) {
        // Answered calls stay in the list, so an index keeps its meaning: 0 is the first call ever
        // kept. An index past the end throws std::out_of_range.
        Call<R>& call = calls.at(index);
        if (call.Callback) {
            call.Callback(success, result);
        }
        call.Operation->CompleteWithData(result);
    }
    // The flag serves as both verdict and data: AnswerInternet(0, false) tells the callback false
    // and completes the operation with false.
    void AnswerInternet(std::size_t index, bool success) {
        Call<bool>& call = InternetCalls.at(index);
        call.Callback(success, success);
        call.Operation->CompleteWithData(success);
    }

private:
    template <class R, class F> std::shared_ptr<AsyncOperation<R>> Keep(std::vector<Call<R>>& calls, F callback) {
        // Checked before anything is stored, so the call lists do not grow and there is nothing to
        // answer later.
        if (ReturnsNoOperation) {
            return nullptr;
        }
        auto operation = std::make_shared<AsyncOperation<R>>();
        calls.push_back({std::function<void(bool, R)>(std::move(callback)), operation});
        return operation;
    }
};

} // namespace VT::Testing
