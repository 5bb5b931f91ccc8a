#pragma once

// The customization window's unit on the menu canvas: the window's object with its presenter, frame and model,
// its tab panels with the card grids and the emote panel, bound by the window's installer to the menu's one
// customization helper.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/CustomizationWindowModel.h"
#include "menu/customization/EmoteCardsPanel.h"
#include "menu/customization/SkinCardsContainer.h"
#include "menu/customization/SkinCardsCreatorPresenter.h"
#include "menu/services/CustomizationHelper.h"

namespace VT::MainMenuClasses::LevelUpWindow::Installer {

// Binds the window's parts to the components on the asking part's own object.
class CustomizationWindowInstaller : public Engine::MonoInstaller {
public:
    // The helper the trophy road's unit makes; the window asks the same one.
    Engine::Ref<VT::Customization::CustomizationHelper> _customizationHelper;
    // The window's conductor, which the information window's and the store's buy cells use items through.
    Engine::Ref<Customization::Presenter::CustomizationWindowPresenter> _customizationWindowPresenter;
    // The card grids, bound under "BodyCardsContainer", "WeaponCardsContainer" and "EmoteCardsContainer".
    Engine::Ref<Customization::Presenter::SkinCardsContainerPresenter> _bodyCardsContainer;
    Engine::Ref<Customization::Presenter::SkinCardsContainerPresenter> _weaponCardsContainer;
    Engine::Ref<Customization::Presenter::SkinCardsContainerPresenter> _emoteCardsContainer;
    Engine::Ref<Customization::Presenter::SkinCardsCreatorPresenter> _skinCardsCreator;
    // The emote panel and its rows, bound under "FfaSlotsContainer" and "TeamSlotsContainer".
    Engine::Ref<Customization::Presenter::EmoteCardsPanelPresenter> _emoteCardsPanel;
    Engine::Ref<Customization::Presenter::EmoteSlotsContainerPresenter> _ffaSlotsContainer;
    Engine::Ref<Customization::Presenter::EmoteSlotsContainerPresenter> _teamSlotsContainer;

    void InstallBindings() override;
};

} // namespace VT::MainMenuClasses::LevelUpWindow::Installer

namespace VT::MainMenuClasses::Customization {

// Adds the window after the trophy road's unit, whose customization helper it shares; the window's object.
Engine::GameObject& AddCustomizationWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::Customization
