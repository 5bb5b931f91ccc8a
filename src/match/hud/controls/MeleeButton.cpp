#include "match/hud/controls/MeleeButton.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Movement.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT::Hud {

void MeleeButton::Start() {
    StartCoroutine(BindPlayer());
}

void MeleeButton::OnDestroy() {
    if (auto* agent = _player ? dynamic_cast<Gameplay::Model::DamageAgent*>(_player->DamageAgent.Get()) : nullptr) {
        agent->OnKnockDown.Unsubscribe({this, &MeleeButton::OnKnockDown});
    }
}

Engine::Task<> MeleeButton::BindPlayer() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    Bind(*VT::Player::My());
}

void MeleeButton::Bind(VT::Player& player) {
    if (_player.Get() != &player) {
        if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player.DamageAgent.Get())) {
            agent->OnKnockDown.Subscribe({this, &MeleeButton::OnKnockDown});
        }
    }
    _player = &player;
    _meleeBehaviourModel = player.GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    _playerArrowController = player.GetComponentInChildren<PlayerArrowContoller>(true);
    if (_playerArrowController) {
        _playerArrowController->ResetAbilityCircleColor();
    }
}

bool MeleeButton::Fighting() const {
    const GameSession* session = GameSession::Instance();
    const VT::Player* player = VT::Player::My();
    const auto* agent = player ? dynamic_cast<const Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
    return session && session->State.Get() == GameSessionState::InProgress && player &&
           (!agent || agent->RemainHealth.Get() > 0);
}

void MeleeButton::Update() {
    if (_meleeBehaviourModel) {
        // A taunt of the local player greys the staff too.
        const auto* attackState = _player ? _player->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
        Unavailable = attackState && attackState->IsBlockedByTaunt();
        _isStaffEnabled = !Unavailable && !_meleeBehaviourModel->IsBlocked() && _meleeBehaviourModel->CanAttack();
    }
}

void MeleeButton::ButtonPressed() {
    using Mode = AbilityJoystick::Mode;
    if (CurrentMode != Mode::Both) {
        std::string hint;
        if (CurrentMode == Mode::Tap) {
            hint = Localization::GetText("TUTORIAL_NOTIFY_TXT_TAP");
        } else if (CurrentMode == Mode::Drag) {
            hint = Localization::GetText("TUTORIAL_NOTIFY_TXT_DRAG");
        } else if (CurrentMode == Mode::Heal) {
            hint = Localization::GetText("TUTORIAL_NOTIFY_TXT_HEAL");
        }
        if (!hint.empty() && _joystickGroup) {
            _joystickGroup->ShowHint(hint);
        }
        ControlsNotices::PlaySound("tutorial_notification_wrong");
        return;
    }
    if (!Fighting()) {
        _isIconScaled = false;
        return;
    }
    _isIconScaled = true;
    if (!_meleeBehaviourModel && VT::Player::My()) {
        Bind(*VT::Player::My());
    }
    if (!_meleeBehaviourModel) {
        return;
    }
    const auto* movement = _player ? _player->GetComponent<Movement>() : nullptr;
    if (!_meleeBehaviourModel->CanAttack() || (movement && movement->IsAiming())) {
        ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"));
        return;
    }
    if (_playerArrowController) {
        _playerArrowController->ResetAbilityCircleColor();
        _playerArrowController->ShowAbilityCircle(true, 2 * _meleeBehaviourModel->Radius());
    }
    _isPressed = true;
}

void MeleeButton::ButtonUnPressed() {
    _isIconScaled = false;
    if (!_isPressed) {
        return;
    }
    _isPressed = false;
    if (_playerArrowController) {
        _playerArrowController->ShowAbilityCircle(false, 1);
    }
    if (!Fighting()) {
        return;
    }
    if (Unavailable) {
        ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"));
        return;
    }
    if (_meleeBehaviourModel) {
        _meleeBehaviourModel->Attack();
    }
}

void MeleeButton::OnDisable() {
    _isPressed = false;
    _isIconScaled = false;
}

void MeleeButton::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        ButtonUnPressed();
    }
}

void MeleeButton::OnApplicationPause(bool paused) {
    if (paused) {
        ButtonUnPressed();
    }
}

} // namespace VT::Hud
