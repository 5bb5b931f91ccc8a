#pragma once

// The star beam on every client, in the ally look for a friend of the caster and the enemy look for a foe,
// from the beam's start to its end, besides the tether's common look.

#include "engine/core/Ref.h"
#include "match/spells/area/TetherView.h"

#include <cstdint>

namespace Engine {
class GameObject;
}

namespace VT::Gameplay::Abilities {

class StarBeam;

class StarBeamView : public TetherView {
public:
    // Set by the template: the objects that hold each look.
    Engine::Ref<StarBeam> _model;
    Engine::Ref<Engine::GameObject> _allyEffects;
    Engine::Ref<Engine::GameObject> _enemyEffects;

    // The look in use: the ally one while positive.
    bool Positive() const { return _positive; }

    void StartBeam(std::uint32_t casterId, std::uint32_t targetId);
    void End();
    void SetParticle(bool value) override;

protected:
    Model::TetherAbility* Tether() const override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    bool _positive = false;
};

} // namespace VT::Gameplay::Abilities
