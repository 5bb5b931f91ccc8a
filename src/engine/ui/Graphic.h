#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <memory>

namespace Engine {

class Camera;
class Canvas;
class Material;
class RectTransform;

namespace Detail {
void AdvanceColorFades();
}

// Something drawn on a canvas: a colour, a material, a rect to hit. Headless: the state is the look. Besides
// its own colour a graphic carries a tint (what button state transitions and cross-fades change), and the
// colour shown is colour x tint with the alpha of the canvas groups above.
class Graphic : public Behaviour {
public:
    const Color& color() const { return _color; }
    virtual void setColor(const Color& color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void setRaycastTarget(bool value) { _raycastTarget = value; }

    // The material set, or the shared default interface material.
    std::shared_ptr<Material> material() const;
    void setMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    static const std::shared_ptr<Material>& defaultMaterial();

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on the object or above it.
    Canvas* canvas() const;

    const Color& tintColor() const { return _tint; }
    // Fades the tint to the colour (keeping its alpha unless useAlpha) over the duration; 0 is at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color displayedColor() const;

    // Whether a touch at the point may hit this graphic, beyond its rect: canvas groups above that do not
    // block raycasts let it through.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    virtual void SetNativeSize() {}
    // Tells the layout above that this element's preferred size changed.
    void SetLayoutDirty();

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void Detail::AdvanceColorFades();
    struct Fade {
        Color from;
        Color to;
        float duration = 0.0F;
        float elapsed = 0.0F;
        bool ignoreTimeScale = true;
        bool active = false;
    };
    void StartFade(const Color& target, float duration, bool ignoreTimeScale);
    void AdvanceFade(float scaledDelta, float unscaledDelta);

    Color _color = Color::white;
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    Color _tint = Color::white;
    Fade _fade;
};

} // namespace Engine
