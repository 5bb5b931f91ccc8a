/*
 * Finds where a new prison can stand, in two independent ways. The server's detector samples the
 * level into a grid of spots; each query then marks the spots near standing prisons, sorts them
 * and takes the first. That marking reads the per-world list which prisons join in Start and leave
 * in OnDestroy. The wall detector keeps no grid: it probes with sphere casts, first straight away
 * from the obstacle it hit, then in widening rings around the point.
 */
#include "match/arena/PrisonPlacement.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/LevelConfigurator.h"

#include <algorithm>

namespace VT {
namespace {

// Ignores height and skips the square root, so a limit compared with the result must be squared
// too.
float FlatSqrDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Stands for "nothing found" in GetFreeSpace: from a point on the arena it is much farther than
// the search reaches, so a real result wins the distance comparison.
const Engine::Vector3 FarPoint{0, 0, 5000};

} // namespace

Engine::PerWorld<std::vector<Engine::Ref<APrison>>> APrison::s_prisons =
    ResetUtility::Register<APrison, std::vector<Engine::Ref<APrison>>>("Prisons");

VT_DESCRIBE(APrison) {
    t.Field<&APrison::s_prisons>("Prisons").Private();
}

void APrison::Start() {
    Prisons().push_back(this);
}

void APrison::OnDestroy() {
    std::erase_if(Prisons(), [this](const Engine::Ref<APrison>& prison) { return prison.Get() == this; });
}

void PrisonPositionScorerSorter::SortScorersByPosition(const Engine::Vector3& position,
                                                       std::vector<PrisonPositionScorer*>& spots) {
    _desiredPosition = position;
    // Two circles of radius 3.25 touch when their centres are 6.5 apart, so a spot is blocked
    // below 6.5 * 6.5 = 42.25. At exactly that distance it is still free.
    const float blocked = (2 * PrisonRadius) * (2 * PrisonRadius);
    for (PrisonPositionScorer* spot : spots) {
        // The spots are reused between queries, so without this reset a spot would stay blocked
        // after its prison had gone.
        spot->IsFreeFromPrisons = true;
        for (const auto& handle : APrison::Prisons()) {
            const APrison* prison = handle.Get();
            if (prison && prison->IsPrisonActive() &&
                FlatSqrDistance(spot->Position, prison->transform().position()) < blocked) {
                spot->IsFreeFromPrisons = false;
                break;
            }
        }
    }
    // Only the pointers are reordered. The field they point into keeps its row order, which SpotAt
    // relies on.
    std::sort(spots.begin(), spots.end(), [this](const PrisonPositionScorer* a, const PrisonPositionScorer* b) {
        if (a->IsFree() != b->IsFree()) {
            return a->IsFree();
        }
        return (a->Position - _desiredPosition).sqrMagnitude() < (b->Position - _desiredPosition).sqrMagnitude();
    });
}

Engine::PerWorld<Engine::Ref<PrisonCollisionDetector>> PrisonCollisionDetector::s_instance =
    ResetUtility::Register<PrisonCollisionDetector, Engine::Ref<PrisonCollisionDetector>>("Instance");

VT_DESCRIBE(PrisonCollisionDetector) {
    t.Field<&PrisonCollisionDetector::s_instance>("Instance").Private();
}

void PrisonCollisionDetector::Start() {
    // On other peers nothing is registered or subscribed, so their grid stays empty and a query
    // returns the desired position.
    if (!NetworkPeers::IsServerActive()) {
        return;
    }
    *s_instance = this;
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        level->OnLevelConfigured.Subscribe({this, &PrisonCollisionDetector::BuildGrid});
        _subscribed = true;
    }
}

void PrisonCollisionDetector::OnDestroy() {
    // Another detector may have taken the slot since, and its registration must survive this one's
    // end.
    if (s_instance->Get() == this) {
        *s_instance = nullptr;
    }
    if (LevelConfigurator* level = LevelConfigurator::Instance(); level && _subscribed) {
        level->OnLevelConfigured.Unsubscribe({this, &PrisonCollisionDetector::BuildGrid});
    }
}

