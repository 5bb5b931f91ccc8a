#include "menu/customization/CustomizationUnit.h"

#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/customization/EmoteCardsPanelModel.h"
#include "menu/customization/SkinCardsContainerModel.h"

namespace VT::MainMenuClasses::LevelUpWindow::Installer {

void CustomizationWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    if (VT::Customization::CustomizationHelper* helper = _customizationHelper.Get()) {
        c.Bind<VT::Customization::ICustomizationHelper>().FromInstance(*helper);
    }
    c.Bind<Customization::Model::ICustomizationWindowModel>()
        .To<Customization::Model::CustomizationWindowModel>()
        .FromComponentOnAsker();
    c.Bind<Customization::Model::IEmoteCardsPanelModel>()
        .To<Customization::Model::EmoteCardsPanelModel>()
        .FromComponentOnAsker();
    // Each card grid asks for the model on its own object.
    c.Bind<Customization::Model::ISkinCardsContainerModel>()
        .To<Customization::Model::SkinCardsContainerModel>()
        .FromComponentOnAsker();
}

} // namespace VT::MainMenuClasses::LevelUpWindow::Installer

namespace VT::MainMenuClasses::Customization {

Engine::GameObject& AddCustomizationWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "CustomizationWindow"));
    auto* installer = window.AddComponent<LevelUpWindow::Installer::CustomizationWindowInstaller>();
    installer->_customizationHelper = menuCanvas.GetComponentInChildren<VT::Customization::CustomizationHelper>(true);
    if (!installer->_customizationHelper.Get()) {
        KLogger::LogError("AddCustomizationWindow: the menu canvas has no customization helper");
    }
    window.AddComponent<Model::CustomizationWindowModel>();
    Engine::GameObject& emotePanel = Engine::CreateUIChild(window, "EmotePanel");
    emotePanel.AddComponent<Model::EmoteCardsPanelModel>();
    for (Engine::GameObject* grid : {&Engine::CreateUIChild(window, "BodyCardsContainer"),
                                     &Engine::CreateUIChild(window, "WeaponCardsContainer"),
                                     &Engine::CreateUIChild(emotePanel, "EmoteCardsContainer")}) {
        grid->AddComponent<Model::SkinCardsContainerModel>();
    }
    window.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return window;
}

} // namespace VT::MainMenuClasses::Customization
