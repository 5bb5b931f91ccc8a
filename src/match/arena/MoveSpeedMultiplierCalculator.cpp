/*
 * Reduces a list of speed buffs to one factor: plain buffs feed the running extremes directly,
 * needles are first summed per sender and join afterwards, and each call starts afresh, so the
 * members hold only the last result.
 */
#include "match/arena/MoveSpeedMultiplierCalculator.h"

#include <algorithm>

namespace VT {

float MoveSpeedMultiplierCalculator::RecalculateModeSpeedMultiplier(const std::vector<MoveSpeedBuff>& buffs) {
    _moveSpeedMultiplier = 1.0F;
    _needlesFactors.clear();
    _minMod = 0.0F;
    _maxMod = 0.0F;
    auto take = [this](float contribution) {
        _minMod = std::min(_minMod, contribution);
        _maxMod = std::max(_maxMod, contribution);
    };
    for (const MoveSpeedBuff& buff : buffs) {
        if (buff.IsNeedle) {
            auto sender = std::find_if(_needlesFactors.begin(), _needlesFactors.end(),
                                       [&](const auto& factor) { return factor.first == buff.SenderId; });
            if (sender == _needlesFactors.end()) {
                _needlesFactors.emplace_back(buff.SenderId, buff.Speed);
            } else {
                sender->second += buff.Speed;
            }
            take(0.0F);
        } else {
            take(buff.Speed);
        }
    }
    for (const auto& [sender, sum] : _needlesFactors) {
        take(sum);
    }
    // Two needles of -0.6 from one sender sum to -1.2; cut to -1, they give a factor of 0 instead
    // of a negative one.
    _minMod = std::max(_minMod, -1.0F);
    if (_maxMod > 0.0F) {
        _moveSpeedMultiplier = 1.0F + _maxMod;
    } else if (_minMod < 0.0F) {
        _moveSpeedMultiplier = 1.0F + _minMod;
    }
    return _moveSpeedMultiplier;
}

} // namespace VT
