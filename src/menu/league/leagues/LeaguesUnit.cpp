/*
 * Builds the league part of the menu as one object tree and binds the interfaces through which its
 * components find each other. AddLeagues is the way in: it adds the shared systems, runs a builder
 * for each window and for the panel, hands what the installer needs to LeaguesUnitInstaller and
 * only then adds the context that takes the installers. Parts that are made repeatedly in the
 * league window are registered as templates under a name, and their builders run when that name is
 * instantiated. Plain links between components are direct field assignments; links by interface go
 * through the container, often to a component on the asker's own object. Windows end their
 * building with the shown part switched off, while the holder with the logic stays awake.
 */
#include "menu/league/leagues/LeaguesUnit.h"

#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemBinders.h"

#include "app/audio/UISound.h"
#include "core/scene/ExtendedButton.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/records/ViewRecords.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/league/leagues/LeaderRows.h"
#include "menu/league/leagues/LeadersModels.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/league/leagues/LeagueCards.h"
#include "menu/league/leagues/LeaguePanel.h"
#include "menu/league/leagues/LeaguePromotionModel.h"
#include "menu/league/leagues/LeagueWindow.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/league/trophyroad/LeagueInfo.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/league/trophyroad/TrophyRoadUnit.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/profile/SettingTab.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/widgets/ButtonBehaviours.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"
#include "menu/shell/widgets/ScrollButtons.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <initializer_list>
#include <string>
#include <tuple>

