#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <vector>

namespace VT {

// One active move-speed buff: its relative speed change (negative slows) and, for a needle slow, the
// avatar that threw it.
struct MoveSpeedBuff {
    float Speed = 0.0F;
    bool IsNeedle = false;
    std::uint32_t SenderId = 0;
};

// The avatar's active move-speed buffs, which movement reads for its speed. A stand-in with a settable
// list: the modifiers' buff container knows a move-speed buff only by its speed, not whether it is a needle
// slow nor who threw it, so this stays until the move-speed buffs themselves exist; without one on the
// avatar, nothing changes its speed.
class MoveSpeedBuffSource : public Engine::MonoBehaviour {
public:
    std::vector<MoveSpeedBuff> Buffs;
    // Raised when a move-speed buff is added or removed.
    Engine::Event<void()> OnMoveSpeedBuffsChanged;

    // In the order of the buff container.
    virtual const std::vector<MoveSpeedBuff>& MoveSpeedBuffs() const { return Buffs; }
};

} // namespace VT
