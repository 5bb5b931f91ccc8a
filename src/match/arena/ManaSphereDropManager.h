#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class ManaRegenPoint;
class ManaRegenPointData;
class Player;
class SessionAvatar;
class ADamageAgent;

// The server's drop of mana regeneration points: at each death one point, plus one for every point the
// dead player collected since its last death, around the body; a permitted toucher collects a point and
// its regeneration rate becomes the data's value for the points it now holds. Does nothing on clients.
class ManaSphereDropManager : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ManaSphereDropManager);

public:
    // Height of a dropped point relative to the dead avatar.
    static constexpr float YOffset = -0.724F;

    static ManaSphereDropManager* Instance() { return _instance->Get(); }

    // A player collected a point: the collector's net id.
    Engine::Event<void(std::uint32_t playerId)> OnPickManaRegenPoint;

    // The object template of a point, with a ManaRegenPoint (set by the scene).
    std::string PointTemplate;
    std::shared_ptr<ManaRegenPointData> _data;

    // Points each player collected since its last death.
    const std::map<std::uint32_t, std::int32_t>& Holders() const { return _holders; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Activate();
    void OnPlayerCreated(SessionAvatar* avatar);
    void OnPlayerDied(const Gameplay::Model::DeathData& data);
    void SpawnPoint(std::uint32_t teamId, const Engine::Vector3& playerPosition);
    void OnPointTouched(ManaRegenPoint* point, Player* player);

    static Engine::PerWorld<Engine::Ref<ManaSphereDropManager>> _instance;

    std::map<std::uint32_t, std::int32_t> _holders;
    std::vector<Engine::Ref<ADamageAgent>> _watched;
    bool _subscribed = false;
};

} // namespace VT
