/*
 * Builds, in code, the object trees of the item cards and of the scrolling grid around them.
 * Register hands over three template builders, each of which makes the common card, then a lock if
 * asked for, then runs the caller's extra step. BuildSkinCardsGrid works at once on the object it
 * is given and returns the presenter it has wired up. In both, the view components get their
 * widget fields filled here, and a presenter that looks up its view on the same object is added
 * after that view, so the lookup can find it.
 */
#include "menu/customization/SkinCardTemplates.h"

#include "menu/customization/SkinCardViews.h"

#include "data/meta/CurrencyServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/collection/Focus.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <string>

namespace VT::MainMenuClasses::Customization {
namespace {

constexpr const char* CardViewResourcesPath = "DataContainers/Server/Store/SkinCardViewResources";
// Also sets the grid's cell size, the scroll area's width and the focus bounds, so a change here
// moves all of them together.
constexpr Engine::Vector2 CardSize{220.0F, 300.0F};
// The height of three cards: 3 x 300.
constexpr float GridHeight = 900.0F;

// Labels only show: a label that took taps would cover whatever lies under the window, which is built with the
// menu and stays in place while closed.
Engine::Text* AddLabel(Engine::GameObject& parent, const std::string& name) {
    auto* label = Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
    label->setRaycastTarget(false);
    return label;
}

// Leaves the tap setting at the engine's default, unlike AddLabel.
Engine::Image* AddPicture(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Image>();
}

// A mark under the card's content that a bool event of the card shows and hides.
void AddMark(Engine::GameObject& content, const std::string& name, Engine::Event<void(bool)>& shows) {
    Engine::GameObject& mark = Engine::CreateUIChild(content, name);
    mark.AddComponent<Engine::Image>();
    mark.SetActive(false);
    // The event sits on the card's root while the mark is a child that may be destroyed earlier,
    // so the handler keeps a Ref and checks it; a plain reference could dangle.
    shows.Subscribe([mark = Engine::Ref<Engine::GameObject>(&mark)](bool on) {
        if (Engine::GameObject* live = mark.Get()) {
            live->SetActive(on);
        }
    });
}

void BuildCard(Engine::GameObject& root, bool onlyBasic) {
    Engine::RectOf(root).setSizeDelta(CardSize);
    root.AddComponent<Presenter::SkinItemPresenter>();

    auto* button = root.AddComponent<View::SkinCardButtonView>();
    // The button goes on the root, not in the content holder below, so it stays with the card's
    // place in the grid when the content is moved away.
    button->_button = root.AddComponent<Engine::Button>();
    root.AddComponent<Presenter::SkinCardButtonPresenter>();

    // The visible content sits in one holder, which a sort parks and glides back.
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(root, "Content"));
    auto* selector = root.AddComponent<View::SkinCardContentSelectorView>();
    selector->_contentHolder = &content;
    root.AddComponent<Presenter::SkinCardContentSelectorPresenter>();

    auto* border = root.AddComponent<View::SkinCardBorderView>();
    border->_viewResources = Engine::Resources::Load<DataContainers::SkinCardViewResources>(CardViewResourcesPath);
    border->_onlyBasic = onlyBasic;
    border->_backgroundImage = AddPicture(content, "Background");
    border->_lineImage_0 = AddPicture(content, "Line0");
    border->_lineImage_1 = AddPicture(content, "Line1");
    border->_frameImage_0 = AddPicture(content, "Frame0");
    border->_frameImage_1 = AddPicture(content, "Frame1");
    border->_nameBackground = AddPicture(content, "NameBackground");
    border->_gemImage = AddPicture(content, "Gem");
    root.AddComponent<View::SkinCardIconView>()->_icomImage = AddPicture(content, "Icon");
    root.AddComponent<View::SkinCardNameView>()->_nameText = AddLabel(content, "Name");
    root.AddComponent<View::SkinCardRarityView>()->_rarityText = AddLabel(content, "Rarity");
    root.AddComponent<View::SkinCardFeatureView>()->_featureIcon = AddPicture(content, "Feature");
    // Each mark listens to its own event, so a card can be selected, used and new at the same
    // time.
    AddMark(content, "Selected", selector->_selectedEvent);
    AddMark(content, "Used", selector->_usedEvent);
    AddMark(content, "New", selector->_newSkinEvent);

