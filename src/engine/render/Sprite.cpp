/*
 * Builds sprites from a texture region or from a bare size, and derives their local bounds from
 * pixels, pivot and scale. Both Create overloads end in the first, so the scale is checked in one
 * place.
 */
#include "engine/render/Sprite.h"

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace Engine {

namespace {
float CheckedPixelsPerUnit(float pixelsPerUnit) {
    if (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0F) {
        return pixelsPerUnit;
    }
    Log::Error("Sprite.Create: pixelsPerUnit must be positive; 100 is used");
    return 100.0F;
}
} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    if (texture) {
        // The name is read before the texture is moved from below.
        sprite->_name = texture->name();
    }
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    sprite->_pixelsPerUnit = CheckedPixelsPerUnit(pixelsPerUnit);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, const Vector2& size, float pixelsPerUnit) {
    auto sprite = Create(nullptr, Rect(0.0F, 0.0F, size.x, size.y), {0.5F, 0.5F}, pixelsPerUnit);
    sprite->_name = std::move(name);
    return sprite;
}

Bounds Sprite::bounds() const {
    const Vector3 size{_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit, 0.0F};
    // The origin is the pivot: 200 x 100 pixels at 100 per unit with pivot (0, 0.5) gives size 2 x
    // 1 and centre (1, 0).
    const Vector3 center{(0.5F - _pivot.x) * size.x, (0.5F - _pivot.y) * size.y, 0.0F};
    return Bounds(center, size);
}

} // namespace Engine
