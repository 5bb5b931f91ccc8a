#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace VT {

// One active move-speed buff as the calculator reads it: its relative speed change (negative slows) and, for
// a needle slow, the avatar that threw it.
struct MoveSpeedBuff {
    float Speed = 0.0F;
    bool IsNeedle = false;
    std::uint32_t SenderId = 0;
};

// Folds an avatar's move-speed buffs into one multiplier: the strongest haste alone when any applies,
// else the strongest slow, the needles of one sender counting as one slow of their summed strength;
// never below 0.
class MoveSpeedMultiplierCalculator {
public:
    float MoveSpeedMultiplier() const { return _moveSpeedMultiplier; }
    float RecalculateModeSpeedMultiplier(const std::vector<MoveSpeedBuff>& buffs);

private:
    float _moveSpeedMultiplier = 1.0F;
    float _minMod = 0.0F;
    float _maxMod = 0.0F;
    // The needles' summed slow per sender, kept between calls (only their extremes are read, in no order).
    std::vector<std::pair<std::uint32_t, float>> _needlesFactors;
};

} // namespace VT
