/*
 * Keeps the shown lines in one string beside a list of seconds left, one timer a line in the same
 * order. ShowLine appends to both and starts Countdown if it is idle, and Countdown drops expired
 * lines from the front. Subclasses react to switching in ToggleLogger, which runs after IsActive
 * is set.
 */
#include "devtools/loggers/BaseLogger.h"

#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Text.h"

namespace VT::DevTools {

void BaseLogger::SetActive() {
    SetActive(!IsActive);
}

void BaseLogger::SetActive(bool active) {
    IsActive = active;
    ToggleLogger();
}

void BaseLogger::OnDestroy() {
    OnDestroyed();
    StopCoroutine(_countdown);
    _countdown = {};
    // Set before ToggleLogger so that the subclass takes its switched-off path.
    IsActive = false;
    ToggleLogger();
}

void BaseLogger::ShowLine(const std::string& line) {
    _text += line + "\n";
    ApplyText();
    _timers.push_back(SHOW_TIME);
    if (!_countdown.IsRunning()) {
        _countdown = StartCoroutine(Countdown());
    }
}

void BaseLogger::Clear() {
    _text.clear();
    _timers.clear();
    if (Engine::Text* panel = _panelText.Get()) {
        panel->setText("");
    }
    if (Engine::Text* background = _panelTextBackGround.Get()) {
        background->setText("");
    }
    StopCoroutine(_countdown);
    _countdown = {};
}

void BaseLogger::ApplyText() {
    if (Engine::Text* panel = _panelText.Get()) {
        panel->setText(_text);
    }
    if (Engine::Text* background = _panelTextBackGround.Get()) {
        background->setText("<mark=#000000FF>" + _text + "</mark>");
    }
}

Engine::Task<> BaseLogger::Countdown() {
    while (!_timers.empty()) {
        co_await Engine::WaitForSeconds(1.0);
        for (std::size_t i = 0; i < _timers.size();) {
            if (--_timers[i] > 0) {
                ++i;
                continue;
            }
            _timers.erase(_timers.begin() + static_cast<std::ptrdiff_t>(i));
            // Timers all start at SHOW_TIME and fall together, so the one that expires belongs to
            // the oldest line, the first in the text.
            const std::size_t end = _text.find('\n');
            _text.erase(0, end == std::string::npos ? _text.size() : end + 1);
            ApplyText();
        }
    }
}

} // namespace VT::DevTools
