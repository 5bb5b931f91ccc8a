/*
 * Listens to the controls' hint event from Awake to OnDestroy and plays each accepted text as two
 * tween sequences running side by side, one on the group's alpha and one on the label's scale.
 */
#include "tutorial/battle/TutorialNotifier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/hud/controls/JoystickGroup.h"

namespace VT::Tutorial {

VT_DESCRIBE(TutorialNotifier) {}

void TutorialNotifier::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (Hud::JoystickGroup* controls = _joystickGroup.Get()) {
        controls->ShowHintText.Subscribe({this, &TutorialNotifier::ShowNotify});
    }
}

void TutorialNotifier::OnDestroy() {
    if (Hud::JoystickGroup* controls = _joystickGroup.Get()) {
        // Must name the same object and method as the subscription, or the event would keep
        // calling a destroyed notifier.
        controls->ShowHintText.Unsubscribe({this, &TutorialNotifier::ShowNotify});
    }
}

void TutorialNotifier::ShowNotify(std::string text) {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    // Alpha doubles as the busy flag, so the group has to start at 0 for a first notice to appear.
    if (!group || !_text || group->alpha() > 0) {
        return;
    }
    _text->setText(std::move(text));
    Engine::Transform& label = _text->transform();
    label.setLocalScale(Engine::Vector3::one * StartScale);
    group->setAlpha(0);
    auto fade = Engine::Tweens::NewSequence();
    fade->Append(Engine::Tweens::FadeTo(*group, 1, _showTime));
    fade->AppendInterval(_duration);
    fade->Append(Engine::Tweens::FadeTo(*group, 0, _hideTime));
    // With the defaults the pulse ends after 0.4 s, inside the 0.5 s fade-in; the whole notice
    // takes 3 s.
    auto pulse = Engine::Tweens::NewSequence();
    pulse->Append(Engine::Tweens::ScaleTo(label, _textSize1, _textTime1));
    pulse->Append(Engine::Tweens::ScaleTo(label, _textSize2, _textTime2));
    pulse->Append(Engine::Tweens::ScaleTo(label, _textSize3, _textTime3));
}

} // namespace VT::Tutorial
