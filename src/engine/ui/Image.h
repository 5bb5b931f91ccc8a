#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <memory>

namespace Engine {

class Sprite;
class Texture;

// A sprite on a canvas. Filled images show fillAmount of the sprite along the fill method; the state is the
// amount, not pixels. The preferred size is the sprite's native size in canvas units.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    // Shown instead of the sprite while set (sprite-swap transitions use it).
    const std::shared_ptr<Sprite>& overrideSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    void setOverrideSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return _type; }
    void setType(Type type) { _type = type; }
    FillMethod fillMethod() const { return _fillMethod; }
    void setFillMethod(FillMethod method) { _fillMethod = method; }
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void setFillAmount(float amount);
    int fillOrigin() const { return _fillOrigin; }
    void setFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void setFillClockwise(bool value) { _fillClockwise = value; }
    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool value) { _preserveAspect = value; }

    // Sizes the rect to the sprite's native size.
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0F; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0F; }
    float minHeight() const override { return 0.0F; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0F; }
    int layoutPriority() const override { return 0; }

private:
    float PixelsPerUnit() const;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _overrideSprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0F;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

// A texture on a canvas, showing the uvRect part of it.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    const Rect& uvRect() const { return _uvRect; }
    void setUvRect(const Rect& rect) { _uvRect = rect; }
    // Sizes the rect to the texture's size times the uv rect.
    void SetNativeSize() override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0.0F, 0.0F, 1.0F, 1.0F};
};

} // namespace Engine
