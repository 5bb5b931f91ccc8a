/*
 * Turns a creature's movement into the animator's speed parameter: Start hashes its name, and
 * Update divides the distance moved since the last frame by the frame time, so 0.1 units in 0.02 s
 * writes 5.
 */
#include "match/presentation/avatar/CreatureAnimators.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace VT {

void CreatureSpeedAnimator::Start() {
    _speedHash = Engine::Animator::StringToHash(SpeedParameter);
}

void CreatureSpeedAnimator::Update() {
    const Engine::Vector3 position = transform().position();
    const float frame = Engine::Time::deltaTime();
    if (_lastPosition && frame > 0.0F) {
        if (Engine::Animator* animator = _animator.Get()) {
            animator->SetFloat(_speedHash, (position - *_lastPosition).magnitude() / frame);
        }
    }
    // Stored even when nothing was written, so the next distance covers one frame only.
    _lastPosition = position;
}

void WandererAnimator::SendTrigger(const std::string& name) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(name);
    }
}

void WandererAnimator::OnBurrowEnd() {
    gameObject().SetActive(false);
}

} // namespace VT
