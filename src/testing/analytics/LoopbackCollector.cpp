/*
 * Starts the backend and points process-wide settings at it, in an order where each step needs the
 * one before.
 */
#include "testing/analytics/LoopbackCollector.h"

#include "analytics/hub/KStatsClient.h"
#include "backend/client/RootCertificatesLoader.h"
#include "engine/resources/Paths.h"
#include "engine/tls/CertificateStore.h"

#include <cstdlib>

namespace VT::Testing {

LoopbackCollector::LoopbackCollector() {
    Engine::Paths::SetPersistentDataPath(_data.Path().string());
    // After a failed start _routes stays null, which is what Started reports, and neither root
    // store nor host setting is touched.
    if (!_backend.Start()) {
        return;
    }
    _routes = std::make_unique<CollectorRoutes>(_backend);
    DefaultRootStore()->LoadFromFile(_backend.CaStore());
    setenv(kstats::KStats::HostSetting, _backend.Host().c_str(), 1);
}

LoopbackCollector::~LoopbackCollector() {
    unsetenv(kstats::KStats::HostSetting);
    Engine::Paths::SetPersistentDataPath({});
}

} // namespace VT::Testing
