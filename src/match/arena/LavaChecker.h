#pragma once

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "match/arena/LavaPositionChangedHandler.h"

namespace VT {

// The safe circle of the closing zone: turns the zone's height into the circle's radius and tells whether
// a position is in the zone. One per match scene on every peer; without one every position is in the zone.
class LavaChecker : public LavaPositionChangedHandler {
    VT_REFLECTABLE(LavaChecker);

public:
    static LavaChecker* Instance() { return s_instance->Get(); }

    // Zone height -> radius of the safe circle, metres.
    Engine::AnimationCurve _heightToRadius;
    // Drawn in the level editor only.
    float _minSpawnRadius = 0;
    float _maxSpawnRadius = 0;
    Engine::Vector3 _centerPosition;

    // Horizontal distance from the centre at or beyond the radius (the rim is in the zone).
    static bool InLava(const Engine::Vector3& position);
    // A body of that radius reaches the zone.
    static bool InLava(const Engine::Vector3& position, float radius);
    // The radius the current rise ends at: the curve at the zone's target height.
    float GetSafeRadius() const;
    float Radius() const { return _radius; }
    void Radius(float value);
    float SqrRadius() const { return _sqrRadius; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnChange(float newPos) override;

private:
    static Engine::PerWorld<Engine::Ref<LavaChecker>> s_instance;

    float _radius = 0;
    float _sqrRadius = 0;
};

} // namespace VT
