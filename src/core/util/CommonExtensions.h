#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace VT {

class CommonExtensions {
public:
    // |a - b| at most the engine's float epsilon (the smallest positive float).
    static bool Approximately(float a, float b) { return std::fabs(a - b) <= Engine::Mathf::Epsilon; }
    static bool Approximately(float a, float b, float threshold) { return std::fabs(a - b) <= threshold; }

    // A wide sum or stored value brought into the int range: out-of-range values stick to the bound
    // instead of wrapping.
    static std::int32_t SaturateToInt32(std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    }

    // A sum that sticks to the type's bound instead of wrapping, for counters fed by outside values.
    static std::int64_t AddSaturated(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        }
        return sum;
    }
    static std::int32_t AddSaturated(std::int32_t a, std::int32_t b) {
        return SaturateToInt32(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
    }

    // True for an absent (null) or empty collection.
    template <class Collection> static bool IsNullOrEmpty(const Collection* collection) {
        return !collection || std::size(*collection) == 0;
    }
    template <class Collection> static bool IsNullOrEmpty(const Collection& collection) {
        return std::size(collection) == 0;
    }

    // The element at an index drawn uniformly over [0, count) from the engine's generator. An empty list
    // throws std::out_of_range.
    template <class List> static auto RandomElement(const List& list) -> std::remove_cvref_t<decltype(list[0])> {
        if (std::size(list) == 0) {
            throw std::out_of_range("RandomElement of an empty list");
        }
        return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(std::size(list))))];
    }

    // In place, from the end: while n > 1, k is drawn over [0, n), n decreases and elements k and n swap.
    template <class List> static void Shuffle(List& list) {
        int n = static_cast<int>(std::size(list));
        while (n > 1) {
            const int k = Engine::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

class EngineExtensions {
public:
    static Engine::Vector3 NewZ(Engine::Vector3 vector, float z) {
        vector.z = z;
        return vector;
    }
};

} // namespace VT
