#pragma once

// The tutorial battle's switchboard: shows, hides, locks and unlocks the HUD's card buttons and melee button so
// that the player meets one control at a time, saves the tutorial's stage once per battle and tells the music the
// fight has begun.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Component;
}

namespace VT::Hud {
class AbilityJoystick;
class MeleeButton;
} // namespace VT::Hud

namespace VT::Tutorial {

class GameplayTutorialHelperNew : public Engine::MonoBehaviour {
    VT_REFLECTABLE(GameplayTutorialHelperNew);

public:
    static GameplayTutorialHelperNew* Instance() { return _instance->Get(); }
    // The buttons the mode, availability and enabling masks act on.
    static constexpr std::size_t HandButtons = 3;

    // The hand's card buttons (their joysticks), the masks act on the first three; the melee button.
    std::vector<Engine::Ref<Hud::AbilityJoystick>> AbilityButtons;
    Engine::Ref<Hud::MeleeButton> MeleeButton;
    bool skipClicked = false;

    // Fades the piece's canvas group in or out (its touches following when touchInteractable), or switches its
    // object when it has none.
    static void SetActive(bool active, Engine::Component& piece, bool touchInteractable);
    void SetActiveAbilityButton(int index, bool active);
    // Button i shown exactly when bit i is set.
    void SetActiveAbilityButtons(std::int32_t activeMask);
    // Buttons 0-2: drag casting from bit 1, tap casting from bit 0.
    void SetActiveAbilityButtonMode(std::int32_t activeMask);
    // Buttons 0-2: a set bit i blocks button i, a clear one frees it.
    void SetActiveAbilityButtonAvailable(std::int32_t activeMask);
    void SetActiveMeleeButton(bool active);
    void SetAvaibleMeleeButton(bool active);
    void SetUnavaibleMeleeButton(bool unavailable);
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
