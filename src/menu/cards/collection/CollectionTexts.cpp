#include "menu/cards/collection/CollectionTexts.h"

#include "engine/math/Vector3.h"
#include "menu/shell/WarningWindow.h"

namespace VT::MainMenu::Detail {

std::string FormatArgs(std::string format, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        for (std::size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + args[i].size())) {
            format.replace(at, key.size(), args[i]);
        }
    }
    return format;
}

void ShowToast(const std::string& text, const std::string& source, bool notoSans) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE, source, nullptr,
                             nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             notoSans ? Shell::WarningWindow::WatningFont::NotoSans
                                      : Shell::WarningWindow::WatningFont::Novarese);
    }
}

} // namespace VT::MainMenu::Detail
