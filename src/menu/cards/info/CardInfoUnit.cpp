/*
 * Builds the card information unit in code, as trees of game objects whose components are wired to
 * one another: the window with its strip of cells, the templates for cells, stat rows and buff
 * labels, and the upgrade pop-up. AddCardInfoUnit is the way in: it registers the templates,
 * builds the window while it is switched off, wakes it, adds the pop-up and installs the hooks
 * that let the collection open the window. Handlers that act on an object hold an engine reference
 * and check it on each call. Placement finds parts by name, so the names given at creation and the
 * paths in the placement tables must agree.
 */
#include "menu/cards/info/CardInfoUnit.h"

#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/cards/info/CardInfoTabs.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/info/CardUpgradeAnimation.h"
#include "menu/cards/info/CardUpgradeButtonPresenter.h"
#include "menu/cards/info/CardUpgradeWindow.h"
#include "menu/cards/info/UpgradeProcessPanel.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/EventSounds.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/Profile.h"

#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace VT::MainMenu {

namespace {

using MainMenuClasses::View::BaseItemClasses::PlayOnEvent;

// One name serves both the registration of BuildCell and the later Instantiate call, so the two
// cannot drift apart.
constexpr const char* CellTemplate = "Prefabs/UI/CardInfo/CardInfoScrollViewCell";
// Shared by the even and odd stripe sprites, so a row keeps its sprite size when its stripe
// changes.
constexpr Engine::Vector2 StatRowSize{640, 64};

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// Called first by the template builders, before they take the root's rectangle or hang children on
// it. A root that already has one keeps it.
void EnsureRect(Engine::GameObject& root) {
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
}

// Makes a child with a button that calls a method without arguments on `target`. The listener
// keeps a reference instead of the raw pointer, so a press after the target is destroyed does
// nothing. No image or caption is added; callers add what the button should show.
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

// The card looks of the information window: the shared card resources, with the rarity colours and the rarity,
// category, aiming and stat icons of the built-in set where the shared one has none.
std::shared_ptr<const DataContainers::CardViewResources> CardInfoLooks() {
    // Made once, on the first call, and shared by the rows, the cells and the upgrade window.
    // Later changes to the shared resources' own slots do not reach this copy.
    static const std::shared_ptr<const DataContainers::CardViewResources> looks = [] {
        // Work on a copy, so the fallbacks filled in below never show up in the resources other
        // views share.
        auto made = std::make_shared<DataContainers::CardViewResources>(
            *MainMenuClasses::View::BaseItemClasses::SharedCardViewResources());
        const auto icon = [](std::shared_ptr<Engine::Sprite>& slot, const char* name) {
            // Only an empty slot is filled; a sprite that came with the shared resources wins over
            // the built-in name.
            if (!slot) {
                slot = Engine::Sprite::Create(name, {64, 64});
            }
        };
        const auto colour = [](Engine::Color& slot, Engine::Color value) {
            // White counts as "no colour given". A rarity whose shared colour really is white
            // therefore gets the built-in one as well.
            if (slot == Engine::Color::white) {
                slot = value;
            }
        };
        colour(made->RareTextColor, {0.33F, 0.62F, 1, 1});
        colour(made->EpicTextColor, {0.72F, 0.36F, 1, 1});
        colour(made->LegendaryTextColor, {1, 0.66F, 0.13F, 1});
        icon(made->CommonGem, "card_gem_common");
        icon(made->RareGem, "card_gem_rare");
        icon(made->EpicGem, "card_gem_epic");
        icon(made->LegendaryGem, "card_gem_legendary");
        icon(made->DamageSprite, "card_category_damage");
        icon(made->ControlSprite, "card_category_control");
        icon(made->SustainSprite, "card_category_sustain");
        icon(made->MobilitySprite, "card_category_mobility");
        icon(made->DirectionSprite, "card_aiming_direction");
        icon(made->UnitSprite, "card_aiming_unit");
        icon(made->AroundSprite, "card_aiming_around");
        icon(made->SelfSprite, "card_aiming_self");
        icon(made->ConicSprite, "card_aiming_conic");
        icon(made->GroundSprite, "card_aiming_ground");
        icon(made->StatDelaySprite, "card_stat_delay");
        icon(made->StatDamageSprite, "card_stat_damage");
        icon(made->StatDurationSprite, "card_stat_duration");
        icon(made->StatRadiusSprite, "card_stat_radius");
        icon(made->StatRangeSprite, "card_stat_range");
        icon(made->StatShieldSprite, "card_stat_shield");
        icon(made->StatSizeSprite, "card_stat_size");
        icon(made->StatSpeedSprite, "card_stat_speed");
        // Hand it out as const: one object serves many views, so a change made through one of them
        // would show in the others.
        return std::shared_ptr<const DataContainers::CardViewResources>(std::move(made));
    }();
    return looks;
}

Engine::Image* AddImage(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Image>();
}

// Each named part stretched over the share of `root` between its two corners; a missing part is skipped.
struct PartArea {
    // Looked up from the root, with slashes between levels, as in "StatsTab/Buffs".
    const char* Path;
    Engine::Vector2 Min;
    Engine::Vector2 Max;
};

// A misspelt or renamed path raises no error; the part just keeps the rectangle it had. The shares
// count from the part's direct parent, so for a nested path they are shares of the part above it,
// not of `root`. Buffs, at 0 to 0.28 of a StatsTab that spans 0.22 to 0.49 of the cell, ends at
// 0.22 + 0.28 * 0.27, about 0.296 of the cell's height.
void StretchParts(Engine::GameObject& root, std::initializer_list<PartArea> parts) {
    for (const PartArea& area : parts) {
        if (Engine::Transform* part = root.transform().Find(area.Path)) {
            Engine::RectTransform& rect = Engine::RectOf(part->gameObject());
            rect.setAnchorMin(area.Min);
            rect.setAnchorMax(area.Max);
            // With the anchors apart, the size is an addition to the anchored area, so zero makes
            // the part fill that area exactly.
            rect.setSizeDelta({0, 0});
        }
    }
}

// Builds one row of the stat table. The background image sits on the root itself and has two
// users, the row and the striping view, so neither may replace it with an image of its own.
void BuildStatRow(Engine::GameObject& root) {
    EnsureRect(root);
    auto* row = root.AddComponent<CardInfoStat>();
    row->_backgroundImage = root.AddComponent<Engine::Image>();
    row->_iconImage = AddImage(root, "Icon");
    row->_titleText = AddText(root, "Title");
    row->_valueText = AddText(root, "Value");
    row->_deltaText = AddText(root, "Delta");
    row->_cardViewResources = CardInfoLooks();
    // The table's rows alternate their backgrounds by place, the tint of an upgraded or legendary row over it; a
    // row taken from the pool moves to the end, so the stripes are checked again a little later.
    auto* stripes = root.AddComponent<Shell::AlternationView>();
    // The same image the row holds: the striping changes its sprite while the row may tint it.
    stripes->_targetImage = row->_backgroundImage;
    stripes->_sprite1 = Engine::Sprite::Create("card_info_stat_row_even", StatRowSize);
    stripes->_sprite2 = Engine::Sprite::Create("card_info_stat_row_odd", StatRowSize);
    stripes->_delay = StatStripeCheckSeconds;
    // The title from the left edge, the value from the right; the row splits between them when both are long.
    Engine::RectTransform& title = Engine::RectOf(row->_titleText->gameObject());
    // Title and value both cover the whole row, one over the other; only their alignment sets them
    // apart.
    title.setAnchorMin({0, 0});
    title.setAnchorMax({1, 1});
    title.setSizeDelta({0, 0});
    Engine::RectTransform& value = Engine::RectOf(row->_valueText->gameObject());
    value.setAnchorMin({0, 0});
    value.setAnchorMax({1, 1});
    value.setSizeDelta({0, 0});
    row->_valueText->setAlignment(Engine::TextAlignment::Right);
}

// Builds one buff label. The button sits on the root, so a tap anywhere on the label counts, and
// for that reason the listener is added here by hand: AddButton would make a child for it.
void BuildBuffLabel(Engine::GameObject& root) {
    EnsureRect(root);
    auto* label = root.AddComponent<CardInfoBuff>();
    label->_backgroundImage = root.AddComponent<Engine::Image>();
    label->_nameText = AddText(root, "Name");
    Engine::GameObject& dim = Engine::CreateUIChild(root, "Unselected");
    // The dimming cover starts off, so a new label looks selected until SetSelection says
    // otherwise.
    dim.SetActive(false);
    label->_unselectBack = &dim;
    root.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<CardInfoBuff>(label)] {
        if (CardInfoBuff* live = ref.Get()) {
            live->OnBuffPressed();
        }
    });
}

