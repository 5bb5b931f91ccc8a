#pragma once

// The sacrificial mark on every client: a mark effect on each marked unit, taken from a pool that all mark
// views of the client share, and at each counted hit the damage effect on the marked unit and the heal effect
// on whoever hit it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {
class ParticleSystem;
}

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::Abilities {

class SacrificialMarkAbility;

class SacrificialMarkView : public Engine::MonoBehaviour {
public:
    static constexpr std::size_t MAX_MARKS = 6;

    // Set by the template.
    Engine::Ref<SacrificialMarkAbility> _sacrificialMarkAbility;
    Engine::Ref<Engine::ParticleSystem> _damageParticles;
    Engine::Ref<Engine::ParticleSystem> _healParticles;
    // The template path of one mark effect.
    std::string _sacrificialMarkTemplate;
    Engine::Vector3 _spawnPosition{0, -1, 0};

    // The client's idle mark effects, last in first out (an idle one stays on the unit it last marked).
    static std::vector<Engine::Ref<Engine::ParticleSystem>>& SharedMarks();
    // The effect shown on the unit; null when it shows none of this view's marks.
    Engine::ParticleSystem* MarkOn(const Gameplay::Model::DamageAgent& unit) const;

    void MarkTarget(Gameplay::Model::DamageAgent* target);
    void UnmarkTarget(Gameplay::Model::DamageAgent* target);
    void TargetDamageReceived(Gameplay::Model::DamageAgent* target, Gameplay::Model::DamageAgent* attacker);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::ParticleSystem* NewMark(Engine::Transform* parent) const;

    struct Marked {
        Engine::Ref<Gameplay::Model::DamageAgent> Unit;
        Engine::Ref<Engine::ParticleSystem> Mark;
    };
    const Marked* Find(const Gameplay::Model::DamageAgent& unit) const;

    std::vector<Marked> _markedTargets;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
