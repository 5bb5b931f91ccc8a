/*
 * Keeps a local and a UTC copy of the server time and announces it to listeners. One update task
 * does the work: it synchronises through ServerTime, then loops about once a second, raising the
 * events and moving both copies on by the device clock's step. Start and a regained focus replace
 * that task, so there is one loop at a time. Readers should wait for initialisation, as the copies
 * hold no server time before the first answer.
 */
#include "backend/push/ServerTimeInformer.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"

#include <utility>

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<ServerTimeInformer>> s_serverTimeInformer{
    ResetUtility::Register<ServerTimeInformer, ServerTimeInformer*>(
        "Instance", [] { return static_cast<ServerTimeInformer*>(nullptr); })};
} // namespace

VT_DESCRIBE(ServerTimeInformer) {
    VT_PROPERTY(Instance, GetInstance, SetInstance).Private();
    VT_FIELD(UpdateEverySecond);
    VT_FIELD(UpdateEveryMinute);
    VT_FIELD(_onServerTimeUpdated).Private();
}

ServerTimeInformer* ServerTimeInformer::Instance() {
    return s_serverTimeInformer->Get();
}

ServerTimeInformer* ServerTimeInformer::GetInstance() {
    return s_serverTimeInformer->Get();
}

void ServerTimeInformer::SetInstance(ServerTimeInformer* instance) {
    s_serverTimeInformer = instance;
}

namespace {
// A one-second wait should give a step within these bounds; one outside them suggests a stall or a
// changed device clock.
constexpr double MinTickMilliseconds = 800;
constexpr double MaxTickMilliseconds = 2000;
} // namespace

ServerTimeInformer::ServerTimeInformer(ServerTime& serverTime, DeviceClock deviceUtcNow)
    : _serverTime(serverTime), _deviceUtcNow(std::move(deviceUtcNow)) {}

void ServerTimeInformer::Awake() {
    s_serverTimeInformer = this;
}

void ServerTimeInformer::OnDestroy() {
    // Leaves the slot alone when a newer informer has already taken it.
    if (s_serverTimeInformer->Get() == this) {
        s_serverTimeInformer = nullptr;
    }
}

void ServerTimeInformer::Start() {
    RestartUpdateTask();
}

void ServerTimeInformer::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        RestartUpdateTask();
    }
}

void ServerTimeInformer::RestartUpdateTask() {
    // The old loop has to stop first, or two loops would advance the same copies and raise the
    // events twice.
    if (_updateTask.IsRunning()) {
        StopCoroutine(_updateTask);
    }
    _updateTask = StartCoroutine(UpdateTask());
}

// Runs the callback at once when the time is known, otherwise from a task that waits for it.
// During a resynchronisation after regained focus it waits again.
void ServerTimeInformer::WaitInitialize(std::function<void()> callback) {
    if (_isInitialized) {
        if (callback) {
            callback();
        }
        return;
    }
    StartCoroutine(WaitInitializeTask(std::move(callback)));
}

Engine::Task<> ServerTimeInformer::WaitInitializeTask(std::function<void()> callback) {
    Engine::WaitUntil initialized([this] { return _isInitialized; });
    co_await initialized;
    if (callback) {
        callback();
    }
}

Engine::Task<> ServerTimeInformer::UpdateTask() {
    // A restart makes the time unknown again until the server answers; the old copies stay
    // readable meanwhile.
    _isInitialized = false;
    bool justSynchronised = true;
    co_await _serverTime.GetNowDateTime(ServerTime::UtcAndLocalCallback([this](DateTime utc, DateTime local) {
        _now = local;
        _utcNow = utc;
        _isInitialized = true;
    }));
    // Raised after the synchronisation that opens the task, not after those inside the loop.
    _onServerTimeUpdated.Invoke();
    DateTime lastDeviceTime = _deviceUtcNow();
    while (true) {
        UpdateEverySecond.Invoke(_now);
        // The counter starts at 60, so the very first pass raises the minute event too. A restart
        // of the task does not reset it.
        if (_minuteCounter == 60) {
            _minuteCounter = 1;
            UpdateEveryMinute.Invoke(_now);
        }
        ++_minuteCounter;
        const TimeSpan step = _deviceUtcNow() - lastDeviceTime;
        const double milliseconds = step.TotalMilliseconds();
        // A step of 1010 ms is added to both copies; 5000 ms, 300 ms or a clock set back (a
        // negative step) asks the server again. The first pass does neither, because the time has
        // just been fetched.
        if (!justSynchronised &&
            (step.Ticks() == 0 || milliseconds > MaxTickMilliseconds || milliseconds < MinTickMilliseconds)) {
            co_await _serverTime.GetNowDateTime(ServerTime::UtcAndLocalCallback([this](DateTime utc, DateTime local) {
                _now = local;
                _utcNow = utc;
            }));
        } else if (!justSynchronised) {
            _now = _now.Add(step);
            _utcNow = _utcNow.Add(step);
        }
        // Read after any resynchronisation, so the time spent waiting for the server is not
        // counted in the next step.
        lastDeviceTime = _deviceUtcNow();
        justSynchronised = false;
        co_await Engine::WaitForSeconds(1);
    }
}

} // namespace VT
