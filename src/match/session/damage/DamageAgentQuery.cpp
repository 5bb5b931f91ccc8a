/*
 * Builds a selection over the world's damage agents and runs an action on those that pass. The
 * filter methods only store a predicate and return the same query, so calls can be chained and
 * nothing is tested until Execute. Filters add up and are never cleared, so a query that is run
 * again applies the same ones.
 */
#include "match/session/damage/DamageAgentQuery.h"

#include "engine/math/Vector3.h"

#include <algorithm>

namespace VT::Gameplay::Model {

DamageAgentQuery& DamageAgentQuery::ArePlayers(bool getPlayers) {
    _operations.emplace_back([getPlayers](DamageAgent& agent) { return agent.IsPlayer() == getPlayers; });
    return *this;
}

DamageAgentQuery& DamageAgentQuery::AreAlive(bool getAlive) {
    _operations.emplace_back([getAlive](DamageAgent& agent) { return agent.IsAlive() == getAlive; });
    return *this;
}

DamageAgentQuery& DamageAgentQuery::FriendlyWith(bool isFriendly, std::uint32_t friendly) {
    _operations.emplace_back(
        [isFriendly, friendly](DamageAgent& agent) { return agent.IsFriendly(friendly) == isFriendly; });
    return *this;
}

// Compares addresses only and never reads through other, so null is allowed: IsSame(true, nullptr)
// passes no agent and IsSame(false, nullptr) passes each one.
DamageAgentQuery& DamageAgentQuery::IsSame(bool isSame, DamageAgent* other) {
    _operations.emplace_back([isSame, other](DamageAgent& agent) { return (&agent == other) == isSame; });
    return *this;
}

DamageAgentQuery& DamageAgentQuery::IsAffectedByModifier(bool getAffected, std::string modifierId) {
    _operations.emplace_back([getAffected, id = std::move(modifierId)](DamageAgent& agent) {
        AModifiersBehaviour* modifiers = agent.Modifiers();
        if (!modifiers) {
            return false;
        }
        const std::vector<std::string> active = modifiers->ActiveModifierIds();
        return (std::find(active.begin(), active.end(), id) != active.end()) == getAffected;
    });
    return *this;
}

DamageAgentQuery& DamageAgentQuery::IsWithinRange(Engine::Vector3 center, float radius) {
    _operations.emplace_back([center, radius](DamageAgent& agent) {
        return Engine::Vector3::Distance(agent.transform().position(), center) < radius;
    });
    return *this;
}

DamageAgentQuery& DamageAgentQuery::IsWithinRange(Engine::Transform& source, float radius) {
    // Held as a Ref, so a source destroyed before the query runs fails the test instead of being
    // read after its end.
    _operations.emplace_back([source = Engine::Ref<Engine::Transform>(source), radius](DamageAgent& agent) {
        return source && Engine::Vector3::Distance(agent.transform().position(), source->position()) < radius;
    });
    return *this;
}

DamageAgentQuery& DamageAgentQuery::IsGodlike(bool isGodlike) {
    _operations.emplace_back([isGodlike](DamageAgent& agent) { return agent.IsGodlike.Get() == isGodlike; });
    return *this;
}

void DamageAgentQuery::Execute(const std::function<void(DamageAgent&)>& action) const {
    const DamageAgent::AgentList snapshot = DamageAgent::DamageAgents();
    for (const Engine::Ref<DamageAgent>& ref : snapshot) {
        DamageAgent* agent = ref.Get();
        if (!agent) {
            continue;
        }
        // Tested just before the agent's own action, so earlier actions count: with
        // AreAlive(true), an agent killed by the action on the one before it is skipped. A query
        // without filters passes every agent still live.
        const bool passes = std::all_of(_operations.begin(), _operations.end(),
                                        [agent](const Predicate& predicate) { return predicate(*agent); });
        if (passes) {
            action(*agent);
        }
    }
}

} // namespace VT::Gameplay::Model
