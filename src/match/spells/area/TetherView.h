#pragma once

// The look of a tether on every peer: links from the caster to the target, a particle at the caster, the
// range sprite under the caster (twice the card's reach across; green for the local player's side, red
// otherwise) and the tether's sound, drawn every frame while the tether is shown.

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

namespace Model {
class TetherAbility;
}

class TetherView : public Engine::MonoBehaviour {
public:
    // Set by the template.
    std::vector<Engine::Ref<Engine::LineRenderer>> _linksRenderers;
    Engine::Ref<Engine::ParticleSystem> _casterParticle;
    Engine::Ref<Engine::SpriteRenderer> _radiusDrawer;
    Engine::Ref<Engine::AudioEmitter> _soundEmitter;
    // The range sprite lies flat.
    Engine::Quaternion _rotation = Engine::Quaternion::Euler(90, 0, 0);

    virtual void SetParticle(bool value);

protected:
    // The tether shown (set by the derived view's template).
    virtual Model::TetherAbility* Tether() const = 0;
    // Once the card is known: subscribes to the tether's start and end.
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    // Every frame while shown, after the links: the derived view's own parts.
    virtual void Draw(Engine::Vector3 /*from*/, Engine::Vector3 /*to*/) {}

    void StartSound();
    void StopSound();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialise();

    bool _subscribed = false;
};

} // namespace VT::Gameplay::Abilities