    Engine::GameObject& frames = Engine::StretchOverParent(Engine::CreateUIChild(content, "SelectFrames"));
    frames.AddComponent<Engine::Image>();
    auto* animation = root.AddComponent<View::SkinCardSelectAnimationView>();
    animation->_animFramesHolder = &Engine::RectOf(frames);
    // A group of its own, apart from the one put on the content below, lets the animation fade the
    // frames without touching the card's other pictures.
    animation->_animFramesCanvasGroup = frames.AddComponent<Engine::CanvasGroup>();
    frames.SetActive(false);
    // Dimmed cards fade their content.
    auto* dim = content.AddComponent<Engine::CanvasGroup>();
    // True dims the whole content to half alpha and false brings it back to full; both values are
    // absolute, so repeated events do not add up.
    animation->_onDeselectEvent.Subscribe([dim = Engine::Ref<Engine::CanvasGroup>(dim)](bool dimmed) {
        if (Engine::CanvasGroup* live = dim.Get()) {
            live->setAlpha(dimmed ? 0.5F : 1.0F);
        }
    });
    root.AddComponent<Presenter::SkinCardSelectAnimationPresenter>();

    // A child of the root and not of the content, so dimming or parking the content leaves this
    // holder alone.
    Engine::GameObject& buttonsHolder = Engine::CreateUIChild(root, "ButtonsHolder");
    root.AddComponent<View::SkinCardButtonsHolderView>()->_buttonsHolder = &Engine::RectOf(buttonsHolder);
    root.AddComponent<Presenter::SkinCardButtonsHolderPresenter>();
}

// A tint card shows its lock while the player does not own its tint; the container injects the lock's parts.
void AddLock(Engine::GameObject& root) {
    root.AddComponent<Model::SkinCardLockModel>();
    auto* lock = root.AddComponent<View::SkinCardLockView>();
    // Like the buttons holder, the lock hangs on the root and does not fade with the content. It
    // starts hidden and waits for the presenter to be given an item.
    Engine::GameObject& mark = Engine::CreateUIChild(root, "Lock");
    mark.AddComponent<Engine::Image>();
    mark.SetActive(false);
    lock->_activableObjects.emplace_back(&mark);
    root.AddComponent<Presenter::SkinCardLockPresenter>();
}

void Register(const char* path, bool onlyBasic, bool locked, const SkinCardTemplates::Extra& extra) {
    // The flags and the extra step are captured by value because the builder outlives this call; a
    // captured reference to extra could dangle by the time a card is made.
    Engine::ObjectTemplates::Register(path, [onlyBasic, locked, extra](Engine::GameObject& root) {
        // BuildCard starts by sizing the root through its RectTransform, so one has to exist
        // before it runs.
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        BuildCard(root, onlyBasic);
        if (locked) {
            AddLock(root);
        }
        // Runs last, so the extra step finds the card's components and any lock already in place;
        // an empty one is skipped.
        if (extra) {
            extra(root);
        }
    });
}

Engine::Button* AddFloatingButton(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    return object.AddComponent<Engine::Button>();
}

} // namespace

void SkinCardTemplates::Register(const Extra& extra) {
    // The namespace is needed: inside this member a bare Register would find the member itself and
    // hide the free function. The two flags are onlyBasic and locked, so only the tint card gets a
    // lock.
    Customization::Register(BodyCard, true, false, extra);
    Customization::Register(DefaultCard, false, false, extra);
    Customization::Register(TintCard, true, true, extra);
}

