#pragma once

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Camera;

// The alignment codes of the text renderer: horizontal bits Left 1, Center 2, Right 4 with vertical bits
// Top 256, Middle 512, Bottom 1024 (Center is 514).
enum class TextAlignment : int {
    TopLeft = 257,
    Top = 258,
    TopRight = 260,
    Left = 513,
    Center = 514,
    Right = 516,
    BottomLeft = 1025,
    Bottom = 1026,
    BottomRight = 1028
};

struct VertexGradient {
    Color topLeft = Color::white;
    Color topRight = Color::white;
    Color bottomLeft = Color::white;
    Color bottomRight = Color::white;
    VertexGradient() = default;
    explicit VertexGradient(const Color& color)
        : topLeft(color), topRight(color), bottomLeft(color), bottomRight(color) {}
    VertexGradient(const Color& tl, const Color& tr, const Color& bl, const Color& br)
        : topLeft(tl), topRight(tr), bottomLeft(bl), bottomRight(br) {}
};

// One visible element of a parsed text: a character (UTF-8) or an inline sprite.
struct TextElement {
    std::string character;
    // The sprite's index in the text's sprite set; -1 for characters.
    int spriteIndex = -1;
    Color color = Color::white;
    bool underline = false;
    bool bold = false;
    bool italic = false;
    float size = 0.0F;
    // Index into links(); -1 outside links.
    int link = -1;
    bool isSprite() const { return spriteIndex >= 0; }
};

struct TextLink {
    std::string id;
    // The characters of the link, sprites left out.
    std::string text;
    int firstElementIndex = 0;
    int elementCount = 0;
};

// A text label with rich-text markup: <sprite=N>, <link=ID>...</link>, <color=#RRGGBB[AA]> or a colour
// name ...</color>, <u>, <b>, <i> and <size=N>, each closed by its </...>. Tags it does not know, and all tags
// when rich text is off, are shown as text. Headless metrics, fixed so that layouts are predictable: a
// character advances half its font size plus the character spacing (in hundredths of the font size), a
// sprite its font size; a line is 1.2 font sizes high plus the line spacing (hundredths). Word wrapping
// breaks at spaces to fit the rect's width.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return _text; }
    void setText(std::string text);
    bool richText() const { return _richText; }
    void setRichText(bool value);
    float fontSize() const { return _fontSize; }
    void setFontSize(float size);
    // With automatic sizing the text is drawn at the largest size within fontSizeMin..fontSizeMax at which
    // its wrapped lines fit the rect (at fontSizeMin when none does); the layout sizes stay those of
    // fontSize.
    bool enableAutoSizing() const { return _autoSizing; }
    void setEnableAutoSizing(bool value) { _autoSizing = value; }
    float fontSizeMin() const { return _fontSizeMin; }
    void setFontSizeMin(float size) { _fontSizeMin = size; }
    float fontSizeMax() const { return _fontSizeMax; }
    void setFontSizeMax(float size) { _fontSizeMax = size; }
    // The size the text is drawn at: fontSize unless automatic sizing fits it to the rect.
    float drawnFontSize() const;
    TextAlignment alignment() const { return _alignment; }
    void setAlignment(TextAlignment alignment) { _alignment = alignment; }
    float characterSpacing() const { return _characterSpacing; }
    void setCharacterSpacing(float spacing);
    float lineSpacing() const { return _lineSpacing; }
    void setLineSpacing(float spacing);
    bool enableWordWrapping() const { return _wordWrapping; }
    void setEnableWordWrapping(bool value);
    bool enableVertexGradient() const { return _vertexGradient; }
    void setEnableVertexGradient(bool value) { _vertexGradient = value; }
    const VertexGradient& colorGradient() const { return _gradient; }
    void setColorGradient(const VertexGradient& gradient) { _gradient = gradient; }
    // Characters outside colour tags take the label's colour.
    void setColor(const Color& color) override;

    // The font material shared with other labels (the default interface material until set), and this
    // label's own copy of it, made on first access and kept (it then is the shared material too).
    std::shared_ptr<Material> fontSharedMaterial() const;
    void setFontSharedMaterial(std::shared_ptr<Material> material);
    std::shared_ptr<Material> fontMaterial();

    // The text without markup (inline sprites left out).
    std::string GetParsedText() const;
    const std::vector<TextElement>& elements() const { return _elements; }
    const std::vector<TextLink>& links() const { return _links; }
    // Lines after wrapping at the rect's width, at the drawn size.
    int lineCount() const;
    // The index into links() of the link whose characters lie under the screen point, as the camera sees
    // the label (null for an overlay canvas); -1 when no link is there.
    int FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0F; }
    // The widest line without wrapping.
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0F; }
    float minHeight() const override { return 0.0F; }
    // The height of the wrapped lines.
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0F; }
    int layoutPriority() const override { return 0; }

private:
    void Parse();
    // Element sizes are those of fontSize; `scale` draws them at another size.
    std::vector<std::vector<const TextElement*>> Lines(float maxWidth, float scale = 1.0F) const;
    float Advance(const TextElement& element, float scale = 1.0F) const;
    float LineHeight(float scale = 1.0F) const;
    float DrawnScale() const;
    bool Fits(float scale, float width, float height) const;

    std::string _text;
    bool _richText = true;
    float _fontSize = 36.0F;
    TextAlignment _alignment = TextAlignment::TopLeft;
    float _characterSpacing = 0.0F;
    float _lineSpacing = 0.0F;
    bool _wordWrapping = true;
    bool _autoSizing = false;
    float _fontSizeMin = 18.0F;
    float _fontSizeMax = 72.0F;
    bool _vertexGradient = false;
    VertexGradient _gradient;
    std::shared_ptr<Material> _fontMaterial;
    bool _ownMaterial = false;
    std::vector<TextElement> _elements;
    std::vector<TextLink> _links;
};

} // namespace Engine
