#pragma once

// The arena's wandering creatures animated by their own pace: "Speed" is the distance walked since the last
// frame over the frame's time.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>

namespace Engine {
class Animator;
}

namespace VT {

// What both creatures share: the controller and the pace.
class CreatureSpeedAnimator : public Engine::MonoBehaviour {
public:
    static constexpr const char* SpeedParameter = "Speed";

    Engine::Ref<Engine::Animator> _animator;

protected:
    CreatureSpeedAnimator() = default;
    void Start() override;
    void Update() override;

private:
    int _speedHash = 0;
    std::optional<Engine::Vector3> _lastPosition;
};

// The beast's animator; its trigger and burrow end serve the controller's own events.
class WandererAnimator final : public CreatureSpeedAnimator {
public:
    void SendTrigger(const std::string& name);
    // The burrow has ended: the creature is gone.
    void OnBurrowEnd();
};

// The lizard's animator.
class HedgehogAnimator final : public CreatureSpeedAnimator {
public:
    void OnBurrow() {}
};

} // namespace VT
