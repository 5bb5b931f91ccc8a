#pragma once

// The operations a tutorial battle's steps may bind to their events, by "Class.Operation" and the type of the
// one argument each takes. The targets are found in the scene when a bound call runs: the first component of the
// operation's class, or the one on the scene object the call names.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace VT::Tutorial {

enum class ArgumentType : std::uint8_t { None, Int, Float, Bool, String };

using Argument = std::variant<std::monostate, std::int32_t, float, bool, std::string>;

struct BattleOperation {
    ArgumentType Type = ArgumentType::None;
    std::function<void(const Argument&, std::string_view on)> Call;
};

// The operation of that name taking that argument type; none when there is no such pair.
const BattleOperation* FindBattleOperation(std::string_view name, ArgumentType type);
// Whether any operation goes by that name.
bool IsBattleOperation(std::string_view name);

} // namespace VT::Tutorial
