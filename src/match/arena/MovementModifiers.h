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

// What movement asks of the avatar's status modifiers. A stand-in with settable answers until the
// modifiers component derives from it; without one on the avatar, nothing blocks or changes movement.
class MovementModifiers : public Engine::MonoBehaviour {
public:
    bool Movable = true;
    bool Castable = true;
    bool InFear = false;
    bool ControlLost = false;
    bool Astral = false;
    std::vector<MoveSpeedBuff> Buffs;
    // Raised when a move-speed buff is added or removed.
    Engine::Event<void()> OnMoveSpeedBuffsChanged;

    virtual bool CanMove() const { return Movable; }
    virtual bool CanCast() const { return Castable; }
    virtual bool IsInFear() const { return InFear; }
    virtual bool IsControlLost() const { return ControlLost; }
    // An astral buff is active: collisions do not push the avatar.
    virtual bool IsAstral() const { return Astral; }
    // In the order of the buff container.
    virtual const std::vector<MoveSpeedBuff>& MoveSpeedBuffs() const { return Buffs; }
};

} // namespace VT