namespace VT::MainMenu {

namespace {

// The trophy road window as the league panel opens it: through the road's accessor, which lives in the
// trophy road's own container.
class TrophyRoadWindowAccess final : public ITrophyRoadWindowPresenter {
public:
    // The accessor is looked up at each call and not stored, because the road lives in another
    // container with a life of its own. With no road present the call does nothing.
    void Open() override {
        if (TrophyRoadAccessor* road = TrophyRoadAccessor::Instance()) {
            road->Open();
        }
    }
    // The interface requires it, but through this access the panel only opens the road, so there
    // is nothing to pass on.
    void Close() override {}
};

// The new child object owns the text; the returned pointer is for storing in a view's field. The
// name becomes the object's name, which some callers later search by.
Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// Makes an object tappable and sends its taps to a member function without parameters. The button
// type is a template argument so that the league panel can ask for an ExtendedButton, while other
// callers get the plain one.
template <class Target, class Button = Engine::Button>
void OnClick(Engine::GameObject& object, Target* target, void (Target::*handler)()) {
    object.AddComponent<Engine::Image>();
    // The listener holds a Ref and resolves it at each tap, so a tap that comes after the target
    // has been destroyed is dropped instead of reaching a dead object.
    object.AddComponent<Button>()->onClick().AddListener([ref = Engine::Ref<Target>(target), handler] {
        if (Target* live = ref.Get()) {
            (live->*handler)();
        }
    });
}

// The panel's emblem: the mini bubble with its rank label.
UILeagueIcon* AddMiniLeagueIcon(Engine::GameObject& root) {
    // Two components on two levels: UILeagueIcon on the root is what views talk to, and
    // MiniLeagueIcon on the child draws the bubble and sprite. The board rows and each board's
    // leader block use the same emblem.
    auto* icon = root.AddComponent<UILeagueIcon>();
    Engine::GameObject& miniContent = Engine::CreateUIChild(root, "Mini");
    auto* mini = miniContent.AddComponent<MiniLeagueIcon>();
    mini->_bubble = Engine::CreateUIChild(miniContent, "Bubble").AddComponent<Engine::Image>();
    mini->_miniSprite = Engine::CreateUIChild(miniContent, "Sprite").AddComponent<Engine::Image>();
    // Without this link the icon would not know its mini content, since the two sit on different
    // objects.
    icon->_miniIcon = mini;
    icon->_backGlow = Engine::CreateUIChild(root, "BackGlow").AddComponent<Engine::Image>();
    icon->_rankDisplay = AddText(root, "Rank");
    return icon;
}

void AddLeaguePanel(Engine::GameObject& unit) {
    Engine::GameObject& panel = Engine::CreateUIChild(unit, "LeaguePanel");
    // Asleep while it is built: its press feel takes the panel's images as it wakes.
    panel.SetActive(false);
    // Model, view and presenter share one object because the installer binds ILeaguePanelModel and
    // ILeaguePanelView to the component on the asker's own object. Moving one of them to a child
    // would break that lookup.
    panel.AddComponent<LeaguePanelModel>();
    auto* view = panel.AddComponent<LeaguePanelView>();
    panel.AddComponent<LeaguePanelPresenter>();
    OnClick<LeaguePanelView, ExtendedButton>(panel, view, &LeaguePanelView::LeagueButtonPress);
    view->_leagueName = AddText(panel, "LeagueName");
    view->_ratingText = AddText(panel, "Rating");
    auto* fill = Engine::CreateUIChild(panel, "StageBar").AddComponent<Engine::Image>();
    // A filled image draws just a part of itself, set by its fill amount, which is what lets it
    // serve as a bar.
    fill->setType(Engine::Image::Type::Filled);
    view->_fillImage = fill;
    view->_leagueIcon = AddMiniLeagueIcon(Engine::CreateUIChild(panel, "LeagueIcon"));
    // While pressed the whole panel shrinks and dims.
    auto* feel = panel.AddComponent<LeagueButtonClickBehavior>();
    feel->_settings = Engine::Resources::Load<DataContainers::ExtendedButtonSettings>(ExtendedButtonSettingsPath);
    // The panel is its own content, so the press effect covers the name, rating, bar and emblem
    // together.
    feel->_content = &panel;
    // Comes last, so the components wake with their fields already assigned.
    panel.SetActive(true);
}

// Used twice, to register the cell's builder and to instantiate the pattern cell, so both must
// keep using this constant.
constexpr const char* LeagueCellTemplate = "Prefabs/UI/League/LeagueScrollViewCell";

// The filled counterpart of AddText, for images that work as bars.
Engine::Image* AddFill(Engine::GameObject& parent, const std::string& name) {
    auto* fill = Engine::CreateUIChild(parent, name).AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    return fill;
}

// A template's root comes bare from the templates, a child from CreateUIChild already has its rect.
void EnsureRect(Engine::GameObject& root) {
    // Makes the builders usable both on a bare template root and on a child that already has its
    // rect, without adding a second one.
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
}

// Runs in two ways: as the registered builder of the marker template, and directly on the
// StartItem child of each cell's bar. A part added here therefore appears on both kinds of marker.
void BuildProgressItem(Engine::GameObject& root) {
    EnsureRect(root);
    auto* item = root.AddComponent<LeagueProgressItem>();
    item->_mainIcon = Engine::CreateUIChild(root, "Icon").AddComponent<Engine::Image>();
    Engine::GameObject& last = Engine::CreateUIChild(root, "Last");
    item->_last = last.AddComponent<Engine::Image>();
    // The picture for the end of the bar and the checkmark below start hidden; the marker's own
    // methods decide when they show.
    last.SetActive(false);
    item->_tintImage = Engine::CreateUIChild(root, "Tint").AddComponent<Engine::Image>();
    item->_checkmark = &Engine::CreateUIChild(root, "Checkmark");
    item->_checkmark->SetActive(false);
}

void BuildChestSmallView(Engine::GameObject& root) {
    EnsureRect(root);
    auto* view = root.AddComponent<ChestRewardSmallView>();
    auto* changer = root.AddComponent<ImageColorChanger>();
    view->_colorChanger = changer;
    Engine::GameObject& icon = Engine::CreateUIChild(root, "Icon");
    view->_iconImage = icon.AddComponent<Engine::Image>();
    // The icon alone is entered, so the count keeps its colour when the row changes between active
    // and inactive.
    changer->_images.emplace_back(view->_iconImage.Get());
    // The button sits on the icon and not on the root. The view gets it through _chestButton, and
    // no handler is attached here.
    view->_chestButton = icon.AddComponent<Engine::Button>();
    view->_countText = AddText(root, "Count");
}

// The big view is a plain picture with a rect and has no component of its own; LeagueChestsView
// keeps it as a GameObject for that reason.
void BuildChestBigView(Engine::GameObject& root) {
    EnsureRect(root);
    root.AddComponent<Engine::Image>();
}

// The root carries the components and the Content child carries what is drawn, so the view can
// move or scale the content through _contentHolder without touching the root that the cards'
// holder arranges.
void BuildLeagueCard(Engine::GameObject& root) {
    EnsureRect(root);
    auto* changer = root.AddComponent<ImageColorChanger>();
    Engine::GameObject& content = Engine::CreateUIChild(root, "Content");
    changer->_images.emplace_back(content.AddComponent<Engine::Image>());
    Engine::GameObject& glows = Engine::CreateUIChild(content, "Glows");
    Engine::GameObject& chains = Engine::CreateUIChild(content, "Chains");
    auto* view = root.AddComponent<LeagueCardView>();
    view->_contentHolder = &Engine::RectOf(content);
    view->_imageColorChanger = changer;
    // The images are stored in the order they are made, so index i in the list is the object named
    // with the same number: Glow0 and Glow1 here, Chain0 to Chain2 below.
    for (int i = 0; i < 2; ++i) {
        view->_glowImages.emplace_back(
            Engine::CreateUIChild(glows, "Glow" + std::to_string(i)).AddComponent<Engine::Image>());
    }
    for (int i = 0; i < 3; ++i) {
        view->_chainImages.emplace_back(
            Engine::CreateUIChild(chains, "Chain" + std::to_string(i)).AddComponent<Engine::Image>());
    }
    // The card's picture: its icon, mana cost and border, drawn by the setters from the view's card.
    namespace CardViewClasses = MainMenuClasses::View::CardViewClasses;
    // Icon, mana and border have a setter each on the root, next to the view whose card they draw.
    // The pictures themselves are children of the content and move with it.
    root.AddComponent<CardViewClasses::CardIconSetter>()->_icon =
        Engine::CreateUIChild(content, "Icon").AddComponent<Engine::Image>();
    root.AddComponent<CardViewClasses::CardManaSetter>()->_manaText = AddText(content, "Mana");
    auto* border = root.AddComponent<CardViewClasses::CardBorderSetter>();
    border->_border = Engine::CreateUIChild(content, "Border").AddComponent<Engine::Image>();
    border->_resources = MainMenuClasses::View::BaseItemClasses::SharedCardViewResources();
    // Added after the view and the setters, so the parts it works with are already on the object.
    root.AddComponent<LeagueCardViewPresenter>();
    OnClick(content, view, &LeagueCardView::OnClicked);
}

// Builds a whole cell with empty content; the league's data comes later through the cell. Markers,
// tomes and cards are not made here, just the holders that take them.
void BuildLeagueCell(Engine::GameObject& root) {
    EnsureRect(root);
    auto* cell = root.AddComponent<LeagueScrollViewCell>();
    Engine::GameObject& content = Engine::CreateUIChild(root, "Content");
    // The group is on the content and not on the root, so the content can be faded as one while
    // the cell itself stays in place.
    cell->_contentGroup = content.AddComponent<Engine::CanvasGroup>();
    auto* changer = content.AddComponent<ImageColorChanger>();
    cell->_colorChanger = changer;
    Engine::GameObject& button = Engine::CreateUIChild(content, "Button");
    changer->_images.emplace_back(button.AddComponent<Engine::Image>());
    cell->_button = button.AddComponent<Engine::Button>();
    cell->_leagueText = AddText(content, "LeagueName");
    cell->_raitingTextFormat = "<sprite=0> {0}";
    cell->_raitingText = AddText(content, "Rating");
    Engine::GameObject& emblem = Engine::CreateUIChild(content, "LeagueIcon");
    // This emblem gets a rank label and no mini content, unlike the one from AddMiniLeagueIcon, so
    // _miniIcon stays empty here.
    auto* icon = emblem.AddComponent<UILeagueIcon>();
    icon->_rankDisplay = AddText(emblem, "Rank");
    cell->_leagueIcon = icon;
    cell->_backGlow = Engine::CreateUIChild(content, "BackGlow").AddComponent<Engine::Image>();
    cell->_sparks = &Engine::CreateUIChild(content, "Sparks");
    // Sparks start switched off; the cell holds the reference and turns them on when its league
    // calls for them.
    cell->_sparks->SetActive(false);
    cell->_ratingBackground = &Engine::CreateUIChild(content, "RatingBackground");
    cell->_tutorialContent = &Engine::CreateUIChild(content, "TutorialContent");
    cell->_tutorialLeagueObjects.emplace_back(&Engine::CreateUIChild(content, "LeagueContent"));
    cell->_rewardsOnlyContent = &Engine::CreateUIChild(content, "RewardsOnly");
    cell->_rewardsOnlyDisableObjects.emplace_back(&Engine::CreateUIChild(content, "SpellsHeader"));

    Engine::GameObject& bar = Engine::CreateUIChild(content, "Progress");
    auto* progress = bar.AddComponent<LeagueProgressView>();
    // The order matters for drawing: the completed fill is made first, so the exact fill lies over
    // it.
    progress->_progressFillImage = AddFill(bar, "CompletedFill");
    progress->_progressImage = AddFill(bar, "Fill");
    // Both fills span the bar from its left edge; a handle rides the exact fill's tip, so the player's place on
    // the bar reads at a glance and the tutorial's growing fill carries it along.
    for (Engine::Image* fill : {progress->_progressFillImage.Get(), progress->_progressImage.Get()}) {
        Engine::RectTransform& area = Engine::RectOf(fill->gameObject());
        // Anchors at opposite corners with a zero size delta make the fill exactly as large as the
        // bar and keep it so when the bar is resized.
        area.setAnchorMin({0.0F, 0.0F});
        area.setAnchorMax({1.0F, 1.0F});
        area.setSizeDelta({0.0F, 0.0F});
        // With the pivot in the middle of the left edge, the local x runs from 0 to the width. On
        // a bar 400 wide that is half full, the tip lies at 200.
        area.setPivot({0.0F, 0.5F});
    }
    Engine::GameObject& handle = Engine::CreateUIChild(bar, "Handle");
    // The handle is decoration; as no raycast target it lets taps through to what lies beneath it.
    handle.AddComponent<Engine::Image>()->setRaycastTarget(false);
    auto* tip = bar.AddComponent<Shell::FillingImageAnchorController>();
    // Follows _progressImage and not the completed fill, so the handle stands at the exact value
    // even between two stages.
    tip->_fillingImage = progress->_progressImage;
    tip->_handleTransform = &handle.transform();
    Engine::GameObject& start = Engine::CreateUIChild(bar, "StartItem");
    // The builder works on an object that exists already, so the component has to be fetched from
    // it on the next line.
    BuildProgressItem(start);
    progress->_startItem = start.GetComponent<LeagueProgressItem>();
    progress->_itemsHolder = &Engine::CreateUIChild(bar, "Items").transform();
    cell->_progressView = progress;

    Engine::GameObject& spells = Engine::CreateUIChild(content, "Spells");
    auto* spellsView = spells.AddComponent<LeagueSpellsView>();
    spellsView->_cardsHolder = &Engine::CreateUIChild(spells, "Cards").transform();
    cell->_spellsView = spellsView;
    Engine::GameObject& rewards = Engine::CreateUIChild(content, "Rewards");
    auto* chests = rewards.AddComponent<LeagueChestsView>();
    chests->_rewardsHolder = &Engine::CreateUIChild(rewards, "Holder").transform();
    cell->_chestsView = chests;
    // The mediator needs to know its own cell to tell whether a selected index is meant for it, so
    // the link is set as soon as it is added.
    root.AddComponent<LeagueScrollCellSoundMediator>()->_leagueScrollViewCell = cell;
}

void AddLeagueWindow(Engine::GameObject& unit) {
    // Registration comes before anything is instantiated. The cell template is used a few lines
    // below, and the marker, tome and card templates must be known by the time a cell receives its
    // league.
    Engine::ObjectTemplates::Register(LeagueProgressView::MarkerTemplate, BuildProgressItem);
    Engine::ObjectTemplates::Register(LeagueChestsView::SmallViewTemplate, BuildChestSmallView);
    Engine::ObjectTemplates::Register(LeagueChestsView::BigViewTemplate, BuildChestBigView);
    Engine::ObjectTemplates::Register(LeagueSpellsView::CardTemplate, BuildLeagueCard);
    Engine::ObjectTemplates::Register(LeagueCellTemplate, BuildLeagueCell);

    Engine::GameObject& holder = Engine::CreateUIChild(unit, "LeagueWindow");
    auto* window = holder.AddComponent<LeagueWindow>();
    auto* view = holder.AddComponent<LeagueWindowView>();
    holder.AddComponent<LeagueWindowPresenter>()->_view = view;
    // The shown part is a child of the holder. The window, view and presenter stay on the holder,
    // so they can be reached and can open the window while this child is off.
    Engine::GameObject& shown = Engine::CreateUIChild(holder, "Window");
    window->_window = &shown;
    auto* registration = shown.AddComponent<Shell::RegisteringWindow>();
    // The registration sits on the child that is switched on and off, but the object that
    // implements IRegisteringWindow is the holder, so it has to be pointed there.
    registration->_parent = &holder;
    window->_titleText = AddText(shown, "Title");
    Engine::GameObject& back = Engine::CreateUIChild(shown, "Back");
    OnClick(back, window, &LeagueWindow::ForcedHideWindow);
    // OnClick returns nothing, so the button it has just added is fetched from the object.
    window->_backButton = back.GetComponent<Engine::Button>();

    Engine::GameObject& scrollObject = Engine::CreateUIChild(shown, "Scroll");
    window->_scrollGroup = scrollObject.AddComponent<Engine::CanvasGroup>();
    Engine::RectTransform& area = Engine::RectOf(scrollObject);
    area.setAnchorMin({0, 0});
    area.setAnchorMax({1, 1});
    area.setSizeDelta({0, 0});
    auto* controller = scrollObject.AddComponent<CustomScrollPositionController>();
    // The scroll object is its own viewport; stretched by the anchors above, it measures the
    // scroll over the whole window.
    controller->setViewport(&area);
    controller->directionOfRecognize = CustomScrollPositionController::Axis::Horizontal;
    // A looped list has no first or last edge, so the movement must not be held back or sprung
    // back at one.
    controller->setMovementType(Engine::ScrollRect::MovementType::Unrestricted);
    auto* sound = scrollObject.AddComponent<LeagueScrollLoopSoundController>();
    // The player is added to the same object and handed over at once; the loop sound has nothing
    // to play through without it.
    sound->_soundPlayer = scrollObject.AddComponent<UISoundPlayer>();
    auto* scroll = scrollObject.AddComponent<LeagueScrollView>();
    scroll->_scrollPositionController = controller;
    scroll->loop = true;
    Engine::GameObject& cells = Engine::CreateUIChild(scrollObject, "Cells");
    scroll->cellContainer = &cells.transform();
    // The pattern cell is placed under the holder and not in the Cells container, so it is not
    // taken for one of the scroll's cells.
    Engine::GameObject* cellBase = Engine::Object::Instantiate(LeagueCellTemplate, &holder.transform());
    // The pattern is there to be copied, not seen, so it stays inactive.
    cellBase->SetActive(false);
    scroll->cellBase = cellBase;
    window->_leagueScrollView = scroll;
    // Done at the end, so the menu starts with the league window closed.
    shown.SetActive(false);
}

// One board row: place, avatar, name, level, emblem, score, the place change and its two buttons.
Engine::GameObject& AddLeaderRow(Engine::RectTransform& content) {
    // Serves both the scrolling list, as its row factory, and the pinned rows, through the view's
    // item template. Both must stay alike, or a pinned row would not match the row it stands for.
    Engine::GameObject& row = Engine::CreateUIObject("LeaderItem", &content);
    auto* item = row.AddComponent<LeaderItem>();
    item->_backgroundImage = row.AddComponent<Engine::Image>();
    item->_placeImage = Engine::CreateUIChild(row, "PlaceImage").AddComponent<Engine::Image>();
    item->_placeText = AddText(row, "Place");
    item->_notRankedText = AddText(row, "NotRanked");
    // Starts hidden, with the place text showing; the row switches between the two.
    item->_notRankedText->gameObject().SetActive(false);
    item->_avatarImage = Engine::CreateUIChild(row, "Avatar").AddComponent<Engine::Image>();
    item->_nameText = AddText(row, "Name");
    item->_levelText = AddText(row, "Level");
    item->_ratingText = AddText(row, "Rating");
    item->_ratingTextFormat = "<sprite=0> {0}";
    item->_league = AddMiniLeagueIcon(Engine::CreateUIChild(row, "LeagueIcon"));
    item->_leaderFrame = &Engine::CreateUIChild(row, "LeaderFrame");
    // The pairs hold the address of the row's field and the object's name, so one loop body can
    // make both buttons and store each in its own field.
    for (auto [button, name] : {std::pair{&item->_addBtn, "AddFriend"}, std::pair{&item->_itemBtn, "Info"}}) {
        Engine::GameObject& object = Engine::CreateUIChild(row, name);
        object.AddComponent<Engine::Image>();
        *button = object.AddComponent<Engine::Button>();
    }
    auto* progress = row.AddComponent<PlaceProgressView>();
    progress->_up = &Engine::CreateUIChild(row, "Up");
    // The text goes inside the Up object, so _up must be assigned on the line before. Hiding the
    // arrow then hides its number as well; Down is built the same way.
    progress->_upText = AddText(*progress->_up, "Text");
    progress->_down = &Engine::CreateUIChild(row, "Down");
    progress->_downText = AddText(*progress->_down, "Text");
    progress->_neutral = &Engine::CreateUIChild(row, "Neutral");
    return row;
}

// Shared by the list's row size, the height of the visible area and the pinned holders. They have
// to agree, or a pinned row would not cover exactly one row.
constexpr float LeaderRowSize = 120.0F;

// A pinned row's place on one edge of the list's visible area, with the group that shows and hides it.
Engine::CanvasGroup* AddPinnedHolder(Engine::GameObject& area, const std::string& name, bool top,
                                     Engine::Ref<Engine::RectTransform>& holder) {
    Engine::GameObject& object = Engine::CreateUIChild(area, name);
    Engine::RectTransform& rect = Engine::RectOf(object);
    // Anchor and pivot take the same edge, so the holder lies inside the area: with a row size of
    // 120 the upper one covers the top 120 and the lower one the bottom 120. The width follows the
    // area.
    rect.setAnchorMin({0.0F, top ? 1.0F : 0.0F});
    rect.setAnchorMax({1.0F, top ? 1.0F : 0.0F});
    rect.setPivot({0.5F, top ? 1.0F : 0.0F});
    rect.setSizeDelta({0.0F, LeaderRowSize});
    rect.setAnchoredPosition({0.0F, 0.0F});
    // The holder goes out through the parameter and the group through the return value, since the
    // view keeps both.
    holder = &rect;
    return object.AddComponent<Engine::CanvasGroup>();
}

// A board of a hundred rows: the to-top and to-bottom buttons beside the list, shown while it scrolls, fly it to
// its ends; the stop button shows during a flight.
void AddScrollButtons(Engine::GameObject& area, Engine::ScrollRect& scroll) {
    area.AddComponent<InfinityFastScroller>();
    auto* view = area.AddComponent<ScrollButtonsView>();
    view->_scrollRect = &scroll;
    // Captures the area by reference, which holds because the lambda is used within this function
    // and not stored.
    const auto button = [&area, view](const char* name, float anchorY, void (ScrollButtonsView::*handler)()) {
        Engine::GameObject& object = Engine::CreateUIChild(area, name);
        Engine::RectTransform& rect = Engine::RectOf(object);
        // Anchor and pivot share anchorY, so 1 puts the button in the upper right corner, 0 in the
        // lower right and 0.5 halfway up, without reaching past the area. The offset of -16 moves
        // it in from the right edge.
        rect.setAnchorMin({1.0F, anchorY});
        rect.setAnchorMax({1.0F, anchorY});
        rect.setPivot({1.0F, anchorY});
        rect.setSizeDelta({96.0F, 96.0F});
        rect.setAnchoredPosition({-16.0F, 0.0F});
        OnClick(object, view, handler);
        return &object;
    };
    // Fading needs an active object, so these two are hidden by an alpha of 0 and not by switching
    // them off.
    const auto faded = [](Engine::GameObject& object) {
        auto* group = object.AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0.0F);
        return group;
    };
    view->_topButtonCanvas = faded(*button("ToTop", 1.0F, &ScrollButtonsView::TopButtonClicked));
    view->_bottomButtonCanvas = faded(*button("ToBottom", 0.0F, &ScrollButtonsView::BottomButtonClicked));
    Engine::GameObject* stop = button("Stop", 0.5F, &ScrollButtonsView::StopButtonClicked);
    // The stop button is switched off as a whole and has no group, unlike the two that fade.
    stop->SetActive(false);
    view->_stopButton = stop;
    // Added after the view has its buttons and scroll, so they are there when the presenter begins
    // its work.
    area.AddComponent<ScrollButtonsPresenter>();
}

// The board's list with the pinned rows' holders over its edges (seven rows show at once).
void AddLeadersList(Engine::GameObject& panel, LeadersPanelView& view) {
    Engine::GameObject& area = Engine::CreateUIChild(panel, "Rows");
    Engine::RectTransform& visible = Engine::RectOf(area);
    visible.setAnchorMin({0.0F, 0.5F});
    visible.setAnchorMax({1.0F, 0.5F});
    // Seven rows of 120 with a spacing of 4 each give 7 * 124 = 868. The 4 is repeated in
    // setSpacing below; change both together.
    visible.setSizeDelta({0.0F, 7.0F * (LeaderRowSize + 4.0F)});
    auto* scroll = area.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setContent(&Engine::RectOf(Engine::CreateUIChild(area, "Content")));
    auto* list = area.AddComponent<InfinityLeadersScrollView>();
    list->setRowSize(LeaderRowSize);
    list->setSpacing(4.0F);
    // Ten row objects serve the whole board. Seven fit in view, and the three spare ones cover
    // rows that are partly in view at the edges while scrolling.
    list->setPoolSize(10);
    list->setRowFactory(&AddLeaderRow);
    view._leadersScrollView = list;
    view._visibleArea = &visible;
    view._layout = &Engine::RectOf(panel);
    // A row from AddLeaderRow has a LeaderItem by construction, so the result can be dereferenced
    // without a check.
    view._itemTemplate = [](Engine::RectTransform& parent) -> LeaderItem& {
        return *AddLeaderRow(parent).GetComponent<LeaderItem>();
    };
    // After the content, so that the pinned rows lie over the list's.
    view._upperItemGroup = AddPinnedHolder(area, "UpperItem", true, view._upperItemHolder);
    view._bottomItemGroup = AddPinnedHolder(area, "BottomItem", false, view._bottomItemHolder);
    // Comes after the pinned holders, so the buttons lie over them and can be tapped at the top
    // and bottom edges.
    AddScrollButtons(area, *scroll);
}

// Builds one board and returns its presenter, which the leaders window files under a board type.
// The three boards have the same structure and differ here by name alone.
LeadersPanelPresenter* AddLeadersPanel(Engine::GameObject& window, const std::string& name) {
    Engine::GameObject& panel = Engine::CreateUIChild(window, name);
    panel.AddComponent<LeadersPanelModel>();
    auto* view = panel.AddComponent<LeadersPanelView>();
    Engine::GameObject& loading = Engine::CreateUIChild(panel, "Loading");
    view->_loading = &loading;
    // Fades in at each showing, so a quick answer does not flash it.
    auto* fade = loading.AddComponent<Shell::FadingAnimation>();
    // The animation works on a group over the whole loading object, so the spinner inside fades
    // with it.
    fade->_canvasGroup = loading.AddComponent<Engine::CanvasGroup>();
    fade->Settings({0.0F, 1.0F, LoadingFadeDuration});
    // Tied to the enabling of the object, so whoever switches the loading display on need not
    // start the fade. The Ref guards against an animation that has already been destroyed.
    loading.AddComponent<Shell::EnableDisableEvents>()->OnEnableAction.AddListener(
        [target = Engine::Ref<Shell::FadingAnimation>(fade)] {
            if (Shell::FadingAnimation* live = target.Get()) {
                live->StartAnimation();
            }
        });
    // Turns while the board is asked for, upright at each showing.
    Engine::GameObject& spinner = Engine::CreateUIChild(loading, "Spinner");
    spinner.AddComponent<Engine::Image>()->setRaycastTarget(false);
    spinner.AddComponent<Shell::LoadingSpinner>()->_speed = LoadingSpinnerSpeed;
    Engine::GameObject& leader = Engine::CreateUIChild(panel, "Leader");
    view->_leaderPanelHolder = &leader;
    view->_nameText = AddText(leader, "Name");
    view->_ratingText = AddText(leader, "Rating");
    view->_ratingTextFormat = "<sprite=0> {0}";
    view->_league = AddMiniLeagueIcon(Engine::CreateUIChild(leader, "LeagueIcon"));
    // Starts hidden, so that an empty name and rating are not seen before the board's data is
    // there.
    leader.SetActive(false);
    AddLeadersList(panel, *view);
    return panel.AddComponent<LeadersPanelPresenter>();
}

// The window's holder is built asleep, so that the presenter wakes with its panels in place.
void AddLeadersWindow(Engine::GameObject& unit) {
    Engine::GameObject& holder = Engine::CreateUIChild(unit, "LeadersWindow");
    holder.SetActive(false);
    holder.AddComponent<LeadersWindowModel>();
    auto* view = holder.AddComponent<LeadersWindowView>();
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    view->_window = &window;
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    OnClick(Engine::CreateUIChild(window, "Close"), view, &LeadersWindowView::CloseButtonClicked);
    auto* character = holder.AddComponent<LeadersCharacterPresenter>();
    auto* podium = Engine::CreateUIChild(window, "Podium").AddComponent<Engine::RawImage>();
    podium->setRaycastTarget(false);
    character->_podiumImage = podium;
    auto* presenter = holder.AddComponent<LeadersWindowPresenter>();
    // Braced lists are evaluated from left to right, so the panels become children of the window
    // in the order written. Their names are used again below to find them.
    presenter->_panelsList = {{TopType::League, AddLeadersPanel(window, "LeaguePanel")},
                              {TopType::GlobalFFA, AddLeadersPanel(window, "GlobalPanel")},
                              {TopType::LocalFFA, AddLeadersPanel(window, "LocalPanel")}};
    // The tabs, the league board first.
    Engine::GameObject& tabs = Engine::CreateUIChild(window, "Tabs");
    // Sets the order of the tabs and of the view's _panels. The first entry is the board that
    // starts visible, so moving an entry changes what the player sees first.
    const std::pair<LeadersWindowView::LeadersPanelType, const char*> boards[] = {
        {LeadersWindowView::LeadersPanelType::League, "LeaguePanel"},
        {LeadersWindowView::LeadersPanelType::Global, "GlobalPanel"},
        {LeadersWindowView::LeadersPanelType::Local, "LocalPanel"}};
    for (const auto& [type, name] : boards) {
        // The search is by name and its result is used unchecked, so the names in this table must
        // match those given to AddLeadersPanel above.
        Engine::GameObject& panel = window.transform().Find(name)->gameObject();
        Engine::GameObject& tab = Engine::CreateUIChild(tabs, name);
        tab.AddComponent<Engine::Image>();
        auto* setting = tab.AddComponent<LeadersWindowView::SettingTab>();
        setting->_button = tab.AddComponent<Engine::Button>();
        // The selected tab's marker; the window's start selects the first tab.
        Engine::GameObject& marker = Engine::CreateUIChild(tab, "Selected");
        marker.AddComponent<Engine::Image>()->setRaycastTarget(false);
        marker.SetActive(false);
        setting->_selectedObject = &marker;
        auto* group = panel.AddComponent<Engine::CanvasGroup>();
        // Only the selected board shows; the first is selected when the window starts.
        const bool first = view->_panels.empty();
        // Boards are hidden by alpha and stay active, so their components keep running. _panels is
        // empty for the first entry alone, which gives it 1 and the other two 0.
        group->setAlpha(first ? 1.0F : 0.0F);
        // Goes together with the alpha: a transparent group still takes taps, and a hidden board
        // lying over the shown one would catch them.
        group->setBlocksRaycasts(first);
        view->_panels.push_back({setting, type, group, {}, panel.GetComponent<LeadersPanelView>()});
    }
    // The window is switched off before the holder is switched on. The other way round, the
    // registration inside would wake as if the window had been opened.
    window.SetActive(false);
    holder.SetActive(true);
}

// The league information window, over the menu's other windows (the trophy road opens it over its own).
LeagueInfoWindowPresenter* AddLeagueInfoWindow(Engine::GameObject& unit) {
    // Has to come before the information window shows a league, since its rewards, spells and
    // hints are made from these templates.
    RegisterLeagueInfoTemplates();

    Engine::GameObject& holder = Engine::CreateUIChild(unit, "LeagueInfoWindow");
    Engine::RectTransform& area = Engine::RectOf(holder);
    area.setAnchorMin({0, 0});
    area.setAnchorMax({1, 1});
    area.setSizeDelta({0, 0});
    auto* canvas = holder.AddComponent<Engine::Canvas>();
    // Sorting of its own lifts this window above canvases of order 0, wherever it stands in the
    // object tree.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(1);
    // A nested canvas is not covered by the raycaster of the one above it; without its own,
    // nothing in this window could be tapped.
    holder.AddComponent<Engine::GraphicRaycaster>();
    // The presenters, views and the model sit together on the holder because most of their
    // interfaces are bound to a component on the asker's object. The window's parts below are
    // joined to them by plain fields.
    holder.AddComponent<LeagueInfoWindowModel>();
    auto* view = holder.AddComponent<LeagueInfoWindowView>();
    auto* presenter = holder.AddComponent<LeagueInfoWindowPresenter>();
    holder.AddComponent<LeagueInfoStatsPresenter>();
    auto* stats = holder.AddComponent<LeagueInfoStatsView>();
    holder.AddComponent<LeagueInfoRankPresenter>();
    auto* rank = holder.AddComponent<LeagueInfoRankView>();
    holder.AddComponent<LeagueInfoRewardsPresenter>();
    auto* rewards = holder.AddComponent<LeagueInfoRewardsView>();
    holder.AddComponent<LeagueInfoSpellsPresenter>();
    auto* spells = holder.AddComponent<LeagueInfoSpellsView>();
    auto* hints = holder.AddComponent<LeagueInfoHintPresenter>();

    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    view->_window = &window;
    Engine::RectTransform& shown = Engine::RectOf(window);
    shown.setAnchorMin({0, 0});
    shown.setAnchorMax({1, 1});
    shown.setSizeDelta({0, 0});
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    // The window takes the taps on it from the windows below.
    window.AddComponent<Engine::Image>();

    Engine::GameObject& emblem = Engine::CreateUIChild(window, "LeagueIcon");
    rank->_leagueIcon = AddLeagueIcon(emblem);
    rank->_tutorialLeagueIcon = &Engine::CreateUIChild(window, "TutorialLeagueIcon");
    rank->_leagueName = AddText(window, "LeagueName");
    rank->_leagueNextName = AddText(window, "NextLeagueName");
    rank->_ratingRange = AddText(window, "RatingRange");
    stats->_dailyGoldLimitText = AddText(window, "DailyGoldLimit");
    stats->_matchGoldRewardText = AddText(window, "MatchGoldReward");
    spells->_container = &Engine::CreateUIChild(window, "Spells").transform();
    rewards->_container = &Engine::CreateUIChild(window, "Rewards").transform();
    OnClick(Engine::CreateUIChild(window, "Close"), view, &LeagueInfoWindowView::HideWindow);

    // The hint's blocker covers the window; the hints come above it and go when the window does.
    Engine::GameObject& blocker = Engine::CreateUIChild(window, "HintBlocker");
    Engine::RectTransform& covered = Engine::RectOf(blocker);
    covered.setAnchorMin({0, 0});
    covered.setAnchorMax({1, 1});
    covered.setSizeDelta({0, 0});
    // A tap anywhere beside a hint reaches the blocker, which passes it to the hint presenter. It
    // starts off, as it would otherwise catch the taps meant for the cards and rewards.
    OnClick(blocker, hints, &LeagueInfoHintPresenter::HintBlockerHandler);
    blocker.SetActive(false);
    hints->_hintBlocker = &blocker;
    // The object is made after the blocker, so hints created under it are drawn above the blocker.
    // The factory's interface is looked up among the children of the holder's components.
    Engine::CreateUIChild(window, "Hints").AddComponent<LeagueRewardHintFactory>();
    // The parts in their bands (the close button apart from the cards, so a finger on a card opens it); the
    // cards and rewards side by side in theirs.
    for (const auto& [path, min, max] :
         std::initializer_list<std::tuple<const char*, Engine::Vector2, Engine::Vector2>>{
             {"LeagueIcon", {0.4F, 0.75F}, {0.6F, 0.95F}},
             {"LeagueName", {0.1F, 0.7F}, {0.9F, 0.75F}},
             {"NextLeagueName", {0.1F, 0.65F}, {0.9F, 0.7F}},
             {"RatingRange", {0.1F, 0.6F}, {0.9F, 0.65F}},
             {"DailyGoldLimit", {0.1F, 0.55F}, {0.5F, 0.6F}},
             {"MatchGoldReward", {0.5F, 0.55F}, {0.9F, 0.6F}},
             {"Spells", {0.05F, 0.3F}, {0.95F, 0.5F}},
             {"Rewards", {0.05F, 0.05F}, {0.95F, 0.25F}},
             {"Close", {0.9F, 0.93F}, {1, 1}}}) {
        // The paths are the names given above. A name that is not found is skipped, so after a
        // rename here or there the part keeps its default place without any error.
        if (Engine::Transform* part = window.transform().Find(path)) {
            Engine::RectTransform& place = Engine::RectOf(part->gameObject());
            // The bounds are shares of the window: on one 1000 wide, the emblem runs from 400 to
            // 600. With the zero size delta, the part fills its band exactly at any screen size.
            place.setAnchorMin(min);
            place.setAnchorMax(max);
            place.setSizeDelta({0, 0});
        }
    }
    for (Engine::Transform* row : {spells->_container.Get(), rewards->_container.Get()}) {
        auto* line = row->gameObject().AddComponent<Engine::HorizontalLayoutGroup>();
        // Neither sizing nor stretching is left to the layout, so the cards and rewards keep the
        // size of their templates and are just lined up.
        line->setChildControlWidth(false);
        line->setChildControlHeight(false);
        line->setChildForceExpandWidth(false);
        line->setChildForceExpandHeight(false);
    }
    window.SetActive(false);
    // The presenter is what other parts ask for, so it is handed back for the installer to bind.
    return presenter;
}

void AddLeaguesIntroWindow(Engine::GameObject& unit) {
    Engine::GameObject& window = Engine::CreateUIChild(unit, "LeaguesIntroWindow");
    // Added before LeaguesIntroWindow, so the animator is already on the object when that
    // component arrives.
    window.AddComponent<Engine::Animator>();
    auto* intro = window.AddComponent<LeaguesIntroWindow>();
    OnClick(Engine::CreateUIChild(window, "Close"), intro, &LeaguesIntroWindow::Close);
}

} // namespace

void LeaguesUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // The container takes a raw pointer and the adapter's instance keeps the ownership. A method
    // is bound instead of an object, so the instance is asked for when it is needed and not while
    // installing.
    c.Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    c.Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    // A service set on the installer beforehand takes precedence; without one, the unit makes a
    // single TopServiceAccess of its own.
    if (_topService) {
        c.Bind<ITopService>().FromInstance(*_topService);
    } else {
        c.Bind<ITopService>().To<TopServiceAccess>().AsSingle();
    }
    // The systems are bound only when they have been set, so the installer's fields have to be
    // filled before the bindings are installed. A missing one leaves its interface without a
    // binding.
    if (TopSystem* system = _topSystem.Get()) {
        c.Bind<ITopSystem>().FromInstance(*system);
    }
    if (TopSystemAccess* access = _topSystemAccess.Get()) {
        c.Bind<ITopSystemAccess>().FromInstance(*access);
    }
    c.Bind<ITrophyRoadWindowPresenter>().To<TrophyRoadWindowAccess>().AsSingle();
    // Resolved on the object of the component that asks, so no global instance is needed and each
    // asker gets its own neighbour.
    c.Bind<ILeaguePanelView>().FromComponentOnAsker();

    // The league information window.
    if (LeagueInfoWindowPresenter* info = _leagueInfoWindow.Get()) {
        c.Bind<ILeagueInfoWindowPresenter>().FromInstance(*info);
    }
    c.Bind<ILeagueInfoWindowModel>().FromComponentOnAsker();
    c.Bind<ILeagueInfoWindowView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoRankPresenter>().FromComponentOnAsker();
    c.Bind<ILeagueInfoRankView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoStatsPresenter>().FromComponentOnAsker();
    c.Bind<ILeagueInfoStatsView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoRewardsPresenter>().FromComponentOnAsker();
    c.Bind<ILeagueInfoRewardsView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoSpellsPresenter>().FromComponentOnAsker();
    c.Bind<ILeagueInfoSpellsView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoHintPresenter>().FromComponentOnAsker();
    // Rewards, spells and hints exist in several copies, so their views must be found on the copy
    // that asks; a shared instance would mix them up.
    c.Bind<ILeagueInfoRewardItemView>().FromComponentOnAsker();
    c.Bind<ILeagueInfoSpellItemView>().FromComponentOnAsker();
    c.Bind<ILeagueRewardHintView>().FromComponentOnAsker();
    // The hint factory sits on the shown part of the window, so that hiding the window drops its hint.
    c.Bind<ILeagueRewardHintFactory>().FromComponentInChildren();
    // The factories make their objects from the templates named by the constants, so
    // RegisterLeagueInfoTemplates must have registered the same names.
    c.BindFactory<LeagueRewardFactory, ILeagueRewardFactory>().FromTemplate(LeagueRewardFactory::Template);
    c.BindFactory<UnlockedSpellFactory, IUnlockedSpellFactory>().FromTemplate(UnlockedSpellFactory::Template);
    c.BindFactory<LeagueRewardHintPanelFactory>().FromTemplate(LeagueRewardHintPresenter::Template);
    c.Bind<ILeaguePanelModel>().FromComponentOnAsker();
}

