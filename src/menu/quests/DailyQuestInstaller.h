#pragma once

// The daily quest unit's bindings in the menu's container: the menu's quest triggers and badges, the quests
// window, and the quest tip window, whose model, face and presenter stand on one object.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class GameObject;
}

namespace VT::Shell {
class QuestTipWindowPresenter;
}

namespace VT::MainMenu {
class DailyQuestsWindow;
class MainMenuQuest;
} // namespace VT::MainMenu

namespace VT::MainMenu::DailyQuest::Installer {

class DailyQuestInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<MainMenuQuest> _mainMenuQuest;
    Engine::Ref<DailyQuestsWindow> _dailyQuestsWindow;
    Engine::Ref<Shell::QuestTipWindowPresenter> _questTipWindowPresenter;

    void InstallBindings() override;
};

// The unit's installer on the menu canvas: made with the first part of the unit that is built, installed in
// the menu scene's container, and handed to the home screen, which leaves its stand-ins for the unit out.
DailyQuestInstaller& DailyQuestBindings(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::DailyQuest::Installer