// The strip's look: the cell at the middle of the strip (scroll position 0.5) is whole and in front; a neighbour
// one step away (0.25 or 0.75) stands one width aside, smaller and faded out, so it covers nothing on screen.
std::shared_ptr<Engine::AnimatorController> CellScrollAnimation() {
    // Built once and shared by the animators of the cells; a change to the clip or the controller
    // reaches all the cells that use it.
    static const std::shared_ptr<Engine::AnimatorController> controller = [] {
        auto clip = std::make_shared<Engine::AnimationClip>(CardInfoScrollViewCell::ScrollState);
        // Offset runs as -2 + 4 * time: -1 at 0.25, 0 at 0.5 and 1 at 0.75, which puts neighbours
        // exactly one strip width to either side of the middle. The empty path means the
        // animator's own object, so the driven components must sit on the cell's root.
        clip->SetCurve<CardInfoCellPlacement>("", "Offset", Engine::AnimationCurve::Linear(0, -2, 1, 2));
        Engine::AnimationCurve scale;
        Engine::AnimationCurve alpha;
        // Time, scale and alpha of each key. The table is symmetric around 0.5, so a cell leaves
        // on one side the way it comes in on the other.
        for (const auto& [time, size, shown] :
             {std::tuple{0.0F, 0.6F, 0.0F}, std::tuple{0.25F, 0.8F, 0.0F}, std::tuple{0.5F, 1.0F, 1.0F},
              std::tuple{0.75F, 0.8F, 0.0F}, std::tuple{1.0F, 0.6F, 0.0F}}) {
            scale.AddKey({time, size});
            alpha.AddKey({time, shown});
        }
        // These curves, too, name the fields they write as strings; renaming `_process` or
        // `_alpha` in the helpers means changing them here.
        clip->SetCurve<Shell::RectTransformScalingAnimationHelper>("", "_process", scale);
        clip->SetCurve<Shell::CanvasGroupAlphaChanging>("", "_alpha", alpha);
        auto made = std::make_shared<Engine::AnimatorController>("CardInfoCell");
        // Clip and state both take their name from the cell's ScrollState constant, which keeps
        // them in step with the code that refers to that state.
        made->AddLayer("Base Layer").AddState(CardInfoScrollViewCell::ScrollState, clip);
        return made;
    }();
    return controller;
}

