/*
 * Answers where the level ends and applies the settings of the current mode. Boundary queries go
 * to the polygon checker when one is set and otherwise use the circle, so callers need not know
 * which shape is active. GetNearestSafePosition builds on those queries and then moves the place
 * off walls found below it. SetupLevel picks the ring data for a mode and announces the result
 * through OnLevelConfigured, while Start separately gathers the wall colliders by tag.
 */
#include "match/arena/LevelConfigurator.h"

#include "core/util/KLogger.h"
#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/LevelChecker.h"

#include <array>
#include <cmath>

namespace VT {

VT_DESCRIBE(LevelConfigurator) {}

namespace {

using Engine::Vector3;

float FlatSqr(const Vector3& v) {
    return v.x * v.x + v.z * v.z;
}

// The point just outside the collider's box on the nearer of its X or Z faces.
Vector3 NearestBoundary(const Engine::Collider& collider, const Vector3& position, float margin) {
    const Engine::Bounds bounds = collider.bounds();
    const Vector3 min = bounds.min();
    const Vector3 max = bounds.max();
    const std::array<float, 4> distances{position.x - min.x, max.x - position.x, position.z - min.z,
                                         max.z - position.z};
    // Absolute distances let a point slightly outside the box choose its face too. For a box with
    // x 0..4 and z 0..10, the point (1, 5) has distances 1, 3, 5, 5, so it leaves through the low
    // X face and a margin of 0.6 puts it at x = -0.6. On a tie the earlier face wins.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < distances.size(); ++i) {
        if (std::fabs(distances[i]) < std::fabs(distances[nearest])) {
            nearest = i;
        }
    }
    Vector3 result = position;
    switch (nearest) {
    case 0:
        result.x = min.x - margin;
        break;
    case 1:
        result.x = max.x + margin;
        break;
    case 2:
        result.z = min.z - margin;
        break;
    default:
        result.z = max.z + margin;
        break;
    }
    return result;
}

} // namespace

bool LevelConfigurator::SetLevelChecker(LevelChecker* checker) {
    if (checker && !checker->IsBaked()) {
        KLogger::LogErrorFormat("Level checker of {0} is not baked; the level stays a circle", ArenaName);
        // A polygon set earlier is dropped as well, so from here on the circle applies and not the
        // previous checker.
        _levelChecker = nullptr;
        return false;
    }
    _levelChecker = checker;
    return true;
}

LevelChecker* LevelConfigurator::GetLevelChecker() const {
    return _levelChecker.Get();
}

Vector3 LevelConfigurator::Centre() {
    const LevelConfigurator* level = Instance();
    return level ? level->LevelOffset : Vector3::zero;
}

bool LevelConfigurator::InLevel(const Vector3& position) const {
    if (const LevelChecker* checker = _levelChecker.Get()) {
        return checker->InLevel(position);
    }
    // The rim counts as inside here, whereas the polygon treats a point on its boundary as
    // outside.
    return FlatSqr(position - LevelOffset) <= Radius * Radius;
}

bool LevelConfigurator::InLevel(const Vector3& position, float offset) const {
    if (const LevelChecker* checker = _levelChecker.Get()) {
        return checker->InLevel(position, offset);
    }
    const float radius = Radius - offset;
    return FlatSqr(position - LevelOffset) <= radius * radius;
}

Vector3 LevelConfigurator::Clamp(const Vector3& vector) const {
    if (const LevelChecker* checker = _levelChecker.Get()) {
        return checker->Clamp(vector);
    }
    if (InLevel(vector)) {
        return vector;
    }
    // The direction from the centre is scaled to the radius: with the centre at the origin and a
    // radius of 26, (30, 40) has the direction (0.6, 0.8) and lands at (15.6, 20.8).
    const Vector3 u = Vector3{vector.x - LevelOffset.x, 0.0F, vector.z - LevelOffset.z}.normalized();
    return LevelOffset + Vector3{u.x * Radius, vector.y, u.z * Radius};
}

Vector3 LevelConfigurator::Clamp(const Vector3& vector, float offset) const {
    if (const LevelChecker* checker = _levelChecker.Get()) {
        return checker->Clamp(vector, offset);
    }
    if (InLevel(vector, offset)) {
        return vector;
    }
    const float radius = Radius - offset;
    const Vector3 u = Vector3{vector.x - LevelOffset.x, 0.0F, vector.z - LevelOffset.z}.normalized();
    return LevelOffset + Vector3{u.x * radius, vector.y, u.z * radius};
}

