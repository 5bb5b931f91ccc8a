#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {

// Measures its object's velocity every frame, for the bots' aim. Every object a bot may aim at carries one.
class BotPredictionTarget : public Engine::MonoBehaviour {
public:
    const Engine::Vector3& Velocity() const { return _velocity; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Vector3 _oldPosition;
    Engine::Vector3 _velocity;
};

// Where a moving target will be when a cast arrives.
class BotPrediction {
public:
    // The bot's view of the shot: its avatar, the avatar movement's rotation speed (degrees a second), the
    // difficulty's PredictionAdditionalTime and the attacking tuning's DefaultPredictionDistance.
    struct Shooter {
        const Engine::Transform* Bot = nullptr;
        float RotationSpeed = 0.0F;
        float PredictionAdditionalTime = 0.0F;
        float DefaultPredictionDistance = 6.0F;
    };

    // A target without a BotPredictionTarget counts as standing still.
    static Engine::Vector3 PredictPositionFor(const Engine::GameObject& target, const Shooter& shooter, float castTime,
                                              float projectileSpeed);
    // Uniform in [-p, p], p being the difficulty's PredictionAdditionalTime.
    static float GetExtraTime(float predictionAdditionalTime);
};

} // namespace VT
