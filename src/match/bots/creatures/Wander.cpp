/*
 * Turns requests from a creature's graph into calls on its navigation agent and raises events
 * around them. Update lowers the agent's speed each frame and derives the idle time from it, so a
 * creature that gets no new speed comes to rest and starts to count as idle. Burrowing and warping
 * run as delayed tasks, and only the warp refuses to overlap itself.
 */
#include "match/bots/creatures/Wander.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/bots/BotGeometry.h"

namespace VT {

using Engine::Vector3;

void Wander::Start() {
    _navMeshAgent = GetComponent<Engine::NavMeshAgent>();
    if (LevelConfigurator* level = LevelConfigurator::Instance()) {
        _level = level;
        level->OnLevelConfigured.Subscribe({this, &Wander::OnLevelConfigured});
    }
}

void Wander::OnDestroy() {
    // Uses the level remembered in Start, so the handler is removed from the same object it was
    // added to.
    if (LevelConfigurator* level = _level.Get()) {
        level->OnLevelConfigured.Unsubscribe({this, &Wander::OnLevelConfigured});
    }
}

void Wander::OnLevelConfigured() {
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get(); agent && agent->isActiveAndEnabled()) {
        agent->SetDestination(LevelConfigurator::Centre() + BotGeometry::RandomInDisc(10.0F));
    }
}

void Wander::Update() {
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    // At the default 0.25 per second, a speed of 3 falls to 2.5 in 2 seconds and reaches the idle
    // limit of 0.1 after 11.6.
    agent->setSpeed(Engine::Mathf::MoveTowards(agent->speed(), 0.0F, _speedReduceMultiplier * dt));
    _idleTime = agent->speed() <= IdleSpeed ? _idleTime + dt : 0.0F;
}

void Wander::SetDestination(const Vector3& point) {
    Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!gameObject().activeInHierarchy() || !agent || !agent->isActiveAndEnabled()) {
        return;
    }
    agent->SetDestination(point);
    OnSetDestination.Invoke();
}

void Wander::Idle(const Vector3& point) {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Unlike in SetDestination, a missing or disabled agent only skips the move; OnIdle still
    // fires.
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get(); agent && agent->isActiveAndEnabled()) {
        agent->SetDestination(point);
    }
    OnIdle.Invoke();
}

void Wander::Burrow() {
    StartCoroutine(BurrowAfter(Engine::Random::Range(_delayRange.Min, _delayRange.Max)));
}

Engine::Task<> Wander::BurrowAfter(int seconds) {
    Engine::WaitForSeconds wait(static_cast<float>(seconds));
    co_await wait;
    OnBurrow.Invoke();
    SetSpeed(0.0F);
}

void Wander::Warp(const Vector3& point, float delay) {
    if (_warpTask.IsRunning()) {
        return;
    }
    _warpTask = StartCoroutine(WarpAfter(point, delay));
}

// The point is taken by value because the task outlives the call, and a reference could dangle
// during the wait.
Engine::Task<> Wander::WarpAfter(Vector3 point, float delay) {
    BeforeWarp.Invoke();
    Engine::WaitForSeconds wait(delay);
    co_await wait;
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->Warp(point);
    }
    // Cleared before OnWarp, so a listener can request the next warp at once instead of having it
    // ignored as still pending.
    _warpTask = {};
    OnWarp.Invoke();
}

void Wander::SetSpeed(float speed) {
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->setSpeed(speed);
    }
}

float Wander::MoveSpeed() const {
    const Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    return agent ? agent->speed() : 0.0F;
}

Vector3 Wander::Destination() const {
    const Engine::NavMeshAgent* agent = _navMeshAgent.Get();
    // Without an agent the answer is the origin, which callers cannot tell from a real destination
    // there.
    return agent ? agent->destination() : Vector3::zero;
}

void Wander::Destination(const Vector3& point) {
    if (Engine::NavMeshAgent* agent = _navMeshAgent.Get()) {
        agent->setDestination(point);
    }
}

} // namespace VT
