/*
 * Forwards two button presses to the menu tutorial's presenter, which is looked up on first use
 * and kept; with no presenter in the scene a press does nothing and the next one searches again.
 */
#include "devtools/menu/TutorialSkipButtonMainMenu.h"

#include "tutorial/menu/TutorialSystem.h"

namespace VT::DevTools {

MainMenu::Tutorial::ITutorialSystemPresenter* TutorialSkipButtonMainMenu::TutorialSystem() {
    if (!_tutorialSystem) {
        _tutorialSystem = Engine::Object::FindObjectOfType<MainMenu::Tutorial::TutorialSystemPresenter>();
    }
    return _tutorialSystem;
}

void TutorialSkipButtonMainMenu::SkipTutorial() {
    if (auto* tutorial = TutorialSystem()) {
        tutorial->EndTutorialStep();
    }
}

void TutorialSkipButtonMainMenu::SkipAllTutorial() {
    if (auto* tutorial = TutorialSystem()) {
        tutorial->ToFinishTutorial();
    }
}

} // namespace VT::DevTools
