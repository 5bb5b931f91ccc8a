/*
 * Gathers a dialog's settings through chained setters and passes the finished builder to the
 * dialog system, which makes the window from it. Each setter changes the builder in place and
 * returns it, so the order matters only for contents and buttons, which accumulate; for the other
 * settings the last call wins.
 */
#include "app/DialogWindowSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <type_traits>
#include <utility>

namespace VT {

// Joins the parts with no separator: the contents "Hello", a profile and a footer "Bye" give
// "HelloBye".
std::string DialogWindow::Text() const {
    std::string text;
    for (const DialogContent& content : Content) {
        std::visit(
            [&text](const auto& part) {
                using T = std::decay_t<decltype(part)>;
                // The branches must be resolved at compile time, since the pointer alternatives
                // have no Text member to read; they add nothing to the result.
                if constexpr (std::is_same_v<T, std::string>) {
                    text += part;
                } else if constexpr (std::is_same_v<T, ScrollingText> || std::is_same_v<T, BasementText>) {
                    text += part.Text;
                }
            },
            content);
    }
    return text;
}

Engine::CanvasGroup* DialogWindowSystem::CanvasGroup() const {
    return gameObject().GetComponent<Engine::CanvasGroup>();
}

DialogWindowBuilder& DialogWindowBuilder::SetType(std::string type) {
    _type = std::move(type);
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetCaption(std::string caption) {
    _caption = std::move(caption);
    return *this;
}
// Appends rather than replaces, so calling it twice gives the dialog two parts in call order.
DialogWindowBuilder& DialogWindowBuilder::SetContent(DialogContent content) {
    _content.push_back(std::move(content));
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetHasClose(bool value) {
    _hasClose = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetHasBlur(bool value) {
    _hasBlur = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetHasBlocking(bool value) {
    _hasBlocking = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetReuse(bool value) {
    _reuse = value;
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetCloseAction(std::function<void()> action) {
    _closeAction = std::move(action);
    return *this;
}
// Buttons keep the order of these calls, which is the order an index into them follows.
DialogWindowBuilder& DialogWindowBuilder::SetButton(std::string caption, DialogWindowButtonType type,
                                                    std::function<void(DialogWindow& dialog)> onClick,
                                                    bool forceClose) {
    _buttons.push_back({std::move(caption), type, std::move(onClick), forceClose, false});
    return *this;
}
DialogWindowBuilder& DialogWindowBuilder::SetGlowingButton(std::string caption, DialogWindowButtonType type,
                                                           std::function<void(DialogWindow& dialog)> onClick,
                                                           bool forceClose) {
    _buttons.push_back({std::move(caption), type, std::move(onClick), forceClose, true});
    return *this;
}

DialogWindow* DialogWindowBuilder::Setup() {
    return _system->Setup(*this);
}

DialogWindow* DialogWindowBuilder::Show() {
    DialogWindow* dialog = Setup();
    // The system may return no dialog; then nothing is queued and the caller receives the null, so
    // it must check before use.
    if (dialog) {
        dialog->TryShow();
    }
    return dialog;
}

} // namespace VT
