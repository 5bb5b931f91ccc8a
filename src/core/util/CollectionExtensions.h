#pragma once

#include "core/util/CommonExtensions.h"
#include "engine/math/Random.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Stateless list and array helpers. "Lists" and "arrays" are any indexable containers (std::vector,
// std::array, std::span); where the original allows an absent container the operation also takes a
// pointer (null = absent). Random draws come from the engine's one seeded generator (Engine::Random), so a
// seed repeats the result. Indices outside the contract throw std::out_of_range.

namespace VT::Detail {

template <class List> using ElementOf = std::remove_cvref_t<decltype(std::declval<List&>()[0])>;

template <class T> struct SharedRecord {
    static T Make() { return T{}; }
};
template <class U> struct SharedRecord<std::shared_ptr<U>> {
    static std::shared_ptr<U> Make() {
        if constexpr (std::is_default_constructible_v<U>) {
            return std::make_shared<U>();
        } else {
            return nullptr;
        }
    }
};

// A new default element: a fresh object for shared records, the zero value otherwise.
template <class T> T NewElement() {
    return SharedRecord<T>::Make();
}

inline void CheckIndex(std::ptrdiff_t index, std::size_t size) {
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw std::out_of_range("index out of range");
    }
}

} // namespace VT::Detail

namespace VT {

class ListUtils {
public:
    // Drops elements from the end, then appends new default elements (fresh objects for shared records,
    // empty strings for text), until the count is targetSize.
    template <class T> static void Resize(std::vector<T>& list, int targetSize) {
        const std::size_t target = targetSize < 0 ? 0 : static_cast<std::size_t>(targetSize);
        while (list.size() > target) {
            list.pop_back();
        }
        while (list.size() < target) {
            list.push_back(Detail::NewElement<T>());
        }
    }

