#pragma once

// Hides a set of HUD groups while the local avatar lies knocked down in a duel, and brings them back when its
// duel resurrection starts.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <vector>

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT {

class FadeTweener;

class PlayerDiedToggle : public Engine::MonoBehaviour {
public:
    // One per fade group; left disabled until the first knock-down, so they do not hide their groups on wake.
    std::vector<Engine::Ref<FadeTweener>> _fadeTweeners;

    static constexpr float ShowSeconds = 0.5F;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindLocalAvatar();
    void OnKnockDown(const Gameplay::Model::DeathData& data);
    void OnDuelResurrect(std::uint32_t netId);

    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
};

} // namespace VT
