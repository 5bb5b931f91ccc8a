/*
 * Runs the countdown as a coroutine that Activate starts and that finishes in End. While it runs,
 * the number, ring and background are shown and the tap prompt is off; End swaps them back and
 * then raises OnEndTimer. Every UI piece is optional and is skipped when unset.
 */
#include "tutorial/battle/HelperBoxTimer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace VT::Tutorial {

VT_DESCRIBE(HelperBoxTimer) {}

void HelperBoxTimer::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void HelperBoxTimer::Activate() {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(1);
    }
    if (gameObject().activeInHierarchy()) {
        // A second start restarts the count rather than running two.
        StopCoroutine(_countdown);
        _countdown = StartCoroutine(Countdown());
    }
}

void HelperBoxTimer::Deactivate() {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
    }
}

Engine::Task<> HelperBoxTimer::Countdown() {
    if (_tapText) {
        _tapText->setEnabled(false);
    }
    if (_backgroundImage) {
        _backgroundImage->setEnabled(true);
    }
    if (_timerText) {
        _timerText->setText(std::to_string(_time));
    }
    if (_fillImage) {
        _fillImage->setFillAmount(1);
    }
    // Taken once, so a change to _time during the count cannot distort the ring. With _time at 0
    // the loop is skipped, which also avoids dividing by zero.
    const auto full = static_cast<float>(_time);
    float left = full;
    auto shown = static_cast<std::int64_t>(std::ceil(left));
    while (shown > 0) {
        co_await Engine::WaitForNextFrame();
        // Unscaled time keeps the count going when the game's time scale is slowed or zero.
        left -= Engine::Time::unscaledDeltaTime();
        // Rounding up keeps "3" on screen from 3.0 down to just above 2.0, and the text is
        // rewritten only when the whole number changes.
        if (const auto up = static_cast<std::int64_t>(std::ceil(left)); up != shown) {
            shown = up;
            if (_timerText) {
                _timerText->setText(std::to_string(shown));
            }
        }
        if (_fillImage) {
            _fillImage->setFillAmount(left / full);
        }
    }
    End();
}

void HelperBoxTimer::End() {
    if (_timerText) {
        _timerText->setText("");
    }
    if (_fillImage) {
        _fillImage->setFillAmount(0);
    }
    if (_backgroundImage) {
        _backgroundImage->setEnabled(false);
    }
    if (_tapText) {
        _tapText->setEnabled(true);
    }
    // Raised last, so listeners find the tap prompt already on.
    OnEndTimer.Invoke();
}

} // namespace VT::Tutorial
