/*
 * Drives the timed fall of the arena's rings. The server alternates two countdowns, the hold
 * before a ring falls and the duration of its fall, and moves on each time the clock reaches zero.
 * Its state reaches clients through synchronised variables, network events and calls; clients run
 * the same clock locally and correct it against the server's. Set, ForceSetGround and ForceStart
 * change the sequence from outside, on the server only.
 */
#include "match/arena/RingHexSystemModel.h"

#include "core/util/CommonExtensions.h"
#include "data/records/ArenaRecords.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/ArenaCommands.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/BenchmarkGameMode.h"
#include "match/session/GameModeTeam.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <cmath>

namespace VT {
namespace {

constexpr std::int32_t LocalTutorial = 2;

// One list of the ring data; empty without data or without that list.
const std::vector<float>& Entries(const DataContainers::RingHexSystemData* data,
                                  std::optional<std::vector<float>> DataContainers::RingHexSystemData::*list) {
    // Static, because callers receive a reference that has to outlive this call.
    static const std::vector<float> none;
    return data && data->*list ? *(data->*list) : none;
}

// An index outside the list gives 0, so a ring without an entry gets an empty countdown and the
// sequence passes straight on.
float At(const std::vector<float>& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : 0.0F;
}

bool IsZero(float value) {
    return CommonExtensions::Approximately(value, 0.0F);
}

// Keeps the apocalypse warning from ever being without a subscriber.
void NoApocalypseHandler(std::int32_t) {}

} // namespace

Engine::PerWorld<Engine::Ref<RingHexSystemModel>> RingHexSystemModel::s_instance;

VT_NETWORK_DESCRIBE(RingHexSystemModel, Engine::NetworkBehaviour) {
    t.SyncVar("_currentGround", &RingHexSystemModel::_currentGround);
    t.SyncVar("_currentMaxTime", &RingHexSystemModel::_currentMaxTime);
    t.SyncVar("IsReductionRing", &RingHexSystemModel::IsReductionRing);
    t.SyncVar("_remainSyncTime", &RingHexSystemModel::_remainSyncTime);
    t.Event("EventOnTimerGroundFallSetValue", &RingHexSystemModel::EventOnTimerGroundFallSetValue);
    t.Event("EventOnGroundFallOnClient", &RingHexSystemModel::EventOnGroundFallOnClient);
    t.Event("EventOnGroundFallStopOnClient", &RingHexSystemModel::EventOnGroundFallStopOnClient);
    t.Event("EventBewareTheApocalypse", &RingHexSystemModel::EventBewareTheApocalypse);
    t.ClientRpc("RpcToggleHexSystem", &RingHexSystemModel::RpcToggleHexSystem);
    t.ClientRpc("RpcZoneFall", &RingHexSystemModel::RpcZoneFall);
    t.ClientRpc("RpcEndTime", &RingHexSystemModel::RpcEndTime);
    t.ClientRpc("RpcStopZoneFall", &RingHexSystemModel::RpcStopZoneFall);
    t.ClientRpc("RpcSetCurrentGround", &RingHexSystemModel::RpcSetCurrentGround);
    t.ClientRpc("RpcSetRemainTime", &RingHexSystemModel::RpcSetRemainTime);
}

void RingHexSystemModel::Awake() {
    EventBewareTheApocalypse.Subscribe(&NoApocalypseHandler);
}

void RingHexSystemModel::Init() {
    *s_instance = this;
    // The hook looks the instance up when it is called and captures nothing, so it holds no
    // pointer to a model that has since been destroyed. It toggles only an active system, so it
    // can switch the rings off but not on.
    BenchmarkGameMode::DisableRingSystem() = [] {
        RingHexSystemModel* rings = Instance();
        if (rings && rings->isServer() && rings->Active()) {
            rings->ToggleHexSystem();
        }
    };
}

void RingHexSystemModel::RaiseGroundFall(std::int32_t ground, std::int32_t count) {
    OnGroundFall.Invoke(ground, count);
    // The session's modes hear the fall through their own event: they cannot see the arena.
    RingGroundFall().Invoke(ground, count);
}

void RingHexSystemModel::Start() {
    Init();
    if (isServer()) {
        StartCoroutine(SetUpOnServer());
    }
}

void RingHexSystemModel::OnDestroy() {
    OnToggle.Clear();
    EventOnTimerGroundFallSetValue.Clear();
    EventOnGroundFallOnClient.Clear();
    EventOnGroundFallStopOnClient.Clear();
    // Leaves the slot alone if another model has registered itself since.
    if (s_instance->Get() == this) {
        *s_instance = nullptr;
    }
}

// The model's own data comes first, then the configured level's. Null when neither exists; the
// lists then read as empty and the ring count is 0.
const DataContainers::RingHexSystemData* RingHexSystemModel::Data() const {
    if (RingHexSystemData) {
        return RingHexSystemData.get();
    }
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->RingData().get() : nullptr;
}

const std::vector<float>& RingHexSystemModel::GroundFallTime() const {
    return Entries(Data(), &DataContainers::RingHexSystemData::GroundFallTime);
}

const std::vector<float>& RingHexSystemModel::TimesChangeState() const {
    return Entries(Data(), &DataContainers::RingHexSystemData::TimesChangeState);
}

const std::vector<float>& RingHexSystemModel::StageProgress() const {
    return Entries(Data(), &DataContainers::RingHexSystemData::StageProgress);
}

std::int32_t RingHexSystemModel::RingCount() const {
    return static_cast<std::int32_t>(GroundFallTime().size());
}

// In this mode neither the set-up nor the opening wait loads the first ring's time.
bool RingHexSystemModel::IsTutorial() const {
    return GameSession::GameModeTypeStatic() == LocalTutorial;
}

Engine::Task<> RingHexSystemModel::SetUpOnServer() {
    Engine::WaitForSeconds setUpDelay(1.0);
    co_await setUpDelay;
    if (!skipSetup && !IsTutorial()) {
        const float first = At(GroundFallTime(), 0);
        SetCountdown(first);
        _currentMaxTime = first;
        EventOnTimerGroundFallSetValue.Raise(first);
        _currentGround = 0;
    }
    // Set last, and also when the set-up is skipped: Update holds the server's clock until then,
    // so leaving it false would stop the rings for good.
    _setUp = true;
}

// Changes the server's clock, the synchronised copy and each client's clock together. The call is
// needed for small increases: a client at 5 would ignore a synchronised 6, because Update accepts
// a higher value only from a difference of 2 or when its own clock is at zero.
void RingHexSystemModel::SetCountdown(float value) {
    _remainTime = value;
    _remainSyncTime = value;
    SendRpc(&RingHexSystemModel::RpcSetRemainTime, value);
}

void RingHexSystemModel::Active(bool value) {
    // Only the server's component is switched on or off. A client just records the state and tells
    // its listeners.
    if (isServer()) {
        setEnabled(value);
    }
    _active = value;
    OnToggle.Invoke(value);
}

void RingHexSystemModel::ToggleHexSystem() {
    if (isServer()) {
        Active(!_active);
        SendRpc(&RingHexSystemModel::RpcToggleHexSystem);
        return;
    }
    // A client does not flip anything itself; it asks through its own player's commands and
    // changes when the server's call arrives.
    if (Player* my = Player::My()) {
        if (auto* commands = my->GetComponent<ArenaCommands>()) {
            commands->ToggleRingHex();
        }
    }
}

void RingHexSystemModel::Update() {
    GameSession* session = GameSession::Instance();
    const GameSessionState state = session ? session->State.Get() : GameSessionState::Created;
    if (isServer() && _setUp) {
        // The timer event again whenever the match enters its fight.
        const bool inProgress = state == GameSessionState::InProgress;
        // Compares with the previous frame, so the event is raised once on entering the fight and
        // not on each frame of it.
        if (inProgress && !_wasInProgress) {
            EventOnTimerGroundFallSetValue.Raise(_remainTime);
        }
        _wasInProgress = inProgress;
    }
    // Outside these states the clock runs; a forced start makes it run in them too. Having seen
    // PreStart is remembered, because the opening wait applies only to matches that passed through
    // it.
    if (!IsForceStarted && (state == GameSessionState::Created || state == GameSessionState::PreStart ||
                            state == GameSessionState::Finished)) {
        if (state == GameSessionState::PreStart) {
            _startWithWaiting = true;
        }
        return;
    }
    if (isServer() && !_setUp) {
        // Before its set-up the countdown is not yet the first ring's: a clock running from creation would
        // drop that ring at once.
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    // The wait uses up its own time first and returns, so the ring countdown does not shrink
    // meanwhile. Its first frame reloads the first ring's time.
    if (_startWithWaiting && _waitTime > 0) {
        if (!_waitStarted) {
            _waitStarted = true;
            if (isServer()) {
                EventOnTimerGroundFallSetValue.Raise(_remainTime);
                if (!IsTutorial()) {
                    SetCountdown(At(GroundFallTime(), 0));
                }
            }
        }
        _waitTime -= deltaTime;
        return;
    }
    const float synced = _remainSyncTime;
    // The server refreshes the synchronised value only once it is a second out, so it usually lags
    // above the true time. A client therefore takes any lower value at once, but a higher one only
    // from 2 seconds up: at 8.5 it ignores 10 and accepts 10.5. A clock at zero takes any value
    // that is not.
    if ((!isServer() && synced < _remainTime) || std::fabs(_remainTime - synced) >= 2.0F ||
        (IsZero(_remainTime) && !IsZero(synced))) {
        _remainTime = synced;
    }
    // A step may overshoot below zero, and the next frame then sets exactly 0. StepServer acts on
    // zero, so from 0.01 with frames of 0.02 the clock goes to -0.01, then 0, and the phase
    // changes.
    if (_remainTime > 0 && !IsZero(_remainTime)) {
        _remainTime -= deltaTime;
    } else if (_remainTime < 0) {
        _remainTime = 0;
        // A client's synchronised copy stays the server's.
        if (isServer()) {
            _remainSyncTime = 0;
        }
    }
    if (isServer()) {
        StepServer();
    }
}

void RingHexSystemModel::StepServer() {
    // Writes the synchronised variable about once a second instead of each frame; clients count
    // the time between by themselves.
    if (std::fabs(_remainSyncTime - _remainTime) >= 1.0F) {
        _remainSyncTime = _remainTime;
    }
    const std::int32_t count = RingCount();
    // Stops once all rings have fallen, and at once when there are none, since 0 >= 0.
    if (!IsZero(_remainTime) || (_currentGround >= count && !IsReductionRing)) {
        return;
    }
    if (!IsReductionRing) {
        StartFall(_currentGround, true);
        // During a fall this already names the next ring, hence the minus one when the fall ends.
        // With 3 rings, ring 0 falls and this becomes 1; EndFall(0) then loads the time of ring 1.
        // After ring 2 it is 3, so that last fall is not ended and the sequence rests there.
        _currentGround = _currentGround + 1;
    } else if (_currentGround < count) {
        EndFall(_currentGround - 1);
    }
}

// Moves from holding to falling: the countdown becomes the ring's fall duration. It leaves
// _currentGround alone, so the caller has to advance it afterwards or the same ring would fall
// again.
void RingHexSystemModel::StartFall(std::int32_t ground, bool warn) {
    const std::int32_t count = RingCount();
    SendRpc(&RingHexSystemModel::RpcZoneFall);
    RaiseGroundFall(ground, count);
    EventOnGroundFallOnClient.Raise(ground, count);
    const float duration = At(TimesChangeState(), ground);
    _currentMaxTime = duration;
    // True for the last ring but one: with 5 rings, when ring 3 starts to fall.
    if (ground == count - 2) {
        SendRpc(&RingHexSystemModel::RpcEndTime);
    }
    SetCountdown(duration);
    EventOnTimerGroundFallSetValue.Raise(duration);
    IsReductionRing = true;
    if (warn) {
        EventBewareTheApocalypse.Raise(ground);
    }
}

// Takes the ring whose fall is over and goes back to holding, with the countdown of the ring after
// it.
void RingHexSystemModel::EndFall(std::int32_t ground) {
    const std::int32_t count = RingCount();
    const float next = At(GroundFallTime(), ground + 1);
    _currentMaxTime = next;
    IsReductionRing = false;
    EventOnGroundFallStopOnClient.Raise(ground, count);
    SendRpc(&RingHexSystemModel::RpcStopZoneFall);
    SetCountdown(next);
}

// The isReduction argument names the phase to leave: false starts the given ring's fall and turns
// IsReductionRing on, true ends a fall and turns it off. A ring past the range checked in its
// branch does not get that switch.
void RingHexSystemModel::Set(std::int32_t ground, float remainTime, float maxTime, bool isReduction) {
    if (!isServer()) {
        return;
    }
    const std::int32_t count = RingCount();
    _remainTime = remainTime;
    _remainSyncTime = remainTime;
    _currentGround = ground;
    IsReductionRing = isReduction;
    // Cancels what is left of the opening wait, so the new countdown runs at once if the match
    // state allows it.
    _waitTime = 0;
    if (!isReduction) {
        SendRpc(&RingHexSystemModel::RpcZoneFall);
        RaiseGroundFall(ground, count);
        EventOnGroundFallOnClient.Raise(ground, count);
        _currentMaxTime = maxTime;
        if (ground == count - 2) {
            SendRpc(&RingHexSystemModel::RpcEndTime);
        }
        if (ground <= count) {
            EventOnTimerGroundFallSetValue.Raise(remainTime);
            IsReductionRing = true;
        }
        EventBewareTheApocalypse.Raise(ground);
    } else if (ground < count) {
        _currentMaxTime = maxTime;
        IsReductionRing = false;
        EventOnGroundFallStopOnClient.Raise(ground, count);
        SendRpc(&RingHexSystemModel::RpcStopZoneFall);
        SetCountdown(remainTime);
    }
}

// Drops a ring without a timed fall: IsReductionRing is untouched and the next countdown is
// already the following ring's hold. Listeners to the fall see _currentGround as the falling ring,
// for it advances only afterwards. For ring 1 of 4 they see 1, then it becomes 2 and
// GroundFallTime[2] is loaded; after the last ring the countdown is left as it is.
void RingHexSystemModel::ForceSetGround(std::int32_t ground) {
    if (!isServer()) {
        return;
    }
    const std::int32_t count = RingCount();
    _currentGround = ground;
    SendRpc(&RingHexSystemModel::RpcZoneFall);
    EventBewareTheApocalypse.Raise(ground);
    RaiseGroundFall(ground, count);
    _currentGround = ground + 1;
    if (ground + 1 < count) {
        const float next = At(GroundFallTime(), ground + 1);
        SetCountdown(next);
        EventOnTimerGroundFallSetValue.Raise(next);
    }
    EventOnGroundFallOnClient.Raise(ground, count);
}

void RingHexSystemModel::ForceStart() {
    if (!isServer()) {
        return;
    }
    // Lets Update run the clock whatever the session's state. The flag is set even when no ring is
    // left to drop.
    IsForceStarted = true;
    if (_currentGround < RingCount()) {
        StartFall(_currentGround, false);
        _currentGround = _currentGround + 1;
    }
}

void RingHexSystemModel::SetRemainTime(float value) {
    if (isServer()) {
        SetCountdown(value);
    }
}

void RingHexSystemModel::RpcToggleHexSystem() {
    if (!isServer()) {
        // The call carries no value and each client flips its own state, so it matches the server
        // only if both agreed before.
        Active(!_active);
    }
}

void RingHexSystemModel::RpcZoneFall() {
    // Only informs local listeners and changes no ring state, so it needs no server check, unlike
    // the calls that write fields.
    OnPlayZoneFall.Invoke();
}

void RingHexSystemModel::RpcEndTime() {
    OnStartEndTime.Invoke();
}

void RingHexSystemModel::RpcStopZoneFall() {
    OnStartEndTime.Invoke();
    OnStopZoneFall.Invoke();
}

void RingHexSystemModel::RpcSetCurrentGround(std::int32_t value) {
    if (!isServer()) {
        _currentGround = value;
    }
}

void RingHexSystemModel::RpcSetRemainTime(float value) {
    if (!isServer()) {
        // Written directly, past the tolerance Update applies to the synchronised value. The
        // server is skipped because SetCountdown has already set its clock.
        _remainTime = value;
    }
}

} // namespace VT
