#include "tutorial/battle/TutorialTapChecker.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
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
    if (TutorialTapChecker* live = Instance(); live && live != this) {
        KLogger::LogError("Duplicate instance of TutorialTapChecker singleton!");
    } else {
        *_instance = this;
    }
    if (graphic) {
        graphic->setEnabled(false);
    }
}

void TutorialTapChecker::OnDestroy() {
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
    if (delay <= 0) {
        // No countdown: the gate waits for the tap at once rather than never arming.
        _delay = 0;
        StartWaiting();
        return;
    }
    if (_progressImage) {
        _progressImage->setFillAmount(0);
    }
    _time = static_cast<int>(delay);
    if (_timerText) {
        _timerText->gameObject().SetActive(true);
        _timerText->setText(std::to_string(_time));
    }
    _delay = delay;
    _fullDelay = delay;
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
    if (_delay <= 0) {
        return;
    }
    _delay -= Engine::Time::fixedDeltaTime();
    const int whole = static_cast<int>(_delay);
    if (whole != _time && _time != 0) {
        _time = whole;
        if (_timerText) {
            _timerText->setText(std::to_string(whole + 1));
        }
    }
    if (_progressImage) {
        _progressImage->setFillAmount(1 - _delay / _fullDelay);
    }
    if (_delay <= 0) {
        StartWaiting();
    }
}

void TutorialTapChecker::StartWaiting() {
    if (_timerText) {
        _timerText->gameObject().SetActive(false);
    }
    if (_tapToContinueGroup) {
        Engine::Tweens::FadeTo(*_tapToContinueGroup, 1, 1);
    }
    _isWaitingTap = true;
}

void TutorialTapChecker::OnPointerDown(Engine::PointerEventData&) {
    if (!_isWaitingTap) {
        return;
    }
    if (_tapToContinueGroup) {
        Engine::Tweens::FadeTo(*_tapToContinueGroup, 0, 1);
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
