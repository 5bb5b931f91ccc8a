#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace VT::Gameplay::Model {

class DamageAgent;

// The window after a death in a team during which its survivors' damage is boosted: each death of a member
// (once the match is in progress) starts it over. Runs on the server; clients' copies stay inactive.
class TeamDeadBuffTimer : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(TeamDeadBuffTimer);

public:
    // From the player balance at start.
    bool DeadBoost = false;
    float BoostDuration = 0;

    bool Active() const { return _active; }
    float TimeLeft() const { return _timer; }
    void PlayerDie();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Subscribe();

    std::vector<Engine::Ref<DamageAgent>> _watched;
    float _timer = 0;
    bool _active = false;
};

} // namespace VT::Gameplay::Model
