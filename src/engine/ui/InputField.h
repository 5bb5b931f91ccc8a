#pragma once

#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace Engine {

class Graphic;
class Text;

// A one-line (or multi-line) text entry. Selecting it (a tap) focuses it; while focused it takes the
// characters typed each frame (Input::inputString): "\b" deletes before the caret, "\n" submits a single-line
// field (onSubmit, then onEndEdit, and the focus ends). Each character must pass the character limit (0:
// none; counted in characters, not bytes) and the validation callback, which returns the character to
// insert or 0 to refuse it. The text component shows the text; the placeholder shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class LineType : int { SingleLine = 0, MultiLineNewline = 1 };
    // (text so far, index where the character goes, the character) -> the character to insert, or 0.
    using ValidateInput = Delegate<char32_t(const std::string&, int, char32_t)>;

    const std::string& text() const { return _text; }
    // Cut to the character limit; raises onValueChanged when it changes.
    void setText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return _characterLimit; }
    // Negative limits count as 0 (none); a shorter limit cuts the text.
    void setCharacterLimit(int limit);
    const ValidateInput& onValidateInput() const { return _validate; }
    void setOnValidateInput(ValidateInput validate) { _validate = std::move(validate); }
    LineType lineType() const { return _lineType; }
    void setLineType(LineType type) { _lineType = type; }
    bool readOnly() const { return _readOnly; }
    void setReadOnly(bool value) { _readOnly = value; }
    Text* textComponent() const { return _textComponent.Get(); }
    void setTextComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.Get(); }
    void setPlaceholder(Graphic* placeholder);

    UIEvent<const std::string&>& onValueChanged() { return _onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return _onEndEdit; }
    UIEvent<const std::string&>& onSubmit() { return _onSubmit; }

    bool isFocused() const { return _focused; }
    // In characters from the start.
    int caretPosition() const { return _caret; }
    void setCaretPosition(int position);
    void ActivateInputField();
    void DeactivateInputField();
    // Types the characters as if entered while focused (what the frame's input does).
    void ProcessTyping(const std::string& typed);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Append(char32_t character);
    void Backspace();
    void Submit();
    void Show();
    void Changed();
    int Length() const;

    std::string _text;
    int _characterLimit = 0;
    ValidateInput _validate;
    LineType _lineType = LineType::SingleLine;
    bool _readOnly = false;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    UIEvent<const std::string&> _onValueChanged;
    UIEvent<const std::string&> _onEndEdit;
    UIEvent<const std::string&> _onSubmit;
    bool _focused = false;
    int _caret = 0;
};

namespace Detail {
// UTF-8 helpers shared by the text widgets.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);
} // namespace Detail

} // namespace Engine
