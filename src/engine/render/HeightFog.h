#pragma once

#include "engine/core/Component.h"

namespace Engine {

// A camera's height fog; headless it only holds its settings.
class HeightFog : public Behaviour {
public:
    float heightFogDensity() const { return _heightFogDensity; }
    void setHeightFogDensity(float value) { _heightFogDensity = value; }

private:
    float _heightFogDensity = 2.0F;
};

} // namespace Engine