// Builds a strip cell. The order matters in places: the cell component comes before the buttons
// that call it, the texts and icons before the face binders that copy the references, and the
// placement last, once every path it looks up exists.
void BuildCell(Engine::GameObject& root) {
    EnsureRect(root);
    // A cell fills the strip; its clip moves it aside, scales and fades it as the strip scrolls.
    Engine::RectTransform& place = Engine::RectOf(root);
    place.setAnchorMin({0, 0});
    place.setAnchorMax({1, 1});
    place.setSizeDelta({0, 0});
    // The root may already carry a group. Reuse it, so that the clip's fade and anything else that
    // works on the root's group act on the same one.
    auto* fade = root.GetComponent<Engine::CanvasGroup>();
    if (!fade) {
        fade = root.AddComponent<Engine::CanvasGroup>();
    }
    root.AddComponent<CardInfoCellPlacement>();
    // The clip's scale and fade, applied each frame; whole until the clip first writes them.
    auto* scaling = root.AddComponent<Shell::RectTransformScalingAnimationHelper>();
    scaling->_startScale = {0, 0, 1};
    scaling->_scaleOffset = {1, 1, 0};
    // The same value the clip gives at the strip's middle, so a cell that is not yet driven has
    // its full size.
    scaling->_process = 1;
    root.AddComponent<Shell::CanvasGroupAlphaChanging>()->_canvasGroup = fade;
    // Added after the placement, scaling and alpha components, as these are what its clip writes
    // to on this object.
    root.AddComponent<Engine::Animator>()->setRuntimeAnimatorController(CellScrollAnimation());
    // From here on the cell component collects references to its parts; the children made below
    // are also the targets of the animations and of the placement table.
    auto* cell = root.AddComponent<CardInfoScrollViewCell>();
    cell->_cardViewResources = CardInfoLooks();
    Engine::GameObject& screenShot = Engine::CreateUIChild(root, "ScreenShot");
    cell->_screenShotImage = screenShot.AddComponent<Engine::Image>();
    cell->_cardNameText = AddText(root, "Name");
    cell->_cardMottoText = AddText(root, "Motto");
    // Rarity, category and aiming side by side, each with its icon.
    Engine::GameObject& kinds = Engine::CreateUIChild(root, "RarityCategoryAiming");
    kinds.AddComponent<Engine::HorizontalLayoutGroup>();
    // Kept as the whole row's rectangle, as the widths of the three texts inside change with the
    // card and the language.
    cell->_rarityCategoryAimingHolder = &Engine::RectOf(kinds);
    cell->_cardRarityImage = AddImage(kinds, "RarityIcon");
    cell->_cardRarityText = AddText(kinds, "Rarity");
    cell->_cardCategoryImage = AddImage(kinds, "CategoryIcon");
    cell->_cardCategoryText = AddText(kinds, "Category");
    cell->_cardAimingImage = AddImage(kinds, "AimingIcon");
    cell->_cardAimingText = AddText(kinds, "Aiming");

    // Two tabs share the lower half of the cell: the stats and buffs (shown first), and the description, which
    // scrolls up and down and hands sideways drags to the strip.
    auto* tabs = root.AddComponent<CardInfoCellTabsController>();
    // The placement table below spells these names out as "StatsTab" and "DescriptionTab". If a
    // key constant changed, the table would miss its tab without any error and leave it unplaced.
    Engine::GameObject& statsTab = Engine::CreateUIChild(root, std::string(CardInfoTabStats) + "Tab");
    Engine::GameObject& descriptionTab = Engine::CreateUIChild(root, std::string(CardInfoTabDescription) + "Tab");
    for (auto [key, content, shown] :
         {std::tuple{CardInfoTabStats, &statsTab, true}, std::tuple{CardInfoTabDescription, &descriptionTab, false}}) {
        // The starting state is written straight into the group rather than through SetPanel, so a
        // new cell shows its first tab without a fade.
        auto* group = content->AddComponent<Engine::CanvasGroup>();
        group->setAlpha(shown ? 1.0F : 0.0F);
        group->setInteractable(shown);
        group->setBlocksRaycasts(shown);
        // The key is the same constant the window's tab buttons hand to SetTab; SetPanel compares
        // the two as plain strings.
        tabs->_tabs.push_back({key, group});
    }
    cell->_tabsController = tabs;
    auto* description = descriptionTab.AddComponent<CardInfoScrollRect>();
    // This is what sends sideways drags on: CardInfoScrollRect::OnBeginDrag passes a mainly
    // horizontal drag to the strip only when its own horizontal scrolling is off.
    description->setHorizontal(false);
    description->setVertical(true);
    Engine::RectTransform& viewport = Engine::RectOf(descriptionTab);
    descriptionTab.AddComponent<Engine::Image>();
    // The tab itself is the viewport; the content below it moves within this rectangle.
    description->setViewport(&viewport);
    Engine::GameObject& descriptionContent = Engine::CreateUIChild(descriptionTab, "Content");
    descriptionContent.AddComponent<Engine::VerticalLayoutGroup>();
    auto* fitter = descriptionContent.AddComponent<Engine::ContentSizeFitter>();
    // The content grows to the height its text asks for. Held at the tab's height, a long
    // description would leave nothing to scroll.
    fitter->setVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    description->setContent(&Engine::RectOf(descriptionContent));
    cell->_descriptionText = AddText(descriptionContent, "Description");

    // The card face, with the level the shown profile holds it at.
    Engine::GameObject& face = Engine::CreateUIChild(root, "CardView");
    // The face owns the item view and the binders, though most of the texts they fill hang
    // elsewhere in the cell. Giving the face a card therefore also updates the name, motto,
    // description and kind icons outside it.
    cell->_cardView = face.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    face.AddComponent<MainMenuClasses::View::BaseItemClasses::CardBinder>();
    face.AddComponent<MainMenuClasses::View::BaseItemClasses::CardLevelView>()->_levelText = AddText(face, "Level");
    // The face's binders draw the cell's texts and kind icons from the card it is given.
    {
        using namespace MainMenuClasses::View::BaseItemClasses;
        // Copies the reference as it stands now, so the cell's text has to be made before this
        // line. The same goes for the binders below.
        face.AddComponent<CardNameView>()->_nameText = cell->_cardNameText;
        face.AddComponent<CardMottoView>()->_mottoText = cell->_cardMottoText;
        face.AddComponent<CardDescriptionView>()->_descriptionText = cell->_descriptionText;
        auto* kindsView = face.AddComponent<CardACRView>();
        // The cell's own set, so that the face and the cell draw icons and rarity colours from the
        // same source.
        kindsView->_resources = cell->_cardViewResources;
        kindsView->_aimingImage = cell->_cardAimingImage;
        kindsView->_aimingText = cell->_cardAimingText;
        kindsView->_categoryImage = cell->_cardCategoryImage;
        kindsView->_categoryText = cell->_cardCategoryText;
        kindsView->_rarityImage = cell->_cardRarityImage;
        kindsView->_rarityText = cell->_cardRarityText;
    }

    // Not the class of the same name used on the face: that one writes a single level, this one
    // handles the current level, the next one and the maximum. The face's namespace is opened only
    // inside the block above, which keeps the two names apart.
    auto* level = root.AddComponent<CardInfoWindowClasses::CardLevelView>();
    Engine::GameObject& levelHolder = Engine::CreateUIChild(root, "LevelHolder");
    levelHolder.AddComponent<Engine::HorizontalLayoutGroup>();
    level->_levelHolder = &Engine::RectOf(levelHolder);
    Engine::GameObject& levelObject = Engine::CreateUIChild(levelHolder, "Level");
    level->_levelObject = &levelObject;
    level->_cardLevel = AddText(levelObject, "CurrentLevel");
    level->_cardUpLevel = AddText(levelObject, "NextLevel");
    // Held as a list, so further objects that belong to a possible level-up can be added without
    // touching the view.
    level->_levelUpObjects.emplace_back(&Engine::CreateUIChild(levelObject, "LevelUpArrow"));
    Engine::GameObject& maxLevel = Engine::CreateUIChild(levelHolder, "MaxLevel");
    AddText(maxLevel, "MaxLevelText")->setText(Localization::GetText("UI_CARDS_COLLECTION_TXT_MAXLEVEL"));
    // Off at the start, with the ordinary level object on: the two are alternatives for the same
    // holder.
    maxLevel.SetActive(false);
    level->_maxLevelObject = &maxLevel;
    cell->_cardLevelView = level;

    auto* experience = root.AddComponent<CardAddedExperienceView>();
    experience->_upgradeGivesExpText = AddText(root, "UpgradeGivesExperience");
    cell->_expView = experience;

    // The rows go straight into this object, whose vertical layout stacks them; nothing else
    // should be parented here.
    Engine::GameObject& stats = Engine::CreateUIChild(statsTab, "Stats");
    stats.AddComponent<Engine::VerticalLayoutGroup>();
    cell->_statsHolder = &Engine::RectOf(stats);
    auto* statRows = stats.AddComponent<CardStatViewController>();
    statRows->_statsContainer = &stats.transform();
    // The same controller is handed to the appearance below, which hides and shows its rows.
    cell->_upgradingStatsViewController = statRows;

    Engine::GameObject& buffs = Engine::CreateUIChild(statsTab, "Buffs");
    buffs.AddComponent<Engine::HorizontalLayoutGroup>();
    auto* buffLabels = buffs.AddComponent<CardBuffsViewController>();
    // The container is the object the controller itself sits on, so the labels become its direct
    // children and the layout group lines them up.
    buffLabels->_statsContainer = &buffs.transform();
    // Hung on the cell's root and not on the stats tab: it is placed in shares of the whole cell,
    // and, made after the tabs, it is drawn over them.
    Engine::GameObject& tip = Engine::CreateUIChild(root, "BuffInfoPanel");
    auto* panel = tip.AddComponent<BuffInfoPanelView>();
    panel->_canvasGroup = tip.AddComponent<Engine::CanvasGroup>();
    // Closed from the start. Its touches are switched off at the end of this function, as an
    // invisible panel would otherwise still catch presses meant for the stats under it.
    panel->_canvasGroup->setAlpha(0);
    panel->_panelRectTransform = &Engine::RectOf(tip);
    panel->_infoText = AddText(tip, "Info");
    // The label controller opens and closes the explanation, so it needs the panel of its own cell
    // and not one shared by the strip.
    buffLabels->_infoPanel = panel;
    cell->_cardBuffsViewController = buffLabels;

    auto* upgrade = root.AddComponent<UpgradeButtonView>();
    // The outer object, which the cell switches on or off as a whole, separately from the face
    // inside it.
    Engine::GameObject& upgradeButton = AddButton(root, "UpgradeButton", cell, &CardInfoScrollViewCell::Upgrade);
    // The view shows and hides the button's face; whether the button is there at all is the cell's to say
    // (never in tournament mode or without buttons), so a change of copies cannot bring it back.
    Engine::GameObject& upgradeFace = Engine::CreateUIChild(upgradeButton, "Face");
    upgradeFace.AddComponent<Engine::Image>();
    // The view gets the face here, not the button object. Given the outer object, it could show a
    // button the cell has hidden.
    upgrade->_button = &upgradeFace;
    upgrade->_buttonText = AddText(upgradeFace, "Price");
    Engine::GameObject& blocker = Engine::CreateUIChild(upgradeButton, "Blocker");
    upgrade->_upgradeButtonBlocker = &blocker;
    cell->_upgradeButtonView = upgrade;
    cell->_cardUpgradeButton = &upgradeButton;
    // Use and Upgrade are bound to this cell and not to the window, so a press acts on the card of
    // the cell it was made in.
    cell->_cardUseButton = &AddButton(root, "UseButton", cell, &CardInfoScrollViewCell::Use);
    Engine::GameObject& countObject = Engine::CreateUIChild(root, "CardCount");
    cell->_cardCountObject = &countObject;
    auto* progress = countObject.AddComponent<UpgradeProcessPanel>();
    progress->_fillingBackgroundImage = Engine::CreateUIChild(countObject, "Background").AddComponent<Engine::Image>();
    auto* bar = Engine::CreateUIChild(countObject, "Fill").AddComponent<Engine::Image>();
    // Filled lets the bar grow by its fill amount while its rectangle stays the same.
    bar->setType(Engine::Image::Type::Filled);
    progress->_fillingImage = bar;
    progress->_countText = AddText(countObject, "Count");
    progress->_levelText = AddText(countObject, "Level");
    progress->_levelFormat = "UI_CARDS_COLLECTION_TXT_CARDVIEW_LEVEL";
    // The bar's upgrade arrow and shine while the card can be upgraded, and a legendary card's shine.
    auto* effects = countObject.AddComponent<View::UI::Card::CardUIViewAnimationHelper>();
    Engine::GameObject& upgradeArrow = Engine::CreateUIChild(countObject, "UpgradeArrow");
    // The arrow and both shines start off, so that a card which cannot be upgraded does not flash
    // them before its first update.
    upgradeArrow.SetActive(false);
    effects->_arrow = &Engine::RectOf(upgradeArrow);
    Engine::GameObject& upgradeShine = Engine::CreateUIChild(countObject, "UpgradeShine");
    upgradeShine.SetActive(false);
    effects->_upgradeShine = upgradeShine.AddComponent<Engine::RawImage>();
    Engine::GameObject& legendaryShine = Engine::CreateUIChild(countObject, "LegendaryShine");
    legendaryShine.SetActive(false);
    effects->_legendaryShineMask = &legendaryShine;
    progress->_animationHelper = effects;

    Engine::GameObject& arrows = Engine::CreateUIChild(root, "Arrows");
    // Both arrows share this holder, so they can be taken away together; the cell also keeps each
    // of them on its own.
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

    // The parts appear one after the other each time the cell becomes the active one.
    auto* appearance = root.AddComponent<CardInfoAnimationController>();
    // Takes the part's group if it has one and adds it if not. A second group on one object would
    // leave two alphas to keep in step.
    const auto groupOf = [](Engine::GameObject& part) {
        auto* group = part.GetComponent<Engine::CanvasGroup>();
        return group ? group : part.AddComponent<Engine::CanvasGroup>();
    };
    appearance->_upgradingStats = statRows;
    appearance->_screenShotBackgroundCanvasGroup = groupOf(screenShot);
    // This step fades the object with the current and next level. The sign for the maximum level
    // is its sibling, outside the group.
    appearance->_cardNameAndLevelCanvasGroup = groupOf(levelObject);
    appearance->_categoriesTextCanvasGroup = groupOf(kinds);
    appearance->_dividerImage_0 = Engine::CreateUIChild(root, "Divider0").AddComponent<Engine::Image>();
    appearance->_upgradingStatsCanvasGroup = groupOf(stats);
    // The buff row takes the slot named for the stats, so it comes in at the same step as the stat
    // rows above it.
    appearance->_statsCanvasGroup = groupOf(buffs);
    appearance->_dividerImage_1 = Engine::CreateUIChild(root, "Divider1").AddComponent<Engine::Image>();
    // The price lies inside the upgrade button, and nested group alphas multiply. Its fade starts
    // a step earlier, but it can be seen only as far as the button's own group has faded in.
    appearance->_pricePanelCanvasGroup = groupOf(upgrade->_buttonText->gameObject());
    appearance->_upgradeButtonCanvasGroup = groupOf(upgradeButton);
    appearance->_cardImageCanvasGroup = groupOf(face);
    // Prepare has to come first: it zeroes the alphas and stops a running sequence, so called
    // second it would cancel the appearance just started. Selecting the cell again restarts the
    // whole run from blank.
    cell->_onSelected += [ref = Engine::Ref<CardInfoAnimationController>(appearance)] {
        if (CardInfoAnimationController* live = ref.Get()) {
            live->Prepare();
            live->SpawnAnimationStart();
        }
    };

    // The parts' places in the cell, below the window's top bar and around its tab buttons, none over another.
    AddImage(*cell->_moveLeft, "Icon");
    AddImage(*cell->_moveRight, "Icon");
    // Added after the face, the background would cover it; as first sibling it is drawn beneath
    // the face and the price.
    AddImage(upgradeButton, "Background")->transform().SetAsFirstSibling();
    AddImage(*cell->_cardUseButton, "Background");
    // The heights follow the window's own layout: nothing goes above 0.92, as the top bar starts
    // at 0.93, and the gap from 0.49 to 0.56 leaves room for the window's tab buttons at 0.5 to
    // 0.55. Both tabs have the same rectangle, since only one shows at a time. The upgrade button
    // ends at 0.21, just under the second divider at 0.215. Moving a part here means checking the
    // window's table as well.
    StretchParts(root, {{"CardView", {0.05F, 0.6F}, {0.45F, 0.92F}},
                        {"ScreenShot", {0.5F, 0.77F}, {0.85F, 0.92F}},
                        {"Flag", {0.87F, 0.84F}, {0.95F, 0.92F}},
                        {"Name", {0.5F, 0.72F}, {0.95F, 0.77F}},
                        {"Motto", {0.5F, 0.67F}, {0.95F, 0.72F}},
                        {"LevelHolder", {0.5F, 0.61F}, {0.95F, 0.67F}},
                        {"RarityCategoryAiming", {0.05F, 0.56F}, {0.95F, 0.6F}},
                        {"Divider0", {0.05F, 0.555F}, {0.95F, 0.56F}},
                        {"StatsTab", {0.05F, 0.22F}, {0.95F, 0.49F}},
                        {"DescriptionTab", {0.05F, 0.22F}, {0.95F, 0.49F}},
                        {"DescriptionTab/Content", {0, 0}, {1, 1}},
                        {"StatsTab/Stats", {0, 0.3F}, {1, 1}},
                        {"StatsTab/Buffs", {0, 0}, {1, 0.28F}},
                        {"Divider1", {0.05F, 0.215F}, {0.95F, 0.22F}},
                        {"UpgradeGivesExperience", {0.05F, 0.16F}, {0.5F, 0.21F}},
                        {"CardCount", {0.05F, 0.1F}, {0.5F, 0.15F}},
                        {"UpgradeButton", {0.55F, 0.09F}, {0.95F, 0.21F}},
                        {"UpgradeButton/Face", {0, 0}, {1, 1}},
                        {"UpgradeButton/Face/Price", {0, 0}, {1, 1}},
                        {"UseButton", {0.05F, 0.01F}, {0.5F, 0.08F}},
                        {"Arrows", {0, 0.61F}, {1, 0.92F}},
                        {"Arrows/MoveLeft", {0, 0.3F}, {0.05F, 0.7F}},
                        {"Arrows/MoveRight", {0.95F, 0.3F}, {1, 0.7F}},
                        {"BuffInfoPanel", {0.3F, 0.4F}, {0.7F, 0.5F}}});
    // The explanation takes no touches while closed.
    panel->_canvasGroup->setBlocksRaycasts(false);
}

