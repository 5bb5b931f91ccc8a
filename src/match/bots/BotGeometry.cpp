#include "match/bots/BotGeometry.h"

#include "engine/math/Random.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"

namespace VT::BotGeometry {

Engine::Vector3 LevelCentre() {
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return level ? level->LevelOffset : Engine::Vector3::zero;
}

Engine::Vector3 RandomInDisc(float radius) {
    const Engine::Vector2 c = Engine::Random::insideUnitCircle();
    return {c.x * radius, 0.0F, c.y * radius};
}

bool IsFearedOrControlLost(const Player& player) {
    namespace Exp = Gameplay::Model::Modifiers::Experimental;
    const auto* modifiers = player.GetComponent<Gameplay::Model::ModifiersBehaviour>();
    return modifiers && (modifiers->Status.Check<Exp::IFearBuff>() || modifiers->Status.Check<Exp::IControlDisable>());
}

} // namespace VT::BotGeometry
