#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// A set of the 32 physics layers, one bit per layer. Layer names are the project's: the engine names the
// built-in layers ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) and the game
// names its own layers once at start-up with SetLayerName.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer. Naming a layer again with its own name is accepted; an empty name, a layer outside
    // 0..31, a layer that already has another name, or a name another layer has is refused (logged, false).
    static bool SetLayerName(int layer, std::string_view name);
};

} // namespace Engine
