/*
 * Binds the quest interfaces of the shell to the unit's concrete classes. The tip window's model
 * and view are resolved from the asking object, while the quest triggers, the quests window and
 * the tip presenter are bound as ready instances. Those instances come from Refs that
 * InstallBindings reads when it runs, so they must be filled before that.
 */
#include "menu/quests/DailyQuestInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "menu/quests/triggers/MainMenuQuest.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/quests/window/QuestTipWindowView.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/home/QuestTipWindow.h"

namespace VT::MainMenu::DailyQuest::Installer {

void DailyQuestInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<Shell::IQuestTipWindowModel>().To<Shell::QuestTipWindowModel>().FromComponentOnAsker();
    // A Ref that is still empty here leaves its interface without a binding from this installer;
    // nothing is bound to null.
    if (MainMenuQuest* quests = _mainMenuQuest.Get()) {
        c.Bind<Shell::IMainMenuQuest>().To<MainMenuQuest>().FromInstance(*quests);
    }
    if (DailyQuestsWindow* window = _dailyQuestsWindow.Get()) {
        c.Bind<Shell::IDailyQuestWindowView>().To<DailyQuestsWindow>().FromInstance(*window);
    }
    c.Bind<Shell::IQuestTipWindowView>().To<View::QuestTipWindowView>().FromComponentOnAsker();
    if (Shell::QuestTipWindowPresenter* tips = _questTipWindowPresenter.Get()) {
        c.Bind<Shell::IQuestTipWindowPresenter>().To<Shell::QuestTipWindowPresenter>().FromInstance(*tips);
    }
}

DailyQuestInstaller& DailyQuestBindings(Engine::GameObject& menuCanvas) {
    if (auto* installer = menuCanvas.GetComponent<DailyQuestInstaller>()) {
        return *installer;
    }
    // Reached on the first call for a canvas only, so the scene context and the home screen are
    // told once; later calls return the component found above.
    auto* installer = menuCanvas.AddComponent<DailyQuestInstaller>();
    if (auto* context = menuCanvas.GetComponent<Engine::SceneContext>()) {
        context->AddInstaller(*installer);
    }
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        home->SetDailyQuests(*installer);
    }
    return *installer;
}

} // namespace VT::MainMenu::DailyQuest::Installer