// Builds one line of the upgrade window's stat gains. The group lets a line fade as a whole, name
// and value together.
void BuildUpgradeStatItem(Engine::GameObject& root) {
    EnsureRect(root);
    auto* item = root.AddComponent<CardUpgradeStatItem>();
    item->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    item->_nameText = AddText(root, "Name");
    item->_countText = AddText(root, "Value");
    item->_addedCountText = AddText(root, "Added");
    item->_addedTextRectTransform = &Engine::RectOf(item->_addedCountText->gameObject());
    // The gain stays hidden at first, so the line can show the old value alone before anything is
    // added to it.
    item->_addedTextRectTransform->gameObject().SetActive(false);
}

// Builds the pop-up that celebrates an upgrade. The outer object carries the window and the
// ceremony and is not switched off here; what is shown and hidden is the inner content, so both
// components stay awake while the pop-up is closed. The title, level, stats and profile blocks are
// built first, as the ceremony then takes references into each of them.
CardUpgradeWindow& AddCardUpgradeWindow(Engine::GameObject& menuCanvas) {
    // Registered before the stats view exists, so the template is there by the time the view asks
    // for a line.
    Engine::ObjectTemplates::Register(CardUpgradeStatsView::ItemTemplate, BuildUpgradeStatItem);
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "CardUpgradeWindow");
    auto* window = object.AddComponent<CardUpgradeWindow>();
    auto* background = object.AddComponent<Engine::CanvasGroup>();
    background->setAlpha(0);
    // A group at alpha 0 can still catch touches, so blocking is turned off as well, or the closed
    // pop-up would cover the menu.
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
    // The card's name, level and category are made under this icon, so this one group fades them
    // along with it.
    title->_iconCanvasGroup = icon.AddComponent<Engine::CanvasGroup>();
    title->_iconRectTransform = &Engine::RectOf(icon);
    // Twice the normal size in x and y, with z left at 1, so the icon has room to shrink as it
    // lands.
    title->_iconStartScale = {2, 2, 1};
    title->_iconUpgradeTextStartScale = {2, 2, 1};
    title->_backgroundAppearDuration = 0.2F;
    title->_titleTextDownscaleDuration = 0.3F;
    title->_titleTextAppearDuration = 0.2F;
    title->_titleTextShowingDelay = 0.1F;
    title->_iconAppearDuration = 0.2F;
    title->_iconDownscaleDuration = 0.3F;
    title->_iconShowingDuration = 0.2F;
    // The card view of the global namespace; the leading colons keep a class of that name in the
    // enclosing namespaces from being picked instead.
    auto* card = icon.AddComponent<::ProfileCardView>();
    card->_nameText = AddText(icon, "CardName");
    card->_levelText = AddText(icon, "CardLevel");
    window->_cardView = card;
    auto* category = icon.AddComponent<CardUpgradeCategoryView>();
    category->_categoryIconImage = Engine::CreateUIChild(icon, "Category").AddComponent<Engine::Image>();
    category->_cardViewResources = CardInfoLooks();
    window->_categoryView = category;

    // The level block: old level, next level and the copies toward the next upgrade.
    Engine::GameObject& levelObject = Engine::CreateUIChild(content, "Level");
    auto* level = levelObject.AddComponent<CardUpgradeLevelView>();
    level->_cardLevelText = AddText(levelObject, "CardLevel");
    level->_cardUpLevel = AddText(levelObject, "CardUpLevel");
    // The current level's format has two places to fill, the next level's only one. A translation
    // or a change in the view has to keep to these counts.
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
    // A plain progress bar has no use for a grip; the handle is kept so that the view can switch
    // it on when it wants it.
    handle.SetActive(false);
    level->_sliderHandle = &handle;
    Engine::GameObject& energy = Engine::CreateUIChild(levelObject, "Energy");
    level->_levelEnergyParticle = energy.AddComponent<Engine::Image>();
    energy.SetActive(false);
    // Reaches across to the title block: the level view gets the position of the card icon, which
    // is not among its own children.
    level->_cardViewTransform = &icon.transform();
    window->_levelView = level;

    // The stat gains.
    Engine::GameObject& statsObject = Engine::CreateUIChild(content, "Stats");
    auto* stats = statsObject.AddComponent<CardUpgradeStatsView>();
    // The view is its own holder, so the lines made for it become direct children of this object.
    stats->_statsHolder = &statsObject.transform();
    window->_statsView = stats;

    // The player's experience bar.
    Engine::GameObject& profileObject = Engine::CreateUIChild(content, "Profile");
    auto* profile = profileObject.AddComponent<CardUpgradeProfileView>();
    // Each experience point counted in.
    PlayOnEvent(profile->_onXPAdded, "count_experience");
    profile->_rectTransform = &Engine::RectOf(profileObject);
    profile->_nicknameText = AddText(profileObject, "Nickname");
    profile->_levelText = AddText(profileObject, "PlayerLevel");
    profile->_experienceText = AddText(profileObject, "Experience");
    profile->_addedExperienceText = AddText(profileObject, "AddedExperience");
    profile->_avatarImage = Engine::CreateUIChild(profileObject, "Avatar").AddComponent<Engine::Image>();
    auto* fill = Engine::CreateUIChild(profileObject, "ExperienceFill").AddComponent<Engine::Image>();
    // As with the cell's bar, experience is shown by the fill amount and not by the width.
    fill->setType(Engine::Image::Type::Filled);
    profile->_experienceFillImage = fill;
    window->_profileView = profile;

    // Gets the same level, profile and stats views as the window, not copies, so what the window
    // fills in is what the ceremony animates. It stands on the outer object, next to the window.
    auto* ceremony = object.AddComponent<CardUpgradeAnimation>();
    ceremony->_windowObject = &content;
    ceremony->_cardLevelTransform = &levelObject.transform();
    // These three groups are added without looking for an existing one, as the blocks were made
    // above without any. Adding one to a block earlier in this function would give it two.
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
    // Off until the ceremony reports its start, and off again as soon as closing begins, so a late
    // press cannot skip a ceremony that is not running.
    skip.SetActive(false);
    // The reference is captured by value; `skip` itself is a local name that is gone by the time
    // the event fires.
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
    // Made after the skip button, so it is drawn over it and gets a press where the two overlap.
    window->_closeButton = &AddButton(content, "CloseButton", window, &CardUpgradeWindow::HideWindow);
    // Switched off last, when the tree is complete: the pop-up starts closed.
    content.SetActive(false);
    return *window;
}

