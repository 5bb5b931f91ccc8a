/*
 * Keeps the radius of the safe circle in step with the zone's height and answers position tests
 * through one shared instance per world. The base class calls OnChange when it reports a height,
 * and that evaluates the curve and stores the radius together with its square. The static InLava
 * tests read whichever checker Awake registered, so callers need no reference to it.
 */
#include "match/arena/LavaChecker.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/BaseLava.h"

#include <cmath>

namespace VT {

Engine::PerWorld<Engine::Ref<LavaChecker>> LavaChecker::s_instance =
    ResetUtility::Register<LavaChecker, Engine::Ref<LavaChecker>>("Instance");

VT_DESCRIBE(LavaChecker) {
    t.Field<&LavaChecker::s_instance>("Instance").Private();
}

void LavaChecker::Awake() {
    if (s_instance->Get() && s_instance->Get() != this) {
        // The scene has its checker already.
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *s_instance = this;
}

void LavaChecker::OnDestroy() {
    if (s_instance->Get() == this) {
        *s_instance = nullptr;
    }
}

void LavaChecker::OnChange(float newPos) {
    float radius = _heightToRadius.Evaluate(newPos);
    // At height 0 or below the radius gets 1 extra: a curve value of 26 becomes 27. GetSafeRadius
    // reads the curve without this addition.
    if (newPos <= 0) {
        radius += 1.0F;
    }
    Radius(radius);
}

void LavaChecker::Radius(float value) {
    _radius = value;
    _sqrRadius = value * value;
}

bool LavaChecker::InLava(const Engine::Vector3& position) {
    const LavaChecker* checker = Instance();
    if (!checker) {
        return true;
    }
    const float dx = position.x - checker->_centerPosition.x;
    const float dz = position.z - checker->_centerPosition.z;
    return dx * dx + dz * dz >= checker->_sqrRadius;
}

bool LavaChecker::InLava(const Engine::Vector3& position, float radius) {
    const LavaChecker* checker = Instance();
    if (!checker) {
        return true;
    }
    const float dx = position.x - checker->_centerPosition.x;
    const float dz = position.z - checker->_centerPosition.z;
    // The body's radius adds to the distance itself, so the square root is needed here: 9.5 + 0.6
    // reaches a circle of 10.
    return std::sqrt(dx * dx + dz * dz) + radius >= checker->_radius;
}

float LavaChecker::GetSafeRadius() const {
    const BaseLava* lava = _baseLava.Get();
    return lava ? _heightToRadius.Evaluate(lava->TargetY) : _radius;
}

} // namespace VT
