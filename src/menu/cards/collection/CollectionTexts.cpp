/*
 * Fills numbered placeholders in a text pattern and sends short messages to the shared warning
 * window. The two functions keep no state and do not call each other.
 */
#include "menu/cards/collection/CollectionTexts.h"

#include "engine/math/Vector3.h"
#include "menu/shell/WarningWindow.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace VT::MainMenu::Detail {

std::string FormatArgs(std::string format, const std::vector<std::string>& args) {
    // One pass over the pattern: an argument's own text, "{1}" in a nickname say, is never read as a placeholder.
    std::string out;
    out.reserve(format.size());
    std::size_t at = 0;
    while (at < format.size()) {
        const std::size_t open = format.find('{', at);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = format.find('}', open + 1);
        if (close == std::string::npos) {
            break;
        }
        const std::string_view digits = std::string_view(format).substr(open + 1, close - open - 1);
        std::size_t index = 0;
        // Parsing into an unsigned index rejects a minus sign and reports an error for a number
        // too large to hold.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        out.append(format, at, open - at);
        // The whole text between the braces must be a number with a matching argument. Otherwise
        // the brace is kept as text and the search resumes right behind it, so "{{0}" with "A"
        // gives "{A".
        if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size() && index < args.size()) {
            out += args[index];
            at = close + 1;
        } else {
            out += '{';
            at = open + 1;
        }
    }
    // Copies what is left after the last placeholder, including an unclosed brace.
    out.append(format, at);
    return out;
}

void ShowToast(const std::string& text, const std::string& source, bool notoSans) {
    // Without a warning window the message is dropped silently.
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE, source, nullptr,
                             nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             notoSans ? Shell::WarningWindow::WatningFont::NotoSans
                                      : Shell::WarningWindow::WatningFont::Novarese);
    }
}

} // namespace VT::MainMenu::Detail
