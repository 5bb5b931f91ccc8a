#pragma once

#include <string_view>

namespace Engine {

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Strings on the wire must be, since later consumers (JSON, logs, text rendering) assume it.
bool IsValidUtf8(std::string_view text);

} // namespace Engine
