#pragma once

#include "testbackend/CollectorRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/TempDir.h"

#include <cstddef>
#include <memory>

namespace VT::Testing {

// The test backend's event collector on loopback, answering the telemetry as the real one does while it lives:
// the default root store trusts it, the collector's host setting names it, and the telemetry keeps its chunks in
// a folder of its own. When it goes, it clears the setting and the data path (each test program is a process of
// its own, so nothing earlier needs restoring).
class LoopbackCollector {
public:
    LoopbackCollector();
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    // Whether the backend started; the routes exist only then.
    bool Started() const { return _routes != nullptr; }
    CollectorRoutes& Routes() { return *_routes; }
    const CollectorRoutes& Routes() const { return *_routes; }
    // The uploads it took.
    std::size_t Uploads() const { return _routes->Bodies().size() - _routes->Refused(); }

private:
    Engine::Testing::TempDir _data;
    TestBackend _backend;
    std::unique_ptr<CollectorRoutes> _routes;
};

} // namespace VT::Testing
