/*
 * Polls the height of a zone and passes changes on to OnChange, which derived classes implement.
 * Start and OnEnable report the current height without waiting, and OnEnable switches the
 * component off when no zone is found. Update reports later changes, spaced by a timer.
 */
#include "match/arena/LavaPositionChangedHandler.h"

#include "core/util/CommonExtensions.h"
#include "engine/core/QualitySettings.h"
#include "engine/time/Time.h"
#include "match/arena/BaseLava.h"

namespace VT {

float LavaPositionChangedHandler::UpdateIntervalFor(int qualityLevel) {
    if (qualityLevel <= 0) {
        return 0.05F;
    }
    return qualityLevel == 1 ? 0.03F : 0.001F;
}

bool LavaPositionChangedHandler::FindLava() {
    if (!_baseLava) {
        _baseLava = GetComponent<BaseLava>();
    }
    return _baseLava.Get() != nullptr;
}

void LavaPositionChangedHandler::Start() {
    if (FindLava()) {
        _lastPos = _baseLava->Position();
        OnChange(_lastPos);
    }
    _timeToUpdate = UpdateIntervalFor(Engine::QualitySettings::GetQualityLevel());
}

void LavaPositionChangedHandler::OnEnable() {
    if (!FindLava()) {
        setEnabled(false);
        return;
    }
    _lastPos = _baseLava->Position();
    OnChange(_lastPos);
}

void LavaPositionChangedHandler::Update() {
    if (_timer > 0) {
        _timer -= Engine::Time::deltaTime();
        if (_timer > 0) {
            return;
        }
    }
    const BaseLava* lava = _baseLava.Get();
    if (!lava) {
        return;
    }
    const float height = lava->Position();
    // _lastPos moves only with a report, so small steps add up until the difference counts, and a
    // change during the wait is picked up after it.
    if (CommonExtensions::Approximately(height, _lastPos)) {
        return;
    }
    _lastPos = height;
    OnChange(height);
    _timer = _timeToUpdate;
}

} // namespace VT