Engine::GameObject& AddLeagues(Engine::GameObject& menuCanvas) {
    // Over the whole screen, so its full-screen windows cover it.
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "Leagues"));
    // The models and systems go on the unit itself, ahead of the windows, so they are present when
    // the window components come to life.
    unit.AddComponent<LeaguePromotionModel>();
    unit.AddComponent<TrophyUnlockListener>();
    auto* system = unit.AddComponent<TopSystem>();
    auto* access = unit.AddComponent<TopSystemAccess>();
    // The whole menu reaches the ranks through the menu's installer; the unit's own binding serves the unit.
    if (auto* menuBindings = menuCanvas.GetComponent<Shell::MainMenuInstaller>()) {
        // Skipped when the canvas has no installer; the league unit still works then, through its
        // own binding.
        menuBindings->SetTopSystemAccess(*access);
    }

    AddLeadersWindow(unit);

    AddLeaguePanel(unit);
    AddLeagueWindow(unit);
    AddLeaguesIntroWindow(unit);
    // This presenter is kept, unlike the other builders' results, because the installer binds it
    // by instance.
    LeagueInfoWindowPresenter* info = AddLeagueInfoWindow(unit);

    auto* installer = unit.AddComponent<LeaguesUnitInstaller>();
    // The three fields are set before the context gets the installer; InstallBindings leaves out
    // whichever of them is empty.
    installer->_leagueInfoWindow = info;
    installer->_topSystem = system;
    installer->_topSystemAccess = access;
    // The context comes after the builders, so the components that ask for interfaces, and those
    // that provide them, are already in the tree.
    auto* context = unit.AddComponent<Engine::UnitContext>();
    context->AddInstaller(*installer);
    // The boards' scroll buttons.
    context->AddInstaller(*unit.AddComponent<ScrollButtonsInstaller>());
    return unit;
}

} // namespace VT::MainMenu
