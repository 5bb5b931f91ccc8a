/*
 * Picks random indices by probability, expands counts into a shuffled index list, evaluates a
 * quadratic curve and takes weighted means. The functions are independent of one another except
 * that WeightedArithmeticMeanByMin supplies its own weight to WeightedArithmeticMean.
 * StatisticalDistribution_RandomIndex takes one draw from the shared generator per call, even for
 * an empty span, so an added call shifts later results of a seeded run.
 */
#include "core/util/Distributions.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace VT {

int Distributions::StatisticalDistribution_RandomIndex(std::span<const float> probabilities) {
    const float r = Engine::Random::value();
    // With probabilities 0.2, 0.5, 0.3 and r = 0.6 the sum goes 0.2, then 0.7, which reaches r, so
    // index 1 is returned.
    float sum = 0.0F;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        sum += probabilities[i];
        if (r <= sum) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::vector<std::uint8_t> Distributions::UniformDistribution_RandomResort(std::span<const int> counts) {
    std::vector<std::uint8_t> indices;
    const std::size_t usable = std::min<std::size_t>(counts.size(), 256);
    if (usable < counts.size()) {
        KLogger::LogErrorFormat("[Distributions] UniformDistribution_RandomResort takes at most 256 counts, got {0}; "
                                "the rest are left out",
                                counts.size());
    }
    for (std::size_t i = 0; i < usable; ++i) {
        for (int n = 0; n < counts[i]; ++n) {
            indices.push_back(static_cast<std::uint8_t>(i));
        }
    }
    // Counts 2, 0, 1 have given 0, 0, 2 by now; only the order is random, never the contents.
    ArrayExtensions::Shuffle(indices);
    return indices;
}

Engine::Vector3 MathUtils::QuadraticBezier(const Engine::Vector3& p0, const Engine::Vector3& p1,
                                           const Engine::Vector3& p2, float t) {
    return Engine::Vector3::Lerp(Engine::Vector3::Lerp(p0, p1, t), Engine::Vector3::Lerp(p1, p2, t), t);
}

} // namespace VT

namespace Orvanta::Voidtide::Utils {

float StatisticUtils::WeightedArithmeticMean(std::span<const float> values, const std::function<float(float)>& weight) {
    float weighted = 0.0F;
    float weights = 0.0F;
    for (float value : values) {
        const float w = weight(value);
        weighted += w * value;
        weights += w;
    }
    return weighted / weights;
}

float StatisticUtils::WeightedArithmeticMeanByMin(std::span<const float> values, float k) {
    // For values 1 and 3 with k = 2, m is 1, the weights are 1 and about 0.368, and the mean is
    // about 1.54 instead of 2.
    const float m = values.empty() ? 0.0F : *std::min_element(values.begin(), values.end());
    return WeightedArithmeticMean(values, [m, k](float v) { return 1.0F / std::exp(std::fabs(m - v) / k); });
}

} // namespace Orvanta::Voidtide::Utils
