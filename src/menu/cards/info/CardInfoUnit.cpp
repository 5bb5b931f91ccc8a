#include "menu/cards/info/CardInfoUnit.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/cards/info/CardInfoTabs.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/info/CardUpgradeAnimation.h"
#include "menu/cards/info/CardUpgradeButtonPresenter.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "menu/cards/info/UpgradeProcessPanel.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/Profile.h"

#include <memory>
#include <string>

namespace VT::MainMenu {

namespace {

constexpr const char* CellTemplate = "Prefabs/UI/CardInfo/CardInfoScrollViewCell";

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

void EnsureRect(Engine::GameObject& root) {
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
}

template <class T>
Engine::GameObject& AddButton(Engine::GameObject& parent, const std::string& name, T* target, void (T::*method)()) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<T>(target), method] {
        if (T* live = ref.Get()) {
            (live->*method)();
        }
    });
    return object;
}

void BuildStatRow(Engine::GameObject& root) {
    EnsureRect(root);
    auto* row = root.AddComponent<CardInfoStat>();
    row->_backgroundImage = root.AddComponent<Engine::Image>();
    row->_titleText = AddText(root, "Title");
    row->_valueText = AddText(root, "Value");
    row->_deltaText = AddText(root, "Delta");
}

void BuildBuffLabel(Engine::GameObject& root) {
    EnsureRect(root);
    auto* label = root.AddComponent<CardInfoBuff>();
    label->_backgroundImage = root.AddComponent<Engine::Image>();
    label->_nameText = AddText(root, "Name");
    Engine::GameObject& dim = Engine::CreateUIChild(root, "Unselected");
    dim.SetActive(false);
    label->_unselectBack = &dim;
    root.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<CardInfoBuff>(label)] {
        if (CardInfoBuff* live = ref.Get()) {
            live->OnBuffPressed();
        }
    });
}

