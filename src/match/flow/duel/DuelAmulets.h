#pragma once

// The duel's amulets on screen: each duellist's resurrect timer, shown once per knock-down, from which one
// or two amulets fly along a curve into the other duellist's row of slots (three slots, two in sudden death).

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "match/arena/SuddenDeathFireEffect.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace VT {

class DuelFlyingAmuletsManager;
class Player;

class ResurrectTimer : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _timeText;
    float _timerStart = 4.5F;
    Engine::Ref<Engine::GameObject> _timerGo;
    Engine::Ref<Engine::GameObject> _messageGo;
    Engine::Ref<Engine::GameObject> _amulet;
    Engine::Ref<DuelFlyingAmuletsManager> _flyingAmuletsManager;
    // 1 s after each activation: the amulet's world position and this timer.
    Engine::Event<void(Engine::Vector3 position, ResurrectTimer* timer)> OnTimerEnabled;

    int TimesEnabled() const { return _timesEnabled; }
    bool CountdownStarted() const { return _activated; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Task<> Fly();
    Engine::Task<> CountdownTask();
    Engine::CanvasGroup* Group();

    float _timer = 6;
    bool _activated = false;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    int _timesEnabled = 0;
};

class DuelAmuletsIndicator : public ASuddenDeathIndicator {
public:
    Engine::Ref<Player> _player;
    Engine::Ref<Engine::GameObject> _standardBackground;
    Engine::Ref<Engine::GameObject> _suddenDeathBackground;
    Engine::Ref<Engine::GameObject> _lastAmulet;
    Engine::Ref<Engine::GameObject> _lastAmuletSlot;
    std::vector<Engine::Ref<Engine::Image>> _amulets;
    std::vector<Engine::Ref<Engine::Image>> _sparkles;
    float _sparkleAnimationDuration = 1;
    float _sparkleTargetScale = 2;

    void Init(Player* player);
    // Called by the sudden-death fire when its flame reaches the row.
    void OnSuddenDeath() override;
    // The world position of the slot the next amulet aims at; reserves it.
    Engine::Vector3 GetNextPositionForAmulet();
    void OnAmuletReachedPosition(Engine::Vector3 position);
    int CurrentAmuletIndex() const { return _currentAmuletIndex; }
    // The slots lit, in order.
    std::vector<bool> Lit() const;

private:
    Engine::Task<> WaitForSessionPlayers();
    Engine::Task<> Sparkle(Engine::Ref<Engine::Image> sparkle);

    int _currentAmuletIndex = 0;
};

class DuelFlyingAmuletsManager : public Engine::MonoBehaviour {
public:
    static constexpr float FirstOffset = 100;
    static constexpr float SecondOffset = 200;

    std::vector<Engine::Ref<Engine::GameObject>> _amulets;
    Engine::Ref<ResurrectTimer> _selfTimer;
    Engine::Ref<ResurrectTimer> _enemyTimer;
    Engine::Ref<DuelAmuletsIndicator> _selfAmuletsIndicator;
    Engine::Ref<DuelAmuletsIndicator> _enemyAmuletsIndicator;
    Engine::Vector3 _targetScale{0.5F, 0.5F, 0.5F};
    float _flyDuration = 1;
    std::string _flySoundPath = "event:/SOUND/progress/get_amulet";
    std::string _hitSoundPath = "event:/SOUND/progress/count_amulet";

    void TimerEnabled(Engine::Vector3 position, ResurrectTimer* timer);
    void Fly(Engine::Vector3 start, ResurrectTimer* timer, float offset);
    int TimesEnabled(const ResurrectTimer* timer) const;
    int Flown() const { return _currentAmuletIndex; }

protected:
    void Start() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> Move(Engine::Ref<Engine::GameObject> amulet, Engine::Ref<DuelAmuletsIndicator> target, float offset);

    int _currentAmuletIndex = 0;
    std::map<const ResurrectTimer*, int> _timesEnabledForTimer;
};

} // namespace VT
