/*
 * Builds the customization window in code under the menu canvas and binds its parts for injection.
 * AddCustomizationWindow creates the objects and stores the shared presenters in the installer's
 * fields; InstallBindings later turns those fields into container bindings, so they have to be
 * filled before it runs. Views and models are bound to be found on the asking component's own
 * object, which is why each presenter is built beside its view and model. The window is built
 * closed: its panels are active but faded out, while the content shown only when open is inactive.
 * The store, the home screen and the preview stage are looked up in the canvas and connected when
 * found.
 */
#include "menu/customization/CustomizationUnit.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/customization/CustomizationShop.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/EmoteCardsPanelModel.h"
#include "menu/customization/InfoWindow.h"
#include "menu/customization/ItemPresentationViews.h"
#include "menu/customization/SkinCardTemplates.h"
#include "menu/customization/SkinCardViews.h"
#include "menu/customization/SkinCardsContainerModel.h"
#include "menu/customization/SkinTints.h"
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumUnit.h"
#include "menu/customization/podium/PodiumViewers.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shop/purchase/BuyWindow.h"

#include <cstddef>
#include <string>
#include <utility>

namespace VT::MainMenuClasses::LevelUpWindow::Installer {

// Two kinds of binding are made here. Single presenters come from the installer's fields and are
// skipped when the field is empty, because FromInstance needs a real object. Views and models that
// exist several times, such as one per grid or slot row, are resolved on the object of whichever
// component asks.
void CustomizationWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // With no helper in the canvas the interface stays unbound; AddCustomizationWindow has already
    // logged that case.
    if (VT::Customization::CustomizationHelper* helper = _customizationHelper.Get()) {
        c.Bind<VT::Customization::ICustomizationHelper>().FromInstance(*helper);
    }
    if (auto* window = _customizationWindowPresenter.Get()) {
        c.Bind<Customization::Presenter::ICustomizationWindowPresenter>().FromInstance(*window);
    }
    // The window's view, model and presenter must share one object, or this lookup and the next
    // one find nothing for the presenter.
    c.Bind<Customization::View::ICustomizationWindowView>()
        .To<Customization::View::CustomizationWindowView>()
        .FromComponentOnAsker();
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
    // Three grids share one interface, so the id tells them apart. Whoever injects a grid must use
    // exactly these strings; the binding takes the id from here, not from the grid object's name.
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
    if (auto* emotes = _emoteCardsPanel.Get()) {
        c.Bind<Customization::Presenter::IEmoteCardsPanelPresenter>().FromInstance(*emotes);
    }
    c.Bind<Customization::View::IEmoteCardsPanelView>()
        .To<Customization::View::EmoteCardsPanelView>()
        .FromComponentOnAsker();
    // The two slot rows are told apart by id in the same way, one for each mode toggle.
    const std::pair<const char*, Customization::Presenter::EmoteSlotsContainerPresenter*> rows[] = {
        {"FfaSlotsContainer", _ffaSlotsContainer.Get()},
        {"TeamSlotsContainer", _teamSlotsContainer.Get()},
    };
    for (const auto& [id, row] : rows) {
        if (row) {
            c.Bind<Customization::Presenter::IEmoteSlotsContainerPresenter>().WithId(id).FromInstance(*row);
        }
    }
    c.Bind<Customization::Model::IEmoteSlotsContainerModel>()
        .To<Customization::Model::EmoteSlotsContainerModel>()
        .FromComponentOnAsker();
    c.Bind<Customization::View::IEmoteSlotsContainerView>()
        .To<Customization::View::EmoteSlotsContainerView>()
        .FromComponentOnAsker();
    // A card that shows whether the player owns its item asks for its lock's parts on its own object.
    c.Bind<Customization::Model::ISkinCardLockModel>()
        .To<Customization::Model::SkinCardLockModel>()
        .FromComponentOnAsker();
    c.Bind<Customization::View::ISkinCardLockView>().To<Customization::View::SkinCardLockView>().FromComponentOnAsker();
    // The information pages' tint cards, which carry that lock.
    Customization::BindSkinTintFactory(c);
    // Any component of the list's faces: the cells carry their own kinds.
    c.Bind<Customization::Presenter::ISkinFeatureListPresenter>().FromComponentOnAsker();
    c.Bind<Customization::View::ISkinFeatureListView>().FromComponentOnAsker();
}

} // namespace VT::MainMenuClasses::LevelUpWindow::Installer

