/*
 * Supplies a random ground offset and a test for fear or lost control; the player overload only
 * looks up the modifiers component and hands it to the other overload.
 */
#include "match/bots/BotGeometry.h"

#include "engine/math/Random.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"

namespace VT::BotGeometry {

Engine::Vector3 RandomInDisc(float radius) {
    const Engine::Vector2 c = Engine::Random::insideUnitCircle();
    return {c.x * radius, 0.0F, c.y * radius};
}

bool IsFearedOrControlLost(const Player& player) {
    return IsFearedOrControlLost(player.GetComponent<Gameplay::Model::ModifiersBehaviour>());
}

bool IsFearedOrControlLost(const Gameplay::Model::ModifiersBehaviour* modifiers) {
    namespace Exp = Gameplay::Model::Modifiers::Experimental;
    // A null component answers false, so the player overload can pass on its look-up result
    // unchecked.
    return modifiers && (modifiers->Status.Check<Exp::IFearBuff>() || modifiers->Status.Check<Exp::IControlDisable>());
}

} // namespace VT::BotGeometry
