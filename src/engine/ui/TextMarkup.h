#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The rich-text markup of text labels, for text that must not be read as markup (what players type).
class TextMarkup {
public:
    // A label shows what lies between these as written, tags and all.
    static constexpr std::string_view NoParseOpen = "<noparse>";
    static constexpr std::string_view NoParseClose = "</noparse>";

    // The text as a label with rich text on shows it: every '<' can no longer open a tag.
    static std::string Escape(std::string_view text);
};

} // namespace Engine
