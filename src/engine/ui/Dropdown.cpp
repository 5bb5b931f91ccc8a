/*
 * Keeps _value a valid index into _options: setValue clamps to the list, ClearOptions resets it to
 * 0 without raising the event, and AddOptions only grows the list, so captionValue has just the
 * empty list to check for.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::setValue(int value) {
    // With three options a value of 7 becomes 2; without options every value becomes 0.
    const int last = _options.empty() ? 0 : static_cast<int>(_options.size()) - 1;
    const int clamped = std::clamp(value, 0, last);
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    RefreshShownValue();
    _onValueChanged.Invoke(_value);
}

std::string Dropdown::captionValue() const {
    if (_options.empty()) {
        return {};
    }
    return _options[static_cast<std::size_t>(_value)];
}

void Dropdown::setCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = _captionText.Get()) {
        caption->setText(captionValue());
    }
}

} // namespace Engine
