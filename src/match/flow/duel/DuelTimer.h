#pragma once

// The duel's one sudden-death clock as the screens read it: T from the player balance, E the session's
// synchronised clock (0 until the fight, then advanced by the server). The duel clock shows the seconds to
// sudden death and then a 60 s countdown; the jingles play off the same clock.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/MatchEventRecords.h"

#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT {

class GameSession;
class RingHexSystemModel;
namespace Gameplay::Model {
class DamageAgent;
}

namespace DuelClock {
// T: the balance's sudden-death time.
float SuddenDeathTime();
// E: the session's sudden-death clock; 0 without a session.
float Elapsed();
} // namespace DuelClock

class DuelTimer : public Engine::MonoBehaviour {
public:
    static constexpr Engine::Color GroundFallColor{1, 0.937F, 0.278F, 1};

    Engine::Event<void()> On60SecondsLeft;
    Engine::Event<void()> On30SecondsLeft;
    Engine::Event<void(int seconds)> OnLess10SecondsLeft;
    Engine::Ref<Engine::Text> _timerText;
    Engine::Ref<Engine::Image> _timerImage;

    int CurrentTime() const { return _currentTime; }
    bool IsGroundFall() const { return _isGroundFall; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnPlayZoneFall() { _isGroundFall = true; }
    void OnStopZoneFall() { _isGroundFall = false; }
    void Show();

    float _duelResurrectSuddenDeathTime = 0;
    Engine::Ref<GameSession> _gameSession;
    int _currentTime = 0;
    bool _isGroundFall = false;
    Engine::Ref<RingHexSystemModel> _rings;
};

// The duel's interface jingles on a client: 60 and 30 s before sudden death, sudden death itself, the
// ticking counter over the last seconds and a banner sound per knock-down. A plain object whose tasks run
// on a component lent to it.
class DuelGameEventsTriggerHandler {
public:
    static constexpr const char* CounterPath = "event:/PLAYER/hud/interface_duel_mode_counter";
    static constexpr const char* Jingle60Path = "event:/PLAYER/hud/interface_duel_mode_jingle_60_seconds";
    static constexpr const char* Jingle30Path = "event:/PLAYER/hud/interface_duel_mode_jingle_30_seconds";
    static constexpr const char* SuddenDeathPath = "event:/PLAYER/hud/interface_duel_mode_jingle_death";
    static constexpr const char* KnockDownPath = "event:/PLAYER/hud/interface_banner_duel_app";

    explicit DuelGameEventsTriggerHandler(Engine::MonoBehaviour& runner);
    ~DuelGameEventsTriggerHandler();
    DuelGameEventsTriggerHandler(const DuelGameEventsTriggerHandler&) = delete;
    DuelGameEventsTriggerHandler& operator=(const DuelGameEventsTriggerHandler&) = delete;

    Engine::TaskHandle StartCoroutine(Engine::Task<> task);
    void Dispose();
    // T − E rounded to the nearest whole second.
    static int GetTime();
    static void Play(const char* soundId);
    const AudioEvent& Counter() const { return _counter; }

private:
    Engine::Task<> Initialize();
    Engine::Task<> Jingle60();
    Engine::Task<> Jingle30();
    Engine::Task<> SuddenDeath();
    Engine::Task<> SuddenDeathCountdown();
    Engine::Task<> FirstDeath();
    void OnKnockDown(const Gameplay::Model::DeathData& data);

    Engine::Ref<Engine::MonoBehaviour> _runner;
    AudioEvent _counter;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _agents;
    bool _disposed = false;
};

} // namespace VT
