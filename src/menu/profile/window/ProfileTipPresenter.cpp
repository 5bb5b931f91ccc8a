/*
 * Opens the avatar change at once if the home screen's animation is complete or cannot be found,
 * and otherwise when its completion event fires. The subscription flag keeps repeated requests
 * during one animation down to a single handler.
 */
#include "menu/profile/window/ProfileTipPresenter.h"

#include "engine/core/Object.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

Shell::IHomeScreenAnimationPresenter* ProfileTipPresenter::Animator() {
    if (!_homeScreenAnimator) {
        _homeScreenAnimator = Engine::Object::FindObjectOfType<Shell::HomeScreenAnimationPresenter>(true);
    }
    return _homeScreenAnimator;
}

void ProfileTipPresenter::ShowAvatarChange() {
    Shell::IHomeScreenAnimationPresenter* animator = Animator();
    if (!animator || animator->IsAnimationComplete()) {
        Open();
        return;
    }
    if (!_isSubscribed) {
        animator->OnShowAnimationComplete().Subscribe({this, &ProfileTipPresenter::Open});
        _isSubscribed = true;
    }
}

void ProfileTipPresenter::Open() {
    // Unsubscribing first makes the wait one-shot, so a later completion of the animation does not
    // open the window again.
    Unsubscribe();
    if (_windowManager) {
        _windowManager->OpenAvatarChange();
    }
}

void ProfileTipPresenter::Unsubscribe() {
    if (_isSubscribed) {
        _isSubscribed = false;
        if (_homeScreenAnimator) {
            _homeScreenAnimator->OnShowAnimationComplete().Unsubscribe({this, &ProfileTipPresenter::Open});
        }
    }
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