namespace VT::MainMenuClasses::Customization {

namespace {

// Shows or hides an object through a canvas group while leaving it active, so its components keep
// running. Opacity alone is not enough: a fully transparent group would still catch the pointer,
// so raycasts and interaction are switched with it. It adds a new group on each call, so call it
// once per object and keep the returned reference or fetch the group from the object later.
Engine::CanvasGroup& Fade(Engine::GameObject& object, bool shown) {
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(shown ? 1.0F : 0.0F);
    group->setBlocksRaycasts(shown);
    group->setInteractable(shown);
    return *group;
}

Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    // The image gives the button a surface for the pointer to hit.
    object.AddComponent<Engine::Image>();
    return *object.AddComponent<Engine::Button>();
}

// A row of six emote slots with its counter.
Presenter::EmoteSlotsContainerPresenter& AddEmoteRow(Engine::GameObject& slots, const char* name,
                                                     UISoundPlayer& sound) {
    // Model, view and presenter all go on the row object itself, where the installer's lookups for
    // the slot container search.
    Engine::GameObject& row = Engine::CreateUIChild(slots, name);
    row.AddComponent<Model::EmoteSlotsContainerModel>();
    auto* view = row.AddComponent<View::EmoteSlotsContainerView>();
    // Header and slots get a canvas group each, so the view can fade one without the other.
    Engine::GameObject& header = Engine::CreateUIChild(row, "Header");
    view->_header = &Fade(header, true);
    view->_slotCountText = Engine::CreateUIChild(header, "Count").AddComponent<Engine::Text>();
    Engine::GameObject& content = Engine::CreateUIChild(row, "Slots");
    view->_content = &Fade(content, true);
    auto* presenter = row.AddComponent<Presenter::EmoteSlotsContainerPresenter>();
    // Slots are appended in order, so the slot named Slot0 is index 0 of the presenter's list and
    // the position in the list matches the number in the name.
    for (std::size_t i = 0; i < Model::EmoteCardsPanelModel::SlotCount; ++i) {
        Engine::Button& button = AddButton(content, "Slot" + std::to_string(i));
        Engine::GameObject& slot = button.gameObject();
        auto* slotView = slot.AddComponent<View::EmoteSlotView>();
        slotView->_iconImage = Engine::CreateUIChild(slot, "Icon").AddComponent<Engine::Image>();
        slotView->_emptyContent = &Engine::CreateUIChild(slot, "Empty");
        // The rows share the window's single sound player, which must therefore exist before the
        // first row is built.
        slotView->_uiSoundPlayer = &sound;
        slot.AddComponent<Model::EmoteSlotModel>();
        presenter->_slots.emplace_back(slot.AddComponent<Presenter::EmoteSlotPresenter>());
        button.onClick().AddListener({slotView, &View::EmoteSlotView::OnClick});
    }
    return *presenter;
}

} // namespace

