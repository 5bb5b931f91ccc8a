/*
 * Counts Update calls until a second of delta time has gathered, then folds the count into the
 * extremes and writes all three to the text.
 */
#include "core/scene/FPSMeter.h"

#include "core/util/TextFormat.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

void FPSMeter::Awake() {
    _text = GetComponent<Engine::Text>();
}

void FPSMeter::SetActive(bool active) {
    gameObject().SetActive(active);
}

void FPSMeter::Update() {
    _elapsedTime += Engine::Time::deltaTime();
    ++_elapsedFrames;
    if (_elapsedTime < 1.0F) {
        return;
    }
    // Subtracting keeps the overshoot: a second that closes at 1.02 starts the next one at 0.02.
    _elapsedTime -= 1.0F;
    if (!_maxFPS || *_maxFPS < _elapsedFrames) {
        _maxFPS = _elapsedFrames;
    }
    if (!_minFPS || *_minFPS > _elapsedFrames) {
        _minFPS = _elapsedFrames;
    }
    if (Engine::Text* text = _text.Get()) {
        text->setText(VT::TryFormatValues("{0} FPS -- Max: {1} - Min: {2}", _elapsedFrames, _maxFPS.value_or(-1),
                                          _minFPS.value_or(-1))
                          .value_or(std::string()));
    }
    _elapsedFrames = 0;
}
