#pragma once

#include "app/TelemetryInterfaces.h"
#include "data/backend/AsyncOperation.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT {

// What a probe fails with when the network or the backend did not give what it needs.
class TransportException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A probing run that outlived the probe's time-out.
class TimeoutException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The base of the environment probes: one probing run at a time, raced against an overall time-out, with the
// results handed over through two sections of deferred callbacks that the run executes on the main thread
// (the synchronisation section every frame and once after the end, the time-out section only when the
// time-out wins). A subclass supplies the procedure; the procedure never sets results itself.
class ActiveTelemetricProbe : public Engine::MonoBehaviour, public virtual IActiveTelemetricProbe {
public:
    // The overall time-out of one run.
    std::int32_t ProbingTimeoutMilliseconds = 5000;

    ObservableValue<ITelemetryService*>& TelemetryService() override { return _telemetryService; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override {
        return _lastProbeErrors;
    }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _isProbingNow; }
    // Dropped (not queued) while a run is in progress.
    void Probe() override;

    // Attach to and detach from TelemetryService: a service present (now or later) starts a run.
    virtual void Bind();
    virtual void Unbind();

    // The probe's class name without its namespace, as the time-out error names it.
    std::string ClassName() const;

protected:
    void OnEnable() override { Bind(); }
    void OnDisable() override { Unbind(); }

    // One measurement; fails (throws) with a message saying what went wrong. The base completes at once.
    virtual Engine::Task<> ProbingProcedure();

    // Callbacks of the procedure, run in the order added; safe from any thread.
    void AddToSynchronizationSection(std::function<void()> callback);
    void AddToTimeoutSection(std::function<void()> callback);

    // The probe's lock: the sections run under it and settings are read under it.
    std::recursive_mutex& Lock() { return _lock; }

    // Waits until the operation is complete, looking every 100 ms. The caller keeps the operation (and the
    // condition below) in a named variable: g++ 12 destroys temporaries of a co_await expression twice.
    static Engine::Task<> WaitForCompletion(const AsyncOperation<void>* operation);
    // Waits until the condition holds, looking every 100 ms.
    static Engine::Task<> WaitUntilPolled(const std::function<bool()>& condition);
    // Waits the milliseconds of real time.
    static Engine::Task<> Delay(double milliseconds);

private:
    struct Run {
        bool Done = false;
        std::exception_ptr Error;
    };
    using Section = std::vector<std::function<void()>>;

    Engine::Task<> ProbingTask();
    Engine::Task<> RunProcedure(std::shared_ptr<Run> run);
    void RunSection(Section& section);
    void OnServiceChanged(ITelemetryService* oldService, ITelemetryService* newService);

    ObservableBoolean _isProbingNow{false};
    ObservableValue<ITelemetryService*> _telemetryService{nullptr};
    ObservableAggregateException _lastProbeErrors{nullptr};
    std::recursive_mutex _lock;
    Section _onSyncronizationSection;
    Section _onTimeoutSection;
    // Counts the emptyings by Probe, so a section pass does not drop callbacks added after one.
    std::uint64_t _sectionsGeneration = 0;
};

} // namespace VT
