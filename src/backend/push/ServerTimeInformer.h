#pragma once

#include "backend/push/ServerTime.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <functional>

namespace VT {

class IServerTimeInformer {
public:
    virtual ~IServerTimeInformer() = default;
    virtual DateTime Now() const = 0;
    virtual DateTime Tomorrow() const = 0;
    virtual DateTime UtcNow() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual Engine::Event<void()>& OnServerTimeUpdated() = 0;
    virtual void WaitInitialize(std::function<void()> callback) = 0;
};

// A running copy of the server time: synchronised when it starts and when the application regains focus,
// advanced by the device clock every second, resynchronised when a tick looks wrong.
class ServerTimeInformer : public Engine::MonoBehaviour, public IServerTimeInformer {
    VT_REFLECTABLE(ServerTimeInformer);

public:
    using DeviceClock = std::function<DateTime()>;

    // deviceUtcNow: the device's UTC clock (tests pass their own).
    explicit ServerTimeInformer(ServerTime& serverTime, DeviceClock deviceUtcNow = &DateTime::UtcNow);

    static ServerTimeInformer* Instance();

    DateTime Now() const override { return _now; }
    DateTime UtcNow() const override { return _utcNow; }
    DateTime Today() const { return _now.Date(); }
    DateTime UTCToday() const { return _utcNow.Date(); }
    DateTime Tomorrow() const override { return _now.Date().Add(TimeSpan::FromDays(1)); }
    bool IsInitialized() const override { return _isInitialized; }

    Engine::Event<void(DateTime now)> UpdateEverySecond;
    Engine::Event<void(DateTime now)> UpdateEveryMinute;
    Engine::Event<void()>& OnServerTimeUpdated() override { return _onServerTimeUpdated; }

    void WaitInitialize(std::function<void()> callback) override;

    // Regaining focus restarts the update task; losing it does nothing.
    void OnApplicationFocus(bool hasFocus) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The reset registry's view of Instance (a soft reset sets it back to none).
    static ServerTimeInformer* GetInstance();
    static void SetInstance(ServerTimeInformer* instance);

    void RestartUpdateTask();
    Engine::Task<> UpdateTask();
    Engine::Task<> WaitInitializeTask(std::function<void()> callback);

    ServerTime& _serverTime;
    DeviceClock _deviceUtcNow;
    DateTime _now;
    DateTime _utcNow;
    bool _isInitialized = false;
    int _minuteCounter = 60;
    Engine::Event<void()> _onServerTimeUpdated;
    Engine::TaskHandle _updateTask;
};

} // namespace VT
