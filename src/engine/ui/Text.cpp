#include "engine/ui/Text.h"

#include "engine/math/ColorUtility.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/text/Ascii.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMarkup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Engine {

namespace {

std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1; // a stray continuation byte stands for itself
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Unquote(std::string_view value) {
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

bool ParseInt(std::string_view text, int& value) {
    text = Trim(text);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(std::string_view text, float& value) {
    const std::string copy(Trim(text));
    if (copy.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

struct Markup {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int underline = 0;
    int bold = 0;
    int italic = 0;
    int link = -1;
};

} // namespace

void Text::setText(std::string text) {
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    Parse();
    SetLayoutDirty();
}

void Text::setRichText(bool value) {
    _richText = value;
    Parse();
    SetLayoutDirty();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    Parse();
    SetLayoutDirty();
}

void Text::setCharacterSpacing(float spacing) {
    _characterSpacing = spacing;
    SetLayoutDirty();
}

void Text::setLineSpacing(float spacing) {
    _lineSpacing = spacing;
    SetLayoutDirty();
}

void Text::setEnableWordWrapping(bool value) {
    _wordWrapping = value;
    SetLayoutDirty();
}

void Text::setColor(const Color& color) {
    Graphic::setColor(color);
    Parse();
}

std::shared_ptr<Material> Text::fontSharedMaterial() const {
    return _fontMaterial ? _fontMaterial : defaultMaterial();
}

void Text::setFontSharedMaterial(std::shared_ptr<Material> material) {
    _fontMaterial = std::move(material);
    _ownMaterial = false;
}

std::shared_ptr<Material> Text::fontMaterial() {
    if (!_ownMaterial) {
        _fontMaterial = fontSharedMaterial()->Instantiate();
        _ownMaterial = true;
    }
    return _fontMaterial;
}

void Text::Parse() {
    _elements.clear();
    _links.clear();
    Markup markup;

    auto applyTag = [&](std::string_view tag) -> bool {
        tag = Trim(tag);
        const std::size_t equals = tag.find('=');
        const std::string name = ToLowerAscii(Trim(tag.substr(0, equals)));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : Unquote(tag.substr(equals + 1));
        if (name == "sprite" || name == "sprite index") {
            int index = -1;
            if (!ParseInt(value, index) || index < 0) {
                return false;
            }
            TextElement element;
            element.spriteIndex = index;
            element.color = markup.colors.empty() ? color() : markup.colors.back();
            element.size = markup.sizes.empty() ? _fontSize : markup.sizes.back();
            element.link = markup.link;
            if (markup.link >= 0) {
                ++_links[static_cast<std::size_t>(markup.link)].elementCount;
            }
            _elements.push_back(std::move(element));
            return true;
        }
        if (name == "link") {
            markup.link = static_cast<int>(_links.size());
            _links.push_back({std::string(value), {}, static_cast<int>(_elements.size()), 0});
            return true;
        }
        if (name == "/link") {
            markup.link = -1;
            return true;
        }
        if (name == "color") {
            Color parsed;
            if (!ColorUtility::TryParseHtmlString(value, parsed)) {
                return false;
            }
            markup.colors.push_back(parsed);
            return true;
        }
        if (name == "/color") {
            if (!markup.colors.empty()) {
                markup.colors.pop_back();
            }
            return true;
        }
        if (name == "size") {
            std::string_view number = value;
            const bool percent = !number.empty() && number.back() == '%';
            if (percent) {
                number.remove_suffix(1);
            } else if (number.size() > 2 && number.substr(number.size() - 2) == "px") {
                number.remove_suffix(2);
            }
            float size = 0.0F;
            if (!ParseFloat(number, size)) {
                return false;
            }
            markup.sizes.push_back(percent ? _fontSize * size / 100.0F : size);
            return true;
        }
        if (name == "/size") {
            if (!markup.sizes.empty()) {
                markup.sizes.pop_back();
            }
            return true;
        }
        if (!value.empty()) {
            return false;
        }
        int* counter = name == "u" || name == "/u"   ? &markup.underline
                       : name == "b" || name == "/b" ? &markup.bold
                       : name == "i" || name == "/i" ? &markup.italic
                                                     : nullptr;
        if (!counter) {
            return false;
        }
        *counter = name.front() == '/' ? Mathf::Max(0, *counter - 1) : *counter + 1;
        return true;
    };

    // What lies between <noparse> and </noparse> (or the end) is shown as it is written.
    std::size_t literalEnd = 0;
    std::size_t i = 0;
    while (i < _text.size()) {
        if (i == literalEnd && literalEnd != 0) {
            literalEnd = 0;
            i += TextMarkup::NoParseClose.size();
            continue;
        }
        if (_richText && literalEnd == 0 && std::string_view(_text).substr(i).starts_with(TextMarkup::NoParseOpen)) {
            i += TextMarkup::NoParseOpen.size();
            const std::size_t close = _text.find(TextMarkup::NoParseClose, i);
            literalEnd = close == std::string::npos ? _text.size() : close;
            if (literalEnd == i) {
                // An empty block: nothing to show.
                if (close == std::string::npos) {
                    break;
                }
                literalEnd = 0;
                i += TextMarkup::NoParseClose.size();
            }
            continue;
        }
        if (_richText && literalEnd == 0 && _text[i] == '<') {
            const std::size_t close = _text.find('>', i + 1);
            const std::size_t nextOpen = _text.find('<', i + 1);
            if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close) &&
                applyTag(std::string_view(_text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        const std::size_t length = std::min(CodePointLength(static_cast<unsigned char>(_text[i])), _text.size() - i);
        TextElement element;
        element.character = _text.substr(i, length);
        element.color = markup.colors.empty() ? color() : markup.colors.back();
        element.size = markup.sizes.empty() ? _fontSize : markup.sizes.back();
        element.underline = markup.underline > 0;
        element.bold = markup.bold > 0;
        element.italic = markup.italic > 0;
        element.link = markup.link;
        if (markup.link >= 0) {
            TextLink& link = _links[static_cast<std::size_t>(markup.link)];
            link.text += element.character;
            ++link.elementCount;
        }
        _elements.push_back(std::move(element));
        i += length;
    }
}

std::string Text::GetParsedText() const {
    std::string parsed;
    for (const TextElement& element : _elements) {
        parsed += element.character;
    }
    return parsed;
}

float Text::Advance(const TextElement& element, float scale) const {
    const float size = element.size * scale;
    if (element.isSprite()) {
        return size;
    }
    return size * 0.5F + _characterSpacing * size / 100.0F;
}

float Text::LineHeight(float scale) const {
    const float size = _fontSize * scale;
    return size * 1.2F + _lineSpacing * size / 100.0F;
}

bool Text::Fits(float scale, float width, float height) const {
    const auto lines = Lines(_wordWrapping ? width : 0.0F, scale);
    if (static_cast<float>(lines.size()) * LineHeight(scale) > height) {
        return false;
    }
    for (const auto& line : lines) {
        float lineWidth = 0.0F;
        for (const TextElement* element : line) {
            lineWidth += Advance(*element, scale);
        }
        if (lineWidth > width) {
            return false;
        }
    }
    return true;
}

float Text::DrawnScale() const {
    const RectTransform* rect = rectTransform();
    if (!_autoSizing || !rect || _fontSize <= 0.0F) {
        return 1.0F;
    }
    const Rect area = rect->rect();
    const float low = Mathf::Min(_fontSizeMin, _fontSizeMax);
    const float high = Mathf::Max(_fontSizeMin, _fontSizeMax);
    if (Fits(high / _fontSize, area.width, area.height)) {
        return high / _fontSize;
    }
    // The largest fitting size, to a hundredth of a point.
    float fits = low;
    float fails = high;
    while (fails - fits > 0.01F) {
        const float middle = (fits + fails) / 2.0F;
        (Fits(middle / _fontSize, area.width, area.height) ? fits : fails) = middle;
    }
    return fits / _fontSize;
}

float Text::drawnFontSize() const {
    return _fontSize * DrawnScale();
}

std::vector<std::vector<const TextElement*>> Text::Lines(float maxWidth, float scale) const {
    std::vector<std::vector<const TextElement*>> lines;
    if (_elements.empty()) {
        return lines;
    }
    lines.emplace_back();
    float width = 0.0F;
    std::vector<const TextElement*> word;
    float wordWidth = 0.0F;
    auto flushWord = [&] {
        if (word.empty()) {
            return;
        }
        if (maxWidth > 0.0F && width > 0.0F && width + wordWidth > maxWidth) {
            // Spaces that ended the line do not start the next one.
            while (!lines.back().empty() && lines.back().back()->character == " ") {
                lines.back().pop_back();
            }
            lines.emplace_back();
            width = 0.0F;
        }
        lines.back().insert(lines.back().end(), word.begin(), word.end());
        width += wordWidth;
        word.clear();
        wordWidth = 0.0F;
    };
    for (const TextElement& element : _elements) {
        if (element.character == "\n") {
            flushWord();
            lines.emplace_back();
            width = 0.0F;
        } else if (element.character == " ") {
            flushWord();
            lines.back().push_back(&element);
            width += Advance(element, scale);
        } else {
            word.push_back(&element);
            wordWidth += Advance(element, scale);
        }
    }
    flushWord();
    return lines;
}

int Text::lineCount() const {
    const RectTransform* rect = rectTransform();
    const float width = _wordWrapping && rect ? rect->rect().width : 0.0F;
    return static_cast<int>(Lines(width, DrawnScale()).size());
}

int Text::FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const {
    const RectTransform* rect = rectTransform();
    Vector2 local;
    if (_links.empty() || !rect ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera, local)) {
        return -1;
    }
    // The lines laid out as the metrics above place them: stacked from the top, bottom or middle of the
    // rect, each one aligned left, right or centred.
    const Rect area = rect->rect();
    const float scale = DrawnScale();
    const auto lines = Lines(_wordWrapping ? area.width : 0.0F, scale);
    const int alignment = static_cast<int>(_alignment);
    const float lineHeight = LineHeight(scale);
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    float top = area.yMax();
    if (alignment & 1024) {
        top = area.yMin() + blockHeight;
    } else if (alignment & 512) {
        top = area.center().y + blockHeight / 2.0F;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float lineTop = top - static_cast<float>(i) * lineHeight;
        if (local.y > lineTop || local.y < lineTop - lineHeight) {
            continue;
        }
        float width = 0.0F;
        for (const TextElement* element : lines[i]) {
            width += Advance(*element, scale);
        }
        float x = area.xMin();
        if (alignment & 4) {
            x = area.xMax() - width;
        } else if (alignment & 2) {
            x = area.center().x - width / 2.0F;
        }
        for (const TextElement* element : lines[i]) {
            const float advance = Advance(*element, scale);
            if (local.x >= x && local.x < x + advance) {
                return element->link;
            }
            x += advance;
        }
        return -1;
    }
    return -1;
}

float Text::preferredWidth() const {
    float widest = 0.0F;
    for (const auto& line : Lines(0.0F)) {
        float width = 0.0F;
        for (const TextElement* element : line) {
            width += Advance(*element);
        }
        widest = Mathf::Max(widest, width);
    }
    return widest;
}

float Text::preferredHeight() const {
    const RectTransform* rect = rectTransform();
    const float width = _wordWrapping && rect ? rect->rect().width : 0.0F;
    return static_cast<float>(Lines(width).size()) * LineHeight();
}

std::string TextMarkup::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '<') {
            escaped += NoParseOpen;
            escaped += '<';
            escaped += NoParseClose;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace Engine
