#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class GameSession;
class Player;
class PlayerController;
class RingHexSystemModel;
enum class PlayerControllerRole : std::int32_t;
namespace DataContainers {
class IntensityByCircle;
}
namespace Gameplay::Model {
class DamageAgent;
struct DeathData;
} // namespace Gameplay::Model

// The match presentation's sounds that the battle's music parts start: the map's ambience and a match sound
// by id. Either may be empty: nothing plays then.
struct BattleSoundHooks {
    std::function<void()> PlayAmbient;
    std::function<void(const std::string& soundId)> PlaySound;
};

class BattleMusicParams;

// "Intensity" of the battle music: the current ring's plan, played out on timers from each ring countdown.
class IntensityParamater {
public:
    explicit IntensityParamater(BattleMusicParams& owner) : _owner(owner) {}
    void Initialize();
    void Synchronize();
    void OnTimerGroundFall();

private:
    BattleMusicParams& _owner;
};

// "PlayersOnMap" of the battle music, always within 3..7: duel knock-downs count down from 5, the other
// modes follow the alive count.
class PlayersCountParamameter {
public:
    static constexpr float Min = 3;
    static constexpr float Max = 7;

    explicit PlayersCountParamameter(BattleMusicParams& owner);
    void Initialize();
    void Synchronize();
    void Dispose();
    float Amount() const { return _amount; }

private:
    void OnKnockDown(const Gameplay::Model::DeathData& data);
    void OnSomeoneDied();
    void WriteAliveCount() const;

    BattleMusicParams& _owner;
    bool _initialized = false;
    float _amount = 5;
    bool _duel = false;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _agents;
};

// "Health" of the battle music: the local avatar's health, normalised, moved only by steps past a
// twentieth of full health.
class PlayerHealthParameter {
public:
    explicit PlayerHealthParameter(BattleMusicParams& owner);
    void Initialize();
    void Synchronize();
    void Dispose();
    void OnHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t health);

private:
    static void Write(std::int32_t health, std::int32_t fullHealth);

    BattleMusicParams& _owner;
    std::int32_t _lastAmount = 0;
};

// The Overtime state, a delay after the mode's overtime ring begins to fall.
class OvertimeParamater {
public:
    explicit OvertimeParamater(BattleMusicParams& owner) : _owner(owner) {}
    void Initialize();
    void Synchronize();
    void Dispose();
    void OnGroundFall(std::int32_t ring);
    bool IsOvertime() const { return _isOvertime; }

private:
    void Check(std::int32_t circle);

    BattleMusicParams& _owner;
    bool _isOvertime = false;
};

// The battle scene's live music parameters: players on the map, the local avatar's health, the intensity by
// arena ring and overtime, computed from the match and pushed into the adaptive music. The timers it starts
// end with it, so nothing of a battle reaches the music once its scene is gone.
class BattleMusicParams : public Engine::MonoBehaviour {
public:
    BattleSoundHooks Sounds;

    // A scene event: overtime now.
    void SuddenDeath();

    // The ring system's client notices (a countdown to the next fall started; a ring begins to fall).
    void OnTimerGroundFallSetValue(float remainTime);
    void OnGroundFallOnClient(std::int32_t ring, std::int32_t count);

    // What the parameters read of the match, once it is there.
    GameSession* Session() const { return _session.Get(); }
    RingHexSystemModel* Rings() const { return _rings.Get(); }
    Player* MyPlayer() const { return _player.Get(); }
    Gameplay::Model::DamageAgent* MyAgent() const;
    std::int32_t GameModeType() const;
    std::int32_t CurrentCircle() const;
    bool IsInProgress() const;
    // The intensity plan of the running mode on this map; none without map sound data.
    const DataContainers::IntensityByCircle* IntensityPlan() const;
    // Runs the action after that many seconds, unless this component is gone by then.
    void After(float seconds, std::function<void()> action);

    const PlayersCountParamameter* PlayersCount() const { return _playersCount.get(); }
    const OvertimeParamater* Overtime() const { return _overtime.get(); }
    bool IsStarted() const { return _intensity != nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> Delay(float seconds, std::function<void()> action);

    Engine::Ref<GameSession> _session;
    Engine::Ref<RingHexSystemModel> _rings;
    Engine::Ref<Player> _player;
    std::unique_ptr<IntensityParamater> _intensity;
    std::unique_ptr<PlayersCountParamameter> _playersCount;
    std::unique_ptr<PlayerHealthParameter> _health;
    std::unique_ptr<OvertimeParamater> _overtime;
};

// Plays the match sound "ZoneWarning" at each ring's fall.
class ZoneDecreasingAudioHandler : public Engine::MonoBehaviour {
public:
    static constexpr const char* ZoneWarning = "ZoneWarning";
    std::function<void(const std::string& soundId)> PlaySound;

    void OnGroundFallOnClient(std::int32_t ring, std::int32_t count);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Ref<RingHexSystemModel> _rings;
};

// A match's battle music: the map's event, its opening a delay after the fight begins, and silence when the
// local player dies, wins or becomes a spectator.
class BattleMusicChanger : public Engine::MonoBehaviour {
public:
    // The opening's delay after the session leaves PreStart, in seconds.
    float _introDelay = 3;
    // "MusicState" of the fight proper.
    static constexpr float BattleValue = 2.4F;

    void SetBattleMusic(std::string path);
    void SetBattleState();
    void SetBattle();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> OpenAfterDelay();
    void OnPlayerWin();
    void OnDied(const Gameplay::Model::DeathData& data);
    void OnRoleChanged(PlayerControllerRole role);

    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    Engine::Ref<PlayerController> _controller;
};

// The scene's alive-player count for the music, clamped to 3..7 and written while the fight runs.
class HealthObserver : public Engine::MonoBehaviour {
    VT_REFLECTABLE(HealthObserver);

public:
    static std::int32_t AlivePlayers() { return *_alivePlayers; }
    static void SetAlivePlayers(std::int32_t count);

private:
    static Engine::PerWorld<std::int32_t> _alivePlayers;
};

// A scene event's one-shot, following this object.
class FireSound : public Engine::MonoBehaviour {
public:
    void Fire(const std::string& eventPath);
};

// The battle scene's music parts where a player is at the device, on one object.
Engine::GameObject& AddBattleMusicParts(const BattleSoundHooks& sounds);

} // namespace VT
