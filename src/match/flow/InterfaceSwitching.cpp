/*
 * Turns parts of the HUD on, off or transparent as the session, the local player and the profile
 * change. A state waiter polls each frame and, when its state and life condition hold together,
 * raises its event and tries its animations once. For a client that comes back to a match, the
 * toggler completes the listed fades and disables the listed waiters. Components that depend on
 * the player's appearance or the profile wait for it in a coroutine, because it may arrive after
 * the HUD does.
 */
#include "match/flow/InterfaceSwitching.h"

#include "data/records/GameModeType.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/flow/HudTweens.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

void GameSessionHud::ActivateUIElements() {
    const GameSession* session = GameSession::Instance();
    // The local tutorial leaves these controls as they are, on a respawn and on a reset alike.
    if (session && session->LocalGameModeType.Get() == GameModeType::LocalTutorial) {
        return;
    }
    for (const auto& object : {_movement, _abilities, _manaBar}) {
        if (object) {
            object->SetActive(true);
        }
    }
}

void GameSessionHud::Respawn(std::uint32_t /*netId*/) {
    ActivateUIElements();
}

void GameSessionHud::OnBattlegroundReset() {
    transform().setLocalScale({1, 1, 1});
    ActivateUIElements();
}

void GameSessionStateWaiter::Start() {
    StartCoroutine(WaitForLocalPlayer());
}

Engine::Task<> GameSessionStateWaiter::WaitForLocalPlayer() {
    Engine::WaitUntil known(&Player::IsMyAppearanceKnown);
    co_await known;
    if (TurnOffOnReconnect && !Player::My()->IsFirstConnection()) {
        setEnabled(false);
    }
}

void GameSessionStateWaiter::Update() {
    if (_isExecuted) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    if (!PlayerController::Spectator()) {
        const Player* my = Player::My();
        // With IsPlayerNeedsToBeDead false, a living player gives true == false and passes, while
        // a dead one gives false == false and waits.
        if (!my || !my->DamageAgent || my->DamageAgent->IsAlive() == IsPlayerNeedsToBeDead) {
            return;
        }
    }
    // An exact match: a waiter whose life condition is met after the session has left startState
    // does not fire.
    if (session->State.Get() != startState) {
        return;
    }
    // Handlers run before the flag is set and before the animations, so they still read
    // IsExecuted() as false.
    OnStateArrive.Invoke();
    _isExecuted = true;
    for (const auto& animation : tweenAnimations) {
        if (animation) {
            animation->Try();
        }
    }
}

void ReconnectUIToggler::Start() {
    StartCoroutine(Toggle());
}

Engine::Task<> ReconnectUIToggler::Toggle() {
    Engine::WaitUntil known(&Player::IsMyAppearanceKnown);
    co_await known;
    if (Player::My()->IsFirstConnection()) {
        co_return;
    }
    for (const auto& fade : _tweenAnimations) {
        if (!fade) {
            continue;
        }
        fade->SetTargetAlpha(1);
        fade->Stop();
        if (Engine::CanvasGroup* group = fade->CanvasGroup()) {
            group->setAlpha(1);
        }
        fade->OnComplete();
    }
    // Switched off so that they don't run the fades just completed a second time.
    for (const auto& waiter : _stateWaitersToTurnOff) {
        if (waiter) {
            waiter->setEnabled(false);
        }
    }
}

void CanvasInitializer::Start() {
    StartCoroutine(SubscribeToProfile());
}

Engine::Task<> CanvasInitializer::SubscribeToProfile() {
    _canvas = GetComponent<Engine::Canvas>();
    Engine::WaitUntil profile([] { return Profile::Instance() != nullptr; });
    co_await profile;
    Engine::WaitUntil model([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await model;
    std::shared_ptr<ProfileModel> current = Profile::Instance()->CurrentProfile();
    // Set before subscribing: the handler reads the model through this weak pointer and returns
    // when it is empty.
    _model = current;
    current->TutorialBigState().OnChanged().Subscribe({this, &CanvasInitializer::OnTutorialBigStateChanged});
    current->TutorialBigState().Flush({this, &CanvasInitializer::OnTutorialBigStateChanged});
}

void CanvasInitializer::OnTutorialBigStateChanged(std::int32_t /*oldStage*/, std::int32_t /*newStage*/) {
    const std::shared_ptr<ProfileModel> model = _model.lock();
    if (!_canvas || !_setSortingLayer || !model) {
        return;
    }
    _canvas->setSortingLayerName(model->HardTutorialIsActive() ? _tutorialLayer : _regularLayer);
}

void CanvasInitializer::OnDestroy() {
    if (const std::shared_ptr<ProfileModel> model = _model.lock(); model && Profile::Instance()) {
        model->TutorialBigState().OnChanged().Unsubscribe({this, &CanvasInitializer::OnTutorialBigStateChanged});
    }
}

void EndGameFadeOut::Update() {
    const Player* my = Player::My();
    const GameSession* session = GameSession::Instance();
    if (!my || _fadeStarted) {
        return;
    }
    const auto* agent = dynamic_cast<const Gameplay::Model::DamageAgent*>(my->DamageAgent.Get());
    const bool preFinished = session && session->State.Get() == GameSessionState::PreFinished;
    // A missing agent, or one of another type, counts as still having health.
    const bool outOfHealth = agent && agent->RemainHealth.Get() == 0;
    if (!preFinished && !outOfHealth) {
        return;
    }
    _fadeStarted = true;
    // The tween can outlive this component, so the callback holds a reference it can test.
    Engine::Ref<EndGameFadeOut> self(this);
    for (const auto& group : _groupsToFadeOut) {
        if (!group) {
            continue;
        }
        Engine::Tweens::FadeTo(*group, 0, _fadeDuration)->OnComplete([self] {
            if (self) {
                self->setEnabled(false);
            }
        });
    }
}

} // namespace VT
