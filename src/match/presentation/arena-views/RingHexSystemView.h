#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/GameSession.h"

namespace Engine {
class AudioEmitter;
}

namespace VT {

class RingHexSystemModel;

// The sound of the shrinking zone: it plays while a ring falls and tells the audio how deep inside the safe
// circle the local player stands, and ends with the fall or with the match.
class RingHexSystemView : public Engine::MonoBehaviour {
public:
    static constexpr const char* DistanceParameter = "distance_damage_zone";
    static constexpr float RangeInterval = 0.5F;

    Engine::Ref<Engine::AudioEmitter> _soundEmitter;
    Engine::Ref<GameSession> _gameSession;

    // How deep inside the zone a point at distance from the centre stands, over the level's radius: 0 at the
    // edge and outside, growing toward the centre.
    static float DepthInZone(float distance, float damageRadius, float levelRadius);

    void PlayZoneFallSound();
    void StopZoneFallSound();
    void SetRange();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> RepeatSetRange();

    Engine::Ref<RingHexSystemModel> _rings;
    Engine::TaskHandle _setRange;
    GameSessionState _lastState{};
    bool _seenState = false;
};

} // namespace VT
