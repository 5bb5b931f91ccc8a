#include "menu/customization/CustomizationUnit.h"

#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/customization/EmoteCardsPanelModel.h"
#include "menu/customization/SkinCardTemplates.h"
#include "menu/customization/SkinCardViews.h"
#include "menu/customization/SkinCardsContainerModel.h"

#include <string>
#include <utility>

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
    c.Bind<Customization::View::ISkinCardsContainerView>()
        .To<Customization::View::SkinCardsContainerView>()
        .FromComponentOnAsker();
    const std::pair<const char*, Customization::Presenter::SkinCardsContainerPresenter*> grids[] = {
        {"BodyCardsContainer", _bodyCardsContainer.Get()},
        {"WeaponCardsContainer", _weaponCardsContainer.Get()},
        {"EmoteCardsContainer", _emoteCardsContainer.Get()},
    };
    for (const auto& [id, grid] : grids) {
        if (grid) {
            c.Bind<Customization::Presenter::ISkinCardsContainerPresenter>().WithId(id).FromInstance(*grid);
        }
    }
    if (auto* creator = _skinCardsCreator.Get()) {
        c.Bind<Customization::Presenter::ISkinCardsCreatorPresenter>().FromInstance(*creator);
    }
    // A card that shows whether the player owns its item asks for its lock's parts on its own object.
    c.Bind<Customization::Model::ISkinCardLockModel>()
        .To<Customization::Model::SkinCardLockModel>()
        .FromComponentOnAsker();
    c.Bind<Customization::View::ISkinCardLockView>().To<Customization::View::SkinCardLockView>().FromComponentOnAsker();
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
    SkinCardTemplates::Register();
    const auto addGrid = [](Engine::GameObject& parent, const char* name, bool windowGrid) {
        Engine::GameObject& grid = Engine::CreateUIChild(parent, name);
        grid.AddComponent<Model::SkinCardsContainerModel>();
        return Engine::Ref<Presenter::SkinCardsContainerPresenter>(&BuildSkinCardsGrid(grid, windowGrid));
    };
    installer->_bodyCardsContainer = addGrid(window, "BodyCardsContainer", true);
    installer->_weaponCardsContainer = addGrid(window, "WeaponCardsContainer", true);
    installer->_emoteCardsContainer = addGrid(emotePanel, "EmoteCardsContainer", false);
    auto* creator = window.AddComponent<Presenter::SkinCardsCreatorPresenter>();
    creator->_bodyCardTemplate = SkinCardTemplates::BodyCard;
    creator->_defaultCardTemplate = SkinCardTemplates::DefaultCard;
    installer->_skinCardsCreator = creator;
    window.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return window;
}

} // namespace VT::MainMenuClasses::Customization
