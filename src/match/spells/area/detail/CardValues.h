#pragma once

// Per-level values of a card as the area spells read them: the clamped lookup (0 for a missing or empty
// list, the last entry past the end).

#include "core/util/CollectionExtensions.h"
#include "data/records/CardServerData.h"

#include <cstdint>

namespace VT::Gameplay::Abilities::Detail {

template <class List> auto AtLevel(const List& list, std::int32_t level) {
    return ListExtensions::TryGetElementById(list, level);
}
template <class T> T AtLevel(const DataContainers::NullableList<T>& list, std::int32_t level) {
    return list ? ListExtensions::TryGetElementById(*list, level) : T{};
}

inline float DurationAt(const DataContainers::WeaponCardServerData* card, std::int32_t level) {
    return card ? AtLevel(card->DurationList(), level) : 0.0F;
}

} // namespace VT::Gameplay::Abilities::Detail
