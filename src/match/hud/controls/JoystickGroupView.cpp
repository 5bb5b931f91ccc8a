#include "match/hud/controls/JoystickGroupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <algorithm>
#include <cmath>

namespace VT::Hud {

float JoystickGroupView::GetWaitTime() {
    const float wait = _cooldownTimer;
    _cooldownTimer += CooldownTime;
    return wait;
}

int JoystickGroupView::CountdownSeconds() const {
    if (CooldownTime <= 0) {
        return 0;
    }
    return static_cast<int>(std::floor(std::fmod(_cooldownTimer, CooldownTime) + 1));
}

void JoystickGroupView::Start() {
    _joystickGroup = GetComponent<JoystickGroup>();
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnSpellInterrupted.Subscribe({this, &JoystickGroupView::OnChannelingSpellInterrupted});
    }
    SetTouchable(false);
    StartCoroutine(WaitForPlayer());
}

void JoystickGroupView::OnDestroy() {
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnSpellInterrupted.Unsubscribe({this, &JoystickGroupView::OnChannelingSpellInterrupted});
    }
    UnsubscribePlayer();
}

void JoystickGroupView::UnsubscribePlayer() {
    if (VT::Player* player = _player.Get()) {
        if (auto* crystals = player->GetComponent<ObjectiveCrystals>()) {
            crystals->OnExtraAbilityShow.Unsubscribe({this, &JoystickGroupView::OnGotExtraAbility});
        }
    }
    _player = nullptr;
}

void JoystickGroupView::OnGotExtraAbility(float time) {
    if (_extraCountdown.IsRunning()) {
        StopCoroutine(_extraCountdown);
    }
    ControlsNotices::PlaySound("interface_button_app");
    const JoystickGroup* group = _joystickGroup.Get();
    if (AbilityJoystick* extra = group ? group->ExtraAbilityJoystick() : nullptr) {
        extra->transform().setLocalScale(Engine::Vector3::one);
    }
    _extraCountdown = StartCoroutine(ExtraCountdown(time));
}

Engine::Task<> JoystickGroupView::ExtraCountdown(float time) {
    bool warned = false;
    float t = time;
    while (t >= 0) {
        const JoystickGroup* group = _joystickGroup.Get();
        AbilityJoystick* extra = group ? group->ExtraAbilityJoystick() : nullptr;
        if (extra && extra->Button()) {
            extra->Button()->SetFillAmount(t / ExtraFillPeriod);
        }
        co_await Engine::NextFrame();
        t -= Engine::Time::deltaTime();
        if (!warned && t <= ExtraEndingWarning && extra && extra->gameObject().activeSelf()) {
            warned = true;
            ControlsNotices::PlaySound("interface_button_disapp");
        }
    }
}

void JoystickGroupView::OnChannelingSpellInterrupted() {
    ControlsNotices::PlaySound("SpellInterrupted");
}

void JoystickGroupView::SetTouchable(bool value) {
    if (_panel) {
        _panel->setBlocksRaycasts(value);
    }
}

bool JoystickGroupView::Touchable() const {
    return _panel && _panel->blocksRaycasts();
}

Engine::Task<> JoystickGroupView::WaitForPlayer() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    _player = VT::Player::My();
    if (auto* crystals = _player->GetComponent<ObjectiveCrystals>()) {
        crystals->OnExtraAbilityShow.Subscribe({this, &JoystickGroupView::OnGotExtraAbility});
    }
    while (!GameSession::Instance() || GameSession::Instance()->State.Get() == GameSessionState::Created) {
        co_await Engine::NextFrame();
    }
    if (VT::Player* player = VT::Player::My(); player && !player->IsFirstConnection()) {
        _touchableWhileAlive = true;
    }
    co_await Engine::WaitForSeconds(FirstWait);
    if (!VT::Player::My()) {
        co_return;
    }
    co_await Engine::WaitForSeconds(SecondWait);
    _touchableWhileAlive = true;
}

void JoystickGroupView::Update() {
    if (_cooldownTimer > 0) {
        _cooldownTimer = std::max(0.0F, _cooldownTimer - Engine::Time::deltaTime());
    }
    if (_touchableWhileAlive) {
        const VT::Player* player = VT::Player::My();
        SetTouchable(player && player->IsAlive());
    }
}

} // namespace VT::Hud