void BuildCell(Engine::GameObject& root) {
    EnsureRect(root);
    auto* cell = root.AddComponent<CardInfoScrollViewCell>();
    cell->_cardNameText = AddText(root, "Name");
    cell->_cardMottoText = AddText(root, "Motto");
    cell->_cardRarityText = AddText(root, "Rarity");
    cell->_cardCategoryText = AddText(root, "Category");
    cell->_cardAimingText = AddText(root, "Aiming");
    cell->_descriptionText = AddText(root, "Description");

    // The card face, with the level the shown profile holds it at.
    Engine::GameObject& face = Engine::CreateUIChild(root, "CardView");
    cell->_cardView = face.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    face.AddComponent<MainMenuClasses::View::BaseItemClasses::CardBinder>();
    face.AddComponent<MainMenuClasses::View::BaseItemClasses::CardLevelView>()->_levelText = AddText(face, "Level");

    auto* level = root.AddComponent<CardInfoWindowClasses::CardLevelView>();
    Engine::GameObject& levelObject = Engine::CreateUIChild(root, "Level");
    level->_levelObject = &levelObject;
    level->_cardLevel = AddText(levelObject, "CurrentLevel");
    level->_cardUpLevel = AddText(levelObject, "NextLevel");
    level->_levelUpObjects.emplace_back(&Engine::CreateUIChild(levelObject, "LevelUpArrow"));
    Engine::GameObject& maxLevel = Engine::CreateUIChild(root, "MaxLevel");
    maxLevel.SetActive(false);
    level->_maxLevelObject = &maxLevel;
    cell->_cardLevelView = level;

    auto* experience = root.AddComponent<CardAddedExperienceView>();
    experience->_upgradeGivesExpText = AddText(root, "UpgradeGivesExperience");
    cell->_expView = experience;

    Engine::GameObject& stats = Engine::CreateUIChild(root, "Stats");
    auto* statRows = stats.AddComponent<CardStatViewController>();
    statRows->_statsContainer = &stats.transform();
    cell->_upgradingStatsViewController = statRows;

    Engine::GameObject& buffs = Engine::CreateUIChild(root, "Buffs");
    auto* buffLabels = buffs.AddComponent<CardBuffsViewController>();
    buffLabels->_statsContainer = &buffs.transform();
    Engine::GameObject& tip = Engine::CreateUIChild(root, "BuffInfoPanel");
    auto* panel = tip.AddComponent<BuffInfoPanelView>();
    panel->_canvasGroup = tip.AddComponent<Engine::CanvasGroup>();
    panel->_canvasGroup->setAlpha(0);
    panel->_infoText = AddText(tip, "Info");
    buffLabels->_infoPanel = panel;
    cell->_cardBuffsViewController = buffLabels;

    // The description and the stats share the cell as two tabs.
    auto* tabs = root.AddComponent<CardInfoCellTabsController>();
    for (const char* key : {"Description", "Stats"}) {
        Engine::GameObject& content = Engine::CreateUIChild(root, std::string(key) + "Tab");
        tabs->_tabs.push_back({key, content.AddComponent<Engine::CanvasGroup>()});
    }
    cell->_tabsController = tabs;

    auto* upgrade = root.AddComponent<UpgradeButtonView>();
    Engine::GameObject& upgradeButton = AddButton(root, "UpgradeButton", cell, &CardInfoScrollViewCell::Upgrade);
    upgrade->_button = &upgradeButton;
    upgrade->_buttonText = AddText(upgradeButton, "Price");
    Engine::GameObject& blocker = Engine::CreateUIChild(upgradeButton, "Blocker");
    upgrade->_upgradeButtonBlocker = &blocker;
    cell->_upgradeButtonView = upgrade;
    cell->_cardUpgradeButton = &upgradeButton;
    cell->_cardUseButton = &AddButton(root, "UseButton", cell, &CardInfoScrollViewCell::Use);
    Engine::GameObject& countObject = Engine::CreateUIChild(root, "CardCount");
    cell->_cardCountObject = &countObject;
    auto* progress = countObject.AddComponent<UpgradeProcessPanel>();
    progress->_fillingBackgroundImage = Engine::CreateUIChild(countObject, "Background").AddComponent<Engine::Image>();
    auto* bar = Engine::CreateUIChild(countObject, "Fill").AddComponent<Engine::Image>();
    bar->setType(Engine::Image::Type::Filled);
    progress->_fillingImage = bar;
    progress->_countText = AddText(countObject, "Count");
    progress->_levelText = AddText(countObject, "Level");
    progress->_levelFormat = "UI_CARDS_COLLECTION_TXT_CARDVIEW_LEVEL";

    Engine::GameObject& arrows = Engine::CreateUIChild(root, "Arrows");
    cell->_arrowsHolder = &arrows;
    cell->_moveLeft = &AddButton(arrows, "MoveLeft", cell, &CardInfoScrollViewCell::MoveLeft);
    cell->_moveRight = &AddButton(arrows, "MoveRight", cell, &CardInfoScrollViewCell::MoveRight);

    // The rarity flag.
    auto* flag = root.AddComponent<CardInfoCellSkinView>();
    flag->_flag = Engine::CreateUIChild(root, "Flag").AddComponent<Engine::Image>();
    for (const auto rarity : {DataContainers::CardRarity::Common, DataContainers::CardRarity::Rare,
                              DataContainers::CardRarity::Epic, DataContainers::CardRarity::Legendary}) {
        flag->_flagSkins.push_back({rarity, nullptr});
    }

    // The description scrolls up and down inside its tab; a sideways drag on it swipes the strip.
    if (Engine::Transform* description = root.transform().Find("DescriptionTab")) {
        auto* area = description->gameObject().AddComponent<CardInfoScrollRect>();
        area->setHorizontal(false);
        area->setVertical(true);
    }

    // The parts appear one after the other each time the cell becomes the active one.
    auto* appearance = root.AddComponent<CardInfoAnimationController>();
    const auto groupOf = [](Engine::GameObject& part) {
        auto* group = part.GetComponent<Engine::CanvasGroup>();
        return group ? group : part.AddComponent<Engine::CanvasGroup>();
    };
    appearance->_upgradingStats = statRows;
    appearance->_cardNameAndLevelCanvasGroup = groupOf(levelObject);
    appearance->_categoriesTextCanvasGroup = groupOf(cell->_cardCategoryText->gameObject());
    appearance->_dividerImage_0 = Engine::CreateUIChild(root, "Divider0").AddComponent<Engine::Image>();
    appearance->_upgradingStatsCanvasGroup = groupOf(stats);
    appearance->_statsCanvasGroup = groupOf(buffs);
    appearance->_dividerImage_1 = Engine::CreateUIChild(root, "Divider1").AddComponent<Engine::Image>();
    appearance->_pricePanelCanvasGroup = groupOf(upgrade->_buttonText->gameObject());
    appearance->_upgradeButtonCanvasGroup = groupOf(upgradeButton);
    appearance->_cardImageCanvasGroup = groupOf(face);
    cell->_onSelected += [ref = Engine::Ref<CardInfoAnimationController>(appearance)] {
        if (CardInfoAnimationController* live = ref.Get()) {
            live->Prepare();
            live->SpawnAnimationStart();
        }
    };
}

