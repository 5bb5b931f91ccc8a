#pragma once

// The mirror projectile's countdown: while it runs it leaves its parent so it stays where it was shown,
// colours its circle by friend or foe of the projectile's owner and turns its background once around over
// the duration; closed, it returns to its parent, place and rotation.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"

namespace VT::Gameplay::Abilities::View {

class MirrorProjectileTimer : public BaseProjectileTimer {
public:
    Engine::Color _allyColor;
    Engine::Color _enemyColor;

    void StartTimer(float duration, std::uint32_t ownerId) override;
    void CloseTimer() override;
    void Tick(float time) override;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Transform> _parent;
    Engine::Quaternion _startBackgroundRotation = Engine::Quaternion::identity;
    Engine::Vector3 _startPosition;
};

} // namespace VT::Gameplay::Abilities::View
