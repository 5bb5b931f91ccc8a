#pragma once

#include "engine/json/JsonConverter.h"

#include <string_view>

namespace VT {

// The polymorphic buff records: each object names its class in "$type" ("VT.DataContainers.StunBuffData,
// VT.DataContainer"), anywhere among its members when read, first when written, so that a written modifier
// reads back with its buffs in their own classes. Applies to BuffData and every class derived from it once
// they are registered.
class BuffDataConverter final : public Engine::PolymorphicConverter {
public:
    static constexpr std::string_view BaseTypeName = "VT::DataContainers::BuffData";
    // The module part of the class names in "$type".
    static constexpr std::string_view ModuleName = "VT.DataContainer";

    BuffDataConverter();
};

} // namespace VT
