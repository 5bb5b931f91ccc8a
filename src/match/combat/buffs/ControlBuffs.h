#pragma once

// Stuns, roots, silences, control and melee blocks, cast breakers, the astral state, knock-backs, the body
// lock, fear and taunt. Most are markers: what they do is the kinds they report while active; some also act
// once at activation, and fear and taunt move the avatar every physics step while they last.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "match/combat/BuffBase.h"

#include <cstdint>

namespace Engine {
class Rigidbody;
class Transform;
} // namespace Engine

namespace VT {
class Movement;
}

namespace VT::DataContainers {
class PushBuffData;
}

namespace VT::Gameplay::Model::Modifiers::Experimental {

// What a status buff does to the carrier's casts at each activation.
enum class CastBreak { None, All, AllButRush };

// Breaks the casts of the avatar whose modifiers these are; nothing without a hand.
void BreakCasts(ModifiersBehaviour& carrier, CastBreak mode);

// A buff that reports the kinds K while active and breaks casts as Break says at each activation.
template <CastBreak Break, class... K> class StatusBuff : public BuffBase, public K... {
public:
    explicit StatusBuff(const ModifierArgs& args) : BuffBase(args, KindsOf<K..., IBuffElement>()) {}
    void OnActivate(const ModifierMessage& message) override {
        BuffBase::OnActivate(message);
        if constexpr (Break != CastBreak::None) {
            BreakCasts(*_modifiersBehaviour, Break);
        }
    }
};

class StunBuff final : public StatusBuff<CastBreak::All, IControlDisable, ICastDisable, IMoveDisable> {
    using StatusBuff::StatusBuff;
};
class RootBuff final : public StatusBuff<CastBreak::None, IMoveDisable> {
    using StatusBuff::StatusBuff;
};
class SilenceBuff final : public StatusBuff<CastBreak::AllButRush, ICastDisable> {
    using StatusBuff::StatusBuff;
};
class BlockControlBuff final : public StatusBuff<CastBreak::All, IControlDisable, ICastDisable> {
    using StatusBuff::StatusBuff;
};
class BlockMeleeBuff final : public StatusBuff<CastBreak::None, IMeleeDisable> {
    using StatusBuff::StatusBuff;
};
class CastBreakerBuff final : public StatusBuff<CastBreak::All> {
    using StatusBuff::StatusBuff;
};
class AstralBuff final : public StatusBuff<CastBreak::None, IAstral> {
    using StatusBuff::StatusBuff;
};

// Pushes a living avatar away from the sender at each activation (the impulse counts on the server only).
class PushBuff final : public BuffBase, public ICastDisable {
public:
    explicit PushBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;

private:
    const DataContainers::PushBuffData* _data;
};

// Holds the carrier's body still while active; afterwards it moves freely again except for its height and
// its tilt about the horizontal axes.
class PhysicLockerBuff final : public BuffBase {
public:
    explicit PhysicLockerBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidBidy;
};

// Runs the carrier away from the sender around a circle, out of control.
class FearBuff final : public BuffBase, public IFearBuff, public ICastDisable {
public:
    explicit FearBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    // The turning sense: true when the sum of the ids, the carrier's remaining health and the level is even.
    bool DoMagic(const ModifierMessage& message) const;
    float TurningRadius() const { return _radius; }

private:
    void OnFixedUpdate(float fixedDeltaTime);

    Engine::Ref<Movement> _movement;
    Engine::Vector3 _direction;
    bool _clockwise = false;
    float _radius = 1;
    float _circleProgress = 0;
    bool _active = false;
};

// Walks the carrier toward the sender until it is within FollowDistance, out of control.
class MovementTauntBuff final : public BuffBase, public IFearBuff, public ICastDisable {
public:
    explicit MovementTauntBuff(const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;

private:
    void OnFixedUpdate(float fixedDeltaTime);

    Engine::Ref<Movement> _movement;
    Engine::Ref<Engine::Transform> _senderTransform;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Vector3 _direction;
    float _followDistance = 1;
    bool _active = false;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