Vector3 LevelConfigurator::GetNearestSafePosition(const Vector3& targetPos) const {
    constexpr float Margin = 1.2F;
    // The margin is twice PLAYER_RADIUS. A target that fails it is answered by the clamp alone,
    // without the wall search below.
    if (!InLevel(targetPos, Margin)) {
        return Clamp(targetPos, Margin);
    }
    std::array<Engine::RaycastHit, 4> hits{};
    const int count =
        Engine::Physics::SphereCastNonAlloc(targetPos, PLAYER_RADIUS, Vector3::down, hits, 10.0F, WALL_MASK);
    Vector3 position = targetPos;
    for (int i = 0; i < count; ++i) {
        if (const Engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider()) {
            // Each hit starts from the position the previous one left, so with several walls the
            // order of the hits affects the result. Without a hit the target comes back unchanged.
            position = NearestBoundary(*collider, position, PLAYER_RADIUS);
        }
    }
    return position;
}

bool LevelConfigurator::IsWall(const Engine::Component& other) {
    // Low walls share the layer but carry "IgnoreProjectiles", so they do not count here.
    return other.gameObject().layer() == WALL_LAYER && other.CompareTag("BlockProjectiles");
}

bool LevelConfigurator::IsRingDataComplete(const DataContainers::RingHexSystemData& data) {
    // A missing list counts as empty. Three rings need at least 3 entries in TimesChangeState and
    // 4 in StageProgress; longer lists are accepted.
    const std::size_t rings = data.GroundFallTime ? data.GroundFallTime->size() : 0;
    const std::size_t falls = data.TimesChangeState ? data.TimesChangeState->size() : 0;
    const std::size_t heights = data.StageProgress ? data.StageProgress->size() : 0;
    // Data without rings closes nothing and needs no heights.
    return falls >= rings && (rings == 0 || heights >= rings + 1);
}

void LevelConfigurator::SetupLevel(std::int32_t mode) {
    const Configuration* configuration = nullptr;
    switch (mode) {
    case 0:
        configuration = &FFA;
        break;
    case 1:
        configuration = &Team;
        break;
    case 2:
        configuration = &Tutorial;
        break;
    // These four modes share one configuration. A number not listed selects none, which keeps the
    // current ring data but still raises the event below.
    case 7:
    case 8:
    case 9:
    case 10:
        configuration = &Duel;
        break;
    default:
        break;
    }
    if (configuration && configuration->RingHexSystemData) {
        if (IsRingDataComplete(*configuration->RingHexSystemData)) {
            _ringData = configuration->RingHexSystemData;
        } else {
            KLogger::LogErrorFormat("Ring data of mode {0} is refused: each ring needs a fall time and a zone height "
                                    "after it",
                                    mode);
        }
    }
    // The ring data is settled before this call, so handlers can read it through RingData. During
    // the first set-up they still see IsConfigurated as false, because the flag is set after they
    // return.
    OnLevelConfigured.Invoke();
    _isConfigurated = true;
}

void LevelConfigurator::EnableStartEnablingObjects() {
    for (const auto& object : _startEnablingObjects) {
        // Empty entries are skipped, so one gap in the list does not stop the objects after it
        // from being switched on.
        if (object) {
            object->SetActive(true);
        }
    }
}

void LevelConfigurator::DisableObjectsOfGameOver() {
    for (const auto& object : ObjectsDisableOfGameOver) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void LevelConfigurator::Start() {
    CollectWalls();
}

void LevelConfigurator::CollectWalls() {
    // Emptying the lists first lets the method run again without entering a wall twice.
    _lowWalls.clear();
    _highWalls.clear();
    _allWalls.clear();
    auto collect = [this](const char* tag, std::vector<Engine::Ref<Engine::Collider>>& into) {
        for (Engine::GameObject* object : Engine::GameObject::FindGameObjectsWithTag(tag)) {
            Engine::Collider* collider = object->GetComponent<Engine::Collider>();
            // The tag alone is not enough: an object without a collider or on another layer is
            // left out of both its own list and _allWalls.
            if (collider && object->layer() == WALL_LAYER) {
                into.emplace_back(collider);
                _allWalls.emplace_back(collider);
            }
        }
    };
    // _allWalls is filled by the same calls, so it holds the low walls first and the high walls
    // after them.
    collect("IgnoreProjectiles", _lowWalls);
    collect("BlockProjectiles", _highWalls);
}

} // namespace VT
