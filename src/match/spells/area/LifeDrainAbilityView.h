#pragma once

// The life drain's tether on every client: links from the caster to the target, a particle at each end, the
// range sprite under the caster (green for the local player's side, red otherwise, twice the card's reach
// across) and the tether's sound, shown from the tether's start to its end.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace Engine {
class AudioEmitter;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
} // namespace Engine

namespace VT::Gameplay::Abilities {

class LifeDrainAbility;

class LifeDrainAbilityView : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::Ref<LifeDrainAbility> _ability;
    std::vector<Engine::Ref<Engine::LineRenderer>> _linksRenderers;
    Engine::Ref<Engine::ParticleSystem> _casterParticle;
    Engine::Ref<Engine::ParticleSystem> _targetParticle;
    Engine::Ref<Engine::SpriteRenderer> _radiusDrawer;
    Engine::Ref<Engine::AudioEmitter> _soundEmitter;
    // The range sprite lies flat.
    Engine::Quaternion _rotation = Engine::Quaternion::Euler(90, 0, 0);

    void Activate(bool active);
    void SetParticle(bool value);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialise();

    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
