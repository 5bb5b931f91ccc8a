#pragma once

// The astral shift: the astral modifier on the caster or a selected ally; when it runs out by itself the
// shifted player explodes, damaging and knocking back the enemies in reach and in sight (training dummies and
// airdrops a little farther, through walls too), credited to the shifted player.

#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/spells/AbilityModel.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace VT::Gameplay::Model {
class DamageAgent;
namespace Modifiers::Experimental {
class Modifier;
}
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

class AstralShiftAbility : public AbilityModel {
    VT_NETWORK_CLASS(AstralShiftAbility);

public:
    using Modifier = Gameplay::Model::Modifiers::Experimental::Modifier;
    static constexpr const char* AstralModifier = "300001";

    // Raised on the server after each unit examined once the explosion has dealt at least 1 damage.
    Engine::Event<void()> _onImpactCallbacks;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    bool TargetIsValid(Gameplay::Model::DamageAgent* agent) const;
    void OnDeactivateModifier(Modifier* modifier);
    void Explode(VT::Player& player);
    std::int32_t DamageOther(Gameplay::Model::DamageAgent& attacker, Gameplay::Model::DamageAgent& attacked,
                             std::optional<std::int32_t> damage, std::optional<Engine::Vector3> attackPoint,
                             std::optional<Engine::Vector3> force, bool addModifier, bool isCrit);

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;

private:
    void OnOwnerDied();
    bool LineIsClear(Engine::Vector3 origin, const Gameplay::Model::DamageAgent& unit, float distance) const;

    std::deque<Engine::Ref<VT::Player>> _targets;
    Engine::Ref<Gameplay::Model::DamageAgent> _ownerAgent;
};

} // namespace VT::Gameplay::Abilities
