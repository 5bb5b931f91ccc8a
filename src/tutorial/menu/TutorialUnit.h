#pragma once

// The menu tutorial's unit on the menu canvas: the engine's model and presenter, its view (the caption by
// big state, the main-menu-loaded callbacks, the short warnings), and the hand-ins of the shell's access point.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "tutorial/menu/TutorialSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace VT::MainMenu::Tutorial {

class TutorialSystemView : public Engine::MonoBehaviour, public ITutorialSystemView {
public:
    static constexpr std::string_view WarningSource = "TutorialSystem";

    // The caption's key for a big state.
    static std::string_view CaptionKey(std::int32_t bigState);

    Engine::Ref<Engine::Text> _tutorialStepText;
    std::vector<std::function<void()>> _mainMenuLoaded;

    void MainMenuLoadingComplete() override;
    void OnTutorialBigStateChanged(std::int32_t stepId) override;
    void ShowWarningText(const std::string& text) override;
};

// The trigger the home screen's show animation sends and the action that ends the tutorial.
inline constexpr std::string_view MainMenuLoadedTrigger = "MainMenuLoaded";
inline constexpr std::string_view FinishTutorialAction = "FinishTutorial";
inline constexpr std::string_view HideHelperAction = "HideHelper";
inline constexpr std::string_view HelperTappedTrigger = "HelperTapped";
inline constexpr std::string_view TomeAddedTrigger = "TomeAdded";
inline constexpr std::string_view TomeSlotTappedTrigger = "TomeSlotTapped";
inline constexpr std::string_view TomeUnlockedTrigger = "TomeUnlocked";
inline constexpr std::string_view TomeHarvestedTrigger = "TomeHarvested";
inline constexpr std::string_view AvatarChangedTrigger = "AvatarChanged";
inline constexpr std::string_view CardsTabOpenedTrigger = "CardsTabOpened";
inline constexpr std::string_view CardUpgradedTrigger = "CardUpgraded";
inline constexpr std::string_view CardAddedToDeckTrigger = "CardAddedToDeck";
inline constexpr std::string_view NicknameChangedTrigger = "NicknameChanged";
inline constexpr std::string_view PlayButtonPressedTrigger = "PlayButtonPressed";
inline constexpr std::string_view RightPersonId = "RightPerson";
// The card the collection's steps single out: the first chest's new card.
inline constexpr std::string_view TutorialCardId = "200013";
inline constexpr std::string_view LeftPersonId = "LeftPerson";
// The play screen's tutorial stage caption, shown in place of the league standing while the tutorial runs.
inline constexpr std::string_view TutorialLeagueName = "TutorialLeague";
// The dim overlay under what the collection's steps lift above it.
inline constexpr std::string_view ShadeName = "TutorialShade";
// The soft part's first step: the stage the menu walks on to after the second battle.
inline constexpr std::string_view SoftTutorialEntryStep = "2_0_MainMenu_WaitMainMenuLoaded";

// The unit's drawing order: over the menu's windows, which draw at 0 in the order they opened, and under the
// chest opening's windows, whose pages take the taps while a chest opens (and under the dialogs and toasts).
inline constexpr int GuideSortingOrder = 1;

// Builds the unit on the menu canvas (after the shell, whose access point it takes over while it lives).
TutorialSystemPresenter& AddMenuTutorial(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Tutorial
