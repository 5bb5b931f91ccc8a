#include "match/arena/LavaBehaviourServer.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/IdHelper.h"
#include "data/records/ArenaRecords.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/SyncTransform.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT {
namespace {

using Gameplay::Model::DamageAgent;

bool InProgress() {
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() == GameSessionState::InProgress;
}

// The server's view of where the unit is: an avatar's network position, else its scene position.
Engine::Vector3 ServerPosition(const DamageAgent& agent) {
    if (agent.IsPlayer()) {
        if (const auto* sync = agent.GetComponent<SyncTransform>()) {
            return sync->NetworkPosition;
        }
    }
    return agent.transform().position();
}

} // namespace

Engine::PerWorld<LavaBehaviourServer::StateChange> LavaBehaviourServer::s_onLavaStateChange =
    ResetUtility::Register<LavaBehaviourServer, LavaBehaviourServer::StateChange>("OnLavaStateChange");

VT_DESCRIBE(LavaBehaviourServer) {
    t.Field<&LavaBehaviourServer::s_onLavaStateChange>("OnLavaStateChange").Private();
}

VT_NETWORK_DESCRIBE(LavaBehaviourServer, Engine::NetworkBehaviour) {}

std::int32_t LavaBehaviourServer::TickDamage(float lavaDamagePerSecond, float period, std::int32_t fullHealth) {
    const float damage = lavaDamagePerSecond * period / 100.0F * static_cast<float>(fullHealth);
    return std::max(1, static_cast<std::int32_t>(std::floor(damage)));
}

bool LavaBehaviourServer::IsInLava(std::uint32_t netId) const {
    return std::find(_inLavaPlayerIds.begin(), _inLavaPlayerIds.end(), netId) != _inLavaPlayerIds.end();
}

void LavaBehaviourServer::Start() {
    if (!isServer()) {
        Engine::Object::Destroy(this);
        return;
    }
    StartCoroutine(DamageLoop());
}

Engine::Task<> LavaBehaviourServer::DamageLoop() {
    _inLavaPlayerIds.clear();
    _balance = RecordsRegistryData::VoidtideServerData();
    Engine::WaitUntil started([] { return InProgress(); });
    co_await started;
    // Once for the whole match: no zone damage before the fight or once it is being finished.
    while (InProgress()) {
        Tick();
        Engine::WaitForSeconds period(UpdatePeriod);
        co_await period;
    }
}

void LavaBehaviourServer::Tick() {
    // A copy, as a hurt may end an agent; it takes the room the last tick left, so a tick allocates nothing.
    DamageAgent::AgentList agents = std::move(_agentsRoom);
    agents.assign(DamageAgent::DamageAgents().begin(), DamageAgent::DamageAgents().end());
    // Room for every unit in the zone at once (and those that left it dead), grown only when the units grow.
    if (_inLavaPlayerIds.capacity() < _inLavaPlayerIds.size() + agents.size()) {
        _inLavaPlayerIds.reserve(2 * (_inLavaPlayerIds.size() + agents.size()));
    }
    for (const auto& handle : agents) {
        DamageAgent* agent = handle.Get();
        if (!agent || !agent->IsAlive() || agent->IsShield || agent->RemainHealth.Get() < 1) {
            continue;
        }
        if (LavaChecker::InLava(ServerPosition(*agent))) {
            Hurt(*agent);
        } else if (const std::uint32_t id = agent->AsNetId(); IsInLava(id)) {
            std::erase(_inLavaPlayerIds, id);
            OnLavaStateChange().Invoke(id, false);
        }
    }
    agents.clear();
    _agentsRoom = std::move(agents);
}

void LavaBehaviourServer::Hurt(DamageAgent& victim) {
    DamageAgent* attacker = &victim;
    if (victim.IsPlayer() && victim.LastAttackedNetId.Get() != 0) {
        // Zone damage counts as a hit, and a kill, by whoever last hit the victim and is still here.
        if (DamageAgent* last = DamageAgent::Find(victim.LastAttackedNetId.Get())) {
            attacker = last;
        }
    }
    const float perSecond = _balance ? _balance->LavaDamagePerSecond : 0.0F;
    const std::int32_t damage = TickDamage(perSecond, UpdatePeriod, victim.FullHealth.Get());
    const Engine::Vector3 centre = LevelConfigurator::Centre();
    const Engine::Vector3 away = (victim.transform().position() - centre).normalized() * Push;
    const std::uint32_t id = victim.AsNetId();
    attacker->AttackOther(id, damage, std::string(IdHelper::DamageZone::VOIDTIDE), DamageReason::DamageZone,
                          AbilityName, victim.transform().position(), 0, away, false, false);
    if (!IsInLava(id)) {
        _inLavaPlayerIds.push_back(id);
        OnLavaStateChange().Invoke(id, true);
    }
}

} // namespace VT
