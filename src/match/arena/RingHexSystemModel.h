#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncEvent.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VT {

namespace DataContainers {
class RingHexSystemData;
}
class GameSession;
enum class GameSessionState : std::uint8_t;

// The server's clock of the closing arena: counts down to each ring's fall, marks the fall under way for
// its duration, then counts down to the next ring, and tells every client each step. Clients count down in
// step and adopt the server's time when they drift. It moves nothing itself: the zone height, the damage
// zone, timers and views follow its events.
class RingHexSystemModel : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(RingHexSystemModel);

public:
    // The scene's ring system on this peer (null when none has started).
    static RingHexSystemModel* Instance() { return s_instance->Get(); }

    Engine::SyncVar<std::int32_t> _currentGround;
    Engine::SyncVar<float> _currentMaxTime;
    Engine::SyncVar<bool> IsReductionRing;
    Engine::SyncVar<float> _remainSyncTime;

    // The scene's ring data; when empty, the level's (the scene's or the mode's set-up).
    std::shared_ptr<DataContainers::RingHexSystemData> RingHexSystemData;
    float _remainTime = -1;
    float _waitTime = 4;
    bool IsForceStarted = false;
    bool skipSetup = false;

    // Server only: ring index, ring count.
    Engine::Event<void(std::int32_t, std::int32_t)> OnGroundFall;
    Engine::Event<void()> OnPlayZoneFall;
    Engine::Event<void()> OnStartEndTime;
    Engine::Event<void()> OnStopZoneFall;
    Engine::Event<void(bool)> OnToggle;
    Engine::SyncEvent<float> EventOnTimerGroundFallSetValue;
    Engine::SyncEvent<std::int32_t, std::int32_t> EventOnGroundFallOnClient;
    Engine::SyncEvent<std::int32_t, std::int32_t> EventOnGroundFallStopOnClient;
    Engine::SyncEvent<std::int32_t> EventBewareTheApocalypse;

    float RemainTime() const { return _remainTime; }
    float RemainSyncTime() const { return _remainSyncTime; }
    float CurrentMaxTime() const { return _currentMaxTime; }
    std::int32_t GetCurrentGround() const { return _currentGround; }
    // The data's lists (empty without data).
    const std::vector<float>& GroundFallTime() const;
    const std::vector<float>& TimesChangeState() const;
    const std::vector<float>& StageProgress() const;
    bool Active() const { return _active; }
    void Active(bool value);
    // More than one ring has started to fall.
    bool IsCircleTooSmall() const { return _currentGround > 1; }

    // Server: switches the clock off or on. Client: asks the server through the local avatar's developer
    // command, when the local avatar is known.
    void ToggleHexSystem();
    // Registers this as the scene's ring system and the benchmark's switch (also done when it starts).
    void Init();

    // Server controls the tutorial drives.
    void Set(std::int32_t ground, float remainTime, float maxTime, bool isReduction);
    void ForceSetGround(std::int32_t ground);
    void ForceStart();
    void SetRemainTime(float value);
    void SetCurrentMaxTime(float value) { _currentMaxTime = value; }
    void SetCurrentGround(std::int32_t value) { _currentGround = value; }

    void RpcToggleHexSystem();
    void RpcZoneFall();
    void RpcEndTime();
    void RpcStopZoneFall();
    void RpcSetCurrentGround(std::int32_t value);
    void RpcSetRemainTime(float value);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const DataContainers::RingHexSystemData* Data() const;
    Engine::Task<> SetUpOnServer();
    std::int32_t RingCount() const;
    bool IsTutorial() const;
    // The countdown everywhere: local, synchronised and by call.
    void SetCountdown(float value);
    // One ring starts to fall, in the order clients rely on; the warning unless forced.
    void StartFall(std::int32_t ground, bool warn);
    void EndFall(std::int32_t ground);
    void StepServer();
    // This ring's fall event and the session's.
    void RaiseGroundFall(std::int32_t ground, std::int32_t count);

    static Engine::PerWorld<Engine::Ref<RingHexSystemModel>> s_instance;

    bool _waitStarted = false;
    bool _active = true;
    bool _startWithWaiting = false;
    Engine::Ref<GameSession> _gameSession;
    // Server: the 1 s set-up is done; the clock does not run before it.
    bool _setUp = false;
    bool _wasInProgress = false;
};

} // namespace VT
