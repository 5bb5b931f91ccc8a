/*
 * Lays a looping particle line between the avatar and a target and keeps it fitted as either
 * moves. Each frame the object is placed at the target and turned, and the burst and its shape are
 * rebuilt only when the whole-unit length changes. The target's parent object serves as its marker
 * and is hidden and shown along with the proximity check.
 */
#include "tutorial/battle/GameplayTutorialArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/session/Player.h"

#include <cstdint>
#include <limits>

namespace VT::Tutorial {

VT_DESCRIBE(GameplayTutorialArrow) {}

namespace {
// The burst repeats without end: the dotted line is laid anew four times a second.
constexpr float BurstPeriod = 0.25F;
// The line starts this far short of the target.
constexpr float ShortOfTarget = 0.5F;

float GroundDistance(const Engine::Vector3& from, const Engine::Vector3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    return Engine::Mathf::Sqrt(dx * dx + dz * dz);
}
} // namespace

void GameplayTutorialArrow::Awake() {
    _particleSystem = GetComponent<Engine::ParticleSystem>();
}

bool GameplayTutorialArrow::HasEnds() {
    if (!To) {
        return false;
    }
    // The avatar may not exist yet, so the lookup is repeated on later frames until it succeeds,
    // and the result is then kept in From.
    if (!From) {
        Player* my = Player::My();
        if (!my) {
            return false;
        }
        From = &my->transform();
    }
    return true;
}

void GameplayTutorialArrow::OnEnable() {
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound("OnTutorialPathHint");
    }
    if (!HasEnds()) {
        return;
    }
    // Recomputed from scratch: the length seen before the path was last hidden says nothing now.
    distance = std::numeric_limits<int>::min();
    PlaceAndTurn();
    DistanceChanged();
}

void GameplayTutorialArrow::Update() {
    if (!HasEnds() || !_particleSystem) {
        return;
    }
    // This distance includes height, while the path's length is measured on the ground only.
    if (CheckDistance &&
        Engine::Vector3::Distance(From->position(), To->position()) < static_cast<float>(_distanceToTarget)) {
        _particleSystem->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        SetTargetShown(false);
        return;
    }
    if (PlaceAndTurn()) {
        // After a proximity stop the length may be unchanged, so the branch below restarts the
        // particles without a rebuild.
        DistanceChanged();
    } else if (distance > 0 && _particleSystem->isStopped()) {
        _particleSystem->Play();
    }
    SetTargetShown(true);
}

bool GameplayTutorialArrow::PlaceAndTurn() {
    const Engine::Vector3 from = From->position();
    const Engine::Vector3 to = To->position();
    Engine::Transform& self = transform();
    self.setPosition({to.x, self.position().y, to.z});
    // The z difference is negated because a positive turn about y swings the x axis towards
    // negative z: a target straight along +z gives -90 degrees.
    const float angle = Engine::Mathf::Atan2(-(to.z - from.z), to.x - from.x) * Engine::Mathf::Rad2Deg;
    self.setRotation(Engine::Quaternion::Euler(0, angle, 0));
    const int whole = Engine::Mathf::FloorToInt(GroundDistance(from, to));
    // A ground distance of 5.7 gives whole 5 and distance 4, and nothing is rebuilt until the
    // whole part changes. The minimum int set by OnEnable can't match, and adding 1 to it doesn't
    // overflow.
    if (whole == distance + 1) {
        return false;
    }
    distance = whole - 1;
    return true;
}

void GameplayTutorialArrow::SetActive(bool shown) {
    gameObject().SetActive(shown);
}

void GameplayTutorialArrow::DistanceChanged() {
    if (!_particleSystem) {
        return;
    }
    if (distance <= 0) {
        // No whole unit between the avatar and the line's start: a zero or negative burst would be no path.
        _particleSystem->emission().bursts.clear();
        _particleSystem->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        return;
    }
    _particleSystem->main().loop = true;
    // The burst count is 16 bits wide, which holds for distances up to 16383.
    const auto count = static_cast<std::int16_t>(2 * distance);
    _particleSystem->emission().bursts = {
        {.time = 0.0F, .count = count, .cycleCount = 0, .repeatInterval = BurstPeriod}};
    auto& shape = _particleSystem->shape();
    shape.radius = static_cast<float>(distance) * 0.5F;
    // One particle per unit along the line.
    shape.radiusSpread = 1.0F / static_cast<float>(distance) - 0.0000001F;
    // For distance 4 the radius is 2 and the centre -2.5, so the line runs from -0.5 to -4.5 on
    // the local x axis, back from the target towards the avatar.
    shape.position = {-ShortOfTarget - shape.radius, 0, 0};
    if (_particleSystem->isStopped()) {
        _particleSystem->Play();
    }
}

void GameplayTutorialArrow::SetTargetShown(bool shown) {
    if (Engine::Transform* holder = To ? To->parent() : nullptr) {
        // Update calls this every frame, so the object is switched only when its state differs.
        if (holder->gameObject().activeSelf() != shown) {
            holder->gameObject().SetActive(shown);
        }
    }
}

} // namespace VT::Tutorial
