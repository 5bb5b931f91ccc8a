/*
 * Tracks units by net id while they are inside a trigger and times them on the server. The trigger
 * callbacks add and remove entries in the list that Update walks. Entries hold ids, not pointers,
 * so a unit is looked up again each time its countdown is due to run.
 */
#include "match/presentation/spell-views/AttackAOE.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::View {

namespace {

const Model::DamageAgent* AgentOf(const Engine::Collider& collider) {
    return collider.gameObject().GetComponent<Model::DamageAgent>();
}

} // namespace

void AttackAOE::Awake() {
    // Units step in during the fight: room for a full match of them is taken now.
    constexpr std::size_t RoomForAMatch = 10;
    _targetList.reserve(RoomForAMatch);
}

void AttackAOE::OnTriggerEnter(Engine::Collider& other) {
    const Model::DamageAgent* agent = AgentOf(other);
    if (!agent) {
        return;
    }
    const std::uint32_t id = agent->netId();
    // A unit already listed keeps its running countdown and gets no second entry.
    if (std::none_of(_targetList.begin(), _targetList.end(), [id](const Target& t) { return t.NetId == id; })) {
        _targetList.push_back({.NetId = id, .Frequency = _attackFrequency});
    }
}

void AttackAOE::OnTriggerExit(Engine::Collider& other) {
    if (const Model::DamageAgent* agent = AgentOf(other)) {
        const std::uint32_t id = agent->netId();
        std::erase_if(_targetList, [id](const Target& t) { return t.NetId == id; });
    }
}

void AttackAOE::Update() {
    for (Target& target : _targetList) {
        if (!Model::DamageAgent::Find(target.NetId)) {
            continue;
        }
        if (!NetworkPeers::IsServerActive()) {
            return;
        }
        // The restart comes one update after the countdown reaches zero or less, so that value
        // stays readable in between. With a period of 1 and steps of 0.4 it runs 1, 0.6, 0.2,
        // -0.2, then 1 again.
        if (target.Frequency > 0) {
            target.Frequency -= Engine::Time::deltaTime();
        } else {
            target.Frequency = _attackFrequency;
        }
    }
}

} // namespace VT::Gameplay::View
