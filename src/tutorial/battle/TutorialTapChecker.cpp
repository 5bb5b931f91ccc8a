/*
 * Runs the tap gate as a small state machine: Activate shows the object and starts the countdown,
 * FixedUpdate runs it down, StartWaiting opens the gate, and OnPointerDown fires the stored key
 * and hides the object again. _delay above zero means counting and _isWaitingTap means open; taps
 * count only in the second state. Scene references are tested before each use, so a gate lacking
 * its label, ring or prompt still works.
 */
#include "tutorial/battle/TutorialTapChecker.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/localization/LocalizationCulture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tutorial/battle/EventManager.h"

#include <utility>

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<TutorialTapChecker>> TutorialTapChecker::_instance =
    ResetUtility::Register<TutorialTapChecker, Engine::Ref<TutorialTapChecker>>("Instance");

VT_DESCRIBE(TutorialTapChecker) {
    t.Field<&TutorialTapChecker::_instance>("Instance").Private();
}

void TutorialTapChecker::Start() {
    // The first live instance keeps the slot; a later one logs the error but still goes through
    // the setup below.
    if (TutorialTapChecker* live = Instance(); live && live != this) {
        KLogger::LogError("Duplicate instance of TutorialTapChecker singleton!");
    } else {
        *_instance = this;
    }
    if (!graphic) {
        graphic = GetComponent<Engine::Image>();
    }
    if (graphic) {
        graphic->setEnabled(false);
    }
    if (_timerTransform) {
        _timerTransform->setLocalScale({0, 0, 0});
    }
    // Cyrillic lines sit taller in the prompt's font, as in the message box.
    if (_text) {
        _text->setLineSpacing(DeviceLanguage() == "ru" ? -6.0F : 0.0F);
    }
}

void TutorialTapChecker::ScaleRing(float scale) {
    if (_timerTransform) {
        Engine::Tweens::ScaleTo(*_timerTransform, scale, RingScaleTime);
    }
}

void TutorialTapChecker::OnDestroy() {
    // A duplicate that is destroyed must not clear the slot held by the live gate.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void TutorialTapChecker::Activate(float delay) {
    gameObject().SetActive(true);
    if (graphic) {
        graphic->setEnabled(true);
    }
    _isWaitingTap = false;
    // This path returns early, so _onStartTimer is not invoked for a gate without a countdown.
    if (delay <= 0) {
        // No countdown: the gate waits for the tap at once rather than never arming.
        _delay = 0;
        StartWaiting();
        return;
    }
    ScaleRing(1);
    if (_progressImage) {
        // Ends a fill left from an earlier arming, which would otherwise write the same amount as
        // the new one.
        Engine::Tweens::Kill(_progressImage.Get());
        _progressImage->setFillAmount(0);
        // The ring fills with the time gone, not eased.
        Engine::Tweens::FillTo(*_progressImage, 1, delay)->SetEase(Engine::Ease::Linear);
    }
    // Whole seconds, cut rather than rounded: a delay of 2.5 first shows "2".
    _time = static_cast<int>(delay);
    if (_timerText) {
        _timerText->gameObject().SetActive(true);
        _timerText->setText(std::to_string(_time));
    }
    _delay = delay;
    _onStartTimer.Invoke();
}

void TutorialTapChecker::Activate(std::string trigger) {
    Activate(std::move(trigger), DefaultDelay);
}

void TutorialTapChecker::Activate(std::string trigger, float delay) {
    Activate(delay);
    key = std::move(trigger);
}

void TutorialTapChecker::FixedUpdate() {
    // Also keeps StartWaiting from running again on every later step once the countdown is over.
    if (_delay <= 0) {
        return;
    }
    _delay -= Engine::Time::fixedDeltaTime();
    const int whole = static_cast<int>(_delay);
    // The label shows the started second, hence the + 1. From 3, the first step gives whole 2 and
    // keeps "3"; below 2 it shows "2", below 1 "1". _time is then 0, which ends the updates, so
    // "0" never replaces the "1".
    if (whole != _time && _time != 0) {
        _time = whole;
        if (_timerText) {
            _timerText->setText(std::to_string(whole + 1));
        }
    }
    if (_delay <= 0) {
        StartWaiting();
    }
}

void TutorialTapChecker::StartWaiting() {
    if (_timerText) {
        _timerText->gameObject().SetActive(false);
    }
    ScaleRing(0);
    if (_tapToContinueGroup) {
        const Engine::Ref<Engine::CanvasGroup> group = _tapToContinueGroup;
        Engine::Tweens::FadeTo(*group, 1, PromptFadeTime)->OnComplete([group] {
            // The callback runs a full fade later, so it holds its own reference and tests it
            // again.
            if (group) {
                Engine::Tweens::FadeTo(*group, PromptRestAlpha, PromptFadeTime);
            }
        });
    }
    _isWaitingTap = true;
}

void TutorialTapChecker::OnPointerDown(Engine::PointerEventData&) {
    if (!_isWaitingTap) {
        return;
    }
    if (_tapToContinueGroup) {
        // The prompt's settling fade would hold it on screen.
        Engine::Tweens::Kill(_tapToContinueGroup.Get());
        Engine::Tweens::FadeTo(*_tapToContinueGroup, 0, PromptFadeTime);
    }
    _isWaitingTap = false;
    gameObject().SetActive(false);
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire(key);
    }
    if (graphic) {
        graphic->setEnabled(false);
    }
}

} // namespace VT::Tutorial