void PrisonCollisionDetector::BuildGrid() {
    const Engine::Vector3 centre = LevelConfigurator::Centre();
    _scorersField.clear();
    _scorersField.reserve(StepsCount * StepsCount);
    for (int i = 0; i < StepsCount; ++i) {
        for (int j = 0; j < StepsCount; ++j) {
            PrisonPositionScorer spot;
            // With 25 steps of 2 the offsets on each axis run from 2 * 0 - 25 = -25 to 2 * 24 - 25
            // = 23, at the height of the centre.
            spot.Position = centre + Engine::Vector3(StepLength * static_cast<float>(i) - StepsCount, 0,
                                                     StepLength * static_cast<float>(j) - StepsCount);
            // Once per match, so that a query costs only the prison checks and a sort.
            spot.IsInitiallyFree = !Engine::Physics::CheckSphere(spot.Position, SphereRadius, _sphereCastMask);
            _scorersField.push_back(spot);
        }
    }
    // The pointers refer to the field's own storage, so they are collected once it is full and
    // renewed whenever it is rebuilt. Adding to the field later could move the spots and leave
    // these dangling.
    _positionScorers.clear();
    for (PrisonPositionScorer& spot : _scorersField) {
        _positionScorers.push_back(&spot);
    }
}

Engine::Vector3 PrisonCollisionDetector::GetPositionForPrison(const Engine::Vector3& desiredPosition) {
    if (_positionScorers.empty()) {
        return desiredPosition;
    }
    _sorter.SortScorersByPosition(desiredPosition, _positionScorers);
    const Engine::Vector3 candidate = _positionScorers.front()->Position;
    // Neighbouring spots are 2 apart, so a point inside the grid at its height is at most about
    // 1.41 from the nearest one. It is therefore kept while that spot is free, and moved only when
    // the best spot is at least 2 away.
    return (desiredPosition - candidate).magnitude() < KeepDistance ? desiredPosition : candidate;
}

const std::array<Engine::Vector3, 8> PrisonWallDetector::_escapeDirections{
    Engine::Vector3{1, 0, 0},        Engine::Vector3{0.5F, 0, 0.5F}, Engine::Vector3{0, 0, 1},
    Engine::Vector3{-0.5F, 0, 0.5F}, Engine::Vector3{-1, 0, 0},      Engine::Vector3{-0.5F, 0, -0.5F},
    Engine::Vector3{0, 0, -1},       Engine::Vector3{0.5F, 0, -0.5F}};

bool PrisonWallDetector::Probe(const Engine::Vector3& point, Engine::Vector3* hitPoint) {
    ++_sphereCastCount;
    Engine::RaycastHit hit;
    constexpr float Height = 100.0F;
    // The sphere's centre starts 100 above the point and travels 100 + 2 + 2.15 = 104.15, so it
    // ends 4.15 below the point.
    if (!Engine::Physics::SphereCast(point + Engine::Vector3::up * Height, PrisonRadius, Engine::Vector3::down, hit,
                                     Height + 2.0F + PrisonRadius, Mask)) {
        return false;
    }
    if (hitPoint) {
        *hitPoint = hit.point;
    }
    return true;
}

Engine::Vector3 PrisonWallDetector::GetFreeSpace(const Engine::Vector3& /*castPoint*/, const Engine::Vector3& point) {
    // The count covers one call: at most 1 first probe, 6 along the escape line and 8 * 9 = 72 in
    // the rings, 79 in all.
    _sphereCastCount = 0;
    Engine::Vector3 hitPoint;
    if (!Probe(point, &hitPoint)) {
        return point;
    }
    // Flattened before it is normalised, so that the search moves only sideways and each step is a
    // full 1.5 long.
    Engine::Vector3 away = point - hitPoint;
    away.y = 0;
    away = away.normalized();
    Engine::Vector3 escape = FarPoint;
    for (int step = 0; step <= 5; ++step) {
        const Engine::Vector3 candidate = point + away * (EscapeSearchStepLength * static_cast<float>(step));
        if (!Probe(candidate)) {
            escape = candidate;
            break;
        }
    }
    const float escapeDistance = (escape - point).magnitude();
    // The line search reaches 5 * 1.5 = 7.5, inside the limit of 8, so an escape found there is
    // returned here. The rings are searched when the line gave only FarPoint.
    if (escapeDistance <= AllDirectionsTriggerDistance) {
        return escape;
    }
    Engine::Vector3 around = FarPoint;
    bool found = false;
    for (int ring = 1; ring <= 9 && !found; ++ring) {
        for (const Engine::Vector3& direction : _escapeDirections) {
            // The diagonal directions are about 0.71 long, so ring 1 probes 1.5 away along the
            // axes but about 1.06 on the diagonals. Ring 9 reaches 13.5 along the axes.
            const Engine::Vector3 candidate = point + direction * (EscapeSearchStepLength * static_cast<float>(ring));
            if (!Probe(candidate)) {
                around = candidate;
                found = true;
                break;
            }
        }
    }
    // If the rings found nothing either, both distances are the one to FarPoint; the strict
    // comparison then fails and the point comes back unmoved.
    return (around - point).magnitude() < escapeDistance ? around : point;
}

} // namespace VT
