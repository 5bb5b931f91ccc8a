#pragma once

// The daily quests' avatar tip: the own profile with its avatar change, once the home screen has slid in.

#include "engine/core/MonoBehaviour.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"

namespace VT::Shell {
class IHomeScreenAnimationPresenter;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileWindowManager;

class ProfileTipPresenter : public Engine::MonoBehaviour, public Shell::IProfileTipPresenter {
public:
    ProfileWindowManager* _windowManager = nullptr;
    // The home screen's animation; looked up in the menu when not set.
    Shell::IHomeScreenAnimationPresenter* _homeScreenAnimator = nullptr;

    void ShowAvatarChange() override;

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void Open();
    void Unsubscribe();
    Shell::IHomeScreenAnimationPresenter* Animator();

    bool _isSubscribed = false;
};

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
