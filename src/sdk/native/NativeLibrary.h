#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sdk {

// A boxed argument of a static Java call: none (a null string), a 32-bit or 64-bit integer, or a text.
using JavaArgument = std::variant<std::monostate, std::int32_t, std::int64_t, std::string>;

struct JavaCall {
    std::string ClassName;
    std::string Method;
    std::vector<JavaArgument> Arguments;
};

// A recording stand-in for the maker's native Android library behind the engine's Java bridge: every static
// call is recorded in order with its class, method and boxed arguments, and boolean answers come from the
// stand-in's script. Answers the native side sends on its own (a closed message box, a push token) are
// delivered by SendMessage to the named scene object. Each world has its own. Main thread only.
class NativeLibrary {
public:
    static void CallStatic(std::string_view className, std::string_view method, std::vector<JavaArgument> arguments);
    // Recorded like CallStatic; the answer is the script's for that method (false when none).
    static bool CallStaticBool(std::string_view className, std::string_view method,
                               std::vector<JavaArgument> arguments);
    static const std::vector<JavaCall>& Calls();
    static void SetBoolAnswer(std::string_view method, bool answer);
    // The native code's message to a scene object: the method registered under that name, with the text.
    // False when there is no such object.
    static bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text);
    static void Reset();
};

} // namespace Sdk
