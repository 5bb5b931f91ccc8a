#pragma once

// The match's side of the application object, on every role: the application's game mode, client start and
// hosted-session id reach the match's statics, the connection controller follows the stage machine, and the
// developer stress scenarios ("-stress") are registered.

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

#include <string>

namespace VT {

class IApplication;

class ApplicationGameplayRegistrator : public Engine::MonoBehaviour {
public:
    // Found on this object.
    IApplication* application = nullptr;

    void OnGameModeChanged(int mode);
    void OnClientStartLoading();
    void OnLastGameLiftPlayerSessionIdChanged(std::string id);
    // Scenario 1 to 6; any other number ends at once.
    Engine::Task<> StressTestingScenario(int scenario, float n, float m, float k);

protected:
    void Awake() override;
    void Start() override;

    // Every scenario's preparation: fresh preferences, the push socket open, a profile past the tutorial, 25 s,
    // then the matchmaking backend switch.
    virtual Engine::Task<> SetUp();

private:
    void Register();
    Engine::Task<> StressTestingScenario1(float n, float m, float k);
    Engine::Task<> StressTestingScenario2(float n, float m, float k);
    Engine::Task<> StressTestingScenario3(float n, float m, float k);
    Engine::Task<> StressTestingScenario4(float n, float m, float k);
    Engine::Task<> StressTestingScenario5(float n, float m, float k);
    Engine::Task<> StressTestingScenario6(float n, float m, float k);
    // One pass of each kind.
    Engine::Task<> MatchmakingPass(float m);
    Engine::Task<> LeavePass(float m);
    // Moving, turning and attacking on the avatar each frame: 3 (fixed direction, attacks), 4 (toward
    // x = -100, no attacks), or 6's second kind (toward x = -100 with scenario 3's turn, no attacks).
    enum class Walk { Diagonal, West, WestTurning };
    Engine::Task<> WalkPass(Walk walk, float m);
    Engine::Task<> WanderPass(float m, bool quitWhenOver);
    Engine::Task<> LeaveAndWait();

    bool _registered = false;
};

// The stress scenarios' view of the match, shared by the scenario passes.
namespace StressScenarios {
bool IsClientConnectionActive();
// Casts from a random slot at the origin, no auto-aim; nothing without a local avatar.
void Attack();
} // namespace StressScenarios

} // namespace VT
