#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// Calls visit(c, index) for each bracket ('{', '}', '[', ']') of a JSON text that stands outside string
// literals (escapes inside strings honoured), in text order, until visit returns false. For quick scans
// of texts that are not parsed (depth limits, cutting out an object); malformed texts are scanned as they are.
template <class Visit> void ForEachBracket(std::string_view text, Visit&& visit) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '}' || c == '[' || c == ']') {
            if (!visit(c, i)) {
                return;
            }
        }
    }
}

} // namespace Engine
