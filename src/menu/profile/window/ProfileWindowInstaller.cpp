/*
 * Binds the interfaces through which menu code reaches the window manager and the avatar tip; each
 * lambda copies its Ref, so a lookup does not need this installer alive and gives null once the
 * object is gone.
 */
#include "menu/profile/window/ProfileWindowInstaller.h"

#include "engine/di/DiContainer.h"
#include "menu/profile/window/ProfileTipPresenter.h"
#include "menu/profile/window/ProfileWindow.h"

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

void ProfileWindowInstaller::InstallInto(Engine::DiContainer& c) const {
    // Looked up when asked: the bindings outlive neither object.
    c.Bind<Shell::IProfileWindowManager>().FromMethod(
        [manager = _profileWindowManager]() -> Shell::IProfileWindowManager* { return manager.Get(); });
    c.Bind<Shell::IProfileTipPresenter>().FromMethod(
        [tip = _profileTipPresenter]() -> Shell::IProfileTipPresenter* { return tip.Get(); });
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
