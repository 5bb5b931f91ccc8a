#pragma once

#include <cstddef>
#include <string>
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

// Whether the text is one whole JSON value, as strict as nlohmann's accept() (no comments, nothing after the value,
// strings of valid UTF-8 with valid escapes and surrogate pairs, no number that overflows a double; a NUL byte ends
// the text). nesting is the caller's kept room for the open brackets: a check allocates only when it nests deeper
// than any before it.
bool IsJsonText(std::string_view text, std::string& nesting);

} // namespace Engine
