#pragma once

#include "data/records/GameModeRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/TaskScheduler.h"

#include <string>

namespace Engine {
class NavMeshAgent;
}

namespace VT {

class LevelConfigurator;

// Wraps a wandering creature's navigation agent: the steps its graph takes (go, idle, dig in, warp) and
// the events its animation and effects hang on. A given speed decays steadily; standing still counts as
// idle time, which the graph reads.
class Wander : public Engine::MonoBehaviour {
public:
    static constexpr float IdleSpeed = 0.1F;

    float _speedReduceMultiplier = 0.25F;
    // Seconds before digging in: whole numbers from Min included to Max excluded.
    DataContainers::AI::MinMaxInt _delayRange{1, 10};
    Engine::Event<void()> OnBurrow;
    Engine::Event<void()> OnSetDestination;
    Engine::Event<void()> BeforeWarp;
    Engine::Event<void()> OnWarp;
    Engine::Event<void()> OnIdle;
    Engine::Event<void(std::string)> OnSetTrigger;

    // Dropped while the creature is inactive or its agent disabled.
    void SetDestination(const Engine::Vector3& point);
    // Dropped while the creature is inactive.
    void Idle(const Engine::Vector3& point);
    void Burrow();
    // Ignored while a warp is pending.
    void Warp(const Engine::Vector3& point, float delay);
    bool IsWarpPending() const { return _warpTask.IsRunning(); }
    void SetTrigger(const std::string& name) { OnSetTrigger.Invoke(name); }
    void ResetIdleTimer() { _idleTime = 100.0F; }
    void SetSpeed(float speed);
    float MoveSpeed() const;
    void MoveSpeed(float speed) { SetSpeed(speed); }
    Engine::Vector3 Destination() const;
    void Destination(const Engine::Vector3& point);
    float IdleTime() const { return _idleTime; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelConfigured();
    Engine::Task<> BurrowAfter(int seconds);
    Engine::Task<> WarpAfter(Engine::Vector3 point, float delay);

    Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
    Engine::Ref<LevelConfigurator> _level;
    Engine::TaskHandle _warpTask;
    float _idleTime = 0.0F;
};

} // namespace VT
