#pragma once

// Selections over every damage agent of the world: a query built from filters, lazy filters over sequences
// of agents, and a largest-first order of integers.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

namespace VT::Gameplay::Model {

class DamageAgentQuery {
public:
    using Predicate = std::function<bool(DamageAgent&)>;

    DamageAgentQuery& ArePlayers(bool getPlayers);
    DamageAgentQuery& AreAlive(bool getAlive);
    // Judged from each agent's side, with its cache.
    DamageAgentQuery& FriendlyWith(bool isFriendly, std::uint32_t friendly);
    DamageAgentQuery& IsSame(bool isSame, DamageAgent* other);
    // An agent without a status component never passes.
    DamageAgentQuery& IsAffectedByModifier(bool getAffected, std::string modifierId);
    // Strictly closer than the radius.
    DamageAgentQuery& IsWithinRange(Engine::Vector3 center, float radius);
    // The source's position as it is when the query runs.
    DamageAgentQuery& IsWithinRange(Engine::Transform& source, float radius);
    DamageAgentQuery& IsGodlike(bool isGodlike);

    // Calls the action on every registered agent that passes the filters, in the order added. The walk goes
    // over the registry as it was when it began, skipping agents destroyed meanwhile, so an action may kill,
    // spawn or destroy units.
    void Execute(const std::function<void(DamageAgent&)>& action) const;

private:
    std::vector<Predicate> _operations;
};

struct DamageAgentDirectionPair {
    DamageAgent* damageAgent = nullptr;
    Engine::Vector3 direction;
};

// Each result is computed while it is walked.
namespace DamageAgentFilters {

template <std::ranges::viewable_range R, class P> auto FilterBy(R&& agents, P predicate) {
    return std::forward<R>(agents) | std::views::filter(std::move(predicate));
}

// Each agent with the direction from the target to it, unnormalised.
template <std::ranges::viewable_range R> auto ToPair(R&& agents, DamageAgent& target) {
    return std::forward<R>(agents) | std::views::transform([&target](DamageAgent* agent) {
               return DamageAgentDirectionPair{agent, agent->transform().position() - target.transform().position()};
           });
}

template <std::ranges::viewable_range R> auto ToDamageAgents(R&& pairs) {
    return std::forward<R>(pairs) |
           std::views::transform([](const DamageAgentDirectionPair& pair) { return pair.damageAgent; });
}

} // namespace DamageAgentFilters

// Largest first.
struct DescendedComparer {
    static int Compare(int x, int y) { return x < y ? 1 : (x > y ? -1 : 0); }
    bool operator()(int x, int y) const { return Compare(x, y) < 0; }
};

} // namespace VT::Gameplay::Model
