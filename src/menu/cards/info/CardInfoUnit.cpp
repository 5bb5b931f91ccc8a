#include "menu/cards/info/CardInfoUnit.h"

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
#include "menu/cards/info/CardUpgradeWindow.h"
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
    cell->_cardCountObject = &Engine::CreateUIChild(root, "CardCount");

    Engine::GameObject& arrows = Engine::CreateUIChild(root, "Arrows");
    cell->_arrowsHolder = &arrows;
    cell->_moveLeft = &AddButton(arrows, "MoveLeft", cell, &CardInfoScrollViewCell::MoveLeft);
    cell->_moveRight = &AddButton(arrows, "MoveRight", cell, &CardInfoScrollViewCell::MoveRight);
}

CardUpgradeWindow& AddCardUpgradeWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "CardUpgradeWindow");
    auto* window = object.AddComponent<CardUpgradeWindow>();
    auto* background = object.AddComponent<Engine::CanvasGroup>();
    background->setAlpha(0);
    background->setBlocksRaycasts(false);
    window->_backgroundCanvasGroup = background;
    Engine::GameObject& content = Engine::CreateUIChild(object, "Window");
    window->_windowObject = &content;
    window->_cardNameText = AddText(content, "CardName");
    window->_cardLevelText = AddText(content, "CardLevel");
    window->_cardUpLevel = AddText(content, "CardUpLevel");
    window->_levelText = AddText(content, "PlayerLevel");
    window->_experienceText = AddText(content, "Experience");
    auto* fill = Engine::CreateUIChild(content, "ExperienceFill").AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    window->_experienceFillImage = fill;
    Engine::GameObject& stats = Engine::CreateUIChild(content, "Stats");
    auto* statRows = stats.AddComponent<CardStatViewController>();
    statRows->_statsContainer = &stats.transform();
    window->_statsView = statRows;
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
    object.SetActive(true);

    AddCardUpgradeWindow(menuCanvas);

    static CollectionCardInfoWindow collectionWindow;
    ICardInfoWindow::Install(&collectionWindow);
    // The collection drops its selection whenever the window opens.
    window->OnWindowOpened += [] { ICardInfoWindow::WindowOpened().Invoke(); };
    return *window;
}

} // namespace VT::MainMenu
