#pragma once

#include <string>
#include <string_view>

namespace VT::HudText {

// The text with every "{0}" replaced by the argument.
inline std::string Format(std::string text, std::string_view argument) {
    constexpr std::string_view placeholder = "{0}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + argument.size())) {
        text.replace(at, placeholder.size(), argument);
    }
    return text;
}

} // namespace VT::HudText
