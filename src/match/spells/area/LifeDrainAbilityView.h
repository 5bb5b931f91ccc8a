#pragma once

// The life drain's tether on every client, from the tether's start to its end, with a particle at the
// target besides the tether's common look.

#include "match/spells/area/TetherView.h"

namespace VT::Gameplay::Abilities {

class LifeDrainAbility;

class LifeDrainAbilityView : public TetherView {
public:
    // Set by the template.
    Engine::Ref<LifeDrainAbility> _ability;
    Engine::Ref<Engine::ParticleSystem> _targetParticle;

    void Activate(bool active);
    void SetParticle(bool value) override;

protected:
    Model::TetherAbility* Tether() const override;
    void Subscribe() override;
    void Unsubscribe() override;
    void Draw(Engine::Vector3 from, Engine::Vector3 to) override;
};

} // namespace VT::Gameplay::Abilities
