#pragma once

// The chain lightning's presentation on every peer, on the bolt's object: the range around the bolt tinted
// for friend or foe, a bolt head flying each jump over the same time the server waits, an impact burst where
// it lands, and the end. It records what it shows in Shown (the headless build draws nothing).

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class ChainLightningProjectileModel;

class ChainLightningView : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ChainLightningView);

public:
    Engine::Ref<Engine::ParticleSystem> _explodeParticle;
    Engine::Ref<Engine::ParticleSystem> _headOfLighting;
    Engine::Ref<Engine::Collider> _headCollider;
    Engine::Ref<Engine::GameObject> _radiusVisuals;
    std::string _impactSound;
    std::string _firstImpactSound;
    std::string _jumpSound;
    Engine::AnimationCurve _animationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    // What the view showed, in order ("start enemy", "jump", "impact first", "impact", "end").
    std::vector<std::string> Shown;
    int TargetCount() const { return _targetCount; }

    // The view's parts on the bolt's object.
    static void BuildOn(Engine::GameObject& root);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnChainStart();
    void OnAttackTarget(std::uint32_t start, std::uint32_t target);
    void OnChainEnd();
    void OnBreakChain(DestroyData data);
    void BreakChain(bool firstDamage);
    Engine::Task<> AttackTarget(Engine::Ref<Engine::Transform> from, Engine::Ref<Engine::Transform> to,
                                bool firstDamage);
    void Subscribe(bool on);

    int _targetCount = 0;
    float _mainLightningSpeed = 0;
    Engine::Ref<ChainLightningProjectileModel> _projectile;
    std::optional<Engine::TaskHandle> _jump;
    Engine::Ref<Engine::Transform> _newTargetTransform;
    Engine::Ref<Engine::Transform> _prevTargetTransform;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
