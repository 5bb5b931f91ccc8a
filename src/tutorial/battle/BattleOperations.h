#pragma once

// The operations a tutorial battle's steps may bind to their events, by "Class.Operation" and the types of the
// arguments each takes, in order. The targets are found in the scene when a bound call runs: the first component
// of the operation's class, or the one on the scene object the call names.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace VT::Tutorial {

enum class ArgumentType : std::uint8_t { None, Int, Float, Bool, String };

using Argument = std::variant<std::monostate, std::int32_t, float, bool, std::string>;

struct BattleOperation {
    std::vector<ArgumentType> Types;
    // Takes one argument per type, each holding that type (a whole number where the type is a float).
    std::function<void(std::span<const Argument>, std::string_view on)> Call;
};

// The operation of that name whose arguments take values of these types: an exact match first, else one where
// whole numbers go to floats. None when there is no such operation.
const BattleOperation* FindBattleOperation(std::string_view name, std::span<const ArgumentType> types);
// The same for an operation of no argument (None) or one argument.
const BattleOperation* FindBattleOperation(std::string_view name, ArgumentType type);
// Whether any operation goes by that name.
bool IsBattleOperation(std::string_view name);

} // namespace VT::Tutorial
