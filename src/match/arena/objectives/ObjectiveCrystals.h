#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/combat/hand/AbilitiesBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {

class Player;
class SuperabilityActivator;
namespace Gameplay::Abilities {
class AbilityModel;
}

// The crystal offer of one avatar: an extra super ability for 30 s, taken from a pool of spells prepared for
// the player when the match starts. The server opens or renews it when the avatar's super ability activator
// is raised; casting the offered spell or the time running out ends it. An owner that reconnects during an
// open offer sees it again with the seconds left.
class ObjectiveCrystals : public Gameplay::Model::ASuperAbilityOffer {
    VT_NETWORK_CLASS(ObjectiveCrystals);
    VT_REFLECTABLE(ObjectiveCrystals);

public:
    static constexpr float AVAILABLE_TIME = 30.0F;
    static constexpr const char* PoolName = "ObjectiveAbilitiesPool";

    Engine::Ref<SuperabilityActivator> _superabilityActivator;
    // Card ids of the pooled spells, in order.
    std::vector<std::string> _abilities;
    Engine::Event<void()> _onActivateAbility;

    Engine::Event<void(float secondsLeft)> OnExtraAbilityShow;
    Engine::Event<void(std::vector<std::uint32_t> offered, std::uint32_t nextHandCard)> OnExtraAbilityNext;
    Engine::Event<void()> OnExtraAbilityHide;
    Engine::Event<void(std::uint32_t player, std::string cardId)> OnGotExtraAbility;

    Engine::SyncListUInt Abilities;

    bool Active() const { return _active; }
    void Active(bool value) { _active = value; }
    Gameplay::Abilities::AbilityModel* CurrentAbility() const;
    float StartTime() const { return _startTime; }
    bool IsOfferActive() const override { return _active; }
    Gameplay::Abilities::AbilityModel* OfferedAbility() const override { return CurrentAbility(); }
    void OfferCastEnded() override { AbilityEnd(); }

    // Server.
    void OnActivateAbility(std::string abilityId);
    void AbilityEnd();

    void CmdShowAbilities();
    void RpcExtraAbilityShow(std::vector<std::uint32_t> ids, float secondsLeft);
    void RpcGotExtraAbility(std::uint32_t player, std::string cardId);
    void RpcAbilityEnd();

protected:
    void Start() override;
    void OnStartAuthority() override;
    void OnDestroy() override;

private:
    Engine::Task<> BuildPool();
    Engine::Task<> LifeTime();
    Engine::Task<> CatchUp();
    static Engine::GameObject& PoolParent();

    static Engine::PerWorld<Engine::Ref<Engine::GameObject>> _poolParent;

    Engine::SyncVar<bool> _active;
    Engine::SyncVar<float> _startTime;
    Engine::TaskHandle _lifeTime;
    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Abilities::AbilityModel> _currentAbility;
    // The ids an activation shows, in the room the pool made.
    std::vector<std::uint32_t> _shuffled;
};

} // namespace VT
