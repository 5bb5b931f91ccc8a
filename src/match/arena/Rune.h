#pragma once

#include "engine/core/Ref.h"
#include "engine/memory/RecycledBlocks.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class SessionAvatar;

namespace DataContainers {
class ModifierServerData;
class RuneSystemData;
} // namespace DataContainers

// A capture zone on the arena floor. Players inside its horizontal radius build up progress while only one
// team stands in it; once the progress passes the capture time the player whose stay began first (in a team
// battle, every living player of that team) receives the rune's modifier. The server decides every capture;
// clients run the same zone test for visuals and the capture signal only. One object serves one appearance:
// after its capture it is switched off and destroyed 10 s later.
class Rune : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Rune);
    VT_REFLECTABLE(Rune);

public:
    using Record = std::shared_ptr<DataContainers::ModifierServerData>;
    static constexpr float DestroyDelay = 10.0F;

    // Runes that started and are neither captured nor destroyed, in start order.
    static std::vector<Engine::Ref<Rune>>& Runes() { return *_runes; }
    static Engine::Event<void(std::string guid, Engine::Vector3 position)>& OnRuneAppear() { return *_onRuneAppear; }
    static Engine::Event<void(std::uint32_t capturer, std::string modifierId, std::string guid,
                              Engine::Vector3 position)>&
    OnRuneTaken() {
        return *_onRuneTaken;
    }
    static Engine::Event<void(std::uint32_t netId)>& OnStartTryCaptureByPlayer() { return *_onStartTryCaptureByPlayer; }
    static Engine::Event<void(std::uint32_t netId)>& OnPlayerLeftTheRuneZone() { return *_onPlayerLeftTheRuneZone; }
    static bool HasActiveRune() { return GetActiveRune() != nullptr; }
    static Rune* GetActiveRune();

    // Set on the template.
    std::vector<Record> Datas;
    std::vector<Record> DuelDatas;
    std::shared_ptr<DataContainers::RuneSystemData> RuneSystemData;
    Engine::Event<void()> OnAppeared;
    Engine::Event<void(bool ownTeam)> OnCaptured;
    Engine::Event<void(bool uncontested)> OnStartCapturing;

    Engine::Event<void(std::uint32_t capturer)> OnCaptureByPlayer;
    Engine::Event<void(std::int32_t team, std::string modifierId)> OnCaptureByTeam;
    // Seconds in the zone by player net id; the nodes come from the kept blocks, as the times start afresh at
    // each appearance of the rune.
    using CapturedTimes =
        std::map<std::uint32_t, float, std::less<>, Engine::RecycledAllocator<std::pair<const std::uint32_t, float>>>;
    // Raised every capture period with the rune's own lists, read in place.
    Engine::Event<void(const std::vector<std::uint32_t>& players, const CapturedTimes& times)> OnCapturing;
    Engine::Event<void()> OnEndCapture;
    Engine::Event<void(Rune* rune)> OnCapturePosition;

    Engine::SyncVar<std::int32_t> Index;
    Engine::SyncVar<float> PlayersTime;
    Engine::SyncVar<bool> Started;

    std::uint32_t LastCapturedPlayer() const { return _lastCapturedPlayer; }
    bool Captured() const { return _captured; }
    // The granted modifier; for a tutorial start, this rune's own copy of the record.
    const Record& Data() const { return _data; }
    const std::vector<std::uint32_t>& PlayersBuffer() const { return _playersBuffer; }
    std::int32_t SerialNumber() const { return _serialNumber; }

    void StartRune(std::int32_t serialNumber, bool tutorial);
    // Room for the zone's lists (every place of the match, or every player there is, if more) and the live
    // runes, so that a rune's appearance and its zone allocate nothing.
    void ReserveRoom();
    void OnBattlegroundReset();

    void RpcStartRune(Engine::Vector3 position);
    void RpcSetIndex(std::int32_t index);
    void RpcOnCapture(std::uint32_t attackerId);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> DestroyLater();
    void ChooseActiveSet();
    void SetData(std::int32_t index);
    void OnIndexChanged(std::int32_t index);
    void UpdateZoneList();
    void UpdateServer(float deltaTime);
    bool IsContested() const;
    void OnCapture(std::uint32_t capturer);
    void Leave();

    static Engine::PerWorld<std::vector<Engine::Ref<Rune>>> _runes;
    static Engine::PerWorld<Engine::Event<void(std::string, Engine::Vector3)>> _onRuneAppear;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t, std::string, std::string, Engine::Vector3)>> _onRuneTaken;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t)>> _onStartTryCaptureByPlayer;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t)>> _onPlayerLeftTheRuneZone;

    Engine::SyncVar<std::uint32_t> _lastCapturedPlayer;
    Engine::SyncVar<bool> _captured;

    std::vector<std::uint32_t> _playersBuffer;
    std::vector<SessionAvatar*> _zoneAvatars;
    CapturedTimes _capturedTimes;
    float _nextCapturingInvokeTime = 0;
    float _nextCapturingInvokePeriod = 1;
    const std::vector<Record>* _currentDatas = nullptr;
    Record _data;
    std::int32_t _serialNumber = 0;
    float _sqrDistance = 0;
    bool _blockStartedOnStart = false;
    bool _ready = false;
};

} // namespace VT
