#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace VT {

class Player;

// One fixed point of the influence map. Once a second it scores itself from its horizontal distances to
// the living players (each capped at MaxDistance) and, for the creatures, its distances to them; a probe
// outside the safe circle scores -5000 for everyone.
class InfluenceProbe : public Engine::MonoBehaviour {
    VT_REFLECTABLE(InfluenceProbe);

public:
    static constexpr float MaxDistance = 50.0F;
    static constexpr float LavaScore = -5000.0F;

    float _updateTime = 1.0F;
    float _updateOffsetTime = 0.1F;

    bool IsProbeInLava() const { return _isInLava; }
    // The stored score for the player of that damage agent network id; computed and stored on first ask.
    float operator[](std::uint32_t netId);
    void Set(std::uint32_t netId, float score) { _scores[netId] = score; }
    float GetScoreForPlayer(const Player& player) const;
    float GetScoreForWander(const Engine::Vector3& position) const;
    bool InSafe() const;
    float Distance(const Engine::Vector3& point) const;
    void UpdateScore();

protected:
    void Start() override;

private:
    Engine::Task<> ScoreOnTimer();

    static Engine::PerWorld<int> UpdateOffsetIndex;

    bool _isInLava = false;
    float _score = 0.0F;
    float _scoreForWander = 0.0F;
    std::map<std::uint32_t, float> _scores;
    std::vector<Player*> _alive; // UpdateScore's, kept so that a score allocates nothing
};

// The probes below it, in hierarchy order, and for every living player the probe safest for that player
// (refreshed every UpdatePeriod); the creatures ask for the probe safest from everyone or any probe out
// of the zone. With no probes, or none out of the zone, the lookups answer none.
class Influence : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Influence);

public:
    static Influence* Instance() { return _instance->Get(); }

    float UpdatePeriod = 1.0F;

    // The cached safest probe; computed and stored on first ask.
    InfluenceProbe* operator[](const Player& player);
    void Set(const Player& player, InfluenceProbe* probe);
    InfluenceProbe* GetSafestProbe(const Player& player) { return (*this)[player]; }
    InfluenceProbe* GetSafestFor(const Player& player);
    InfluenceProbe* GetRandomSafeProbe();
    InfluenceProbe* TryGetRandomSafeProbeForWander() { return GetRandomSafeProbe(); }
    InfluenceProbe* GetSafestProbeForWander(const Engine::Vector3& position);
    void UpdateScores();
    const std::vector<Engine::Ref<InfluenceProbe>>& Probes() const { return _probes; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> RefreshOnTimer();

    static Engine::PerWorld<Engine::Ref<Influence>> _instance;

    std::vector<Engine::Ref<InfluenceProbe>> _probes;
    std::map<const Player*, Engine::Ref<InfluenceProbe>> _scores;
    std::vector<Engine::Ref<InfluenceProbe>> _probesBySafety;
    std::vector<float> _wanderScores;      // beside _probesBySafety while it is ordered; kept for its room
    std::vector<std::size_t> _wanderOrder; // the ordering's scratch, kept for its room
    std::vector<Engine::Ref<InfluenceProbe>> _wanderSorted; // likewise
};

// Lets an arena object react when the ring hexagon it stands for (its sibling index) falls.
class TurnOffOnGroundFall : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnFallEvent;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Subscribe();
    void OnGroundFall(std::int32_t index, std::int32_t count);

    Engine::Ref<Engine::MonoBehaviour> _ring;
};

} // namespace VT
