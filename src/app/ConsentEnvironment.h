#pragma once

#include "engine/tasks/Task.h"

namespace VT {

class EnvironmentSingleton;

// What the consent pieces read of the environment: the consent version the backend requires, as the build
// information publishes it and as the telemetry mirrors it (-1 while none was received), and whether the
// build list has been parsed a second time since start (a fixed environment).
class ConsentEnvironment {
public:
    static EnvironmentSingleton* Holder();
    static bool IsFixed();
    static int ActualVersion();
    static int TelemetryVersion();
    // Until the environment holder exists and is fixed, then two frames more.
    static Engine::Task<> WaitFixed();
};

} // namespace VT
