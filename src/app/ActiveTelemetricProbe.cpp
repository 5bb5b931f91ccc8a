/*
 * Runs a probe in coroutines whenever a telemetry service appears, and publishes its outcome.
 * Probe starts ProbingTask, which races the procedure against a timeout and runs the queued
 * synchronization callbacks once a frame while it waits. Callbacks may be queued from other code
 * at any time, so the two sections share a lock and a generation count. At the end the errors are
 * stored first and the probing flag is cleared after them.
 */
#include "app/ActiveTelemetricProbe.h"

#include "core/util/KLogger.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <utility>

namespace VT {

namespace {

// An exception_ptr can't be read directly, so the error is thrown again to reach its message. The
// pointer must not be null.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The aggregate's full text: its own message with the inner ones, then each inner error after "--->".
std::string FullText(const AggregateException& aggregate) {
    // An own message "m" with one inner error "x" gives "m (x) ---> x".
    std::string text = aggregate.what();
    for (const auto& inner : aggregate.InnerExceptions()) {
        text += " (" + MessageOf(inner) + ")";
    }
    for (const auto& inner : aggregate.InnerExceptions()) {
        text += " ---> " + MessageOf(inner);
    }
    return text;
}

std::string ReplaceArrows(std::string text) {
    const std::string arrow = "--->";
    // The search goes on behind the inserted line break. The spaces around an arrow stay, so "a
    // ---> b" becomes "a ", a break and " b".
    for (std::size_t at = text.find(arrow); at != std::string::npos; at = text.find(arrow, at + 1)) {
        text.replace(at, arrow.size(), "\n");
    }
    return text;
}

} // namespace

std::string ActiveTelemetricProbe::ClassName() const {
    int status = 0;
    // Returns a malloc buffer, or null on failure, when the raw type name is used instead. The
    // buffer is copied into the string before it is freed, and freeing null does nothing.
    char* readable = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(*this).name();
    std::free(readable);
    // Keeps what follows the last "::", so "VT::Foo" becomes "Foo".
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void ActiveTelemetricProbe::Probe() {
    if (_isProbingNow.Value()) {
        return;
    }
    _isProbingNow.Value(true);
    {
        std::lock_guard lock(_lock);
        _onSyncronizationSection.clear();
        _onTimeoutSection.clear();
        // Tells a RunSection that is under way that its list was cleared, so it must not erase by
        // its old count.
        ++_sectionsGeneration;
    }
    Engine::TaskHandle task = StartCoroutine(ProbingTask());
    if (!task.IsRunning()) {
        // Refused (an inactive object): the task always waits a frame first, so nothing ran.
        _isProbingNow.Value(false);
    }
}

Engine::Task<> ActiveTelemetricProbe::ProbingProcedure() {
    co_return;
}

Engine::Task<> ActiveTelemetricProbe::RunProcedure(std::shared_ptr<Run> run) {
    try {
        co_await ProbingProcedure();
    } catch (...) {
        // Kept for ProbingTask to report. Since nothing escapes here, Done is set on failure too
        // and the wait doesn't last until the timeout.
        run->Error = std::current_exception();
    }
    run->Done = true;
}

Engine::Task<> ActiveTelemetricProbe::ProbingTask() {
    // Shared with the procedure's coroutine, which may outlast the timeout. A late result then
    // lands in its own Run and not in that of a newer probe.
    auto run = std::make_shared<Run>();
    Engine::TaskHandle timeout = StartCoroutine(Delay(ProbingTimeoutMilliseconds));
    StartCoroutine(RunProcedure(run));
    co_await Engine::NextFrame();
    while (!run->Done && timeout.IsRunning()) {
        RunSection(_onSyncronizationSection);
        co_await Engine::NextFrame();
    }
    // One more pass for callbacks queued after the loop's last one.
    RunSection(_onSyncronizationSection);
    std::shared_ptr<const AggregateException> errors;
    // Done is tested, not the timer, so a procedure that finishes in the same frame as the timeout
    // still counts as finished.
    if (!run->Done) {
        RunSection(_onTimeoutSection);
        errors = std::make_shared<AggregateException>(std::vector<std::exception_ptr>{
            std::make_exception_ptr(TimeoutException("Operation has timed out for " + ClassName()))});
    } else if (run->Error) {
        errors = std::make_shared<AggregateException>(std::vector<std::exception_ptr>{run->Error});
    }
    // Stored before the flag drops, so whoever waits for the flag finds this probe's errors. A
    // null value marks success and replaces older errors.
    _lastProbeErrors.Value(errors);
    _isProbingNow.Value(false);
    if (errors) {
        KLogger::LogError(ReplaceArrows(FullText(*errors)), this);
    }
}

void ActiveTelemetricProbe::RunSection(Section& section) {
    std::lock_guard lock(_lock);
    if (section.empty()) {
        return;
    }
    // Iterates over a copy, because a callback that queues another one would change the list
    // during the loop.
    const Section callbacks = section;
    const std::uint64_t generation = _sectionsGeneration;
    // If the second of three throws, the first runs again on the next pass and the third has not
    // run yet, so callbacks must bear being repeated.
    for (const auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            // Left as it is: the whole section runs again on the next pass.
            KLogger::LogException(std::current_exception(), this);
            return;
        }
    }
    if (generation == _sectionsGeneration) {
        // Removes just the callbacks that ran; those appended meanwhile stay for the next pass.
        section.erase(section.begin(), section.begin() + static_cast<std::ptrdiff_t>(callbacks.size()));
    }
}

void ActiveTelemetricProbe::AddToSynchronizationSection(std::function<void()> callback) {
    // Probe clears the section when it starts, so a callback queued before that is dropped without
    // running.
    std::lock_guard lock(_lock);
    _onSyncronizationSection.push_back(std::move(callback));
}

void ActiveTelemetricProbe::AddToTimeoutSection(std::function<void()> callback) {
    std::lock_guard lock(_lock);
    _onTimeoutSection.push_back(std::move(callback));
}

void ActiveTelemetricProbe::Bind() {
    const ValueChangedDelegate<ITelemetryService*> handler{this, &ActiveTelemetricProbe::OnServiceChanged};
    ObservableExtensions::Flush(ObservableExtensions::Subscribe(_telemetryService, handler), handler);
}

void ActiveTelemetricProbe::Unbind() {
    const ValueChangedDelegate<ITelemetryService*> handler{this, &ActiveTelemetricProbe::OnServiceChanged};
    ObservableExtensions::Fake(ObservableExtensions::Unsubscribe(_telemetryService, handler), handler, nullptr);
}

void ActiveTelemetricProbe::OnServiceChanged(ITelemetryService* /*oldService*/, ITelemetryService* newService) {
    // A service that goes away starts nothing and doesn't stop a running probe.
    if (newService) {
        Probe();
    }
}

Engine::Task<> ActiveTelemetricProbe::WaitForCompletion(const AsyncOperation<void>* operation) {
    // A null operation counts as complete. Otherwise it is polled, so completion is noticed up to
    // about 0.1 s late, and the operation must outlive the wait.
    while (operation && !operation->IsComplete()) {
        co_await Engine::WaitForSecondsRealtime(0.1);
    }
}

// The condition is held by reference across the waits, so the caller must keep it alive until this
// task ends. If it is already true, there is no wait.
Engine::Task<> ActiveTelemetricProbe::WaitUntilPolled(const std::function<bool()>& condition) {
    while (!condition()) {
        co_await Engine::WaitForSecondsRealtime(0.1);
    }
}

Engine::Task<> ActiveTelemetricProbe::Delay(double milliseconds) {
    co_await Engine::WaitForSecondsRealtime(milliseconds / 1000.0);
}

} // namespace VT
