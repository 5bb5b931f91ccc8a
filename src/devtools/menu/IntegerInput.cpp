/*
 * Trims the typed text through a view, hands the rest to std::from_chars and accepts the number
 * only if it used up that whole remainder.
 */
#include "devtools/menu/IntegerInput.h"

#include "core/util/KLogger.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace VT::DevTools {

std::optional<std::int32_t> ParseIntegerInput(const std::string& typed, const std::string& owner) {
    // As an ordinary integer parse reads a typed number: white space around it and a leading sign.
    std::string_view text(typed);
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes a minus but no plus, so one plus is dropped here: "+7" gives 7. "+-7" keeps
    // its plus and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" parses as 12 but stops early; "2147483648" reports out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        KLogger::LogError("[" + owner + "] \"" + typed + "\" is not an integer");
        return std::nullopt;
    }
    return value;
}

} // namespace VT::DevTools
