#include "menu/shell/DialogWindowContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VT::Shell {

std::string UnescapeLineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

void DialogWindowContent_Text::Initialize(const std::string& contentValue) {
    if (Engine::Text* text = _text.Get()) {
        text->setText(UnescapeLineBreaks(contentValue));
    }
}

namespace {

// The parts between separators, empty ones dropped.
std::vector<std::string> Split(const std::string& text, const std::vector<std::string>& separators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t next = std::string::npos;
        std::size_t length = 0;
        for (const std::string& separator : separators) {
            if (separator.empty()) {
                continue;
            }
            const std::size_t at = text.find(separator, start);
            if (at < next) {
                next = at;
                length = separator.size();
            }
        }
        std::string part = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
        if (next == std::string::npos) {
            break;
        }
        start = next + length;
    }
    return parts;
}

} // namespace

void DialogWindowContent_ScrollingText::Initialize(const ScrollingText& contentValue) {
    Engine::Text* text = _text.Get();
    if (!text) {
        return;
    }
    _texts = {_text};
    const std::string whole = UnescapeLineBreaks(contentValue.Text);
    if (contentValue.SplitTextToSeveralTextObjects) {
        const std::vector<std::string> parts = Split(whole, _blockSeparators);
        text->setText(parts.empty() ? std::string() : parts.front());
        const std::string separator = _blockSeparators.empty() ? std::string() : _blockSeparators.front();
        for (std::size_t i = 1; i < parts.size(); ++i) {
            Engine::GameObject& copy = Engine::GameObject::Create(text->gameObject().name());
            copy.transform().SetParent(text->transform().parent(), false);
            auto* copied = copy.AddComponent<Engine::Text>();
            copied->setFontSize(text->fontSize());
            copied->setRichText(text->richText());
            copied->setAlignment(text->alignment());
            copied->setText(parts[i] + separator);
            _texts.emplace_back(copied);
        }
    } else {
        text->setText(whole);
    }
    if (contentValue.TextAlignment) {
        text->setAlignment(static_cast<Engine::TextAlignment>(*contentValue.TextAlignment));
    }
    if (Engine::RectTransform* content = _content.Get(); content && contentValue.ContentPivot) {
        content->setPivot({contentValue.ContentPivot->first, contentValue.ContentPivot->second});
    }
}

} // namespace VT::Shell
