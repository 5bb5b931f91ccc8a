#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace VT {

// Weighted random choices on the engine's seeded generator (Engine::Random): a seed repeats the result.
class Distributions {
public:
    // Draws r uniformly over [0, 1] and returns the first index whose running sum of probabilities reaches
    // r; 0 when the probabilities add up to less than r. Callers normalise their tables first.
    static int StatisticalDistribution_RandomIndex(std::span<const float> probabilities);
    // Each index i repeated counts[i] times (a count of 0 or less adds nothing), in random order. At most
    // 256 entries take part (an index must fit in a byte); more are logged and left out.
    static std::vector<std::uint8_t> UniformDistribution_RandomResort(std::span<const int> counts);
};

class MathUtils {
public:
    // lerp(lerp(p0, p1, t), lerp(p1, p2, t), t), with t clamped to [0, 1].
    static Engine::Vector3 QuadraticBezier(const Engine::Vector3& p0, const Engine::Vector3& p1,
                                           const Engine::Vector3& p2, float t);
};

} // namespace VT

namespace Orvanta::Voidtide::Utils {

class StatisticUtils {
public:
    // Sum of weight(v) * v over the sum of weight(v), in float.
    static float WeightedArithmeticMean(std::span<const float> values, const std::function<float(float)>& weight);
    // The weighted mean with weight(v) = 1 / e^(|m - v| / k), m the smallest value (0 for no values).
    static float WeightedArithmeticMeanByMin(std::span<const float> values, float k);
};

} // namespace Orvanta::Voidtide::Utils
