#pragma once

#include "match/combat/BuffElements.h"

namespace VT::Gameplay::Model::Modifiers::Experimental::Detail {

// The buff's own record: the factory built the buff from its row, so the class is known.
template <class Data> const Data* DataOf(const ModifierArgs& args) {
    return &static_cast<const Data&>(*args.Data);
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental::Detail