void BuildUpgradeStatItem(Engine::GameObject& root) {
    EnsureRect(root);
    auto* item = root.AddComponent<CardUpgradeStatItem>();
    item->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    item->_nameText = AddText(root, "Name");
    item->_countText = AddText(root, "Value");
    item->_addedCountText = AddText(root, "Added");
    item->_addedTextRectTransform = &Engine::RectOf(item->_addedCountText->gameObject());
    item->_addedTextRectTransform->gameObject().SetActive(false);
}

CardUpgradeWindow& AddCardUpgradeWindow(Engine::GameObject& menuCanvas) {
    Engine::ObjectTemplates::Register(CardUpgradeStatsView::ItemTemplate, BuildUpgradeStatItem);
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "CardUpgradeWindow");
    auto* window = object.AddComponent<CardUpgradeWindow>();
    auto* background = object.AddComponent<Engine::CanvasGroup>();
    background->setAlpha(0);
    background->setBlocksRaycasts(false);
    window->_backgroundCanvasGroup = background;
    Engine::GameObject& content = Engine::CreateUIChild(object, "Window");
    window->_windowObject = &content;
    // A pop-up of the window stack while its content shows.
    auto* registration = content.AddComponent<Shell::RegisteringWindow>();
    registration->_registerParent = true;
    registration->_isPopupWindow = true;

    // The title with the upgraded card.
    Engine::GameObject& titleObject = Engine::CreateUIChild(content, "Title");
    auto* title = titleObject.AddComponent<TitleShowingAnimation>();
    title->_backgroundCanvasGroup = titleObject.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& titleText = Engine::CreateUIChild(titleObject, "TitleText");
    titleText.AddComponent<Engine::Text>()->setText(Localization::GetText("UI_CARDS_UPGRADE_TXT_TITLE"));
    title->_titleTextTransform = &Engine::RectOf(titleText);
    title->_titleTextBgCanvasGroup =
        Engine::CreateUIChild(titleObject, "TitleBackground").AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& icon = Engine::CreateUIChild(titleObject, "Icon");
    title->_iconCanvasGroup = icon.AddComponent<Engine::CanvasGroup>();
    title->_iconRectTransform = &Engine::RectOf(icon);
    title->_iconStartScale = {2, 2, 1};
    title->_iconUpgradeTextStartScale = {2, 2, 1};
    title->_backgroundAppearDuration = 0.2F;
    title->_titleTextDownscaleDuration = 0.3F;
    title->_titleTextAppearDuration = 0.2F;
    title->_titleTextShowingDelay = 0.1F;
    title->_iconAppearDuration = 0.2F;
    title->_iconDownscaleDuration = 0.3F;
    title->_iconShowingDuration = 0.2F;
    auto* card = icon.AddComponent<::ProfileCardView>();
    card->_nameText = AddText(icon, "CardName");
    card->_levelText = AddText(icon, "CardLevel");
    window->_cardView = card;
    auto* category = icon.AddComponent<CardUpgradeCategoryView>();
    category->_categoryIconImage = Engine::CreateUIChild(icon, "Category").AddComponent<Engine::Image>();
    window->_categoryView = category;

    // The level block: old level, next level and the copies toward the next upgrade.
    Engine::GameObject& levelObject = Engine::CreateUIChild(content, "Level");
    auto* level = levelObject.AddComponent<CardUpgradeLevelView>();
    level->_cardLevelText = AddText(levelObject, "CardLevel");
    level->_cardUpLevel = AddText(levelObject, "CardUpLevel");
    level->_currentLevelTextFormat = "{0} {1}";
    level->_nextLevelTextFormat = "{0}";
    Engine::GameObject& next = Engine::CreateUIChild(levelObject, "NextLevel");
    level->_nextLevelCanvasGroup = next.AddComponent<Engine::CanvasGroup>();
    level->_nextLevelGroupFadeTarget = 1;
    level->_nextLevelGroupFadeDuration = 0.2F;
    level->_cardLevelMoveDuration = 0.2F;
    level->_energyParticleFadeDuration = 0.2F;
    level->_energyParticleFadeDelay = 0.2F;
    Engine::GameObject& sliderObject = Engine::CreateUIChild(levelObject, "Copies");
    level->_slider = sliderObject.AddComponent<Engine::Slider>();
    Engine::GameObject& handle = Engine::CreateUIChild(sliderObject, "Handle");
    handle.SetActive(false);
    level->_sliderHandle = &handle;
    Engine::GameObject& energy = Engine::CreateUIChild(levelObject, "Energy");
    level->_levelEnergyParticle = energy.AddComponent<Engine::Image>();
    energy.SetActive(false);
    level->_cardViewTransform = &icon.transform();
    window->_levelView = level;

    // The stat gains.
    Engine::GameObject& statsObject = Engine::CreateUIChild(content, "Stats");
    auto* stats = statsObject.AddComponent<CardUpgradeStatsView>();
    stats->_statsHolder = &statsObject.transform();
    window->_statsView = stats;

    // The player's experience bar.
    Engine::GameObject& profileObject = Engine::CreateUIChild(content, "Profile");
    auto* profile = profileObject.AddComponent<CardUpgradeProfileView>();
    profile->_rectTransform = &Engine::RectOf(profileObject);
    profile->_nicknameText = AddText(profileObject, "Nickname");
    profile->_levelText = AddText(profileObject, "PlayerLevel");
    profile->_experienceText = AddText(profileObject, "Experience");
    profile->_addedExperienceText = AddText(profileObject, "AddedExperience");
    profile->_avatarImage = Engine::CreateUIChild(profileObject, "Avatar").AddComponent<Engine::Image>();
    auto* fill = Engine::CreateUIChild(profileObject, "ExperienceFill").AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    profile->_experienceFillImage = fill;
    window->_profileView = profile;

    auto* ceremony = object.AddComponent<CardUpgradeAnimation>();
    ceremony->_windowObject = &content;
    ceremony->_cardLevelTransform = &levelObject.transform();
    ceremony->_cardLevelCanvasGroup = levelObject.AddComponent<Engine::CanvasGroup>();
    ceremony->_statsCanvasGroup = statsObject.AddComponent<Engine::CanvasGroup>();
    ceremony->_profileCanvasGroup = profileObject.AddComponent<Engine::CanvasGroup>();
    ceremony->_levelView = level;
    ceremony->_profileView = profile;
    ceremony->_statsView = stats;
    ceremony->_titleShowingAnimation = title;
    ceremony->_levelTextAppearDuration = 0.2F;
    ceremony->_cardLevelMoveDuration = 0.2F;
    ceremony->_levelViewPlayDuration = 1.2F;
    ceremony->_statsViewAppearDuration = 0.2F;
    ceremony->_statsViewPlayDuration = 0.4F;
    ceremony->_profileViewAppearDuration = 0.2F;
    ceremony->_activateSkipBtnWatiDuration = 0.5F;
    ceremony->_audioEvent.EventPath = CardUpgradeSoundPath;

    // A press anywhere skips once the ceremony lets it; the close button hides.
    Engine::GameObject& skip = AddButton(content, "SkipButton", ceremony, &CardUpgradeAnimation::SkipAnimation);
    skip.SetActive(false);
    ceremony->_onAnimationStarted += [ref = Engine::Ref<Engine::GameObject>(&skip)] {
        if (Engine::GameObject* live = ref.Get()) {
            live->SetActive(true);
        }
    };
    window->_onWindowStartClosed += [ref = Engine::Ref<Engine::GameObject>(&skip)] {
        if (Engine::GameObject* live = ref.Get()) {
            live->SetActive(false);
        }
    };
    window->_closeButton = &AddButton(content, "CloseButton", window, &CardUpgradeWindow::HideWindow);
    content.SetActive(false);
    return *window;
}

