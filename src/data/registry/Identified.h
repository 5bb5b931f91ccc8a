#pragma once

#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace VT {

// The base of every keyed data record: its identifier. Look-ups assume one record per identifier and kind
// (with duplicates the first in load order wins); identifiers compare ordinally.
class Identified : public Engine::DataAsset {
    VT_REFLECTABLE(Identified);

public:
    std::string Id;
};

// The base of the keyed records that matches read (cards, modifiers, buffs).
class BattleIdentified : public Identified {
    VT_REFLECTABLE(BattleIdentified);
};

class MenuIdentified : public Identified {
    VT_REFLECTABLE(MenuIdentified);
};

// An entry of a list looked up by identifier (a plain value, not a data asset). Keyed list entries derive
// from it and register `Id` and `Value` as their own members.
template <class TId, class TValue> class Identifiable {
public:
    TId Id{};
    TValue Value{};
};

} // namespace VT
