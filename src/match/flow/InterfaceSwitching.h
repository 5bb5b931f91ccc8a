#pragma once

// Switching the match HUD with the session: its root, the one-shot state waiters, the late-entry toggler,
// the tutorial's sorting layer and the end-of-match fade.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/GameSession.h"
#include "match/session/PlayerParts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class CanvasGroup;
} // namespace Engine

namespace VT {

class FadeTweener;
class InfoPanel;
class ProfileModel;
class TweenAnimation;

// The match HUD's root on a client: it brings the controls back when the local avatar is placed again.
class GameSessionHud : public GameSessionUI {
public:
    static GameSessionHud* Hud() { return dynamic_cast<GameSessionHud*>(GameSessionUI::Instance()); }

    Engine::Ref<Engine::GameObject> _movement;
    Engine::Ref<Engine::GameObject> _abilities;
    Engine::Ref<Engine::GameObject> _manaBar;

    void ActivateUIElements();
    void Respawn(std::uint32_t netId) override;
    void OnBattlegroundReset();
};

// Fires once when the session reaches its state, with the local player alive (or dead, as set); a
// spectator on the state alone.
class GameSessionStateWaiter : public Engine::MonoBehaviour {
public:
    GameSessionState startState = GameSessionState::InProgress;
    std::vector<Engine::Ref<TweenAnimation>> tweenAnimations;
    Engine::Event<void()> OnStateArrive;
    bool IsPlayerNeedsToBeDead = false;
    bool TurnOffOnReconnect = false;

    bool IsExecuted() const { return _isExecuted; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> WaitForLocalPlayer();
    bool _isExecuted = false;
};

// A client that enters a match under way shows at once what would have faded in.
class ReconnectUIToggler : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<FadeTweener>> _tweenAnimations;
    std::vector<Engine::Ref<GameSessionStateWaiter>> _stateWaitersToTurnOff;

protected:
    void Start() override;

private:
    Engine::Task<> Toggle();
};

// The canvas goes to the tutorial's sorting layer while the forced tutorial runs.
class CanvasInitializer : public Engine::MonoBehaviour {
public:
    bool _setSortingLayer = true;
    std::string _regularLayer;
    std::string _tutorialLayer;

    void OnTutorialBigStateChanged(std::int32_t oldStage, std::int32_t newStage);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> SubscribeToProfile();
    Engine::Ref<Engine::Canvas> _canvas;
    std::weak_ptr<ProfileModel> _model;
};

// Fades the listed groups out when the match enters PreFinished or the local player's health reaches 0.
class EndGameFadeOut : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::CanvasGroup>> _groupsToFadeOut;
    float _fadeDuration = 1;

    bool FadeStarted() const { return _fadeStarted; }

protected:
    void Update() override;

private:
    bool _fadeStarted = false;
};

// Receives the end of an animation; nothing reacts to it.
class EndHideListener : public Engine::MonoBehaviour {
public:
    Engine::Ref<VT::InfoPanel> InfoPanel;
    void EndHide() {}
};

} // namespace VT
