/*
 * Holds the settings of a light as independent values: the setters store what they are given
 * without clamping, so they can be called in any order.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {

// The numbers are explicit, so reordering the names leaves their int values alone. A zero value
// means Spot, while a new Light starts as Point.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

// A light source; headless it only holds its settings.
class Light : public Behaviour {
public:
    LightType type() const { return _type; }
    void setType(LightType type) { _type = type; }
    const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }
    float intensity() const { return _intensity; }
    void setIntensity(float value) { _intensity = value; }
    float range() const { return _range; }
    void setRange(float value) { _range = value; }
    // Degrees, spot lights only.
    float spotAngle() const { return _spotAngle; }
    void setSpotAngle(float value) { _spotAngle = value; }
    LightShadows shadows() const { return _shadows; }
    void setShadows(LightShadows value) { _shadows = value; }
    int cullingMask() const { return _cullingMask; }
    void setCullingMask(int mask) { _cullingMask = mask; }

private:
    LightType _type = LightType::Point;
    Color _color = Color::white;
    float _intensity = 1.0F;
    float _range = 10.0F;
    float _spotAngle = 30.0F;
    LightShadows _shadows = LightShadows::None;
    // All 32 bits are set in -1, so the default mask leaves out no layer.
    int _cullingMask = -1;
};

} // namespace Engine