// The collection's card buttons open the window for the local player.
class CollectionCardInfoWindow final : public ICardInfoWindow {
public:
    void OpenWindow(const std::shared_ptr<DataContainers::CardServerData>& card, bool withButtons,
                    bool withSwipe) override {
        if (CardInfoWindow* window = CardInfoWindow::Instance()) {
            window->OpenWindow(VT::Profile::Current(), card, withButtons, withSwipe);
        }
    }
};

// Every collection tile gets an upgrade button that opens its owned card; the tile itself lets presses through to
// its placeholder, so the button's own group takes them.
class UpgradeButtonOnTiles final : public ICardTileExtension {
public:
    void Extend(Engine::GameObject& tile) override {
        auto* presenter = tile.AddComponent<View::CardUpgradeButtonPresenter>();
        Engine::GameObject& button =
            AddButton(tile, "UpgradeInfoButton", presenter, &View::CardUpgradeButtonPresenter::ClickHandler);
        auto* group = button.AddComponent<Engine::CanvasGroup>();
        group->setIgnoreParentGroups(true);
        group->setBlocksRaycasts(true);
    }
};

} // namespace

CardInfoWindow& AddCardInfoUnit(Engine::GameObject& menuCanvas) {
    Engine::ObjectTemplates::Register(CardStatViewController::RowTemplate, BuildStatRow);
    Engine::ObjectTemplates::Register(CardBuffsViewController::LabelTemplate, BuildBuffLabel);
    Engine::ObjectTemplates::Register(CellTemplate, BuildCell);

    Engine::GameObject& object = Engine::CreateUIObject("CardInfoWindow", &menuCanvas.transform());
    // Built whole before it wakes: it takes its animator and controller when it does.
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* controller = object.AddComponent<CardUpgradeModelController>();
    if (auto* tutorial = menuCanvas.GetComponent<TutorialSystemAccess>()) {
        controller->_tutorialSystem = tutorial;
    }
    auto* window = object.AddComponent<CardInfoWindow>();
    window->_lowCurrencyPresenter = menuCanvas.GetComponentInChildren<Shop::LowCurrencyPresenter>(true);
    window->_storeWindowPresenter = menuCanvas.GetComponentInChildren<Shop::StoreWindowPresenter>(true);
    AddButton(object, "CloseButton", window, static_cast<void (CardInfoWindow::*)()>(&CardInfoWindow::HideWindow));

    Engine::GameObject& money = Engine::CreateUIChild(object, "Money");
    window->_moneyContainer = &money;
    AddButton(money, "GoldButton", window, &CardInfoWindow::OpenStoreGold);
    AddButton(money, "GemsButton", window, &CardInfoWindow::OpenStoreGems);

    auto* skin = object.AddComponent<CardInfoSkinView>();
    skin->_background = Engine::CreateUIChild(object, "Background").AddComponent<Engine::Image>();
    window->_cardInfoSkinView = skin;

    Engine::GameObject& panelObject = Engine::CreateUIChild(object, "PlayerPanel");
    auto* panel = panelObject.AddComponent<CardInfoProfileView>();
    panel->_profilePanel = panelObject.AddComponent<Engine::CanvasGroup>();
    panel->_levelText = AddText(panelObject, "Level");
    panel->_nicknameText = AddText(panelObject, "Nickname");
    panel->_experienceText = AddText(panelObject, "Experience");
    panel->_experienceFillImage = Engine::CreateUIChild(panelObject, "ExperienceFill").AddComponent<Engine::Image>();
    window->_cardInfoProfileView = panel;

    Engine::GameObject& scrollObject = Engine::CreateUIChild(object, "Scroll");
    Engine::RectTransform& area = Engine::RectOf(scrollObject);
    area.setAnchorMin({0, 0});
    area.setAnchorMax({1, 1});
    area.setSizeDelta({0, 0});
    auto* positions = scrollObject.AddComponent<CustomScrollPositionController>();
    positions->setViewport(&area);
    positions->directionOfRecognize = CustomScrollPositionController::Axis::Horizontal;
    auto* scroll = scrollObject.AddComponent<CardInfoScrollView>();
    scroll->_scrollPositionController = positions;
    scroll->_canvasGroup = scrollObject.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& cells = Engine::CreateUIChild(scrollObject, "Cells");
    scroll->cellContainer = &cells.transform();
    Engine::GameObject* cellBase = Engine::Object::Instantiate(CellTemplate, &object.transform());
    cellBase->SetActive(false);
    scroll->cellBase = cellBase;
    window->_cardInfoScrollView = scroll;

    // On the menu's window stack while open, so the back key closes it (when it may hide).
    Engine::GameObject& backKey = Engine::CreateUIChild(object, "BackKey");
    backKey.SetActive(false);
    backKey.AddComponent<Shell::RegisteringWindow>()->_registerParent = true;
    const Engine::Ref<Engine::GameObject> registration(&backKey);
    window->OnWindowOpened += [registration] {
        if (Engine::GameObject* live = registration.Get()) {
            live->SetActive(true);
        }
    };
    window->OnWindowClosed += [registration] {
        if (Engine::GameObject* live = registration.Get()) {
            live->SetActive(false);
        }
    };
    object.SetActive(true);

    AddCardUpgradeWindow(menuCanvas);

    static CollectionCardInfoWindow collectionWindow;
    ICardInfoWindow::Install(&collectionWindow);
    static UpgradeButtonOnTiles tileButtons;
    ICardTileExtension::Install(&tileButtons);
    // The collection drops its selection whenever the window opens.
    window->OnWindowOpened += [] { ICardInfoWindow::WindowOpened().Invoke(); };
    return *window;
}

} // namespace VT::MainMenu
