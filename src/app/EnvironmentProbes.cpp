/*
 * Runs three coroutine probes against the telemetry service and turns its answers into observable
 * values. The health and build callbacks touch members of their probe, so they hold a Ref to it
 * and test it before queuing changes; the internet callback touches only shared counters, which
 * the procedure reads after its wait. With no service, the health probe ends quietly, while the
 * other two throw TransportException. The text checks at the top decide whether an environment
 * named by the build list may replace the current one.
 */
#include "app/EnvironmentProbes.h"

#include "app/StatusModels.h"
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestManager.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "engine/core/Ref.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace VT {

namespace {

bool IsHostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Accepts one to five decimal digits with a value from 1 to 65535. The length limit comes first
// and keeps the sum at 99999 or less, so the int cannot overflow. "0" and "65536" are refused;
// leading zeros are allowed, so "00080" counts as 80.
bool IsPort(std::string_view text) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') {
        return false;
    }
    // Length of the current dot-separated label. A dot sets it back to 0, so the limit of 63
    // applies to each label and not to the whole name.
    std::size_t label = 0;
    for (char c : host) {
        if (!IsHostNameChar(c)) {
            return false;
        }
        label = c == '.' ? 0 : label + 1;
        if (label > 63) {
            return false;
        }
    }
    // An empty label in the middle is refused here, since the loop lets two dots in a row through.
    // A single trailing dot is accepted.
    return host.find("..") == std::string_view::npos;
}

// Checks the brackets and the characters between them; the grouping of the address is not parsed.
// The shortest text that passes has four characters, as in "[::]".
bool IsBracketedIpv6(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') {
        return false;
    }
    for (char c : host.substr(1, host.size() - 2)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.')) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- services health ----

Engine::Task<> ServicesHealthProbe::ProbingProcedure() {
    ITelemetryService* service = TelemetryService().Value();
    if (!service) {
        co_return;
    }
    // Polled before the request is sent, so the status is not asked for until the service has an
    // environment.
    const std::function<bool()> hasEnvironment = [service] { return service->HasEnvironment(); };
    co_await WaitUntilPolled(hasEnvironment);
    // The answer may come after the probe is gone.
    Engine::Ref<ServicesHealthProbe> self(this);
    auto operation =
        service->CheckServicesStatus([this, self](bool success, std::shared_ptr<const ServiceStatusModel> model) {
            // A failed or empty answer queues nothing, so the last known status and maintenance
            // window stay as they were.
            if (!self || !success || !model) {
                return;
            }
            if (model->Status == ONLINE_STATUS) {
                AddToSynchronizationSection([this] { _status.Value(ServicesStatus::Online); });
            } else if (model->Status == MAINTENANCE_STATUS) {
                // The window first, so that whoever reacts to the status finds it set.
                AddToSynchronizationSection([this, model] {
                    _maintenanceStartTime.Value(TimeUtils::UnixSecondsToInnerTime(model->StartTime));
                    _maintenanceDurationSeconds.Value(model->Duration);
                    _maintenanceReason.Value(model->Reason);
                    _status.Value(ServicesStatus::Maintenance);
                });
            } else {
                // Any status text other than the two known ones counts as Broken, including an
                // empty one.
                AddToSynchronizationSection([this] { _status.Value(ServicesStatus::Broken); });
            }
        });
    co_await WaitForCompletion(operation.get());
}

// ---- build information ----

std::string BuildInformationProbe::DEFAULT_ENVIRONMENT() {
    const char* configured = std::getenv(DefaultEndpoint::HostSetting);
    // The environment variable overrides the built-in host only when it is set and not empty. Its
    // text is taken as it stands, without passing through IsHostWithOptionalPort.
    return configured && *configured ? std::string(configured) : std::string(DefaultEndpoint::DefaultHost);
}

bool BuildInformationProbe::IsHostWithOptionalPort(std::string_view text) {
    std::string_view host = text;
    // An IPv6 address contains colons itself, so the port is looked for only after the closing
    // bracket. For "[::1]:8080" the bracket is at index 4, the host is "[::1]" and the rest is
    // ":8080". "[::1]8080" is refused because the rest does not begin with a colon.
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = text.substr(0, close + 1);
        const std::string_view rest = text.substr(close + 1);
        return IsBracketedIpv6(host) && (rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1))));
    }
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        host = text.substr(0, colon);
        if (!IsPort(text.substr(colon + 1))) {
            return false;
        }
    }
    return IsHostName(host);
}

BuildInformationProbe::BuildInformationProbe() : _environment(DEFAULT_ENVIRONMENT()) {}

