#pragma once

#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace VT {

// The general utility class: array and list operations, and two geometry functions.
class Utils {
public:
    // Rotates left by one place in place (element 0 moves to the end); an empty container throws
    // std::out_of_range.
    template <class Array> static Array& ShiftArray(Array& array) {
        if (std::size(array) == 0) {
            throw std::out_of_range("ShiftArray of an empty array");
        }
        std::rotate(std::begin(array), std::begin(array) + 1, std::end(array));
        return array;
    }
    template <class List> static List& ShiftList(List& list) { return ShiftArray(list); }

    // Position by position: for i from 0 to count-1, swap i with a j drawn over the whole [0, count) each
    // time (not Fisher-Yates: a different distribution, kept because seeded results depend on it).
    template <class Array> static Array& ShuffleArray(Array& array) {
        const auto count = static_cast<int>(std::size(array));
        for (int i = 0; i < count; ++i) {
            const int j = Engine::Random::Range(0, count);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
        }
        return array;
    }
    template <class List> static List& Shuffle(List& list) { return ShuffleArray(list); }

    template <class Array>
    static auto GetRandomFromArray(const Array& array) -> std::remove_cvref_t<decltype(array[0])> {
        if (std::size(array) == 0) {
            throw std::out_of_range("GetRandomFromArray of an empty array");
        }
        return array[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(std::size(array))))];
    }

    // The point of segment AB nearest to C. A equal to B is outside the contract.
    static Engine::Vector3 GetClosestPointOnLine(const Engine::Vector3& a, const Engine::Vector3& b,
                                                 const Engine::Vector3& c);
    // A point on the rectangle's border in direction v, scaled by mul; the zero vector for |v|^2 < 0.1. The
    // slope test works in the rectangle's normalised (square) space.
    static Engine::Vector2 PointOnRectBounds(const Engine::Vector2& v, const Engine::Rect& rect, float mul);
};

} // namespace VT
