#pragma once

// The tutorial battle's switchboard: saves the tutorial's stage once per battle and tells the music the fight
// has begun.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace VT::Tutorial {

class GameplayTutorialHelperNew : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayTutorialHelperNew);

public:
    static GameplayTutorialHelperNew* Instance() { return _instance->Get(); }

    bool skipClicked = false;
    Engine::Event<void()> OnBattleEntered;

    // Once per object (shared with ToFinishTutorial): saves the big state plus one.
    void UpTutorialStep();
    // Once per object: saves big state 3.
    void ToFinishTutorial();
    void SaveBigStep(std::int32_t stepId);
    void SetMusicBattleState() { OnBattleEntered.Invoke(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::PerWorld<Engine::Ref<GameplayTutorialHelperNew>> _instance;
};

// Leaves the tutorial battle, once per scene.
class Leave : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Leave);

public:
    void LeaveGame();
    void LeaveGame(float delay);
    // Makes the local avatar immune.
    void PlayWin();
    // Makes it immune and stops its movement.
    void SetGodlike();

    bool SceneChanged() const { return _sceneChanged; }

private:
    Engine::Task<> LeaveAfter(float delay);

    bool _sceneChanged = false;
};

} // namespace VT::Tutorial