// Call it once the canvas already holds the customization helper, the store's buy window, the
// preview stage and the home screen: each is searched for only here, and one added afterwards is
// not connected. A missing one doesn't stop the build.
Engine::GameObject& AddCustomizationWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "CustomizationWindow"));
    auto* installer = window.AddComponent<LevelUpWindow::Installer::CustomizationWindowInstaller>();
    // The true argument includes inactive children, so a helper on a closed screen is found too.
    installer->_customizationHelper = menuCanvas.GetComponentInChildren<VT::Customization::CustomizationHelper>(true);
    if (!installer->_customizationHelper.Get()) {
        KLogger::LogError("AddCustomizationWindow: the menu canvas has no customization helper");
    }
    // Built while closed: faded out and letting the pointer through to the screens under it.
    Engine::CanvasGroup* group = &Fade(window, false);
    // The animator and the window view work on this same canvas group, so both act on one opacity.
    window.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* view = window.AddComponent<View::CustomizationWindowView>();
    view->_canvasGroup = group;
    view->_uiSoundPlayer = window.AddComponent<UISoundPlayer>();
    window.AddComponent<Model::CustomizationWindowModel>();

    // One panel per tab; the grids stay awake behind the closed window, so the cards are ready when it opens.
    const auto addPanel = [&window](const char* name) -> Engine::GameObject& {
        // The three panels cover the same full area on top of each other; their canvas groups
        // decide which one is seen.
        Engine::GameObject& panel = Engine::StretchOverParent(Engine::CreateUIChild(window, name));
        Fade(panel, false);
        return panel;
    };
    Engine::GameObject& skinPanel = addPanel("SkinPanel");
    Engine::GameObject& weaponPanel = addPanel("WeaponPanel");
    Engine::GameObject& emotePanel = addPanel("EmotePanel");
    // The panel's model, view and presenter belong on this object, since the emote bindings look
    // on the asker. The presenter is added further down, after the cards grid is built.
    emotePanel.AddComponent<Model::EmoteCardsPanelModel>();
    // The emote panel's two faces: the mode toggles over the slot rows, and the emote cards a slot's press shows.
    auto* emoteView = emotePanel.AddComponent<View::EmoteCardsPanelView>();
    Engine::GameObject& slots = Engine::StretchOverParent(Engine::CreateUIChild(emotePanel, "EmoteSlots"));
    emoteView->_emoteSlotsContent = &Fade(slots, true);
    Engine::GameObject& toggles = Engine::CreateUIChild(slots, "Toggles");
    auto* toggleView = toggles.AddComponent<View::EmoteToggleView>();
    toggleView->_ffaToggle.Button = &AddButton(toggles, "FfaToggle");
    toggleView->_teamBattleToggle.Button = &AddButton(toggles, "TeamBattleToggle");
    emoteView->_toggles = toggleView;
    installer->_ffaSlotsContainer = &AddEmoteRow(slots, "FfaSlotsContainer", *view->_uiSoundPlayer.Get());
    installer->_teamSlotsContainer = &AddEmoteRow(slots, "TeamSlotsContainer", *view->_uiSoundPlayer.Get());
    Engine::GameObject& emoteCards = Engine::StretchOverParent(Engine::CreateUIChild(emotePanel, "EmoteCards"));
    // The cards face starts hidden and the slots face shown, but neither can be seen until the
    // panel's own group is shown as well, as a parent group's opacity multiplies into its
    // children.
    emoteView->_emoteCardsContainerContent = &Fade(emoteCards, false);
    SkinCardTemplates::Register();
    // Every grid floats the Use and Info buttons: the emote cards' use fills the pressed slot.
    const auto addGrid = [](Engine::GameObject& parent, const char* name, bool windowGrid) {
        Engine::GameObject& grid = Engine::CreateUIChild(parent, name);
        grid.AddComponent<Model::SkinCardsContainerModel>();
        return Engine::Ref<Presenter::SkinCardsContainerPresenter>(&BuildSkinCardsGrid(grid, windowGrid, true));
    };
    installer->_bodyCardsContainer = addGrid(skinPanel, "BodyCardsContainer", true);
    installer->_weaponCardsContainer = addGrid(weaponPanel, "WeaponCardsContainer", true);
    // Unlike the body and weapon grids, this one hangs under the cards face rather than directly
    // under its panel, so it fades with that face, and it is not built as a window grid.
    installer->_emoteCardsContainer = addGrid(emoteCards, "EmoteCardsContainer", false);
    auto* emotes = emotePanel.AddComponent<Presenter::EmoteCardsPanelPresenter>();
    emotes->_emoteCardTemplate = SkinCardTemplates::DefaultCard;
    installer->_emoteCardsPanel = emotes;
    auto* creator = window.AddComponent<Presenter::SkinCardsCreatorPresenter>();
    creator->_bodyCardTemplate = SkinCardTemplates::BodyCard;
    creator->_defaultCardTemplate = SkinCardTemplates::DefaultCard;
    installer->_skinCardsCreator = creator;
    auto* presenter = window.AddComponent<Presenter::CustomizationWindowPresenter>();
    installer->_customizationWindowPresenter = presenter;
    // One component fills both parameters. The buy window, the preview stage, the feature list and
    // the home screen are connected below in the same manner.
    presenter->SetEmoteCardsPanel(*emotes, *emotes);
    // The store's customization buy window: the stage goes back to the worn items once it closes.
    for (auto* buy : menuCanvas.GetComponentsInChildren<Shop::BuyWindowPresenter>(true)) {
        // The canvas can hold several buy windows, so the object's name picks the right one.
        // Renaming that object would leave the presenter without its buy window, with nothing
        // logged here.
        if (buy->gameObject().name() == "CustomizationBuyWindow") {
            presenter->SetBuyWindow(*buy, *buy);
        }
    }

    // What shows only while the window is open: the tab buttons, the preview stage's picture, the emote pop-up
    // and the close button; its registration puts the window on the menu's stack.
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    // Deactivated before the registering component is added, so that component is not enabled, and
    // the window not put on the stack, while it is still being built closed.
    content.SetActive(false);
    content.AddComponent<Shell::RegisteringWindow>()->_parent = &window;
    view->_content = &content;
    // Stays null when no stage is named Preview; the window then has no podium picture, and the
    // information window below is handed the null.
    MainMenu::Podium::Presenter::PodiumPresenter* preview = nullptr;
    for (auto* stage : menuCanvas.GetComponentsInChildren<MainMenu::Podium::Presenter::PodiumPresenter>(true)) {
        if (stage->gameObject().name() == "Preview") {
            preview = stage;
            view->SetPodium(*stage, *stage);
            auto* picture = Engine::CreateUIChild(content, "Podium").AddComponent<Engine::RawImage>();
            MainMenu::Podium::AddPodiumViewer(*picture, MainMenu::Podium::Presenter::PodiumType::Solo, true);
        }
    }
    Engine::GameObject& emoteHolder = Engine::CreateUIChild(content, "EmotePopup");
    view->_emoteIconHolder = &Engine::RectOf(emoteHolder);
    view->_emoteIconImage = Engine::CreateUIChild(emoteHolder, "Icon").AddComponent<Engine::Image>();
    Engine::GameObject& tabs = Engine::CreateUIChild(content, "Tabs");
    // Ties each tab type to its panel. A new tab needs an entry here and a panel made by addPanel.
    const std::pair<View::TabViewType, Engine::GameObject*> panels[] = {
        {View::TabViewType::Skin, &skinPanel},
        {View::TabViewType::Weapon, &weaponPanel},
        {View::TabViewType::Emote, &emotePanel},
    };
    for (const auto& [type, panel] : panels) {
        // The button's name comes from its panel: SkinPanel gives SkinPanelTab.
        Engine::Button& button = AddButton(tabs, panel->name() + "Tab");
        auto* tab = button.gameObject().AddComponent<View::CustomizationTabView>();
        tab->Type = type;
        tab->_button = &button;
        // This is the group that Fade put on the panel in addPanel; a panel made another way would
        // have none to give the tab.
        tab->_panelContent = panel->GetComponent<Engine::CanvasGroup>();
        view->_tabs.emplace_back(tab);
    }
    AddButton(content, "Close")
        .onClick()
        .AddListener([live = Engine::Ref<Presenter::CustomizationWindowPresenter>(presenter)] {
            // The listener holds a reference that reads as empty once the presenter is destroyed,
            // so a late press does nothing.
            if (Presenter::CustomizationWindowPresenter* open = live.Get()) {
                open->Close();
            }
        });

    // The selected card's special features.
    Engine::GameObject& features = Engine::CreateUIChild(content, "Features");
    auto* featureList = features.AddComponent<View::SkinFeatureListView>();
    // Makes one mark per feature, in this order, and records it in the list view with its feature.
    // A feature left out here has no mark to show.
    for (const auto feature : {DataContainers::Meta::Customization::SkinFeature::Recolor,
                               DataContainers::Meta::Customization::SkinFeature::Vfx,
                               DataContainers::Meta::Customization::SkinFeature::Animation,
                               DataContainers::Meta::Customization::SkinFeature::Sound,
                               DataContainers::Meta::Customization::SkinFeature::Effect}) {
        Engine::GameObject& mark =
            Engine::CreateUIChild(features, "Feature" + std::to_string(static_cast<int>(feature)));
        // The marks are only pictures, so they let the pointer through to whatever lies beneath.
        mark.AddComponent<Engine::Image>()->setRaycastTarget(false);
        mark.SetActive(false);
        featureList->_items.push_back({feature, &mark});
    }
    auto* featurePresenter = features.AddComponent<Presenter::SkinFeatureListPresenter>();
    presenter->SetSkinFeatureList(*featurePresenter, *featurePresenter);
    // Over everything else of the window: a card's Info opens it.
    Presenter::InfoWindowPresenter& info = AddInfoWindow(window, *presenter, preview);
    // The store's customization section and buy content, whose cells come from the information window's chain.
    if (auto* buyCells = info.gameObject().GetComponent<Factory::BuyInfoCellFactoryContainer>()) {
        // Runs only when the information window's object carries the cell factory; otherwise the
        // store gets no customization section or buy content from here. This is why the
        // information window has to be built first.
        AddCustomizationShop(menuCanvas, *buyCells);
    }

    // Comes after all the installer's fields are set: InstallBindings passes over an empty field
    // without a word, so a reference filled in too late would simply be missing from the
    // container.
    window.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    // The hub's customization button opens this window; the home screen binds before the window wakes.
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        // Hands over the presenter directly, so the home screen needs no binding from this
        // window's own context.
        home->SetCustomizationWindow(*presenter, *presenter);
    }
    return window;
}

} // namespace VT::MainMenuClasses::Customization
