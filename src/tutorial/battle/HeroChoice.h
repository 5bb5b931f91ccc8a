#pragma once

// The first start's hero choice: six heroes on a stage, focused by a tap, the arrows or a swipe, confirmed by
// the player or by the countdown; the confirmed hero becomes the local avatar's and the profile's body skin.
// Each action is reported.

#include "app/LoadingView.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
} // namespace Engine

namespace VT::Tutorial {

class GameplayTutorialAnalytics;
class TutorialUICharacterDescription;
class TutorialSelectorCamera;

// One hero figure of the stage.
class TutorialManneken : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialManneken);

public:
    static constexpr const char* ActionTrigger = "Action";
    static constexpr const char* SelectedBool = "IsSelected";
    static constexpr const char* ConfirmTrigger = "Confirm";
    // Whole seconds before an idle action: the first after the start, each later one after the one before.
    static constexpr int FirstIdleFrom = 5;
    static constexpr int IdleFrom = 10;
    static constexpr int IdleTo = 29;

    Engine::Ref<Engine::Animator> _animator;
    Engine::UIEvent<> OnSelect;
    Engine::UIEvent<> OnDeselect;
    Engine::UIEvent<> OnConfirm;
    Engine::UIEvent<> OnIdleAction;
    // Idle actions play only while visible: in the overview.
    bool IsVisible = true;

    // A random whole number of seconds before the next idle action.
    static int IdleDelay(bool first);

    bool IsSelected() const { return _selected; }
    void Select(bool select);
    void Confirm();
    void PlayClip(std::string name);
    void TriggerAction();

protected:
    void Start() override;

private:
    Engine::Task<> IdleActions();

    bool _selected = false;
};

class TutorialUICharacterSelector : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialUICharacterSelector);

public:
    static constexpr std::int32_t Overview = -1;
    static constexpr float OpenDelay = 1.5F;
    static constexpr float ConfirmMoveTime = 2;
    static constexpr float CloseDelay = 4;

    // Open at once, whatever the avatar wears.
    bool _active = false;
    Engine::Ref<TutorialSelectorCamera> SelectorCamera;
    Engine::Ref<Engine::GameObject> CharactersMenu;
    Engine::Ref<Engine::GameObject> CharacterFocusMenu;
    Engine::Ref<Engine::CanvasGroup> Title;
    std::int32_t Index = Overview;
    std::int32_t _defaultIndex = 2;
    // Stepping stops at the ends instead of wrapping.
    bool BoundIndex = false;
    // Kept for the scene; nothing reads it.
    Engine::Vector3 _focusOffset;
    std::vector<Engine::Ref<TutorialManneken>> CharacterMannekens;
    Engine::Ref<TutorialUICharacterDescription> _description;
    Engine::Ref<Engine::GameObject> _leftArrowButton;
    Engine::Ref<Engine::GameObject> _rightArrowButton;

    Engine::UIEvent<> OnInitialize;
    Engine::UIEvent<> OnConfirm;
    Engine::UIEvent<> OnClose;
    Engine::UIEvent<> OnFocus;
    Engine::UIEvent<> OnDefault;
    Engine::Event<void(std::int32_t oldIndex, std::int32_t newIndex, bool fromOffset)> OnCharacterFocused;
    Engine::Event<void(std::int32_t index, bool automatic)> OnCharacterConfirmed;

    // The skin a hero's index gives; "skin_01_01_01" past the table.
    static std::string GetSelectedCharacter(std::int32_t index);
    // The hero's name in the reports; empty past the table.
    static std::string AnalyticsName(std::int32_t index);

    bool IsComplete() const { return _isComplete; }
    bool IsConfirmed() const { return _confirmed; }

    void Initialize();
    void SetCharacterFocus(std::int32_t index);
    void SetCharacterFocusOffset(std::int32_t offset);
    void SetDefault();
    void Confirm();
    void ConfirmDefault();
    void Skip() { OnClose.Invoke(); }
    void Close();
    void SetActiveMenu(bool value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool CameraLocked() const;
    // The index wrapped once around the figures: one past either end is the other end.
    std::int32_t Wrapped(std::int32_t index) const;
    void SetCharacter(std::int32_t index);
    void ConfirmCharacter();
    void OnTransitionState(const std::shared_ptr<const ApplicationStageTransitionState>& state);
    Engine::Task<> OpenLater();
    Engine::Task<> CloseLater();

    bool _isComplete = false;
    bool _confirmed = false;
    bool _stopFollowing = false;
    TransitionStateFollower _transitionFollower{[this](const auto&, const auto& state) {
                                                    if (!_stopFollowing) {
                                                        OnTransitionState(state);
                                                    }
                                                },
                                                true};
};

// Reports the hero choice: its start, each focus and the confirmation.
class TutorialCharacterSelectionAnalyticsMediator : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialCharacterSelectionAnalyticsMediator);

public:
    Engine::Ref<TutorialUICharacterSelector> _tutorialUICharacterSelector;
    Engine::Ref<GameplayTutorialAnalytics> _gameplayTutorialAnalytics;

    const std::set<std::int32_t>& ReviewedCharacters() const { return _reviewedCharacters; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnInitialized();
    void OnFocused(std::int32_t oldIndex, std::int32_t newIndex, bool fromOffset);
    void OnConfirmed(std::int32_t index, bool automatic);
    void Report(const std::string& key, const std::string& branch, std::int32_t tries, bool given);

    std::set<std::int32_t> _reviewedCharacters;
    bool _subscribed = false;
};

} // namespace VT::Tutorial
