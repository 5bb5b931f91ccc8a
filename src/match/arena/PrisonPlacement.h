#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "match/arena/WallDetector.h"

#include <array>
#include <vector>

namespace VT {

// A prison standing on the arena, as the placement sees it: the prison spell's objects derive from it. Each
// is listed while it exists.
class APrison : public Engine::MonoBehaviour {
    VT_REFLECTABLE(APrison);

public:
    static std::vector<Engine::Ref<APrison>>& Prisons() { return *s_prisons; }
    // False from the moment a cast begins until the prison has settled.
    virtual bool IsPrisonActive() const = 0;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::PerWorld<std::vector<Engine::Ref<APrison>>> s_prisons;
};

// One spot of the placement grid.
struct PrisonPositionScorer {
    Engine::Vector3 Position;
    bool IsInitiallyFree = true;
    bool IsFreeFromPrisons = true;
    bool IsFree() const { return IsInitiallyFree && IsFreeFromPrisons; }
};

// Orders the spots for one query: free before taken, then nearer the desired position first. Taken spots
// are ordered by distance too, so that a query with no free spot answers the nearest.
class PrisonPositionScorerSorter {
public:
    static constexpr float PrisonRadius = 3.25F;

    void SortScorersByPosition(const Engine::Vector3& position, std::vector<PrisonPositionScorer*>& spots);

private:
    Engine::Vector3 _desiredPosition;
};

// The server's placement service for prisons: a fixed grid over the level, tested against the obstacles
// once when the level is configured, then ranked away from standing prisons on each query.
class PrisonCollisionDetector : public Engine::MonoBehaviour {
    VT_REFLECTABLE(PrisonCollisionDetector);

public:
    static constexpr float StepLength = 2.0F;
    static constexpr float SphereRadius = 4.0F;
    static constexpr int StepsCount = 25;
    // A desired position this near its best spot is kept.
    static constexpr float KeepDistance = 2.0F;

    static PrisonCollisionDetector* Instance() { return s_instance->Get(); }

    // The layers that count as obstacles.
    int _sphereCastMask = 0;

    // The desired position itself before the grid exists.
    Engine::Vector3 GetPositionForPrison(const Engine::Vector3& desiredPosition);
    bool HasGrid() const { return !_scorersField.empty(); }
    // Spot (i, j).
    const PrisonPositionScorer& SpotAt(int i, int j) const {
        return _scorersField[static_cast<std::size_t>(i * StepsCount + j)];
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void BuildGrid();

    static Engine::PerWorld<Engine::Ref<PrisonCollisionDetector>> s_instance;

    std::vector<PrisonPositionScorer> _scorersField;
    std::vector<PrisonPositionScorer*> _positionScorers;
    PrisonPositionScorerSorter _sorter;
    bool _subscribed = false;
};

// Pushes a point out of walls for a prison: a prison-sized sphere dropped from above must hit nothing.
class PrisonWallDetector : public WallDetector {
public:
    static constexpr float PrisonRadius = 2.15F;
    static constexpr float EscapeSearchStepLength = 1.5F;
    static constexpr float AllDirectionsTriggerDistance = 8.0F;

    using WallDetector::WallDetector;

    // The cast point is not used.
    Engine::Vector3 GetFreeSpace(const Engine::Vector3& castPoint, const Engine::Vector3& point) override;
    int SphereCastCount() const { return _sphereCastCount; }

private:
    // True when the drop hits something; the hit point then.
    bool Probe(const Engine::Vector3& point, Engine::Vector3* hitPoint = nullptr);

    static const std::array<Engine::Vector3, 8> _escapeDirections;
    int _sphereCastCount = 0;
};

} // namespace VT
