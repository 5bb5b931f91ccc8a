#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace VT {

class StatisticUtils {
public:
    // The mean with each sample weighted 1 / e^(|v - min| / k): samples far above the best hardly count, so a
    // few lost echoes barely move a figure. Single precision; NaN without samples. A coefficient of 0 or less
    // (refused in the game data) gives the limit of a vanishing k: the minimum alone.
    static float WeightedArithmeticMeanByMin(std::span<const float> samples, float coefficient) {
        if (samples.empty()) {
            return NAN;
        }
        const float minimum = *std::min_element(samples.begin(), samples.end());
        if (!(coefficient > 0)) {
            return minimum;
        }
        float weighted = 0;
        float weights = 0;
        for (float sample : samples) {
            const float weight = 1.0F / std::exp(std::fabs(sample - minimum) / coefficient);
            weighted += weight * sample;
            weights += weight;
        }
        return weighted / weights;
    }
};

} // namespace VT
