/*
 * Guides the player's touches with an animated finger, two one-time touch reports and a card
 * label. The finger's component turns its animator off on a press and back on through a delayed
 * task after the release, while its stored bool parameters are written again at each release. The
 * touch checker sends its reports to the EventManager and disables itself after each one. The
 * label is looked up from the joystick's current ability when its component is enabled.
 */
#include "tutorial/battle/TouchHints.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Text.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/spells/AbilityModel.h"
#include "tutorial/battle/EventManager.h"

#include <algorithm>

namespace VT::Tutorial {

VT_DESCRIBE(HintFingerStarter) {}
VT_DESCRIBE(TutorialTouchChecker) {}
VT_DESCRIBE(TutorialAbilityTypeShower) {}

std::shared_ptr<Engine::AnimatorController> HintFingerStarter::FingerMoves() {
    auto controller = std::make_shared<Engine::AnimatorController>("HintFinger");
    controller->AddParameter(std::string(DragBool), Engine::AnimatorControllerParameterType::Bool);
    Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.defaultState = std::string(TapState);
    Engine::AnimatorState& tap = layer.AddState(std::string(TapState), 1.0F, true);
    // Both transitions test the same bool, one for true and one for false, so setting DragBool
    // moves the finger to the drag and clearing it brings the tap back.
    tap.AddTransition(std::string(DragState)).AddCondition(Engine::AnimatorConditionMode::If, 0, std::string(DragBool));
    Engine::AnimatorState& drag = layer.AddState(std::string(DragState), 1.5F, true);
    drag.AddTransition(std::string(TapState))
        .AddCondition(Engine::AnimatorConditionMode::IfNot, 0, std::string(DragBool));
    return controller;
}

void HintFingerStarter::OnEnable() {
    if (_animator) {
        _animator->setEnabled(true);
    }
}

void HintFingerStarter::OnDisable() {
    Rest();
}

// The finger stops at its default pose.
void HintFingerStarter::Rest() {
    // This also cancels a Restart still waiting, so a new press within the delay keeps the finger
    // still.
    StopAllCoroutines();
    if (_animator) {
        _animator->setEnabled(false);
        _animator->Rebind();
    }
}

void HintFingerStarter::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    // A press while the button is moving its card leaves the finger as it is.
    if (_abilityButton && _abilityButton->IsMoving) {
        return;
    }
    Rest();
}

void HintFingerStarter::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    // An earlier Restart is dropped first, so the delay counts from the latest release and only
    // one restart is pending.
    StopAllCoroutines();
    StartCoroutine(Restart());
    if (_animator) {
        for (const AnimatorBoolParameter& parameter : _animatorBoolParameters) {
            _animator->SetBool(parameter.Name, parameter.Value);
        }
    }
}

Engine::Task<> HintFingerStarter::Restart() {
    co_await Engine::WaitForSeconds(RestartDelay);
    if (_abilityButton) {
        // The button may be destroyed during the wait; the copied Ref then reads as empty and ends
        // it.
        Engine::WaitUntil swapped([button = _abilityButton] { return !button || !button->IsMoving; });
        co_await swapped;
    }
    if (_animator) {
        _animator->setEnabled(true);
    }
}

void HintFingerStarter::SetActive(bool shown) {
    // When the animator sits on this same object, only the component is switched, and the object
    // with its other components stays active.
    if (_animator && &_animator->gameObject() != &gameObject()) {
        _animator->gameObject().SetActive(shown);
    }
    setEnabled(shown);
}

void HintFingerStarter::SetTrueBoolAnimator(std::string name) {
    if (_animator) {
        _animator->SetBool(name, true);
    }
    const auto found = std::find_if(_animatorBoolParameters.begin(), _animatorBoolParameters.end(),
                                    [&name](const AnimatorBoolParameter& parameter) { return parameter.Name == name; });
    // An existing entry is updated in place, so calls through here keep one entry per name.
    if (found != _animatorBoolParameters.end()) {
        found->SetValue(true);
    } else {
        _animatorBoolParameters.push_back({std::move(name), true});
    }
}

void HintFingerStarter::SetAsLastSibling() {
    transform().SetAsLastSibling();
}

void TutorialTouchChecker::SetTapMode() {
    setEnabled(true);
    _tapMode = true;
}

void TutorialTouchChecker::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
    // The flag outlives the disabling below: when SetTapMode enables the component again, a later
    // drag is not reported a second time.
    if (_firstTouch || !isActiveAndEnabled()) {
        return;
    }
    if (EventManager* hub = EventManager::Instance()) {
        hub->ProlongedFire("FirstTouch");
    }
    _firstTouch = true;
    setEnabled(false);
}

void TutorialTouchChecker::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    if (!_tapMode || !isActiveAndEnabled()) {
        return;
    }
    // One tap uses up the request; the next report needs another SetTapMode call.
    _tapMode = false;
    if (EventManager* hub = EventManager::Instance()) {
        hub->ProlongedFire("Tap");
    }
    setEnabled(false);
}

std::string_view TutorialAbilityTypeShower::LabelOf(std::string_view cardId) {
    if (cardId == "200005") {
        return "<#B1E4FF>Slow</color>";
    }
    if (cardId == "200013" || cardId == "tutorial_fireball") {
        return "<#FF3B3B>Damage</color>";
    }
    if (cardId == "200003") {
        return "<#FE8D1D>Control</color>";
    }
    if (cardId == "200012") {
        return "<#FFEE00>Shield</color>";
    }
    return "<#fff>Unknown</color>";
}

void TutorialAbilityTypeShower::OnEnable() {
    if (!text) {
        return;
    }
    const Gameplay::Abilities::AbilityModel* ability = abilityJoystick ? abilityJoystick->Ability.Get() : nullptr;
    // The id may be a temporary, which lives until this statement ends, and LabelOf returns views
    // of literals, so nothing dangles. Without a joystick or ability the label reads Unknown. A
    // card swapped in later does not change the text until the next enabling.
    text->setText(std::string(LabelOf(ability ? ability->DataId.Get() : std::string())));
}

} // namespace VT::Tutorial