// The two flags act separately: cardButtons adds the sort button and the floating use and info
// buttons, while windowGrid only sets a flag on the presenter. The returned presenter is a
// component of grid and lives no longer than it does.
Presenter::SkinCardsContainerPresenter& BuildSkinCardsGrid(Engine::GameObject& grid, bool windowGrid,
                                                           bool cardButtons) {
    Engine::GameObject& area = Engine::CreateUIChild(grid, "Scroll");
    // Four columns of 220 give a width of 880. The 4 has to agree with the column count set on the
    // layout below, or the cells would overrun the area or leave a gap.
    Engine::RectOf(area).setSizeDelta({CardSize.x * 4, GridHeight});
    auto* scroll = area.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::CreateUIChild(area, "Viewport");
    // Copies the area's size, so the area has to be sized first.
    Engine::RectOf(viewport).setSizeDelta(Engine::RectOf(area).sizeDelta());
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& cards = Engine::CreateUIChild(viewport, "Cards");
    // The pivot at the top centre keeps the first row in place while the list grows downward as
    // cards are added.
    Engine::RectOf(cards).setPivot({0.5F, 1.0F});
    auto* layout = cards.AddComponent<Engine::GridLayoutGroup>();
    layout->setCellSize(CardSize);
    layout->setConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->setConstraintCount(4);
    scroll->setContent(&Engine::RectOf(cards));
    // A sibling of the cards object, so whatever is parked here is not arranged as grid cells.
    Engine::GameObject& parking = Engine::CreateUIChild(viewport, "CardsContent");

    auto* view = grid.AddComponent<View::SkinCardsContainerView>();
    view->_scrollRect = scroll;
    // Sits on the scroll area, so fading it leaves the sort label, the count and the buttons,
    // which hang on the grid, at full strength.
    view->_scrollViewCanvasGroup = area.AddComponent<Engine::CanvasGroup>();
    // The window's grids, those with card buttons, change their order from a button over the sort label; the
    // tint row keeps the order its selector gives it.
    Engine::GameObject* sortButton = cardButtons ? &Engine::CreateUIChild(grid, "SortButton") : nullptr;
    if (sortButton) {
        sortButton->AddComponent<Engine::Image>();
    }
    // Without card buttons the label hangs directly on the grid. On the button it does not block
    // taps, since AddLabel turns its raycast target off.
    view->_sortModeText = AddLabel(sortButton ? *sortButton : grid, "SortMode");
    view->_unlockedCardsCountText = AddLabel(grid, "CardsCount");
    // Moves with the list, outside its layout.
    Engine::GameObject& fake = Engine::CreateUIChild(cards, "FakeCard");
    // Otherwise the layout would give this object a cell of its own and push the real cards along
    // by one.
    fake.AddComponent<Engine::LayoutElement>()->setIgnoreLayout(true);
    view->_fakeCardView = &Engine::RectOf(fake);

    auto* focus = grid.AddComponent<MainMenu::FocusingToCardController>();
    focus->_scrollRect = scroll;
    focus->_scrollRectTransform = &Engine::RectOf(area);
    focus->_scrollRectContentTransform = &Engine::RectOf(cards);
    // Half a card height on either side of zero: -150 here and 150 below for cards 300 high.
    focus->_topBound = -CardSize.y / 2;
    focus->_deltaFromBottomBound = CardSize.y / 2;
    // Called once the fields above are filled, so the controller is complete when it is given the
    // view.
    focus->Serve(*view);

    auto* presenter = grid.AddComponent<Presenter::SkinCardsContainerPresenter>();
    presenter->_cardsHolder = &cards.transform();
    presenter->_cardsContentHolder = &parking.transform();
    // The presenter's flag has the opposite sense: a window grid stores false.
    presenter->_infowindow = !windowGrid;
    // The button component is added only now because its listener needs the presenter, which did
    // not exist when the sort object was made.
    if (sortButton) {
        sortButton->AddComponent<Engine::Button>()->onClick().AddListener(
            {presenter, &Presenter::SkinCardsContainerPresenter::Sort});
    }
    if (cardButtons) {
        Engine::GameObject& buttonsObject = Engine::CreateUIChild(grid, "CardButtons");
        auto* buttons = buttonsObject.AddComponent<View::SkinCardButtons>();
        buttons->_useButton = AddFloatingButton(buttonsObject, "Use");
        buttons->_infoButton = AddFloatingButton(buttonsObject, "Info");
        buttons->_buttonsCanvasGroup = buttonsObject.AddComponent<Engine::CanvasGroup>();
        // The buttons start hidden; both of them and the canvas group are assigned first, so Hide
        // finds them in place.
        buttons->Hide();
        presenter->_cardButtons = buttons;
    }
    return *presenter;
}

} // namespace VT::MainMenuClasses::Customization
