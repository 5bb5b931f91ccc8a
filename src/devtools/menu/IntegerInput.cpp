#include "devtools/menu/IntegerInput.h"

#include "core/util/KLogger.h"

#include <charconv>
#include <system_error>

namespace VT::DevTools {

std::optional<std::int32_t> ParseIntegerInput(const std::string& typed, const std::string& owner) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size()) {
        KLogger::LogError("[" + owner + "] \"" + typed + "\" is not an integer");
        return std::nullopt;
    }
    return value;
}

} // namespace VT::DevTools
