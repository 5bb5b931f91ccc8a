#pragma once

#include "app/DialogWindowSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Text;
class RectTransform;
} // namespace Engine

namespace VT::Shell {

// "\n" written as the two characters backslash and n becomes a line break.
std::string UnescapeLineBreaks(std::string text);

// One block of a dialog's content, initialised with its element.
template <class T> class DialogWindowContent : public Engine::MonoBehaviour {
public:
    virtual void Initialize(const T& contentValue) = 0;
};

// A text block: the content text and the footer text.
class DialogWindowContent_Text : public DialogWindowContent<std::string> {
public:
    Engine::Ref<Engine::Text> _text;
    void Initialize(const std::string& contentValue) override;
};

// A long text, optionally split over several text objects at the block separators.
class DialogWindowContent_ScrollingText : public DialogWindowContent<ScrollingText> {
public:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::RectTransform> _content;
    std::vector<std::string> _blockSeparators{"\n\n"};

    void Initialize(const ScrollingText& contentValue) override;
    // The text objects in order: `_text`, then the copies made for the further parts.
    const std::vector<Engine::Ref<Engine::Text>>& Texts() const { return _texts; }

private:
    std::vector<Engine::Ref<Engine::Text>> _texts;
};

} // namespace VT::Shell
