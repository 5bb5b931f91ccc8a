#pragma once

// The profile windows' manager and the avatar tip, for the menu: the quests window's tip and the windows that
// open profiles find them in the menu's container.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class DiContainer;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileTipPresenter;
class ProfileWindowManager;

class ProfileWindowInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<ProfileWindowManager> _profileWindowManager;
    // The manager's tip presenter: a component of its object, so that it drops its wait with the menu.
    Engine::Ref<ProfileTipPresenter> _profileTipPresenter;

    void InstallBindings() override { InstallInto(Container()); }
    // The same bindings into a container this installer's context does not own (the menu's).
    void InstallInto(Engine::DiContainer& c) const;
};

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
