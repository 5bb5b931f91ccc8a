#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Strings on the wire must be, since later consumers (JSON, logs, text rendering) assume it.
bool IsValidUtf8(std::string_view text);

// Between UTF-8 and UTF-16 code units; empty when the input is ill-formed (in UTF-16: an unpaired surrogate).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

} // namespace Engine
