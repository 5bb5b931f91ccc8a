#pragma once

// The tutorial battle's switchboard: shows, hides, locks and unlocks the HUD's card buttons and melee button so
// that the player meets one control at a time, saves the tutorial's stage once per battle and tells the music the
// fight has begun.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class Component;
class GameObject;
} // namespace Engine

namespace VT {
class CameraOperator;
class GameplaySounds;
class MessagesController;
class RingHexSystemModel;
} // namespace VT

namespace VT::Hud {
class AbilityJoystick;
class IndicatorSystem;
class JoystickGroup;
class JoystickModel;
class ManaBar;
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
    // The other HUD pieces it gates; the chat feed may be unset.
    Engine::Ref<VT::RingHexSystemModel> RingHexSystemModel;
    Engine::Ref<Hud::JoystickModel> JoystickModel;
    Engine::Ref<Engine::GameObject> AbilityNext;
    Engine::Ref<Engine::GameObject> AbilityNextText;
    Engine::Ref<Hud::ManaBar> ManaBar;
    Engine::Ref<VT::CameraOperator> CameraOperator;
    Engine::Ref<Engine::CanvasGroup> Timer;
    Engine::Ref<VT::GameplaySounds> GameplaySounds;
    Engine::Ref<Hud::IndicatorSystem> IndicatorSystem;
    Engine::Ref<VT::MessagesController> ChatContainer;
    bool skipClicked = false;

    // Fades the piece's canvas group in or out (its touches following when touchInteractable), or switches its
    // object when it has none.
    static void SetActive(bool active, Engine::Component& piece, bool touchInteractable);
    // The same for a scene object, whose fade-in starts after a 0.5 s delay.
    static void SetActive(bool active, Engine::GameObject& piece, bool touchInteractable);
    void SetAllActive(bool active);
    void SetActiveRingHexSystem(bool active);
    // Hiding also drops a drag in progress.
    void SetActiveMovementJoystick(bool active);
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
    // Buttons 0-2 with a canvas group: blocking touches from bit 1, interactable from bit 0.
    void SetEnabledAbilityButton(std::int32_t activeMask);
    void SetActiveManaBar(bool active);
    void SetActiveTimer(bool active);
    void SetActiveGameplaySounds(bool active);
    void SetActiveIndicatorSystem(bool active);
    void SetActiveCameraOperator(bool active);
    void SetActiveChatContainer(bool active);
    // Brings button index's next card in at once and clears the group's cooldown display.
    void ForceAbilityChange(std::int32_t index);
    // Places the camera on the local avatar with the start behaviour.
    void InitCamera();
    Engine::Event<void()> OnBattleEntered;

    // Once per object (shared with ToFinishTutorial): saves the big state plus one.
    void UpTutorialStep();
    // Once per object: saves big state 3.
    void ToFinishTutorial();
    void SaveBigStep(std::int32_t stepId);
    void SetMusicBattleState() { OnBattleEntered.Invoke(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void Fade(bool active, Engine::GameObject& piece, bool touchInteractable, float delay);
    // Dresses the local avatar in the profile's body skin once it exists.
    Engine::Task<> DressMine();
    Hud::JoystickGroup* joystickGroup();
    VT::CameraOperator* cameraOperator() const;

    Engine::Ref<Hud::JoystickGroup> _joystickGroup;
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
