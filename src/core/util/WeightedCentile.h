#pragma once

#include "engine/reflect/Reflect.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

// A running weighted distribution of sample values that answers centile queries (the per-match frame-rate
// and round-trip statistics). Each weight is its value's share of all samples added so far.
template <class T> class WeightedCentile {
public:
    WeightedCentile() = default;
    // An empty distribution, then Increment for each (value, amount) pair in order.
    WeightedCentile(std::initializer_list<std::pair<T, std::int64_t>> samples) {
        for (const auto& [value, amount] : samples) {
            Increment(value, amount);
        }
    }

    // Adds amount samples of value: every weight is rescaled by old / new total (in float), then the
    // value's weight grows by amount / new total.
    void Increment(T value, std::int64_t amount) {
        const std::int64_t old = _amount;
        const std::int64_t n = old + amount;
        if (n == 0) {
            return; // nothing counted yet: no shares to compute
        }
        const float scale = static_cast<float>(old) / static_cast<float>(n);
        std::vector<T> keys;
        keys.reserve(_weights.size());
        for (const auto& entry : _weights) {
            keys.push_back(entry.first);
        }
        for (const T& key : keys) {
            _weights[key] *= scale;
        }
        _weights[value] += static_cast<float>(amount) / static_cast<float>(n);
        _amount = n;
    }

    // The first value, in ascending order, at which the running sum of weights is not below centile; the
    // last value when none is; the default value for an empty distribution.
    T Calculate(float centile) const {
        float sum = 0.0F;
        T last{};
        for (const auto& [key, weight] : _weights) {
            last = key;
            sum += weight;
            if (!(sum < centile)) {
                return key;
            }
        }
        return last;
    }

    // Calculate of the centile wrapped into [0, 1): 1.0 reads as 0.0, 1.25 as 0.25.
    T operator[](float centile) const { return Calculate(centile - std::floor(centile)); }

    std::int64_t Amount() const { return _amount; }
    const std::map<T, float>& Weights() const { return _weights; }

protected:
    std::int64_t _amount = 0;
    std::map<T, float> _weights;
};

// The integer form that records hold; stored as "amount", "weights" and the read-only "Amount".
class WeightedCentileInt : public WeightedCentile<int> {
    VT_REFLECTABLE(WeightedCentileInt);

public:
    using WeightedCentile<int>::WeightedCentile;
};
