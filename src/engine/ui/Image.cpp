/*
 * Works out the size that images and raw textures want on a canvas, and applies it to their rect
 * on request. An Image measures whichever sprite is shown, the override first, and scales its
 * pixels by the canvas reference. A RawImage uses texture pixels times its uv rect, with no canvas
 * scaling.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::setSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == _sprite) {
        return;
    }
    _sprite = std::move(sprite);
    SetLayoutDirty();
}

void Image::setOverrideSprite(std::shared_ptr<Sprite> sprite) {
    _overrideSprite = std::move(sprite);
}

void Image::setFillAmount(float amount) {
    _fillAmount = Mathf::Clamp01(amount);
}

float Image::PixelsPerUnit() const {
    const Sprite* shown = overrideSprite().get();
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0F;
    // A sprite at 200 pixels per unit against a reference of 100 gives 2, so 300 pixels of width
    // become 150 canvas units.
    return shown ? shown->pixelsPerUnit() / reference : 1.0F;
}

float Image::preferredWidth() const {
    const Sprite* shown = overrideSprite().get();
    return shown ? shown->rect().width / PixelsPerUnit() : 0.0F;
}

float Image::preferredHeight() const {
    const Sprite* shown = overrideSprite().get();
    return shown ? shown->rect().height / PixelsPerUnit() : 0.0F;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect || !overrideSprite()) {
        return;
    }
    // Bringing the anchors together makes the size delta the full size instead of an offset from
    // the parent's stretch.
    rect->setAnchorMax(rect->anchorMin());
    rect->setSizeDelta({preferredWidth(), preferredHeight()});
}

void RawImage::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect || !_texture) {
        return;
    }
    rect->setAnchorMax(rect->anchorMin());
    rect->setSizeDelta({static_cast<float>(_texture->width()) * _uvRect.width,
                        static_cast<float>(_texture->height()) * _uvRect.height});
}

} // namespace Engine
