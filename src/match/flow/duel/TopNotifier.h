#pragma once

// The duel's banners at the top of the screen: the call to fight, the mana boost, the clock's notices and
// last-ten-seconds countdown, the sudden-death chain and the respawn banners. One exclusive slot holds the
// fight, the clock and the sudden-death banners; the others show on their own.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "match/session/MatchEventRecords.h"

#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT {

class DuelTimer;
class GameSession;
class GameplayManaManager;

// The number view of the last ten seconds; off from the end of the match.
class Countdown : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _text;
    // Each number restarts it.
    Engine::Ref<Engine::Animator> _animator;
    // Index n - 1 colours the number n.
    std::vector<Engine::Color> _colors;

    void SetTime(int seconds);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

class TopNotifier : public Engine::MonoBehaviour {
public:
    static constexpr const char* FlashSound = "interface_banner_app_flash";

    Engine::Ref<DuelTimer> _duelTimer;
    Engine::Ref<Engine::GameObject> _fight;
    Engine::Ref<Engine::GameObject> _manaBoost;
    Engine::Ref<Engine::GameObject> _60sLeftTime;
    Engine::Ref<Engine::GameObject> _30sLeftTime;
    Engine::Ref<Engine::GameObject> _suddenDeath;
    Engine::Ref<Engine::GameObject> _overTime;
    Engine::Ref<Engine::GameObject> _90sAdded;
    Engine::Ref<Engine::GameObject> _playerRespawn;
    Engine::Ref<Engine::GameObject> _enemyRespawn;
    Engine::Ref<Countdown> _countdown;

    Engine::GameObject* CurrentNotify() const { return _currentNotify.Get(); }
    void Show(Engine::GameObject& notify);
    void Show60LeftTime();
    void Show30LeftTime();
    void ShowCountdown(int value);
    void ShowManaBoost(float rate);
    void OnDiedFirstTime(const Gameplay::Model::DeathData& data);
    void OnDuelResurrectSuddenDeath();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> ShowSeddenDeathInfo();

    Engine::Ref<Engine::GameObject> _currentNotify;
    Engine::Ref<GameSession> _gameSession;
    Engine::Ref<GameplayManaManager> _manaManager;
    bool _clockAttached = false;
};

} // namespace VT
