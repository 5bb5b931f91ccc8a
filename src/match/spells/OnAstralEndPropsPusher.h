#pragma once

// Clears loose props away from a unit as it leaves astral form (on the peers that show it).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT::Gameplay::Abilities::View {

class OnAstralEndPropsPusher : public Engine::MonoBehaviour {
public:
    static constexpr float Radius = 1.0F;
    static constexpr float Force = 2500.0F;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnAstralEnd();
    void Listen(bool on);

    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiersBehaviour;
    bool _listening = false;
};

} // namespace VT::Gameplay::Abilities::View
