#pragma once

// The small radial timer above a spell object: started by its owner with a duration (or with the time that
// is left of a run that began earlier on the server) and closed by it; the circle's fill runs from 1 to 0.
// The headless form keeps the run's state; a screen shows it.

#include "engine/core/MonoBehaviour.h"

#include <cstdint>

namespace VT {

class BaseProjectileTimer : public Engine::MonoBehaviour {
public:
    virtual void StartTimer(float duration, std::uint32_t ownerId);
    // A run of duration of which duration - remainTime has already passed.
    void StartTimer(float duration, std::uint32_t ownerId, float remainTime);
    virtual void CloseTimer();

    bool IsActive() const { return _isActive; }
    float Duration() const { return _duration; }
    float Elapsed() const { return _timer; }
    // 1 when full, 0 when the run is over.
    float Fill() const { return _fill; }

protected:
    void Awake() override;
    void Update() override;
    virtual void Tick(float time);

private:
    bool _isActive = false;
    float _duration = 0.0F;
    float _timer = 0.0F;
    float _fill = 1.0F;
};

} // namespace VT
