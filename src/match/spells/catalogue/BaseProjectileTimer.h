#pragma once

// The on-screen countdown of a projectile: a background image and a circle whose fill runs from full to empty
// over the timer's duration. The match presentation's timers derive from it; the images are the template's.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>

namespace VT::Gameplay::Abilities::View {

class BaseProjectileTimer : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Image> _circle;

    // Shows both images, stores the duration and starts counting.
    virtual void StartTimer(float duration, std::uint32_t ownerId);
    // A run of duration of which duration - remainTime has already passed (one that began on the server).
    void StartTimer(float duration, std::uint32_t ownerId, float remainTime);
    // Stops, hides both images and fills the circle.
    virtual void CloseTimer();
    // Circle fill = 1 → 0 by time / duration.
    virtual void Tick(float time);
    virtual void ShowTimer();
    virtual void HideTimer();

    bool IsActive() const { return _isActive; }
    float Duration() const { return _duration; }
    float Elapsed() const { return _timer; }

protected:
    // The creation hook: the timer starts inactive and closed.
    void Awake() override;
    void Update() override;

    bool _isActive = false;
    float _duration = 0;
    float _timer = 0;
};

} // namespace VT::Gameplay::Abilities::View