Engine::Task<> BuildInformationProbe::ProbingProcedure() {
    const std::string currentVersion = std::to_string(RequestManager::BuildNumber);
    // Without a preferences store, or without the key in it, an outdated build is reported as
    // outdated.
    const bool ignoreOutdated = Preferences && Preferences->GetInt(IgnoreBuildOutdateKey, 0) > 0;
    ITelemetryService* service = TelemetryService().Value();
    // Written by the callback and read after the wait below. It is shared because the callback
    // holds its own copy and must not depend on the coroutine's frame.
    auto valid = std::make_shared<bool>(false);
    Engine::Ref<BuildInformationProbe> self(this);
    // Named, and no conditional around the call: g++ 12 destroys such temporaries of a coroutine twice.
    BuildsStatusReceivedDelegate received = [this, self, valid, currentVersion, ignoreOutdated](
                                                bool success, std::shared_ptr<const BuildsStatusModel> model) {
        *valid = success && model;
        if (!*valid || !self) {
            return;
        }
        AddToSynchronizationSection([this, model] { _actualPptosVersion.Value(model->ActualPptosTextVersion); });
        // Versions are compared as text, and the first entry equal to this build's number decides;
        // later duplicates are not looked at.
        for (const auto& entry : model->Versions()) {
            if (entry->Version != currentVersion) {
                continue;
            }
            AddToSynchronizationSection([this, entry] {
                _status.Value(BuildsStatus::Actual);
                // The environment becomes the backend host every request goes to: nothing but a host.
                if (IsHostWithOptionalPort(entry->Environment)) {
                    _environment.Value(entry->Environment);
                } else {
                    KLogger::LogErrorFormat(
                        "[BuildInformationProbe] the build list names no backend host for this build: \"{0}\"; "
                        "the environment stays \"{1}\"",
                        entry->Environment, _environment.Value());
                }
                _useSandboxAnalytics.Value(entry->SandboxAnalytics);
            });
            return;
        }
        // Reached only when no entry names this build. The environment and the sandbox analytics
        // flag then keep their previous values.
        AddToSynchronizationSection(
            [this, ignoreOutdated] { _status.Value(ignoreOutdated ? BuildsStatus::Actual : BuildsStatus::Outdated); });
    };
    std::shared_ptr<AsyncOperation<std::shared_ptr<const BuildsStatusModel>>> operation;
    if (service) {
        operation = service->CheckBuildsStatus(received);
    }
    // Covers both a missing service and a service that returned no operation, as either leaves the
    // pointer null.
    if (!operation) {
        throw TransportException("Service expected to return operaion but return null");
    }
    co_await WaitForCompletion(operation.get());
    if (!*valid) {
        throw TransportException("Request complete but failed or not valid");
    }
}

// ---- internet connection ----

Engine::Task<> InternetConnectionProbe::ProbingProcedure() {
    AddToTimeoutSection([this] { _status.Value(ConnectionStatus::No); });
    // Only a probe that last found no connection shows Checking. A status of Yes stays in place
    // while it is being verified again, so observers see no flicker.
    AddToSynchronizationSection([this] {
        if (_status.Value() == ConnectionStatus::No) {
            _status.Value(ConnectionStatus::Checking);
        }
    });
    struct Counts {
        std::int32_t Good = 0;
        std::int32_t Total = 0;
    };
    auto counts = std::make_shared<Counts>();
    // Both limits are copied once, so changing the public fields while the probe runs does not
    // move the goal of the current round.
    const std::int32_t total = TotalAttemptsCount;
    const std::int32_t satisfied = SatisfiedAttemptsCount;
    ITelemetryService* service = TelemetryService().Value();
    // Attempts are started one after another with a pause between them, without waiting for the
    // previous answer. The loop does not stop early: even after three good answers the remaining
    // attempts are still sent.
    for (std::int32_t attempt = 0; attempt < total; ++attempt) {
        // Named, and no conditional around the call: g++ 12 destroys such temporaries of a coroutine twice.
        InternetStatusReceivedDelagate counted = [counts](bool success) {
            ++counts->Total;
            if (success) {
                ++counts->Good;
            }
        };
        std::shared_ptr<AsyncOperation<bool>> operation;
        if (service) {
            operation = service->CheckInternetStatus(counted);
        }
        if (!operation) {
            throw TransportException("TelemetryService.CheckInternetStatus returned null");
        }
        co_await Delay(PeriodMilliseconds);
    }
    // Settled once enough attempts succeeded or all have answered. With the defaults of 5 and 3,
    // three good answers end the wait while two are still open; two good and three bad ones end it
    // at a total of 5, and the result is No.
    const std::function<bool()> decided = [counts, total, satisfied] {
        return counts->Total >= total || counts->Good >= satisfied;
    };
    co_await WaitUntilPolled(decided);
    AddToSynchronizationSection([this, counts, satisfied] {
        _status.Value(counts->Good < satisfied ? ConnectionStatus::No : ConnectionStatus::Yes);
    });
}

} // namespace VT
