/*
 * Works out where a bot should aim so that a cast meets a moving target. The component on the
 * target turns frame-to-frame positions into a velocity, and the static prediction reads it,
 * extends the target's position by cast, flight and turn time, then adds a random error.
 */
#include "match/bots/behaviours/BotPrediction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"

namespace VT {

using Engine::Vector3;

// Without this seed the first measured step would run from the default position rather than the
// spawn point.
void BotPredictionTarget::Start() {
    _oldPosition = transform().position();
}

void BotPredictionTarget::Update() {
    const Vector3 position = transform().position();
    const float dt = Engine::Time::deltaTime();
    // A frame of zero length keeps the last velocity instead of dividing by zero.
    if (dt > 0.0F) {
        _velocity = (position - _oldPosition) / dt;
    }
    _oldPosition = position;
}

float BotPrediction::GetExtraTime(float predictionAdditionalTime) {
    return Engine::Random::Range(-predictionAdditionalTime, predictionAdditionalTime);
}

Vector3 BotPrediction::PredictPositionFor(const Engine::GameObject& target, const Shooter& shooter, float castTime,
                                          float projectileSpeed) {
    const Vector3 targetPosition = target.transform().position();
    const auto* measured = target.GetComponent<BotPredictionTarget>();
    Vector3 velocity = measured ? measured->Velocity() : Vector3::zero;
    float moveSpeed = 0.0F;
    if (auto* movement = target.GetComponent<Movement>()) {
        moveSpeed = movement->CalculateMoveSpeed();
        // Only the direction is measured; the length comes from the movement's own speed.
        velocity = velocity.normalized() * moveSpeed;
    }
    if (!shooter.Bot) {
        return targetPosition;
    }
    const Engine::Transform& bot = *shooter.Bot;
    const float distance = Vector3::Distance(bot.position(), targetPosition);
    float time = castTime;
    // Flight time counts only for a projectile faster than the target, which also keeps a zero
    // projectile speed out of the division. Distance 12 at speed 24 adds 0.5 s.
    if (moveSpeed < projectileSpeed) {
        time += distance / projectileSpeed;
    }
    const Vector3 aim = targetPosition + velocity * time;
    const Vector3 look = (aim - bot.position()).normalized();
    const float angle = look == Vector3::zero
                            ? 0.0F
                            : Engine::Quaternion::Angle(bot.rotation(), Engine::Quaternion::LookRotation(look));
    // Turning 90 degrees at 450 a second adds 0.2 s.
    const float turnTime = shooter.RotationSpeed > 0.0F ? angle / shooter.RotationSpeed : 0.0F;
    // The error grows with distance: at 12, with a default of 6, a drawn 0.1 s becomes 0.2 s.
    const float extra = shooter.DefaultPredictionDistance > 0.0F ? GetExtraTime(shooter.PredictionAdditionalTime) *
                                                                       distance / shooter.DefaultPredictionDistance
                                                                 : 0.0F;
    return targetPosition + velocity * (time + turnTime) + velocity * extra;
}

} // namespace VT
