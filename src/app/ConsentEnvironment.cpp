/*
 * Answers consent questions from the environment holder's telemetry, tolerating a holder,
 * telemetry or probe that does not exist yet. Nothing is cached, so each call sees the current
 * objects.
 */
#include "app/ConsentEnvironment.h"

#include "app/Telemetry.h"
#include "app/TelemetryService.h"
#include "backend/client/ServiceManager.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"

namespace VT {

namespace {

constexpr int NoVersion = -1;

Telemetry* ConsentTelemetry() {
    EnvironmentSingleton* holder = ConsentEnvironment::Holder();
    return holder ? holder->Telemetry() : nullptr;
}

IBuildInformationProbe* BuildInformation() {
    Telemetry* telemetry = ConsentTelemetry();
    return telemetry ? telemetry->BuildInformationProbe.Value() : nullptr;
}

} // namespace

EnvironmentSingleton* ConsentEnvironment::Holder() {
    return EnvironmentSingleton::Instance();
}

bool ConsentEnvironment::IsFixed() {
    // The service the build information asks; the registry's while the probe has none yet.
    IBuildInformationProbe* probe = BuildInformation();
    // A service found here decides alone, even when its answer is false; the registry is not asked
    // as well.
    if (ITelemetryService* service = probe ? probe->TelemetryService().Value() : nullptr) {
        return service->FixedEnvironment();
    }
    // Without a registry the answer is simply "not yet", so this can be polled during startup.
    if (!ServiceManager::Instance()) {
        return false;
    }
    auto service = ServiceManager::GetService<TelemetryService>();
    return service.Get() && service->FixedEnvironment();
}

int ConsentEnvironment::ActualVersion() {
    IBuildInformationProbe* probe = BuildInformation();
    return probe ? probe->ActualPptosVersion().Value() : NoVersion;
}

int ConsentEnvironment::TelemetryVersion() {
    Telemetry* telemetry = ConsentTelemetry();
    return telemetry ? telemetry->PptosVersion().Value() : NoVersion;
}

Engine::Task<> ConsentEnvironment::WaitFixed() {
    // This wait is needed separately: IsFixed can be true through the registry while there is
    // still no holder.
    Engine::WaitUntil holderExists([] { return Holder() != nullptr; });
    co_await holderExists;
    // The condition is evaluated anew on each poll, so a service appearing later is picked up.
    Engine::WaitUntil fixed([] { return IsFixed(); });
    co_await fixed;
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
}

} // namespace VT
