#pragma once

#include "engine/core/MonoBehaviour.h"

namespace VT::MainMenu::Tutorial {
class ITutorialSystemPresenter;
}

namespace VT::DevTools {

// Skips the menu tutorial's current step, or the whole tutorial.
class TutorialSkipButtonMainMenu : public Engine::MonoBehaviour {
public:
    // The menu tutorial; found in the scene when a button is first pressed unless set.
    MainMenu::Tutorial::ITutorialSystemPresenter* _tutorialSystem = nullptr;

    void SkipTutorial();
    void SkipAllTutorial();

private:
    MainMenu::Tutorial::ITutorialSystemPresenter* TutorialSystem();
};

} // namespace VT::DevTools
