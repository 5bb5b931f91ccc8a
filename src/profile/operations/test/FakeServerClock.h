#pragma once

#include "backend/push/ServerTimeInformer.h"
#include "core/util/DateTime.h"
#include "profile/operations/ServerClock.h"

#include <functional>

namespace VT::Requests::Testing {

// The server clock the operations read while it lives: `now` as the test sets it (server-local time and UTC
// alike), from noon on 1 June 2024 unless told otherwise.
class FakeServerClock : public IServerTimeInformer {
public:
    DateTime now;
    bool initialized = true;

    explicit FakeServerClock(DateTime start = DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc)) : now(start) {
        ServerClock::SetInformer(this);
    }
    ~FakeServerClock() override { ServerClock::SetInformer(nullptr); }
    FakeServerClock(const FakeServerClock&) = delete;
    FakeServerClock& operator=(const FakeServerClock&) = delete;

    DateTime Now() const override { return now; }
    DateTime Tomorrow() const override { return now.Date().Add(TimeSpan::FromDays(1)); }
    DateTime UtcNow() const override { return now; }
    bool IsInitialized() const override { return initialized; }
    Engine::Event<void()>& OnServerTimeUpdated() override { return _updated; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }

private:
    Engine::Event<void()> _updated;
};

} // namespace VT::Requests::Testing
