#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace VT {

// The HUD's ping button, usable in team matches only: a ping at a ground point or on an avatar goes through
// the relay and starts the cooldown; a cancelled ping sends nothing and starts none.
class PingArrowButton : public Engine::MonoBehaviour {
public:
    float Cooldown = 5.0F;

    // Whether the button is offered: a team match.
    static bool Offered();
    bool Ready() const { return _cooldownLeft <= 0.0F; }
    // 0 when ready, 1 right after a ping.
    float Fill() const;
    bool PingAt(const Engine::Vector3& point);
    bool PingPlayer(std::uint32_t targetPlayerId);

protected:
    void Update() override;

private:
    bool CanPing() const;

    float _cooldownLeft = 0.0F;
};

} // namespace VT
