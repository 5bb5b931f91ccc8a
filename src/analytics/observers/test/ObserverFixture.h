#pragma once

#include "analytics/observers/test/RecordingHub.h"

#include "app/TelemetryInterfaces.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/resources/Paths.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Testing {

// An observer's world: a frame clock, a hub that records what it is handed, and a data folder of its own. The
// case builds the observer and its sources after SetUp.
struct ObserverFixture : ::testing::Test {
    explicit ObserverFixture(double frame = 0.05) : _frame(frame) {}

    Engine::Testing::TempDir data;
    std::unique_ptr<ManualRuntime> world;
    std::unique_ptr<RecordingHub> hub;

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<ManualRuntime>(_frame);
        hub = std::make_unique<RecordingHub>();
    }
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        Engine::Paths::SetPersistentDataPath({});
    }
    void Frames(int count) { world->runtime.RunFrames(count, _frame); }

private:
    double _frame;
};

// The services connection as the telemetry copies it.
class ServicesConnection final : public IServicesConnectionListener {
public:
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
};

} // namespace VT::Testing
