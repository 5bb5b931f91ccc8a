#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/arena/Rune.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {

namespace DataContainers {
class RuneSystemData;
}
class Rune;

enum class RuneModifierId : std::int32_t { Rage = 0, HealthRegeneration = 1, ManaRegeneration = 2 };

// The scene's rune manager. On the server it keeps a pool of runes, decides when and where they appear (a
// single point, sets of candidate positions, or safe duel spots), and counts team captures for the team
// battle's panel; it turns captures and presence reports into the two static events, raised on the server
// and, through calls to one client, on the own client of the player concerned.
class RuneSystem : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(RuneSystem);
    VT_REFLECTABLE(RuneSystem);

public:
    static constexpr int PoolCount = 6;
    static inline const Engine::Vector3 PoolPosition{300, 0, 0};

    static RuneSystem* Instance() { return _instance->Get(); }
    static Engine::Event<void(std::uint32_t player)>& OnRuneCaptured() { return *_onRuneCaptured; }
    static Engine::Event<void(std::uint32_t player, float seconds)>& OnRuneCapturing() { return *_onRuneCapturing; }

    // Scene settings: the rune templates (paths of networked templates) and the duel spots' search.
    std::string _runeTemplate;
    std::string _rune3x3Template;
    std::string _rune1x1Template;
    std::shared_ptr<DataContainers::RuneSystemData> _runeSystemData;
    float _targetSpawnYPosition = 1.0F;
    float _spawnBoxCastSize = 1.0F;
    int _layerMask = 0;

    Engine::SyncListInt TeamRunesCounter;

    // Server only.
    void StartSpawn();
    void ForceSpawn() { _break = true; }
    // A tutorial start at the level's centre, at its rune height.
    void SpawnRandomRuneTutorial();
    Rune* InstantiateFromPool(Engine::Vector3 position, bool tutorial);
    const std::vector<Engine::Ref<Rune>>& Pool() const { return _runes; }

    void TargetNotifyOnRuneCaptured(std::uint32_t player);
    void TargetNotifyOnRuneCapturedEnd(std::uint32_t player, float time);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> InterruptibleDelay(float seconds);
    Engine::Task<> RingWait();
    Engine::Task<> SingleProcess();
    Engine::Task<> MultipleProcess();
    Engine::Task<> DuelProcess();
    void MakePoolRune();
    Engine::GameObject* MakeRune(const Engine::Vector3& position);
    void InvokeOnRuneCapture(std::uint32_t player);
    void InvokeOnRuneCapturing(const std::vector<std::uint32_t>& players, const Rune::CapturedTimes& times);
    void OnRuneCaptureByTeam(std::int32_t team, std::string modifierId);
    float DrawDelay(std::size_t entry) const;

    static Engine::PerWorld<Engine::Ref<RuneSystem>> _instance;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t)>> _onRuneCaptured;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t, float)>> _onRuneCapturing;

    std::vector<Engine::Ref<Rune>> _runes;
    std::int32_t _runeIndexator = 0;
    std::int32_t _runeCaptureCounter = 0;
    bool _break = false;
    bool _subscribed = false;
    std::vector<Engine::Vector3> _occupied;
};

} // namespace VT
