#pragma once

// The trap's countdown: the base timer with a clock hand that turns once around over the duration, and on past
// it while the trap waits; closed, the hand is back where it started.

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"

namespace Engine {
class Image;
}

namespace VT::Gameplay::Abilities::View {

class TrapProjectileTimer : public BaseProjectileTimer {
public:
    Engine::Ref<Engine::Image> _arrow;

    void CloseTimer() override;
    void Tick(float time) override;
    void ShowTimer() override;
    void HideTimer() override;

protected:
    void Awake() override;

private:
    Engine::Quaternion _startArrowRotation = Engine::Quaternion::identity;
};

} // namespace VT::Gameplay::Abilities::View