// The collection's card buttons open the window for the local player.
class CollectionCardInfoWindow final : public ICardInfoWindow {
public:
    // Looks the window up on each call, since this object is static and may outlive a window.
    // Without one, the press does nothing. The profile, too, is read at the press, so it is the
    // current one and not the one at start-up.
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
    // The presenter goes on the tile before the button is made, as the button needs it as its
    // target.
    void Extend(Engine::GameObject& tile) override {
        auto* presenter = tile.AddComponent<View::CardUpgradeButtonPresenter>();
        Engine::GameObject& button =
            AddButton(tile, "UpgradeInfoButton", presenter, &View::CardUpgradeButtonPresenter::ClickHandler);
        auto* group = button.AddComponent<Engine::CanvasGroup>();
        // Without this, the tile's own group, which lets presses through, would also switch off
        // the button inside it.
        group->setIgnoreParentGroups(true);
        group->setBlocksRaycasts(true);
    }
};

} // namespace

// Builds the window under the menu's canvas and returns it. The tutorial access and the
// low-currency and store presenters are looked up once, here, so they have to be on the canvas
// already; added later, they would not be picked up. The hooks at the end are installed through
// static objects, so a repeated call installs the same ones again.
CardInfoWindow& AddCardInfoUnit(Engine::GameObject& menuCanvas) {
    // The templates come first: a cell is instantiated further down, and cells in turn ask for
    // rows and labels by these names.
    Engine::ObjectTemplates::Register(CardStatViewController::RowTemplate, BuildStatRow);
    Engine::ObjectTemplates::Register(CardBuffsViewController::LabelTemplate, BuildBuffLabel);
    Engine::ObjectTemplates::Register(CellTemplate, BuildCell);

    Engine::GameObject& object = Engine::CreateUIObject("CardInfoWindow", &menuCanvas.transform());
    // Built whole before it wakes: it takes its animator and controller when it does.
    object.SetActive(false);
    Engine::RectTransform& screen = Engine::RectOf(object);
    screen.setAnchorMin({0, 0});
    screen.setAnchorMax({1, 1});
    screen.setSizeDelta({0, 0});
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // The window starts invisible and without touches. It is closed in this way, not by switching
    // the object off, so its components keep running.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* controller = object.AddComponent<CardUpgradeModelController>();
    // The tutorial is optional: on a canvas without it, the controller keeps its empty reference.
    if (auto* tutorial = menuCanvas.GetComponent<TutorialSystemAccess>()) {
        controller->_tutorialSystem = tutorial;
    }
    auto* window = object.AddComponent<CardInfoWindow>();
    PlayOnEvent(window->_onSwipe, "card_info_swipe");
    PlayOnEvent(window->_onUpgradeButtonPressed, "card_upgrade_press");
    PlayOnEvent(window->_onUpgradeStart, "card_upgrade_start");
    // The argument includes inactive objects in the search, as the presenters may sit under
    // windows that are closed at this moment.
    window->_lowCurrencyPresenter = menuCanvas.GetComponentInChildren<Shop::LowCurrencyPresenter>(true);
    window->_storeWindowPresenter = menuCanvas.GetComponentInChildren<Shop::StoreWindowPresenter>(true);
    // HideWindow is overloaded, and the cast picks the version without arguments; AddButton could
    // not tell from the bare name which one is meant.
    AddButton(object, "CloseButton", window, static_cast<void (CardInfoWindow::*)()>(&CardInfoWindow::HideWindow));

    // The player's gold and gems, each opening its store section.
    Engine::GameObject& money = Engine::CreateUIChild(object, "Money");
    window->_moneyContainer = &money;
    // One panel serves the whole menu. Another window may have added it already, so it is made
    // only when the search, inactive objects included, finds none.
    if (!menuCanvas.GetComponentInChildren<CoinsPanel>(true)) {
        menuCanvas.AddComponent<CoinsPanel>();
    }
    auto* balances = money.AddComponent<CoinsPanelView>();
    // The caption is made inside the button, so a tap on the number itself also opens the store
    // section.
    balances->_monetText = AddText(AddButton(money, "GoldButton", window, &CardInfoWindow::OpenStoreGold), "Gold");
    balances->_gemsText = AddText(AddButton(money, "GemsButton", window, &CardInfoWindow::OpenStoreGems), "Gems");

    // The frame in the shown card's rarity, with the tab buttons that switch every cell's tab.
    auto* skin = object.AddComponent<CardInfoSkinView>();
    skin->_background = AddImage(object, "Background");
    skin->_frameBack = AddImage(object, "FrameBack");
    skin->_topFrame = AddImage(object, "TopFrame");
    skin->_bottomFrame = AddImage(object, "BottomFrame");
    // One size for the top and bottom frames of both looks, so changing the look does not change
    // their proportions.
    const Engine::Vector2 frame{1080, 160};
    skin->_topFrameCommon = Engine::Sprite::Create("card_info_top_frame_common", frame);
    skin->_bottomFrameCommon = Engine::Sprite::Create("card_info_bottom_frame_common", frame);
    skin->_frameBackCommon = Engine::Sprite::Create("card_info_frame_back_common", {1080, 1920});
    skin->_tabButtonCommon = Engine::Sprite::Create("card_info_tab_common", {320, 96});
    skin->_topFrameLegendary = Engine::Sprite::Create("card_info_top_frame_legendary", frame);
    skin->_bottomFrameLegendary = Engine::Sprite::Create("card_info_bottom_frame_legendary", frame);
    skin->_frameBackLegendary = Engine::Sprite::Create("card_info_frame_back_legendary", {1080, 1920});
    skin->_tabButtonLegendary = Engine::Sprite::Create("card_info_tab_legendary", {320, 96});
    window->_cardInfoSkinView = skin;

    Engine::GameObject& panelObject = Engine::CreateUIChild(object, "PlayerPanel");
    auto* panel = panelObject.AddComponent<CardInfoProfileView>();
    panel->_profilePanel = panelObject.AddComponent<Engine::CanvasGroup>();
    panel->_levelText = AddText(panelObject, "Level");
    panel->_nicknameText = AddText(panelObject, "Nickname");
    panel->_experienceText = AddText(panelObject, "Experience");
    panel->_experienceFillImage = Engine::CreateUIChild(panelObject, "ExperienceFill").AddComponent<Engine::Image>();
    panel->_avatarImage = AddImage(panelObject, "Avatar");
    window->_cardInfoProfileView = panel;

    Engine::GameObject& scrollObject = Engine::CreateUIChild(object, "Scroll");
    Engine::RectTransform& area = Engine::RectOf(scrollObject);
    area.setAnchorMin({0, 0});
    area.setAnchorMax({1, 1});
    area.setSizeDelta({0, 0});
    // The component the description areas look for: cells hang under Cells, inside this object,
    // and CardInfoScrollRect::Start searches upwards from its parent. Moving the cells out of this
    // object would leave their sideways drags with nowhere to go.
    auto* positions = scrollObject.AddComponent<CustomScrollPositionController>();
    positions->setViewport(&area);
    // The strip answers to sideways drags only, the very direction the description area does not
    // scroll in.
    positions->directionOfRecognize = CustomScrollPositionController::Axis::Horizontal;
    auto* scroll = scrollObject.AddComponent<CardInfoScrollView>();
    scroll->_scrollPositionController = positions;
    scroll->_canvasGroup = scrollObject.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& cells = Engine::CreateUIChild(scrollObject, "Cells");
    Engine::RectTransform& strip = Engine::RectOf(cells);
    strip.setAnchorMin({0, 0});
    strip.setAnchorMax({1, 1});
    strip.setSizeDelta({0, 0});
    // Cells get a parent of their own inside the scroll object, stretched over it, so a cell's
    // width equals the strip's width and an offset of 1 moves it exactly one screen.
    scroll->cellContainer = &cells.transform();
    // A pattern to make cells from, not a cell of the strip. It hangs on the window, outside the
    // container, and is switched off itself, so it stays hidden when the window object is
    // activated at the end.
    Engine::GameObject* cellBase = Engine::Object::Instantiate(CellTemplate, &object.transform());
    cellBase->SetActive(false);
    scroll->cellBase = cellBase;
    window->_cardInfoScrollView = scroll;

    Engine::GameObject& tabButtons = Engine::CreateUIChild(object, "TabButtons");
    tabButtons.AddComponent<Engine::HorizontalLayoutGroup>();
    // The captions follow the language; a long one is held inside its tab and shrinks to fit.
    std::vector<Localizator::TextLoc> captions;
    // The order here is the order of the buttons on screen and of the images in the skin's tab
    // list.
    for (const auto& [key, caption] : {std::pair{CardInfoTabStats, "UI_CARDS_INFO_TAB_STATS"},
                                       std::pair{CardInfoTabDescription, "UI_CARDS_INFO_TAB_DESCRIPTION"}}) {
        Engine::GameObject& button = Engine::CreateUIChild(tabButtons, std::string(key) + "TabButton");
        skin->_tabs.emplace_back(button.AddComponent<Engine::Image>());
        auto* row = button.AddComponent<Engine::HorizontalLayoutGroup>();
        // The row sets the width of its caption but does not stretch it to fill the tab, so the
        // fitter can measure the text against the limit below.
        row->setChildControlWidth(true);
        row->setChildForceExpandWidth(false);
        Engine::Text* text = AddText(button, "Caption");
        captions.push_back({caption, text});
        auto* fitter = text->gameObject().AddComponent<Shell::TextFitter>();
        fitter->_container = row;
        fitter->_rectTransform = text->rectTransform();
        fitter->_text = text;
        fitter->_breakpointWidth = TabCaptionWidth;
        // Written out instead of using AddButton, which takes only methods without arguments;
        // SetTab needs to know the tab. The key is copied into a string of its own, as the loop
        // variable is gone when the press comes.
        button.AddComponent<Engine::Button>()->onClick().AddListener(
            [ref = Engine::Ref<CardInfoWindow>(window), tab = std::string(key)] {
                if (CardInfoWindow* live = ref.Get()) {
                    live->SetTab(tab);
                }
            });
    }
    // Added after the loop, because it takes the whole list at once. The list is moved from and
    // must not be used afterwards.
    tabButtons.AddComponent<Localizator>(std::move(captions));

    // On the menu's window stack while open, so the back key closes it (when it may hide).
    Engine::GameObject& backKey = Engine::CreateUIChild(object, "BackKey");
    backKey.SetActive(false);
    // Added while the child is off, so the window does not sign in to the stack before it has been
    // opened.
    backKey.AddComponent<Shell::RegisteringWindow>()->_registerParent = true;
    const Engine::Ref<Engine::GameObject> registration(&backKey);
    // The top bar (the player, the balances, the close button) over the strip's cells, the tab buttons between
    // a cell's upper half and its tabs.
    for (const char* button : {"CloseButton", "Money/GoldButton", "Money/GemsButton"}) {
        if (Engine::Transform* part = object.transform().Find(button)) {
            // Put beneath the caption already in the button, which it would otherwise cover.
            AddImage(part->gameObject(), "Background")->transform().SetAsFirstSibling();
        }
    }
    // The strip fills the window, so these shares and those of a cell use the same scale: the tab
    // buttons at 0.5 to 0.55 fall into the gap a cell leaves from 0.49 to 0.56. The two balance
    // buttons split Money in half: Money spans 0.5 to 0.9 of the width, so gold ends and gems
    // begin at 0.7.
    StretchParts(object, {{"Background", {0, 0}, {1, 1}},
                          {"FrameBack", {0, 0}, {1, 1}},
                          {"TopFrame", {0, 0.93F}, {1, 1}},
                          {"BottomFrame", {0, 0}, {1, 0.01F}},
                          {"PlayerPanel", {0, 0.93F}, {0.5F, 1}},
                          {"Money", {0.5F, 0.93F}, {0.9F, 1}},
                          {"Money/GoldButton", {0, 0}, {0.5F, 1}},
                          {"Money/GemsButton", {0.5F, 0}, {1, 1}},
                          {"CloseButton", {0.9F, 0.93F}, {1, 1}},
                          {"TabButtons", {0.05F, 0.5F}, {0.95F, 0.55F}}});
    // Made first, the top bar would lie under the frames and the strip, out of a finger's reach.
    for (const char* part : {"PlayerPanel", "Money", "CloseButton"}) {
        if (Engine::Transform* bar = object.transform().Find(part)) {
            // Each one moves to the end in turn, so their order among themselves is the one
            // listed, with the close button on top of all.
            bar->SetAsLastSibling();
        }
    }

    // The window takes touches only while open; closed, it lets them through to the windows below.
    const Engine::Ref<Engine::CanvasGroup> touches(group);
    // Opening puts the window on the stack and turns touches on together; the close handler undoes
    // both. Changing one of them means changing the other, or a closed window would keep the back
    // key or go on catching presses.
    window->OnWindowOpened += [registration, touches] {
        if (Engine::GameObject* live = registration.Get()) {
            live->SetActive(true);
        }
        if (Engine::CanvasGroup* live = touches.Get()) {
            live->setBlocksRaycasts(true);
        }
    };
    window->OnWindowClosed += [registration, touches] {
        if (Engine::GameObject* live = registration.Get()) {
            live->SetActive(false);
        }
        if (Engine::CanvasGroup* live = touches.Get()) {
            live->setBlocksRaycasts(false);
        }
    };
    // Wakes the window with everything in place: its references are set and the handlers above are
    // already subscribed. From here on the object stays active, open or closed.
    object.SetActive(true);

    // After the information window, so the pop-up is the later sibling and is drawn over the
    // window it is opened from.
    AddCardUpgradeWindow(menuCanvas);

    // Static, because Install gets a bare pointer: a local object would be gone once this function
    // returns. It holds no state, as the window is looked up at each call.
    static CollectionCardInfoWindow collectionWindow;
    ICardInfoWindow::Install(&collectionWindow);
    // Static for the same reason. It, too, keeps nothing between tiles; what a tile needs is put
    // on the tile itself.
    static UpgradeButtonOnTiles tileButtons;
    ICardTileExtension::Install(&tileButtons);
    // The collection drops its selection whenever the window opens.
    window->OnWindowOpened += [] { ICardInfoWindow::WindowOpened().Invoke(); };
    return *window;
}

} // namespace VT::MainMenu
