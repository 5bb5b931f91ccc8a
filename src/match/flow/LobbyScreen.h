#pragma once

// The pre-match lobby of a client outside the duels: the arena, the mode, the seconds to the start and
// the players panel; when the session enters PreStart it plays the start countdown and starts the battle.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/GameSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace VT {

namespace DataContainers {
class LoadingViewData;
}

class MatchStartCountdown : public Engine::MonoBehaviour {
public:
    static constexpr const char* CountdownSound = "event:/PLAYER/hud/countdown";

    std::vector<Engine::Ref<Engine::Image>> _counter;
    Engine::Ref<Engine::CanvasGroup> _locationNameCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _startTimerCanvasGroup;
    Engine::Ref<Engine::Image> _glowImage;
    Engine::Ref<Engine::Image> _fullGlowImage;
    Engine::Ref<Engine::GameObject> _allContentObject;
    Engine::Ref<Engine::GameObject> _canvas;
    Engine::Event<void()> OnCountdownEnd;

    void StartCountdown();
    void CallCountdownEnd();

protected:
    void Start() override;

private:
    Engine::Task<> Countdown();
    Engine::Task<> CountdownEnd();
};

// Receivers of the lobby animation's events.
class LobbyAnimationEvents : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _objectsToTurnOff;

    void TurnOffObjects();
    void PlayCountdownSounds();
};

class LobbyScreen : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _canvas;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Text> _locationName;
    Engine::Ref<Engine::Text> _gameModeText;
    Engine::Ref<Engine::Text> _startMatchTimerText;
    float _prestartTime = 4;
    float _launchComingAbilityDelay = 5;
    // The start-up animations' pause before each coming card.
    float _comingAbilityDelay = 2;
    Engine::Ref<MatchStartCountdown> _countdown;
    Engine::Ref<Engine::CanvasGroup> _ffaPlayerHolderCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _teamBattlePlayerHolderCanvasGroup;
    std::shared_ptr<const DataContainers::LoadingViewData> _loadingViewData;
    Engine::Event<void()> LobbyLoaded;
    Engine::Event<void()> OnLobbyClosed;
    // The coming cards start flying into the hand, each after this delay.
    Engine::Event<void(float delay)> OnLaunchComingAbilities;

    void SetGameModeText(const std::string& text);
    void UpdateTimerText(int seconds);
    void PrepareGameplay();
    Engine::CanvasGroup* PlayerHolder() const { return _playerHolderCanvasGroup.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> HideCanvasLater();
    Engine::Task<> LaunchComingAbilities();
    void OnStateChanged(GameSessionState state);

    std::int32_t _gameModeType = 0;
    Engine::Ref<Engine::CanvasGroup> _playerHolderCanvasGroup;
    GameSessionState _oldState = GameSessionState::Created;
    int _startMatchTimer = 0;
};

} // namespace VT
