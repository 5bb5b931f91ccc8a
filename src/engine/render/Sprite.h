#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace Engine {

class Texture2D;

// A rectangle of a texture used as a 2D image (UI images, sprite renderers, inline text sprites). Shared
// (std::shared_ptr) and compared by identity. The texture may be absent: headless screens often need only
// a named, sized sprite.
class Sprite {
public:
    // rect in texture pixels; pivot normalised (0..1) within the rect; pixelsPerUnit > 0 (else 100, logged).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5F, 0.5F}, float pixelsPerUnit = 100.0F);
    // A sprite without texture, of the given pixel size, named name.
    static std::shared_ptr<Sprite> Create(std::string name, const Vector2& size, float pixelsPerUnit = 100.0F);

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    // In pixels from the rect's lower-left corner.
    Vector2 pivot() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Local bounds in world units, centred on the pivot.
    Bounds bounds() const;

private:
    Sprite() = default;

    std::string _name;
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot{0.5F, 0.5F};
    float _pixelsPerUnit = 100.0F;
};

} // namespace Engine
