#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VT {

namespace DataContainers {
class VoidtideServerData;
}
namespace Gameplay::Model {
class DamageAgent;
}

// The damage of the closing zone, on the match server only: while the match is in progress it hurts every
// unit outside the safe circle at a fixed period, crediting whoever last hit the victim, and reports each
// unit's entering and leaving once.
class LavaBehaviourServer : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(LavaBehaviourServer);
    VT_REFLECTABLE(LavaBehaviourServer);

public:
    using StateChange = Engine::Event<void(std::uint32_t, bool)>;
    static constexpr const char* AbilityName = "Lava";
    static constexpr float Push = 200.0F;

    // Seconds between damage ticks.
    float UpdatePeriod = 1.0F;

    // Server: a unit's network id and whether it is now in the zone.
    static StateChange& OnLavaStateChange() { return *s_onLavaStateChange; }
    // The damage of one tick to a unit of that full health: a share of it per second, at least 1.
    static std::int32_t TickDamage(float lavaDamagePerSecond, float period, std::int32_t fullHealth);
    bool IsInLava(std::uint32_t netId) const;

protected:
    void Start() override;

private:
    Engine::Task<> DamageLoop();
    void Tick();
    void Hurt(Gameplay::Model::DamageAgent& victim);

    static Engine::PerWorld<StateChange> s_onLavaStateChange;

    // The units in the zone, in no order: a few at a time, in room made ahead of the ticks that fill it.
    std::vector<std::uint32_t> _inLavaPlayerIds;
    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _agentsRoom; // Tick's copy of the agents
    std::shared_ptr<DataContainers::VoidtideServerData> _balance;
};

} // namespace VT
