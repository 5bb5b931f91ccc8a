/*
 * Turns a long press on a card into its hint and takes the hint away again. OnPointerDown starts
 * HoldTimer, which adds up frame time; ShowHint then fills in the texts and starts Hider. Both
 * coroutines poll Held, so a drag or a release stops the count as well as the display.
 */
#include "match/hud/controls/AbilityHint.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/spells/AbilityModel.h"

namespace VT::Hud {

using AbilityModel = Gameplay::Abilities::AbilityModel;

void AbilityHint::Awake() {
    _abilityJoystick = GetComponent<AbilityJoystick>();
    _abilityButton = GetComponent<AbilityButton>();
    if (!_joystick) {
        _joystick = GetComponent<JoystickModel>();
    }
    if (JoystickModel* surface = _joystick.Get()) {
        surface->OnPointerDownEvent.Subscribe({this, &AbilityHint::OnPointerDown});
    }
    ShowHint(false);
}

void AbilityHint::OnDestroy() {
    if (JoystickModel* surface = _joystick.Get()) {
        surface->OnPointerDownEvent.Unsubscribe({this, &AbilityHint::OnPointerDown});
    }
}

void AbilityHint::OnDisable() {
    ShowHint(false);
}

bool AbilityHint::Held() const {
    return _joystick && !_joystick->IsDragging() && _abilityJoystick && _abilityJoystick->Pressed();
}

void AbilityHint::OnPointerDown() {
    const JoystickGroup* group = _joystickGroup.Get();
    // The group must already have made this joystick its active one when the event arrives;
    // otherwise the press is ignored.
    if (!group || !_abilityJoystick || group->ActiveJoystick() != _abilityJoystick.Get()) {
        return;
    }
    // Leaves one count at a time; an older one would go on from the earlier press and show the
    // hint too soon.
    if (_timer.IsRunning()) {
        StopCoroutine(_timer);
    }
    _timer = StartCoroutine(HoldTimer());
}

Engine::Task<> AbilityHint::HoldTimer() {
    float held = 0;
    while (_joystickGroup && held < _joystickGroup->AbilityHintTimer) {
        if (!Held()) {
            ShowHint(false);
            co_return;
        }
        held += Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    ShowHint(true);
}

void AbilityHint::ShowHint(bool show) {
    const AbilityModel* card = _abilityButton ? _abilityButton->Ability() : nullptr;
    // Hiding works without a card, but showing needs one with data, which the text lines below use
    // unchecked.
    if (show && (!card || !card->Data())) {
        return;
    }
    if (_abilityHint) {
        _abilityHint->SetActive(show);
    }
    if (!show) {
        return;
    }
    if (_abilityHintName) {
        _abilityHintName->setText(Localization::GetText(card->Data()->NameId()));
    }
    if (_abilityHintDescription) {
        _abilityHintDescription->setText(Localization::GetText(card->Data()->Description()));
    }
    StartCoroutine(Hider());
}

Engine::Task<> AbilityHint::Hider() {
    while (Held()) {
        co_await Engine::NextFrame();
    }
    ShowHint(false);
}

bool AbilityHint::Shown() const {
    return _abilityHint && _abilityHint->activeSelf();
}

} // namespace VT::Hud
