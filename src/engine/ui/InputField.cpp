/*
 * Edits a UTF-8 string through a caret counted in code points: each edit decodes the text, changes
 * one code point and encodes it again. Typed characters run from the frame's input string through
 * ProcessTyping to Append, Backspace or Submit, and an edit that goes through refreshes the
 * display before onValueChanged is raised. Typing counts only while the field has focus. The caret
 * has to stay between 0 and the decoded length, because Append and Backspace use it directly as an
 * index.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace Engine {

std::u32string Detail::DecodeUtf8(const std::string& text) {
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t value = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            value = lead & 0x07U;
        } else if (lead >= 0xE0) {
            // Bytes from 0xF8 up miss the test above and land here; length 1 sends them down the
            // single-byte path.
            length = lead < 0xF0 ? 3 : 1;
            value = lead & 0x0FU;
        } else if (lead >= 0xC0) {
            length = 2;
            value = lead & 0x1FU;
        }
        // A byte that starts no sequence, or one whose sequence runs past the end of the text, is
        // kept as a code point of the same value, so decoding always moves on.
        if (length == 1 || i + length > text.size()) {
            decoded.push_back(lead);
            ++i;
            continue;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // Each further byte adds six bits: for C3 A9, 0x03 shifted by six is 0xC0, and 0x29
            // from the second byte makes 0xE9.
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        decoded.push_back(value);
        i += length;
    }
    return decoded;
}

// The value decides the number of bytes: 0x20AC is below 0x10000 and gives the three bytes E2 82
// AC.
std::string Detail::EncodeUtf8(const std::u32string& text) {
    std::string encoded;
    for (char32_t c : text) {
        if (c < 0x80) {
            encoded.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            encoded.push_back(static_cast<char>(0xC0 | (c >> 6)));
            encoded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            encoded.push_back(static_cast<char>(0xE0 | (c >> 12)));
            encoded.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            encoded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            encoded.push_back(static_cast<char>(0xF0 | (c >> 18)));
            encoded.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            encoded.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            encoded.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return encoded;
}

int InputField::Length() const {
    return static_cast<int>(Detail::DecodeUtf8(_text).size());
}

void InputField::SetTextWithoutNotify(std::string text) {
    std::u32string chars = Detail::DecodeUtf8(text);
    // Cut in decoded form, so that the limit cannot split a multi-byte character.
    if (_characterLimit > 0 && static_cast<int>(chars.size()) > _characterLimit) {
        chars.resize(static_cast<std::size_t>(_characterLimit));
    }
    _text = Detail::EncodeUtf8(chars);
    _caret = Mathf::Clamp(_caret, 0, static_cast<int>(chars.size()));
    Show();
}

void InputField::setText(std::string text) {
    const std::string before = _text;
    SetTextWithoutNotify(std::move(text));
    // Compared after the cut: with a limit of 3 and the text "abc", setting "abcd" raises nothing.
    if (_text != before) {
        _onValueChanged.Invoke(_text);
    }
}

void InputField::setCharacterLimit(int limit) {
    _characterLimit = Mathf::Max(0, limit);
    // Sends the current text through the setter again, which applies the new limit and raises
    // onValueChanged if something was cut off.
    setText(_text);
}

void InputField::setTextComponent(Text* text) {
    _textComponent = text;
    Show();
}

void InputField::setPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Show();
}

void InputField::setCaretPosition(int position) {
    _caret = Mathf::Clamp(position, 0, Length());
}

void InputField::Show() {
    if (Text* shown = _textComponent.Get()) {
        shown->setText(_text);
    }
    if (Graphic* placeholder = _placeholder.Get()) {
        placeholder->setEnabled(_text.empty());
    }
}

void InputField::Changed() {
    Show();
    _onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // A selection and a click both end up here; the second one leaves the caret where it is.
    if (!_focused) {
        _focused = true;
        _caret = Length();
    }
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    // Focus goes before the event, so a listener that deactivates the field again returns early
    // and onEndEdit is not raised twice.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::Append(char32_t character) {
    if (_readOnly) {
        return;
    }
    std::u32string chars = Detail::DecodeUtf8(_text);
    if (_characterLimit > 0 && static_cast<int>(chars.size()) >= _characterLimit) {
        return;
    }
    // Runs after the limit test, so a full field does not consult the callback. It sees the text
    // and the caret as they were before the insertion.
    if (_validate) {
        character = _validate(_text, _caret, character);
        if (character == 0) {
            return;
        }
    }
    chars.insert(chars.begin() + _caret, character);
    ++_caret;
    _text = Detail::EncodeUtf8(chars);
    Changed();
}

void InputField::Backspace() {
    if (_readOnly || _caret == 0) {
        return;
    }
    std::u32string chars = Detail::DecodeUtf8(_text);
    chars.erase(chars.begin() + (_caret - 1));
    --_caret;
    _text = Detail::EncodeUtf8(chars);
    Changed();
}

void InputField::Submit() {
    _onSubmit.Invoke(_text);
    DeactivateInputField();
}

void InputField::ProcessTyping(const std::string& typed) {
    if (!_focused) {
        return;
    }
    for (char32_t c : Detail::DecodeUtf8(typed)) {
        // A submit or a listener can end the focus midway, and the rest is dropped: "ab\ncd" typed
        // into an empty single-line field submits "ab" and loses "cd".
        if (!_focused) {
            return;
        }
        if (c == U'\b') {
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            if (_lineType == LineType::SingleLine) {
                Submit();
            } else {
                Append(U'\n');
            }
        } else {
            Append(c);
        }
    }
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) {
        ActivateInputField();
    }
}

void InputField::OnUpdateSelected(BaseEventData& /*eventData*/) {
    ProcessTyping(Input::inputString());
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Clears the flag directly instead of calling DeactivateInputField, so disabling a focused
    // field raises no onEndEdit.
    _focused = false;
    Selectable::OnDisable();
}

} // namespace Engine