    template <class List, class Predicate> static bool ContainsValue(const List& list, Predicate predicate) {
        return FindIndexOf(list, predicate) != -1;
    }
    template <class List, class Predicate> static int FindIndexOf(const List& list, Predicate predicate) {
        for (std::size_t i = 0; i < std::size(list); ++i) {
            if (predicate(list[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The first satisfying element, or the default value.
    template <class List, class Predicate>
    static Detail::ElementOf<const List> Find(const List& list, Predicate predicate) {
        const int index = FindIndexOf(list, predicate);
        return index == -1 ? Detail::ElementOf<const List>{} : list[static_cast<std::size_t>(index)];
    }
    template <class List, class Predicate>
    static std::vector<Detail::ElementOf<const List>> FindAll(const List& list, Predicate predicate) {
        std::vector<Detail::ElementOf<const List>> found;
        for (std::size_t i = 0; i < std::size(list); ++i) {
            if (predicate(list[i])) {
                found.push_back(list[i]);
            }
        }
        return found;
    }
    template <class List, class Converter> static auto Convert(const List& list, Converter converter) {
        using Result = std::remove_cvref_t<decltype(converter(list[0]))>;
        std::vector<Result> converted;
        converted.reserve(std::size(list));
        for (std::size_t i = 0; i < std::size(list); ++i) {
            converted.push_back(converter(list[i]));
        }
        return converted;
    }
    // The last element, or the default value for an empty list.
    template <class List> static Detail::ElementOf<const List> GetLast(const List& list) {
        return std::size(list) == 0 ? Detail::ElementOf<const List>{} : list[std::size(list) - 1];
    }
    template <class List> static std::vector<Detail::ElementOf<const List>> ToArray(const List& list) {
        return std::vector<Detail::ElementOf<const List>>(std::begin(list), std::end(list));
    }
    // The elements a of listA, in order, for which comparator(a, b) holds for no element b of listB.
    template <class ListA, class ListB, class Comparator>
    static std::vector<Detail::ElementOf<const ListA>> FindExcept(const ListA& listA, const ListB& listB,
                                                                  Comparator comparator) {
        std::vector<Detail::ElementOf<const ListA>> except;
        for (std::size_t i = 0; i < std::size(listA); ++i) {
            bool matched = false;
            for (std::size_t j = 0; j < std::size(listB) && !matched; ++j) {
                matched = comparator(listA[i], listB[j]);
            }
            if (!matched) {
                except.push_back(listA[i]);
            }
        }
        return except;
    }
};

} // namespace VT

namespace VT::Detail {

// The clamped look-up of per-level tables: default for an empty table, the last row at or past the end.
template <class List> ElementOf<const List> ClampedElement(const List& list, int index) {
    const std::size_t count = std::size(list);
    if (count == 0) {
        return ElementOf<const List>{};
    }
    if (index < 0) {
        throw std::out_of_range("negative index");
    }
    return list[static_cast<std::size_t>(index) >= count ? count - 1 : static_cast<std::size_t>(index)];
}

template <class List> List& NormalizeWeights(List& weights) {
    float sum = 0.0F;
    for (std::size_t i = 0; i < std::size(weights); ++i) {
        sum += weights[i];
    }
    if (CommonExtensions::Approximately(sum, 0.0F)) {
        return weights;
    }
    for (std::size_t i = 0; i < std::size(weights); ++i) {
        weights[i] /= sum;
    }
    return weights;
}

} // namespace VT::Detail

class ListExtensions {
public:
    // The default value for an absent or empty list, else the last element.
    template <class List> static VT::Detail::ElementOf<const List> GetLastElement(const List* list) {
        return list ? VT::ListUtils::GetLast(*list) : VT::Detail::ElementOf<const List>{};
    }
    template <class List> static VT::Detail::ElementOf<const List> GetLastElement(const List& list) {
        return VT::ListUtils::GetLast(list);
    }
    // The default value for an absent or empty list; the last element for an index at or past the end;
    // else the element at index. A negative index throws std::out_of_range.
    template <class List> static VT::Detail::ElementOf<const List> TryGetElementById(const List* list, int index) {
        return list ? VT::Detail::ClampedElement(*list, index) : VT::Detail::ElementOf<const List>{};
    }
    template <class List> static VT::Detail::ElementOf<const List> TryGetElementById(const List& list, int index) {
        return VT::Detail::ClampedElement(list, index);
    }
    template <class List> static void SwapElements(List& list, int indexA, int indexB) {
        VT::Detail::CheckIndex(indexA, std::size(list));
        VT::Detail::CheckIndex(indexB, std::size(list));
        std::swap(list[static_cast<std::size_t>(indexA)], list[static_cast<std::size_t>(indexB)]);
    }
    template <class T> static void RemoveLast(std::vector<T>& list) {
        if (list.empty()) {
            throw std::out_of_range("RemoveLast of an empty list");
        }
        list.pop_back();
    }
    // The element at an index drawn over [0, count).
    template <class List> static VT::Detail::ElementOf<const List> GetRandom(const List& list) {
        return VT::CommonExtensions::RandomElement(list);
    }
    // Divides every weight by their sum, unless the sum is (approximately) zero; returns the list.
    template <class List> static List& Normalize(List& weights) { return VT::Detail::NormalizeWeights(weights); }
};

class ArrayExtensions {
public:
    template <class Array> static VT::Detail::ElementOf<const Array> GetLastElement(const Array* array) {
        return ListExtensions::GetLastElement(array);
    }
    template <class Array> static VT::Detail::ElementOf<const Array> GetLastElement(const Array& array) {
        return ListExtensions::GetLastElement(array);
    }
    template <class Array> static VT::Detail::ElementOf<const Array> TryGetElementById(const Array* array, int index) {
        return ListExtensions::TryGetElementById(array, index);
    }
    template <class Array> static VT::Detail::ElementOf<const Array> TryGetElementById(const Array& array, int index) {
        return ListExtensions::TryGetElementById(array, index);
    }
    // Fisher-Yates from the end: for i from length-1 down to 1, swap i with a j drawn over [0, i+1).
    template <class Array> static void Shuffle(Array& array) {
        for (std::size_t i = std::size(array); i > 1; --i) {
            const auto j = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(i)));
            std::swap(array[i - 1], array[j]);
        }
    }
    // Moves element i to i + shift and sets the first shift elements to the default value; with shift at
    // least the count, every element. Nothing for an absent list; a negative shift throws
    // std::out_of_range.
    template <class List> static void ShiftRight(List* list, int shift) {
        if (list) {
            ShiftRight(*list, shift);
        }
    }
    template <class List> static void ShiftRight(List& list, int shift) {
        if (shift < 0) {
            throw std::out_of_range("negative shift");
        }
        const std::size_t count = std::size(list);
        const auto by = static_cast<std::size_t>(shift);
        if (by < count) {
            for (std::size_t i = count - 1; i >= by && i < count; --i) {
                list[i] = list[i - by];
            }
        }
        for (std::size_t i = 0; i < by && i < count; ++i) {
            list[i] = VT::Detail::ElementOf<List>{};
        }
    }
    template <class Array> static Array& Normalize(Array& weights) { return VT::Detail::NormalizeWeights(weights); }
};
