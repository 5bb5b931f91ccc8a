#pragma once

// The fourth card slot: the super ability the objective crystals offer for a while. It shows the offered spell,
// casts it through the avatar's super-ability attack, and hides when the offer is withdrawn; the group shows it
// again when a new offer comes.

#include "match/hud/controls/AbilityJoystick.h"

namespace VT {
class ObjectiveCrystals;
}

namespace VT::Hud {

class AbilityJoystickExtra : public AbilityJoystick {
public:
    void OnAttack(int index) override;
    void OnInit(VT::Player& player, int abilityIndex) override;
    bool CastAbility(Engine::Vector3 target) override;
    int GetIndex() const override { return 0; }
    Engine::Task<> SetAbilityButton(std::uint32_t netId) override;

    void OnExtraAbilityHide();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> HideOnceBound();
    void UnsubscribeCrystals();

    Engine::Ref<ObjectiveCrystals> _crystals;
};

} // namespace VT::Hud
