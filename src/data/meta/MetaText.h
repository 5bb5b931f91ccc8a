#pragma once

#include <string>
#include <string_view>

namespace VT::DataContainers::Detail {

// Identifiers upper-cased into localization keys (ASCII letters only: the identifiers are ASCII).
inline std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

} // namespace VT::DataContainers::Detail
